#pragma once

#include "core/formats/foreign_file.h"
#include "core/formats/import_plan.h"

// Compares what a file brings with what the store holds: which entries, notes and vaults are new.
namespace core::formats {

struct StoreContents {
    Json entries = Json::array();
    Json groups = Json::array();
    Json notes = Json::array();
};

// The plan for `file` over `store` at time `now` (its `source` left empty). Pure: writes nothing.
ImportPlan merge(const ForeignFile& file, const StoreContents& store, qint64 now, std::stop_token stop = {},
                 const ProgressFn& progress = {});

} // namespace core::formats
