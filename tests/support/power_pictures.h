#pragma once

#include "support/picture_compare.h"
#include "support/widget_test_access.h"
#include "ui/widgets/power_btn.h"
#include "ui/widgets/power_glow.h"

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
        // On a device that holds the whole decoration, as the window does: Qt lays out the dashes
        // of a stroke that leaves its device from elsewhere, up to 23 levels apart at rotation 0.
        const int margin = std::max(0, ui::PowerGlow::REACH - size.width() / 2);
        const QImage literal = drawn(size + QSize(2 * margin, 2 * margin), ratio, [&](QPainter& p) {
                                   p.translate(margin, margin);
                                   ui::WidgetTestAccess::paint_literally(button, p);
                               }).copy(QRect(QPoint(margin, margin) * ratio, size * ratio));
        // The rings and sparks are blended over the aura from a picture of their own: one more
        // rounding, by at most a level.
        QVERIFY2(largest_premultiplied_difference(kept, literal) <= 1,
                 qPrintable(QString("after %1 steps").arg(steps)));
    }
}

} // namespace testing_support
