#pragma once

#include <QObject>
#include <functional>

namespace ui {

// Calls `on_input` for every key press, mouse press, drag, wheel turn or touch in any window of
// the program (the main window, its dialogs and their questions alike), for as long as `owner`
// lives. Pointer moves without a button held are not input: a pointer resting over the window
// must not keep the vault open.
class InputWatch : public QObject {
public:
    InputWatch(QObject* owner, std::function<void()> on_input);
    ~InputWatch() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> _on_input;
};

} // namespace ui
