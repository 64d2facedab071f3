/*
 * Describes the custom-painted controls to Qt's accessibility layer. install registers
 * interface_for as a factory; Qt calls it with an object, and it tries the known control types in
 * turn and returns a new interface or null. The interfaces store functions that ask the control at
 * each query, so they hold no copy of its state that could go stale. Changes still have to be
 * announced: the stepper's by the connection made in interface_for, a checked state's by a call to
 * state_changed.
 */
#include "ui/widgets/accessible_controls.h"

#include "ui/widgets/gear_button.h"
#include "ui/widgets/gen_charge_btn.h"
#include "ui/widgets/length_stepper.h"
#include "ui/widgets/note_button.h"
#include "ui/widgets/power_btn.h"
#include "ui/widgets/scan_indicator.h"
#include "ui/widgets/strength_meter.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <functional>

namespace ui::accessible_controls {

namespace {

QString scan_status_words(const QString& status) {
    if (status == QLatin1String("scanning"))
        return QStringLiteral("scanning");
    if (status == QLatin1String("ok"))
        return QStringLiteral("entries verified");
    if (status == QLatin1String("warn"))
        return QStringLiteral("entries changed outside QuillVane");
    // Any other status, an empty one included, is read out as idle.
    return QStringLiteral("idle");
}

// A painted push button: its name comes from its state, and it offers the press action.
class PaintedButton : public QAccessibleWidget {
public:
    // Without `checked` this is a plain push button; with it the button is reported as checkable,
    // and non-zero means on.
    PaintedButton(QPushButton* button, std::function<QString()> name, std::function<int()> checked = {})
        : QAccessibleWidget(button, QAccessible::Button), _name(std::move(name)),
          _checked(std::move(checked)) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return _name();
        // The tooltip serves as the description, so a screen reader gets the same hint as a mouse
        // user.
        if (t == QAccessible::Description)
            return widget()->toolTip();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (_checked) {
            s.checkable = true;
            s.checked = _checked() != 0;
        }
        return s;
    }

    QStringList actionNames() const override {
        return QStringList(pressAction()) + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        // click() emits the button's signals as a real press would, so the program needs no second
        // path for screen readers. A press on a disabled button goes to the base class, which does
        // not click it.
        if (action == pressAction() && widget()->isEnabled())
            static_cast<QPushButton*>(widget())->click();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    std::function<QString()> _name;
    std::function<int()> _checked;
};

// A control with a number in a range: the length stepper (a spin box) and the strength meter
// (a progress bar).
class RangeControl : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    // An empty `set_value` makes the control read-only. The limits are only reported to the
    // reader; they are not applied to the value here.
    RangeControl(QWidget* widget, QAccessible::Role role, QString caption, std::function<int()> value,
                 std::function<void(int)> set_value, int minimum, int maximum)
        : QAccessibleWidget(widget, role), _caption(std::move(caption)), _value(std::move(value)),
          _set_value(std::move(set_value)), _minimum(minimum), _maximum(maximum) {}

    // Qt finds the value methods only through this call. The cast matters because the class has
    // two bases: the pointer must be moved to the value interface before it becomes a void
    // pointer.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return QStringLiteral("%1, %2").arg(_caption).arg(_value());
        if (t == QAccessible::Value)
            return QString::number(_value());
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return _value(); }
    void setCurrentValue(const QVariant& value) override {
        // Without a setter, as for the strength meter, a request to change the value is dropped.
        if (_set_value)
            _set_value(value.toInt());
    }
    QVariant maximumValue() const override { return _maximum; }
    QVariant minimumValue() const override { return _minimum; }
    QVariant minimumStepSize() const override { return 1; }

private:
    QString _caption;
    std::function<int()> _value;
    std::function<void(int)> _set_value;
    int _minimum;
    int _maximum;
};

class ScanStatus : public QAccessibleWidget {
public:
    explicit ScanStatus(ScanIndicator* indicator) : QAccessibleWidget(indicator, QAccessible::Indicator) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return QStringLiteral("Integrity scan status, ") +
                   scan_status_words(static_cast<ScanIndicator*>(widget())->status());
        return QAccessibleWidget::text(t);
    }
};

// Qt takes ownership of the returned interface and caches it for the object, so the connection
// below is not repeated at every query. Null tells Qt that the object is none of ours, and it goes
// on to look for another interface. The class name is ignored, since the casts find the type.
QAccessibleInterface* interface_for(const QString&, QObject* object) {
    if (auto* power = qobject_cast<PowerBtn*>(object))
        return new PaintedButton(
            power, [power] { return QStringLiteral("Integrity scan, ") + (power->active() ? "on" : "off"); },
            [power] { return power->active() ? 1 : 0; });
    if (auto* generate = qobject_cast<GenChargeBtn*>(object))
        return new PaintedButton(generate, [] { return QStringLiteral("Generate password"); });
    if (auto* gear = qobject_cast<GearButton*>(object))
        return new PaintedButton(gear, [] { return QStringLiteral("Settings"); });
    if (auto* notes = qobject_cast<NoteButton*>(object))
        return new PaintedButton(notes, [] { return QStringLiteral("Secure Notes"); });
    if (auto* stepper = qobject_cast<LengthStepper*>(object)) {
        // The value changes by the arrows and keys; screen readers hear of each change.
        QObject::connect(stepper, &LengthStepper::valueChanged, stepper, [stepper](int value) {
            QAccessibleValueChangeEvent change(stepper, value);
            QAccessible::updateAccessibility(&change);
        });
        return new RangeControl(
            stepper, QAccessible::SpinBox, QStringLiteral("Password length"),
            [stepper] { return stepper->value(); }, [stepper](int value) { stepper->setValue(value); },
            LengthStepper::MIN_VAL, LengthStepper::MAX_VAL);
    }
    // The empty braces are the missing setter: the strength follows from the password and cannot
    // be set.
    if (auto* meter = qobject_cast<StrengthMeter*>(object))
        return new RangeControl(
            meter, QAccessible::ProgressBar, QStringLiteral("Password strength"),
            [meter] { return meter->value(); }, {}, 0, 100);
    if (auto* scan = qobject_cast<ScanIndicator*>(object))
        return new ScanStatus(scan);
    return nullptr;
}

} // namespace

void install() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(interface_for);
}

void state_changed(QWidget* control) {
    // `checked` marks which flag changed, not its new value; a reader asks state() for that. The
    // control must therefore hold its new state before this function is called.
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent state(control, changed);
    QAccessible::updateAccessibility(&state);
    // The name of a control such as the power button ends in on or off, so it changes along with
    // the state.
    QAccessibleEvent name(control, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&name);
}

} // namespace ui::accessible_controls
