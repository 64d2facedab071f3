#pragma once

#include <QString>
#include <QWidget>

namespace ui {

class Animation;

// The title bar's scan status mark: a spinning arc while the integrity scan runs, a dot
// otherwise, coloured by the last status ("idle", "scanning", "ok", "warn").
class ScanIndicator : public QWidget {
    Q_OBJECT
public:
    explicit ScanIndicator(QWidget* parent = nullptr);

    void set_scanning(bool on);
    // Any text is accepted; one outside the four known ones paints like "idle".
    void set_status(const QString& status);
    const QString& status() const { return _status; }
    bool scanning() const { return _active; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    friend class WidgetTestAccess;

    bool _active = false;
    int _angle = 0;
    QString _status = QStringLiteral("idle");
    Animation* _timer = nullptr;

    void _tick();
};

} // namespace ui
