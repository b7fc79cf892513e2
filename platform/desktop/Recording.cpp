/*
 * Notes the paths of each trash request and makes up the outcomes without moving anything, unless
 * moveFor supplies them.
 */
#include "platform/desktop/Recording.h"

#include "platform/desktop/Lookup.h"

#include <cerrno>

namespace platform::desktop {

QList<TrashOutcome> RecordingTrash::moveToTrash(const QList<TrashItem>& items) {
    QStringList paths;
    for (const TrashItem& item : items)
        paths << item.path;
    calls.append(paths);
    if (moveFor) return moveFor(items);
    QList<TrashOutcome> outcomes;
    for (const QString& p : paths) {
        TrashOutcome o;
        o.path = p;
        if (failing.contains(p)) {
            o.error = EACCES;
        } else {
            o.moved = true;
            // Items with the same last component get the same place; no name is made unique.
            o.placeInTrash = trashFolder + u'/' + lastComponent(p);
        }
        outcomes.append(o);
    }
    return outcomes;
}

} // namespace platform::desktop
