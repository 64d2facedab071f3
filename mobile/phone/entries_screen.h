#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace core::vault {
class Vault;
}

namespace phone {

// The saved entries under a header per vault, filtered by a search over site and user name.
// A tap on an entry reads its password afresh and asks for it to be copied.
class EntriesScreen : public QWidget {
    Q_OBJECT

public:
    // An entry row keeps its index in the entry list here; a vault header keeps none.
    static constexpr int INDEX_ROLE = Qt::UserRole + 1;

    explicit EntriesScreen(QWidget* parent = nullptr);

    // Reads the vaults and entries afresh from `vault` and lists what the search finds.
    void show_from(const core::vault::Vault& vault);
    void refresh();
    // Empties the list, the search and the notice (at a lock).
    void clear();
    // A short line under the list ("Copied ...").
    void notify(const QString& text);

signals:
    void copy_requested(const QString& site, const QString& password);

private:
    void _tapped(QListWidgetItem* item);

    const core::vault::Vault* _vault = nullptr;
    QLineEdit* _search = nullptr;
    QLabel* _entry_count = nullptr;
    QListWidget* _list = nullptr;
    QLabel* _notice = nullptr;
    QLabel* _status = nullptr;
    QString _shown_query; // the search the list shows
};

} // namespace phone
