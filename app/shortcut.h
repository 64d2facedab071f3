#pragma once

namespace app {

// Makes the desktop shortcut QuillVane.lnk on Windows when it does not exist yet; elsewhere it does
// nothing. Never reports a failure: a missing desktop or a refused write only means no shortcut.
void _create_shortcut();

} // namespace app
