// Placeholder bodies until the update check is built.
#include "ui/dashboard.h"

namespace ui {

void Dashboard::_check_update() {}
void Dashboard::_open_update_dialog() {}

} // namespace ui
