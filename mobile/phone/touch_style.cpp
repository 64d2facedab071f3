/*
 * Holds the mobile look and the small factories that screens build their controls with. The style
 * sheet selects on a dynamic property called "role", which set_role() writes, so a role has to be
 * spelled the same in both places. apply_touch_style() installs the sheet for the whole
 * application, while kinetic_scroll() is called for each area that should follow a finger.
 */
#include "phone/touch_style.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScroller>
#include <QScrollerProperties>

namespace phone {

// Rules with a role are more specific than the plain rule of the same class and win over it: a
// "primary" button gets the background #7c3aed where a plain one has #1e1438.
QString touch_style_sheet() {
    // The slider handle outgrows its groove through the negative margin: 8 pixels of groove plus
    // 12 above and 12 below make 32, equal to its width, and the radius of 16 makes it round.
    return QStringLiteral(R"(
QWidget { background: #0d0b16; color: #c4b4d8; font-size: 17px; }
QLabel[role="title"] { color: #ffffff; font-size: 30px; font-weight: 800; letter-spacing: 3px; }
QLabel[role="heading"] { color: #ffffff; font-size: 21px; font-weight: 800; letter-spacing: 2px; }
QLabel[role="caption"] { color: #7b5fa0; font-size: 13px; font-weight: 700; letter-spacing: 2px; }
QLabel[role="hint"] { color: #7b6a90; font-size: 14px; }
QLabel[role="status"] { color: #f87171; font-size: 15px; }
QLabel[role="notice"] { color: #22c55e; font-size: 15px; }
QLineEdit {
    background: #15102a; border: 1px solid #2d1f45; border-radius: 12px;
    padding: 0 14px; color: #e9dcff; selection-background-color: #7c3aed;
}
QLineEdit:focus { border: 2px solid #7b2fff; background: #181231; }
QLineEdit[role="output"] { font-family: "DejaVu Sans Mono", monospace; font-size: 20px; color: #ffffff; }
QPushButton {
    background: #1e1438; border: 1px solid #2a1a40; border-radius: 12px;
    color: #c4b4d8; font-weight: 600; padding: 0 16px;
}
QPushButton:pressed { background: #2d1f55; }
QPushButton:disabled { color: #4a3a60; border-color: #1e1438; }
QPushButton[role="primary"] { background: #7c3aed; border: none; color: #ffffff; font-weight: 800; }
QPushButton[role="primary"]:pressed { background: #6d28d9; }
QPushButton:checked { background: #3b1d7a; border: 2px solid #a855f7; color: #ffffff; }
QPushButton[role="tab"] { border: none; border-radius: 0; background: #120e20; color: #7b6a90; }
QPushButton[role="tab"]:checked { background: #1e1438; color: #ffffff; border-top: 3px solid #a855f7; }
QProgressBar { background: #15102a; border: none; border-radius: 6px; }
QSlider::groove:horizontal { height: 8px; background: #2d1f45; border-radius: 4px; }
QSlider::sub-page:horizontal { background: #7c3aed; border-radius: 4px; }
QSlider::handle:horizontal { background: #ffffff; width: 32px; margin: -12px 0; border-radius: 16px; }
QListWidget { background: #0d0b16; border: none; outline: none; }
QListWidget::item { border-bottom: 1px solid #1a1430; padding: 0 8px; }
QListWidget::item:selected { background: #1e1438; color: #ffffff; }
QScrollArea { border: none; }
QScrollBar:vertical { width: 6px; background: transparent; }
QScrollBar::handle:vertical { background: #2d1f45; border-radius: 3px; }
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }
)");
}

void apply_touch_style(QApplication& app) {
    // The same 17 pixels as the QWidget rule, so that text measured before the sheet has reached a
    // widget starts from the same size.
    QFont font = QApplication::font();
    font.setPixelSize(17);
    QApplication::setFont(font);
    app.setStyleSheet(touch_style_sheet());
}

// Qt matches property selectors when it polishes a widget, so a role changed after that does not
// show by itself.
void set_role(QWidget* widget, const char* role) {
    widget->setProperty("role", QString::fromLatin1(role));
}

// The button has no parent yet; the layout it is added to gives it one, and with that an owner.
QPushButton* touch_button(const QString& text, const QString& name, const char* role) {
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    button->setMinimumHeight(TOUCH_TARGET);
    // Keeps a button with a very short text from becoming a narrow strip: it is at least 56 by 56.
    button->setMinimumWidth(TOUCH_TARGET);
    if (role != nullptr)
        set_role(button, role);
    return button;
}

QLineEdit* touch_field(const QString& placeholder, const QString& name) {
    auto* field = new QLineEdit;
    field->setObjectName(name);
    field->setPlaceholderText(placeholder);
    // Fixed, where a button has only a minimum: a field does not grow when the layout has height
    // to spare.
    field->setFixedHeight(TOUCH_TARGET);
    return field;
}

QLabel* message_line(const char* role, const QString& name) {
    auto* label = new QLabel;
    label->setObjectName(name);
    set_role(label, role);
    // A long message takes more lines, so the label can still grow past the one line reserved
    // below.
    label->setWordWrap(true);
    // Its line is kept while empty, so that a tip or an error appearing does not push the screen.
    label->setMinimumHeight(label->fontMetrics().lineSpacing());
    return label;
}

void kinetic_scroll(QAbstractScrollArea* area) {
    // Scrolling by whole rows would make the list jump under the finger. Areas that are not item
    // views skip this.
    if (auto* view = qobject_cast<QAbstractItemView*>(area))
        view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The mouse gesture: on a phone touches reach the program as presses of the left button too.
    QScroller::grabGesture(area->viewport(), QScroller::LeftMouseButtonGesture);
    // scrollerProperties() returns a copy, so the changes take effect only once it is set back at
    // the end.
    QScrollerProperties properties = QScroller::scroller(area->viewport())->scrollerProperties();
    // Without overshoot the content stops at its edge rather than being pulled past it and
    // springing back.
    properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                               QScrollerProperties::OvershootAlwaysOff);
    properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                               QScrollerProperties::OvershootAlwaysOff);
    QScroller::scroller(area->viewport())->setScrollerProperties(properties);
}

QLabel* caption(const QString& text) {
    auto* label = new QLabel(text);
    set_role(label, "caption");
    return label;
}

} // namespace phone
