/*
 * Makes the pieces that dialogs are put together from and settles what Enter does in them. The
 * widgets are created without a parent: the caller owns a header bar or button until it goes into
 * a layout or parent, after which Qt deletes it with that parent.
 */
#include "ui/dialogs/quill_dialog.h"

#include "ui/kit/key_filter.h"
#include "ui/look/style_texts.h"
#include <QDialog>
#include <QHBoxLayout>
#include <QMargins>
#include <QPushButton>
#include <QScrollArea>
#include <QString>
#include <QVBoxLayout>

namespace ui {

void on_enter(QWidget* field, std::function<void()> action) {
    on_keys(field, {Qt::Key_Return, Qt::Key_Enter}, [action = std::move(action)] {
        // An empty action is allowed and still uses up the key; `ignore_stray_enter` relies on
        // this.
        if (action)
            action();
        return true;
    });
}

void ignore_stray_enter(QDialog* dialog) {
    on_enter(dialog, {});
}

void apply_quill_dialog_frame(QDialog* dialog, const QString& title) {
    // Replaces all window flags and hides a window already on screen, so it belongs before the
    // dialog is shown.
    dialog->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    dialog->setWindowTitle(title);
    dialog->setObjectName(QStringLiteral("quillDialog"));
}

QPushButton* dialog_button(const QString& text, const QString& style) {
    auto* button = new QPushButton(text);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(style);
    return button;
}

DialogHeader dialog_header(int height, const QString& style, int left_margin, int right_margin, int spacing) {
    auto* bar = new QWidget;
    bar->setFixedHeight(height);
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(style);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(left_margin, 0, right_margin, 0);
    // 0 is a real spacing; only a negative value keeps the style's default.
    if (spacing >= 0)
        row->setSpacing(spacing);
    return {bar, row};
}

QPushButton* add_dialog_close_button(QHBoxLayout* row, QDialog* dialog, const QString& text,
                                     const QString& style, int size) {
    QPushButton* close = dialog_button(text, style);
    close->setFixedSize(size, size);
    // The visible text may be a mere symbol, so screen readers are given a word.
    close->setAccessibleName(QStringLiteral("Close"));
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    row->addWidget(close);
    return close;
}

QVBoxLayout* dialog_list_column(QScrollArea* scroll, const QString& style, const QMargins& margins,
                                int spacing) {
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(style);
    auto* inner = new QWidget;
    inner->setStyleSheet(look::TRANSPARENT);
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(margins);
    column->setSpacing(spacing);
    // The resizable inner widget fills the whole view, and without this a few rows would spread
    // over its height.
    column->setAlignment(Qt::AlignTop);
    // The scroll area takes ownership of `inner`, which must have its layout by now to be sized
    // properly.
    scroll->setWidget(inner);
    return column;
}

} // namespace ui
