#pragma once

#include "ui/window_drag.h"

#include <QIcon>
#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace ui {

class Dashboard;

// The small frameless window that guards the main window: first-run mode chooses a master
// password, unlock mode checks it (with the store's lockout) and offers to wipe everything.
class LoginWindow : public QWidget {
    Q_OBJECT
public:
    explicit LoginWindow(const QIcon& icon = QIcon(), QWidget* parent = nullptr);
    ~LoginWindow() override;

    QLineEdit* pwd = nullptr;
    QLineEdit* confirm = nullptr;
    QPushButton* btn = nullptr;

    // Marks a login window opened by a lock: it deletes itself once it has opened the next main
    // window, which then lives on by itself until its own lock discards it. Any other login
    // window keeps the main window it opened and takes it along when it goes.
    void go_after_unlock() { _go_after_unlock = true; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class LoginTestAccess;

    bool _first_run = false;
    QIcon _icon;
    WindowDrag _drag{60}; // the 14 px margin and the 46 px title bar
    QWidget* _card = nullptr;
    QLabel* _sub = nullptr;
    QLabel* _status = nullptr;
    QPushButton* _wipe_btn = nullptr;
    QTimer* _type_timer = nullptr;
    int _typed = 0;
    // The main window this window opened (made without a parent). A main window discards itself
    // once it has locked, so this watches it rather than owning it outright.
    QPointer<Dashboard> _dash;
    bool _go_after_unlock = false;

    QWidget* _build_title_bar();
    QWidget* _build_body();
    QLineEdit* _field(const QString& placeholder);
    QString _subtitle() const;
    void _action();
    void _open_dashboard();
    void _wipe();
    void _typewriter();
    void _type_step();
    void _resize_for_mode();
    void _show_error(const QString& message);
};

} // namespace ui
