/*
 * Turns arrow presses, timer ticks and keys into calls of setValue, the one place after
 * construction where the number changes. Pressing an arrow steps once and starts the timer; each
 * tick adds the same direction again until the release stops it. Keys go straight to setValue and
 * leave the timer alone.
 */
#include "ui/widgets/length_stepper.h"

#include "ui/look/styles/widgets.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

namespace ui {

namespace {

constexpr int repeat_ms = 80;

QPushButton* arrow(const QString& text, const QString& name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    // The stepper is the one Tab stop; its keys do what the arrows do.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAccessibleName(name);
    button->setFixedSize(32, 28);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(look::widgets::STEPPER_ARROW);
    return button;
}

} // namespace

LengthStepper::LengthStepper(int initial, QWidget* parent) : QWidget(parent), _val(initial) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    _repeat_timer = new QTimer(this);
    _repeat_timer->setInterval(repeat_ms);
    connect(_repeat_timer, &QTimer::timeout, this, &LengthStepper::_do_repeat);

    setFocusPolicy(Qt::StrongFocus);
    _dec = arrow(QStringLiteral("\u2039"), QStringLiteral("Shorter"), this);
    _inc = arrow(QStringLiteral("\u203a"), QStringLiteral("Longer"), this);
    _num = new QLabel(QString::number(_val), this);
    _num->setFixedWidth(36);
    _num->setAlignment(Qt::AlignCenter);
    _num->setStyleSheet(look::widgets::STEPPER_NUMBER);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(_dec);
    layout->addWidget(_num);
    layout->addWidget(_inc);

    connect(_dec, &QPushButton::pressed, this, [this] { _start_repeat(-1); });
    connect(_inc, &QPushButton::pressed, this, [this] { _start_repeat(+1); });
    // QAbstractButton also emits released when the held pointer is dragged off the arrow, so the
    // repeat stops there too; dragging back on emits pressed and starts it again.
    connect(_dec, &QPushButton::released, _repeat_timer, &QTimer::stop);
    connect(_inc, &QPushButton::released, _repeat_timer, &QTimer::stop);
}

void LengthStepper::setValue(int value) {
    // Callers may overshoot freely: Page Up at 60 asks for 68 and gets 64. At 64 a further step
    // clamps back to 64 and returns below without a signal, so an arrow held at the limit ticks on
    // silently.
    const int clamped = std::clamp(value, MIN_VAL, MAX_VAL);
    if (clamped == _val)
        return;
    _val = clamped;
    _num->setText(QString::number(_val));
    emit valueChanged(_val);
}

void LengthStepper::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Plus:
        setValue(_val + 1);
        break;
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Minus:
        setValue(_val - 1);
        break;
    case Qt::Key_PageUp:
        setValue(_val + PAGE_STEP);
        break;
    case Qt::Key_PageDown:
        setValue(_val - PAGE_STEP);
        break;
    case Qt::Key_Home:
        setValue(MIN_VAL);
        break;
    case Qt::Key_End:
        setValue(MAX_VAL);
        break;
    default:
        // The base class ignores the event, which lets an unhandled key travel on to the parent
        // widget.
        QWidget::keyPressEvent(event);
    }
}

// Steps at once, so a short click counts as one; the first repeat follows a full interval later.
void LengthStepper::_start_repeat(int direction) {
    _repeat_dir = direction;
    setValue(_val + direction);
    _repeat_timer->start();
}

void LengthStepper::_do_repeat() {
    setValue(_val + _repeat_dir);
}

} // namespace ui
