#include "resultviews/actions/WindowActions.h"

#include "app/GlobalProperties.h"
#include "platform/desktop/ItemFacts.h"
#include "platform/desktop/Lookup.h"
#include "platform/desktop/Opener.h"
#include "platform/desktop/Terminal.h"
#include "platform/desktop/Trash.h"
#include "platform/fw/Dialog.h"
#include "platform/fw/ErrorText.h"
#include "preferences/PrefWindow.h"
#include "results/PathText.h"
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
#include <unordered_map>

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

// A name in a message as the rows show it.
QString displayName(const QString& path) {
    return results::showText(desktop::lastComponent(path));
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

// Hashes a text seen through a view, so that a folder's path can be looked up by a part of
// another path without making a text of it.
struct ViewHash {
    size_t operator()(QStringView v) const noexcept { return qHash(v); }
};

// What the checks say of one selected hit.
struct Check {
    enum Kind { Goes, Gone, OutOfReach, Refused };
    Kind kind = Goes;
    int error = 0;   // OutOfReach: why it cannot be reached
    QString message; // Refused: the message that says why
};

Check refusal(const QString& what, const QString& why) {
    return {Check::Refused, 0, what + QStringLiteral("\n\n") + why};
}

// The checks of the hit found at `path`, made where it lies now, `where` (inside the Trash when
// a folder that held it went there). What it is named and whether it lies in a trash go by the
// path it was found at.
Check checkHit(const QString& path, const QString& where, std::optional<QString>& lastItem) {
    // One lookup tells both whether the item is there and, when not, why: a hit gone since
    // the search costs no second one.
    const int error = desktop::literalLookupError(where);
    if (error != 0) {
        lastItem.reset();
        if (error != ENOENT && error != ENOTDIR) return {Check::OutOfReach, error, {}};
        return {Check::Gone, 0, {}};
    }
    lastItem = where; // the literal item of a path is the path itself
    const QString name = displayName(path);
    if (desktop::isInTrash(path))
        return refusal(name + QStringLiteral(" is already in Trash"),
                       QStringLiteral("You cannot remove items located in the Trash"));
    if (desktop::isVolumeRoot(where))
        return refusal(name + QStringLiteral(" is a volume"),
                       QStringLiteral("You cannot move a volume to the Trash"));
    if (!desktop::userMayMove(where))
        return refusal(name + QStringLiteral(" cannot be moved"),
                       QStringLiteral("You may not move it out of its folder"));
    return {};
}

// A row of a Delete: its display row, or the name of a row that is no hit.
struct DeleteRow {
    std::optional<qint32> hit;
    QString shown;
};

// One Delete over its rows, walked from the last to the first. Each hit is checked when its
// turn comes and, when it may go, moved at once: the first item goes as soon as it is checked,
// however many are selected. A selected folder goes before the hits in it, which go along with
// it: a hit inside one gives the folder its turn first, and is then checked where the folder
// took it. The messages of the checks come in row order, whenever an item moved.
class DeleteRun {
public:
    DeleteRun(const WindowResults& window, QList<DeleteRow> rows)
        : m_window(window), m_rows(std::move(rows)) {
        for (qsizetype k = 0; k < m_rows.size(); ++k) {
            const std::optional<qint32> hit = m_rows.at(k).hit;
            if (!hit || !isFolder(*hit)) continue;
            QString path = m_window.displayPath(*hit);
            while (path.size() > 1 && path.endsWith(u'/'))
                path.chop(1);
            if (m_folders.count(path)) continue;
            m_folderPaths << path;
            m_folders.emplace(QStringView(m_folderPaths.last()), Folder{k, false, {}, {}});
        }
    }

    // Checks the rows in turn, each refusal in its message, and moves what may go.
    void checkAndMove() {
        for (qsizetype k = 0; k < m_rows.size(); ++k) {
            const DeleteRow& row = m_rows.at(k);
            if (!row.hit) {
                fw::MsgBox(u'"' + results::showText(row.shown) +
                           QStringLiteral("\" is not a hit item.") + QStringLiteral("\n\n") +
                           QStringLiteral("You can only delete 'hit items'"));
                continue;
            }
            guarded([&] { takeTurn(k, *row.hit); });
        }
        std::stable_sort(m_accepted.begin(), m_accepted.end(),
                         [](const Accepted& a, const Accepted& b) { return a.row < b.row; });
    }

    // Where each moved hit went, and each moved folder (every hit that lay in it went along).
    QHash<QString, QString> movedTo() const {
        QHash<QString, QString> out;
        for (const Accepted& a : m_accepted)
            if (a.outcome.moved) out.insert(a.outcome.path, a.outcome.placeInTrash);
        return out;
    }
    QStringList movedFolders() const {
        QStringList out;
        for (const Accepted& a : m_accepted)
            if (a.outcome.moved && a.isFolder) out << a.outcome.path;
        return out;
    }
    // The hits no longer there, each once: first those the checks found gone, in row order,
    // then those the Trash found gone.
    QStringList gone() const {
        QStringList out = m_gone;
        QSet<QString> named = m_goneSet;
        for (const Accepted& a : m_accepted) {
            const desktop::TrashOutcome& o = a.outcome;
            if (!o.moved && !o.replaced && (o.error == ENOENT || o.error == ENOTDIR) &&
                !named.contains(o.path)) {
                named.insert(o.path);
                out << o.path;
            }
        }
        return out;
    }
    // The hits that stayed: first those out of reach, in row order, then those the Trash left.
    QList<desktop::TrashOutcome> stayed() const {
        QList<desktop::TrashOutcome> out = m_outOfReach;
        for (const Accepted& a : m_accepted) {
            const desktop::TrashOutcome& o = a.outcome;
            if (!o.moved && (o.replaced || (o.error != ENOENT && o.error != ENOTDIR))) out << o;
        }
        return out;
    }

private:
    struct Folder {
        qsizetype firstRow = 0;     // its first row in walk order
        bool turned = false;        // it has been checked
        std::optional<Check> early; // its check, when it had its turn before its row
        QString place;              // where it went, when it went to the Trash
    };
    struct Accepted {
        qsizetype row = 0; // the row whose turn it was, for the order of the messages
        bool isFolder = false;
        desktop::TrashOutcome outcome;
    };

    bool isFolder(qint32 hit) const {
        const results::DisplayRow& r = m_window.display().at(hit);
        return r.folderBundle() && !r.isAlias();
    }

    void takeTurn(qsizetype k, qint32 hit) {
        const QString path = m_window.displayPath(hit);
        // Taken by an earlier row of the same path (also a folder that had its turn early).
        if (m_seen.contains(path)) return;
        const QString where = settleHolders(path);
        if (const auto f = m_folders.find(QStringView(path));
            f != m_folders.end() && f->second.early) {
            // A folder checked before its row: what its check said is told now, in row order.
            tell(path, *f->second.early);
            return;
        }
        if (const auto f = m_folders.find(QStringView(path)); f != m_folders.end())
            f->second.turned = true;
        const Check c = checkHit(path, where, m_lastItem);
        tell(path, c);
        if (c.kind == Check::Goes) move(k, hit, path, where);
    }

    // Gives each selected folder that holds `path` its turn, the outermost first, until one
    // goes; returns where the item at `path` lies now.
    QString settleHolders(const QString& path) {
        if (m_folders.empty()) return path;
        QStringView p(path);
        while (p.size() > 1 && p.endsWith(u'/'))
            p.chop(1);
        for (qsizetype slash = p.indexOf(u'/', 1); slash > 0; slash = p.indexOf(u'/', slash + 1)) {
            const auto f = m_folders.find(p.left(slash));
            if (f == m_folders.end()) continue;
            Folder& folder = f->second;
            if (!folder.turned) earlyTurn(f->first, folder);
            if (!folder.place.isEmpty()) return folder.place + path.mid(slash);
        }
        return path;
    }

    // A folder checked, and moved when it may go, before its own row's turn.
    void earlyTurn(QStringView key, Folder& folder) {
        folder.turned = true;
        const QString path = key.toString();
        folder.early = checkHit(path, path, m_lastItem);
        if (folder.early->kind != Check::Goes) return;
        const std::optional<qint32> hit = m_rows.at(folder.firstRow).hit;
        if (hit) move(folder.firstRow, *hit, path, path);
    }

    // The check's word at a row's turn: a refusal in its message; a hit gone or out of reach is
    // named once all is done.
    void tell(const QString& path, const Check& c) {
        switch (c.kind) {
        case Check::Refused:
            fw::MsgBox(c.message);
            break;
        case Check::Gone:
            if (!m_goneSet.contains(path)) {
                m_goneSet.insert(path);
                m_gone << path;
            }
            break;
        case Check::OutOfReach:
            m_outOfReach << desktop::TrashOutcome{path, false, {}, c.error, false};
            break;
        case Check::Goes:
            break;
        }
    }

    // Moves the hit of display row `hit`, found at `path` and now at `where`, to the Trash:
    // only the item the window showed may go, and what went along with its folder is there
    // already, unless another item has taken its place.
    void move(qsizetype k, qint32 hit, const QString& path, const QString& where) {
        m_seen.insert(path);
        const std::optional<desktop::ItemIdentity> expected = m_window.display().identity(hit);
        Accepted a{k, isFolder(hit), {}};
        if (where != path) {
            const auto now = desktop::identityAt(where);
            if (!expected || (now && expected->sameItemAs(*now)))
                a.outcome = desktop::TrashOutcome{path, true, where, 0, false};
        }
        if (!a.outcome.moved) {
            a.outcome = GlobalMethods::DeleteFiles(m_lastItem, {{path, expected}}).value(0);
            a.outcome.path = path;
        }
        if (a.outcome.moved && a.isFolder)
            if (const auto f = m_folders.find(QStringView(path)); f != m_folders.end())
                f->second.place = a.outcome.placeInTrash;
        m_accepted << a;
    }

    const WindowResults& m_window;
    const QList<DeleteRow> m_rows;
    QStringList m_folderPaths; // the texts the keys of m_folders view
    std::unordered_map<QStringView, Folder, ViewHash> m_folders;
    QSet<QString> m_seen;
    std::optional<QString> m_lastItem;
    QList<Accepted> m_accepted;
    QStringList m_gone;
    QSet<QString> m_goneSet;
    QList<desktop::TrashOutcome> m_outOfReach;
};

// The warning, while it is wanted: true when the Delete goes on.
bool askBeforeDelete(WindowResults& window) {
    ::PrefWindow* prefs = win::PrefWindow();
    if (!prefs || !prefs->PrefShowWarning->isChecked()) return true;
    GlobalProperties::canceling = false;
    QPointer<WindowResults> alive(&window);
    // This request's own answer: another window may ask while this sheet is up.
    const bool cancelled = WarningSheet::ask(&window);
    if (!alive) return false;
    GlobalProperties::canceling = cancelled;
    return !GlobalProperties::canceling;
}

// The text a tree row shows.
QString shownName(const node* n) {
    return n->parent ? n->name() : QStringLiteral("Root");
}

// The selected rows of the page shown, from the last to the first.
QList<DeleteRow> deleteRows(const WindowResults& window) {
    QList<DeleteRow> rows;
    if (window.PagesValue() == 0) {
        for (qint32 r : window.selectedDisplayRows())
            rows.prepend({r, {}});
    } else {
        for (const node* n : window.selectedNodes())
            rows.prepend(n->isHit() ? DeleteRow{n->hit, {}}
                                    : DeleteRow{std::nullopt, shownName(n)});
    }
    return rows;
}

// The rows follow what a Delete did.
void followInRows(WindowResults& window, const QHash<QString, QString>& movedTo,
                  const QStringList& movedFolders, const QStringList& gone) {
    // Each moved hit now lives where the Trash put it, and so does every hit that lay in a
    // moved folder; a hit that stayed keeps its path; a hit no longer there goes. One pass
    // over the rows, however many were moved.
    const QSet<QString> goneSet(gone.cbegin(), gone.cend());
    const Holders holders(movedFolders);
    if (movedTo.isEmpty() && goneSet.isEmpty()) return;
    for (qsizetype i = 0; i < window.displayCount(); ++i) {
        const QString path = window.displayPath(i);
        if (goneSet.contains(path)) {
            window.dropDisplayRow(i);
            continue;
        }
        if (const auto to = movedTo.constFind(path); to != movedTo.constEnd()) {
            window.setDisplayPath(i, *to);
            continue;
        }
        const QStringView holder = holders.holderOf(path);
        if (!holder.isEmpty())
            window.setDisplayPath(i, movedTo.value(holder.toString()) + path.mid(holder.size()));
    }
}

// One message names the hits no longer there, another those that stayed.
void tellWhatStayed(const QStringList& gone, const QList<desktop::TrashOutcome>& stayed) {
    if (!gone.isEmpty()) fw::MsgBox(goneMessage(gone));
    if (!stayed.isEmpty()) fw::MsgBox(stayedMessage(stayed));
}

} // namespace

WindowActions::WindowActions(WindowResults& window) : m_window(window) {}

WindowActions::~WindowActions() = default;

results::ActionsFactory WindowActions::factory() {
    return [](WindowResults& window) -> std::unique_ptr<results::ResultActions> {
        return std::make_unique<WindowActions>(window);
    };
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
    if (!anySelected || !askBeforeDelete(m_window)) return;
    DeleteRun run(m_window, deleteRows(m_window));
    run.checkAndMove();
    followInRows(m_window, run.movedTo(), run.movedFolders(), run.gone());
    tellWhatStayed(run.gone(), run.stayed());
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
