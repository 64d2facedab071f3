#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

namespace phone {

// Copies secrets to the system clipboard and takes them away again: 30 seconds after a copy when
// the settings ask for it (auto_clear_clipboard), and at every lock. Only what this program put
// there is cleared; a text copied since by someone else stays.
class SecretClipboard : public QObject {
    Q_OBJECT

public:
    static constexpr int CLEAR_AFTER_MS = 30000;

    explicit SecretClipboard(QObject* parent = nullptr);
    ~SecretClipboard() override;

    void copy(const QString& secret);
    bool clear_pending() const { return _timer.isActive(); }
    // What the timer does when it runs out (a test calls it rather than wait).
    void expire();
    // Empties the clipboard if it still holds the last copy; forgets that copy either way.
    void clear_own();

private:
    QTimer _timer;
    QString _copied;
};

} // namespace phone
