// What a results window does to the main search window, behind one interface handed to it.
#pragma once

#include <QString>

namespace results {

class ResultsMainWindow {
public:
    virtual ~ResultsMainWindow() = default;

    // Enables and shows (true) or disables and hides (false) the Search button, the Stop
    // button and the progress wheel.
    virtual void setRunButton(bool on) = 0;
    virtual void setStopButton(bool on) = 0;
    virtual void setProgressWheel(bool on) = 0;
    // Only the Stop button's enabled state.
    virtual void setStopButtonEnabled(bool on) = 0;
    virtual void setTitle(const QString& title) = 0;
    // Gives the window the keyboard focus without raising it.
    virtual void setFocus() = 0;
};

} // namespace results
