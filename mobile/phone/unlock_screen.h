#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace phone {

// Creates the master password on the first run and asks for it afterwards, with the store's
// lockout after five wrong tries. Emits `unlocked` once the store holds the storage key.
class UnlockScreen : public QWidget {
    Q_OBJECT

public:
    explicit UnlockScreen(QWidget* parent = nullptr);

    // Starts over: asks the store which mode applies and empties the fields and the status.
    void reset();
    bool first_run() const { return _first_run; }
    // Where a failure of the unlock, or of opening the store after it, is reported.
    QLabel* status_line() const { return _status; }

signals:
    void unlocked();

private:
    void _submit();
    // Whether the first-run texts can become the master password; says why not in the status.
    bool _acceptable_new_password(const QString& password);

    bool _first_run = true;
    QLabel* _sub = nullptr;
    QLineEdit* _pwd = nullptr;
    QLineEdit* _confirm = nullptr;
    QPushButton* _btn = nullptr;
    QLabel* _status = nullptr;
};

} // namespace phone
