#pragma once

#include "ui/widgets/card_shape.h"

#include <QColor>
#include <QRect>
#include <QRegion>
#include <QWidget>
#include <vector>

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
    // One rectangle of the glow with its own pixels: kept apart, the tall sides take a few
    // pages of memory rather than one page per row of a window-sized picture.
    struct Piece {
        QRect area;
        card_shape::TintedMask glow;
    };

    QRect _card;
    int _radius = 0;
    QColor _colour;
    QRegion _region;
    std::vector<Piece> _pieces;

    void _layout();
    void _tint();
};

} // namespace ui
