// The results window's construction: its attributes, its 26 controls from one table, their
// anchors, and the accessors through which the rest of the program reaches them.
#include "results/WindowResults.h"

#include "app/MenuBar1.h"
#include "app/ResourcePictures.h"
#include "app/Translations.h"
#include "controls/scopebar/RvScopeBar.h"
#include "platform/fw/Colours.h"
#include "platform/fw/Shared.h"
#include "platform/fw/TextField.h"
#include "platform/fw/TextFit.h"
#include "platform/fw/Timer.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QLabel>
#include <QMutex>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStackedWidget>

#include <algorithm>

namespace results {

namespace {

// Guards the object behind defaults(), which takes no lock itself, so each caller locks first.
QMutex servicesLock;
ResultsServices& defaults() {
    static ResultsServices s;
    return s;
}

} // namespace

void setDefaultServices(ResultsServices services) {
    QMutexLocker lock(&servicesLock);
    defaults() = std::move(services);
}

// The copy is made before the lock is released, so a later setDefaultServices leaves the caller's
// services as they are.
ResultsServices defaultServices() {
    QMutexLocker lock(&servicesLock);
    return defaults();
}

WindowResults* openResultsWindow(const GlobalProperties::HitArrays& hits) {
    return fw::Create<WindowResults>(hits);
}

// Without a focus policy, a click on a picture button leaves the keyboard focus in the list or the
// filter field.
PictureCanvas::PictureCanvas(QWidget* parent) : fw::Canvas(parent) {
    setFocusPolicy(Qt::NoFocus);
}

// QPixmap shares its pixels implicitly, so changing a button's look copies no image. update() only
// queues the repaint, which comes once control is back in the event loop.
void PictureCanvas::setBackdrop(const QPixmap& picture, const QString& name) {
    m_backdrop = picture;
    m_backdropName = name;
    update();
}

void PictureCanvas::Event_Paint(QPainter& g) {
    if (!m_backdrop.isNull()) g.drawPixmap(0, 0, m_backdrop);
}

// A canvas with no handler bound reports false, the same answer a handler gives by returning
// false.
bool PictureCanvas::Event_MouseDown(int x, int y) {
    return MouseDown ? MouseDown(x, y) : false;
}

} // namespace results

using results::PictureCanvas;

