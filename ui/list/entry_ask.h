#pragma once

namespace ui::list {

// What the user asked a row to do with its entry. The row only says so; the panel that owns the
// list runs the dialog and the store call.
enum class EntryAsk { view, copy_user, copy_password, edit, move, remove };

} // namespace ui::list
