#pragma once

#include "core/vault_settings.h"
#include "ui/kit/window_drag.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace ui {

// The settings card: idle auto-lock, clipboard clearing, locking on the computer's own events and
// the update check, the master-password change, the activity log, and the wipe. Every change is stored at
// once; there is no OK step. It finishes with 0 when closed and WIPED after a confirmed wipe (the caller then
// locks).
class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int WIPED = 2;

    // `lock_sources` names what tells this desktop's screen lock (empty: nothing found).
    explicit SettingsDialog(QWidget* parent = nullptr, const QStringList& lock_sources = {});
    // The password fields are wiped: nothing typed into them outlives the dialog.
    ~SettingsDialog() override;

signals:
    // A new idle time was stored: the idle lock counts it from now.
    void auto_lock_chosen();
    // The screen-lock or sleep switch was flipped: the lock watch takes or gives up its hold.
    void lock_switch_changed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class SettingsDialogTestAccess;

    WindowDrag _drag{76}; // the 14 px margin and the 62 px header
    QComboBox* _lock_combo = nullptr;
    QPushButton* _clip_tog = nullptr;
    QPushButton* _screen_lock_tog = nullptr;
    QPushButton* _sleep_tog = nullptr;
    QPushButton* _update_tog = nullptr;
    QStringList _lock_sources;
    QLineEdit* _cur = nullptr;
    QLineEdit* _new1 = nullptr;
    QLineEdit* _new2 = nullptr;
    QLabel* _pmsg = nullptr;

    QWidget* _build_header();
    QFrame* _build_rule();
    QWidget* _build_body();
    QFrame* _build_security_card();
    QFrame* _build_password_card();
    QFrame* _build_danger_card();

    QWidget* _slbl(const QString& text, bool danger = false);
    QFrame* _card_frame();
    QLineEdit* _fld(const QString& placeholder);
    QComboBox* _cmb(const QStringList& items);
    QPushButton* _tog(bool state);
    // A switch row of the security card for one stored switch; its button.
    QPushButton* _switch_row(QVBoxLayout* column, core::vault::Switch which, const QString& title,
                             const QString& hint);
    // Shows the stored values in the card's controls.
    void _show_settings();
    void _stog(QPushButton* button, bool state);

    void _on_lock_choice(int index);
    void _do_clip();
    void _flip(QPushButton* button, core::vault::Switch which);
    void _chpw();
    void _show_pmsg(const QString& text, bool success);
    void _forget_passwords();
    void _wipe();
    void _open_audit_from_settings();
};

} // namespace ui
