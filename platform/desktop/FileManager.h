// The file manager, reached through org.freedesktop.FileManager1 on the session bus: showing
// items selected in a folder window, and their properties window.
#pragma once

#include <QString>

namespace platform::desktop {

class FileManager {
public:
    virtual ~FileManager() = default;
    // Asks for a window showing the item at `path` selected in its folder. True when a file
    // manager took the request; false when none answered (no bus, no service, an error).
    virtual bool showItems(const QString& path) = 0;
    // Asks for the properties window of the item at `path`. True as above.
    virtual bool showItemProperties(const QString& path) = 0;
};

// The file manager in use: FileManager1 on the session bus unless a test has put another in
// place.
FileManager& fileManager();

// Puts `replacement` in place of the bus's file manager; nullptr restores it. The caller
// keeps ownership and restores before it goes.
void setFileManager(FileManager* replacement);

// The D-Bus names of the interface, for the tests' own service.
inline constexpr char kFileManagerService[] = "org.freedesktop.FileManager1";
inline constexpr char kFileManagerPath[] = "/org/freedesktop/FileManager1";
inline constexpr char kFileManagerInterface[] = "org.freedesktop.FileManager1";

} // namespace platform::desktop
