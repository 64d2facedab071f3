#pragma once

#include "ui/kit/action_guard.h"

#include <QDialog>
#include <QString>
#include <functional>

class QHBoxLayout;
class QPushButton;
class QShowEvent;

namespace ui {

// Asks `text` over `parent` (the window, dialog or control that asks; the question is centred
// over its window) and returns at once. The window offers Cancel, the default and focused
// button, and `yes_label` ("Yes", "Discard", ...); `on_yes` runs only once the user has chosen
// `yes_label`. Cancel, Escape and Enter on Cancel do nothing, and neither does a lock that ends
// the question unanswered. Handlers hold what they use as run_dialog (dialog_run.h) says.
void ask(QWidget* parent, const QString& title, const QString& text, const QString& yes_label,
         std::function<void()> on_yes);

// Tells `text` over `parent` with one OK button and returns at once; `on_closed` (if any) runs
// once the user has closed the message, by OK, Enter or Escape, but not when a lock ends it.
void tell(QWidget* parent, const QString& title, const QString& text, std::function<void()> on_closed = {});

// Where a user action (action_guard.h) shows its error as a message over `parent`, opened
// without a nested event loop of its own, so that a lock can close it like any other dialog.
ErrorDisplay in_box(QWidget* parent);

// The window both of them show: a frameless dark card in the look of the other dialogs, its
// title as the caption, centred over the window that asked each time it is shown. The text is
// shown as given, never read as markup, wrapped at the card's width; a run without a break
// that is wider than the card is cut in its middle, and the whole text is then the tool tip.
// The text stands in the label named "messageText". Built anew for each use and run through
// dialog_run.h; accepted means Yes or OK.
class MessageDialog : public QDialog {
    Q_OBJECT
public:
    // The windows ask() and tell() run, for a caller that shows them itself (the pictures).
    // A question: Cancel then `yes_label`.
    static MessageDialog* question(QWidget* parent, const QString& title, const QString& text,
                                   const QString& yes_label);
    // A message: OK alone.
    static MessageDialog* message(QWidget* parent, const QString& title, const QString& text);

    // The text as it was given.
    const QString& text() const { return _text; }

protected:
    void showEvent(QShowEvent* event) override;
    // Follows the opener's window: a window manager may place a window that was just shown
    // (the main window right after an unlock) only after the question has been centred on it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MessageDialog(QWidget* parent, const QString& title, const QString& text);

    // Places the window in the middle of its opener's window (the screen when it has none), on
    // that screen: the toolkit centres a dialog on where it last placed the parent, which under a
    // window manager can be far from where the parent is.
    void _centre_over_opener();
    // Adds `button` to the row; a click ends the window with `result`.
    QPushButton* _add_button(QPushButton* button, DialogCode result);
    // The button Enter presses and the one that has the focus when the window opens.
    void _make_default(QPushButton* button);

    QString _text;
    QHBoxLayout* _buttons;
};

} // namespace ui
