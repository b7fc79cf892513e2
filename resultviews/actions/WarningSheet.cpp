/*
 * Asks whether a delete should go on and gives the answer back as a bool. ask() makes a sheet,
 * waits in exec() and reads m_cancelled, which the button slots set before done() ends the wait.
 * The slots also write GlobalProperties::canceling, which all sheets share, whereas m_cancelled
 * belongs to one sheet. The check box works apart from the answer and changes the preference as
 * soon as it is toggled.
 */
#include "resultviews/actions/WarningSheet.h"

#include "app/GlobalProperties.h"
#include "app/ResourcePictures.h"
#include "app/Translations.h"
#include "platform/fw/TextFit.h"
#include "preferences/PrefWindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {

// name, left, top, width, height
struct Place {
    const char* name;
    int left, top, width, height;
};
constexpr Place kCanvas1{"Canvas1", 20, 20, 68, 70};
constexpr Place kWarningTop{"WarningTop", 100, 18, 308, 17};
// The right edges line up: this box ends at 20 + 358 = 378 and PushButton1 at 283 + 95 = 378.
constexpr Place kWarningDisplayAgain{"WarningDisplayAgain", 20, 112, 358, 20};
constexpr Place kPushButton1{"PushButton1", 283, 82, 95, 20};
constexpr Place kPushButton2{"PushButton2", 170, 82, 95, 20};

template <class W> W* place(W* w, const Place& p) {
    w->setObjectName(QString::fromLatin1(p.name));
    w->setGeometry(p.left, p.top, p.width, p.height);
    return w;
}

QFont pointFont(const QFont& base, int points) {
    QFont f = base;
    f.setPixelSize(points); // sizes count pixels, as the layout does
    return f;
}

} // namespace

WarningSheet::WarningSheet(QWidget* window)
    : QDialog(window, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint) {
    setObjectName(QStringLiteral("WarningSheet"));
    setWindowTitle(QStringLiteral("Untitled"));
    // Blocks only the window the sheet belongs to, so other results windows can still be used
    // while exec() waits.
    setWindowModality(Qt::WindowModal);
    setFixedSize(SheetWidth, SheetHeight);
    setSizeGripEnabled(false);
    CreateControls();
}

void WarningSheet::CreateControls() {
    m_canvas1 = place(new QLabel(this), kCanvas1);
    m_canvas1->setPixmap(ResourcePictures::TinyAlert());
    m_canvas1->setFocusPolicy(Qt::NoFocus);

    m_warningTop = place(new QLabel(Translations::tr_Warning_DeleteFiles(), this), kWarningTop);
    QFont bold = m_warningTop->font();
    bold.setBold(true);
    m_warningTop->setFont(bold);
    m_warningTop->setWordWrap(true);
    m_warningTop->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_displayAgain = place(new QCheckBox(Translations::tr_Warning_DoNotDisplayAgain(), this),
                           kWarningDisplayAgain);
    m_displayAgain->setFont(pointFont(font(), 10));
    connect(m_displayAgain, &QCheckBox::toggled, this, &WarningSheet::WarningDisplayAgain_Action);

    m_ok = place(new QPushButton(Translations::_ok(), this), kPushButton1);
    m_ok->setFont(pointFont(font(), 12));
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &WarningSheet::PushButton1_Action);

    m_cancel = place(new QPushButton(Translations::tr_Cancel(), this), kPushButton2);
    m_cancel->setFont(pointFont(font(), 12));
    // Focus on Cancel does not make it the default button, so OK keeps that role.
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &WarningSheet::PushButton2_Action);

    // The tab order is the order of making.
    setTabOrder(m_displayAgain, m_ok);
    setTabOrder(m_ok, m_cancel);

    // At the user's font the message may take more lines than the table gives it.
    const QSize growth = fw::fitTexts(this, QSize(SheetWidth, SheetHeight));
    // The growth is added to the table's size: 0 by 30 more gives 408 by 175, and no growth leaves
    // the size as it was.
    setFixedSize(SheetWidth + growth.width(), SheetHeight + growth.height());
}

void WarningSheet::WarningDisplayAgain_Action() {
    // A ticked box means no warning, hence the negation; without a preferences window the tick has
    // no effect.
    if (auto* prefs = win::PrefWindow())
        prefs->PrefShowWarning->setChecked(!m_displayAgain->isChecked());
}

void WarningSheet::PushButton1_Action() {
    m_cancelled = false;
    GlobalProperties::canceling = false;
    done(QDialog::Accepted);
}

void WarningSheet::PushButton2_Action() {
    m_cancelled = true;
    GlobalProperties::canceling = true;
    done(QDialog::Rejected);
}

// Going through the Cancel slot sets both flags, which QDialog::reject() alone would not do.
void WarningSheet::reject() {
    PushButton2_Action();
}

bool WarningSheet::ask(QWidget* window) {
    // The window may go while the sheet waits (its application quitting): the sheet goes with
    // it and the request counts as cancelled.
    QPointer<WarningSheet> sheet = new WarningSheet(window);
    // The answer is read from the sheet after exec(), so closing must not delete it; the delete
    // below does that.
    sheet->setAttribute(Qt::WA_DeleteOnClose, false);
    sheet->exec();
    if (!sheet) return true;
    const bool cancelled = sheet->m_cancelled;
    delete sheet.data();
    return cancelled;
}
