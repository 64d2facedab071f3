#pragma once

#include <QHash>
#include <QImage>
#include <QSize>
#include <functional>

class QPainter;

namespace ui {

// Finished pictures of a control, one per state key, for controls that repaint often but show
// only a few distinct pictures. A picture is painted once at the widget's size and device pixel
// ratio over transparent pixels; a change of either starts afresh.
class PictureCache {
public:
    const QImage& picture(quint64 key, QSize size, qreal device_pixel_ratio,
                          const std::function<void(QPainter&)>& paint);

private:
    QSize _size;
    qreal _ratio = 0.0;
    QHash<quint64, QImage> _pictures;
};

} // namespace ui
