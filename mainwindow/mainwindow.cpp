#include "mainwindow/mainwindow.h"

#include "controls/hud/HUDBackground.h"
#include "controls/hud/HUDMenuAnchors.h"
#include "controls/hud/HUDPopupMenu.h"
#include "controls/hud/HUDPopupMenuNew.h"
#include "platform/fw/Application.h"
#include "platform/fw/Canvas.h"
#include "platform/fw/Placement.h"
#include "platform/fw/Shared.h"
#include "platform/fw/Stacking.h"
#include "preferences/MainWindowLink.h"
#include "preferences/PrefWindow.h"
#include "preferences/Preferences.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <utility>

namespace {

constexpr int kWidth = 460;
constexpr int kHeight = 364;
// Corner arcs of the panel, 18 wide and high; Qt takes their radii.
constexpr double kCornerRadius = 9.0;
// The border along the panel's bottom edge.
constexpr int kBottomBorder = 4;

const QColor kBackdrop(28, 28, 30, 218);
const QColor kBottomBorderColour(12, 12, 13, 235);
const QColor kRim(255, 255, 255, 28);

// The panel shape: square at the top, where it meets the title bar, rounded at the bottom.
QPainterPath panelShape(const QRectF& r) {
    QPainterPath p;
    p.addRoundedRect(
        QRectF(r.left(), r.top() - 2 * kCornerRadius, r.width(), r.height() + 2 * kCornerRadius),
        kCornerRadius, kCornerRadius);
    QPainterPath clip;
    clip.addRect(r);
    return p.intersected(clip);
}

} // namespace

mainwindow::mainwindow() {
    Layout();
    CreateControls();
    applyPanelStyle();
    linkServices();
    // Fitted to the screen once opening is over, not when first shown: opening then shrinks
    // the panel to its one row, and a fit at its tall first size would move a window placed
    // low on the screen up at every start.
    setProperty(fw::KeepsItselfOnScreen, true);
    // The program's other windows and dialogs come above the floating panel.
    fw::setFloatingWindow(this);
}

mainwindow::~mainwindow() = default;

void mainwindow::Layout() {
    setObjectName(QStringLiteral("mainwindow"));
    setWindowTitle(QStringLiteral("Trovala"));
    setWidth(kWidth);
    setHeight(kHeight);
    // Centred on the main screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        setLeft(area.left() + (area.width() - kWidth) / 2);
        setTop(area.top() + (area.height() - kHeight) / 2);
    }
    setResizeable(false);
}

void mainwindow::applyPanelStyle() {
    // A titled, closable, minimizable window that cannot be resized. A normal top-level window
    // rather than a tool window, so that it can be minimized and found again in the task bar.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint;
    const ::PrefWindow* prefs = win::PrefWindow();
    if (prefs && prefs->PrefGlobalFloating && prefs->PrefGlobalFloating->isChecked())
        flags |= Qt::WindowStaysOnTopHint;
    // New flags put the window back at its old frame position, which shifts its client area
    // by the frame: keep the client area's place, as saved and restored.
    const QRect client = geometry();
    setWindowFlags(flags);
    setGeometry(client);
    // The panel draws its own dark, partly see-through backdrop with rounded bottom corners.
    setAttribute(Qt::WA_TranslucentBackground);
    content()->setAutoFillBackground(false);
}

void mainwindow::linkServices() {
    QPointer<mainwindow> self(this);
    HUDMenuAnchors::setMainWindowOrigin([self]() -> std::optional<QPoint> {
        if (!self) return std::nullopt;
        return QPoint(self->Left(), self->Top());
    });
    Preferences::MainWindowLink& link = Preferences::mainWindowLink();
    link.position = [self] { return self ? self->geometry().topLeft() : QPoint(); };
    link.setPosition = [self](const QPoint& at) {
        if (self) self->moveOnScreen(at);
    };
    link.setHUDTransparency = [self](qint32 percent) {
        if (self) self->HUDTransparency = percent;
    };
    link.repaint = [self] {
        if (self) self->content()->update();
    };
}

void mainwindow::moveOnScreen(const QPoint& at) {
    // The place is the client area's, as saved: the frame the window system adds around it
    // does not shift it from run to run.
    setGeometry(QRect(reachablePlace(at), geometry().size()));
    m_wantedPlace = at;
    fitOnScreenSoon();
}

QPoint mainwindow::reachablePlace(const QPoint& at) const {
    // Only the frame's top edge, with the title bar, has to lie on the screen here.
    const QRect top(at, QSize(width(), 1));
    const QMargins frame = fw::frameMarginsOf(this);
    return fw::fitInside(top, frame, fw::availableAreaFor(top.marginsAdded(frame))).topLeft();
}

void mainwindow::fitOnScreenSoon() {
    QPointer<mainwindow> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self) fw::keepOnScreen(self);
    });
}

void mainwindow::showEvent(QShowEvent* event) {
    fw::Window::showEvent(event);
    if (m_shownOnce) return;
    m_shownOnce = true;
    fitOnScreenSoon();
}

void mainwindow::moveEvent(QMoveEvent* event) {
    fw::Window::moveEvent(event);
    // A window manager keeps the panel, mapped at its tall first size, on the screen by
    // moving it up; once it has framed the window, back to the place asked for, fitted at the
    // opened size.
    const QWindow* handle = windowHandle();
    if (!m_wantedPlace || !isVisible() || !handle || handle->frameMargins().isNull()) return;
    const QPoint at = *std::exchange(m_wantedPlace, std::nullopt);
    if (geometry().topLeft() == at) return;
    setGeometry(QRect(at, geometry().size()));
    fw::keepOnScreen(this);
}

void mainwindow::Event_Paint(QPainter& g) {
    g.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0, 0, Width(), Height());
    const QPainterPath shape = panelShape(r);

    // The backdrop stands in for the system's translucent panel, with its bottom border.
    g.fillPath(shape, kBackdrop);
    g.save();
    g.setClipPath(shape);
    g.fillRect(QRectF(0, r.height() - kBottomBorder, r.width(), kBottomBorder),
               kBottomBorderColour);
    g.restore();
    g.setPen(QPen(kRim, 1.0));
    g.drawLine(QPointF(0, r.height() - kBottomBorder - 0.5),
               QPointF(r.width(), r.height() - kBottomBorder - 0.5));

    // The overlay of the preferences' transparency level: nothing for "Default".
    const ::PrefWindow* prefs = win::PrefWindow();
    if (!prefs || !prefs->PrefTransparacyLevel || prefs->PrefTransparacyLevel->currentIndex() == 0)
        return;
    g.save();
    fw::applyTransparency(g, double(HUDTransparency));
    g.setPen(Qt::NoPen);
    g.setBrush(Qt::black);
    // Begins above the content area, so only the two bottom corners show rounded.
    g.drawRoundedRect(QRectF(0, -9, Width(), Height() + 9), kCornerRadius, kCornerRadius);
    g.restore();
}

bool mainwindow::Event_CancelClose(bool) {
    GlobalMethods::Save_Preferences();
    return false;
}

void mainwindow::Event_Close() {
    fw::Application::Quit(0);
}

namespace win {
::mainwindow* mainwindow() {
    return fw::Shared<::mainwindow>();
}
} // namespace win
