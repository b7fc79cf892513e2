#include "updater/CheckUpdate.h"

#include "updater/UpdaterServices.h"
#include "updater/Upvane.h"
#include "updater/UpvaneProgress.h"

namespace GlobalMethods {

void CheckUpdate(bool interactive) {
    using namespace updater;
    // One check at a time: a second one would take over the shared progress window of the
    // first and report its outcomes to the wrong checker.
    UpvaneProgress* progress = UpvaneProgress::openShared();
    // A silent check still waiting for the feed would hide the user's own: it gives way.
    if (Upvane* pending = Upvane::pendingCheck(); pending && pending->SilentMode && interactive)
        pending->abandonCheck();
    if (Upvane::pendingCheck() ||
        (progress && progress->DisplayMode() != UpvaneProgress::ModeChecking &&
         progress->isVisible())) {
        if (interactive && progress) {
            progress->raise();
            progress->activateWindow();
        }
        return;
    }
    const QSharedPointer<Upvane> checker = Upvane::create();
    checker->AllowVersionSkip = false;
    const QString configured = checker->UpvanePreferences.value(QStringLiteral("feed_url"));
    checker->AppCastURL = configured.isEmpty() ? services().defaultFeedUrl : configured;
    checker->SilentMode = !interactive;
    checker->CheckForUpdates();
}

} // namespace GlobalMethods
