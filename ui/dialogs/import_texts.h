#pragma once

#include "core/formats/import_plan.h"

#include <QString>

// What the window tells about an import: what it would do, and what it did.
namespace ui::import_texts {

// The question before anything is written: the format found, what is added and skipped and why,
// the vaults made and what is left out (long lists cut short, with a count of the rest).
QString preview(const core::formats::ImportPreview& preview);

// The message once it is written.
QString outcome(const core::formats::ImportPreview& written);

} // namespace ui::import_texts
