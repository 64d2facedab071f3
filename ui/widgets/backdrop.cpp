#include "ui/widgets/backdrop.h"

#include "ui/widgets/banded_paint.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>
#include <vector>

namespace ui {

Backdrop::Backdrop(QWidget* control) : QObject(control), _control(control) {
    control->setAttribute(Qt::WA_OpaquePaintEvent);
    control->installEventFilter(this);
}

bool Backdrop::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::StyleChange:
    case QEvent::PaletteChange:
    case QEvent::ParentChange:
    case QEvent::Polish:
        _key.reset();
        break;
    default:
        break;
    }
    return false;
}

Backdrop::Key Backdrop::_current_key() const {
    Key key{_control->mapTo(_control->window(), QPoint(0, 0)), _control->size(),
            _control->devicePixelRatioF(), 0};
    for (const QWidget* w = _control->parentWidget(); w; w = w->parentWidget()) {
        if (const auto* source = dynamic_cast<const BackdropSource*>(w))
            key.revisions += source->backdrop_revision();
    }
    return key;
}

void Backdrop::paint(QPainter& painter) {
    // A style sheet clears the attribute when it polishes a button, after any event filter has run.
    _control->setAttribute(Qt::WA_OpaquePaintEvent);
    const Key key = _current_key();
    if (_key != key) {
        _key = key;
        _render();
    }
    // It replaces what the backing store held there: where the window is see-through, blending
    // over the last frame would keep it.
    const QPainter::CompositionMode mode = painter.compositionMode();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    banded::draw(painter, QPoint(0, 0), _image);
    painter.setCompositionMode(mode);
}

// From the window down to the control's parent: each ancestor's own painting, then the siblings
// stacked below the next ancestor on the way (the order of children is the stacking order).
void Backdrop::_render() {
    const qreal ratio = _key->ratio;
    _image = QImage(_key->size * ratio, QImage::Format_ARGB32_Premultiplied);
    _image.setDevicePixelRatio(ratio);
    _image.fill(Qt::transparent);

    std::vector<QWidget*> chain;
    for (QWidget* w = _control; w; w = w->isWindow() ? nullptr : w->parentWidget())
        chain.insert(chain.begin(), w);

    QPainter painter(&_image);
    for (std::size_t level = 0; level + 1 < chain.size(); ++level) {
        QWidget* ancestor = chain[level];
        const QWidget* next = chain[level + 1];
        const QPoint origin = _control->mapFrom(ancestor, QPoint(0, 0));
        // The control's rectangle in the ancestor's coordinates. Qt puts the top-left corner of the
        // rendered part at the target offset.
        const QRect area = QRect(-origin, _control->size()) & ancestor->rect();
        if (area.isEmpty())
            continue;
        // An opaque window paints its background colour under everything; a translucent one does not.
        const bool window_background =
            ancestor->isWindow() && !ancestor->testAttribute(Qt::WA_TranslucentBackground);
        ancestor->render(&painter, origin + area.topLeft(), QRegion(area),
                         window_background ? QWidget::DrawWindowBackground : QWidget::RenderFlags());
        for (QObject* child : ancestor->children()) {
            if (child == next)
                break;
            auto* sibling = qobject_cast<QWidget*>(child);
            if (!sibling || sibling->isWindow() || !sibling->isVisible())
                continue;
            const QRect part = area & sibling->geometry();
            if (!part.isEmpty())
                sibling->render(&painter, origin + part.topLeft(), QRegion(part.translated(-sibling->pos())),
                                QWidget::DrawChildren);
        }
    }
}

} // namespace ui
