/*
 * Chooses the screen savers whose activation means a lock on the current desktop and watches each
 * one's ActiveChanged signal. A signal is reported as locked only if it comes from the owner of
 * the saver's name and carries true.
 */
#include "app/lock_events/screen_saver.h"

#include "app/lock_events/name_owner.h"

#include <QDBusMessage>
#include <array>

namespace app::lock_events {

namespace {

constexpr std::array<SaverKind, 4> SAVERS{{
    {"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", "KDE", "KDE screen locker"},
    {"org.gnome.ScreenSaver", "/org/gnome/ScreenSaver", "GNOME", "GNOME screen saver"},
    {"org.mate.ScreenSaver", "/org/mate/ScreenSaver", "MATE", "MATE screen saver"},
    {"org.cinnamon.ScreenSaver", "/org/cinnamon/ScreenSaver", "X-Cinnamon", "Cinnamon screen saver"},
}};

} // namespace

// "ubuntu:GNOME" splits into two names and selects only the GNOME entry; an empty string selects
// nothing. Whole names are compared without regard to case, so "GNOME-Classic" alone does not
// match. Walking the table rather than the names keeps a repeated name from adding a saver twice.
std::vector<SaverKind> locking_savers(const QString& desktop) {
    const QStringList names = desktop.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    std::vector<SaverKind> found;
    for (const SaverKind& kind : SAVERS)
        if (names.contains(QLatin1String(kind.desktop), Qt::CaseInsensitive))
            found.push_back(kind);
    return found;
}

ScreenSaverWatch::ScreenSaverWatch(const QDBusConnection& bus, const SaverKind& kind, QObject* parent)
    : QObject(parent), _kind(kind) {
    const QString service = QString::fromLatin1(kind.service);
    _owner = new NameOwner(bus, service, this);
    // No sender in the rule: the sender is checked against the owner, who may change.
    QDBusConnection(bus).connect(QString(), QString::fromLatin1(kind.path), service,
                                 QStringLiteral("ActiveChanged"), this,
                                 SLOT(_on_active_changed(QDBusMessage)));
}

bool ScreenSaverWatch::found() const {
    return _owner->known();
}

void ScreenSaverWatch::_on_active_changed(const QDBusMessage& message) {
    const QVariantList args = message.arguments();
    // The isEmpty() test must come before first(), which is invalid on an empty list. A false
    // value, the saver ending, is ignored.
    if (_owner->sent(message) && !args.isEmpty() && args.first().toBool())
        emit locked();
}

} // namespace app::lock_events
