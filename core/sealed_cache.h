#pragma once

#include "core/json.h"

#include <QString>
#include <memory>

// The opened and parsed content of sealed files, kept between reads while the file on disk is the
// one that was read (same identity, size and times) and the storage key is held. Opening and
// parsing vault.json at every keystroke of the search was most of its cost.
namespace core::store {

// read_sealed_list(path), from the cache when the file has not changed since it was read.
std::shared_ptr<const Json> read_sealed_list_cached(const QString& path);
// Drops every cached content (the storage key is forgotten with it).
void forget_sealed_cache();

} // namespace core::store
