// Opening an item with the user's default application for it.
#pragma once

#include <QString>

namespace platform::desktop {

class Opener {
public:
    virtual ~Opener() = default;
    // Hands the item at `path` (absolute, already resolved) to its default application, which
    // comes to the front. False when the desktop refused or could not be reached.
    virtual bool open(const QString& path) = 0;
};

// The opener in use: the desktop's own (xdg-open through QDesktopServices, given a file URI
// of the exact bytes) unless a test has put another in place.
Opener& opener();

// Puts `replacement` in place of the desktop's opener; nullptr restores it. The caller keeps
// ownership and restores before it goes.
void setOpener(Opener* replacement);

} // namespace platform::desktop
