#pragma once

#include "ui/look/card_look.h"
#include "ui/widgets/backdrop.h"
#include "ui/widgets/card_shape.h"

#include <QColor>
#include <QImage>
#include <QRegion>
#include <QString>
#include <QWidget>
#include <array>
#include <optional>
#include <vector>

class QPainter;

namespace ui {

class GlowHalo;

// The main window's card. It paints its own background and border, and its glow into the
// transparent margin of the window around it, so that changing the border colour at every frame
// repaints only a thin ring: no style sheet is swapped (which would restyle every widget inside)
// and no graphics effect renders the whole card again whenever a child repaints.
//
// Its look comes from a CardLook or, while it has none, from the application style sheet's rule for
// the card.
class GlowCard : public QWidget, public BackdropSource {
public:
    // The halo that paints the glow is a sibling of the card, so the window must be its parent.
    explicit GlowCard(QWidget* window);

    void set_look(const std::optional<CardLook>& look);
    // The look a card style text describes (none for an empty or unreadable text).
    void set_card_style(const QString& style);
    // The style text last handed in, or the text of the look last set.
    QString card_style() const;

    // Colour of the glow at the card's edge (blur radius 45, no offset), alpha included.
    void set_glow_colour(const QColor& colour);
    QColor glow_colour() const;

    // Faint horizontal scan lines over the background: in every 4 px, 3 px clear and 1 px of black
    // at 6 %. Painted with the card rather than by a layer widget above it, which every repaint
    // anywhere inside the card would have to paint again.
    void set_scan_lines(bool on);

    // Corner radius of the card and its glow: the style text's, else the card sheet's 18 px.
    int radius() const;

    // Counts the changes of the background and the corner radius (not of the border colour alone).
    quint64 backdrop_revision() const override { return _revision; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // What the cached background was drawn for.
    struct BaseKey {
        QSize size;
        qreal ratio = 1.0;
        bool sheet = true;
        QRgb background = 0;
        int radius = 0;
        bool scan_lines = false;
        bool operator==(const BaseKey&) const = default;
    };

    std::optional<QString> _style_text;
    std::optional<CardLook> _look;
    GlowHalo* _halo = nullptr;
    bool _scan_lines = false;
    quint64 _revision = 0;
    // The card without its border (background and scan lines), or the style sheet's whole look.
    QImage _base;
    // The same pixels for each rectangle of the edge band, kept apart: the band is what the
    // border's colour changes repaint, and a compact copy spares a page of memory per row.
    struct EdgePiece {
        QRect area;
        QImage pixels;
    };
    std::vector<EdgePiece> _edge_base;
    std::optional<BaseKey> _base_key;
    // The border's four corner arcs: their shape for one radius and width, tinted for one colour.
    struct ArcKey {
        int radius = 0;
        double width = 0.0;
        qreal ratio = 1.0;
        bool operator==(const ArcKey&) const = default;
    };
    std::array<card_shape::TintedMask, 4> _arcs;
    std::optional<ArcKey> _arcs_shape;
    QColor _arcs_colour;

    // The edge band of the current size and radius, which every change of border colour repaints.
    QRegion _edge;
    QSize _edge_size;
    int _edge_radius = -1;

    const QRegion& _edge_region();
    void _ensure_base();
    // Whether the inside of the card, off its edge band, paints as it did before the last change.
    bool _inside_unchanged();
    void _paint_base(const BaseKey& key);
    void _ensure_arcs();
    void _paint_scan_lines(QPainter& painter) const;
    void _follow_geometry();
};

} // namespace ui
