// The open step of a control: a control that needs one derives from fw::Control, and its
// window runs it, in creation order, before the window's own open step.
#pragma once

namespace fw {

class Control {
public:
    virtual ~Control() = default;

    // Runs once, when the window that holds the control opens (before the window's
    // Event_Open and before it is first shown).
    virtual void Event_Open() {}

    // Runs Event_Open unless it has run already; windows call this.
    void runOpen() {
        if (m_opened) return;
        m_opened = true;
        Event_Open();
    }
    bool hasOpened() const { return m_opened; }

private:
    bool m_opened = false;
};

} // namespace fw
