/*
 * Gives the search code its view of the live main window. An adapter passes each SearchWindow call
 * straight to the window's controls, timers and search threads and keeps no search state itself.
 * mainWindowLink holds one adapter in a static and rebuilds it when the shared window is a
 * different one. The checklist reader is a separate shared object, because the search thread goes
 * on reading ticks through it during a run.
 */
#include "mainwindow/LiveCriteriaRows.h"
#include "mainwindow/mainwindow.h"
#include "platform/fw/Shared.h"
#include "search/SearchWindow.h"

#include <QPointer>

namespace search {

namespace {

// The checklist's ticks, read by the search thread through the control's thread-safe reads.
class ChecklistTicks final : public VolumeTicks {
public:
    explicit ChecklistTicks(const HUDPopupMenuNew* checklist) : m_checklist(checklist) {}
    int ListCount() const override { return m_checklist ? m_checklist->ListCount.load() : 0; }
    bool Checked(int row) const override { return m_checklist && m_checklist->RowTicked(row); }

private:
    // Borrowed from the window, so sharing this reader does not keep the control alive. When null,
    // the list counts zero rows and no row is ticked.
    const HUDPopupMenuNew* m_checklist;
};

class MainWindowLink final : public SearchWindow {
public:
    explicit MainWindowLink(::mainwindow& w)
        : m_w(w), m_rows(w), m_ticks(std::make_shared<ChecklistTicks>(w.Volumesselector2)) {}

    const CriteriaRows& criteriaRows() const override { return m_rows; }
    int scopeIndex() const override { return m_w.Volumeselector->ListIndex(); }
    std::shared_ptr<const VolumeTicks> volumeTicks() const override { return m_ticks; }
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
    std::shared_ptr<ChecklistTicks> m_ticks;
};

} // namespace

// The static link keeps ownership. The pointer stays good until a call finds another window and
// replaces the adapter, so fetch it anew rather than store it.
SearchWindow* mainWindowLink() {
    auto* w = static_cast<::mainwindow*>(fw::sharedSlot<::mainwindow>().data());
    // QPointer turns null when its window is destroyed, so a new window that happens to get the
    // same address still gets a new adapter.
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
