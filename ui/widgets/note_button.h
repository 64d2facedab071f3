#pragma once

#include "ui/widgets/picture_cache.h"

#include <QPushButton>

namespace ui {

class Animation;
class Backdrop;

// The title bar's secure-notes button: a painted note over a softly pulsing glow that
// tilts while the pointer is over it.
class NoteButton : public QPushButton {
    Q_OBJECT
public:
    explicit NoteButton(QWidget* parent = nullptr);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class WidgetTestAccess;

    bool _hover = false;
    double _angle = 0.0;
    double _pulse = 0.0;
    // Slow while only the glow breathes, fast while the tilt eases.
    Animation* _timer = nullptr;
    quint64 _shown_key = ~quint64(0);
    // Opaque over a kept picture of what lies under it, so its parents are not repainted each frame.
    Backdrop* _backdrop = nullptr;
    // The button repaints all the time but shows only a few dozen distinct pictures.
    PictureCache _pictures;

    void _tick();
    int _glow_alpha() const;
    quint64 _picture_key() const;
    void _pace();
    // Repaints only when the picture changed.
    void _show();
    void _paint(QPainter& p) const;
};

} // namespace ui
