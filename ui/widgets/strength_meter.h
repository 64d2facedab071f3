#pragma once

#include <QWidget>

namespace ui {

class Animation;

// A thin bar showing a strength score of 0 ... 100: it eases toward each new score,
// ripples for a moment after a change and colours its tip by the value shown.
class StrengthMeter : public QWidget {
    Q_OBJECT
public:
    explicit StrengthMeter(int height = 6, QWidget* parent = nullptr);

    // Clamps the score into 0 ... 100; a new target starts the animation toward it.
    void set_value(int score);
    // The score the bar is heading for.
    int value() const { return _val; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    friend class WidgetTestAccess;

    int _val = 0;
    double _display = 0.0;
    double _wobble_decay = 0.0;
    double _wobble = 0.0;
    Animation* _timer = nullptr;

    void _tick();
};

} // namespace ui
