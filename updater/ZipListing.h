// Reading an update archive's central directory, to decide before unpacking whether every
// entry stays inside the folder it is unpacked into. Plain C++ over bytes (fuzzed).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace updater::zip {

struct Entry {
    std::string name;     // as stored, "/"-separated
    bool symlink = false; // a Unix symbolic link entry
};

// The entries of a zip archive's central directory, or nullopt when the bytes are not a zip
// archive this reader understands (no end record, a directory outside the data, zip64).
std::optional<std::vector<Entry>> centralDirectory(std::string_view archive);

// Why the entries may not be unpacked, or "" when they may: an empty, absolute or backslashed
// name, a "." or ".." component, a NUL byte, the same name twice, or an entry that lies under a
// symbolic link entry (unpacking it would write through the link).
std::string refusal(const std::vector<Entry>& entries);

} // namespace updater::zip
