#include "ui/dialogs/quill_dialog.h"

#include "ui/look/style_texts.h"
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMargins>
#include <QPushButton>
#include <QScrollArea>
#include <QString>
#include <QVBoxLayout>

namespace ui {

namespace {

// Takes Enter and Return away from the object it watches and runs its action instead (if any).
class EnterFilter : public QObject {
public:
    EnterFilter(QObject* watched, std::function<void()> action)
        : QObject(watched), _action(std::move(action)) {
        watched->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        if (_action)
            _action();
        return true;
    }

private:
    std::function<void()> _action;
};

} // namespace

void on_enter(QWidget* field, std::function<void()> action) {
    new EnterFilter(field, std::move(action));
}

void ignore_stray_enter(QDialog* dialog) {
    new EnterFilter(dialog, {});
}

void apply_quill_dialog_frame(QDialog* dialog, const QString& title) {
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
    if (spacing >= 0)
        row->setSpacing(spacing);
    return {bar, row};
}

QPushButton* add_dialog_close_button(QHBoxLayout* row, QDialog* dialog, const QString& text,
                                     const QString& style, int size) {
    QPushButton* close = dialog_button(text, style);
    close->setFixedSize(size, size);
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
    column->setAlignment(Qt::AlignTop);
    scroll->setWidget(inner);
    return column;
}

} // namespace ui
