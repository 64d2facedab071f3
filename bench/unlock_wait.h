#pragma once

#include "ui/login/login.h"

#include <QEventLoop>
#include <QPushButton>

namespace bench {

// Presses the login window's button and runs the events until the unlock it starts (the check
// runs on a worker) is announced. The password in the field must be the right one.
inline void click_and_wait_for_unlock(ui::LoginWindow& login) {
    QEventLoop waiting;
    QObject::connect(&login, &ui::LoginWindow::unlocked, &waiting, &QEventLoop::quit, Qt::QueuedConnection);
    login.btn->click();
    waiting.exec();
}

} // namespace bench
