#pragma once

class QApplication;
class QWidget;

// Keyboard use of every window: a visible mark on the control that Tab (or Backtab or a
// shortcut) put the focus on, and Enter pressing a focused button where no dialog's own Enter
// rule applies (the main and login windows), as Space already does.
namespace ui::keyboard_focus {

// Installs both for the whole application; a second call does nothing.
void install(QApplication& application);

// The mark shown over `widget`, or nullptr when it has none.
QWidget* mark_of(const QWidget* widget);

} // namespace ui::keyboard_focus
