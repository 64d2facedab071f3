#pragma once

#include <QString>
#include <QWidget>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace core::vault {
class Vault;
}

namespace phone {

// Files a generated password under a site and user name into a chosen vault, or into one made
// here. Emits `saved` once the entry is stored, `cancelled` when the user goes back.
class SaveScreen : public QWidget {
    Q_OBJECT

public:
    explicit SaveScreen(QWidget* parent = nullptr);

    // Starts a save of `password` into `vault`: empty fields, the vaults read afresh.
    void open_for(const core::vault::Vault& vault, const QString& password);
    // Forgets the password and the fields (at a lock or when done).
    void clear();

signals:
    void saved();
    void cancelled();

private:
    void _fill_vaults(const QString& selected_id);
    void _drop_vault_choices();
    void _create_vault();
    void _do_save();

    const core::vault::Vault* _vault = nullptr;
    QString _password;
    QLineEdit* _site = nullptr;
    QLineEdit* _user = nullptr;
    QVBoxLayout* _vault_list = nullptr;
    QButtonGroup* _choices = nullptr;
    QLineEdit* _new_vault = nullptr;
    QLabel* _error = nullptr;
};

} // namespace phone
