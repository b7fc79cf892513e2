// The filter field with its delay and its menu, and the scope bar's five items.
#include "results/WindowResults.h"

#include "app/BusySpinner.h"
#include "app/ResourcePictures.h"
#include "app/Translations.h"
#include "controls/scopebar/RvScopeBar.h"
#include "controls/scopebar/RvScopeBarItem.h"
#include "platform/fw/Menu.h"
#include "platform/fw/TextField.h"
#include "platform/fw/Timer.h"

#include <QCursor>
#include <QLabel>

void WindowResults::GoogleText_GotFocus() {
    GoogleCanvas()->setBackdrop(ResourcePictures::navsearchboxactive(),
                                QStringLiteral("navsearchboxactive"));
}

void WindowResults::GoogleText_LostFocus() {
    GoogleCanvas()->setBackdrop(ResourcePictures::navsearchbox1(), QStringLiteral("navsearchbox1"));
}

// Each change sets the count back to zero, so the new listing waits for a pause in typing and not
// for every letter.
void WindowResults::GoogleText_TextChange() {
    const bool any = !GoogleText()->text().isEmpty();
    SearchDelete()->setVisible(any);
    FindLabel()->setVisible(!any);
    delayCounter = 0;
    editfieldDelayTimer()->setMode(fw::Timer::ModeMultiple);
}

bool WindowResults::GoogleText_MouseDown(int, int) {
    GoogleText()->setFocus();
    return false;
}

bool WindowResults::FindLabel_MouseDown(int, int) {
    GoogleText()->setFocus();
    return false;
}

bool WindowResults::SearchDelete_MouseDown(int, int) {
    GoogleText()->setText(QString());
    return false;
}

bool WindowResults::SearchMenuClicker_MouseDown(int, int) {
    fw::MenuItem menu;
    const QStringList texts{QStringLiteral("File Name"), QStringLiteral("Full Path"),
                            QStringLiteral("Kind")};
    // Each entry carries the search type it stands for: a choice is known by it, not by its text.
    for (int type = 0; type < texts.size(); ++type)
        menu.Append(texts[type], type);
    // SearchType doubles as the entry's index: 1 ticks "Full Path". A value without an entry
    // leaves the menu with no tick.
    if (fw::MenuItem* checked = menu.Item(SearchType)) checked->Checked = true;
    // Other events run while the popup is open, so the window may be gone when it returns. A null
    // choice leaves SearchType as it was.
    QPointer<WindowResults> self(this);
    const fw::MenuItem* chosen = fw::PopupAt(menu, QCursor::pos());
    if (!self || !chosen) return false;
    // Only stored here; the next pass picks it up when filterNow copies the filter settings.
    SearchType = qint32(chosen->Tag.toInt());
    return false;
}

void WindowResults::editfieldDelayTimer_Action() {
    ++delayCounter;
    // Ticks 1 to 10 after the last change do nothing; the eleventh stops the timer and starts the
    // listing.
    if (delayCounter > 10) {
        editfieldDelayTimer()->setMode(fw::Timer::ModeOff);
        Spinner_GetView();
        if (BusySpinner* spinner = GlobalProperties::iSpinner) spinner->startAnimation();
        Spinner()->setVisible(true);
        Relist();
    }
}

void WindowResults::ScopeBar_SelectedItem(const RvScopeBarItemPtr& item, const QString&) {
    scopeItemTurned(item, true);
}

void WindowResults::ScopeBar_DeselectedItem(const RvScopeBarItemPtr& item, const QString&) {
    scopeItemTurned(item, false);
}

// Finds the item by the id that scopeItems put in its tag. The "invisible" and "alias" items
// ignore the on value and let pairMenu ask for one of three states.
void WindowResults::scopeItemTurned(const RvScopeBarItemPtr& item, bool on) {
    if (!item) return;
    const QString id = item->Tag.toString();
    if (id == QLatin1String("packages")) {
        HideBundles = on;
        Relist();
    } else if (id == QLatin1String("invisible")) {
        pairMenu(item, FIlterHidden, HideInvisible,
                 {QStringLiteral("Show Hidden Files"), QStringLiteral("Only Show Hidden Files"),
                  QStringLiteral("Hide Hidden Files")});
    } else if (id == QLatin1String("duplicates")) {
        // Stored before the pass starts, because Relist calls made by the other items read it to
        // choose the same kind of pass.
        ShowDuplicates = on;
        if (on)
            GetDuplicated();
        else
            UpdateListing();
    } else if (id == QLatin1String("trash")) {
        ShowTrashItems = on;
        Relist();
    } else if (id == QLatin1String("alias")) {
        pairMenu(item, filterAlias, HideAlias,
                 {Translations::tr_ShowAliasFiles(), Translations::tr_OnlyShowAliasFiles(),
                  Translations::tr_HideAliasFiles()});
    }
}

// Packs three choices into two flags: entry 0 is false/false, entry 1 true/false, entry 2
// true/true. Both are references to the window's own members, so they die with it.
void WindowResults::pairMenu(const RvScopeBarItemPtr& item, bool& first, bool& second,
                             const QStringList& texts) {
    fw::MenuItem menu;
    for (const QString& t : texts)
        menu.Append(t);
    // second counts only when first is set: false/true still ticks entry 0.
    const int checked = !first ? 0 : (second ? 2 : 1);
    menu.Item(checked)->Checked = true;
    QPointer<WindowResults> self(this);
    const fw::MenuItem* chosen = fw::PopupAt(menu, QCursor::pos());
    // Tested before first, second or the scope bar is touched, as the window may have closed while
    // the popup was open.
    if (!self || m_closing) return;
    // A dismissed menu gives -1, which keeps both flags and starts no listing.
    const int index = chosen ? menu.IndexOf(chosen) : -1;
    if (index < 0) {
        // Takes back the flip the bar made before it told us.
        item->Selected = first || second;
        ScopeBar()->update();
        return;
    }
    // Entry 2 sets both flags and lights the item; entry 0 clears both and turns it off. Picking
    // the ticked entry again still relists.
    first = index != 0;
    second = index == 2;
    item->Selected = index != 0;
    ScopeBar()->update();
    Relist();
}
