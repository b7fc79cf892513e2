/*
 * Opens items through QDesktopServices, or through a replacement while one is set.
 */
#include "platform/desktop/Opener.h"

#include "platform/desktop/FileUri.h"

#include <QDesktopServices>

namespace platform::desktop {

namespace {

class DesktopOpener : public Opener {
public:
    bool open(const QString& path) override { return QDesktopServices::openUrl(fileUrl(path)); }
};

Opener* g_replacement = nullptr;

} // namespace

Opener& opener() {
    static DesktopOpener real;
    // Chosen at each call, so a reference taken before setOpener still names the earlier opener.
    return g_replacement ? *g_replacement : real;
}

void setOpener(Opener* replacement) {
    g_replacement = replacement;
}

} // namespace platform::desktop
