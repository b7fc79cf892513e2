#include "results/WindowResults.h"

#include "search/SearchWindow.h"

#include <QListWidget>
#include <QVBoxLayout>

WindowResults::WindowResults(GlobalProperties::HitArrays hits) : m_handed(std::move(hits)) {
    setObjectName(QStringLiteral("WindowResults"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Trovala"));
    m_list = new QListWidget(content());
    m_list->setObjectName(QStringLiteral("ResultsList"));
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
}

void WindowResults::Event_Open() {
    using namespace GlobalProperties;
    if (!setposFirstTime) {
        setLeft(setposLeft);
        setTop(setposTop);
        setWidth(setWindowWidth > 0 ? setWindowWidth : 840);
        setHeight(setWindowHeight > 0 ? setWindowHeight : 366);
    }
    setposFirstTime = true;

    search::SearchWindow* main = search::window();
    if (main) {
        main->setRunButton(true);
        main->setStopButton(false);
    }

    m_rows = std::move(m_handed);
    m_list->addItems(m_rows.FFiles);

    if (main) {
        main->setTitle(QStringLiteral("Trovala"));
        main->setProgressWheel(false);
    }
}
