#pragma once

#include "ui/widgets/picture_cache.h"

#include <QImage>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <array>
#include <functional>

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
    // The disc and glyph of each state, and the aura at each of its radii: the gradient fills are
    // painted once, so a lit frame blits them instead of filling gradients again.
    PictureCache _faces;
    PictureCache _auras;
    // The rings and sparks of the phases (and place and ratio) in `_motion_key`.
    QImage _motion;
    std::array<double, 5> _motion_key{};
    // The rings' dashed outlines, made on first use.
    std::array<QPainterPath, 3> _outlines;

    void _tick();
    void _show();
    // The button's picture with its top left at `origin`, painted only inside `area` (both in the
    // painter's coordinates), from the kept pictures.
    void _paint_kept(QPainter& p, QPoint origin, const QRegion& area);
    const QImage& _motion_picture(int corner, QSize reach, qreal ratio);
    // The literal drawing, of which the kept pictures are made.
    void _paint(QPainter& p) const;
    void _paint_aura(QPainter& p) const;
    void _paint_rings(QPainter& p) const;
    void _paint_kept_rings(QPainter& p);
    void _paint_ring(QPainter& p, double factor, const std::function<void()>& paint) const;
    void _paint_sparks(QPainter& p) const;
    void _paint_face(QPainter& p) const;
    double _aura_radius() const;
};

} // namespace ui
