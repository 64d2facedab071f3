#pragma once

#include <QDialog>
#include <QString>
#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace ui {

// The form the vault create and edit dialogs share: icon grid, name, description, error line
// and the Cancel / primary button row.
class VaultFormDialog : public QDialog {
    Q_OBJECT
protected:
    struct Form {
        QString window_title;
        QString caption;
        QString name;
        QString description;
        QString name_placeholder;
        QString description_placeholder;
        QString avatar;
        QString primary_text;
    };
    VaultFormDialog(const Form& form, QWidget* parent);

    // The primary button's action (create or save).
    virtual void _submit() = 0;
    // The name field trimmed; sets "Vault name is required." and gives an empty text when blank.
    QString _required_name();
    QString _description() const;

    static QString _av_style(bool selected);
    void _pick_avatar(const QString& glyph, QPushButton* button);

    QString _selected_avatar;
    std::vector<std::pair<QString, QPushButton*>> _av_btns;
    QLineEdit* _name = nullptr;
    QLineEdit* _desc = nullptr;
    QLabel* _err = nullptr;
    QVBoxLayout* _layout = nullptr;

private:
    friend struct VaultTestAccess;
};

} // namespace ui
