#pragma once

#include "ui/widgets/eq_paint.h"

class QPainter;

namespace testing_support {

// The equaliser's frame painted literally, every gradient built afresh: the reference the cached
// painting is checked against (and timed against in the benchmarks).
void paint_eq_literal(QPainter& painter, const ui::EqScene& scene);

} // namespace testing_support
