#pragma once

#include <QSize>
#include <QString>

class QAbstractScrollArea;
class QApplication;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The look of the mobile program: dark like the desktop window, with every control big enough
// for a finger on a phone held upright.
namespace phone {

// Logical size of the window on a desktop (on a phone the window fills the screen).
inline constexpr QSize PHONE_SIZE{400, 800};
// Height of every button, field and list row a finger aims at (about 9 mm on a phone).
inline constexpr int TOUCH_TARGET = 56;
inline constexpr int MARGIN = 16;
inline constexpr int SPACING = 12;

// The application-wide style sheet.
QString touch_style_sheet();
void apply_touch_style(QApplication& app);

// Gives a widget one of the looks of the style sheet: "title", "heading", "caption", "hint", "status" (a
// problem), "notice", "output", "primary" (the main button of a screen), "tab". Set before the
// widget is first shown.
void set_role(QWidget* widget, const char* role);

// A button of finger height named `name`, with a look of its own when `role` is given.
QPushButton* touch_button(const QString& text, const QString& name, const char* role = nullptr);
// A text field of finger height named `name`.
QLineEdit* touch_field(const QString& placeholder, const QString& name);
// A wrapping line of text in one of the roles above ("status", "notice"), named `name`.
QLabel* message_line(const char* role, const QString& name = {});
// A press and drag anywhere in the area scrolls it, and a flick keeps it going, as a finger expects;
// a tap without a drag still reaches what lies under it.
void kinetic_scroll(QAbstractScrollArea* area);
// A small capital caption above a group of controls.
QLabel* caption(const QString& text);

} // namespace phone
