#pragma once

#include <QList>
#include <QWidget>
#include <random>

namespace ui {

class Animation;

// One dot of a flash burst, in the overlay's pixels and per frame tick.
struct FlashParticle {
    double x = 0.0;
    double y = 0.0; // downward positive
    double vx = 0.0;
    double vy = 0.0; // negative is upward
    double r = 0.0;
    double a = 0.0; // opacity; alive while above 0
    int hue = 0;    // degrees
};

// A transparent layer over the password field in which violet dots fly apart, drop and
// fade. Clicks go through to the field. The owner sets its geometry.
class CopyFlashOverlay : public QWidget {
    Q_OBJECT
public:
    explicit CopyFlashOverlay(QWidget* parent);

    // A fresh burst of 28 dots from the middle of the overlay.
    void trigger();
    // Replaces the dots with the owner's own, shows and raises the overlay and runs them
    // like a burst of its own (same frame period, pull and fade).
    void launch(const QList<FlashParticle>& particles);
    const QList<FlashParticle>& particles() const { return _particles; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    friend class WidgetTestAccess;

    QList<FlashParticle> _particles;
    Animation* _timer = nullptr;
    std::mt19937 _rng;

    void _tick();
    double _uniform(double lo, double hi);
};

} // namespace ui
