/*
 * Finds where a widget paints opaquely by rendering it into a transparent image and joining the
 * fully covered pixels of each row into rectangles one pixel high.
 */
#include "ui/widgets/opaque_part.h"

#include <QImage>
#include <QWidget>
#include <cmath>

namespace ui {

namespace {

// Whether every device pixel of the logical pixel (x, y) is fully covered.
bool covered(const QImage& image, int x, int y, qreal ratio) {
    const int left = static_cast<int>(std::floor(x * ratio));
    const int top = static_cast<int>(std::floor(y * ratio));
    // Rounds outwards, so a device pixel shared by two logical ones counts for both: at ratio 1.5,
    // x = 1 checks device pixels 1 and 2. The limit matters when the image size rounds down: 33 *
    // 1.25 gives 41 pixels, but the last column would end at 42.
    const int right = std::min(image.width(), static_cast<int>(std::ceil((x + 1) * ratio)));
    const int bottom = std::min(image.height(), static_cast<int>(std::ceil((y + 1) * ratio)));
    for (int dy = top; dy < bottom; ++dy) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(dy));
        for (int dx = left; dx < right; ++dx)
            if (qAlpha(line[dx]) != 255)
                return false;
    }
    return true;
}

} // namespace

QRegion opaque_part(QWidget& widget) {
    const qreal ratio = widget.devicePixelRatioF();
    QImage image(widget.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    // Empty flags leave out DrawChildren and DrawWindowBackground, so only the widget's own
    // painting lands in the image.
    widget.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());

    QRegion region;
    for (int y = 0; y < widget.height(); ++y) {
        int start = -1;
        // Runs one past the last column, where `in` is false, to close a run that touches the
        // right edge.
        for (int x = 0; x <= widget.width(); ++x) {
            const bool in = x < widget.width() && covered(image, x, y, ratio);
            if (in && start < 0)
                start = x;
            else if (!in && start >= 0) {
                region += QRect(start, y, x - start, 1);
                start = -1;
            }
        }
    }
    return region;
}

} // namespace ui
