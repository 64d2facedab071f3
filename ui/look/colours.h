#pragma once

#include <QColor>

// The named colours of the program's look: those that more than one control paints with, or
// that stand for a state. The style texts write the same colours in hex.
namespace ui::look {

// One colour of the palette, given as 0xRRGGBB and painted at the alpha of where it is used:
// accent() is opaque, accent(40) faint.
struct PaletteColour {
    QRgb rgb;
    constexpr QColor operator()(int alpha = 255) const {
        return QColor(qRed(rgb), qGreen(rgb), qBlue(rgb), alpha);
    }
};

// The glows around the windows' cards and badges, the lit power disc.
inline constexpr PaletteColour violet{0x7b2fff};
// Hover and focus marks, the scanning arc, a strong score, the equaliser's caps.
inline constexpr PaletteColour accent{0xa855f7};
// The lit power button's rings and edge, the equaliser's floor and trail.
inline constexpr PaletteColour accent_light{0xc084fc};
// Where the strength meter's fill starts.
inline constexpr PaletteColour accent_deep{0x7c3aed};
// The light end of the badges' gradient, and the login badge's glow.
inline constexpr PaletteColour orchid{0x9b40f0};

// The states: a failed check or a weak score, a fair score, a passed check.
inline constexpr PaletteColour danger{0xef4444};
inline constexpr PaletteColour warning{0xf59e0b};
inline constexpr PaletteColour success{0x22c55e};

// The quiet tones, from lighter to darker.
inline constexpr PaletteColour dim{0x4a3366};        // an idle glyph
inline constexpr PaletteColour muted{0x3d2a55};      // an idle status dot, placeholder text
inline constexpr PaletteColour outline{0x2a1a40};    // the edge of a control that is off
inline constexpr PaletteColour track{0x1a1230};      // an empty track
inline constexpr PaletteColour focus_ring{0xf3e8ff}; // the keyboard focus, on every control

// The main card's glow: violet, or red in the "blood" theme.
constexpr QColor card_glow(bool blood) {
    return blood ? QColor(220, 0, 30, 180) : violet(180);
}

} // namespace ui::look
