#include "platform/desktop/Terminal.h"

#include "platform/desktop/Spawn.h"
#include "platform/paths/PathBytes.h"

namespace platform::desktop {

namespace {

// Each of these starts its shell in the folder it is started in; the folder never becomes
// part of a command line.
class DesktopTerminal : public TerminalLauncher {
public:
    bool openIn(const QString& folder) override {
        for (const QByteArray& name : terminalCandidates()) {
            const QByteArray program = findOnPath(name);
            if (program.isEmpty()) continue;
            return spawnDetached(program, {}, paths::toBytes(folder));
        }
        return false;
    }
};

TerminalLauncher* g_replacement = nullptr;

} // namespace

const QList<QByteArray>& terminalCandidates() {
    static const QList<QByteArray> names{
        "x-terminal-emulator", "gnome-terminal", "konsole",   "xfce4-terminal",
        "mate-terminal",       "lxterminal",     "qterminal", "terminator",
        "alacritty",           "kitty",          "foot",      "xterm",
    };
    return names;
}

TerminalLauncher& terminalLauncher() {
    static DesktopTerminal real;
    return g_replacement ? *g_replacement : real;
}

void setTerminalLauncher(TerminalLauncher* replacement) {
    g_replacement = replacement;
}

} // namespace platform::desktop
