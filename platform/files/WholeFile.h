// Replacing a small file whole or not at all: the new bytes go to a temporary file beside the
// old one, which is renamed over it only once every byte is written and on the disk.
#pragma once

#include <string>
#include <string_view>

namespace platform::files {

enum class WriteStatus {
    Written,        // the file now holds the bytes
    NotRegularFile, // the name is, or links to, something else; nothing was touched
    Failed,         // a step failed; the old file is exactly as it was
};

struct WriteResult {
    WriteStatus status = WriteStatus::Failed;
    int error = 0;              // errno of the step that failed (0 for NotRegularFile)
    std::string_view step = {}; // what was being done when it failed ("write", "rename", ...)

    bool written() const { return status == WriteStatus::Written; }
};

// Replaces the regular file at `path` with `bytes`; creates it when nothing has that name.
// A symbolic link that leads to a regular file stays: its target is replaced, in the target's
// folder. A folder, device, FIFO, socket or a link that leads to none of them or nowhere is
// left untouched (NotRegularFile). An existing file keeps its permission bits. On any failure
// the temporary file is removed and the old file is left as it was.
WriteResult replaceWhole(const std::string& path, std::string_view bytes);

// One sentence saying why a write failed ("" when it was written), for a log line.
std::string describe(const WriteResult& result);

} // namespace platform::files
