#pragma once

#include <QRegion>

class QWidget;

namespace ui {

// The part of `widget` that its own painting covers fully, in its own coordinates: where nothing
// under it shows through, whatever its children paint over it. Rendered off screen, so it is what
// the style sheet really paints (rounded corners and see-through borders excluded).
QRegion opaque_part(QWidget& widget);

} // namespace ui
