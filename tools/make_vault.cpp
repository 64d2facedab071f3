// Writes a data folder for measurements: a master password and ENTRIES entries in ten vaults,
// made through the store itself, under the HOME it is given.
//   make_vault HOME PASSWORD ENTRIES

#include "core/entry_ids.h"
#include "core/store.h"
#include "core/vault.h"

#include <QCoreApplication>
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_vault HOME PASSWORD ENTRIES\n");
        return 1;
    }
    // Has to come before the first call into the store, so that the data lands under the given
    // folder and not in the caller's own home.
    qputenv("HOME", QByteArray(argv[1]));
    // Text that is not a number gives 0: the password and the vaults are still made, with an empty
    // list of entries.
    const int count = QByteArray(argv[3]).toInt();
    try {
        core::vault::set_master_password(QString::fromUtf8(argv[2]));
        core::vault::Vault vault;
        constexpr int VAULTS = 10;
        QStringList ids;
        for (int v = 0; v < VAULTS; ++v)
            ids << core::json::text(core::vault::create_group(QStringLiteral("Vault %1").arg(v)), "id");
        core::Json entries = core::Json::array();
        // Entries go round the vaults in turn, so entry 23 lands in "Vault 3". The number in each
        // field and the rising creation value keep the entries apart.
        for (int i = 0; i < count; ++i) {
            const std::string n = std::to_string(i);
            entries.push_back(core::Json{{"site", "service-" + n + ".example.com"},
                                         {"username", "user" + n + "@example.org"},
                                         {"password", "Pa55word!" + n},
                                         {"vault_id", core::json::to_utf8(ids.at(i % VAULTS))},
                                         {"created", 1766260000 + i},
                                         {"id", core::vault::entry_ids::new_id()}});
        }
        // The whole array is handed over in one write, not one write for each entry.
        vault._write(entries);
    } catch (const core::StoreError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
