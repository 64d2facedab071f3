/*
 * Follows one login session and holds a sleep inhibitor, using only asynchronous calls so that the
 * caller's thread never waits for an answer. Construction starts the owner lookup, the session
 * lookup and the inhibitor request, whose answers may come in any order. Signals from the bus
 * count only once the owner is known and matches their sender. The hold goes through a cycle:
 * taken while wanted, given up after going_to_sleep has been emitted, asked for again on waking.
 */
#include "app/lock_events/login_manager.h"

#include "app/lock_events/name_owner.h"
#include "app/lock_events/switches.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>
#include <functional>

namespace app::lock_events {

namespace {

const QString SERVICE = QStringLiteral("org.freedesktop.login1");
const QString MANAGER_PATH = QStringLiteral("/org/freedesktop/login1");
const QString MANAGER = QStringLiteral("org.freedesktop.login1.Manager");
const QString SESSION = QStringLiteral("org.freedesktop.login1.Session");
const QString PROPERTIES = QStringLiteral("org.freedesktop.DBus.Properties");

QDBusMessage manager_call(const QString& method) {
    return QDBusMessage::createMethodCall(SERVICE, MANAGER_PATH, MANAGER, method);
}

// Sends without waiting and hands the answer to `done` (not called for an error).
void ask(const QDBusConnection& bus, const QDBusMessage& call, QObject* context,
         std::function<void(const QDBusMessage&)> done, std::function<void()> failed = {}) {
    // The watcher is a child of the context and the connection is bound to it, so neither callback
    // runs once the context is destroyed. That is what lets callers capture this.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [done = std::move(done), failed = std::move(failed)](QDBusPendingCallWatcher* w) {
                         const QDBusMessage reply = w->reply();
                         // Deleted later because the watcher is still emitting finished at this
                         // point.
                         w->deleteLater();
                         if (reply.type() == QDBusMessage::ReplyMessage)
                             done(reply);
                         else if (failed)
                             failed();
                     });
}

} // namespace

LoginManagerWatch::LoginManagerWatch(const QDBusConnection& bus, const QString& session_id, QObject* parent)
    : QObject(parent), _bus(bus) {
    // Created even on a disconnected bus, because found() and the slots use it without a null
    // check.
    _owner = new NameOwner(bus, SERVICE, this);
    if (!bus.isConnected())
        return;
    // The empty service name accepts any sender; the slot does the check, so the subscription
    // stays valid when the manager restarts under a new unique name.
    _bus.connect(QString(), MANAGER_PATH, MANAGER, QStringLiteral("PrepareForSleep"), this,
                 SLOT(_on_prepare_for_sleep(QDBusMessage)));
    _find_session(session_id);
    _take_sleep_hold();
}

bool LoginManagerWatch::found() const {
    return _owner->known() && !_session_path.isEmpty();
}

// An empty id goes straight to the process id lookup; any other id is tried first, and an error
// answer falls back to that lookup.
void LoginManagerWatch::_find_session(const QString& session_id) {
    const auto by_pid = [this] {
        QDBusMessage call = manager_call(QStringLiteral("GetSessionByPID"));
        // The cast fixes the D-Bus type: the method takes a 32-bit unsigned integer, while
        // applicationPid() returns a 64-bit one.
        call << static_cast<uint>(QCoreApplication::applicationPid());
        ask(_bus, call, this, [this](const QDBusMessage& reply) {
            _use_session(qdbus_cast<QDBusObjectPath>(reply.arguments().value(0)).path());
        });
    };
    if (session_id.isEmpty())
        return by_pid();
    QDBusMessage call = manager_call(QStringLiteral("GetSession"));
    call << session_id;
    // An id the manager no longer knows: our process still belongs to some session.
    ask(
        _bus, call, this,
        [this](const QDBusMessage& reply) {
            _use_session(qdbus_cast<QDBusObjectPath>(reply.arguments().value(0)).path());
        },
        by_pid);
}