namespace {

// Picks the branch of the switch in _CreateControls0. Thread and Timer make objects that are not
// widgets, so their place, size and shown state in the table have no effect.
enum class Kind {
    TextArea,
    Canvas,
    Field,
    ScopeBar,
    Pages,
    ListView,
    TreeView,
    Thread,
    Timer,
    Host,
    Label
};
// Bits to be combined: L | T keeps place and size, T | R moves with the right edge, and L | R
// together stretch the control.
enum Anchor { L = 1, T = 2, R = 4, B = 8 };

// One control: its name, kind, the control it lies in (-1 the window), its place and size in
// window coordinates at the design size, its anchors, whether it is shown and enabled, and
// its help tag.
struct ControlSpec {
    const char* name;
    Kind kind;
    // An index into kControls. It must be smaller than the control's own index, because the parent
    // is looked up in m_controls while the loop is still filling it.
    int parent;
    // Window coordinates even for a control inside another one; _CreateControls0 subtracts the
    // parent's origin.
    int x, y, w, h;
    // Read by layoutControls for controls that lie directly in the window. A control inside
    // another one is placed once and then moves with its parent.
    int anchors;
    bool visible;
    bool enabled;
    // An empty text sets no tooltip. It must not be null, since its first character is read.
    const char* help;
};

// The size the table's numbers are drawn for. anchored() takes its differences from these two, so
// changing them without the table shifts every control anchored to the right or bottom.
constexpr int kDesignWidth = 940;
constexpr int kDesignHeight = 366;
// At this width the content is 300 narrower than the design, which moves the spinner from x 638 to
// 338, still to the right of the Delete button's end at 307.
constexpr int kMinimumWidth = 640;
constexpr int kMinimumHeight = 200;

// Each value serves as an index into both kControls and m_controls, so the order here must be the
// table's order. The names matter too: the accessor macro forms them from a "c" and the accessor's
// name.
enum Control {
    cTextArea4,
    cTextArea3,
    cTextArea2,
    cTextArea1,
    cDragShieldBug,
    cGoogleCanvas,
    cGoogleText,
    cSearchDelete,
    cSearchMenuClicker,
    cScopeBar,
    cToolButtonMerge,
    cPages,
    cList,
    clb,
    cToolButtonMerge1,
    cToolButtonDelete,
    cUpdateListingThread1,
    ceditfieldDelayTimer,
    cSpinner,
    cFindLabel,
    caddListBoxTimer,
    cheaderCanvas,
    cToolButtonPreview,
    cToolButtonPreview2,
    cinfobar,
    cToolButtonTerminal,
};

// What each control is for: beside its accessor in WindowResults.h.
// clang-format off
constexpr ControlSpec kControls[26] = {
    {"TextArea4",            Kind::TextArea, -1,            119,   4,  40,  19, L | T,         true,  false, ""},
    {"TextArea3",            Kind::TextArea, -1,             20,   5,  76,  19, L | T,         true,  false, ""},
    {"TextArea2",            Kind::TextArea, -1,            216,   5,  40,  19, L | T,         true,  false, ""},
    {"TextArea1",            Kind::TextArea, -1,            167,   5,  37,  19, L | T,         true,  false, ""},
    {"DragShieldBug",        Kind::TextArea, -1,            -14,  30, 954, 304, L | T | R | B, true,  false, ""},
    {"GoogleCanvas",         Kind::Canvas,   -1,            668,   0, 252,  28, T | R,         true,  true,  ""},
    {"GoogleText",           Kind::Field,    cGoogleCanvas, 698,   5, 194,  17, T | R,         true,  true,  ""},
    {"SearchDelete",         Kind::Canvas,   cGoogleCanvas, 897,   7,  18,  18, L | T,         false, true,  ""},
    {"SearchMenuClicker",    Kind::Canvas,   cGoogleCanvas, 676,   5,  17,  17, L | T,         true,  true,  ""},
    {"ScopeBar",             Kind::ScopeBar, -1,              0,  30, 940,  27, L | T | R,     true,  true,  ""},
    {"ToolButtonMerge",      Kind::Canvas,   -1,             58,   3,  40,  23, L | T,         true,  true,  "Treeview"},
    {"Pages",                Kind::Pages,    -1,              0,  56, 940, 280, L | T | R | B, true,  true,  ""},
    {"List",                 Kind::ListView, cPages,          0,  56, 940, 280, L | T | R | B, true,  true,  ""},
    {"lb",                   Kind::TreeView, cPages,          0,  56, 940, 280, L | T | R | B, true,  true,  ""},
    {"ToolButtonMerge1",     Kind::Canvas,   -1,             20,   3,  39,  23, L | T,         true,  true,  "Listview"},
    {"ToolButtonDelete",     Kind::Canvas,   -1,            265,   3,  42,  23, L | T,         true,  true,  "Delete to trash"},
    {"UpdateListingThread1", Kind::Thread,   -1,              0,   0,   0,   0, 0,             false, true,  ""},
    {"editfieldDelayTimer",  Kind::Timer,    -1,              0,   0,   0,   0, 0,             false, true,  ""},
    {"Spinner",              Kind::Host,     -1,            638,   4,  18,  18, T | R,         false, true,  ""},
    {"FindLabel",            Kind::Label,    -1,            699,   0,  37,  29, T | R,         true,  true,  ""},
    {"addListBoxTimer",      Kind::Timer,    -1,              0,   0,   0,   0, 0,             false, true,  ""},
    {"headerCanvas",         Kind::Canvas,   -1,            -20,  56, 960,  15, L | T | R,     true,  true,  ""},
    {"ToolButtonPreview",    Kind::Canvas,   -1,            167,   3,  42,  23, L | T,         true,  true,  "Preview"},
    {"ToolButtonPreview2",   Kind::Canvas,   -1,            119,   3,  42,  23, L | T,         true,  true,  "Get Info"},
    {"infobar",              Kind::Host,     -1,             20, 342, 900,  18, L | R | B,     true,  true,  ""},
    {"ToolButtonTerminal",   Kind::Canvas,   -1,            216,   3,  42,  23, L | T,         true,  true,  "Open Terminal"},
};
// clang-format on

// The bottom bar's path bar takes its height from the table, or more where the user's font
// needs it; its bottom edge stays where the table puts it.
constexpr int kPathBarMargin = 2;

// Works from the table's numbers and the size given, never from a control's current geometry, so
// repeated resizing adds up no error. For a content of 1000 by 400 the differences are 60 and 34:
// the search box moves from x 668 to 728, the pages grow from 940 by 280 to 1000 by 314, and the
// bottom bar goes from y 342 to 376 and becomes 960 wide.
QRect anchored(const ControlSpec& s, int width, int height) {
    const int dw = width - kDesignWidth;
    const int dh = height - kDesignHeight;
    QRect r(s.x, s.y, s.w, s.h);
    if ((s.anchors & L) && (s.anchors & R))
        r.setWidth(s.w + dw);
    else if (s.anchors & R)
        r.moveLeft(s.x + dw);
    if ((s.anchors & T) && (s.anchors & B))
        r.setHeight(s.h + dh);
    else if (s.anchors & B)
        r.moveTop(s.y + dh);
    return r;
}

// The picture of a named button look.
struct Look {
    const QPixmap& (*picture)();
    const char* name;
};

} // namespace

