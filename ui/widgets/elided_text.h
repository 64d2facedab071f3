#pragma once

#include <QLabel>
#include <QPushButton>

class QEvent;

namespace ui {

// What a label or button for texts of any length (site and vault names, descriptions, note
// titles) shares: it shows its text cut with "…" at the width it is given, never asks its
// container for more, and shows the whole text as its tool tip while it is cut. text() stays the
// whole text, so screen readers and callers see all of it.
template <typename Base> class Elided : public Base {
public:
    using Base::Base;

    // What is painted: the text, or its cut form when it does not fit.
    QString shown_text() const;
    bool elided() const { return shown_text() != this->text(); }
    // The tool tip the pointer gets: the whole text while it is cut, else the widget's own tip.
    QString tool_tip_text() const { return elided() ? this->text() : this->toolTip(); }

    QSize minimumSizeHint() const override { return {0, Base::minimumSizeHint().height()}; }

protected:
    bool event(QEvent* event) override;
    // The width the text has inside the widget's padding and margins.
    virtual int _text_width() const = 0;
};

class ElidedLabel : public Elided<QLabel> {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString& text = {}, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    int _text_width() const override;

private:
    QRect _text_rect() const;
};

class ElidedButton : public Elided<QPushButton> {
    Q_OBJECT
public:
    explicit ElidedButton(const QString& text = {}, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    int _text_width() const override;
};

} // namespace ui
