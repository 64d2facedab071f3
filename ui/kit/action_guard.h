#pragma once

#include "core/store_error.h"

#include <QString>
#include <functional>
#include <utility>

class QLabel;
class QWidget;

namespace ui {

// Where a user action shows the store error that ended it.
using ErrorDisplay = std::function<void(const QString& message)>;

// The window's own error line: its text becomes the message, its look stays.
ErrorDisplay in_line(QLabel* line);

// Where an error that says the held key no longer belongs to the data folder goes (the master
// password was changed elsewhere): whoever owns the lock cycle locks, and tells the user with
// `message` afterwards. Without a handler it is shown like any other error.
using StaleKeyHandler = std::function<void(const QString& message)>;
void on_stale_key(StaleKeyHandler handler);

// One user action: every store error of its steps goes to standard error, and the first one is
// also shown to the user through the action's display. A failed step ends only that step; the
// caller decides (from run's result) whether the action goes on.
class UserAction {
public:
    explicit UserAction(ErrorDisplay display) : _display(std::move(display)) {}

    template <typename Step> bool run(Step&& step) {
        try {
            std::forward<Step>(step)();
            return true;
        } catch (const core::StoreError& error) {
            _fail(error);
            return false;
        }
    }

    bool failed() const { return _failed; }

private:
    ErrorDisplay _display;
    bool _failed = false;

    void _fail(const core::StoreError& error);
};

// A user action of one step. True when it completed.
template <typename Action> bool guarded(ErrorDisplay display, Action&& action) {
    return UserAction(std::move(display)).run(std::forward<Action>(action));
}

} // namespace ui
