/*
 * Static forwarders that hand tests the private widgets, timers and flags of a Dashboard, or run
 * one of its private steps at once, without waiting for a timer or a click. Nothing is stored
 * here: a step acts on the window passed in, and a later getter reads back what it left there. The
 * pointers are the window's own objects, so callers must not delete them.
 */
#pragma once

// Reach into the main window from the tests, benchmarks and picture tools (a friend of Dashboard).

#include "ui/kit/clipboard.h"
#include "ui/kit/frame_clock.h"
#include "ui/main_window/dashboard.h"
#include "ui/widgets/copy_flash_overlay.h"
#include "ui/widgets/gear_button.h"
#include "ui/widgets/glow_card.h"
#include "ui/widgets/note_button.h"
#include "ui/widgets/scan_indicator.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace ui {

// Friendship goes to this exact class in this namespace and is not inherited, so renaming it,
// moving it or reaching in from a subclass stops the tests from compiling.
class DashboardTestAccess {
public:
    // Title bar and frame
    static QPushButton* notes_button(const Dashboard& d) { return d._note_btn; }
    static QPushButton* settings_button(const Dashboard& d) { return d._gear_btn; }
    // The const reference protects only the pointer member, so a test may still click or change
    // the widget it gets.
    static GlowCard* card(const Dashboard& d) { return d._card; }
    static double hue(const Dashboard& d) { return d._border_hue; }
    // Tests whether a drag position is held, not its value, so a drag at (0, 0) counts too.
    static bool dragging(const Dashboard& d) { return d._drag.drag_pos().has_value(); }
    // One step of the border cycle, shown.
    static void tick_border(Dashboard& d) { d._border_timer->step_once(); }
    static void fade_step(Dashboard& d) { d._fade_in_step(); }
    static ui::Animation* border_timer(const Dashboard& d) { return d._border_timer; }

    // Generator panel
    static QLabel* hint(const Dashboard& d) { return d._str_hint; }
    static QPushButton* history_button(const Dashboard& d) { return d._hist_btn; }
    // The window is ignored: this timer belongs to the clipboard code, not to a Dashboard.
    static QTimer* clipboard_timer(const Dashboard&) { return clipboard::clear_timer(); }
    static CopyFlashOverlay* float_overlay(const Dashboard& d) { return d._float_overlay; }
    static CopyFlashOverlay* copy_flash(const Dashboard& d) { return d._copy_flash; }
    static void scramble(Dashboard& d, const QString& password) { d._scramble_text(password); }
    static void spawn(Dashboard& d, const QString& password) { d._spawn_float_chars(password); }
    static void toggle_power(Dashboard& d) { d._toggle_power(); }

    // Vault list
    static QLineEdit* search(const Dashboard& d) { return d._search; }
    // A copy of the label's text at this moment; read it again after a refresh.
    static QString count(const Dashboard& d) { return d._entry_count->text(); }
    static void refresh(Dashboard& d) { d._refresh_vault(); }
    static void create_new_vault(Dashboard& d) { d._create_new_vault(); }
    static void import_vault(Dashboard& d) { d._import_vault(); }
    static void export_vault(Dashboard& d) { d._export_vault(); }

    // Idle lock, integrity scan, settings
    static void idle_tick(Dashboard& d) { d._tick_auto_lock(); }
    static void activity(Dashboard& d) { d._activity(); }
    static QLabel* countdown(const Dashboard& d) { return d._lock_countdown_lbl; }
    static bool warned(const Dashboard& d) { return d._lock_warned; }
    static bool locked(const Dashboard& d) { return d._locked; }
    static void logout(Dashboard& d) { d._logout(); }
    static void open_settings(Dashboard& d) { d._open_settings(); }
    static QTimer* auto_lock_timer(const Dashboard& d) { return d._auto_lock_timer; }
    static QTimer* scan_timer(const Dashboard& d) { return d._scan_timer; }
    static ScanIndicator* scan_dot(const Dashboard& d) { return d._scan_dot; }
    static QLabel* scan_label(const Dashboard& d) { return d._scan_lbl; }

    // Update check
    static void check_update(Dashboard& d) { d._check_update(); }
};

} // namespace ui
