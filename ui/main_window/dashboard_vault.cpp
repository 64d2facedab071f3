// The vault list panel: search row, vault actions, and the list of vault headers and entry rows.
#include "ui/main_window/dashboard.h"

#include "core/audit.h"
#include "core/vault_groups.h"
#include "ui/kit/action_guard.h"
#include "ui/kit/dialog_run.h"
#include "ui/dialogs/create_vault_dialog.h"
#include "ui/dialogs/import_progress_dialog.h"
#include "ui/dialogs/message_dialog.h"
#include "ui/dialogs/vault_dialog_parts.h"
#include "ui/kit/file_chooser.h"
#include "ui/kit/key_filter.h"
#include "ui/list/vault_list_model.h"
#include "ui/list/vault_list_view.h"
#include "ui/look/colours.h"
#include "ui/look/styles/dashboard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <memory>

namespace ui {

namespace {

const QString JSON_FILTER = QStringLiteral("JSON Files (*.json)");

QString entry_count_text(int count) {
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? QStringLiteral("entry")
                                                             : QStringLiteral("entries"));
}

QPushButton* action_button(const QString& label, const QString& style) {
    auto* btn = new QPushButton(label);
    btn->setFixedHeight(26);
    btn->setCursor(Qt::PointingHandCursor);
    btn->setStyleSheet(style);
    return btn;
}

} // namespace

void Dashboard::_build_vault_panel(QVBoxLayout* right_layout) {
    auto* search_row = new QHBoxLayout;
    search_row->setSpacing(8);
    search_row->addWidget(_sec(QStringLiteral("VAULT ENTRIES")));
    search_row->addStretch();
    _search = new QLineEdit;
    _search->setAccessibleName(QStringLiteral("Search entries"));
    _search->setFixedHeight(30);
    _search->setPlaceholderText(QStringLiteral("Search..."));
    _search->setStyleSheet(look::dashboard::SEARCH_FIELD);
    vault_parts::set_placeholder_colour(_search, look::muted());
    search_row->addWidget(_search);
    _entry_count = new QLabel(QStringLiteral("0 entries"));
    _entry_count->setStyleSheet(look::dashboard::ENTRY_COUNT);
    // Wide enough for a six-digit count from the start, so the search field never moves sideways.
    _entry_count->setAlignment(Qt::AlignCenter);
    _entry_count->ensurePolished();
    _entry_count->setMinimumWidth(
        _entry_count->fontMetrics().horizontalAdvance(QStringLiteral("000000 entries")) + 2 * 9 + 2);
    search_row->addWidget(_entry_count);
    right_layout->addLayout(search_row);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch();
    auto* new_vault = action_button(QStringLiteral("+ New Vault"), look::dashboard::NEW_VAULT_BUTTON);
    auto* import_btn = action_button(QStringLiteral("Import"), look::dashboard::FILE_BUTTON);
    auto* export_btn = action_button(QStringLiteral("Export"), look::dashboard::FILE_BUTTON);
    actions->addWidget(new_vault);
    actions->addWidget(import_btn);
    actions->addWidget(export_btn);
    right_layout->addLayout(actions);

    vault_list = new list::VaultListView(vault, [this] { _refresh_vault(); });
    vault_list->setStyleSheet(look::dashboard::VAULT_LIST);
    right_layout->addWidget(vault_list);

    // Escape empties the search (and goes no further while there is text to empty).
    _search->setClearButtonEnabled(true);
    on_keys(_search, {Qt::Key_Escape}, [this] {
        if (_search->text().isEmpty())
            return false;
        _search->clear();
        return true;
    });
    connect(_search, &QLineEdit::textChanged, this, [this] {
        _refresh_vault();
        // A new search reads from its first match, not from where the last list stood.
        vault_list->verticalScrollBar()->setValue(0);
        _activity();
    });
    connect(new_vault, &QPushButton::clicked, this, &Dashboard::_create_new_vault);
    connect(import_btn, &QPushButton::clicked, this, &Dashboard::_import_vault);
    connect(export_btn, &QPushButton::clicked, this, &Dashboard::_export_vault);
}

void Dashboard::_refresh_vault() {
    const QString query = _search->text().trimmed().toLower();
    // Every rebuild reads the stores afresh; a row or a dialog it opened may be running this from
    // its own handler, which is safe since the list only binds its widgets anew. A failed rebuild
    // says why in the list itself: this runs at every keystroke of the search.
    list::VaultListModel model;
    const ErrorDisplay in_list = [this](const QString& message) {
        vault_list->set_model(list::VaultListModel::unreadable(message));
    };
    const bool read = guarded(in_list, [&] {
        std::shared_ptr<const core::Json> entries = vault.load_shared();
        const core::Json groups = core::vault::get_all_groups();
        model = query.isEmpty() ? list::VaultListModel::grouped(std::move(entries), groups)
                                : list::VaultListModel::searched(std::move(entries), query);
    });
    if (!read)
        return;
    _entry_count->setText(entry_count_text(model.count()));
    vault_list->set_model(std::move(model));
}

void Dashboard::_create_new_vault() {
    run_dialog_if_accepted(new CreateVaultDialog(this), [this] {
        if (guarded(in_box(this), [] { core::audit::log(QStringLiteral("vault_created")); }))
            _refresh_vault();
    });
}

void Dashboard::_import_vault() {
    file_chooser::open_file(this, QStringLiteral("Import Vault"), QString(), JSON_FILTER, [this](const QString& path) {
        // The import runs on a worker, so the window keeps turning; the lock stops and joins it.
        auto shared = std::make_shared<ImportShared>();
        const std::stop_source stop = _workers.start([shared, path, vault = vault](std::stop_token token) {
            shared->result = vault.import_json(path, std::move(token), [&shared](std::size_t done, std::size_t total) {
                shared->percent.store(static_cast<int>(done * 100 / total));
            });
            shared->ended.store(true);
        });
        run_dialog_if_accepted(new ImportProgressDialog(this, shared, stop), [this, shared] {
            const core::vault::ImportResult& result = shared->result;
            tell(this, QStringLiteral("Import Complete"),
                 result.error ? QStringLiteral("Import failed:\n") + *result.error
                              : QStringLiteral("Imported %1 entries.\nSkipped %2 (duplicates or invalid).")
                                    .arg(result.imported)
                                    .arg(result.skipped),
                 [this] { _refresh_vault(); });
        });
    });
}

void Dashboard::_export_vault() {
    file_chooser::save_file(
        this, QStringLiteral("Export Vault"), QStringLiteral("QuillVane_backup.json"), JSON_FILTER,
        [this](const QString& path) {
            ask(this, QStringLiteral("Export"),
                QStringLiteral("The export file is not encrypted: anyone who can read it sees every password. "
                               "Export anyway?"),
                QStringLiteral("Export"), [this, path] {
                    QString failure;
                    tell(this, QStringLiteral("Export"),
                         vault.export_json(path, &failure) ? QStringLiteral("Vault exported successfully.")
                                                           : QStringLiteral("Export failed:\n") + failure);
                });
        });
}

} // namespace ui
