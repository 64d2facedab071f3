/*
 * Works out whether a window is fully hidden by taking its rectangle and cutting away each opaque
 * window stacked above it; it is covered once nothing remains. A check set through
 * set_cover_check() replaces all of this. On Linux and FreeBSD x11_covered() does the work, and
 * whatever it cannot find out counts as not covered.
 */
#include "ui/kit/cover_check.h"

#include <QGuiApplication>
#include <QRect>
#include <QRegion>
#include <QWidget>

#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
#include <QtGui/qguiapplication_platform.h>
#include <X11/Xlib.h>
#endif

namespace ui {

namespace {

std::function<bool(const QWidget*)>& cover_check() {
    static std::function<bool(const QWidget*)> check;
    return check;
}

#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
// The X server's children of the root window, bottom to top.
struct Stack {
    // Holds the child list that Xlib allocates and frees it at the end of the scope. If the query
    // fails, count stays 0 and a walk over the list does nothing.
    Window root = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    explicit Stack(Display* display) {
        Window parent = 0;
        XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
    }
    ~Stack() {
        if (children)
            XFree(children);
    }
    // A copy would free the same list twice.
    Stack(const Stack&) = delete;
    Stack& operator=(const Stack&) = delete;
};

// The child of the root that holds `window` (the window manager's frame around it, or itself).
Window top_level_of(Display* display, Window window) {
    // Climbs one parent per round. For a window inside a frame, the first round moves to the frame
    // and the second finds the root as its parent and returns the frame. Past 16 levels it gives
    // up with 0, which the caller takes as unknown.
    for (int depth = 0; depth < 16; ++depth) {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, window, &root, &parent, &children, &count))
            return 0;
        // Only the parent is wanted, but the query hands over a child list each time.
        if (children)
            XFree(children);
        if (parent == root)
            return window;
        window = parent;
    }
    return 0;
}

// The area a shown, opaque window above covers, or nothing. A window of 32-bit depth may let
// what is under it show through.
QRegion opaque_area(Display* display, Window window) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable ||
        attributes.c_class != InputOutput || attributes.depth == 32)
        return {};
    // X gives the position of the border's outer corner but a width without the border: 100 wide
    // with a border of 2 covers 104.
    return QRegion(attributes.x, attributes.y, attributes.width + 2 * attributes.border_width,
                   attributes.height + 2 * attributes.border_width);
}

bool x11_covered(const QWidget* widget) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    // internalWinId() only reads the id, where winId() would create a native window as a side
    // effect.
    if (!display || !widget->internalWinId())
        return false;
    const Window own = top_level_of(display, static_cast<Window>(widget->internalWinId()));
    XWindowAttributes attributes{};
    if (!own || !XGetWindowAttributes(display, own, &attributes))
        return false;
    // Several windows can use this up together: two that each hide one half leave it empty.
    QRegion uncovered(attributes.x, attributes.y, attributes.width, attributes.height);
    const Stack stack(display);
    bool above = false;
    for (unsigned int i = 0; i < stack.count && !uncovered.isEmpty(); ++i) {
        if (above)
            uncovered -= opaque_area(display, stack.children[i]);
        // Set after the subtraction, so the window is not cut away by itself; cutting starts with
        // the next one up.
        above = above || stack.children[i] == own;
    }
    // If the window was not met in the stack, nothing is known about what lies above it, and the
    // answer is false.
    return above && uncovered.isEmpty();
}
#endif

} // namespace

bool covered_by_other_windows(const QWidget* window) {
    if (cover_check())
        return cover_check()(window);
#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
    return x11_covered(window);
#else
    return false;
#endif
}

void set_cover_check(std::function<bool(const QWidget*)> check) {
    cover_check() = std::move(check);
}

} // namespace ui
