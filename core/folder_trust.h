#pragma once

#include <QString>
#include <optional>

// Whether the data folder can be trusted with secrets: as ssh does with ~/.ssh, a folder that
// someone else owns or can write to is not used.
namespace core::store {

// Makes a data folder that group or others may use private where it can, then says why it must
// not be used: it is not a folder, it belongs to another user, or others can still write in it.
// Nothing when it is fine or missing. The folder may be a symbolic link (into a synced folder).
std::optional<QString> data_dir_refusal();
// The same as a StoreError; called before an unlock or a new master password.
void require_trusted_data_dir();

// Whether the data folder is one a sync tool copies between computers: a symbolic link (into the
// synced tree), or a folder inside a tree that Syncthing or Dropbox marks as its own.
bool in_synced_folder();

// Whether plain JSON from an earlier version may be read from `path`: a file of the data folder
// owned by this user in a folder no one else can write to, and never in a synced folder, where
// any computer the folder reaches could have written it.
bool plain_file_is_trusted(const QString& path);

} // namespace core::store
