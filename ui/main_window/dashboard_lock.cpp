// Guarding the unlocked window: activity, the idle lock with its countdown, the lock itself, the
// dialogs of the title bar, and the power button's integrity scan.
#include "app/lock_events/lock_watch.h"
#include "core/clock.h"
#include "core/folder_trust.h"
#include "core/store.h"
#include "core/store_error.h"
#include "core/vault_entries.h"
#include "core/vault_settings.h"
#include "ui/dialogs/note_dialog.h"
#include "ui/dialogs/settings_dialog.h"
#include "ui/kit/action_guard.h"
#include "ui/kit/dialog_countdown.h"
#include "ui/kit/dialog_run.h"
#include "ui/kit/frame_clock.h"
#include "ui/kit/settings.h"
#include "ui/look/card_border.h"
#include "ui/look/periods.h"
#include "ui/look/styles/dashboard.h"
#include "ui/main_window/dashboard.h"
#include "ui/main_window/sync_watch.h"
#include "ui/widgets/eq_widget.h"
#include "ui/widgets/power_btn.h"
#include "ui/widgets/scan_indicator.h"

#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace ui {

namespace {

constexpr double WARN_SECONDS = 30;
constexpr double RED_SECONDS = 10;

// Restyling re-polishes the widget, so a look that did not change is not set again.
void set_look(QLabel* label, const QString& style) {
    if (label->styleSheet() != style)
        label->setStyleSheet(style);
}

} // namespace

void Dashboard::_activity() {
    _last_activity = core::clock::now();
    if (_lock_warned)
        _end_lock_warning(settings().blood() ? look::dashboard::BLOOD_CARD : QString());
}

// The minutes come from the settings held in memory, which follow the file: the tick reads nothing.
void Dashboard::_tick_auto_lock() {
    const int minutes = settings().auto_lock_minutes();
    if (minutes <= 0) {
        if (_lock_warned)
            _end_lock_warning(QString());
        return;
    }
    const double idle = core::clock::now() - _last_activity;
    const double remaining = std::max(0.0, std::trunc(minutes * 60.0 - idle));
    if (remaining <= 0) {
        _end_lock_warning(QString());
        _logout();
        return;
    }
    if (remaining <= WARN_SECONDS) {
        _lock_warned = true;
        const QString text = QStringLiteral("  Locking in %1s").arg(static_cast<int>(remaining));
        const bool red = remaining <= RED_SECONDS;
        const QString& label_look =
            red ? look::dashboard::LOCK_COUNTDOWN_RED : look::dashboard::LOCK_COUNTDOWN_AMBER;
        _lock_countdown_lbl->setText(text);
        set_look(_lock_countdown_lbl, label_look);
        _lock_countdown_lbl->show();
        show_dialog_countdown(this, text, label_look, red);
        // The warning border holds: the border cycle pauses until the warning ends.
        _border_timer->stop();
        _set_card_style(red ? look::dashboard::RED_CARD : look::dashboard::AMBER_CARD);
        return;
    }
    if (_lock_warned) // the idle time was lengthened during the warning
        _end_lock_warning(QString());
}

void Dashboard::_end_lock_warning(const QString& card_style) {
    _lock_warned = false;
    _lock_countdown_lbl->hide();
    _lock_countdown_lbl->clear();
    hide_dialog_countdown(this);
    _set_card_style(card_style);
    _border_timer->start(); // in the "blood" theme its tick does nothing
}

void Dashboard::_logout() {
    if (_locked)
        return;
    _locked = true;
    // Before the key goes: no worker reads it any longer, and none writes after the lock.
    _workers.stop_all();
    for (QTimer* timer : findChildren<QTimer*>())
        timer->stop(); // the idle, scan, clipboard and border ticks and every animation of the window
    emit locked(_keep_unsaved_work());
    // Only now may sleep go on: the lock is done.
    _lock_watch->stop();
}

QString Dashboard::_keep_unsaved_work() {
    QStringList kept;
    for (NoteDialog* notes : findChildren<NoteDialog*>())
        if (const std::optional<QString> title = notes->keep_unsaved())
            kept.append(*title);
    if (kept.isEmpty())
        return QString();
    return QStringLiteral("QuillVane locked while a note had unsaved changes. They were saved in the "
                          "note \u201c%1\u201d.")
        .arg(kept.join(QStringLiteral("\u201d, \u201c")));
}

void Dashboard::_open_settings() {
    auto* dialog = new SettingsDialog(this, _lock_watch->screen_lock_sources());
    connect(dialog, &SettingsDialog::lock_switch_changed, _lock_watch, &app::lock_events::LockWatch::refresh);
    // A new idle time counts from the moment it is chosen, not from the last input before it.
    connect(dialog, &SettingsDialog::auto_lock_chosen, this, &Dashboard::_activity);
    run_dialog(dialog, [this](int result) {
        if (result == SettingsDialog::WIPED)
            _logout();
    });
}

void Dashboard::_open_notes() {
    run_dialog(new NoteDialog(this));
}

void Dashboard::_toggle_power() {
    power->toggle();
    const bool on = power->active();
    eq->set_on(on);
    if (on) {
        _scan_dot->show();
        _scan_lbl->show();
        _scan_dot->set_scanning(true);
        _scan_dot->set_status(QStringLiteral("scanning"));
        _scan_lbl->setText(QStringLiteral("Scanning..."));
        set_look(_scan_lbl, look::dashboard::SCAN_RUNNING);
        _scan_timer->start(period::SCAN_MS);
        _run_scan();
    } else {
        _scan_timer->stop();
        _scan_dot->set_scanning(false);
        _scan_dot->set_status(QStringLiteral("idle"));
        _scan_dot->hide();
        _scan_lbl->hide();
    }
}

void Dashboard::_run_scan() {
    // A key gone stale (the password changed in another window) is no tampering: the stale-key
    // handler locks the window instead. Other failures are left to the check itself.
    UserAction(ErrorDisplay()).run([] { core::store::check_key_is_current(); });
    // Files still arriving from another computer are judged once the folder has settled (the
    // settled change scans again).
    if (_locked || (core::store::in_synced_folder() && _sync_watch->settling()))
        return;
    if (!QFileInfo::exists(core::vault::VAULT_FILE())) {
        _scan_dot->set_status(QStringLiteral("ok"));
        _scan_lbl->setText(QStringLiteral("Vault empty"));
        set_look(_scan_lbl, look::dashboard::SCAN_GOOD);
        return;
    }
    const bool intact = core::vault::check_integrity();
    _scan_dot->set_status(QLatin1String(intact ? "ok" : "warn"));
    _scan_lbl->setText(QLatin1String(intact ? "Verified" : "Tamper detected!"));
    set_look(_scan_lbl, intact ? look::dashboard::SCAN_GOOD : look::dashboard::SCAN_TAMPER);
}

} // namespace ui
