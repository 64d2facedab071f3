#pragma once

#include <QString>
#include <stdexcept>

namespace core {

// The one failure of the store: a file that does not parse or open, or a write that failed.
// User actions catch it at their boundary (see ui/action_guard.h).
class StoreError : public std::runtime_error {
public:
    enum class Kind {
        failure,
        // The held storage key no longer belongs to the data folder: the master password was
        // changed (or the vault wiped) by another process. Nothing was written; the window
        // should lock so that the user unlocks with the present password.
        stale_key,
    };

    explicit StoreError(const QString& message, Kind kind = Kind::failure)
        : std::runtime_error(message.toStdString()), _kind(kind) {}
    QString message() const { return QString::fromStdString(what()); }
    Kind kind() const { return _kind; }
    bool key_is_stale() const { return _kind == Kind::stale_key; }

private:
    Kind _kind;
};

} // namespace core
