#pragma once

#include <QString>
#include <QStringList>

namespace core::formats {

// The vault a KeePass group path files into: the root group dropped, deeper levels (each trimmed,
// empty ones left out) joined with " / ". Empty for the root itself: the reserved vault.
QString vault_of_group_path(const QStringList& levels);

// Whether a group path (root first) leads into KeePass's recycle bin by name, as its CSV shows it.
bool is_recycle_bin_path(const QStringList& levels);

} // namespace core::formats
