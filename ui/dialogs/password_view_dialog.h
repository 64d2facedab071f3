#pragma once

#include "core/json.h"

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace ui {

// Shows one entry read-only: coloured letter avatar, user name, the masked password with a
// reveal toggle, the web address, notes and current one-time code where it has them, and a copy
// button that confirms on itself for 1.5 s.
class PasswordViewDialog : public QDialog {
    Q_OBJECT
public:
    explicit PasswordViewDialog(const core::Json& entry, QWidget* parent = nullptr);
    // The shown password is wiped: it does not outlive the dialog.
    ~PasswordViewDialog() override;

private:
    friend struct VaultTestAccess;

    // The web address, notes and one-time code, each only where the entry has it.
    void _add_details(QVBoxLayout* layout, const core::Json& entry);
    void _toggle_show();
    void _copy();

    QLineEdit* _user_field = nullptr;
    QLineEdit* _pwd_field = nullptr;
    QPushButton* _show_btn = nullptr;
    bool _showing = false;
    QPushButton* _copy_btn = nullptr;
    QString _password;
};

} // namespace ui
