/*
 * Brings store errors to the user: in_box and in_line make displays over a window or a label, and
 * UserAction::_fail logs each error but displays only the action's first, through the registered
 * handler when the key is stale.
 */
#include "ui/action_guard.h"

#include "ui/dialogs/message_dialog.h"

#include <QLabel>
#include <QPointer>
#include <cstdio>

namespace ui {

ErrorDisplay in_box(QWidget* parent) {
    // QPointer turns null when the widget is destroyed, so a display that outlives its window does
    // nothing.
    return [window = QPointer<QWidget>(parent)](const QString& message) {
        if (window)
            tell(window, QStringLiteral("QuillVane"), message);
    };
}

ErrorDisplay in_line(QLabel* line) {
    return [line = QPointer<QLabel>(line)](const QString& message) {
        if (line)
            line->setText(message);
    };
}

void report_error(const QString& message) {
    std::fprintf(stderr, "QuillVane: %s\n", message.toLocal8Bit().constData());
    std::fflush(stderr);
}

namespace {

StaleKeyHandler& stale_key_handler() {
    static StaleKeyHandler handler;
    return handler;
}

} // namespace

void on_stale_key(StaleKeyHandler handler) {
    stale_key_handler() = std::move(handler);
}

void UserAction::_fail(const core::StoreError& error) {
    const QString message = error.message();
    report_error(message);
    if (_failed)
        return; // the user has seen this action's first failure already
    _failed = true;
    // Without a registered handler, a stale key falls through to the action's own display.
    if (error.key_is_stale() && stale_key_handler())
        stale_key_handler()(message); // the window locks; the user is told over the login
    else if (_display)
        _display(message);
}

} // namespace ui
