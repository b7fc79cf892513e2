// A terminal emulator of the desktop, started in a folder.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace platform::desktop {

class TerminalLauncher {
public:
    virtual ~TerminalLauncher() = default;
    // Opens a new terminal window whose shell starts in `folder`. False when no terminal
    // emulator was found or it could not be started.
    virtual bool openIn(const QString& folder) = 0;
};

// The terminal emulators tried, in order: the system's chosen one first, then the usual ones.
const QList<QByteArray>& terminalCandidates();

// The terminal launcher in use: the first of terminalCandidates() found on $PATH, started
// with the folder as its working folder, unless a test has put another in place.
TerminalLauncher& terminalLauncher();

// Puts `replacement` in place of the real launcher; nullptr restores it. The caller keeps
// ownership and restores before it goes.
void setTerminalLauncher(TerminalLauncher* replacement);

} // namespace platform::desktop
