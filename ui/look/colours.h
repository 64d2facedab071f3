#pragma once

#include <QColor>

// The named colours of the program's look: those that more than one window paints with.
namespace ui::look {

// The violet of the glows around the windows' cards and badges.
inline QColor violet(int alpha) {
    return QColor(123, 47, 255, alpha);
}

// The main card's glow: violet, or red in the "blood" theme.
inline QColor card_glow(bool blood) {
    return blood ? QColor(220, 0, 30, 180) : violet(180);
}

} // namespace ui::look
