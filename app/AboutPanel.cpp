/*
 * Shows the program's details in a dialog of centred labels. showAbout reuses or creates one
 * panel, passes it the program's options through setOptions, then shows and raises it. Closing the
 * dialog deletes it, so the next showAbout starts with a new panel.
 */
#include "app/AboutPanel.h"

#include "app/MenuBar1.h"
#include "app/ResourcePictures.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

AboutPanel::AboutPanel(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutPanel"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 20, 32, 20);
    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("ApplicationIcon"));
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("ApplicationName"));
    QFont bold = m_name->font();
    bold.setBold(true);
    m_name->setFont(bold);
    m_version = new QLabel(this);
    m_version->setObjectName(QStringLiteral("Version"));
    m_credits = new QLabel(this);
    m_credits->setObjectName(QStringLiteral("Credits"));
    for (QLabel* l : {m_icon, m_name, m_version, m_credits}) {
        l->setAlignment(Qt::AlignHCenter);
        // Plain text keeps Qt from reading markup into a name or credits that happen to contain
        // tags.
        l->setTextFormat(Qt::PlainText);
        layout->addWidget(l);
    }
    win::MenuBar1()->installWindowKeys(this);
}

void AboutPanel::setOptions(const Options& options) {
    setWindowTitle(options.ApplicationName);
    m_icon->setPixmap(options.ApplicationIcon);
    // A hidden label takes no room in the layout, so the lines below it move up.
    m_icon->setVisible(!options.ApplicationIcon.isNull());
    m_name->setText(options.ApplicationName);
    m_version->setText(options.Version);
    m_version->setVisible(!options.Version.isEmpty());
    m_credits->setText(options.Credits);
    m_credits->setVisible(!options.Credits.isEmpty());
}

AboutPanel* AboutPanel::showAbout() {
    // QPointer turns null when WA_DeleteOnClose destroys the panel; a raw pointer would dangle
    // here.
    static QPointer<AboutPanel> panel;
    if (!panel) panel = new AboutPanel;
    Options o;
    o.Credits = QStringLiteral("Written by Pellmark");
    o.ApplicationName = QStringLiteral("Trovala");
    o.Version = QString();
    o.ApplicationIcon = ResourcePictures::Trovala48();
    panel->setOptions(o);
    panel->show();
    panel->raise();
    panel->activateWindow();
    return panel;
}
