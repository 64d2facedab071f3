// Placeholder bodies until the generator panel is built.
#include "ui/dashboard.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>

namespace ui {

// The builders hand back new objects without a parent, so the caller owns them until a layout or
// parent widget takes them; they set no member pointers.
QWidget* Dashboard::_build_control_card() { return new QWidget; }
QWidget* Dashboard::_build_power_row() { return new QWidget; }
QWidget* Dashboard::_build_output_frame() { return new QWidget; }
QGridLayout* Dashboard::_build_button_grid() { return new QGridLayout; }
QPushButton* Dashboard::_build_history_button() { return new QPushButton(QStringLiteral("History")); }
void Dashboard::_connect_generator_panel() {}
void Dashboard::_update_strength() {}
void Dashboard::_scramble_text(const QString&) {}
void Dashboard::_spawn_float_chars(const QString&) {}
void Dashboard::_clear_clipboard() {}
void Dashboard::_toggle_show() {}
void Dashboard::_show_history() {}
void Dashboard::generate() {}
void Dashboard::copy_pwd() {}
void Dashboard::save_pwd() {}
// QWidget's own handler ignores a key it has no use for, so the event goes on to the parent
// widget.
void Dashboard::keyPressEvent(QKeyEvent* event) { QWidget::keyPressEvent(event); }

} // namespace ui
