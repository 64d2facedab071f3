#pragma once

#include "core/totp.h"

#include <QWidget>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace ui {

// The current one-time code of an entry with the seconds it still holds, and a button that copies
// it through the clipboard service as a password is copied. It reads the clock once a second while
// it is shown; a secret that gives no code shows why instead.
class TotpCodeRow : public QWidget {
    Q_OBJECT
public:
    explicit TotpCodeRow(const QString& stored, QWidget* parent = nullptr);
    ~TotpCodeRow() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    friend struct VaultTestAccess;

    void _tick();
    void _copy();

    std::optional<core::totp::Params> _params;
    QLineEdit* _code = nullptr;
    QLabel* _left = nullptr;
    QPushButton* _copy_btn = nullptr;
    QTimer* _timer = nullptr;
};

} // namespace ui
