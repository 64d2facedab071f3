#pragma once

#include <QLabel>

namespace ui::list {

// A one-line label that never asks for more width than it is given: the text is cut with "…" at
// the width it has, and then the whole text is its tooltip. text() stays the whole text.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    void set_text(const QString& text);
    // The text as it is drawn at the label's width.
    QString shown_text() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void _update_tip();
};

} // namespace ui::list
