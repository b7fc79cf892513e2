// Shared set-up of the criteria-row tests: the real main window, fresh for every test, with an
// immediate window resize; helpers press row buttons, step the fades and read rows back.
#pragma once

#include "mainwindow/mainwindow.h"
#include "rows/GlobalMethodsRows.h"
#include "rows/RowControls.h"
#include "rows/SmoothResize.h"
#include "tests/mainwindow/MainWindowTestSupport.h"

#include <QList>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << l.join(", ").toStdString();
}

// True while the timer would fire.
inline bool isRunning(const fw::Timer* t) {
    return t->Enabled() && t->Mode() != fw::Timer::ModeOff;
}

class RowsTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        Rows::setSmoothResizeDuration(0);
        fresh();
    }

    // A new main window, opened as at start-up (one row, 100 high).
    void fresh() {
        dropWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        w = win::mainwindow();
        ASSERT_NE(w, nullptr);
        w->setHeight(100);
    }

    Rows::CriteriaRow row(int n) const { return Rows::controls().row[n]; }
    HUDButton* button(int k) const { return Rows::controls().button[k]; }

    // The row fades' timers (the checklist's belong to the scope popup).
    QList<fw::Timer*> fadeTimers() const {
        const Rows::RowControls& c = Rows::controls();
        QList<fw::Timer*> all;
        for (int k = 1; k <= 4; ++k)
            all << c.up[k] << c.down[k];
        for (int k = 2; k <= 4; ++k)
            all << c.down1[k];
        return all;
    }

    // Steps every running fade timer, one tick each in a fixed order, until none runs; fails
    // the test if one still runs after `maxRounds` rounds.
    void settleFades(int maxRounds = 50) {
        for (int round = 0; round < maxRounds; ++round) {
            bool any = false;
            for (fw::Timer* t : fadeTimers()) {
                if (!isRunning(t)) continue;
                any = true;
                emit t->Action();
            }
            if (!any) return;
        }
        ADD_FAILURE() << "fade timers still running after " << maxRounds << " rounds";
    }

    // Presses row button k (its Action, as the mouse-up raises it).
    void press(int k) { emit button(k)->Action(); }

    // Adds rows 2..n, letting each fade finish.
    void showRows(int n) {
        for (int k = 1; k < n; ++k) {
            press(k);
            settleFades();
        }
    }

    int height() const { return w->Height(); }
    QString caption(int k) const { return button(k)->Caption(); }
    bool shown(const QWidget* c) const { return Rows::isShown(c); }

    ::mainwindow* w = nullptr;
};
