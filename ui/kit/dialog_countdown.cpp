/*
 * Shows the countdown as a label laid over each visible dialog below the window. No list of labels
 * is kept: a strip is found again by its object name, so repeated calls update the same label and
 * hiding deletes it.
 */
#include "ui/kit/dialog_countdown.h"

#include "ui/look/colours.h"
#include "ui/look/styles/dashboard.h"

#include <QDialog>
#include <QLabel>
#include <QRect>
#include <QString>

namespace ui {

namespace {

const QString STRIP_NAME = QStringLiteral("lockCountdown");

// Direct children only, or a dialog would find the strip of another dialog nested in it.
QLabel* strip_of(QDialog* dialog) {
    return dialog->findChild<QLabel*>(STRIP_NAME, Qt::FindDirectChildrenOnly);
}

// Where the dialog's visible card is: a dialog with a shadow margin starts its card further in.
QRect card_of(QDialog* dialog, const QLabel* strip) {
    // Joins the rectangles of the child widgets. The strip is left out, since its own last
    // position would otherwise stretch the card.
    QRect card;
    for (QObject* child : dialog->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && widget != strip && !widget->isWindow() && widget->isVisibleTo(dialog))
            card |= widget->geometry();
    }
    return card.isValid() ? card : dialog->rect();
}

void place(QDialog* dialog, QLabel* strip) {
    const QRect card = card_of(dialog, strip);
    // Sized to the new text first, because centring uses the width: a card from x 20 to 399 has
    // its centre at 209, so a strip 100 wide starts at 159.
    strip->adjustSize();
    strip->move(card.center().x() - strip->width() / 2, card.top());
    strip->raise();
}

} // namespace

void show_dialog_countdown(QWidget* window, const QString& text, const QString& look, bool red) {
    const QString edge = (red ? look::danger() : look::warning()).name();
    const QString style = look::dashboard::DIALOG_COUNTDOWN.arg(look, edge);
    for (QDialog* dialog : window->findChildren<QDialog*>()) {
        if (!dialog->isVisible())
            continue;
        QLabel* strip = strip_of(dialog);
        if (!strip) {
            strip = new QLabel(dialog);
            strip->setObjectName(STRIP_NAME);
            // Clicks pass through to the dialog beneath.
            strip->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        // Setting a style sheet makes Qt restyle the label, so an unchanged one is left alone.
        if (strip->styleSheet() != style)
            strip->setStyleSheet(style);
        strip->setText(text.trimmed());
        place(dialog, strip);
        strip->show();
    }
}

void hide_dialog_countdown(QWidget* window) {
    // Hidden dialogs are included, as one may have been hidden with its strip on; deleting a null
    // strip does nothing.
    for (QDialog* dialog : window->findChildren<QDialog*>())
        delete strip_of(dialog);
}

} // namespace ui
