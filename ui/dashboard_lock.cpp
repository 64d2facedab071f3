// Placeholder bodies until the idle lock and the scan are built.
#include "ui/dashboard.h"

namespace ui {

void Dashboard::_activity() {}
void Dashboard::_tick_auto_lock() {}
void Dashboard::_logout() {}
void Dashboard::_open_settings() {}
void Dashboard::_open_notes() {}
void Dashboard::_toggle_power() {}
void Dashboard::_run_scan() {}

} // namespace ui
