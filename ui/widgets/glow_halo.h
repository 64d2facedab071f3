#pragma once

#include "ui/widgets/card_shape.h"

#include <QColor>
#include <QRect>
#include <QWidget>

namespace ui {

// The glow of the main card, painted into the transparent window margin around it (and under its
// rounded corners): a drop shadow of blur radius 45 without offset. It lies below the card and
// takes no input. A new colour recomputes only the pixels around the card; a repaint copies them.
class GlowHalo : public QWidget {
public:
    explicit GlowHalo(QWidget* window);

    void set_shape(const QRect& card, int radius);
    void set_colour(const QColor& colour);
    QColor colour() const { return _colour; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect _card;
    int _radius = 0;
    QColor _colour;
    card_shape::TintedMask _glow;

    void _layout();
    QRegion _glow_region() const;
};

} // namespace ui
