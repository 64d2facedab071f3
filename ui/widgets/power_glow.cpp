/*
 * Keeps a layer centred on the power button. The button's show, hide, move and resize events, seen
 * through an event filter, lead to follow, as does the button's own _show. There the layer finds
 * an ancestor with room, moves into it, masks out the button's square and repaints from the
 * button's kept pictures.
 */
#include "ui/widgets/power_glow.h"

#include "ui/widgets/backdrop.h"
#include "ui/widgets/power_btn.h"

#include <QEvent>
#include <QPainter>

namespace ui {

PowerGlow::PowerGlow(PowerBtn* button) : QWidget(nullptr), _button(button) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    _backdrop = new Backdrop(this);
    hide();
    button->installEventFilter(this);
}

bool PowerGlow::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
        follow(_button->active());
        break;
    default:
        break;
    }
    // Only watches: false lets the button handle the event as usual.
    return false;
}

// The nearest ancestor whose rectangle holds the whole reach around the button's centre.
QWidget* PowerGlow::_room() const {
    // QRect::center() rounds down: a button 72 wide gives 35, and the added 1 makes it the true
    // middle, 36.
    const QPoint centre = _button->rect().center() + QPoint(1, 1);
    // The window itself is still tried, then the walk ends, so the layer stays inside the button's
    // own window.
    for (QWidget* w = _button->parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        const QPoint at = _button->mapTo(w, centre);
        if (w->rect().contains(QRect(at - QPoint(REACH, REACH), QSize(2 * REACH, 2 * REACH))))
            return w;
    }
    return nullptr;
}

void PowerGlow::follow(bool lit) {
    QWidget* room = lit && _button->isVisible() ? _room() : nullptr;
    if (!room) {
        hide();
        return;
    }
    // setParent hides the widget, so the isHidden branch below must raise and show it again.
    if (parentWidget() != room)
        setParent(room);
    const QPoint at = _button->mapTo(room, _button->rect().center() + QPoint(1, 1));
    const QRect area(at - QPoint(REACH, REACH), QSize(2 * REACH, 2 * REACH));
    if (geometry() != area) {
        setGeometry(area);
        // Opaque but for the button's own square, which the button paints.
        setMask(QRegion(rect()) -
                QRegion(QRect(_button->mapTo(room, QPoint(0, 0)) - pos(), _button->size())));
    }
    if (isHidden()) {
        raise();
        show();
    }
    update();
}

void PowerGlow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    _backdrop->paint(p);
    // The button's corner in the layer's coordinates: for a button 72 wide, 56 - 36 = 20 on each
    // axis.
    const QPoint origin = _button->mapTo(parentWidget(), QPoint(0, 0)) - pos();
    _button->_paint_kept(p, origin, QRegion(rect()) - QRegion(QRect(origin, _button->size())));
}

} // namespace ui
