#pragma once

#include <QIcon>
#include <QObject>
#include <memory>

namespace ui {
class Dashboard;
}

namespace app {

// The main window built while the master password is checked on a worker, a step at a time between
// the login window's own events: built; laid out and painted once off screen; its list's rows
// made. The unlock then only has to open and show it. A step that fails leaves the window to be
// built at the unlock, which tells the failure.
class MainWindowAhead : public QObject {
public:
    explicit MainWindowAhead(const QIcon& icon);
    ~MainWindowAhead() override;

    // The window, not yet open, as far as its steps came; built now when none had run. Throws what
    // building it throws.
    std::unique_ptr<ui::Dashboard> take();

private:
    QIcon _icon;
    std::unique_ptr<ui::Dashboard> _window;

    void _build();
    void _prepare();
    void _prepare_rows();
};

} // namespace app
