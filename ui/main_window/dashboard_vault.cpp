// The vault list panel: search row, vault actions, and the list of vault headers and entry rows.
#include "ui/main_window/dashboard.h"

#include "core/audit.h"
#include "core/formats/csv_export.h"
#include "core/formats/import_plan.h"
#include "core/vault_groups.h"
#include "ui/dialogs/create_vault_dialog.h"
#include "ui/dialogs/import_progress_dialog.h"
#include "ui/dialogs/import_texts.h"
#include "ui/dialogs/message_dialog.h"
#include "ui/dialogs/vault_dialog_parts.h"
#include "ui/kit/action_guard.h"
#include "ui/kit/dialog_run.h"
#include "ui/kit/file_chooser.h"
#include "ui/kit/key_filter.h"
#include "ui/list/vault_list_model.h"
#include "ui/list/vault_list_view.h"
#include "ui/look/colours.h"
#include "ui/look/styles/dashboard.h"
#include "ui/main_window/sync_watch.h"
#include "ui/main_window/vault_actions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>
#include <utility>

namespace ui {

namespace {

// Any file can be imported: its format is told from its content.
const QString IMPORT_FILTERS =
    QStringLiteral("All Files (*);;JSON Files (*.json);;CSV Files (*.csv);;XML Files (*.xml)");
const QString JSON_FILTER = QStringLiteral("JSON Files (*.json)");
const QString KEEPASSXC_FILTER = QStringLiteral("KeePassXC CSV (*.csv)");
const QString BITWARDEN_FILTER = QStringLiteral("Bitwarden CSV (*.csv)");
const QString EXPORT_FILTERS =
    JSON_FILTER + QStringLiteral(";;") + KEEPASSXC_FILTER + QStringLiteral(";;") + BITWARDEN_FILTER;

// Writes the export in the layout of the file type chosen; false with the reason on failure.
bool export_file(const core::vault::Vault& vault, const QString& path, const QString& filter,
                 QString* failure) {
    if (filter != KEEPASSXC_FILTER && filter != BITWARDEN_FILTER)
        return vault.export_json(path, failure);
    try {
        core::formats::export_csv(path, filter == KEEPASSXC_FILTER ? core::formats::CsvLayout::keepassxc
                                                                   : core::formats::CsvLayout::bitwarden);
        return true;
    } catch (const core::StoreError& error) {
        *failure = error.message();
        return false;
    }
}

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

    // Changes from another computer of a synced folder: merged, told, listed where the list stood.
    auto* sync_notice = new QLabel;
    sync_notice->setWordWrap(true);
    sync_notice->setStyleSheet(look::dashboard::SYNC_NOTICE);
    right_layout->addWidget(sync_notice);
    _sync_watch = new SyncWatch(this, sync_notice);
    connect(_sync_watch, &SyncWatch::changed, this, [this] {
        _keep_list_view = true;
        _refresh_vault();
        if (_scan_timer->isActive())
            _run_scan();
    });

