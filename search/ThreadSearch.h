// The search thread for one volume that offers the file system's catalog search: it takes the
// own route on the volume's root.
#pragma once

#include "platform/catalog/FileItem.h"
#include "platform/fw/Thread.h"
#include "search/SearchRun.h"

#include <optional>

class ThreadSearch : public fw::Thread {
    Q_OBJECT
public:
    explicit ThreadSearch(QObject* parent = nullptr);

    // The volume to search, and what the run reads of the launch; both set before each run.
    std::optional<platform::catalog::FileItem> f;
    search::RunSetup setup;

    // False from the launch of a run until its end, also an end by error or stop request.
    bool finishedSearchingfast() const { return RunFinished(); }

protected:
    void Event_Run() override;
};
