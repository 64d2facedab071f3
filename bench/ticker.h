#pragma once

// What Qt's timers and repaints cost here by themselves: a widget that repaints on a timer,
// painting nothing worth mentioning. Used in place of the animated controls to show the part of
// an idle figure that is Qt's own.

#include <QPainter>
#include <QRegion>
#include <QTimer>
#include <QWidget>

namespace bench {

class Ticker : public QWidget {
public:
    // Repaints `area` (all of the widget when empty) every `period_ms`.
    Ticker(QSize size, int period_ms, bool opaque, QRegion area = {}) : _area(std::move(area)) {
        setFixedSize(size);
        setAttribute(Qt::WA_OpaquePaintEvent, opaque);
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] {
            if (_area.isEmpty())
                update();
            else
                for (const QRect& piece : _area)
                    update(piece);
        });
        timer->start(period_ms);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (testAttribute(Qt::WA_OpaquePaintEvent))
            p.fillRect(rect(), Qt::black);
    }

private:
    QRegion _area;
};

} // namespace bench
