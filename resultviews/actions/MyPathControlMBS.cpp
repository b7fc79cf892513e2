/*
 * Draws a folder path as a row of flat buttons, one for each component, and reveals the one
 * double-clicked. Setting a folder throws the whole row away and builds it anew, filling two
 * parallel lists: the path at an index belongs to the button at the same index. An event filter on
 * the buttons turns a press into the remembered component, and the same filter on the host keeps
 * the bar at the host's size.
 */
#include "resultviews/actions/MyPathControlMBS.h"

#include "platform/fw/Colours.h"
#include "platform/paths/PathBytes.h"
#include "resultviews/actions/FileManagerCalls.h"

#include <QFileIconProvider>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

MyPathControlMBS::MyPathControlMBS(int width, int height, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("npath"));
    resize(width, height);
    // Neither the bar nor its buttons take the focus, so a click here leaves the keyboard where it
    // was.
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false); // the bar's background stays clear
    // It lies on the window's light bottom bar, whatever the theme: dark text.
    QPalette pal = fw::lightSurfacePalette(palette());
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Button, QColor(232, 232, 232));
        pal.setColor(group, QPalette::ButtonText, Qt::black);
    }
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(128, 128, 128));
    setPalette(pal);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    m_row->addStretch(1);
}

void MyPathControlMBS::setFile(const std::optional<QString>& folder) {
    m_file = folder;
    // The remembered click belongs to the old folder; kept, it would let DoubleClick() reveal a
    // component no longer shown.
    m_clicked.reset();
    rebuild();
}

void MyPathControlMBS::rebuild() {
    m_buttons.clear();
    m_paths.clear();
    while (QLayoutItem* item = m_row->takeAt(0)) {
        // The stretch items have no widget, and deleting null does nothing. Real widgets go at
        // once, so pointers taken from componentButtons() must not be kept across setFile().
        delete item->widget();
        delete item;
    }
    // "/a/b" gives "/", "/a" and "/a/b"; doubled or trailing slashes add nothing. With no folder,
    // or a path that does not start with "/", the lists stay empty and so does the bar.
    if (m_file && m_file->startsWith(u'/')) {
        m_paths.append(QStringLiteral("/"));
        QString sofar;
        for (const QString& part : m_file->split(u'/', Qt::SkipEmptyParts)) {
            sofar += u'/' + part;
            m_paths.append(sofar);
        }
    }
    static const QIcon folderIcon = QFileIconProvider().icon(QFileIconProvider::Folder);
    for (qsizetype i = 0; i < m_paths.size(); ++i) {
        if (i > 0) {
            auto* separator = new QLabel(QStringLiteral("\u25B8"), this);
            separator->setObjectName(QStringLiteral("separator"));
            separator->setContentsMargins(2, 0, 2, 0);
            m_row->addWidget(separator);
        }
        const QString& path = m_paths.at(i);
        auto* button = new QToolButton(this);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setIcon(folderIcon);
        button->setIconSize(QSize(14, 14));
        // A button takes "&" for the mark of its shortcut letter: "&&" shows one.
        button->setText(i == 0 ? QStringLiteral("/")
                               : platform::paths::forDisplay(path.mid(path.lastIndexOf(u'/') + 1))
                                     .replace(u'&', QStringLiteral("&&")));
        button->setToolTip(platform::paths::forDisplay(path));
        button->installEventFilter(this);
        m_row->addWidget(button);
        m_buttons.append(button);
    }
    // The stretch takes up the spare width, which keeps the components together at the left.
    m_row->addStretch(1);
}

void MyPathControlMBS::fillHost(QWidget* host) {
    m_host = host;
    host->installEventFilter(this);
    // The host's rectangle is in its own coordinates, so this fits only when the host is the bar's
    // parent.
    setGeometry(host->rect());
}

bool MyPathControlMBS::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (watched == m_host && type == QEvent::Resize) setGeometry(m_host->rect());
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        // Anything that is not a button, the host included, casts to null, which the list does not
        // hold, so the index is -1.
        const qsizetype i = m_buttons.indexOf(qobject_cast<QToolButton*>(watched));
        if (i >= 0) {
            m_clicked = m_paths.at(i);
            if (type == QEvent::MouseButtonDblClick) {
                DoubleClick();
                // The double click ends here and does not reach the button as another press. A
                // single press is only remembered and goes on to the button.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MyPathControlMBS::DoubleClick() {
    const std::optional<QString> component = clickedPathComponentCell();
    if (!component) return;
    GlobalMethods::revealInFileManager(*component);
}
