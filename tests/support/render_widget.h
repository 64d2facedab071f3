#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

namespace testing_support {

// The widget's own painting (no parent background) over transparent pixels.
inline QImage render_widget(QWidget& widget, QWidget::RenderFlags flags = {}) {
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), flags);
    return image;
}

// Largest difference of any channel, alpha included.
inline int colour_distance(const QColor& a, const QColor& b) {
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                     std::abs(a.blue() - b.blue()), std::abs(a.alpha() - b.alpha())});
}

} // namespace testing_support
