#pragma once

#include "ui/widgets/eq_paint.h"

#include <QWidget>
#include <array>
#include <deque>
#include <memory>
#include <random>

namespace ui {

class Animation;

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
    // Fast while on, crossing over or trailing the pointer; slow for the idle wave alone.
    Animation* _timer = nullptr;
    std::mt19937 _rng;
    // Layers that do not change from frame to frame and pre-rendered glows.
    std::unique_ptr<EqPaintCache> _cache;
    // The pieces of the frame last asked for; a frame equal to it is not painted again.
    std::vector<EqPiece> _shown;

    void _tick();
    void _pace();
    bool _bars_move_fast() const;
    void _show();
    double _uniform(double lo, double hi);
    EqScene _scene() const;
};

} // namespace ui
