#pragma once

class QString;
class QWidget;

namespace ui {

// The idle lock's countdown shown again along the top edge of every dialog open over `window`,
// so that the warning is not hidden behind the dialog the user is working in. `look` is the
// countdown's label look, `red` whether it is in its last seconds.
void show_dialog_countdown(QWidget* window, const QString& text, const QString& look, bool red);

// Takes the countdown off every dialog over `window`.
void hide_dialog_countdown(QWidget* window);

} // namespace ui
