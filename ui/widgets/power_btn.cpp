#include "ui/widgets/power_btn.h"

#include "ui/kit/frame_clock.h"
#include "ui/look/colours.h"
#include "ui/widgets/accessible_controls.h"
#include "ui/widgets/backdrop.h"
#include "ui/widgets/banded_paint.h"
#include "ui/widgets/pool_paint.h"
#include "ui/widgets/power_glow.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <QtMath>
#include <cmath>
#include <numbers>

namespace ui {

namespace {

constexpr int frame_ms = 20;
constexpr double two_pi = 2 * std::numbers::pi;
constexpr double disc_r = 30.0;
constexpr double aura_steps = 4.0; // kept aura radii a pixel

struct Ring {
    double radius;
    double factor;
    int alpha;
};
constexpr Ring rings[] = {{disc_r + 10, 1.0, 70}, {disc_r + 16, -0.7, 50}, {disc_r + 22, 0.4, 30}};

QRect square_around(double cx, double cy, double r) {
    return QRect(static_cast<int>(cx - r), static_cast<int>(cy - r), static_cast<int>(r * 2),
                 static_cast<int>(r * 2));
}

double advanced(double phase, double step) {
    return std::fmod(phase + step, two_pi);
}

} // namespace

PowerBtn::PowerBtn(QWidget* parent) : QPushButton(parent) {
    setFixedSize(72, 72);
    setCursor(Qt::PointingHandCursor);
    _backdrop = new Backdrop(this);
    _glow = new PowerGlow(this);
    _timer = new Animation(
        this, frame_ms, Pace::fast, [this] { _tick(); }, [this] { _show(); });
}

PowerBtn::~PowerBtn() {
    delete _glow; // it may live on an ancestor
}

void PowerBtn::_show() {
    update();
    if (_glow)
        _glow->follow(_on);
}

void PowerBtn::toggle() {
    _on = !_on;
    if (_on)
        _timer->start();
    else
        _timer->stop();
    _show();
    accessible_controls::state_changed(this);
}

void PowerBtn::_tick() {
    if (_on) {
        _ring_phase = advanced(_ring_phase, 0.05);
        _pulse = advanced(_pulse, 0.035);
        _spark_phase = advanced(_spark_phase, 0.08);
    }
}

void PowerBtn::paintEvent(QPaintEvent*) {
    QPainter p(this);
    _backdrop->paint(p);
    _paint_kept(p, QPoint(0, 0), rect());
}

void PowerBtn::_paint_kept(QPainter& p, QPoint origin, const QRegion& area) {
    const qreal ratio = devicePixelRatioF();
    if (_on) {
        // The aura's picture covers the glow's whole reach, placed on a whole pixel near the centre.
        const int corner = static_cast<int>(width() / 2.0) - PowerGlow::REACH;
        const QSize reach(2 * PowerGlow::REACH, 2 * PowerGlow::REACH);
        const quint64 aura_key = (quint64(width()) << 32) | quint64(std::lround(_aura_radius() * aura_steps));
        const QImage& aura = _auras.picture(aura_key, reach, ratio, [&](QPainter& q) {
            q.translate(-corner, -corner);
            _paint_aura(q);
        });
        banded::blit_pieces(p, aura, origin + QPoint(corner, corner), area);
        banded::blit_pieces(p, _motion_picture(corner, reach, ratio), origin + QPoint(corner, corner), area);
    }
    const QImage& face = _faces.picture(_on, size(), ratio, [this](QPainter& q) { _paint_face(q); });
    banded::blit_pieces(p, face, origin, area & QRect(origin, size()));
}

// The rings and sparks of the current phases over transparent pixels, painted once a frame for the
// button and its glow layer alike. Their antialiased strokes are many spans each, so they are
// painted as one task of Qt's pool rather than split by Qt into several.
const QImage& PowerBtn::_motion_picture(int corner, QSize reach, qreal ratio) {
    const std::array<double, 5> key{_ring_phase, _pulse, _spark_phase, double(corner), ratio};
    if (key != _motion_key || _motion.isNull()) {
        _motion_key = key;
        if (_motion.size() != reach * ratio) {
            _motion = QImage(reach * ratio, QImage::Format_ARGB32_Premultiplied);
            _motion.setDevicePixelRatio(ratio);
        }
        _motion.fill(Qt::transparent);
        paint_as_one_task(_motion, [&](QPainter& q) {
            q.translate(-corner, -corner);
            _paint_kept_rings(q);
            _paint_sparks(q);
        });
    }
    return _motion;
}

// In steps of a quarter pixel: one kept picture per step.
double PowerBtn::_aura_radius() const {
    return std::round((disc_r + 20 + 5 * std::sin(_pulse)) * aura_steps) / aura_steps;
}

void PowerBtn::_paint(QPainter& p) const {
    if (_on) {
        _paint_aura(p);
        _paint_rings(p);
        _paint_sparks(p);
    }
    _paint_face(p);
}

void PowerBtn::_paint_aura(QPainter& p) const {
    p.setRenderHint(QPainter::Antialiasing);
    const double cx = width() / 2.0;
    const double cy = cx;
    const double aura_r = _aura_radius();
    QRadialGradient aura(cx, cy, aura_r);
    aura.setColorAt(0.0, look::accent(0));
    aura.setColorAt(0.4, look::accent(40));
    aura.setColorAt(0.7, QColor(224, 64, 251, 25));
    aura.setColorAt(1.0, look::accent(0));
    p.setPen(Qt::NoPen);
    p.setBrush(aura);
    p.drawEllipse(square_around(cx, cy, aura_r));
}

// The dashed rings as the pen draws them.
void PowerBtn::_paint_rings(QPainter& p) const {
    for (const Ring& ring : rings)
        _paint_ring(p, ring.factor, [&] {
            p.setPen(QPen(look::accent_light(ring.alpha), 1.2, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(square_around(0, 0, ring.radius));
        });
}

// The same rings filled from their dashed outlines, made once: a frame then skips laying out and
// stroking some 120 dashes. That is the pen's picture only at a device pixel ratio of 1 and once
// turned (unturned, or scaled, Qt strokes in device pixels and places the dashes a little
// differently); elsewhere the rings are stroked.
void PowerBtn::_paint_kept_rings(QPainter& p) {
    const qreal ratio = p.device() ? p.device()->devicePixelRatio() : 1.0;
    if (ratio != 1.0 || _ring_phase == 0.0) {
        _paint_rings(p);
        return;
    }
    if (_outlines[0].isEmpty()) {
        for (std::size_t i = 0; i < std::size(rings); ++i) {
            QPainterPath ellipse;
            ellipse.addEllipse(square_around(0, 0, rings[i].radius));
            _outlines[i] = QPainterPathStroker(QPen(Qt::black, 1.2, Qt::DashLine)).createStroke(ellipse);
        }
    }
    for (std::size_t i = 0; i < std::size(rings); ++i)
        _paint_ring(p, rings[i].factor,
                    [&] { p.fillPath(_outlines[i], look::accent_light(rings[i].alpha)); });
}

// Paints one ring at the centre, turned by its share (`factor`) of the ring phase.
void PowerBtn::_paint_ring(QPainter& p, double factor, const std::function<void()>& paint) const {
    p.setRenderHint(QPainter::Antialiasing);
    p.save();
    p.translate(width() / 2.0, width() / 2.0);
    p.rotate(qRadiansToDegrees(_ring_phase * factor));
    paint();
    p.restore();
}

void PowerBtn::_paint_sparks(QPainter& p) const {
    p.setRenderHint(QPainter::Antialiasing);
    const double cx = width() / 2.0;
    const double cy = cx;
    p.setPen(Qt::NoPen);
    for (int s = 0; s < 5; ++s) {
        const double angle = _spark_phase + s * two_pi / 5;
        const double d = disc_r + 13 + 3 * std::sin(_pulse + s);
        const double sx = cx + d * std::cos(angle);
        const double sy = cy + d * std::sin(angle);
        QRadialGradient spark(sx, sy, 4);
        spark.setColorAt(0, QColor(240, 180, 255, 220));
        spark.setColorAt(1, look::accent(0));
        p.setBrush(spark);
        p.drawEllipse(QRect(static_cast<int>(sx - 4), static_cast<int>(sy - 4), 8, 8));
    }
}

void PowerBtn::_paint_face(QPainter& p) const {
    p.setRenderHint(QPainter::Antialiasing);
    const double cx = width() / 2.0;
    const double cy = cx;
    QRadialGradient disc(cx - 8, cy - 8, disc_r * 1.4);
    if (_on) {
        disc.setColorAt(0, QColor("#f0d0ff"));
        disc.setColorAt(0.3, QColor("#c060ff"));
        disc.setColorAt(0.7, look::violet());
        disc.setColorAt(1, QColor("#3a0a80"));
    } else {
        disc.setColorAt(0, QColor("#2a1a44"));
        disc.setColorAt(0.5, QColor("#180e30"));
        disc.setColorAt(1, QColor("#0a0618"));
    }
    p.setPen(QPen(_on ? look::accent_light() : look::outline(), 2.0));
    p.setBrush(disc);
    p.drawEllipse(square_around(cx, cy, disc_r));

    p.setPen(QPen(QColor(_on ? "white" : "#4a2a6a"), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRect(static_cast<int>(cx - 12), static_cast<int>(cy - 12 + 2), 24, 24), 880, 4000);
    p.drawLine(QPoint(static_cast<int>(cx), static_cast<int>(cy - 12 - 4)),
               QPoint(static_cast<int>(cx), static_cast<int>(cy - 12 + 5)));
}

} // namespace ui
