// The search thread for a folder, or for one volume without catalog search: it takes the kit
// route, the one-by-one catalog-search object that walks every folder below the root.
#pragma once

#include "platform/catalog/FileItem.h"
#include "platform/fw/Thread.h"
#include "search/SearchRun.h"

#include <optional>

class ThreadSearch1 : public fw::Thread {
    Q_OBJECT
public:
    explicit ThreadSearch1(QObject* parent = nullptr);

    // The folder (or volume) to search, and what the run reads of the launch; both set before
    // each run.
    std::optional<platform::catalog::FileItem> f;
    search::RunSetup setup;

    // False from the launch of a run until its end, also an end by error or stop request.
    bool finishedSearchingSlow() const { return RunFinished(); }

protected:
    void Event_Run() override;
};
