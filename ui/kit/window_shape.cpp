/*
 * Cuts a window to its card's rounded outline when no compositor runs, and removes the cut when
 * one does. The event filter calls apply on show, resize and layout requests, so the decision is
 * made anew each time and follows a compositor that starts or stops meanwhile. compositor_running
 * asks the replaceable check first and the platform second.
 */
#include "ui/kit/window_shape.h"

#include <QBitmap>
#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QWidget>

#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
#include <QtGui/qguiapplication_platform.h>
#include <X11/Xlib.h>
#endif

namespace ui {
namespace {

// Empty until set_compositor_check fills it; setting an empty function brings the platform's
// answer back.
std::function<bool(const QWidget*)>& compositor_check() {
    static std::function<bool(const QWidget*)> check;
    return check;
}

#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
// A compositing manager owns the selection _NET_WM_CM_S<screen> (the window-manager standard).
bool x11_compositor_running() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return true; // not X11: Wayland, Windows and macOS always composite
    // Screen 0 gives "_NET_WM_CM_S0"; a selection without an owner means that no compositor runs.
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(DefaultScreen(display));
    const Atom selection = XInternAtom(display, name.constData(), False);
    return XGetSelectionOwner(display, selection) != None;
}
#endif

} // namespace

bool compositor_running(const QWidget* window) {
    if (compositor_check())
        return compositor_check()(window);
#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
    return x11_compositor_running();
#else
    return true;
#endif
}

CardWindowShape::CardWindowShape(QWidget* window, QWidget* card, int radius)
    : QObject(window), _window(window), _card(card), _radius(radius) {
    window->installEventFilter(this);
}

void CardWindowShape::set_compositor_check(std::function<bool(const QWidget*)> check) {
    compositor_check() = std::move(check);
}

void CardWindowShape::apply() {
    if (compositor_running(_window)) {
        // A mask is present here only if an earlier call found no compositor.
        if (!_window->mask().isEmpty())
            _window->clearMask();
        return;
    }
    // Bits of color0 are cut away and bits of color1 stay visible, so only the card's rectangle
    // with its rounded corners remains.
    QBitmap shape(_window->size());
    shape.fill(Qt::color0);
    QPainter painter(&shape);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::color1);
    painter.drawRoundedRect(_card->geometry(), _radius, _radius);
    // The painter must let go of the bitmap before it is used as the mask.
    painter.end();
    _window->setMask(shape);
}

bool CardWindowShape::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _window && (event->type() == QEvent::Show || event->type() == QEvent::Resize ||
                               event->type() == QEvent::LayoutRequest))
        apply();
    return QObject::eventFilter(watched, event);
}

} // namespace ui
