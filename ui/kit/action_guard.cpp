#include "ui/kit/action_guard.h"

#include "core/error_report.h"

#include <QLabel>
#include <QPointer>

namespace ui {

ErrorDisplay in_line(QLabel* line) {
    return [line = QPointer<QLabel>(line)](const QString& message) {
        if (line)
            line->setText(message);
    };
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
    core::report_error(message);
    if (_failed)
        return; // the user has seen this action's first failure already
    _failed = true;
    if (error.key_is_stale() && stale_key_handler())
        stale_key_handler()(message); // the window locks; the user is told over the login
    else if (_display)
        _display(message);
}

} // namespace ui
