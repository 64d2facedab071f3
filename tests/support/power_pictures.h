#pragma once

#include "support/picture_compare.h"
#include "support/widget_test_access.h"
#include "ui/widgets/power_btn.h"

#include <QtTest>

namespace testing_support {

// The power button at `size` paints, from its kept pictures, its literal drawing at the screen's
// device pixel ratio: off, and lit with the aura, rings and sparks at several phases.
inline void check_power_pictures(QSize size) {
    ui::PowerBtn button;
    button.setFixedSize(size);
    const qreal ratio = button.devicePixelRatioF();
    for (const int steps : {-1, 0, 45, 90, 137, 260}) {
        if (steps >= 0 && !button.active())
            button.toggle();
        ui::WidgetTestAccess::tick(button, std::max(steps, 0));
        const QImage kept =
            drawn(size, ratio, [&](QPainter& p) { ui::WidgetTestAccess::paint_kept(button, p); });
        const QImage literal =
            drawn(size, ratio, [&](QPainter& p) { ui::WidgetTestAccess::paint_literally(button, p); });
        QVERIFY2(largest_difference(kept, literal) <= 2, qPrintable(QString("after %1 steps").arg(steps)));
    }
}

} // namespace testing_support
