#include "preferences/PrefWindow.h"

#include "app/GlobalProperties.h"
#include "app/MenuBar1.h"
#include "app/ResourcePictures.h"
#include "app/Translations.h"
#include "app/UpdateCheck.h"
#include "platform/fw/Shared.h"
#include "platform/fw/TextFit.h"
#include "preferences/MainWindowLink.h"
#include "preferences/Preferences.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVariantAnimation>

#include <algorithm>

namespace {

constexpr int SwitchMilliseconds = 180;

// The main window's HUDTransparency for each row of the transparency popup.
constexpr qint32 TransparencyOfRow[] = {100, 80, 50, 25};

// Popup rows are handed over as one text with a carriage return between rows.
void setRows(QComboBox* popup, const QString& rows) {
    popup->clear();
    popup->addItems(rows.split(QLatin1Char('\r')));
}

QString joinRows(const QStringList& rows) {
    return rows.join(QLatin1Char('\r'));
}

template <class T>
T* place(QWidget* page, const char* name, int left, int top, int width, int height) {
    auto* control = new T(page);
    control->setObjectName(QLatin1String(name));
    control->setGeometry(left, top, width, height);
    return control;
}

QLabel* label(QWidget* page, const char* name, const QString& text, int left, int top, int width,
              int height) {
    auto* l = place<QLabel>(page, name, left, top, width, height);
    l->setText(text);
    // One alignment for every label: each ends just left of the control it names.
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QCheckBox* checkBox(QWidget* page, const char* name, const QString& caption, bool ticked, int left,
                    int top, int width, int height) {
    auto* box = place<QCheckBox>(page, name, left, top, width, height);
    box->setText(caption);
    box->setChecked(ticked);
    return box;
}

QFrame* separator(QWidget* page, const char* name, int left, int top, int width, int height) {
    auto* line = place<QFrame>(page, name, left, top, width, height);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

Toolbar1::Toolbar1(QWidget* parent) : QToolBar(parent) {
    setObjectName(QStringLiteral("Toolbar11"));
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toggleViewAction()->setEnabled(false);

    ToolbarGeneral = new QAction(this);
    ToolbarGeneral->setObjectName(QStringLiteral("ToolbarGeneral"));
    ToolbarGeneral->setText(Translations::tr_Toolbar_General(QString()));
    ToolbarGeneral->setIcon(QIcon(ResourcePictures::GeneralPreferences()));
    addAction(ToolbarGeneral);

    ToolbarCheckUpdate = new QAction(this);
    ToolbarCheckUpdate->setObjectName(QStringLiteral("ToolbarCheckUpdate"));
    ToolbarCheckUpdate->setText(Translations::tr_Toolbar_CheckUpdate(QString()));
    ToolbarCheckUpdate->setIcon(QIcon(ResourcePictures::SoftwareUpdateIcon2()));
    addAction(ToolbarCheckUpdate);

    // Pane buttons take no keyboard focus: the focus starts on the first preference.
    for (QAction* item : {ToolbarGeneral, ToolbarCheckUpdate})
        widgetForAction(item)->setFocusPolicy(Qt::NoFocus);
}

PrefWindow::PrefWindow() {
    setObjectName(QStringLiteral("PrefWindow"));
    Layout();
    CreateControls();
    AddMenuHandlers();
}

void PrefWindow::Layout() {
    setWindowTitle(Translations::tr_Toolbar_Preferences(QString()));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setContextMenuPolicy(Qt::NoContextMenu);
    setVisibleAtOpen(false);
    // The application's menus, so its commands answer while this window is in front.
    win::MenuBar1()->installIn(this);
    // The window follows its content's size: the panes set it, the user does not.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    setContentSize(QSize(PaneWidth, InitialHeight));
}

void PrefWindow::CreateControls() {
    tr_CreateControls0();
}

void PrefWindow::tr_CreateControls0() {
    const QString lang; // the current language

    Toolbar11 = new Toolbar1(this);
    addToolBar(Qt::TopToolBarArea, Toolbar11);

    // The panel keeps its size; a shorter pane only shows its top.
    PagePanel1 = place<QStackedWidget>(content(), "PagePanel1", 0, 0, PaneWidth, GeneralHeight);
    auto* general = new QWidget;
    auto* checkUpdate = new QWidget;
    auto* switching = new QWidget;
    general->setObjectName(QStringLiteral("GeneralPage"));
    checkUpdate->setObjectName(QStringLiteral("CheckUpdatePage"));
    switching->setObjectName(QStringLiteral("SwitchingPage"));
    PagePanel1->addWidget(general);
    PagePanel1->addWidget(checkUpdate);
    PagePanel1->addWidget(switching);
    PagePanel1->setCurrentIndex(GeneralPage);

    PrefGlobalFloating = checkBox(general, "PrefGlobalFloating",
                                  Translations::tr_Pref_WindowTop(lang), true, 157, 15, 298, 20);
    Separator1 = separator(general, "Separator1", 20, 136, 435, 26);
    PrefBold =
        checkBox(general, "PrefBold", Translations::tr_Pref_Usebold(lang), true, 157, 161, 298, 20);
    Label1 = label(general, "Label1", Translations::tr_PrefMisc(lang), 7, 14, 141, 20);
    Label2 = label(general, "Label2", Translations::tr_PrefFontLabel(lang), 20, 160, 128, 20);
    PrefUpdate = checkBox(checkUpdate, "PrefUpdate", Translations::tr_Pref_OnEveryStartup(lang),
                          false, 160, 15, 294, 26);
    Label3 = label(checkUpdate, "Label3", Translations::tr_Pref_CheckUpdate(lang), 8, 18, 140, 20);
    PushButton1 = place<QPushButton>(checkUpdate, "PushButton1", 124, 53, 238, 22);
    PushButton1->setText(Translations::tr_Pref_CheckNow(lang));
    PushButton1->setAutoDefault(false);
    PrefScanBigFolders =
        checkBox(general, "PrefScanBigFolders", Translations::tr_Pref_CalculateFolders(lang), false,
                 157, 40, 298, 20);
    Label4 = label(general, "Label4", Translations::tr_Pref_Size(lang), 157, 185, 120, 20);
    PrefFontSize = place<QComboBox>(general, "PrefFontSize", 289, 183, 60, 22);
    setRows(PrefFontSize, QStringLiteral("8\r9\r10\r11\r12\r14\r16"));
    PrefFontSize->setCurrentIndex(4);
    PrefDoubleClick = place<QComboBox>(general, "PrefDoubleClick", 289, 63, 166, 22);
    setRows(PrefDoubleClick,
            joinRows({Translations::tr_Menu_Open(lang), Translations::tr_Menu_RevealFinder(lang),
                      Translations::tr_Menu_QuickLook(lang),
                      Translations::tr_Menu_ShowPermissions(lang),
                      Translations::tr_Menu_GetInfo(lang), Translations::tr_Menu_Terminal(lang)}));
    PrefDoubleClick->setCurrentIndex(0);
    Label5 = label(general, "Label5", Translations::tr_Pref_DoubleClick(lang), 157, 64, 120, 20);
    PrefShowWarning = checkBox(general, "PrefShowWarning",
                               Translations::tr_Pref_WarningDeleting(lang), true, 157, 90, 298, 20);
    PrefUnfoldTreeList =
        checkBox(general, "PrefUnfoldTreeList", Translations::tr_Pref_UnfoldTreeList(lang), true,
                 157, 118, 298, 20);
    Separator2 = separator(general, "Separator2", 20, 207, 435, 12);
    PrefTransparacyLevel = place<QComboBox>(general, "PrefTransparacyLevel", 157, 224, 192, 22);
    setRows(PrefTransparacyLevel, joinRows({Translations::tr_PrefDefault(lang),
                                            Translations::tr_PrefMediumtranparency(lang),
                                            Translations::tr_PrefLesstransparency(lang),
                                            Translations::tr_PrefLittletransparency(lang)}));
    PrefTransparacyLevel->setCurrentIndex(0);
    PrefLabelHUDTransparency = label(general, "PrefLabelHUDTransparency",
                                     Translations::tr_PrefHUDTransparency(lang), 7, 225, 141, 20);
    fitPanes(general, checkUpdate);

    // Keyboard focus order within each page.
    QWidget* generalOrder[] = {
        PrefGlobalFloating, PrefBold,        PrefScanBigFolders, PrefFontSize,
        PrefDoubleClick,    PrefShowWarning, PrefUnfoldTreeList, PrefTransparacyLevel};
    for (std::size_t i = 1; i < std::size(generalOrder); ++i)
        QWidget::setTabOrder(generalOrder[i - 1], generalOrder[i]);
    QWidget::setTabOrder(PrefUpdate, PushButton1);

    // The search threads read this one preference through a mirror, never the box.
    GlobalProperties::PrefScanBigFoldersMirror.store(PrefScanBigFolders->isChecked());
    connect(PrefScanBigFolders, &QCheckBox::toggled, this,
            [](bool on) { GlobalProperties::PrefScanBigFoldersMirror.store(on); });

    // Handlers are bound after the initial values, so building the window runs none of them.
    connect(Toolbar11, &QToolBar::actionTriggered, this,
            [this](QAction* item) { Toolbar11_Action(Toolbar11, item); });
    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(PushButton1); });
    connect(PrefTransparacyLevel, &QComboBox::currentIndexChanged, this,
            [this] { PrefTransparacyLevel_Change(PrefTransparacyLevel); });

    m_resize = new QVariantAnimation(this);
    m_resize->setDuration(SwitchMilliseconds);
    m_resize->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_resize, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& size) { setContentSize(size.toSize()); });
    connect(m_resize, &QVariantAnimation::finished, this, [this] {
        setContentSize(m_resize->endValue().toSize());
        PagePanel1->setCurrentIndex(m_targetPage);
    });
}

