#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace ui {

// Whether the screen the window is on has a compositing manager, so that the see-through parts of
// a translucent window show what lies behind it. Without one (a plain X11 desktop) they show black.
bool compositor_running(const QWidget* window);

// A translucent frameless window whose visible part is one rounded card: where no compositor runs,
// the window is cut to the card's shape, so that neither its shadow margin nor its corners show
// black. Where one runs, the window keeps its glow and no cut is made.
class CardWindowShape : public QObject {
public:
    CardWindowShape(QWidget* window, QWidget* card, int radius);

    // Stands in for the compositor check (tests, pictures).
    static void set_compositor_check(std::function<bool(const QWidget*)> check);

    // Cuts the window now, when it needs cutting.
    void apply();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* _window;
    QWidget* _card;
    int _radius;
};

} // namespace ui
