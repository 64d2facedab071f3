#pragma once

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <optional>

class QPainter;
class QWidget;

namespace ui {

// A widget whose own look can change without a change of style or geometry (a new background
// colour, say) counts its changes here, so the backdrops above it know to render again.
class BackdropSource {
public:
    virtual quint64 backdrop_revision() const = 0;

protected:
    ~BackdropSource() = default;
};

// What lies under a control that repaints many times a second: its ancestors and the siblings
// below it, rendered once and kept. The control becomes opaque and paints this picture first, so
// Qt need not paint the whole stack of style-sheet backgrounds under it on every frame (in a
// translucent window each of them is painted and blended again for every dirty pixel).
// The picture is rendered again after a move or resize, a style or palette change of the control,
// or a change counted by a BackdropSource among its ancestors.
class Backdrop : public QObject {
public:
    explicit Backdrop(QWidget* control);

    // Fills the control's whole rectangle with what lies under it.
    void paint(QPainter& painter);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Key {
        QPoint position; // in the window
        QSize size;
        qreal ratio = 1.0;
        quint64 revisions = 0;
        bool operator==(const Key&) const = default;
    };

    QWidget* _control;
    QImage _image;
    std::optional<Key> _key;

    Key _current_key() const;
    void _render();
};

} // namespace ui