void PrefWindow::fitPanes(QWidget* general, QWidget* checkUpdate) {
    general->resize(PaneWidth, GeneralHeight);
    checkUpdate->resize(PaneWidth, CheckUpdateHeight);
    const QSize generalGrowth = fw::fitTexts(general);
    const QSize checkUpdateGrowth = fw::fitTexts(checkUpdate);
    // One width for both panes, so switching panes only changes the height.
    const int width = PaneWidth + std::max(generalGrowth.width(), checkUpdateGrowth.width());
    m_generalPane = QSize(width, GeneralHeight + generalGrowth.height());
    m_checkUpdatePane = QSize(width, CheckUpdateHeight + checkUpdateGrowth.height());
    PagePanel1->resize(m_generalPane);
    setContentSize(QSize(width, InitialHeight + generalGrowth.height()));
}

QSize PrefWindow::contentSize() const {
    return content()->size();
}

bool PrefWindow::isSwitching() const {
    return m_resize && m_resize->state() == QAbstractAnimation::Running;
}

void PrefWindow::setContentSize(const QSize& size) {
    content()->setFixedSize(size);
    // Apply at once rather than at the next layout pass, so the size is known on return.
    layout()->activate();
}

void PrefWindow::switchTo(int page, const QSize& size) {
    if (isSwitching()) {
        if (m_targetPage == page) return;
        m_resize->stop();
    } else if (PagePanel1->currentIndex() == page) {
        return;
    }
    m_targetPage = page;
    // No controls show while the window changes size.
    PagePanel1->setCurrentIndex(SwitchingPage);
    m_resize->setStartValue(contentSize());
    m_resize->setEndValue(size);
    m_resize->start();
}