// The order of the steps matters. The views factory must be there before CreateControls, which
// asks it for the list and the tree; the actions factory and attach() get a window whose controls
// all exist.
WindowResults::WindowResults(GlobalProperties::HitArrays hits, results::ResultsServices services)
    : m_services(std::move(services)), m_handed(std::move(hits)),
      m_display(std::make_shared<results::DisplayRows>()),
      m_buffer(std::make_shared<results::ListingBuffer>(0)) {
    setObjectName(QStringLiteral("WindowResults"));
    // Qt deletes the window once it has closed, so a plain pointer to it must not be used after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    if (!m_services.views) m_services.views = std::make_shared<results::PlainResultViews>();
    Layout();
    CreateControls();
    // Both a missing factory and a factory that returns null end in NoResultActions, so actions()
    // can dereference the pointer without a test.
    m_actions = m_services.actions ? m_services.actions(*this) : nullptr;
    if (!m_actions) m_actions = std::make_unique<results::NoResultActions>();
    m_services.views->attach(*this);
    AddMenuHandlers();
}

void WindowResults::Layout() {
    setWindowTitle(Translations::tr_Results());
    setWidth(kDesignWidth);
    setHeight(kDesignHeight);
    setResizeable(true);
    // Small enough to tuck away, large enough that the toolbar's two groups, the scope bar and
    // the list's name column keep apart; kept by the content area, below the menu bar.
    content()->setMinimumSize(kMinimumWidth, kMinimumHeight);
    setMaximumSize(32000, 32000);
    // Every window carries the shared menus.
    win::MenuBar1()->installIn(this);
    // Events of the content widget reach this window's eventFilter before the widget itself
    // handles them.
    content()->installEventFilter(this);
}

void WindowResults::CreateControls() {
    _CreateControls0();
}

