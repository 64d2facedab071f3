#pragma once

#include "core/formats/foreign_file.h"

#include <stop_token>

// The program's own export file (or a bare array of entries): read by the store's own import
// rules (trimmed, incomplete entries skipped), keeping `url`, `notes`, `totp` and `id` too.
namespace core::formats::own_export {

inline const QString NAME = QStringLiteral("QuillVane JSON");

bool is_export(const Json& document);

ForeignFile read(const Json& document, std::stop_token stop);

} // namespace core::formats::own_export
