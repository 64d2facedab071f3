#pragma once

#include "core/vault_entries.h"

#include <QWidget>
#include <optional>

class QPushButton;
class QStackedWidget;

namespace phone {

class EntriesScreen;
class GeneratorScreen;
class SaveScreen;
class SecretClipboard;
class UnlockScreen;

// The one window of the mobile program: the unlock screen, then the generator and the vault
// list under two tabs, with the save screen over them. The lock button goes back to the unlock
// screen, dropping the storage key and the copied password.
class MobileWindow : public QWidget {
    Q_OBJECT

public:
    explicit MobileWindow(QWidget* parent = nullptr);
    ~MobileWindow() override;

    void lock();
    SecretClipboard& clipboard() { return *_clipboard; }

private:
    void _open_vault();
    void _show_tab(QWidget* tab);
    void _copy_entry(int index);
    QWidget* _build_main();

    std::optional<core::vault::Vault> _vault;
    SecretClipboard* _clipboard = nullptr;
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
