#pragma once

#include "core/json.h"
#include "core/vault_entries.h"

#include <QDialog>
#include <QString>

class QLineEdit;
class QPlainTextEdit;

namespace ui {

// Collects a new site, user name and password for one entry, and its web address and notes where
// it has either; the row stores them on accept.
class EditEntryDialog : public QDialog {
    Q_OBJECT
public:
    struct Values {
        QString site;
        QString username;
        QString password;
        // The entry's details with the edited web address and notes; unchanged where not shown.
        core::vault::EntryDetails details;
    };

    explicit EditEntryDialog(const core::Json& entry, QWidget* parent = nullptr);
    // The password field is wiped: the entry's password does not outlive the dialog.
    ~EditEntryDialog() override;

    // The texts exactly as they stand in the fields, not trimmed.
    Values get_values() const;

private:
    friend struct VaultTestAccess;

    QLineEdit* _site = nullptr;
    QLineEdit* _user = nullptr;
    QLineEdit* _pwd = nullptr;
    core::vault::EntryDetails _details;
    QLineEdit* _url = nullptr;        // only for an entry with details
    QPlainTextEdit* _notes = nullptr; // only for an entry with details
};

} // namespace ui
