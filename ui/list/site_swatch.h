#pragma once

#include "ui/look/colour.h"

#include <QLabel>
#include <QWidget>

namespace ui::list {

// The site's two colours as an entry row shows them. Painted here rather than through style
// sheets: the list binds its rows to other entries as it scrolls, and a new sheet per entry
// would re-polish the widget every time.

// The accent strip on the row's left edge: colour 1 at the top to colour 2 at the bottom.
class AccentStrip : public QWidget {
    Q_OBJECT
public:
    explicit AccentStrip(QWidget* parent = nullptr);
    void set_colours(const SiteColours& colours);
    const SiteColours& colours() const { return _colours; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SiteColours _colours;
};

// The letter avatar: the site's first letter in white on a diagonal gradient, corners of 13 px.
class LetterAvatar : public QLabel {
    Q_OBJECT
public:
    explicit LetterAvatar(QWidget* parent = nullptr);
    void set_letter(const QString& letter, const SiteColours& colours);
    const SiteColours& colours() const { return _colours; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SiteColours _colours;
};

} // namespace ui::list