void LoginManagerWatch::_use_session(const QString& path) {
    // The first path found is kept. Connecting again would deliver each signal more than once.
    if (path.isEmpty() || !_session_path.isEmpty())
        return;
    _session_path = path;
    // Only our own session's path: another user's session locking is none of ours.
    _bus.connect(QString(), path, SESSION, QStringLiteral("Lock"), this, SLOT(_on_lock(QDBusMessage)));
    _bus.connect(QString(), path, PROPERTIES, QStringLiteral("PropertiesChanged"), this,
                 SLOT(_on_properties(QDBusMessage)));
}

void LoginManagerWatch::_on_lock(const QDBusMessage& message) {
    if (!_stopped && _owner->sent(message))
        emit screen_locked();
}

void LoginManagerWatch::_on_properties(const QDBusMessage& message) {
    const QVariantList args = message.arguments();
    if (_stopped || !_owner->sent(message) || args.size() < 2 || args.at(0).toString() != SESSION)
        return;
    const QVariantMap changed = qdbus_cast<QVariantMap>(args.at(1));
    // A property missing from the map matches neither value, so an update that leaves out Active
    // is not read as Active being false. For example, {LockedHint: true} and {Active: false}
    // report a lock, while {LockedHint: false} and {Active: true} do not.
    const auto says = [&changed](const char* name, bool value) {
        const auto it = changed.find(QLatin1String(name));
        return it != changed.end() && it->toBool() == value;
    };
    if (says("LockedHint", true) || says("Active", false))
        emit screen_locked();
}

void LoginManagerWatch::_on_prepare_for_sleep(const QDBusMessage& message) {
    if (_stopped || !_owner->sent(message))
        return;
    // True comes before sleep and false after waking. It is stored first because
    // _take_sleep_hold() goes through _wants_sleep_hold(), which refuses while _sleeping is set.
    _sleeping = message.arguments().value(0).toBool();
    if (!_sleeping) {
        _take_sleep_hold();
        return;
    }
    emit going_to_sleep();
    // The lock (if one was wanted) is done: sleep may go on.
    _give_up_sleep_hold();
}

bool LoginManagerWatch::_wants_sleep_hold() const {
    return !_stopped && !_sleeping && wanted(core::vault::Switch::lock_before_sleep);
}

void LoginManagerWatch::refresh() {
    if (_wants_sleep_hold())
        _take_sleep_hold();
    else
        _give_up_sleep_hold();
}

void LoginManagerWatch::stop() {
    // Set before the hold is dropped, so that an Inhibit answer still on its way finds the hold
    // unwanted and is discarded.
    _stopped = true;
    _give_up_sleep_hold();
}

void LoginManagerWatch::_take_sleep_hold() {
    // Does nothing when a hold exists or a request is under way, so repeated calls to refresh()
    // never pile up inhibitors.
    if (!_bus.isConnected() || _inhibitor.isValid() || _asking_inhibit || !_wants_sleep_hold())
        return;
    _asking_inhibit = true;
    QDBusMessage call = manager_call(QStringLiteral("Inhibit"));
    // A "delay" inhibitor postpones sleep only for a limited time, and it lasts as long as the
    // returned descriptor stays open.
    call << QStringLiteral("sleep") << QStringLiteral("QuillVane")
         << QStringLiteral("Lock the vault before sleep") << QStringLiteral("delay");
    ask(
        _bus, call, this,
        [this](const QDBusMessage& reply) {
            // Cleared on success and failure alike; otherwise one failed request would block every
            // later one.
            _asking_inhibit = false;
            // The answer may come after the need for it went (a lock, sleep, the switch off):
            // letting it go out of scope closes it.
            const auto fd = qdbus_cast<QDBusUnixFileDescriptor>(reply.arguments().value(0));
            if (_wants_sleep_hold())
                _inhibitor = fd;
        },
        [this] { _asking_inhibit = false; });
}

// Harmless when nothing is held. A request under way is not cancelled here; its answer checks the
// need again.
void LoginManagerWatch::_give_up_sleep_hold() {
    _inhibitor = QDBusUnixFileDescriptor(); // closes our copy, the last one
}

} // namespace app::lock_events
