#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QWidget>

namespace ui {

// The edges of a frameless window, which has no frame of its own to resize it by: eight thin
// handles along its sides and corners, above its contents, with the matching cursors. A press
// hands the resize to the window manager where it can take it, and resizes by hand otherwise.
// The handles hide while the window is maximised.
class EdgeGrips : public QObject {
public:
    // `thickness` is how far the handles reach in from the window's edge.
    EdgeGrips(QWidget* window, int thickness);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _place();

    QWidget* _window;
    int _thickness;
    QList<QWidget*> _grips;
};

// One handle: the edges it moves, and the hand-driven resize where the window manager takes none.
class EdgeGrip : public QWidget {
    Q_OBJECT
public:
    EdgeGrip(QWidget* window, Qt::Edges edges);

    Qt::Edges edges() const { return _edges; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Qt::Edges _edges;
    QPoint _press_global;
    QRect _press_geometry;
    bool _by_hand = false;
};

} // namespace ui
