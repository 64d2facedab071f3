#pragma once

namespace ui::list {

// Lets screen readers name the vault list's headers and rows and tell their state ("Vault Work,
// 12 entries, collapsed"). Safe to call more than once.
void install_list_accessibility();

} // namespace ui::list
