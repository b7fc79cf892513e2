// The preferences window, as far as the application core needs it now: made hidden, shown on
// request, and closing only hides it. The full window replaces this.
#pragma once

#include "platform/fw/Window.h"

class QCheckBox;

class PrefWindow : public fw::Window {
    Q_OBJECT
public:
    PrefWindow();

    // "Also calculate big folder sizes. (slower)"; clear by default. Mirrored for the search
    // thread in GlobalProperties::PrefScanBigFoldersMirror.
    QCheckBox* PrefScanBigFolders;

protected:
    bool Event_CancelClose(bool appQuitting) override;
};

namespace win {
// The one preferences window, made hidden on first use.
PrefWindow* PrefWindow();
} // namespace win
