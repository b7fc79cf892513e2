#include "platform/fw/FrameExtents.h"

#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace fw {

namespace {

// A window manager answers within milliseconds. A window it has not answered for within this
// time is not asked about again, nor is any after a few such windows.
constexpr auto kAnswerWait = std::chrono::milliseconds(100);
constexpr auto kPollStep = std::chrono::milliseconds(2);
constexpr int kMostUnanswered = 3;
constexpr const char* Unanswered = "fw-frame-extents-unanswered";
// A larger extent is no frame: such an answer is not used.
constexpr quint32 kLargestExtent = 1024;

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T> Reply<T> owned(T* reply) {
    return Reply<T>(reply, &std::free);
}

xcb_atom_t existingAtom(xcb_connection_t* c, const char* name) {
    const auto r = owned(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 1, uint16_t(std::strlen(name)), name), nullptr));
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// What is known of the window manager on one connection.
struct Manager {
    xcb_connection_t* connection = nullptr;
    bool answers = false;
    int unanswered = 0;
    xcb_atom_t request = XCB_ATOM_NONE;
    xcb_atom_t extents = XCB_ATOM_NONE;
};

Manager& manager() {
    static Manager m;
    return m;
}

bool offersRequest(xcb_connection_t* c, xcb_window_t root, xcb_atom_t request) {
    const xcb_atom_t supported = existingAtom(c, "_NET_SUPPORTED");
    if (supported == XCB_ATOM_NONE) return false;
    const auto r = owned(xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr));
    if (!r || r->type != XCB_ATOM_ATOM || r->format != 32) return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(r.get()));
    const int count = xcb_get_property_value_length(r.get()) / int(sizeof(xcb_atom_t));
    for (int i = 0; i < count; ++i)
        if (atoms[i] == request) return true;
    return false;
}

// The window's _NET_FRAME_EXTENTS as they stand: left, right, top, bottom.
std::optional<std::array<quint32, 4>> extentsOf(xcb_connection_t* c, xcb_window_t window,
                                                xcb_atom_t extents) {
    const auto r = owned(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!r || r->type != XCB_ATOM_CARDINAL || r->format != 32 ||
        xcb_get_property_value_length(r.get()) != 4 * 4)
        return std::nullopt;
    const auto* v = static_cast<const quint32*>(xcb_get_property_value(r.get()));
    return std::array<quint32, 4>{v[0], v[1], v[2], v[3]};
}

} // namespace

std::optional<QMargins> requestFrameExtents(QWindow* window) {
    // Only a window that has its native window already: asking must not create one.
    if (!window || !window->handle() || !qGuiApp) return std::nullopt;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return std::nullopt;
    const auto id = xcb_window_t(window->winId());

    // Once the window is asked to map, the window manager takes it over and sets its frame
    // itself: only a window not shown yet is asked about.
    if (window->isVisible()) return std::nullopt;
    const auto attributes =
        owned(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr));
    const auto geometry = owned(xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr));
    const auto tree = owned(xcb_query_tree_reply(c, xcb_query_tree(c, id), nullptr));
    if (!attributes || !geometry || !tree || attributes->map_state != XCB_MAP_STATE_UNMAPPED ||
        tree->parent != geometry->root)
        return std::nullopt;
    const xcb_window_t root = geometry->root;

    Manager& m = manager();
    if (m.connection != c) {
        m = Manager{c, false, 0, existingAtom(c, "_NET_REQUEST_FRAME_EXTENTS"),
                    existingAtom(c, "_NET_FRAME_EXTENTS")};
        m.answers = m.request != XCB_ATOM_NONE && m.extents != XCB_ATOM_NONE &&
                    offersRequest(c, root, m.request);
    }
    if (!m.answers || m.unanswered >= kMostUnanswered || window->property(Unanswered).toBool())
        return std::nullopt;

    // An answer left from an earlier showing, by the same window manager, stands.
    xcb_client_message_event_t ask{};
    ask.response_type = XCB_CLIENT_MESSAGE;
    ask.format = 32;
    ask.window = id;
    ask.type = m.request;
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&ask));
    xcb_flush(c);

    const auto end = std::chrono::steady_clock::now() + kAnswerWait;
    for (;;) {
        if (const auto got = extentsOf(c, id, m.extents)) {
            const auto [left, right, top, bottom] = *got;
            if (std::max({left, right, top, bottom}) > kLargestExtent) return std::nullopt;
            // The window manager counts device pixels; the program, scaled ones.
            const qreal ratio = window->devicePixelRatio() > 0 ? window->devicePixelRatio() : 1;
            const auto scaled = [ratio](quint32 v) { return int(std::lround(v / ratio)); };
            return QMargins(scaled(left), scaled(top), scaled(right), scaled(bottom));
        }
        if (std::chrono::steady_clock::now() >= end) break;
        std::this_thread::sleep_for(kPollStep);
    }
    // A window left unanswered keeps the estimate.
    window->setProperty(Unanswered, true);
    ++m.unanswered;
    return std::nullopt;
}

} // namespace fw
