#pragma once

#include <QByteArray>
#include <QString>

namespace core::store {

// Reads a store or import file whole. It is opened without blocking and must be a regular file:
// a FIFO, a device or a folder is refused, as is a symbolic link inside the data folder (the
// folder itself may be one). One larger than file_limit() is a StoreError too.
QByteArray read_store_file(const QString& path);

// Whether `path` names something inside the data folder, where no symbolic link is followed.
bool is_in_data_dir(const QString& path);

// A StoreError when `path` inside the data folder is a symbolic link: no write replaces one.
void refuse_link_in_data_dir(const QString& path);

} // namespace core::store
