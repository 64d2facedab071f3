#pragma once

// Reach into the login window from the tests (a friend of LoginWindow).

#include "ui/login/login.h"

#include <QLabel>
#include <QPushButton>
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
};

} // namespace ui
