#include "resultviews/actions/WindowActions.h"

#include "app/GlobalProperties.h"
#include "platform/desktop/ItemFacts.h"
#include "platform/desktop/Lookup.h"
#include "platform/desktop/Opener.h"
#include "platform/desktop/Terminal.h"
#include "platform/desktop/Trash.h"
#include "platform/fw/Dialog.h"
#include "platform/fw/ErrorText.h"
#include "platform/paths/PathBytes.h"
#include "preferences/PrefWindow.h"
#include "results/WindowResults.h"
#include "resultviews/actions/FileManagerCalls.h"
#include "resultviews/actions/MyPathControlMBS.h"
#include "resultviews/actions/MyPreviewPanel.h"
#include "resultviews/actions/PermissionsPopup.h"
#include "resultviews/actions/WarningSheet.h"

#include <QCheckBox>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <functional>

namespace desktop = platform::desktop;

namespace {

// Runs one row's part of an action; whatever it raises is logged and dropped, the scan goes on.
template <class Fn> void guarded(Fn&& fn) {
    try {
        fn();
    } catch (...) {
        qWarning("actions: one row passed over: %s", fw::currentErrorText().constData());
    }
}

QString displayName(const QString& path) {
    return platform::paths::forDisplay(desktop::lastComponent(path));
}

// Most names one message lists before it counts the rest.
constexpr int kNamesShown = 10;

// The names of `paths` one to a line, the first kNamesShown of them, then how many more.
QString nameLines(const QStringList& paths, const std::function<QString(qsizetype)>& note) {
    QString text;
    for (qsizetype i = 0; i < paths.size() && i < kNamesShown; ++i)
        text += QStringLiteral("\n") + displayName(paths.at(i)) + note(i);
    if (paths.size() > kNamesShown)
        text += QStringLiteral("\n… and %1 more").arg(paths.size() - kNamesShown);
    return text;
}

QString stayedMessage(const QList<desktop::TrashOutcome>& stayed) {
    if (stayed.size() == 1) {
        const desktop::TrashOutcome& o = stayed.first();
        const QString why =
            o.replaced ? QStringLiteral("It is not the item that was found: another has taken its "
                                        "place since")
                       : QStringLiteral("It could not be moved to the Trash: ") +
                             QString::fromLocal8Bit(std::strerror(o.error));
        return displayName(o.path) + QStringLiteral(" stayed where it is") +
               QStringLiteral("\n\n") + why;
    }
    QStringList paths;
    for (const desktop::TrashOutcome& o : stayed)
        paths << o.path;
    return QStringLiteral("%1 items stayed where they are:\n").arg(stayed.size()) +
           nameLines(paths,
                     [&](qsizetype i) {
                         return stayed.at(i).replaced
                                    ? QStringLiteral(" (replaced since it was found)")
                                    : QString();
                     }) +
           QStringLiteral("\n\nThey could not be moved to the Trash");
}

QString goneMessage(const QStringList& gone) {
    if (gone.size() == 1)
        return displayName(gone.first()) + QStringLiteral(" is no longer there") +
               QStringLiteral("\n\n") +
               QStringLiteral("It was moved or deleted since it was found");
    return QStringLiteral("%1 items are no longer there:\n").arg(gone.size()) +
           nameLines(gone, [](qsizetype) { return QString(); }) +
           QStringLiteral("\n\nThey were moved or deleted since they were found");
}

// Folders of which none lies in another, each kept with a "/" at its end and sorted: the one
// that holds a path is then the greatest not above the path.
class Holders {
public:
    // Of folders that lie in one another only the outermost is kept.
    explicit Holders(QStringList folders) {
        for (QString& f : folders)
            if (!f.endsWith(u'/')) f += u'/';
        std::sort(folders.begin(), folders.end());
        for (const QString& f : folders)
            if (m_keys.isEmpty() || !f.startsWith(m_keys.last())) m_keys << f;
    }
    bool isEmpty() const { return m_keys.isEmpty(); }
    // The folder that holds `path` somewhere below it; empty when none does.
    QStringView holderOf(const QString& path) const {
        auto it = std::upper_bound(m_keys.cbegin(), m_keys.cend(), path);
        if (it == m_keys.cbegin()) return {};
        --it;
        return path.startsWith(*it) ? QStringView(*it).chopped(1) : QStringView();
    }

private:
    QStringList m_keys;
};

// Moves `items` to the Trash, each folder (`isFolder`, a real folder, no link) before what lies
// in it: what went along with its folder counts as moved, to its place in the folder's place.
// One outcome per item, in order.
QList<desktop::TrashOutcome> moveFoldersFirst(const std::optional<QString>& lastItem,
                                              const QList<desktop::TrashItem>& items,
                                              const QList<bool>& isFolder) {
    QList<desktop::TrashOutcome> out(items.size());
    QList<qsizetype> pending;
    for (qsizetype i = 0; i < items.size(); ++i)
        pending << i;
    while (!pending.isEmpty()) {
        QStringList folders;
        for (qsizetype i : pending)
            if (isFolder.value(i)) folders << items.at(i).path;
        const Holders pendingFolders(folders);
        QList<qsizetype> now, inside;
        for (qsizetype i : pending)
            (pendingFolders.holderOf(items.at(i).path).isEmpty() ? now : inside) << i;

        QList<desktop::TrashItem> batch;
        for (qsizetype i : now)
            batch << items.at(i);
        const QList<desktop::TrashOutcome> outcomes = GlobalMethods::DeleteFiles(lastItem, batch);
        QHash<QString, QString> placeOf;
        QStringList moved;
        for (qsizetype k = 0; k < now.size(); ++k) {
            desktop::TrashOutcome o = outcomes.value(k);
            o.path = items.at(now.at(k)).path;
            if (o.moved && isFolder.value(now.at(k))) {
                placeOf.insert(o.path, o.placeInTrash);
                moved << o.path;
            }
            out[now.at(k)] = o;
        }

        // What lay in a folder that went is in the Trash too, unless it had left the folder
        // before: then it has its own turn.
        const Holders movedFolders(moved);
        pending.clear();
        for (qsizetype i : inside) {
            const desktop::TrashItem& item = items.at(i);
            const QStringView holder = movedFolders.holderOf(item.path);
            if (!holder.isEmpty()) {
                const QString place =
                    placeOf.value(holder.toString()) + item.path.mid(holder.size());
                if (!item.expected || desktop::identityAt(place) == item.expected) {
                    out[i] = desktop::TrashOutcome{item.path, true, place, 0, false};
                    continue;
                }
            }
            pending << i;
        }
    }
    return out;
}

} // namespace

