// The search thread for all volumes: every volume ticked in the checklist, in row order, each
// by the own route where it offers the catalog search and by the kit route otherwise.
#pragma once

#include "platform/catalog/FileItem.h"
#include "platform/fw/Thread.h"
#include "search/SearchRun.h"

#include <optional>

class ThreadSearchVolumes : public fw::Thread {
    Q_OBJECT
public:
    explicit ThreadSearchVolumes(QObject* parent = nullptr);

    // Not read: the volumes come from the ticked checklist rows.
    std::optional<platform::catalog::FileItem> f;
    // What the run reads of the launch, the checklist's ticks among it; set before each run.
    search::RunSetup setup;

    // False from the launch of a run until its end, also an end by error or stop request.
    bool finishedSearchingfast() const { return RunFinished(); }

protected:
    void Event_Run() override;
};
