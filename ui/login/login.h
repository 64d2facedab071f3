#pragma once

#include "ui/kit/window_drag.h"

#include "core/vault_settings.h"

#include <QIcon>
#include <QWidget>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpacerItem;
class QTimer;

namespace core {
class WipedStackThread;
}

namespace ui {

// The small frameless window that guards the main window: first-run mode chooses a master
// password, unlock mode checks it (with the store's lockout) and offers to wipe everything.
// It opens nothing itself: a successful create or unlock is announced by `unlocked`, and the
// session opens the main window.
class LoginWindow : public QWidget {
    Q_OBJECT
public:
    explicit LoginWindow(const QIcon& icon = QIcon(), QWidget* parent = nullptr);
    // The password fields are wiped: nothing typed into them outlives the window.
    ~LoginWindow() override;

    QLineEdit* pwd = nullptr;
    QLineEdit* confirm = nullptr;
    QPushButton* btn = nullptr;

    // The status line's "Error: " text for a failure (its first 60 characters); the fields stay.
    void show_error(const QString& message);
    // Empties both password fields, overwriting what they held.
    void forget_passwords();

signals:
    // The master password was created or verified; the storage key is held.
    void unlocked();
    // The master password's check began on a worker (true), or ended or was dropped (false, after
    // unlocked() when it passed).
    void verifying(bool under_way);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class LoginTestAccess;

    bool _first_run = false;
    // Unlocked, and asking for the earlier master password a conflict copy is sealed under.
    bool _asks_earlier = false;
    QIcon _icon;
    WindowDrag _drag{60}; // the 14 px margin and the 46 px title bar
    QWidget* _card = nullptr;
    QLabel* _sub = nullptr;
    QLabel* _status = nullptr;
    QPushButton* _wipe_btn = nullptr;
    QSpacerItem* _confirm_gap = nullptr; // between the confirmation field and the button
    QTimer* _type_delay = nullptr;       // starts the typewriter once the window is up
    QTimer* _type_timer = nullptr;
    int _typed = 0;

    // The unlock's check, which derives both keys, runs on a worker so the window keeps painting.
    // The window's thread alone starts it and takes its result; a window that closes meanwhile
    // waits for it and drops the result.
    using Verifier = std::function<core::vault::VerifyResult(const QString& password)>;
    Verifier _verify = core::vault::verify_master_password;
    std::unique_ptr<core::WipedStackThread> _checking;
    QString _checked_password; // the worker's reference to the field's text, until it is done
    core::vault::VerifyResult _verified;
    std::exception_ptr _verify_failure;

    QWidget* _build_title_bar();
    QWidget* _build_body();
    QLineEdit* _field(const QString& placeholder);
    QString _subtitle() const;
    enum class Outcome { Stay, Refused, Unlocked };
    // Merges what other computers left; asks once for an earlier password a copy needs.
    Outcome _merge_copies(const std::optional<QString>& earlier);
    // Runs the mode's checks and the store call; sets the status line for everything but success.
    Outcome _check(const QString& password);
    void _action();
    void _finish(Outcome outcome);
    void _start_verify(const QString& password);
    void _finish_verify();
    void _drop_verify();
    void _show_working(bool working);
    void _wipe();
    void _wipe_confirmed();
    void _typewriter();
    void _type_step();
    void _resize_for_mode();
};

} // namespace ui
