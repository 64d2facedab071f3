/*
 * Places a top-level window from a saved rectangle and saves that rectangle again when the window
 * hides. restore reads the entry under _key, or centres the window when there is none, and then
 * fits the result to the free area; save writes under the same key. The key contains the window's
 * current screen, so each screen name and size has its own entry. fit_to_screen works apart from
 * this and stores nothing.
 */
#include "ui/kit/window_placement.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>
#include <QWidget>
#include <algorithm>

namespace ui {
namespace {

QScreen* screen_of(const QWidget* window) {
    if (QScreen* screen = window->screen())
        return screen;
    return QGuiApplication::primaryScreen();
}

// A settings key part made only of letters, digits, '-' and '_'.
QString key_part(QString text) {
    for (QChar& c : text)
        if (!c.isLetterOrNumber() && c != u'-' && c != u'_')
            c = u'_';
    return text.isEmpty() ? QStringLiteral("_") : text;
}

QRect centred(QSize size, const QRect& area) {
    QRect rect(QPoint(0, 0), size);
    rect.moveCenter(area.center());
    return rect;
}

// Moves `rect` inside `area` as far as it fits.
QRect kept_inside(QRect rect, const QRect& area) {
    // Shrinking comes first: with a rectangle wider than the area, the clamp below would get an
    // upper bound under its lower one. QRect's right() is left + width - 1, hence the + 1: in an
    // area 1920 wide starting at 0, a rectangle 800 wide gets a left edge of at most 1919 - 800 +
    // 1 = 1120.
    rect.setWidth(std::min(rect.width(), area.width()));
    rect.setHeight(std::min(rect.height(), area.height()));
    rect.moveLeft(std::clamp(rect.left(), area.left(), area.right() - rect.width() + 1));
    rect.moveTop(std::clamp(rect.top(), area.top(), area.bottom() - rect.height() + 1));
    return rect;
}

} // namespace

QRect available_area(const QWidget* window) {
    QScreen* screen = screen_of(window);
    return screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
}

void fit_to_screen(QWidget* window) {
    // A dialog is measured against its parent's screen, since it may not have been placed on one
    // itself yet.
    const QRect area = available_area(window->parentWidget() ? window->parentWidget() : window);
    const QSize wanted = window->sizeHint().expandedTo(window->minimumSize());
    if (wanted.width() <= area.width() && wanted.height() <= area.height())
        return;
    // The minimum has to come down before the resize, as Qt never makes a widget smaller than its
    // minimum size.
    window->setMinimumSize(window->minimumSize().boundedTo(area.size()));
    window->setMaximumSize(window->maximumSize().boundedTo(area.size()));
    window->resize(wanted.boundedTo(area.size()));
}

WindowPlacement::WindowPlacement(QWidget* window, const QString& name, QSize design_size)
    : QObject(window), _window(window), _name(name), _design_size(design_size) {
    window->installEventFilter(this);
}

QString WindowPlacement::settings_path() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString organisation = QCoreApplication::organizationName().isEmpty()
                                     ? QCoreApplication::applicationName()
                                     : QCoreApplication::organizationName();
    return QDir(folder).filePath(key_part(organisation) + QStringLiteral("/windows.ini"));
}

QString WindowPlacement::_key() const {
    QScreen* screen = screen_of(_window);
    const QSize screen_size = screen ? screen->size() : QSize();
    const QString screen_name = (screen ? screen->name() : QString()) +
                                QStringLiteral("-%1x%2").arg(screen_size.width()).arg(screen_size.height());
    // For example, host "pc.local" and screen "DP-1" of 1920 by 1080 give
    // "pc_local/DP-1-1920x1080/" and then the window's name.
    return key_part(QSysInfo::machineHostName()) + u'/' + key_part(screen_name) + u'/' + key_part(_name);
}

void WindowPlacement::restore() {
    const QRect area = available_area(_window);
    // Equal minimum and maximum mean a window of fixed size: it keeps that size, and only its
    // position is restored.
    const bool fixed = _window->minimumSize() == _window->maximumSize();
    if (!fixed) {
        _window->setMinimumSize(_design_size.boundedTo(area.size()));
        _window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    QSettings settings(settings_path(), QSettings::IniFormat);
    const QRect saved = settings.value(_key() + QStringLiteral("/geometry")).toRect();
    // A missing entry reads as a null rectangle, which is not valid, so a first start takes the
    // centred one.
    QRect wanted = saved.isValid() ? saved : centred(fixed ? _window->size() : _design_size, area);
    if (fixed)
        wanted.setSize(_window->size());
    wanted.setSize(wanted.size().expandedTo(_window->minimumSize()));
    // Runs last, so that a place saved under a different free area still ends up inside the
    // present one.
    wanted = kept_inside(wanted, area);
    _window->resize(wanted.size());
    _window->move(wanted.topLeft());
    // Set after the normal size and position, so that leaving the maximised state has them to go
    // back to.
    if (!fixed && settings.value(_key() + QStringLiteral("/maximised")).toBool())
        _window->setWindowState(_window->windowState() | Qt::WindowMaximized);
}

void WindowPlacement::save() const {
    QSettings settings(settings_path(), QSettings::IniFormat);
    const bool maximised = _window->isMaximized();
    settings.setValue(_key() + QStringLiteral("/maximised"), maximised);
    // A maximised or minimised window keeps the rectangle stored earlier, its last normal one.
    if (!maximised && !_window->isMinimized())
        settings.setValue(_key() + QStringLiteral("/geometry"), QRect(_window->pos(), _window->size()));
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event) {
    // A close, a lock and a minimise all hide the window first.
    if (watched == _window && event->type() == QEvent::Hide)
        save();
    return QObject::eventFilter(watched, event);
}

} // namespace ui
