#pragma once

#include "support/render_widget.h"

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <functional>

namespace testing_support {

// What the widget paints at its device pixel ratio, over transparent pixels.
inline QImage grabbed(QWidget& widget) {
    QImage image(widget.size() * widget.devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(widget.devicePixelRatioF());
    image.fill(Qt::transparent);
    widget.render(&image);
    return image;
}

// A drawing at the given size and device pixel ratio, over transparent pixels.
inline QImage drawn(QSize size, qreal ratio, const std::function<void(QPainter&)>& paint) {
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(painter);
    return image;
}

// Largest difference of any channel of any pixel; 255 for pictures of different sizes.
inline int largest_difference(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return 255;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            worst = std::max(worst, colour_distance(a.pixelColor(x, y), b.pixelColor(x, y)));
    return worst;
}

// Largest difference of any premultiplied channel of any pixel, as blending puts it on screen (a
// channel of a nearly transparent pixel alone magnifies a rounding by one level into several);
// 255 for pictures of different sizes.
inline int largest_premultiplied_difference(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return 255;
    const QImage pa = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage pb = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int worst = 0;
    for (int y = 0; y < pa.height(); ++y)
        for (int x = 0; x < pa.width(); ++x) {
            const QRgb p = pa.pixel(x, y);
            const QRgb q = pb.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return worst;
}

} // namespace testing_support
