#pragma once

#include <QString>
#include <stdexcept>

namespace core {

// The one failure of the store: a file that does not parse or open, or a write that failed.
// User actions catch it at their boundary (see ui/action_guard.h).
class StoreError : public std::runtime_error {
public:
    explicit StoreError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

} // namespace core
