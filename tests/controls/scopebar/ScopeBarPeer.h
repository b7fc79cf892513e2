// Test access to the scope bar's private groups, hover state and event handlers.
#pragma once

#include "controls/scopebar/RvScopeBar.h"
#include "platform/paths/AppPaths.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Lets a test drive a scope bar without a shown window or real mouse events: it calls the bar's
// layout and mouse handlers directly, then reads the hover fields and group states they leave
// behind. It keeps only a reference, so the bar must outlive the peer, and what it reads is the
// bar's current state.
class RvScopeBarTestPeer {
public:
    explicit RvScopeBarTestPeer(RvScopeBar& bar) : b(bar) {}

    const QList<RvScopeBarGroupPtr>& groups() const { return b.Groups; }
    RvScopeBarGroupPtr group(int i) const { return b.Groups.at(i); }
    // A copy taken at the time of the call, one entry per group in group order, so it can be
    // compared with a later one.
    QList<int> states() const {
        QList<int> s;
        for (const auto& g : b.Groups)
            s.append(g->State);
        return s;
    }
    void layout() { b.Resize(); }
    int required() const { return b.RequiredWidthForCurrentGroupConfiguration(); }

    void move(int x, int y) { b.Event_MouseMove(x, y); }
    void exit() { b.Event_MouseExit(); }
    // Press and release both carry 0, 0 and not the point of the last move().
    void click() {
        b.Event_MouseDown(0, 0);
        b.Event_MouseUp(0, 0);
    }

    RvScopeBarGroupPtr overGroup() const { return b.MouseOverGroup; }
    RvScopeBarItemPtr overItem() const { return b.MouseOverItem; }
    int overGroupIndex() const { return b.MouseOverGroupIndex; }
    int overItemIndex() const { return b.MouseOverItemIndex; }
    bool overPopup() const { return b.MouseOverPopup; }
    int overPopupX() const { return b.MouseOverPopupX; }

private:
    RvScopeBar& b;
};

// The item gets an empty QVariant as its second argument, and a null pixmap unless an icon is
// given.
inline RvScopeBarItemPtr makeItem(const QString& title, const QPixmap& icon = QPixmap()) {
    return std::make_shared<RvScopeBarItem>(title, QVariant(), icon);
}

// Flat scope bar skins, one colour per piece: edges 4 px wide, pop-up right ends 14 px, all
// 20 px high. Installed once per test process, before any picture is first loaded.
namespace flatbar {

inline const QColor Background{200, 200, 200};
// The edge and middle colours differ slightly for the hover and pressed looks, so a pixel tells
// which piece drew it.
inline const QColor Hover{90, 90, 200};
inline const QColor HoverMiddle{100, 100, 210};
inline const QColor Pressed{40, 40, 40};
inline const QColor PressedMiddle{60, 60, 60};
// Shared by the pop-up's left edge, middle and normal right end; the pressed right end uses
// Pressed instead.
inline const QColor Popup{220, 220, 220};

inline void install() {
    // Static, so the folder and its pictures last until the process ends and not just until this
    // call returns.
    static QTemporaryDir dir;
    static bool done = false;
    if (done) return;
    done = true;
    ASSERT_TRUE(dir.isValid());
    // ASSERT_TRUE returns from this lambda alone, so a failed save is recorded and the remaining
    // pictures are still written.
    auto save = [&](const char* name, int width, const QColor& colour) {
        QImage img(width, 20, QImage::Format_ARGB32);
        img.fill(colour);
        ASSERT_TRUE(img.save(dir.path() + "/" + name)) << name;
    };
    save("rv_sb_background.png", 1, Background);
    save("rv_sb_item_left_edge_hover.png", 4, Hover);
    save("rv_sb_item_background_hover.png", 1, HoverMiddle);
    save("rv_sb_item_right_edge_hover.png", 4, Hover);
    save("rv_sb_item_left_edge_pressed.png", 4, Pressed);
    save("rv_sb_item_background_pressed.png", 1, PressedMiddle);
    save("rv_sb_item_right_edge_pressed.png", 4, Pressed);
    save("rv_sb_popup_left_edge.png", 4, Popup);
    save("rv_sb_popup_background.png", 1, Popup);
    save("rv_sb_popup_right.png", 14, Popup);
    save("rv_sb_popup_right_pressed.png", 14, Pressed);
    // Comes after the saves, so the folder is complete before the bar can look for a picture in
    // it.
    platform::paths::setResourcesFolderForTesting(dir.path());
}

} // namespace flatbar

// Every scope bar test draws and measures with the flat skins.
class FlatSkinsEnvironment : public ::testing::Environment {
public:
    // Once registered with GoogleTest, an environment is set up before the first test runs, so the
    // skins are in place before any test builds a bar.
    void SetUp() override { flatbar::install(); }
};
