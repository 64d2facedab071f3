/*
 * Ties the screens together and owns the open vault. Unlocking creates the vault, shows the
 * generator tab and starts the idle count; from then on signals from the screens move between the
 * pages, fill the clipboard or open the save form. The lock button, the idle timer and a move to
 * the background all end in _lock_screens, which empties the screens, destroys the vault, drops
 * the storage key and returns to the unlock page. The vault exists just between those two points,
 * and the entries screen holds a pointer to it.
 */
#include "phone/mobile_window.h"

#include "core/vault_settings.h"
#include "phone/entries_screen.h"
#include "phone/generator_screen.h"
#include "phone/idle_lock.h"
#include "phone/save_screen.h"
#include "phone/secret_clipboard.h"
#include "phone/store_action.h"
#include "phone/touch_style.h"
#include "phone/unlock_screen.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace phone {

MobileWindow::MobileWindow(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("QuillVane"));
    _clipboard = new SecretClipboard(this);
    _idle = new IdleLock(this);
    // A new window starts locked, whatever an earlier one left behind.
    core::vault::forget_storage_key();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _pages = new QStackedWidget;
    layout->addWidget(_pages);
    _unlock = new UnlockScreen;
    // Has to run before the connections below, since it creates _generator and _entries.
    _main = _build_main();
    _save = new SaveScreen;
    // The casts give the braced list a single element type; without them the mix of pointer types
    // would not compile.
    for (QWidget* page : {static_cast<QWidget*>(_unlock), _main, static_cast<QWidget*>(_save)})
        _pages->addWidget(page);
    _pages->setCurrentWidget(_unlock);

    connect(_unlock, &UnlockScreen::unlocked, this, &MobileWindow::_open_vault);
    connect(_idle, &IdleLock::timed_out, this, &MobileWindow::lock);
    connect(_generator, &GeneratorScreen::copy_requested, _clipboard, &SecretClipboard::copy);
    connect(_generator, &GeneratorScreen::save_requested, this, [this](const QString& password) {
        // The vault is set whenever this can be tapped: the main page is shown after _open_vault
        // has created it, and a lock leaves that page.
        _save->open_for(*_vault, password);
        _pages->setCurrentWidget(_save);
    });
    connect(_save, &SaveScreen::cancelled, this, [this] { _pages->setCurrentWidget(_main); });
    connect(_save, &SaveScreen::saved, this, [this] {
        _pages->setCurrentWidget(_main);
        // Showing the tab reloads the list, so the entry just saved appears in it.
        _show_tab(_entries);
    });
    connect(_entries, &EntriesScreen::copy_requested, this, &MobileWindow::_copy_entry);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            &MobileWindow::application_state_changed);
}

MobileWindow::~MobileWindow() {
    core::vault::forget_storage_key();
}

QWidget* MobileWindow::_build_main() {
    auto* main = new QWidget;
    auto* layout = new QVBoxLayout(main);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(MARGIN, MARGIN / 2, MARGIN / 2, MARGIN / 2);
    auto* name = new QLabel(QStringLiteral("QuillVane"));
    set_role(name, "heading");
    auto* lock_button = touch_button(QStringLiteral("Lock"), QStringLiteral("lock"));
    bar->addWidget(name, 1);
    bar->addWidget(lock_button);
    layout->addLayout(bar);

    _tabs = new QStackedWidget;
    _generator = new GeneratorScreen;
    _entries = new EntriesScreen;
    _tabs->addWidget(_generator);
    _tabs->addWidget(_entries);
    layout->addWidget(_tabs, 1);

    auto* tab_bar = new QHBoxLayout;
    tab_bar->setSpacing(0);
    _generator_tab = touch_button(QStringLiteral("Generate"), QStringLiteral("tab_generate"), "tab");
    _entries_tab = touch_button(QStringLiteral("Vault"), QStringLiteral("tab_vault"), "tab");
    for (QPushButton* tab : {_generator_tab, _entries_tab}) {
        tab->setCheckable(true);
        // Exclusive among auto-exclusive buttons of the same parent, so one tab is checked at a
        // time. The lock button shares the parent but does not take part.
        tab->setAutoExclusive(true);
        tab->setMinimumHeight(TOUCH_TARGET + 8);
        tab_bar->addWidget(tab);
    }
    layout->addLayout(tab_bar);

    connect(lock_button, &QPushButton::clicked, this, &MobileWindow::lock);
    connect(_generator_tab, &QPushButton::clicked, this, [this] { _show_tab(_generator); });
    connect(_entries_tab, &QPushButton::clicked, this, [this] { _show_tab(_entries); });
    return main;
}

void MobileWindow::_open_vault() {
    // The entry store prepares the data directory, the reserved vault and the entry file. When
    // that fails the unlock screen stays, with the error, and the key is dropped again.
    if (!run_store_action([this] { _vault.emplace(); }, _unlock->status_line())) {
        core::vault::forget_storage_key();
        return;
    }
    _pages->setCurrentWidget(_main);
    _show_tab(_generator);
    // Counting starts once the vault is open; while the unlock page is showing there is nothing to
    // lock.
    _idle->start();
}

// Sets the tab buttons itself because it is also called without a tap on them, after an unlock or
// a save. The entries are read afresh each time their tab is shown.
void MobileWindow::_show_tab(QWidget* tab) {
    _tabs->setCurrentWidget(tab);
    _generator_tab->setChecked(tab == _generator);
    _entries_tab->setChecked(tab == _entries);
    if (tab == _entries && _vault)
        _entries->show_from(*_vault);
}

void MobileWindow::_copy_entry(const QString& site, const QString& password) {
    _clipboard->copy(password);
    _entries->notify(
        _clipboard->clear_pending()
            ? QStringLiteral("Copied the password of %1. The clipboard clears in 30 s.").arg(site)
            : QStringLiteral("Copied the password of %1.").arg(site));
}

void MobileWindow::lock() {
    _clipboard->clear_own();
    _lock_screens();
}

void MobileWindow::application_state_changed(Qt::ApplicationState state) {
    // ApplicationInactive does not lock, so losing the focus alone keeps the vault open.
    if (state == Qt::ApplicationSuspended || state == Qt::ApplicationHidden)
        _lock_screens();
}

// Can run on a window that is already locked, for instance when Suspended follows Hidden, so each
// step has to bear being repeated.
void MobileWindow::_lock_screens() {
    _idle->stop();
    _generator->clear();
    _save->clear();
    // Must come before the vault is destroyed: the entries screen points into _vault, and a
    // refresh after the reset would read a dead object.
    _entries->clear();
    _vault.reset();
    core::vault::forget_storage_key();
    _unlock->reset();
    _pages->setCurrentWidget(_unlock);
}

} // namespace phone
