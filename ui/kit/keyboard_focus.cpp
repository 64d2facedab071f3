#include "ui/kit/keyboard_focus.h"

#include "ui/look/colours.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

namespace ui::keyboard_focus {

namespace {

const char* const MARK_NAME = "keyboardFocusMark";

// A light ring inside the focused control's edge, drawn over whatever the control paints, so
// that custom-painted controls need no focus look of their own.
class FocusRing : public QWidget {
public:
    explicit FocusRing(QWidget* control) : QWidget(control) {
        setObjectName(QLatin1String(MARK_NAME));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        control->installEventFilter(this);
        fit();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            fit();
        return false;
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(look::focus_ring(), 2.0));
        painter.setBrush(Qt::NoBrush);
        const QRectF ring = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
        const double radius = qMin(8.0, qMin(ring.width(), ring.height()) / 2);
        painter.drawRoundedRect(ring, radius, radius);
    }

private:
    void fit() {
        setGeometry(parentWidget()->rect());
        raise();
    }
};

// Controls Tab can reach, but not text fields and lists: they show their focus by their own border
// and selection. A window that takes the focus on its way to a child gets none either.
bool wants_mark(const QWidget* widget) {
    return !widget->isWindow() && (widget->focusPolicy() & Qt::TabFocus) &&
           !qobject_cast<const QLineEdit*>(widget) && !qobject_cast<const QAbstractScrollArea*>(widget) &&
           widget->objectName() != QLatin1String(MARK_NAME);
}

// Outside dialogs a push button ignores Enter; there it presses the focused button like Space.
bool presses_on_enter(QWidget* widget) {
    auto* button = qobject_cast<QPushButton*>(widget);
    return button && button->isEnabled() && !button->autoDefault() &&
           !qobject_cast<QDialog*>(button->window());
}

class KeyboardFocus : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::FocusIn:
            if (watched->isWidgetType())
                focus_in(static_cast<QWidget*>(watched), static_cast<QFocusEvent*>(event)->reason());
            break;
        case QEvent::FocusOut:
            if (_ring && _ring->parentWidget() == watched)
                _ring->hide();
            break;
        case QEvent::MouseButtonPress:
            // The mouse is in use now: the ring goes at once, wherever the press lands.
            _keyboard_in_use = false;
            if (_ring)
                _ring->hide();
            break;
        case QEvent::KeyPress: {
            _keyboard_in_use = true;
            const int key = static_cast<QKeyEvent*>(event)->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && watched->isWidgetType() &&
                presses_on_enter(static_cast<QWidget*>(watched))) {
                static_cast<QPushButton*>(watched)->click();
                return true;
            }
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    // The ring shows while the keyboard is in use: after a key press, until the next mouse press.
    // Qt itself gives a window's first focus with the Tab reason, so the reason alone cannot tell.
    void focus_in(QWidget* widget, Qt::FocusReason reason) {
        if (!_keyboard_in_use || reason == Qt::MouseFocusReason || reason == Qt::PopupFocusReason ||
            !wants_mark(widget))
            return;
        if (!_ring || _ring->parentWidget() != widget) {
            delete _ring;
            _ring = new FocusRing(widget);
        }
        _ring->show();
    }

    // One ring for the whole application: only one widget has the focus at a time.
    QPointer<FocusRing> _ring;
    bool _keyboard_in_use = false;
};

} // namespace

void install(QApplication& application) {
    static QPointer<KeyboardFocus> installed;
    if (installed)
        return;
    installed = new KeyboardFocus(&application);
    application.installEventFilter(installed);
}

QWidget* mark_of(const QWidget* widget) {
    auto* ring = widget->findChild<QWidget*>(QLatin1String(MARK_NAME), Qt::FindDirectChildrenOnly);
    return ring && ring->isVisible() ? ring : nullptr;
}

} // namespace ui::keyboard_focus
