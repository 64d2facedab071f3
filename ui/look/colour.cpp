/*
 * Derives a repeatable pair of colours from a site's text: site_hue hashes it to an angle,
 * site_colours turns that by an offset, and hls_to_rgb converts both, with no stored state.
 */
#include "ui/look/colour.h"

#include "core/crypto.h"

#include <cmath>

namespace ui {

namespace {

constexpr double one_third = 1.0 / 3.0;
constexpr double one_sixth = 1.0 / 6.0;
constexpr double two_thirds = 2.0 / 3.0;

// One channel of the conversion; x is wrapped into [0, 1) the way a floored modulo does.
double channel(double m1, double m2, double x) {
    // fmod keeps the sign, so blue at h = 0 gives -1/3 and needs the added turn to become 2/3.
    x = std::fmod(x, 1.0);
    if (x < 0.0)
        x += 1.0;
    if (x < one_sixth)
        return m1 + (m2 - m1) * x * 6.0;
    if (x < 0.5)
        return m2;
    if (x < two_thirds)
        return m1 + (m2 - m1) * (two_thirds - x) * 6.0;
    return m1;
}

int byte_of(double v) {
    return static_cast<int>(v * 255.0);
}

} // namespace

QColor hls_to_rgb(double h, double l, double s, int alpha) {
    const double m2 = l <= 0.5 ? l * (1.0 + s) : l + s - l * s;
    const double m1 = 2.0 * l - m2;
    return QColor(byte_of(channel(m1, m2, h + one_third)), byte_of(channel(m1, m2, h)),
                  byte_of(channel(m1, m2, h - one_third)), alpha);
}

int site_hue(const QString& site) {
    const QString digest = core::crypto::md5_hex(site.toUtf8());
    // Six hex digits are at most 0xFFFFFF, so the number fits an unsigned int.
    return static_cast<int>(digest.left(6).toUInt(nullptr, 16) % 360);
}

SiteColours site_colours(const QString& site, int hue_offset, double saturation, double lightness) {
    const int hue1 = site_hue(site);
    // The added 360 handles a negative offset: hue 10 turned by -30 gives -20, then 340.
    const int hue2 = ((hue1 + hue_offset) % 360 + 360) % 360;
    return {hls_to_rgb(hue1 / 360.0, lightness, saturation), hls_to_rgb(hue2 / 360.0, lightness, saturation)};
}

} // namespace ui
