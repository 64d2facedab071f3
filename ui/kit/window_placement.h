#pragma once

#include <QObject>
#include <QSize>
#include <QString>

class QScreen;
class QWidget;

namespace ui {

// Where a top-level window opens and how large: as it was left last time on this computer and
// screen, else centred; never smaller than its designed size where the screen allows it, never
// larger than the screen's free area. Kept in a settings file of the user's configuration
// folder, not the data folder, since a data folder may be shared between computers.
class WindowPlacement : public QObject {
public:
    // `name` tells the windows apart in the settings file; `design_size` is the window's own size
    // (its default and its minimum).
    WindowPlacement(QWidget* window, const QString& name, QSize design_size);

    // Places the window now (before it is first shown).
    void restore();
    // Remembers where the window stands now.
    void save() const;

    // The settings file the places are kept in.
    static QString settings_path();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString _key() const;

    QWidget* _window;
    QString _name;
    QSize _design_size;
};

// The free area of the screen a window is on (the primary screen before it is placed).
QRect available_area(const QWidget* window);

// A window or dialog larger than its screen's free area is made to fit it and moved inside it.
void fit_to_screen(QWidget* window);

} // namespace ui
