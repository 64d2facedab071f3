#pragma once

#include <QPushButton>

namespace phone {

// A button whose text too long for it is cut with "…" at its right end, at any width, instead of
// running out of the button.
class ElidedButton : public QPushButton {
    Q_OBJECT

public:
    explicit ElidedButton(const QString& text, QWidget* parent = nullptr);

    const QString& full_text() const { return _full_text; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    QSize minimumSizeHint() const override;

private:
    void _elide();

    QString _full_text;
};

} // namespace phone
