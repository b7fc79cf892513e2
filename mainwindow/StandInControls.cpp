/*
 * Keeps a pop-up's rows in one CR-separated string and works out the count and the shown text from
 * it when rows are added or the control opens. The checklist adds a menu built from the same rows
 * on opening, and later rows go to both.
 */
#include "mainwindow/StandInControls.h"

#include "platform/fw/Text.h"

#include <QPainter>

namespace standin {

namespace {
const QString kCR = QStringLiteral("\r");
}

Popup::Popup(QWidget* parent) : fw::Canvas(parent) {}

void Popup::setListIndex(int index) {
    if (IsActionEvent) return;
    IsActionEvent = true;
    mListIndex = index;
    // Index and text are both set before Change goes out, so handlers read the new state; a
    // handler that sets the index again is stopped by the guard.
    ActiveName = List(index);
    update();
    emit Change();
    IsActionEvent = false;
}

void Popup::AddRow(const QString& text) {
    if (fw::CountFields(InitialValue, kCR) == 0) {
        InitialValue = text;
        ActiveName = text;
    } else {
        InitialValue += kCR + text;
    }
    ListCount = fw::CountFields(InitialValue, kCR);
    update();
}

void Popup::DeleteAllRows() {
    InitialValue.clear();
    ListCount = 0;
    setListIndex(0);
}

QString Popup::List(int row) const {
    // Rows count from 0 but fields from 1, so row 0 asks for field 1.
    return fw::NthField(InitialValue, kCR, row + 1);
}

void Popup::Event_Open() {
    ListCount = fw::CountFields(InitialValue, kCR);
    ActiveName = List(mListIndex);
}

void Popup::Event_Paint(QPainter& g) {
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QColor(255, 255, 255, 90));
    g.setBrush(QColor(255, 255, 255, 30));
    // The half-pixel inset centres the one-pixel outline on whole pixels.
    g.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    QFont f = font();
    f.setPixelSize(10);
    g.setFont(f);
    g.setPen(isEnabled() ? QColor(0xF0, 0xF0, 0xF0) : QColor(0x8C, 0x8C, 0x8C));
    const QString text = QFontMetrics(f).elidedText(ActiveName, Qt::ElideRight, width() - 25);
    g.drawText(QPointF(10, 13), text);
}

Checklist::Checklist(QWidget* parent) : Popup(parent) {}

void Checklist::Event_Open() {
    Popup::Event_Open();
    MyMenu = std::make_unique<fw::MenuItem>();
    for (int i = 0; i < ListCount; ++i)
        MyMenu->Append(List(i))->Checked = i > 0;
}

// The row is stored before the menu is checked, because Event_Open builds items from all stored
// rows; appending as well would list it twice.
void Checklist::AddRow(const QString& text) {
    Popup::AddRow(text);
    if (!MyMenu)
        runOpen();
    else
        MyMenu->Append(text)->Checked = true;
}

} // namespace standin
