#pragma once

// What Qt's repaints cost here by themselves: stand-ins that repaint when one clock ticks, painting
// nothing worth mentioning. Used in place of the animated controls to show the part of an idle
// figure that is Qt's own (the repaint manager, clearing the translucent backing store, the flush).

#include <QPainter>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <vector>

namespace bench {

class Ticker : public QWidget {
public:
    // Repaints `area` (all of the widget when empty) at every tick.
    Ticker(QSize size, bool opaque, QRegion area = {}) : _area(std::move(area)) {
        setFixedSize(size);
        setAttribute(Qt::WA_OpaquePaintEvent, opaque);
    }

    void tick() {
        if (_area.isEmpty())
            update();
        else
            for (const QRect& piece : _area)
                update(piece);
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

// One clock for all the stand-ins of a window, as the program's frame clock is.
inline void tick_together(QObject* owner, const std::vector<Ticker*>& tickers, int period_ms) {
    auto* timer = new QTimer(owner);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, owner, [tickers] {
        for (Ticker* ticker : tickers)
            ticker->tick();
    });
    timer->start(period_ms);
}

} // namespace bench
