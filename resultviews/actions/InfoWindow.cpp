/*
 * Builds a self-contained window of facts about one item, read once when the window is made and
 * not refreshed afterwards. The static entry checks that the item exists, then the constructor
 * gathers the facts and a preview description and turns them into labelled rows. Each row's value
 * label carries its caption as object name, and the lookup by caption relies on that. Rows whose
 * facts could not be read are left out, so a lookup can come back empty.
 */
#include "resultviews/actions/InfoWindow.h"

#include "app/MenuBar1.h"
#include "platform/desktop/ItemFacts.h"
#include "platform/desktop/Lookup.h"
#include "platform/desktop/PreviewContent.h"
#include "platform/fw/Text.h"
#include "platform/paths/PathBytes.h"
#include "results/ResultRows.h"

#include <QFileIconProvider>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

#include <memory>
#include <unistd.h>

namespace {

QString dateText(const QDateTime& d) {
    const QLocale locale;
    return locale.toString(d.date(), QLocale::LongFormat) + QStringLiteral("  ") +
           locale.toString(d.time(), QLocale::ShortFormat);
}

QString sizeText(qint64 bytes) {
    // The exact count follows the rounded size, grouped as the user's locale does it: 1234567 ends
    // in "(1,234,567 bytes)" in an English one.
    const QLocale locale;
    return GlobalMethods::ConvertToMB(bytes).trimmed() + QStringLiteral(" (") +
           locale.toString(bytes) + QStringLiteral(" bytes)");
}

// "rwx" letters of one class, a dash where a right is missing.
QString rightsText(quint32 mode) {
    QString text;
    // Shifts 6, 3 and 0 pick the owner, group and other digits of the mode, so octal 0754 gives
    // "rwx r-x r--"; the last class gets no trailing space.
    for (int shift : {6, 3, 0}) {
        text += (mode >> shift & 4) ? u'r' : u'-';
        text += (mode >> shift & 2) ? u'w' : u'-';
        text += (mode >> shift & 1) ? u'x' : u'-';
        if (shift) text += u' ';
    }
    return text;
}

QString linkTarget(const QString& path) {
    const QByteArray bytes = platform::paths::toBytes(path);
    QByteArray target(4096, Qt::Uninitialized);
    // readlink writes no terminating zero, so only the first n bytes of the uninitialized buffer
    // count. A failure, such as a path that is not a link, gives an empty string.
    const ssize_t n = ::readlink(bytes.constData(), target.data(), size_t(target.size()));
    return n < 0 ? QString() : platform::paths::fromBytes(target.left(n));
}

} // namespace

InfoWindow* InfoWindow::showFor(const QString& path) {
    if (!platform::desktop::literalItem(path)) return nullptr;
    auto* window = new InfoWindow(path);
    window->show();
    window->raise();
    return window;
}

InfoWindow::InfoWindow(const QString& path) : QWidget(nullptr, Qt::Window) {
    namespace desktop = platform::desktop;
    using platform::paths::forDisplay;
    // Nobody owns this parentless window, so closing it is what frees it; a pointer from showFor()
    // is dead after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("InfoWindow"));
    const QString name = desktop::lastComponent(path);
    setWindowTitle(fw::literalWindowTitle(forDisplay(name) + QStringLiteral(" Info")));

    const auto facts = desktop::itemFacts(path);
    // Only the kind text, the icon name and the folder flag are used from the preview, hence the
    // token size of 1 x 1.
    const desktop::PreviewContent content = desktop::loadPreview(path, QSize(1, 1));

    auto* outer = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    auto* icon = new QLabel(this);
    QIcon kindIcon = QIcon::fromTheme(content.kindIconName);
    // The icon theme may lack the named icon; a plain folder or file icon then takes its place.
    if (kindIcon.isNull())
        kindIcon = QFileIconProvider().icon(content.isFolder ? QFileIconProvider::Folder
                                                             : QFileIconProvider::File);
    icon->setPixmap(kindIcon.pixmap(48, 48));
    auto* title = new QLabel(forDisplay(name), this);
    // A name is never markup.
    title->setTextFormat(Qt::PlainText);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    head->addWidget(icon);
    head->addWidget(title, 1);
    outer->addLayout(head);

    // addRow() writes into this form, so it must exist before the first row is added.
    m_form = new QFormLayout;
    outer->addLayout(m_form);
    const bool isLink = facts && facts->isLink;
    addRow(QStringLiteral("Kind"), isLink ? QStringLiteral("Symbolic link") : content.kindText);
    if (isLink) addRow(QStringLiteral("Original"), forDisplay(linkTarget(path)));
    // A folder gets no Size row, and value("Size") is then empty.
    if (facts && !facts->isFolder) addRow(QStringLiteral("Size"), sizeText(facts->size));
    // An item without a parent folder shows its own path here.
    addRow(QStringLiteral("Where"), forDisplay(desktop::parentFolder(path).value_or(path)));
    if (facts) {
        addRow(QStringLiteral("Created"), dateText(facts->created));
        addRow(QStringLiteral("Modified"), dateText(facts->modified));
        addRow(QStringLiteral("Last opened"), dateText(facts->accessed));
        addRow(QStringLiteral("Owner"), facts->owner);
        addRow(QStringLiteral("Group"), facts->group);
        addRow(QStringLiteral("Permissions"), rightsText(facts->mode));
    }
    setMinimumWidth(320);
    win::MenuBar1()->installWindowKeys(this);
}

void InfoWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void InfoWindow::addRow(const QString& label, const QString& value) {
    auto* field = new QLabel(value, this);
    field->setTextFormat(Qt::PlainText);
    // value() finds the field by this name, which is the bare label; the colon is added only to
    // the visible caption.
    field->setObjectName(label);
    field->setTextInteractionFlags(Qt::TextSelectableByMouse);
    field->setWordWrap(true);
    m_form->addRow(label + u':', field);
}

QString InfoWindow::value(const QString& label) const {
    auto* field = findChild<QLabel*>(label);
    return field ? field->text() : QString();
}
