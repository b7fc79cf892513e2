/*
 * Exercises menus and message dialogs in two ways: through an installed driver function that
 * answers in place of a user, and through the real Qt widgets. A driver stays installed after the
 * call that sets it, so each test that sets one ends by setting an empty function, which leaves
 * the real widgets to the other tests. PopupAt and ShowModal block while a real widget is open, so
 * a 50 ms timer started beforehand finds that widget and operates it.
 */
#include "platform/fw/Dialog.h"
#include "platform/fw/Menu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

TEST(FwMenu, TheDriverAnswersPopupsAndGetsTheMenuAndPoint) {
    fw::MenuItem root;
    root.Append("All Volumes");
    root.Append("-");
    fw::MenuItem* disk = root.Append("disk");
    disk->Checked = true;

    QPoint seenAt;
    QStringList seenTexts;
    fw::setMenuDriver([&](const fw::MenuItem& r, QPoint at) -> const fw::MenuItem* {
        seenAt = at;
        for (int i = 0; i < r.Count(); ++i)
            seenTexts << r.Item(i)->Text;
        // The separator takes index 1, so index 2 is the disk item.
        return r.Item(2);
    });
    EXPECT_EQ(fw::PopupAt(root, QPoint(12, 34)), disk);
    EXPECT_EQ(seenAt, QPoint(12, 34));
    EXPECT_EQ(seenTexts, (QStringList{"All Volumes", "-", "disk"}));

    // A separator, a foreign item or a dismissal choose nothing.
    fw::MenuItem other("elsewhere");
    const fw::MenuItem* answers[] = {root.Item(1), &other, nullptr};
    for (const fw::MenuItem* answer : answers) {
        // Capturing the loop variable by reference holds because PopupAt asks the driver within
        // the same pass.
        fw::setMenuDriver([&](const fw::MenuItem&, QPoint) { return answer; });
        EXPECT_EQ(fw::PopupAt(root, QPoint()), nullptr);
    }
    fw::setMenuDriver({});
}

TEST(FwMenu, TheRealMenuShowsTicksKeepsAmpersandsAndSkipsSeparators) {
    fw::MenuItem root;
    root.Append("Tom & Jerry");
    root.Append("-");
    fw::MenuItem* ticked = root.Append("ticked");
    ticked->Checked = true;

    QStringList texts;
    QList<bool> checks;
    QObject scope; // drops the answer if the test ends first
    QTimer::singleShot(50, &scope, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction* a : menu->actions()) {
            texts << (a->isSeparator() ? "-" : a->text());
            checks << a->isChecked();
        }
        // Down from the first item passes over the separator to "ticked".
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    fw::MenuItem* chosen = fw::PopupAt(root, QPoint(100, 100));
    // Qt reads a single & as a mnemonic mark, so the action's text needs two for one to be
    // displayed.
    EXPECT_EQ(texts, (QStringList{"Tom && Jerry", "-", "ticked"}));
    EXPECT_EQ(checks, (QList<bool>{false, false, true}));
    EXPECT_EQ(chosen, ticked);
}

TEST(FwDialog, TheDriverSeesTheDialogAndPressesItsButtons) {
    QStringList seen;
    fw::setDialogDriver([&](const fw::MessageDialog& d) {
        seen << d.Title << d.Message << d.Explanation;
        // The returned address points into the caller's own dialog, which lets the result of
        // ShowModal be compared by pointer.
        return d.AlternateActionButton.Visible ? &d.AlternateActionButton : &d.ActionButton;
    });
    fw::MsgBox("No Volumes selected!");
    EXPECT_EQ(seen, (QStringList{"", "No Volumes selected!", ""}));

    seen.clear();
    fw::MessageDialog d;
    d.Title = "t";
    d.Message = "m";
    d.Explanation = "e";
    d.AlternateActionButton.Visible = true;
    d.AlternateActionButton.Caption = "No";
    EXPECT_EQ(d.ShowModal(), &d.AlternateActionButton);
    EXPECT_EQ(seen, (QStringList{"t", "m", "e"}));

    fw::setDialogDriver([](const fw::MessageDialog&) { return nullptr; });
    // A null answer from the driver comes back as the cancel button, although this test never
    // makes that button visible.
    EXPECT_EQ(d.ShowModal(), &d.CancelButton); // dismissed
    fw::setDialogDriver({});
}

TEST(FwDialog, TheRealDialogReturnsTheButtonClicked) {
    fw::MessageDialog d;
    d.Message = "Do you want to show all files?";
    d.ActionButton.Caption = "Yes";
    d.CancelButton.Caption = "No";
    d.CancelButton.Visible = true;
    QStringList captions;
    QObject scope; // drops the answer if the test ends first
    QTimer::singleShot(50, &scope, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        // Captions are gathered in a pass of their own, before the click that ends the modal loop.
        for (QAbstractButton* b : box->buttons())
            captions << b->text();
        for (QAbstractButton* b : box->buttons()) {
            if (b->text() == "No") b->click();
        }
    });
    EXPECT_EQ(d.ShowModal(), &d.CancelButton);
    // The order of buttons in a message box depends on the platform's style, so it is taken out of
    // the comparison.
    captions.sort();
    EXPECT_EQ(captions, (QStringList{"No", "Yes"}));
}
