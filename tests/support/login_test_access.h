#pragma once

// Reach into the login window from the tests (a friend of LoginWindow).

#include "ui/login/login.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace ui {

class LoginTestAccess {
public:
    static QString status(const LoginWindow& w) { return w._status->text(); }
    static QString sub(const LoginWindow& w) { return w._sub->text(); }
    static QPushButton* wipe_btn(const LoginWindow& w) { return w._wipe_btn; }
    static bool first_run(const LoginWindow& w) { return w._first_run; }
    static bool dragging(const LoginWindow& w) { return w._drag.drag_pos().has_value(); }
    static void typewriter(LoginWindow& w) { w._typewriter(); }
    static void type_step(LoginWindow& w) { w._type_step(); }
    static bool typing(const LoginWindow& w) { return w._type_timer->isActive(); }
    static bool typing_due(const LoginWindow& w) { return w._type_delay->isActive(); }
    static void wipe(LoginWindow& w) { w._wipe(); }
    static void action(LoginWindow& w) { w._action(); }
    static bool checking(const LoginWindow& w) { return w._checking != nullptr; }
    // Waits (briefly) for the unlock's check to finish on the window's thread. A session deletes
    // its login window once the vault is open: a window that is gone has finished too.
    [[nodiscard]] static bool check_done(const LoginWindow& w) {
        const QPointer<const LoginWindow> window(&w);
        return QTest::qWaitFor([&window] { return !window || !checking(*window); });
    }
    // Puts another check in place of the store's, as a seam for holding the worker.
    static void set_verifier(LoginWindow& w, LoginWindow::Verifier verify) { w._verify = std::move(verify); }
};

} // namespace ui