    // The list's rows and headers only ask; the panel's actions run the dialogs and the store
    // calls, and the list is read again once per change.
    vault_list = new list::VaultListView;
    vault_list->setStyleSheet(look::dashboard::VAULT_LIST);
    right_layout->addWidget(vault_list);
    _vault_actions = new VaultActions(vault, this);
    connect(vault_list, &list::VaultListView::entry_asked, _vault_actions, &VaultActions::on_entry);
    connect(vault_list, &list::VaultListView::vault_edit_asked, _vault_actions, &VaultActions::edit_vault);
    connect(_vault_actions, &VaultActions::changed, this, &Dashboard::_refresh_vault);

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
    const bool keep_view = std::exchange(_keep_list_view, false);
    const QString query = _search->text().trimmed().toLower();
    // Every rebuild reads the stores afresh; an action a row asked for may be running this from
    // the row's own handler, which is safe since the list only binds its widgets anew. A failed rebuild
    // says why in the list itself: this runs at every keystroke of the search.
    list::VaultListModel model;
    const ErrorDisplay in_list = [this](const QString& message) {
        vault_list->set_model(list::VaultListModel::unreadable(message));
    };
    const bool read = guarded(in_list, [&] {
        std::shared_ptr<const core::Json> entries = vault.load_shared();
        const core::Json groups = core::vault::get_all_groups();
        model = query.isEmpty() ? list::VaultListModel::grouped(std::move(entries), groups)
                                : list::VaultListModel::searched(std::move(entries), groups, query);
    });
    if (!read)
        return;
    _entry_count->setText(entry_count_text(model.count()));
    if (keep_view)
        vault_list->set_model_keeping_view(std::move(model));
    else
        vault_list->set_model(std::move(model));
}

void Dashboard::_create_new_vault() {
    run_dialog_if_accepted(new CreateVaultDialog(this), [this] {
        if (guarded(in_box(this), [] { core::audit::log(QStringLiteral("vault_created")); }))
            _refresh_vault();
    });
}

void Dashboard::_import_vault() {
    file_chooser::open_file(
        this, QStringLiteral("Import Vault"), QString(), IMPORT_FILTERS, [this](const QString& path) {
            // Reading and comparing run on a worker, so the window keeps turning; nothing is written
            // until the user has seen what would be.
            auto plan = std::make_shared<core::formats::ImportPlan>();
            _run_import_step(
                QStringLiteral("Reading the file..."),
                [plan, path](std::stop_token stop, const auto& progress) {
                    *plan = core::formats::plan_import(path, {}, stop, progress);
                    return plan->source != nullptr;
                },
                [this, plan] {
                    ask(this, QStringLiteral("Import"), import_texts::preview(plan->preview),
                        QStringLiteral("Import"), [this, plan] { _apply_import(plan); });
                });
        });
}

void Dashboard::_apply_import(std::shared_ptr<const core::formats::ImportPlan> plan) {
    auto written = std::make_shared<core::formats::ImportPreview>();
    _run_import_step(
        QStringLiteral("Importing entries..."),
        [plan, written](std::stop_token stop, const auto& progress) {
            const auto done = core::formats::apply_import(*plan, stop, progress);
            if (done)
                *written = *done;
            return done.has_value();
        },
        [this, written] {
            tell(this, QStringLiteral("Import Complete"), import_texts::outcome(*written),
                 [this] { _refresh_vault(); });
        });
}

void Dashboard::_run_import_step(const QString& status, ImportStep step, std::function<void()> done) {
    // The lock stops and joins the worker before the key goes.
    auto shared = std::make_shared<ImportShared>();
    const std::stop_source stop = _workers.start([shared, step = std::move(step)](std::stop_token token) {
        const core::formats::ProgressFn progress = [&shared](std::size_t at, std::size_t total) {
            shared->percent.store(static_cast<int>(at * 100 / total));
        };
        try {
            shared->cancelled = !step(token, progress);
        } catch (const core::StoreError& error) {
            shared->error = error.message();
        }
        shared->ended.store(true);
    });
    run_dialog_if_accepted(
        new ImportProgressDialog(this, shared, stop, status), [this, shared, done = std::move(done)] {
            if (shared->error)
                tell(this, QStringLiteral("Import Complete"),
                     QStringLiteral("Import failed:\n") + *shared->error, [this] { _refresh_vault(); });
            else
                done();
        });
}

void Dashboard::_export_vault() {
    file_chooser::save_file(
        this, QStringLiteral("Export Vault"), QStringLiteral("QuillVane_backup.json"), EXPORT_FILTERS,
        [this](const QString& path, const QString& filter) {
            ask(this, QStringLiteral("Export"),
                QStringLiteral(
                    "The export file is not encrypted: anyone who can read it sees every password. "
                    "Export anyway?"),
                QStringLiteral("Export"), [this, path, filter] {
                    QString failure;
                    tell(this, QStringLiteral("Export"),
                         export_file(vault, path, filter, &failure)
                             ? QStringLiteral("Vault exported successfully.")
                             : QStringLiteral("Export failed:\n") + failure);
                });
        });
}

} // namespace ui
