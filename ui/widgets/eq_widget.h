#pragma once

#include "ui/widgets/eq_paint.h"

#include <QColor>
#include <QWidget>
#include <array>
#include <deque>
#include <memory>
#include <random>

class QTimer;

namespace ui {

// The decorative bar display at the top of the generator panel: 26 glowing bars over a
// floor line, swaying near the floor while off and springing to random heights while on,
// with a glowing trail behind the pointer.
class EQWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int BARS = EQ_BARS;

    explicit EQWidget(QWidget* parent = nullptr);
    ~EQWidget() override;

    void set_on(bool on);

    // The colour of the six-stop violet ramp at t (clamped into 0 ... 1).
    static QColor _col(double t, int alpha = 255) { return eq_ramp(t, alpha); }

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class WidgetTestAccess;

    bool _on = false;
    double _fade = 0.0;
    double _idle_phase = 0.0;
    std::deque<EqTrailPoint> _trail;
    std::array<double, BARS> _bh{};
    std::array<double, BARS> _bv{};
    std::array<double, BARS> _btgt{};
    std::array<double, BARS> _bnxt{};
    QTimer* _timer = nullptr;
    std::mt19937 _rng;
    // Layers that do not change from frame to frame and pre-rendered glows. The literal
    // painting draws every gradient afresh; it stays as the reference the cache is checked against.
    std::unique_ptr<EqPaintCache> _cache;
    bool _literal = false;

    void _tick();
    double _uniform(double lo, double hi);
    EqScene _scene() const;
};

} // namespace ui