void PrefWindow::Toolbar11_Action(Toolbar1*, QAction* item) {
    if (!item) return;
    const QString name = item->objectName();
    if (name == QLatin1String("ToolbarGeneral"))
        switchTo(GeneralPage, m_generalPane);
    else if (name == QLatin1String("ToolbarCheckUpdate"))
        switchTo(CheckUpdatePage, m_checkUpdatePane);
}

void PrefWindow::PushButton1_Action(QPushButton*) {
    app::checkForUpdate(true);
}

void PrefWindow::PrefTransparacyLevel_Change(QComboBox* popup) {
    const int row = popup->currentIndex();
    Preferences::MainWindowLink& link = Preferences::mainWindowLink();
    if (row >= 0 && row < int(std::size(TransparencyOfRow)) && link.setHUDTransparency)
        link.setHUDTransparency(TransparencyOfRow[row]);
    if (link.repaint) link.repaint();
}

void PrefWindow::AddMenuHandlers() {
    win::MenuBar1()->AddMenuHandler(this, QStringLiteral("FiileClose"),
                                    [this] { return tr_FiileClose_Action(); });
}

bool PrefWindow::tr_FiileClose_Action() {
    close();
    return true;
}

bool PrefWindow::Event_KeyDown(const QKeyEvent& key) {
    if (key.key() == Qt::Key_W && key.modifiers() == Qt::ControlModifier) close();
    if (key.key() == Qt::Key_Escape) close();
    return false;
}

void PrefWindow::keyPressEvent(QKeyEvent* event) {
    if (!Event_KeyDown(*event)) fw::Window::keyPressEvent(event);
}

bool PrefWindow::Event_CancelClose(bool appQuitting) {
    hide();
    return !appQuitting;
}

void PrefWindow::Event_Close() {
    Preferences::keepClosedWindowValues(*this);
}

namespace win {

::PrefWindow* PrefWindow() {
    return fw::Shared<::PrefWindow>();
}

} // namespace win
