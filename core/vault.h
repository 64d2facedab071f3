#pragma once

// Everything of the storage module: settings and master password, vault groups,
// entries, history and the store's activity trail.
#include "core/vault_audit.h"
#include "core/vault_entries.h"
#include "core/vault_groups.h"
#include "core/vault_history.h"
#include "core/vault_settings.h"
