#pragma once

#include "core/vault_entries.h"

#include <QWidget>
#include <optional>

class QPushButton;
class QStackedWidget;

namespace phone {

class EntriesScreen;
class GeneratorScreen;
class IdleLock;
class SaveScreen;
class SecretClipboard;
class UnlockScreen;

// The one window of the mobile program: the unlock screen, then the generator and the vault
// list under two tabs, with the save screen over them. The lock button goes back to the unlock
// screen, dropping the storage key and the copied password, and so does a long enough idle time.
class MobileWindow : public QWidget {
    Q_OBJECT

public:
    explicit MobileWindow(QWidget* parent = nullptr);
    ~MobileWindow() override;

    // Back to the unlock screen, the clipboard emptied when it still holds our copy.
    void lock();
    // A phone sends a program to the background without closing it: it locks then, leaving the
    // clipboard to its timer so that the password can still be pasted into the other app.
    void application_state_changed(Qt::ApplicationState state);
    SecretClipboard& clipboard() { return *_clipboard; }
    IdleLock& idle_lock() { return *_idle; }

private:
    void _open_vault();
    // Everything but the clipboard: the key, the shown password and entries, the unlock screen.
    void _lock_screens();
    void _show_tab(QWidget* tab);
    void _copy_entry(const QString& site, const QString& password);
    QWidget* _build_main();

    std::optional<core::vault::Vault> _vault;
    SecretClipboard* _clipboard = nullptr;
    IdleLock* _idle = nullptr;
    QStackedWidget* _pages = nullptr;
    UnlockScreen* _unlock = nullptr;
    QWidget* _main = nullptr;
    QStackedWidget* _tabs = nullptr;
    GeneratorScreen* _generator = nullptr;
    EntriesScreen* _entries = nullptr;
    SaveScreen* _save = nullptr;
    QPushButton* _generator_tab = nullptr;
    QPushButton* _entries_tab = nullptr;
};

} // namespace phone
