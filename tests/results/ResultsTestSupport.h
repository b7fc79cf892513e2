// Fixtures of the results window's tests: real files in a temporary folder, their hit list,
// and windows opened on it with a recording main window and recording actions.
#pragma once

#include "app/GlobalProperties.h"
#include "platform/fw/Application.h"
#include "platform/fw/Shared.h"
#include "platform/fw/TextField.h"
#include "platform/fw/Timer.h"
#include "results/ResultActions.h"
#include "results/WindowResults.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace results {

// Actions that only write down what was asked, with the selected paths at that moment.
class RecordingResultActions : public ResultActions {
public:
    explicit RecordingResultActions(WindowResults& window) : m_window(window) {}

    // One entry per call: its name, then " " and the selected paths joined by "|" when any.
    QStringList calls;
    QString selectedFolder;

    void launchOpen() override { record(QStringLiteral("launchOpen")); }
    void launchReveal() override { record(QStringLiteral("launchReveal")); }
    void launchGetInfo() override { record(QStringLiteral("launchGetInfo")); }
    void launchTerminal() override { record(QStringLiteral("launchTerminal")); }
    void launchQuickLook() override { record(QStringLiteral("launchQuickLook")); }
    void launchDelete() override { record(QStringLiteral("launchDelete")); }
    void OpenItem(const QString& path) override { calls << QStringLiteral("OpenItem ") + path; }
    void Reveal(const QString& path) override { calls << QStringLiteral("Reveal ") + path; }
    void ShowPermissions(int x, int y, const QString& path) override {
        calls << QStringLiteral("ShowPermissions %1 %2 %3").arg(x).arg(y).arg(path);
    }
    void HidePopup() override { calls << QStringLiteral("HidePopup"); }
    QWidget* infobar_GetView(QWidget*) override { return nullptr; }
    void setSelectedFolder(const QString& folder) override { selectedFolder = folder; }

private:
    void record(const QString& name) {
        const QStringList paths = m_window.selectedPaths();
        calls << (paths.isEmpty() ? name : name + u' ' + paths.join(u'|'));
    }
    WindowResults& m_window;
};

} // namespace results

namespace results_test {

// The main window as the results windows see it, written down.
struct FakeMain : results::ResultsMainWindow {
    bool runOn = false, stopOn = true, wheelOn = true, stopEnabled = true;
    QString title;
    int focused = 0;
    void setRunButton(bool on) override { runOn = on; }
    void setStopButton(bool on) override {
        stopOn = on;
        stopEnabled = on;
    }
    void setProgressWheel(bool on) override { wheelOn = on; }
    void setStopButtonEnabled(bool on) override { stopEnabled = on; }
    void setTitle(const QString& t) override { title = t; }
    void setFocus() override { ++focused; }
};

// A hit list of real items: flags read from the file system, sizes as recorded.
inline GlobalProperties::HitArrays hitsOf(const QStringList& paths) {
    GlobalProperties::HitArrays h;
    for (const QString& p : paths) {
        struct stat st {};
        const bool ok = ::lstat(QFile::encodeName(p).constData(), &st) == 0;
        h.FFiles << p;
        h.FFilesSize << (ok && S_ISREG(st.st_mode) ? qint64(st.st_size) : 0);
        h.FFilesisFolder << (ok && S_ISDIR(st.st_mode));
        h.FFilesIsBundle << false;
        h.FFilesIsAlias << (ok && S_ISLNK(st.st_mode));
    }
    return h;
}

class ResultsWindowTest : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    FakeMain main;

    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        GlobalProperties::setposFirstTime = true;
        GlobalProperties::WindowPageSelector = false;
        GlobalProperties::setWindowWidth = 840;
        GlobalProperties::setWindowHeight = 366;
        GlobalProperties::showColumn = {-1, 70, 130, 120, 120, 0};
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* r = qobject_cast<WindowResults*>(w)) {
                finish(r);
                r->close();
            }
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Makes the file `relative` (its folders too) with `bytes` bytes.
    QString file(const QString& relative, int bytes = 0) {
        const QString p = tmp.filePath(relative);
        QDir().mkpath(QFileInfo(p).path());
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(bytes, 'x'));
        return p;
    }
    QString folder(const QString& relative) {
        const QString p = tmp.filePath(relative);
        QDir().mkpath(p);
        return p;
    }
    QString link(const QString& relative, const QString& target) {
        const QString p = tmp.filePath(relative);
        QDir().mkpath(QFileInfo(p).path());
        EXPECT_EQ(
            ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(p).constData()), 0);
        return p;
    }

    results::ResultsServices services() {
        results::ResultsServices s;
        s.mainWindow = [this] { return &main; };
        s.actions = [](WindowResults& w) {
            return std::make_unique<results::RecordingResultActions>(w);
        };
        s.views = std::make_shared<results::PlainResultViews>();
        s.importThreads = 2;
        return s;
    }

    // A window opened on `paths`, its first listing finished.
    WindowResults* open(const QStringList& paths) {
        auto* w = fw::Create<WindowResults>(hitsOf(paths), services());
        finish(w);
        return w;
    }

    // Steps the listing timer until the listing has finished.
    static bool finish(WindowResults* w) {
        return QTest::qWaitFor(
            [w] {
                if (w->isImporting()) return false;
                emit w->addListBoxTimer()->Action();
                return !w->isListing();
            },
            10000);
    }

    // Types `text` into the filter field, in place of what it held, and steps the field's delay
    // until the relisting starts.
    static void filterTo(WindowResults* w, const QString& text) {
        w->GoogleText()->setText(text);
        for (int tick = 0; tick < 11; ++tick)
            emit w->editfieldDelayTimer()->Action();
    }

    // The names the flat list shows, in order.
    static QStringList listed(WindowResults* w) {
        QStringList out;
        const QAbstractItemModel* m = w->List()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, 0).data(results::NameRole).toString();
        return out;
    }
    static QStringList listedPaths(WindowResults* w) {
        QStringList out;
        const QAbstractItemModel* m = w->List()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, 0).data(results::PathRole).toString();
        return out;
    }
};

} // namespace results_test