// Works in two stages. The loop makes the objects and fills m_controls in table order; only then
// do the settings and bindings follow, because they go through the accessors, which return null
// for a control not yet made.
void WindowResults::_CreateControls0() {
    using namespace ResourcePictures;
    // Both models must exist before the loop, which hands them to the views it makes. Their parent
    // is the window, so Qt frees them with it.
    m_listModel = new results::ResultListModel(this);
    m_treeModel = new results::ResultTreeModel(this);
    for (int i = 0; i < 26; ++i) {
        const ControlSpec& s = kControls[i];
        QWidget* parent =
            s.parent < 0 ? content() : qobject_cast<QWidget*>(m_controls[size_t(s.parent)]);
        QObject* made = nullptr;
        switch (s.kind) {
        case Kind::TextArea: {
            auto* t = new QPlainTextEdit(parent);
            t->setReadOnly(true);
            t->setFrameShape(QFrame::NoFrame);
            t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            t->setFocusPolicy(Qt::NoFocus);
            made = t;
            break;
        }
        case Kind::Canvas:
            made = new PictureCanvas(parent);
            break;
        case Kind::Field: {
            auto* f = new fw::TextField(parent);
            f->setFrame(false);
            // Black on white inside the light search box, whatever the theme. The box's picture
            // gives the white: a field grown taller for the user's font must not paint over its
            // rim.
            QPalette palette = fw::lightSurfacePalette(f->palette());
            palette.setColor(QPalette::Base, Qt::transparent);
            f->setPalette(palette);
            // macOS would otherwise draw its focus ring around the field, inside the picture of
            // the search box.
            f->setAttribute(Qt::WA_MacShowFocusRect, false);
            made = f;
            break;
        }
        case Kind::ScopeBar: {
            auto* bar = new RvScopeBar(parent);
            bar->HasTopBorder = false;
            bar->HasBottomBorder = false;
            bar->setSmartResize(true);
            bar->setFocusPolicy(Qt::NoFocus);
            made = bar;
            break;
        }
        case Kind::Pages:
            made = new QStackedWidget(parent);
            break;
        case Kind::ListView: {
            // The factory gets a window still under construction: Pages() can be used already, but
            // List() and lb() are null until their own turn in the loop has ended.
            QAbstractItemView* v = m_services.views->makeList(*this, m_listModel, parent);
            // Pages are numbered in the order they are added. The list comes before the tree in
            // the table and so becomes page 0, and the tree page 1; swapping the two table rows
            // would swap what the page numbers mean.
            static_cast<QStackedWidget*>(parent)->addWidget(v);
            made = v;
            break;
        }
        case Kind::TreeView: {
            QAbstractItemView* v = m_services.views->makeTree(*this, m_treeModel, parent);
            static_cast<QStackedWidget*>(parent)->addWidget(v);
            made = v;
            break;
        }
        case Kind::Thread:
            made = new results::UpdateListingThread(this);
            break;
        case Kind::Timer: {
            auto* t = new fw::Timer(this);
            t->setPeriod(50);
            // Both timers are made switched off; making the window starts neither.
            t->setMode(fw::Timer::ModeOff);
            made = t;
            break;
        }
        case Kind::Host:
            made = new QWidget(parent);
            break;
        case Kind::Label: {
            auto* l = new QLabel(parent);
            l->setText(Translations::tr_Find());
            QFont f = l->font();
            // A size in pixels keeps the placeholder the same height whatever the user's font
            // size.
            f.setPixelSize(12);
            l->setFont(f);
            QPalette pal = l->palette();
            pal.setColor(QPalette::WindowText, QColor(136, 136, 136));
            l->setPalette(pal);
            l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            made = l;
            break;
        }
        }
        made->setObjectName(QLatin1String(s.name));
        // From here on the control's accessor works, and later table rows can name it as their
        // parent.
        m_controls[size_t(i)] = made;
        // The list and the tree are left out because the stacked widget sizes its pages itself and
        // hides the one that is not current. Showing both from the table would work against that.
        if (auto* w = qobject_cast<QWidget*>(made);
            w && s.kind != Kind::ListView && s.kind != Kind::TreeView) {
            if (s.parent >= 0) {
                const ControlSpec& ps = kControls[s.parent];
                // Turns window coordinates into the parent's. The filter field at 698, 5 inside
                // the search box at 668, 0 lands at 30, 5.
                w->setGeometry(s.x - ps.x, s.y - ps.y, s.w, s.h);
            } else {
                w->setGeometry(s.x, s.y, s.w, s.h);
            }
            w->setVisible(s.visible);
            w->setEnabled(s.enabled);
            if (*s.help) w->setToolTip(QLatin1String(s.help));
        }
    }

    // Has to follow the loop, since it reads the geometry of the field and of its canvas. The
    // result lasts, because layoutControls leaves controls inside another one alone.
    fitSearchField();

    // Settings by control, then the bindings.
    GoogleCanvas()->setBackdrop(navsearchbox1(), QStringLiteral("navsearchbox1"));
    SearchDelete()->setBackdrop(cancelSearch(), QStringLiteral("cancelSearch"));
    // The tree button starts with its active picture and the list button with its pushed one, to
    // agree with page 0 being chosen below.
    ToolButtonMerge()->setBackdrop(RightButton_TreeView_Active1(),
                                   QStringLiteral("RightButton_TreeView_Active1"));
    ToolButtonMerge1()->setBackdrop(LeftButton_List_Pushed(),
                                    QStringLiteral("LeftButton_List_Pushed"));
    ToolButtonDelete()->setBackdrop(Button_Delete_Active(), QStringLiteral("Button_Delete_Active"));
    ToolButtonPreview()->setBackdrop(Button_QL_Active(), QStringLiteral("Button_QL_Active"));
    ToolButtonPreview2()->setBackdrop(Button_GetInfo_Active(),
                                      QStringLiteral("Button_GetInfo_Active"));
    ToolButtonTerminal()->setBackdrop(Button_Terminal_Active(),
                                      QStringLiteral("Button_Terminal_Active"));
    // The header canvas lies over the lists' headings without taking their clicks.
    headerCanvas()->setAttribute(Qt::WA_TransparentForMouseEvents);
    Pages()->setCurrentIndex(0);

    fw::TextField* field = GoogleText();
    field->installEventFilter(this);
    // The text is stored before the handler runs, so whatever the handler starts already finds the
    // new filter. Qt sends textChanged for changes made by code as well as for typing.
    connect(field, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_filterText = text;
        GoogleText_TextChange();
    });
    field->MouseDown = [this](int x, int y) { return GoogleText_MouseDown(x, y); };
    SearchDelete()->MouseDown = [this](int x, int y) { return SearchDelete_MouseDown(x, y); };
    SearchMenuClicker()->MouseDown = [this](int x, int y) {
        return SearchMenuClicker_MouseDown(x, y);
    };
    connect(ScopeBar(), &RvScopeBar::SelectedItem, this, &WindowResults::ScopeBar_SelectedItem);
    connect(ScopeBar(), &RvScopeBar::DeselectedItem, this, &WindowResults::ScopeBar_DeselectedItem);
    // This handler runs on the listing thread, unlike the others bound here, which belong to the
    // event loop. It must therefore not touch widgets.
    UpdateListingThread1()->Run = [this] { UpdateListingThread1_Run(); };
    connect(editfieldDelayTimer(), &fw::Timer::Action, this,
            &WindowResults::editfieldDelayTimer_Action);
    // A QLabel offers no mouse-down binding like the canvases do, so its events come in through
    // the window's eventFilter.
    FindLabel()->installEventFilter(this);
    connect(addListBoxTimer(), &fw::Timer::Action, this, &WindowResults::addListBoxTimer_Action);
    ToolButtonPreview()->MouseDown = [this](int x, int y) {
        return ToolButtonPreview_MouseDown(x, y);
    };
    ToolButtonPreview2()->MouseDown = [this](int x, int y) {
        return ToolButtonPreview2_MouseDown(x, y);
    };
    ToolButtonTerminal()->MouseDown = [this](int x, int y) {
        return ToolButtonTerminal_MouseDown(x, y);
    };

    setTabOrder(field, List());
    // The loop placed the controls for the design size; this fits them to the size the content
    // really has.
    layoutControls();
}

