#pragma once

#include "ui/look/card_look.h"

#include <QColor>
#include <QString>

// The main card's slowly cycling border: a six-colour violet palette walked through in steps.
namespace ui {

inline constexpr double BORDER_HUE_STEP = 0.018;

// The hue after one step (period::BORDER_MS): 0.018 further, back to exactly 0 once it reaches 6.
double next_border_hue(double hue);
// The palette colour at a hue in [0, 6): neighbours mixed linearly, each channel truncated.
QColor border_colour(double hue);
// The card's look for a border colour, and its style text (the alpha written as a fraction with
// two decimals).
CardLook border_look(const QColor& colour);
QString border_style(const QColor& colour);

} // namespace ui
