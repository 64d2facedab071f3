#include "phone/elided_button.h"

#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

namespace phone {

ElidedButton::ElidedButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent), _full_text(text) {
    setToolTip(text);
}

void ElidedButton::resizeEvent(QResizeEvent* event) {
    QPushButton::resizeEvent(event);
    _elide();
}

QSize ElidedButton::minimumSizeHint() const {
    // Any width will do: the text is cut to fit it.
    return {0, QPushButton::minimumSizeHint().height()};
}

void ElidedButton::_elide() {
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect inside = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    // The style sheet's padding is inside the contents rectangle of a styled button; keep a margin.
    const int room = std::max(0, inside.width() - fontMetrics().averageCharWidth() * 2);
    setText(fontMetrics().elidedText(_full_text, Qt::ElideRight, room));
}

} // namespace phone
