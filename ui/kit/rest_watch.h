#pragma once

#include <QObject>

namespace ui {

// When the user was last seen by the program: a key, or the pointer moving, pressing or turning
// the wheel over any of its windows. After REST_AFTER_S seconds without either, the windows'
// ambient motion (slow motion alone) rests where it stands; the first sign of the user wakes it.
// Read from core's clock, so a test moves the time instead of waiting.
class RestWatch : public QObject {
    Q_OBJECT
public:
    static constexpr double REST_AFTER_S = 120.0;

    // The application's one watch, installed on first use.
    static RestWatch& instance();

    // Whether the user has been away long enough for ambient motion to rest.
    bool rest_due() const;

signals:
    // The user is back after a rest became due.
    void woke();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RestWatch();
    double _last_seen;
};

} // namespace ui
