#pragma once

#include <QPushButton>

namespace ui {

class Animation;

// The Generate button: while the left mouse button is held on it a charge builds up,
// drawn over the styled face as widening rings and a central glow; after the release it
// drains away. Clicking works as for any push button.
class GenChargeBtn : public QPushButton {
    Q_OBJECT
public:
    explicit GenChargeBtn(const QString& text = QStringLiteral("  Generate"), QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class WidgetTestAccess;

    double _charge = 0.0;
    bool _holding = false;
    Animation* _timer = nullptr;

    void _tick();
};

} // namespace ui
