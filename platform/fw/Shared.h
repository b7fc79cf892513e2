// Shared window instances: the accessor of a window class returns its one open window and
// creates (and opens) it on first use, and again after it has closed.
#pragma once

#include "platform/fw/Application.h"
#include "platform/fw/Window.h"

#include <QPointer>

#include <type_traits>
#include <utility>

namespace fw {

struct SharedAccess {
    // The slot of the window under construction, taken by the Window constructor so that the
    // accessor already answers while the window builds and opens itself.
    static thread_local QPointer<Window>* pending;
    static void bind(Window* w, QPointer<Window>* slot) {
        *slot = w;
        w->m_sharedSlot = slot;
    }
};

template <class T> QPointer<Window>& sharedSlot() {
    static QPointer<Window> slot;
    return slot;
}

// The one open T; creates and opens it when there is none. Once the application has begun to
// quit (ShuttingDown), it creates nothing and returns nullptr when there is no open T.
template <class T> T* Shared() {
    QPointer<Window>& slot = sharedSlot<T>();
    if (slot) return static_cast<T*>(slot.data());
    if (ShuttingDown()) return nullptr;
    static_assert(std::is_base_of_v<Window, T>);
    struct Pending {
        QPointer<Window>* outer = SharedAccess::pending;
        explicit Pending(QPointer<Window>* s) { SharedAccess::pending = s; }
        ~Pending() { SharedAccess::pending = outer; }
    };
    T* w = nullptr;
    {
        Pending pending(&slot);
        w = new T();
    }
    if (!slot) SharedAccess::bind(w, &slot);
    w->Open();
    return w;
}

// A new T (not shared), constructed with `args` and opened.
template <class T, class... Args> T* Create(Args&&... args) {
    T* w = new T(std::forward<Args>(args)...);
    w->Open();
    return w;
}

} // namespace fw
