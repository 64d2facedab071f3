#include "ui/dialogs/message_dialog.h"

#include "ui/dialogs/vault_dialog_parts.h"
#include "ui/kit/dialog_run.h"
#include "ui/look/styles/dialog_parts.h"
#include "ui/look/styles/message_dialog.h"
#include "ui/look/widget_makers.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>

namespace ui {

namespace {

constexpr int WIDTH = 400;
constexpr int SIDE_MARGIN = 28;
constexpr int TEXT_WIDTH = WIDTH - 2 * SIDE_MARGIN;
constexpr int BUTTON_HEIGHT = 40;

// Where a span of `length` starting at `start` goes to lie within the area's span, moved as
// little as it must; its start stays in the area when it is the longer.
int kept_within(int start, int length, int area_start, int area_length) {
    return std::max(area_start, std::min(start, area_start + area_length - length));
}

// The top-left corner of a window of `size` centred on `over` and kept on `screen`.
QPoint centred(const QRect& over, const QSize& size, const QRect& screen) {
    QRect placed(QPoint(), size);
    placed.moveCenter(over.center());
    return {kept_within(placed.x(), size.width(), screen.x(), screen.width()),
            kept_within(placed.y(), size.height(), screen.y(), screen.height())};
}

// Each run of `text` without a possible line break that is wider than `width` cut in its middle
// with "…"; everything else, blanks and line breaks included, stays as it was.
QString fit_long_runs(const QFontMetrics& metrics, const QString& text, int width) {
    // Tall enough for any text: only the width bounds the wrapping.
    const QRect column(0, 0, width, 1 << 20);
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        QStringList words = line.split(QLatin1Char(' '));
        for (QString& word : words)
            // Wider than the column even where the label may break it (after a slash, a hyphen):
            // the label would run past the card's edge.
            if (metrics.boundingRect(column, Qt::TextWordWrap, word).width() > width)
                word = metrics.elidedText(word, Qt::ElideMiddle, width);
        line = words.join(QLatin1Char(' '));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

void ask(QWidget* parent, const QString& title, const QString& text, const QString& yes_label,
         std::function<void()> on_yes) {
    run_dialog_if_accepted(MessageDialog::question(parent, title, text, yes_label), std::move(on_yes));
}

void tell(QWidget* parent, const QString& title, const QString& text, std::function<void()> on_closed) {
    run_dialog(MessageDialog::message(parent, title, text), [on_closed = std::move(on_closed)](int) {
        if (on_closed)
            on_closed();
    });
}

ErrorDisplay in_box(QWidget* parent) {
    return [window = QPointer<QWidget>(parent)](const QString& message) {
        if (window)
            tell(window, QStringLiteral("QuillVane"), message);
    };
}

MessageDialog::MessageDialog(QWidget* parent, const QString& title, const QString& text)
    : QDialog(parent), _text(text) {
    QVBoxLayout* layout = vault_parts::dialog_layout(this, title, WIDTH, SIDE_MARGIN, 24, 26, 14);
    layout->addWidget(vault_parts::title_caption(title.toUpper()));
    layout->addWidget(vault_parts::divider());
    QLabel* shown = styled_label(QString(), look::message_dialog::TEXT, Qt::PlainText);
    shown->setObjectName(QStringLiteral("messageText"));
    shown->setWordWrap(true);
    layout->addWidget(shown);
    shown->ensurePolished(); // its font is the style text's
    const QString fitted = fit_long_runs(shown->fontMetrics(), text, TEXT_WIDTH);
    shown->setText(fitted);
    if (fitted != text)
        shown->setToolTip(text);
    layout->addSpacing(8);
    _buttons = new QHBoxLayout;
    _buttons->setSpacing(10);
    layout->addLayout(_buttons);
}

MessageDialog* MessageDialog::question(QWidget* parent, const QString& title, const QString& text,
                                       const QString& yes_label) {
    auto* dialog = new MessageDialog(parent, title, text);
    QPushButton* cancel = dialog->_add_button(
        vault_parts::button(QStringLiteral("Cancel"), BUTTON_HEIGHT,
                            look::dialog_parts::SECONDARY_BUTTON + look::message_dialog::DEFAULT_EDGE),
        Rejected);
    dialog->_add_button(vault_parts::primary_button(yes_label, BUTTON_HEIGHT), Accepted);
    // Enter pressed before anything else, or by a hand that meant something else, answers Cancel.
    dialog->_make_default(cancel);
    return dialog;
}

MessageDialog* MessageDialog::message(QWidget* parent, const QString& title, const QString& text) {
    auto* dialog = new MessageDialog(parent, title, text);
    dialog->_make_default(
        dialog->_add_button(vault_parts::primary_button(QStringLiteral("OK"), BUTTON_HEIGHT), Accepted));
    return dialog;
}

QPushButton* MessageDialog::_add_button(QPushButton* button, DialogCode result) {
    connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
    _buttons->addWidget(button);
    return button;
}

void MessageDialog::_make_default(QPushButton* button) {
    button->setDefault(true);
    button->setFocus();
}

void MessageDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // As tall as the wrapped text needs at the card's width: a wrapping label asks for the
    // height of its narrowest form, which left the card taller than its content.
    setFixedHeight(layout()->totalHeightForWidth(width()));
    _centre_over_opener();
    if (QWidget* opener = parentWidget() ? parentWidget()->window() : nullptr)
        opener->installEventFilter(this);
}

bool MessageDialog::eventFilter(QObject*, QEvent* event) {
    if (isVisible() && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        _centre_over_opener();
    return false;
}

void MessageDialog::_centre_over_opener() {
    const QWidget* opener = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen* screen = opener ? opener->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    move(centred(opener ? opener->frameGeometry() : area, size(), area));
}

} // namespace ui
