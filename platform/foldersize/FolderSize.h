// The size of a folder's content, counted by our own walk that stays inside the folder.
#pragma once

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <optional>
#include <string>

namespace FolderSize {

enum class Depth {
    DirectChildren, // only the files that lie directly in the folder
    AllLevels,      // the files at every level below the folder
};

// The sum of the sizes (st_size) of the regular files in the folder, to the given depth.
// Symbolic links are never followed and count nothing; folders on another mount are not
// entered; what cannot be read is skipped. When stop becomes true the walk ends early with
// what it has counted. Nothing when the folder itself is not there or is no folder; 0 when it
// is there but cannot be read. Never throws.
// Folders on another mount (another mount ID: bind mounts too) are not entered, nor are files
// mounted over files counted. The folder is named by its bytes, at any length.
std::optional<qint64> calculate(const std::string& folder, Depth depth,
                                const std::atomic<bool>* stop = nullptr) noexcept;
std::optional<qint64> calculate(const QString& folder, Depth depth,
                                const std::atomic<bool>* stop = nullptr) noexcept;

} // namespace FolderSize
