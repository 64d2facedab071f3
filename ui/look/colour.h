#pragma once

#include <QColor>
#include <QString>

namespace ui {

// HLS to RGB in double precision: h is a fraction of a full turn (taken modulo 1), l and s
// are 0 ... 1; each channel is multiplied by 255 and truncated toward zero, so a channel
// that comes out just below 1.0 gives 254, not 255.
QColor hls_to_rgb(double h, double l, double s, int alpha = 255);

// The hue in degrees (0 ... 359) that a site's text picks: the first six hex digits of the
// MD5 digest of its UTF-8 bytes, modulo 360.
int site_hue(const QString& site);

// The two colours of a site: its own hue and that hue turned by `hue_offset` degrees.
struct SiteColours {
    QColor first;
    QColor second;
};
SiteColours site_colours(const QString& site, int hue_offset, double saturation, double lightness);

} // namespace ui
