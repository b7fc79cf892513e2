// A small stand-in for the results window until it is built in full: it does the opening step
// a finished search relies on and lists the paths of the hits it imported.
#pragma once

#include "app/GlobalProperties.h"
#include "platform/fw/Window.h"

class QListWidget;

class WindowResults : public fw::Window {
    Q_OBJECT
public:
    // `hits`: the hit list as the search left it.
    explicit WindowResults(GlobalProperties::HitArrays hits);

    // The rows imported by the opening step: this window's own copy of the hits.
    const GlobalProperties::HitArrays& rows() const { return m_rows; }

protected:
    // Places the window (first results window of a search only), gives the main window its
    // Search button back, imports the hits, restores the main window's title and spinner.
    void Event_Open() override;

private:
    GlobalProperties::HitArrays m_handed;
    GlobalProperties::HitArrays m_rows;
    QListWidget* m_list = nullptr;
};
