/*
 * Animates a note icon through two callbacks: _tick advances the pulse and the tilt, _show asks
 * for a repaint. It does so only when a key packed from glow, tilt and hover differs from the last
 * one shown, and paintEvent uses the same key to fetch the finished picture from the cache.
 * Whatever changes the drawing must therefore be part of the key, or a stale picture stays on
 * screen.
 */
#include "ui/widgets/note_button.h"

#include "ui/kit/frame_clock.h"
#include "ui/look/styles/widgets.h"
#include "ui/widgets/backdrop.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace ui {

namespace {

constexpr int frame_ms = 16;
constexpr double max_tilt = 12.0;

} // namespace

NoteButton::NoteButton(QWidget* parent) : QPushButton(parent) {
    setFixedSize(36, 36);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Secure Notes"));
    setStyleSheet(look::widgets::PAINTED_BUTTON);
    _backdrop = new Backdrop(this);
    _timer = new Animation(
        this, frame_ms, Pace::slow, [this] { _tick(); }, [this] { _show(); });
    _timer->start();
}

// Hovering only sets the flag: the colour follows at the next tick while the tilt eases.
void NoteButton::enterEvent(QEnterEvent* event) {
    _hover = true;
    _pace();
    QPushButton::enterEvent(event);
}

void NoteButton::leaveEvent(QEvent* event) {
    _hover = false;
    _pace();
    QPushButton::leaveEvent(event);
}

void NoteButton::_tick() {
    _pulse = std::fmod(_pulse + 0.06, 2 * std::numbers::pi);
    // From rest the tilt needs 8 ticks to reach 12 degrees (12 / 1.5) and 12 ticks to come back
    // (12 / 1.0). Both steps must stay multiples of half a degree, because the key counts halves.
    _angle = _hover ? std::min(max_tilt, _angle + 1.5) : std::max(0.0, _angle - 1.0);
}

void NoteButton::_pace() {
    // True until the angle reaches the end that the hover flag points to. The hover handlers call
    // this to speed up at once; the call from _show is what slows the timer again at 12 or 0.
    const bool tilting = _hover ? _angle < max_tilt : _angle > 0.0;
    _timer->set_pace(tilting ? Pace::fast : Pace::slow);
}

void NoteButton::_show() {
    _pace();
    const quint64 key = _picture_key();
    if (key == _shown_key)
        return;
    _shown_key = key;
    update();
}

int NoteButton::_glow_alpha() const {
    return static_cast<int>(25 + 18 * std::sin(_pulse));
}

// The tilt moves in half degrees, so twice it is a whole number.
quint64 NoteButton::_picture_key() const {
    // The glow's alpha (7 to 43) fills the low 8 bits, twice the angle (0 to 24) starts at bit 8
    // and hover is bit 16. Alpha 25 at 12 degrees with hover gives 25 + 24 * 256 + 65536 = 71705.
    return quint64(_glow_alpha()) | quint64(std::lround(_angle * 2)) << 8 | quint64(_hover) << 16;
}

void NoteButton::paintEvent(QPaintEvent*) {
    const quint64 key = _picture_key();
    QPainter p(this);
    _backdrop->paint(p);
    p.drawImage(QPointF(0, 0),
                _pictures.picture(key, size(), devicePixelRatioF(), [this](QPainter& q) { _paint(q); }));
}

void NoteButton::_paint(QPainter& p) const {
    p.setRenderHint(QPainter::Antialiasing);
    const double cx = width() / 2.0;
    const double cy = height() / 2.0;

    QRadialGradient glow(cx, cy, 18);
    glow.setColorAt(0, QColor(255, 200, 80, _glow_alpha()));
    glow.setColorAt(1, QColor(255, 180, 40, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QRect(static_cast<int>(cx - 18), static_cast<int>(cy - 18), 36, 36));

    // Moved and turned only after the glow is drawn, so the note alone tilts, about the button's
    // centre.
    p.translate(cx, cy);
    p.rotate(_angle);
    const QColor colour(_hover ? "#fbbf24" : "#78716c");

    QColor paper = colour;
    paper.setAlpha(60);
    QPainterPath sheet;
    sheet.addRoundedRect(QRectF(-8, -10, 16, 18), 2, 2);
    p.fillPath(sheet, paper);

    p.setPen(QPen(colour, 1.3));
    for (int y : {-4, 0, 4})
        p.drawLine(QPoint(-5, y), QPoint(5, y));

    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(QPolygon({QPoint(-3, 10), QPoint(3, 10), QPoint(0, 14)}));
}

} // namespace ui
