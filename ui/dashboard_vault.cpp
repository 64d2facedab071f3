// Placeholder bodies until the vault list is built.
#include "ui/dashboard.h"

namespace ui {

void Dashboard::_build_vault_panel(QVBoxLayout*) {}
void Dashboard::_refresh_vault() {}
void Dashboard::_create_new_vault() {}
void Dashboard::_import_vault() {}
void Dashboard::_export_vault() {}

} // namespace ui
