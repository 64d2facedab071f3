/*
 * Keeps the current unique owner of a well-known bus name and compares message senders with it. A
 * service watcher reports changes, and a single GetNameOwner call supplies the starting value.
 * Until an owner is known, and after the name is released, no message passes sent().
 */
#include "app/lock_events/name_owner.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>

namespace app::lock_events {

NameOwner::NameOwner(const QDBusConnection& bus, const QString& name, QObject* parent) : QObject(parent) {
    if (!bus.isConnected())
        return;
    auto* watcher = new QDBusServiceWatcher(name, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& owner) {
                // Set even when the new owner is empty, since an empty _owner alone cannot tell a
                // released name from an unanswered question.
                _changed_meanwhile = true;
                _set(owner);
            });
    // Asked without waiting: the bus may answer slowly, and the window must not wait for it.
    QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetNameOwner"));
    ask << name;
    auto* answer = new QDBusPendingCallWatcher(bus.asyncCall(ask), this);
    connect(answer, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        const QDBusPendingReply<QString> reply = *call;
        // If the watcher has already reported ":1.9", a late answer of ":1.5" is dropped. An
        // error, such as a name without an owner, leaves _owner as it is.
        if (!reply.isError() && !_changed_meanwhile)
            _set(reply.value());
        call->deleteLater();
    });
}

bool NameOwner::sent(const QDBusMessage& message) const {
    // Without known(), a message with an empty sender would match an empty owner.
    return known() && message.service() == _owner;
}

void NameOwner::_set(const QString& owner) {
    _owner = owner;
    emit changed();
}

} // namespace app::lock_events
