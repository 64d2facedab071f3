/*
 * Looks a picture up by key and calls the caller's paint function only on a miss.
 */
#include "ui/widgets/picture_cache.h"

#include <QPainter>

namespace ui {

const QImage& PictureCache::picture(quint64 key, QSize size, qreal device_pixel_ratio,
                                    const std::function<void(QPainter&)>& paint) {
    if (size != _size || device_pixel_ratio != _ratio) {
        _pictures.clear();
        _size = size;
        _ratio = device_pixel_ratio;
    }
    auto it = _pictures.find(key);
    if (it == _pictures.end()) {
        QImage image(size * device_pixel_ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(device_pixel_ratio);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paint(painter);
        painter.end();
        it = _pictures.insert(key, image);
    }
    // The reference points into the hash, and a later call may insert or clear, so use it before
    // asking this cache for another picture.
    return *it;
}

} // namespace ui
