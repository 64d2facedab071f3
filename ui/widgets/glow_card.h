#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <optional>

namespace ui {

class GlowHalo;

// The main window's card. It paints its own background and border, and its glow into the transparent
// margin of the window around it, so that changing the border colour 25 times a second repaints only
// a thin ring: no style sheet is swapped (which would restyle every widget inside) and no graphics
// effect renders the whole card again whenever a child repaints.
//
// Its look comes from a style text of the form
//   QWidget#dashCard{background:#060410;border:1px solid rgba(123,47,255,0.55);border-radius:18px;}
// or, while that text is empty, from the application style sheet's rule for the card.
class GlowCard : public QWidget {
public:
    // The halo that paints the glow is a sibling of the card, so the window must be its parent.
    explicit GlowCard(QWidget* window);

    void set_card_style(const QString& style);
    QString card_style() const { return _style_text; }

    // Colour of the glow at the card's edge (blur radius 45, no offset), alpha included.
    void set_glow_colour(const QColor& colour);
    QColor glow_colour() const { return _glow; }

    // Corner radius the glow follows: the style text's, else the card sheet's 18 px.
    int radius() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Look {
        QColor background;
        QColor border;
        double border_width = 0.0;
        int radius = 0;
    };

    QString _style_text;
    std::optional<Look> _look;
    QColor _glow;
    GlowHalo* _halo = nullptr;

    static std::optional<Look> _parse(const QString& style);
    void _place_halo();
    void _update_edges();
};

// Reads "#rgb", "#rrggbb", a colour name, "rgb(r,g,b)" or "rgba(r,g,b,alpha fraction)".
QColor parse_css_colour(const QString& text);

} // namespace ui