void WindowResults::fitSearchField() {
    // At the user's font the field's text may need more height than the table gives: the
    // field grows by as much, centred on the search box.
    fw::TextField* field = GoogleText();
    // Zero or less means the text fits, and the table's geometry stays.
    const int lack = fw::textShortfall(field).height();
    if (lack <= 0) return;
    const QRect r = field->geometry();
    // The geometry is relative to the canvas, so the field can be neither taller than the canvas
    // nor start above 0. With 5 pixels lacking, the field at y 5 and 17 high becomes 22 high at y
    // 3. With 20 lacking, 37 is cut to the canvas's 28 and the top comes out at 0.
    const int height = std::min(r.height() + lack, GoogleCanvas()->height());
    const int top = std::max(0, r.top() - (height - r.height()) / 2);
    field->setGeometry(r.left(), top, r.width(), height);
}

void WindowResults::layoutControls() {
    const int width = content()->width();
    const int height = content()->height();
    for (int i = 0; i < 26; ++i) {
        const ControlSpec& s = kControls[i];
        // Controls inside another one move with their parent, or are laid out by the stacked
        // widget; the thread and the timers have no geometry.
        if (s.parent >= 0 || s.kind == Kind::Thread || s.kind == Kind::Timer) continue;
        auto* w = qobject_cast<QWidget*>(m_controls[size_t(i)]);
        if (!w) continue;
        QRect r = anchored(s, width, height);
        if (i == cinfobar) {
            // QRect::bottom() is the last row inside the rectangle, hence the + 1. At the design
            // height the bar covers rows 342 to 359; if 22 pixels are needed, the top becomes 338
            // and the last row stays 359.
            const int need = QFontMetrics(w->font()).height() + kPathBarMargin;
            if (need > r.height()) r.setTop(r.bottom() + 1 - need);
        }
        w->setGeometry(r);
    }
}

