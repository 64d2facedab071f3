/*
 * Gives a worker one read of the entry file; its result is kept only by the cache.
 */
#include "core/entries_read_ahead.h"

#include "core/sealed_cache.h"
#include "core/vault_settings.h"

namespace core::vault {

EntriesReadAhead::EntriesReadAhead() : _worker([] { store::read_sealed_list_cached(VAULT_FILE()); }) {}

} // namespace core::vault
