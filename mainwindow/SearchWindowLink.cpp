#include "mainwindow/SearchWindowLink.h"

#include "mainwindow/LiveCriteriaRows.h"
#include "mainwindow/mainwindow.h"
#include "platform/fw/Shared.h"
#include "search/SearchWindow.h"

#include <QDeadlineTimer>
#include <QPointer>

#include <array>

namespace search {

namespace {

// How long closing the main window waits for a running search to stop.
constexpr int kStopBoundMs = 5000;

void copyTicks(const HUDPopupMenuNew& checklist, TickList& ticks) {
    for (int row = 0; row < ticks.ListCount(); ++row)
        ticks.setChecked(row, checklist.RowTicked(row));
}

class MainWindowLink final : public SearchWindow {
public:
    explicit MainWindowLink(::mainwindow& w) : m_w(w), m_rows(w) {
        // The window takes its threads with it: they must have stopped before its controls go.
        const std::array<fw::Thread*, 3> threads{w.Runner, w.RunnerSlow, w.RunnerVolumes};
        QObject::connect(&w, &QObject::destroyed, [threads] {
            GlobalProperties::quitThread = true;
            QDeadlineTimer deadline(kStopBoundMs);
            // The finished flag is the run's last write; reading it orders the whole run before
            // the thread objects go.
            for (fw::Thread* t : threads)
                if (t->wait(deadline)) (void)t->RunFinished();
        });
    }

    const CriteriaRows& criteriaRows() const override { return m_rows; }
    int scopeIndex() const override { return m_w.Volumeselector->ListIndex(); }
    // A copy of the ticks that the search owns with the checklist keeping it up to date, so a
    // run never reads a control that may go before it ends.
    std::shared_ptr<const VolumeTicks> volumeTicks() const override {
        const HUDPopupMenuNew* checklist = m_w.Volumesselector2;
        auto ticks = std::make_shared<TickList>(checklist->ListCount);
        copyTicks(*checklist, *ticks);
        QObject::disconnect(m_ticksUpdate);
        m_ticksUpdate = QObject::connect(checklist, &HUDPopupCore::Change, checklist,
                                         [checklist, weak = std::weak_ptr<TickList>(ticks)] {
                                             if (const auto t = weak.lock())
                                                 copyTicks(*checklist, *t);
                                         });
        return ticks;
    }
    void focusBugFixField() override { m_w.BugFixField->setFocus(); }
    void setRunButton(bool on) override { show(m_w.runButton, on); }
    void setStopButton(bool on) override { show(m_w.stopButton, on); }
    void setProgressWheel(bool on) override { show(m_w.ProgressWheel2, on); }
    void setTitle(const QString& title) override { m_w.setWindowTitle(title); }
    bool StopDelay() const override { return m_w.StopDelay; }
    void setStopDelay(bool on) override { m_w.StopDelay = on; }
    fw::Timer& StopDelayTimer() override { return *m_w.StopDelayTimer; }
    fw::Timer& DisplayTimer() override { return *m_w.DisplayTimer; }
    fw::Timer& DisplayTimerSlow() override { return *m_w.DisplayTimerSlow; }
    fw::Timer& DisplayTimerVolumes() override { return *m_w.DisplayTimerVolumes; }
    ThreadSearch& Runner() override { return *m_w.Runner; }
    ThreadSearch1& RunnerSlow() override { return *m_w.RunnerSlow; }
    ThreadSearchVolumes& RunnerVolumes() override { return *m_w.RunnerVolumes; }

private:
    // Enabled, then shown; disabled, then hidden.
    static void show(QWidget* control, bool on) {
        if (on) {
            control->setEnabled(true);
            control->setVisible(true);
        } else {
            control->setEnabled(false);
            control->setVisible(false);
        }
    }

    ::mainwindow& m_w;
    LiveCriteriaRows m_rows;
    mutable QMetaObject::Connection m_ticksUpdate;
};

} // namespace

SearchWindow* mainWindowLink() {
    auto* w = static_cast<::mainwindow*>(fw::sharedSlot<::mainwindow>().data());
    static QPointer<::mainwindow> linkedTo;
    static std::unique_ptr<MainWindowLink> link;
    if (!w) return nullptr;
    if (!link || linkedTo != w) {
        link = std::make_unique<MainWindowLink>(*w);
        linkedTo = w;
    }
    return link.get();
}

} // namespace search
