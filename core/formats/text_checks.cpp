/*
 * Helpers over raw bytes that let an importer find a fault and report it by line: first_bad_utf8
 * yields an offset, line_at turns an offset into a line, and refuse_at throws with that line.
 */
#include "core/formats/text_checks.h"

#include "core/store_error.h"
#include "core/utf8.h"

#include <algorithm>

namespace core::formats {

std::optional<std::size_t> first_bad_utf8(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = utf8::sequence_length(bytes, at);
        // A length of 0 marks a bad sequence; adding it to `at` would loop forever.
        if (length == 0)
            return at;
        at += length;
    }
    return std::nullopt;
}

int line_at(std::string_view bytes, std::size_t offset) {
    const auto end = bytes.begin() + static_cast<std::ptrdiff_t>(std::min(offset, bytes.size()));
    return 1 + static_cast<int>(std::count(bytes.begin(), end, '\n'));
}

// The view points into `bytes`, which must outlive it and stay unchanged.
std::string_view without_bom(const QByteArray& bytes) {
    std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (view.starts_with("\xEF\xBB\xBF"))
        view.remove_prefix(3);
    return view;
}

void refuse_at(int line, const QString& reason) {
    throw StoreError(QStringLiteral("Line %1: %2").arg(line).arg(reason));
}

} // namespace core::formats
