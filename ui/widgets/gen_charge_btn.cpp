/*
 * Builds up a charge while the left button is held and drains it after release, drawing it over
 * the normal button face. The mouse handlers set _holding, _tick() moves _charge between 0 and 1,
 * and paintEvent() derives ring size, glow and opacity from it.
 */
#include "ui/widgets/gen_charge_btn.h"

#include "ui/kit/frame_clock.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

namespace ui {

namespace {

constexpr int frame_ms = 14;

} // namespace

GenChargeBtn::GenChargeBtn(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    setObjectName(QStringLiteral("btnPrimary"));
    setFixedHeight(40);
    setCursor(Qt::PointingHandCursor);
    _timer = new Animation(this, frame_ms, Pace::fast, [this] { _tick(); });
}

void GenChargeBtn::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        _holding = true;
        _timer->start();
    }
    QPushButton::mousePressEvent(event);
}

void GenChargeBtn::mouseReleaseEvent(QMouseEvent* event) {
    // The timer keeps running here: _tick() drains the charge and stops it at zero.
    _holding = false;
    QPushButton::mouseReleaseEvent(event);
}

void GenChargeBtn::_tick() {
    // Filling takes 40 steps, about 560 ms; draining from full takes 17, about 240 ms.
    if (_holding)
        _charge = std::min(1.0, _charge + 0.025);
    else
        _charge = std::max(0.0, _charge - 0.06);
    if (_charge <= 0 && !_holding)
        _timer->stop();
}

void GenChargeBtn::paintEvent(QPaintEvent* event) {
    QPushButton::paintEvent(event);
    if (_charge < 0.01)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    const double h = height();
    const double cx = w / 2;
    const double cy = h / 2;

    p.setBrush(Qt::NoBrush);
    for (int k = 0; k < 3; ++k) {
        // The rings run a third of a cycle apart and fade as they widen. At charge 0.5 the phases
        // are 0.5, 0.83 and 0.16, giving alphas of 20, 6 and 33.
        const double phase = std::fmod(_charge + 0.33 * k, 1.0);
        const double radius = phase * std::max(w, h) * 0.65;
        const int alpha = static_cast<int>(_charge * 80 * (1 - phase));
        if (alpha > 0) {
            p.setPen(QPen(QColor(220, 160, 255, alpha), 2.0));
            p.drawEllipse(QRect(static_cast<int>(cx - radius), static_cast<int>(cy - radius),
                                static_cast<int>(radius * 2), static_cast<int>(radius * 2)));
        }
    }

    // The gradient reaches zero alpha at its own radius, at most 40, so the fixed ellipse below
    // shows no edge while the charge is small.
    QRadialGradient glow(cx, cy, _charge * 40);
    glow.setColorAt(0, QColor(200, 120, 255, static_cast<int>(_charge * 120)));
    glow.setColorAt(1, QColor(120, 40, 220, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QRect(static_cast<int>(cx - 40), static_cast<int>(cy - 20), 80, 40));
}

} // namespace ui
