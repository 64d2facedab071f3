/*
 * Prepares the main window in steps chained by zero-delay timers, so the event loop gets a turn
 * between them. take() may come between steps and moves the window out; the preparing steps
 * therefore check for null first.
 */
#include "app/main_window_ahead.h"

#include "ui/list/vault_list_view.h"
#include "ui/main_window/dashboard.h"

#include <QTimer>
#include <exception>

namespace app {

MainWindowAhead::MainWindowAhead(const QIcon& icon) : _icon(icon) {
    // With this as context, a pending step is dropped when the object is destroyed.
    QTimer::singleShot(0, this, &MainWindowAhead::_build);
}

// Defined here because unique_ptr needs the complete ui::Dashboard type to delete it.
MainWindowAhead::~MainWindowAhead() = default;

std::unique_ptr<ui::Dashboard> MainWindowAhead::take() {
    if (!_window)
        return std::make_unique<ui::Dashboard>(ui::Dashboard::Unopened{}, _icon);
    return std::move(_window);
}

void MainWindowAhead::_build() {
    try {
        _window = std::make_unique<ui::Dashboard>(ui::Dashboard::Unopened{}, _icon);
    } catch (const std::exception&) {
        return; // built again at the unlock, which tells why it failed
    }
    QTimer::singleShot(0, this, &MainWindowAhead::_prepare);
}

void MainWindowAhead::_prepare() {
    if (!_window)
        return;
    _window->prepare_first_paint();
    QTimer::singleShot(0, this, &MainWindowAhead::_prepare_rows);
}

void MainWindowAhead::_prepare_rows() {
    if (_window)
        _window->vault_list->prepare_rows();
}

} // namespace app
