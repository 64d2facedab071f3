#pragma once

class QWidget;

// What screen readers learn about the custom-painted controls through Qt's accessibility
// interface: a name that carries the state ("Integrity scan, on", "Password length, 16"), the
// role of the standard control each stands for, the value of the stepper and the meter, and the
// press action of the buttons.
namespace ui::accessible_controls {

// Registers the interfaces with Qt; a second call does nothing.
void install();

// Tells listening screen readers that a control's state (and so its name) changed.
void state_changed(QWidget* control);

} // namespace ui::accessible_controls
