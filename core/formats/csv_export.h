#pragma once

#include <QString>

// The entries written as a CSV file that the other password managers import, for leaving.
namespace core::formats {

enum class CsvLayout {
    keepassxc, // KeePassXC's header; the vault is the group under "Root"
    bitwarden, // Bitwarden's header; the vault is the folder
};

// Writes every entry (with its URL, notes, TOTP and vault) to `path`, mode 0600, through the same
// safe write as the JSON export. StoreError on failure.
void export_csv(const QString& path, CsvLayout layout);

} // namespace core::formats
