/*
 * Runs a paint function on a pool thread while the caller blocks on a semaphore.
 */
#include "ui/widgets/pool_paint.h"

#include <QImage>
#include <QPainter>
#include <QSemaphore>
#include <QThreadPool>

namespace ui {

void paint_as_one_task(QImage& image, const std::function<void(QPainter&)>& paint) {
    QSemaphore done;
    QThreadPool::globalInstance()->start([&] {
        {
            // The inner scope ends the painter before the release, so the caller resumes with a
            // finished image.
            QPainter painter(&image);
            paint(painter);
        }
        done.release();
    });
    done.acquire();
}

} // namespace ui
