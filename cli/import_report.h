#pragma once

#include "core/formats/import_plan.h"

#include <QString>

// What an import found or did, as the lines quillvane-cli prints: counts and names, no secret.
namespace cli {

enum class ImportStage { preview, written };

QString import_report(const core::formats::ImportPreview& preview, ImportStage stage);

} // namespace cli
