/*
 * Attaches a small event filter to the watched object, which is also its parent and so deletes it.
 */
#include "ui/kit/key_filter.h"

#include <QKeyEvent>
#include <QObject>

namespace ui {

namespace {

class KeyFilter : public QObject {
public:
    KeyFilter(QObject* watched, QList<int> keys, std::function<bool()> action)
        : QObject(watched), _keys(std::move(keys)), _action(std::move(action)) {
        watched->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        // The order matters: the cast holds only for a key press, and the action runs only for a
        // listed key, its result deciding whether the event stops here.
        return event->type() == QEvent::KeyPress && _keys.contains(static_cast<QKeyEvent*>(event)->key()) &&
               _action();
    }

private:
    QList<int> _keys;
    std::function<bool()> _action;
};

} // namespace

void on_keys(QObject* watched, QList<int> keys, std::function<bool()> action) {
    new KeyFilter(watched, std::move(keys), std::move(action));
}

} // namespace ui