// The list also holds the thread and the two timers, so a caller must not take every entry for a
// widget.
QList<QObject*> WindowResults::controls() const {
    return QList<QObject*>(m_controls.begin(), m_controls.end());
}

// The cast is unchecked: the type named in each line below must be one that _CreateControls0 makes
// for that control's kind. After a change of kind in the table, the line here and the declaration
// in the header have to follow.
#define TROVALA_ACCESSOR(Type, name)                                                               \
    Type WindowResults::name() const {                                                             \
        return static_cast<Type>(m_controls[c##name]);                                             \
    }
TROVALA_ACCESSOR(QPlainTextEdit*, TextArea4)
TROVALA_ACCESSOR(QPlainTextEdit*, TextArea3)
TROVALA_ACCESSOR(QPlainTextEdit*, TextArea2)
TROVALA_ACCESSOR(QPlainTextEdit*, TextArea1)
TROVALA_ACCESSOR(QPlainTextEdit*, DragShieldBug)
TROVALA_ACCESSOR(PictureCanvas*, GoogleCanvas)
TROVALA_ACCESSOR(fw::TextField*, GoogleText)
TROVALA_ACCESSOR(PictureCanvas*, SearchDelete)
TROVALA_ACCESSOR(PictureCanvas*, SearchMenuClicker)
TROVALA_ACCESSOR(RvScopeBar*, ScopeBar)
TROVALA_ACCESSOR(PictureCanvas*, ToolButtonMerge)
TROVALA_ACCESSOR(QStackedWidget*, Pages)
TROVALA_ACCESSOR(QAbstractItemView*, List)
TROVALA_ACCESSOR(QAbstractItemView*, lb)
TROVALA_ACCESSOR(PictureCanvas*, ToolButtonMerge1)
TROVALA_ACCESSOR(PictureCanvas*, ToolButtonDelete)
TROVALA_ACCESSOR(results::UpdateListingThread*, UpdateListingThread1)
TROVALA_ACCESSOR(fw::Timer*, editfieldDelayTimer)
TROVALA_ACCESSOR(QWidget*, Spinner)
TROVALA_ACCESSOR(QLabel*, FindLabel)
TROVALA_ACCESSOR(fw::Timer*, addListBoxTimer)
TROVALA_ACCESSOR(PictureCanvas*, headerCanvas)
TROVALA_ACCESSOR(PictureCanvas*, ToolButtonPreview)
TROVALA_ACCESSOR(PictureCanvas*, ToolButtonPreview2)
TROVALA_ACCESSOR(QWidget*, infobar)
TROVALA_ACCESSOR(PictureCanvas*, ToolButtonTerminal)
#undef TROVALA_ACCESSOR

void WindowResults::Event_Paint(QPainter& g) {
    // The unified look: a light bar at the top and at the bottom, a plain middle.
    const int w = content()->width();
    const int h = content()->height();
    // The whole area is filled first, in the palette's colour, and the bars are painted over it.
    // The bars have fixed greys, so only the middle follows the theme.
    g.fillRect(0, 0, w, h, palette().window());
    QLinearGradient top(0, 0, 0, 30);
    top.setColorAt(0, QColor(232, 232, 232));
    top.setColorAt(1, QColor(208, 208, 208));
    g.fillRect(0, 0, w, 30, top);
    // Measured from the current height, so the bar stays at the bottom edge. At the design height
    // it starts at 336, just where the pages end (56 + 280), and the path bar lies inside it.
    QLinearGradient bottom(0, h - 30, 0, h);
    bottom.setColorAt(0, QColor(222, 222, 222));
    bottom.setColorAt(1, QColor(200, 200, 200));
    g.fillRect(0, h - 30, w, 30, bottom);
}

// Returns false only for a null window. The heights passed in do not change what is drawn:
// Event_Paint uses 30 pixels for both bars.
bool WindowResults::AddUnifiedTopAndBottomBars(WindowResults* window, int top, int bottom,
                                               bool movable) {
    if (!window) return false;
    // The bars are drawn by the window's own paint; what is left to set is the title.
    Q_UNUSED(top);
    Q_UNUSED(bottom);
    Q_UNUSED(movable);
    window->setWindowTitle(window->windowTitle());
    window->content()->update();
    return true;
}
