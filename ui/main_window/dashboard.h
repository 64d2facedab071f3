#pragma once

#include "core/formats/import_plan.h"
#include "core/password_generator.h"
#include "core/vault_entries.h"
#include "ui/kit/key_workers.h"
#include "ui/kit/window_drag.h"

#include <QIcon>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

class QCheckBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QVBoxLayout;

namespace app::lock_events {
class LockWatch;
}

namespace ui {

class Animation;
class CopyFlashOverlay;
class EQWidget;
class GearButton;
class GenChargeBtn;
class GlowCard;
class LengthStepper;
class NoteButton;
class PowerBtn;
class ScanIndicator;
class StrengthMeter;
class SyncWatch;
class VaultActions;
namespace list {
class VaultListView;
}

// The main window. Its parts live in separate files:
//   dashboard.cpp            construction order, window events, fade-in, dragging
//   dashboard_frame.cpp      title bar, body layout map, card border tick, small widget makers
//   dashboard_generator.cpp  generator panel (strength, generate, reveal, copy, show, history)
//   dashboard_generator_layout.cpp  generator panel widgets, their looks and connections
//   dashboard_vault.cpp      vault list panel (refresh, search, new vault, import, export)
//   main_window/vault_actions.cpp  what the list's rows and headers ask for: dialogs, store calls
//   dashboard_lock.cpp       activity, idle lock, logout, settings, notes, power and scan
//   dashboard_update.cpp     update check and update dialog
class Dashboard : public QWidget {
    Q_OBJECT
public:
    // Built and opened at once: the storage key is held.
    explicit Dashboard(const QIcon& icon = QIcon());
    // Built but not open, while the master password is still being checked: it reads nothing of
    // the store, watches neither the idle time nor the screen lock, and is not shown. open()
    // follows once the key is held; otherwise the window is discarded.
    struct Unopened {};
    Dashboard(Unopened, const QIcon& icon);
    ~Dashboard() override;

    // Lays the unopened window out and paints it once off screen, so that its styles, fonts and
    // pictures are ready when it shows.
    void prepare_first_paint();
    // Opens the store, lists the vault and starts the idle lock and the lock, sync and update
    // watches. Throws StoreError when the store does not open.
    void open();

    // ---- frame: title bar, card, panels, theme ----
    core::PasswordGenerator generator;
    core::vault::Vault vault{core::vault::Vault::Opening::later};

    // Applies a card style text of the "QWidget#dashCard{background:..;border:1px solid
    // ..;border-radius:..px;}" form (or empty for none). The card paints it itself, so no subtree is
    // restyled.
    void _set_card_style(const QString& style);
    QString _card_style() const;

    // ---- generator panel ----
    EQWidget* eq = nullptr;
    LengthStepper* len_sl = nullptr;
    QCheckBox* upper = nullptr;
    QCheckBox* numbers = nullptr;
    QCheckBox* symbols = nullptr;
    QLabel* str_lbl = nullptr;
    QLabel* str_val_lbl = nullptr;
    StrengthMeter* str_bar = nullptr;
    PowerBtn* power = nullptr;
    QLineEdit* output = nullptr;
    StrengthMeter* str_bar2 = nullptr;
    GenChargeBtn* gen_btn = nullptr;
    QPushButton* copy_btn = nullptr;
    QPushButton* save_btn = nullptr;
    QPushButton* show_btn = nullptr;

    void generate();
    void copy_pwd();
    void save_pwd();

    // Locks at once, as the idle lock does (the held key went stale, the screen locked, say).
    void lock() { _logout(); }

    // ---- vault list ----
    // The scrolled list of vault headers and entry rows (only those on screen are widgets).
    list::VaultListView* vault_list = nullptr;

signals:
    // The window has locked itself (idle time out, or a wipe in the settings): its timers are
    // stopped and it waits to be closed and discarded by whoever opened it. `notice` (or empty)
    // tells the user, after the next unlock, what the lock kept of their unsaved work.
    void locked(const QString& notice);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class DashboardTestAccess;

    // ---- frame (dashboard.cpp, dashboard_frame.cpp) ----
    WindowDrag _drag{54}; // the 8 px margin and the 46 px title bar
    QIcon _icon;
    GlowCard* _card = nullptr;
    double _border_hue = 0.0;
    Animation* _border_timer = nullptr;
    // The theme the window shows, so that only a change of it restyles anything.
    QString _shown_theme;
    int _fade_step = 0;
    QFrame* _left_panel = nullptr;
    QFrame* _right_panel = nullptr;