WindowActions::WindowActions(WindowResults& window) : m_window(window) {}

WindowActions::~WindowActions() = default;

results::ActionsFactory WindowActions::factory() {
    return [](WindowResults& window) -> std::unique_ptr<results::ResultActions> {
        return std::make_unique<WindowActions>(window);
    };
}

QString WindowActions::shownName(const node* n) {
    return n->parent ? platform::paths::forDisplay(n->name()) : QStringLiteral("Root");
}

QStringList WindowActions::scanRows(TreeRule rule) const {
    if (m_window.PagesValue() == 0) return m_window.selectedPaths();
    QStringList paths;
    for (const node* n : m_window.selectedNodes()) {
        const bool takes =
            rule == TreeRule::AnyHit ? n->isHit() : (n->bundle && n->isHit()) || n->isterminal;
        if (takes && n->isHit()) paths << m_window.displayPath(n->hit);
    }
    return paths;
}

void WindowActions::launchOpen() {
    for (const QString& path : scanRows(TreeRule::FileOrPackage))
        OpenItem(path);
}

void WindowActions::OpenItem(const QString& path) {
    guarded([&] {
        if (const auto item = desktop::resolvedItem(path)) desktop::opener().open(*item);
    });
}

void WindowActions::launchReveal() {
    for (const QString& path : scanRows(TreeRule::FileOrPackage))
        Reveal(path);
}

void WindowActions::Reveal(const QString& path) {
    // The file manager raises its own window: there is nothing more to ask of it.
    guarded([&] {
        if (const auto item = desktop::literalItem(path)) GlobalMethods::revealInFileManager(*item);
    });
}

