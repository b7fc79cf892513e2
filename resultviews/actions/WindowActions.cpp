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
#include "resultviews/actions/FinderScripts.h"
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

QString stayedMessage(const QList<desktop::TrashOutcome>& stayed) {
    if (stayed.size() == 1) {
        const desktop::TrashOutcome& o = stayed.first();
        return displayName(o.path) + QStringLiteral(" stayed where it is") +
               QStringLiteral("\n\n") + QStringLiteral("It could not be moved to the Trash: ") +
               QString::fromLocal8Bit(std::strerror(o.error));
    }
    QString text = QStringLiteral("%1 items stayed where they are:\n").arg(stayed.size());
    for (qsizetype i = 0; i < stayed.size() && i < kNamesShown; ++i)
        text += QStringLiteral("\n") + displayName(stayed.at(i).path);
    if (stayed.size() > kNamesShown)
        text += QStringLiteral("\n… and %1 more").arg(stayed.size() - kNamesShown);
    return text + QStringLiteral("\n\nThey could not be moved to the Trash");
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
    return n->parent ? n->name() : QStringLiteral("Root");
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
    // One terminal per row, at once: the pauses between them that another system needed are
    // not needed here.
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
    for (const QString& path : scanRows(TreeRule::AnyHit))
        guarded([&] {
            if (const auto item = desktop::resolvedItem(path)) m_p->files << *item;
        });
    if (!m_p->files.isEmpty()) m_p->Show();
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

    // The rows from the last to the first, as (path, or the name of a row that is no hit).
    struct Row {
        std::optional<QString> path;
        QString shown;
    };
    QList<Row> rows;
    if (m_window.PagesValue() == 0) {
        for (qint32 r : m_window.selectedDisplayRows())
            rows.prepend({m_window.displayPath(r), {}});
    } else {
        for (const node* n : m_window.selectedNodes())
            rows.prepend(n->isHit() ? Row{m_window.displayPath(n->hit), {}}
                                    : Row{std::nullopt, shownName(n)});
    }

    QStringList accepted;
    QSet<QString> seen;
    std::optional<QString> lastItem;
    // Hits that may still be there but cannot be reached: they stay, and are named.
    QList<desktop::TrashOutcome> stayed;
    for (const Row& row : rows) {
        if (!row.path) {
            fw::MsgBox(u'"' + row.shown + QStringLiteral("\" is not a hit item.") +
                       QStringLiteral("\n\n") + QStringLiteral("You can only delete 'hit items'"));
            continue;
        }
        guarded([&] {
            const QString& path = *row.path;
            const auto item = desktop::literalItem(path);
            lastItem = item;
            if (!item) {
                const int error = desktop::literalLookupError(path);
                if (error != 0 && error != ENOENT && error != ENOTDIR)
                    stayed << desktop::TrashOutcome{path, false, {}, error};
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
            accepted << path;
        });
    }

    const QList<desktop::TrashOutcome> outcomes = GlobalMethods::DeleteFiles(lastItem, accepted);

    // Each moved hit now lives where the Trash put it; a hit that stayed keeps its path. One
    // pass over the rows, however many were moved.
    QHash<QString, QString> movedTo;
    for (const desktop::TrashOutcome& o : outcomes) {
        if (o.moved)
            movedTo.insert(o.path, o.placeInTrash);
        else
            stayed << o;
    }
    if (!movedTo.isEmpty()) {
        for (qsizetype i = 0; i < m_window.displayCount(); ++i) {
            const auto to = movedTo.constFind(m_window.displayPath(i));
            if (to != movedTo.constEnd()) m_window.setDisplayPath(i, *to);
        }
    }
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
