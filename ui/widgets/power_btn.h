#pragma once

#include "ui/widgets/picture_cache.h"

#include <QPointer>
#include <QPushButton>

namespace ui {

class Animation;
class Backdrop;
class PowerGlow;

// The round power switch of the generator panel. Its owner calls toggle() on a click; on,
// it lights up with a pulsing aura, three turning dashed rings and five circling sparks.
class PowerBtn : public QPushButton {
    Q_OBJECT
public:
    explicit PowerBtn(QWidget* parent = nullptr);
    ~PowerBtn() override;

    // Flips the switch and shows the new state at once. (Hides QAbstractButton::toggle:
    // the button is not checkable and this is its only switch.)
    void toggle();
    bool active() const { return _on; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    friend class WidgetTestAccess;
    friend class PowerGlow;

    bool _on = false;
    double _ring_phase = 0.0;
    double _pulse = 0.0;
    double _spark_phase = 0.0;
    // Runs only while on: off, the picture never changes.
    Animation* _timer = nullptr;
    // Opaque over a kept picture of what lies under it, so its parents are not repainted each frame.
    Backdrop* _backdrop = nullptr;
    // Lit, the glow reaches past the button's square.
    QPointer<PowerGlow> _glow;
    // Off, the button shows one picture.
    PictureCache _pictures;

    void _tick();
    void _show();
    void _paint(QPainter& p) const;
};

} // namespace ui
