#pragma once

#include <functional>

class QImage;
class QPainter;

namespace ui {

// Paints into `image` as one task of Qt's global thread pool and waits for it. Qt's raster engine
// splits every fill of more than 96 spans (an antialiased stroke or curve of some size) across
// that pool and waits for the pieces, unless it already runs on one of the pool's threads: a
// drawing repainted every frame then costs one hand-over instead of several per fill.
void paint_as_one_task(QImage& image, const std::function<void(QPainter&)>& paint);

} // namespace ui
