#pragma once

#include <QPushButton>

namespace ui {

class Animation;

// The title bar's settings button: a painted gear that turns while the pointer is over it.
class GearButton : public QPushButton {
    Q_OBJECT
public:
    explicit GearButton(QWidget* parent = nullptr);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class WidgetTestAccess;

    bool _hover = false;
    double _angle = 0.0;
    Animation* _timer = nullptr;

    void _tick();
};

} // namespace ui
