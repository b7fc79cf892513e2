/*
 * Tells Return and Enter by key code although the field's handler receives only text. An event
 * filter notes the code just before the field handles the press, and the handler then uses up that
 * note.
 */
#include "rows/ValueKeys.h"

#include "controls/hud/HUDTextField.h"
#include "rows/RowHandlers.h"

#include <QKeyEvent>
#include <QPointer>

namespace Rows {

namespace {

std::function<void()> gStart;

// The key press being delivered to a watched field, seen just before the field handles it.
struct KeyInFlight {
    QPointer<QObject> field;
    int key = 0;
};
KeyInFlight gKey;

class KeyCodeWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            gKey.field = watched;
            gKey.key = static_cast<QKeyEvent*>(event)->key();
        }
        return false;
    }
};

KeyCodeWatch* watcher() {
    static KeyCodeWatch* w = new KeyCodeWatch();
    return w;
}

} // namespace

void setSearchStarter(std::function<void()> start) {
    gStart = std::move(start);
}

void startSearch() {
    if (gStart) gStart();
}

void watchKeys(HUDTextField* field) {
    if (!field) return;
    // Removed first, so that watching a field twice still leaves one filter, now the first to run.
    field->removeEventFilter(watcher());
    field->installEventFilter(watcher());
}

bool ValueField_KeyDown(HUDTextField* field, const QString&) {
    const bool fromThisField = field && gKey.field == field;
    const int key = fromThisField ? gKey.key : 0;
    // Cleared before the search starts, because the starter may process events and note a newer
    // press. A call without a fresh note sees key 0 and starts nothing.
    gKey = KeyInFlight{};
    if (key == Qt::Key_Return || key == Qt::Key_Enter) startSearch();
    return false;
}

} // namespace Rows
