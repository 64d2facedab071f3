#pragma once

#include <QPushButton>

namespace ui {

// The title bar's lock button: a painted padlock, dim at rest and lit while the pointer is over
// it. A still picture: it repaints only when the pointer comes or goes.
class LockButton : public QPushButton {
    Q_OBJECT
public:
    explicit LockButton(QWidget* parent = nullptr);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class WidgetTestAccess;

    bool _hover = false;
};

} // namespace ui
