// Recording forms of the desktop's outside effects, for tests: each notes what it was asked
// and answers as told. Each one puts itself in place while it lives and restores the real
// form when it goes.
#pragma once

#include "platform/desktop/FileManager.h"
#include "platform/desktop/Opener.h"
#include "platform/desktop/Terminal.h"
#include "platform/desktop/Trash.h"

#include <QSet>
#include <QStringList>

#include <functional>

namespace platform::desktop {

class RecordingOpener : public Opener {
public:
    RecordingOpener() { setOpener(this); }
    ~RecordingOpener() override { setOpener(nullptr); }
    bool open(const QString& path) override {
        opened.append(path);
        return answer;
    }
    QStringList opened;
    bool answer = true;
};

class RecordingFileManager : public FileManager {
public:
    RecordingFileManager() { setFileManager(this); }
    ~RecordingFileManager() override { setFileManager(nullptr); }
    bool showItems(const QString& path) override {
        calls.append(QStringLiteral("ShowItems ") + path);
        return answer;
    }
    bool showItemProperties(const QString& path) override {
        calls.append(QStringLiteral("ShowItemProperties ") + path);
        return answer;
    }
    // "ShowItems <path>" or "ShowItemProperties <path>", in order.
    QStringList calls;
    // False: no file manager answers.
    bool answer = true;
};

class RecordingTerminal : public TerminalLauncher {
public:
    RecordingTerminal() { setTerminalLauncher(this); }
    ~RecordingTerminal() override { setTerminalLauncher(nullptr); }
    bool openIn(const QString& folder) override {
        folders.append(folder);
        return answer;
    }
    QStringList folders;
    bool answer = true;
};

// Notes each call's paths; moves nothing unless `moveFor` is set, which then decides the
// outcome of each item (the real Trash's moveToTrash can serve).
class RecordingTrash : public Trash {
public:
    RecordingTrash() { setTrash(this); }
    ~RecordingTrash() override { setTrash(nullptr); }
    QList<TrashOutcome> moveToTrash(const QList<TrashItem>& items) override;
    // The paths of every call, in order.
    QList<QStringList> calls;
    // Paths that fail (not moved, EACCES) when `moveFor` is not set; the others are "moved"
    // to <trashFolder>/<last component>.
    QSet<QString> failing;
    QString trashFolder = QStringLiteral("/trash/files");
    std::function<QList<TrashOutcome>(const QList<TrashItem>&)> moveFor;
};

} // namespace platform::desktop
