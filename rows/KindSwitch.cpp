// The kind switch and the date operator switch of a criteria row.
#include "app/Translations.h"
#include "controls/hud/HUDBackground.h"
#include "controls/hud/HUDPopupMenu.h"
#include "controls/hud/HUDTextField.h"
#include "criteria/CriteriaRows.h"
#include "rows/Opacity.h"
#include "rows/RowControls.h"
#include "rows/RowHandlers.h"

#include <QStringList>

namespace Rows {

namespace {

// Widths of the strip behind a row's value controls: 140 for a name or a date, 79 for a size, 48
// for a count.
constexpr int kStripWide = 140;
constexpr int kStripSize = 79;
constexpr int kStripPeriod = 48;

void setStripWidth(HUDBackground* strip, int w) {
    strip->resize(w, strip->height());
}

// The order matters: Filter2_Change takes index 3 of a date kind to be "Within last", so adding or
// moving a date operator means changing that number too.
QStringList operatorsOf(qint32 kind) {
    switch (kind) {
    case CriterionKind::Name:
        return {Translations::tr_Contains(), Translations::tr_Is(),
                Translations::tr_DoesNotContain()};
    case CriterionKind::ModificationData:
    case CriterionKind::CreationDate:
        return {Translations::tr_Isexactly(), Translations::tr_Onorafter(),
                Translations::tr_Onorbefore(), Translations::tr_Withinlast()};
    case CriterionKind::Size:
        return {Translations::tr_Islessthan(), Translations::tr_Isgreaterthan()};
    default:
        return {Translations::tr_Yes(), Translations::tr_No()};
    }
}

bool isDateKind(qint32 kind) {
    return kind == CriterionKind::ModificationData || kind == CriterionKind::CreationDate;
}

} // namespace

void Filter1_Change(RowsWindow* w, int n) {
    if (n < 1 || n > 5) return;
    const RowControls c = controlsOf(w);
    const CriteriaRow& r = c.row[n];
    const qint32 kind = r.Filter1->ListIndex();
    // An index outside the kinds leaves the row as it was, its operator list included.
    if (kind < CriterionKind::Name || kind > CriterionKind::Folder) return;
    // Row 1 has no fade timers, so its alphas and transparencies are left alone here.
    const bool fades = n >= 2;

    // Emptying the operator popup selects operator 0 and runs the operator switch, which
    // already sees the new kind.
    r.Filter2->DeleteAllRows();
    r.Filter2->AddRows(operatorsOf(kind));

    const bool name = kind == CriterionKind::Name;
    const bool date = isDateKind(kind);
    const bool size = kind == CriterionKind::Size;
    const bool yesNo = !name && !date && !size;

    r.ToSearchDate->setVisible(date);
    r.ToSearchFileSize->setVisible(size);
    if (fades && !yesNo) setAlpha(r.ToSearchFileSize, size ? 1.0 : 0.0);
    r.ToSearchSizeSetting->setVisible(size);
    // 1 is all but opaque and far below 100, so the unit popup takes clicks whenever it is
    // visible.
    if (fades) setTransparency(r.ToSearchSizeSetting, 1);
    // The count and its unit start hidden for every kind; Filter2_Change brings them back when a
    // date row is set to "Within last".
    r.ToSearchPeriod->setVisible(false);
    if (fades && !yesNo) setAlpha(r.ToSearchPeriod, 0.0);
    r.ToSearchPeriodSetting->setVisible(false);
    if (fades && !yesNo) setTransparency(r.ToSearchPeriodSetting, 1);
    r.ToSearchText->setVisible(name);

    // A yes/no kind has no value to enter, so the strip goes too. Its old width may stay, since a
    // later name, size or date kind sets it again.
    if (yesNo) {
        r.Background->setVisible(false);
        return;
    }
    // Dates get no width here, because the operator switch run by emptying the popup has already
    // set 140.
    if (name) setStripWidth(r.Background, kStripWide);
    if (size) setStripWidth(r.Background, kStripSize);
    // A strip hidden by a yes/no kind comes back when its row is in use; an absent row's
    // strip stays hidden, since nothing else of that line is in view.
    if (!fades || isShown(r.Filter1)) r.Background->setVisible(true);
}

void Filter2_Change(RowsWindow* w, int n) {
    if (n < 1 || n > 5) return;
    const RowControls c = controlsOf(w);
    const CriteriaRow& r = c.row[n];
    if (!isDateKind(r.Filter1->ListIndex())) return;
    // Counted from 0, index 3 is "Within last"; 0 to 2 compare with one day and need the date
    // field.
    if (r.Filter2->ListIndex() == 3) {
        setStripWidth(r.Background, kStripPeriod);
        r.ToSearchPeriod->setVisible(true);
        // In rows 2 to 5 the kind switch leaves this alpha at 0; without the reset the field would
        // be shown yet transparent and take no input.
        setAlpha(r.ToSearchPeriod, 1.0);
        r.ToSearchPeriodSetting->setVisible(true);
        r.ToSearchDate->setVisible(false);
    } else {
        setStripWidth(r.Background, kStripWide);
        r.ToSearchPeriod->setVisible(false);
        r.ToSearchPeriodSetting->setVisible(false);
        r.ToSearchDate->setVisible(true);
    }
}

} // namespace Rows