void WindowActions::launchGetInfo() {
    for (const QString& path : scanRows(TreeRule::AnyHit))
        guarded([&] {
            if (const auto item = desktop::resolvedItem(path)) GlobalMethods::openGetInfo(*item);
        });
}

void WindowActions::launchTerminal() {
    // One terminal per row, at once, with no pause between them.
    for (const QString& path : scanRows(TreeRule::AnyHit))
        guarded([&] {
            const auto item = desktop::resolvedItem(path);
            if (!item) return;
            if (const auto folder = desktop::parentFolder(*item))
                desktop::terminalLauncher().openIn(*folder);
        });
}

void WindowActions::launchQuickLook() {
    m_p.reset();
    m_p = std::make_unique<MyPreviewPanel>();
    m_p->IsLogo = true;
    m_p->Links = m_window.Left() + m_window.LeftClicked;
    m_p->Hoogte = m_window.Top() + m_window.HeightClicked;
    // The rows become items as the window comes to them: the first is needed now.
    m_p->setPaths(scanRows(TreeRule::AnyHit));
    if (m_p->previewItemAtIndex(0)) m_p->Show();
}

void WindowActions::launchDelete() {
    const int page = m_window.PagesValue();
    const bool anySelected =
        page == 0 ? !m_window.selectedDisplayRows().isEmpty() : !m_window.selectedNodes().isEmpty();
    if (!anySelected) return;

    ::PrefWindow* prefs = win::PrefWindow();
    if (prefs && prefs->PrefShowWarning->isChecked()) {
        GlobalProperties::canceling = false;
        QPointer<WindowResults> window(&m_window);
        // This request's own answer: another window may ask while this sheet is up.
        const bool cancelled = WarningSheet::ask(&m_window);
        if (!window) return;
        GlobalProperties::canceling = cancelled;
        if (GlobalProperties::canceling) return;
    }

    // The rows from the last to the first, as (display row, or the name of a row that is no
    // hit).
    struct Row {
        std::optional<qint32> hit;
        QString shown;
    };
    QList<Row> rows;
    if (m_window.PagesValue() == 0) {
        for (qint32 r : m_window.selectedDisplayRows())
            rows.prepend({r, {}});
    } else {
        for (const node* n : m_window.selectedNodes())
            rows.prepend(n->isHit() ? Row{n->hit, {}} : Row{std::nullopt, shownName(n)});
    }

    QList<desktop::TrashItem> accepted;
    QList<bool> acceptedFolder;
    QSet<QString> seen;
    std::optional<QString> lastItem;
    // Hits that may still be there but cannot be reached: they stay, and are named.
    QList<desktop::TrashOutcome> stayed;
    // Hits no longer there: named, and their rows go.
    QStringList gone;
    for (const Row& row : rows) {
        if (!row.hit) {
            fw::MsgBox(u'"' + row.shown + QStringLiteral("\" is not a hit item.") +
                       QStringLiteral("\n\n") + QStringLiteral("You can only delete 'hit items'"));
            continue;
        }
        guarded([&] {
            const QString path = m_window.displayPath(*row.hit);
            const auto item = desktop::literalItem(path);
            lastItem = item;
            if (!item) {
                const int error = desktop::literalLookupError(path);
                if (error != 0 && error != ENOENT && error != ENOTDIR)
                    stayed << desktop::TrashOutcome{path, false, {}, error, false};
                else if (!gone.contains(path))
                    gone << path;
                return;
            }
            const QString name = displayName(path);
            if (desktop::isInTrash(path)) {
                fw::MsgBox(name + QStringLiteral(" is already in Trash") + QStringLiteral("\n\n") +
                           QStringLiteral("You cannot remove items located in the Trash"));
                return;
            }
            if (desktop::isVolumeRoot(path)) {
                fw::MsgBox(name + QStringLiteral(" is a volume") + QStringLiteral("\n\n") +
                           QStringLiteral("You cannot move a volume to the Trash"));
                return;
            }
            if (!desktop::userMayMove(path)) {
                fw::MsgBox(name + QStringLiteral(" cannot be moved") + QStringLiteral("\n\n") +
                           QStringLiteral("You may not move it out of its folder"));
                return;
            }
            if (seen.contains(path)) return;
            seen.insert(path);
            // Only the item the window showed may go: the Trash checks it is still that one.
            const results::DisplayRow& shown = m_window.display().at(*row.hit);
            accepted << desktop::TrashItem{path, m_window.display().identity(*row.hit)};
            acceptedFolder << (shown.folderBundle() && !shown.isAlias());
        });
    }

    const QList<desktop::TrashOutcome> outcomes =
        moveFoldersFirst(lastItem, accepted, acceptedFolder);

    // Each moved hit now lives where the Trash put it, and so does every hit that lay in a
    // moved folder; a hit that stayed keeps its path; a hit no longer there goes. One pass
    // over the rows, however many were moved.
    QHash<QString, QString> movedTo;
    QStringList movedFolders;
    for (qsizetype i = 0; i < outcomes.size(); ++i) {
        const desktop::TrashOutcome& o = outcomes.at(i);
        if (o.moved) {
            movedTo.insert(o.path, o.placeInTrash);
            if (acceptedFolder.value(i)) movedFolders << o.path;
        } else if (!o.replaced && (o.error == ENOENT || o.error == ENOTDIR)) {
            if (!gone.contains(o.path)) gone << o.path;
        } else {
            stayed << o;
        }
    }
    const QSet<QString> goneSet(gone.cbegin(), gone.cend());
    const Holders holders(movedFolders);
    if (!movedTo.isEmpty() || !goneSet.isEmpty()) {
        for (qsizetype i = 0; i < m_window.displayCount(); ++i) {
            const QString path = m_window.displayPath(i);
            if (goneSet.contains(path)) {
                m_window.dropDisplayRow(i);
                continue;
            }
            if (const auto to = movedTo.constFind(path); to != movedTo.constEnd()) {
                m_window.setDisplayPath(i, *to);
                continue;
            }
            const QStringView holder = holders.holderOf(path);
            if (!holder.isEmpty())
                m_window.setDisplayPath(i,
                                        movedTo.value(holder.toString()) + path.mid(holder.size()));
        }
    }
    if (!gone.isEmpty()) fw::MsgBox(goneMessage(gone));
    if (!stayed.isEmpty()) fw::MsgBox(stayedMessage(stayed));
    m_window.Relist();
}

