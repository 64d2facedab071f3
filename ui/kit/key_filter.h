#pragma once

#include <QList>
#include <functional>

class QObject;

namespace ui {

// Runs `action` when one of `keys` is pressed in `watched`, for as long as `watched` lives. The key
// goes no further when `action` returns true; otherwise it is handled as usual.
void on_keys(QObject* watched, QList<int> keys, std::function<bool()> action);

} // namespace ui
