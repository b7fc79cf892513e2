#include "preferences/PrefWindow.h"

#include "app/GlobalProperties.h"
#include "app/Translations.h"
#include "platform/fw/Shared.h"

#include <QCheckBox>

PrefWindow::PrefWindow() {
    setVisibleAtOpen(false);
    setWindowTitle(Translations::tr_Toolbar_Preferences());
    PrefScanBigFolders = new QCheckBox(Translations::tr_Pref_CalculateFolders(), content());
    PrefScanBigFolders->setObjectName(QStringLiteral("PrefScanBigFolders"));
    PrefScanBigFolders->move(20, 20);
    PrefScanBigFolders->adjustSize();
    connect(PrefScanBigFolders, &QCheckBox::toggled, this,
            [](bool on) { GlobalProperties::PrefScanBigFoldersMirror = on; });
    setWidth(PrefScanBigFolders->width() + 40);
    setHeight(60);
}

bool PrefWindow::Event_CancelClose(bool appQuitting) {
    if (appQuitting) return false;
    hide(); // its boxes are the live preferences: keep the window
    return true;
}

namespace win {
::PrefWindow* PrefWindow() {
    return fw::Shared<::PrefWindow>();
}
} // namespace win