void WindowActions::ShowPermissions(int x, int y, const QString& path) {
    const auto item = desktop::literalItem(path);
    if (!item) return;
    const auto facts = desktop::itemFacts(*item);
    if (!facts) return;
    Showpopup(permissionsText(*facts), x, y, 230, 160);
}

void WindowActions::Showpopup(const QString& text, int x, int y, int width, int height) {
    if (QWidget* old = m_window.m) {
        old->hide();
        old->deleteLater();
        m_window.m = nullptr;
    }
    QWidget* area = m_window.content();
    const QPoint point(x, area->height() - y);
    m_window.m = new PermissionsPopup(text, point, QSize(width, height), area);
    m_window.show();
    m_window.raise();
}

void WindowActions::HidePopup() {
    if (auto* popup = qobject_cast<PermissionsPopup*>(m_window.m.data()))
        popup->fadeOut();
    else if (QWidget* other = m_window.m)
        other->hide();
    m_window.m = nullptr;
}

QWidget* WindowActions::infobar_GetView(QWidget* host) {
    auto* bar = new MyPathControlMBS(host->width() - 20, host->height(), host);
    m_bar = bar;
    // The host lays its view over its own bounds, now and whenever it is resized.
    bar->fillHost(host);
    bar->setFile(m_window.SelectedFolder.isEmpty() ? std::nullopt
                                                   : std::optional(m_window.SelectedFolder));
    return bar;
}

void WindowActions::setSelectedFolder(const QString& folder) {
    m_window.SelectedFolder = folder;
    if (m_bar) m_bar->setFile(folder.isEmpty() ? std::nullopt : std::optional(folder));
}
