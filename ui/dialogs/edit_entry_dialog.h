#pragma once

#include "core/json.h"

#include <QDialog>
#include <QString>

class QLineEdit;

namespace ui {

// Collects a new site, user name and password for one entry; the row stores them on accept.
class EditEntryDialog : public QDialog {
    Q_OBJECT
public:
    struct Values {
        QString site;
        QString username;
        QString password;
    };

    explicit EditEntryDialog(const core::Json& entry, QWidget* parent = nullptr);
    // The password field is wiped: the entry's password does not outlive the dialog.
    ~EditEntryDialog() override;

    // The three texts exactly as they stand in the fields, not trimmed.
    Values get_values() const;

private:
    friend struct VaultTestAccess;

    QLineEdit* _site = nullptr;
    QLineEdit* _user = nullptr;
    QLineEdit* _pwd = nullptr;
};

} // namespace ui
