#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

class QDBusMessage;

namespace app::lock_events {

// The unique bus name that owns a well-known name now, followed as it changes. A signal counts
// only when its sender is that owner: anyone on the bus can send a signal naming any path.
class NameOwner : public QObject {
    Q_OBJECT
public:
    NameOwner(const QDBusConnection& bus, const QString& name, QObject* parent);

    bool known() const { return !_owner.isEmpty(); }
    bool sent(const QDBusMessage& message) const;

signals:
    void changed();

private:
    QString _owner;
    // A change seen before the first answer came makes that answer stale.
    bool _changed_meanwhile = false;

    void _set(const QString& owner);
};

} // namespace app::lock_events
