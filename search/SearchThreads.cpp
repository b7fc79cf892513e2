#include "search/Routes.h"
#include "search/ThreadSearch.h"
#include "search/ThreadSearch1.h"
#include "search/ThreadSearchVolumes.h"

ThreadSearch::ThreadSearch(QObject* parent) : fw::Thread(parent) {
    setObjectName(QStringLiteral("Runner"));
}

void ThreadSearch::Event_Run() {
    Filesys::SearchData request;
    search::searchOwnRoute(f, setup, request);
}

ThreadSearch1::ThreadSearch1(QObject* parent) : fw::Thread(parent) {
    setObjectName(QStringLiteral("RunnerSlow"));
}

void ThreadSearch1::Event_Run() {
    platform::catalog::CatalogSearch kit;
    search::searchKitRoute(kit, f, setup);
}

ThreadSearchVolumes::ThreadSearchVolumes(QObject* parent) : fw::Thread(parent) {
    setObjectName(QStringLiteral("RunnerVolumes"));
}

void ThreadSearchVolumes::Event_Run() {
    // One request and one kit object serve every volume of the run.
    Filesys::SearchData request;
    platform::catalog::CatalogSearch kit;
    if (!setup.ticks) return;
    // The bound is read again for every row: the checklist may change while the search runs.
    for (int row = 1; row <= setup.ticks->ListCount() - 1; ++row) {
        if (search::stopRequested()) break;
        if (!setup.ticks->Checked(row)) continue;
        const qint32 index = search::volumeIndexOfRow(setup.volumeNumber, row);
        const auto volume = search::volumeItem(setup.volumes, index);
        if (!volume) continue;
        if (search::offersCatalogSearch(setup.volumes[index], *volume))
            search::searchOwnRoute(volume, setup, request);
        else
            search::searchKitRoute(kit, volume, setup);
    }
}