    QWidget* _build_title_bar();
    QWidget* _build_badge();
    QPushButton* _window_button(const QString& text, const QString& tooltip, const QString& hover);
    QWidget* _build_body();
    QFrame* _build_panel(int spacing);
    void _apply_theme_sheet();
    // A theme changed in the settings file shows at once: the card's glow and the style sheet.
    void _follow_theme();
    void _tick_border();
    void _show_border();
    void _fade_in_step();
    QWidget* _sec(const QString& text);
    QLabel* _lbl(const QString& text);
    QCheckBox* _cb(const QString& text);
    QPushButton* _abtn(const QString& text, bool grad = false, int height = 40);

    // ---- generator panel (dashboard_generator.cpp) ----
    QLabel* _str_hint = nullptr;
    CopyFlashOverlay* _copy_flash = nullptr;
    CopyFlashOverlay* _float_overlay = nullptr;
    QPushButton* _hist_btn = nullptr;
    // The password the newest reveal is settling on; empty once the field shows it.
    QString _reveal_target;

    // Pieces the body's layout map places (built by the generator panel).
    QWidget* _build_control_card();
    QWidget* _build_power_row();
    QWidget* _build_output_frame();
    QGridLayout* _build_button_grid();
    QPushButton* _build_history_button();
    void _connect_generator_panel();

    void _update_strength();
    void _scramble_text(const QString& password);
    // One step of the reveal: `step` of the ten scrambled frames, or the final password at ten.
    void _scramble_step(const QString& password, int step);
    // What Copy and Save to Vault take: the password the field shows or is settling on, never
    // the scrambled text of a reveal in progress.
    QString _settled_password() const;
    void _spawn_float_chars(const QString& password);
    void _toggle_show();
    void _show_history();
    // The history's pick goes into the field as it stands, any reveal stopped.
    void _show_picked(const QString& picked);

    // ---- vault list (dashboard_vault.cpp) ----
    QLineEdit* _search = nullptr;
    QLabel* _entry_count = nullptr;
    VaultActions* _vault_actions = nullptr;
    SyncWatch* _sync_watch = nullptr;
    // The next rebuild keeps the open vaults and the scroll position (a change from outside).
    bool _keep_list_view = false;

    // Adds the search row, the vault action row and the scroll area to the right panel.
    void _build_vault_panel(QVBoxLayout* right_layout);
    void _refresh_vault();
    void _create_new_vault();
    void _import_vault();
    // Writes what the user saw in the preview, on a worker behind the progress card.
    void _apply_import(std::shared_ptr<const core::formats::ImportPlan> plan);
    // One step of an import on a worker behind the progress card: `step` returns false when it
    // stopped early, and throws StoreError on failure, which is told; `done` runs once it succeeded.
    using ImportStep = std::function<bool(std::stop_token, const core::formats::ProgressFn&)>;
    void _run_import_step(const QString& status, ImportStep step, std::function<void()> done);
    void _export_vault();

    // ---- idle lock, integrity scan, dialogs (dashboard_lock.cpp) ----
    QTimer* _scan_timer = nullptr;
    double _last_activity = 0.0;
    bool _lock_warned = false;
    QTimer* _auto_lock_timer = nullptr;
    ScanIndicator* _scan_dot = nullptr;
    QLabel* _scan_lbl = nullptr;
    QLabel* _lock_countdown_lbl = nullptr;
    NoteButton* _note_btn = nullptr;
    GearButton* _gear_btn = nullptr;
    bool _locked = false;
    // The screen locking, the user switching away and sleep lock this window too.
    app::lock_events::LockWatch* _lock_watch = nullptr;
    // The threads that use the storage key (an import): stopped and joined by the lock, and by
    // the window's end before its dialogs go.
    KeyWorkers _workers;

    void _activity();
    void _tick_auto_lock();
    // Takes the countdown down (title bar and dialogs), gives the card `card_style` (or none) and
    // lets the border cycle run again.
    void _end_lock_warning(const QString& card_style);
    void _logout();
    // Saves what open dialogs hold unsaved (a note being written); the notice for the user.
    QString _keep_unsaved_work();
    void _open_settings();
    void _open_notes();
    void _toggle_power();
    void _run_scan();

    // ---- update check (dashboard_update.cpp) ----
    QPushButton* _update_btn = nullptr;
    std::optional<QString> _latest_version;

    void _check_update();
    void _open_update_dialog();
};

// Path of the style-sheet file of a theme ("styles.qss" or "styles_blood.qss").
QString _get_theme_qss(const QString& theme);

} // namespace ui
