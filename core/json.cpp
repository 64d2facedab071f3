/*
 * Writes Json values as text and holds the small helpers around them. Each public dump function
 * picks an output type and a Layout; write_value then recurses through write_object and
 * write_container for nested values. Strings come out as pure ASCII with the rest escaped, and
 * floating-point numbers go through double_text. A StoreError thrown part way discards the text
 * built so far. In the other direction, parse turns the refusals of read into messages.
 */
#include "core/json.h"

#include "core/json_reader.h"
#include "core/store_error.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

namespace core::json {

namespace {

template <typename Out> void append_u_escape(Out& out, std::uint32_t unit) {
    static const char digits[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += digits[(unit >> shift) & 0xF];
}

// Decodes one UTF-8 sequence at `pos`; a malformed byte becomes U+FFFD and is skipped alone.
std::uint32_t next_code_point(const std::string& text, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    int extra = 0;
    std::uint32_t cp = 0;
    // The smallest code point that needs this sequence length; anything below it is an overlong
    // form.
    std::uint32_t minimum = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, minimum = 0x10000;
    } else {
        // A stray continuation byte or a lead of 0xF8 and above cannot start a sequence.
        ++pos;
        return 0xFFFD;
    }
    // `pos + extra` is the index of the last byte needed, so this catches a sequence cut off by
    // the end of the text. A lone E2 82 yields two U+FFFD, one per byte.
    if (pos + extra >= text.size()) {
        ++pos;
        return 0xFFFD;
    }
    for (int i = 1; i <= extra; ++i) {
        const unsigned char next = byte(pos + i);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    // The bit patterns alone let through overlong forms, values past U+10FFFF and surrogates. C0
    // AF, for instance, decodes to 0x2F, below its minimum of 0x80.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return 0xFFFD;
    }
    pos += extra + 1;
    return cp;
}

// Bytes of a multi-byte sequence fail this whether char is signed or not: they are either negative
// or above 0x7E.
bool plain_ascii(char c) {
    return c >= 0x20 && c <= 0x7E && c != '"' && c != '\\';
}

// Alternates between copying a plain run and escaping the one code point that ended it. Since
// next_code_point advances by at least one byte even on malformed input, the loop ends.
template <typename Out> void write_string(Out& out, const std::string& text) {
    out += '"';
    for (std::size_t pos = 0; pos < text.size();) {
        // Runs that need no escaping, most of every store file, are copied whole.
        const auto run_end = static_cast<std::size_t>(
            std::find_if_not(text.begin() + pos, text.end(), [](char c) { return plain_ascii(c); }) -
            text.begin());
        out.append(text.data() + pos, run_end - pos);
        pos = run_end;
        if (pos == text.size())
            break;
        const std::uint32_t cp = next_code_point(text, pos);
        switch (cp) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (cp >= 0x20 && cp <= 0x7E) {
                out += static_cast<char>(cp);
            } else if (cp > 0xFFFF) {
                // Beyond the 16-bit range JSON needs a surrogate pair. For U+1F600, v is 0xF600:
                // the upper ten bits give D83D and the lower ten DE00.
                const std::uint32_t v = cp - 0x10000;
                append_u_escape(out, 0xD800 + (v >> 10));
                append_u_escape(out, 0xDC00 + (v & 0x3FF));
            } else {
                append_u_escape(out, cp);
            }
        }
    }
    out += '"';
}

// Shortest text that reads back as the same double: fixed notation for 1e-4 <= |x| < 1e16
// (a whole value keeps ".0"), otherwise d.ddde+XX with at least two exponent digits.
std::string double_text(double value) {
    // JSON has no notation for infinity or NaN.
    if (!std::isfinite(value))
        throw StoreError(QStringLiteral("A number that is not finite cannot be written as JSON."));
    char buffer[64];
    // Without a precision, to_chars gives the fewest digits that read back exactly. It writes no
    // terminating null, so the string is built up to result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string sci(buffer, result.ptr);
    const std::size_t e_pos = sci.find('e');
    std::string mantissa = sci.substr(0, e_pos);
    const int exponent = std::stoi(sci.substr(e_pos + 1));
    const bool negative = mantissa.front() == '-';
    if (negative)
        mantissa.erase(0, 1);
    // Only the digits remain; the place of the decimal point is now carried by `point`. 1234.5
    // arrives as 1.2345e+03, which leaves digits 12345 and point 4.
    mantissa.erase(std::remove(mantissa.begin(), mantissa.end(), '.'), mantissa.end());
    const std::string& digits = mantissa;
    const int point = exponent + 1; // digits are 0.d1d2... x 10^point

    std::string out;
    if (negative)
        out += '-';
    // The limits in terms of `point`: 1e-4 has point -3 and stays fixed, 1e-5 has -4 and becomes
    // 1e-05; 1e16 has 17 and becomes 1e+16.
    if (point <= -4 || point > 16) {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out.append(digits, 1);
        }
        const int shown = point - 1;
        out += shown < 0 ? "e-" : "e+";
        const int magnitude = std::abs(shown);
        if (magnitude < 10)
            out += '0';
        out += std::to_string(magnitude);
    } else if (point <= 0) {
        // 0.00012 has digits 12 and point -3, so three zeros go between "0." and the digits.
        out += "0.";
        out.append(static_cast<std::size_t>(-point), '0');
        out += digits;
    } else if (static_cast<std::size_t>(point) >= digits.size()) {
        // 300 has the single digit 3 and point 3: two zeros fill it up, and the ".0" keeps it a
        // floating-point number when read back.
        out += digits;
        out.append(static_cast<std::size_t>(point) - digits.size(), '0');
        out += ".0";
    } else {
        // The point falls inside the digits: 12345 with point 4 is split into 1234 and 5.
        out.append(digits, 0, static_cast<std::size_t>(point));
        out += '.';
        out.append(digits, static_cast<std::size_t>(point));
    }
    return out;
}

// How the text is laid out; line_end has no effect while indent is 0.
struct Layout {
    int indent = 0; // 0: one line
    const char* line_end = "\n";
    bool sort_keys = false;
};

template <typename Out>
void write_value(Out& out, const Json& value, const Layout& layout, std::size_t depth);

template <typename Out> void new_line(Out& out, const Layout& layout, std::size_t depth) {
    out += layout.line_end;
    out.append(static_cast<std::size_t>(layout.indent) * depth, ' ');
}

// Shared by arrays and objects, which differ in the brackets and in write_item. `depth` is the
// level of the container itself: its items are indented one level further and the closing bracket
// returns to its own.
template <typename Out, typename Items, typename WriteItem>
void write_container(Out& out, char open, char close, const Items& items, const Layout& layout,
                     std::size_t depth, WriteItem write_item) {
    out += open;
    bool first = true;
    for (const auto& item : items) {
        // When indenting, the line break that follows takes the place of the blank after the
        // comma.
        if (!first)
            out += layout.indent ? "," : ", ";
        first = false;
        if (layout.indent)
            new_line(out, layout, depth + 1);
        write_item(item);
    }
    // An empty container skips this and stays on one line as [] or {}.
    if (layout.indent && !first)
        new_line(out, layout, depth);
    out += close;
}

template <typename Out>
void write_object(Out& out, const Json& value, const Layout& layout, std::size_t depth) {
    // Pointers to the members are sorted instead of the object, which leaves `value` untouched and
    // copies no keys or values. They hold only while `value` is unchanged.
    std::vector<std::pair<const std::string*, const Json*>> members;
    members.reserve(value.size());
    for (auto it = value.begin(); it != value.end(); ++it)
        members.emplace_back(&it.key(), &it.value());
    // std::string compares bytes as unsigned, which for UTF-8 is the same as code point order.
    if (layout.sort_keys)
        std::stable_sort(members.begin(), members.end(),
                         [](const auto& a, const auto& b) { return *a.first < *b.first; });
    write_container(out, '{', '}', members, layout, depth, [&](const auto& member) {
        write_string(out, *member.first);
        out += ": ";
        write_value(out, *member.second, layout, depth + 1);
    });
}

// The recursion goes one level per container, so the depth bound also bounds the stack.
template <typename Out>
void write_value(Out& out, const Json& value, const Layout& layout, std::size_t depth) {
    // The outermost value has depth 0, so exactly MAX_DEPTH nested containers are accepted. A
    // scalar inside the deepest one is still written.
    if (value.is_structured() && depth >= MAX_DEPTH)
        throw StoreError(
            QStringLiteral("A value nested more than %1 levels deep cannot be written.").arg(MAX_DEPTH));
    switch (value.type()) {
    case Json::value_t::object:
        write_object(out, value, layout, depth);
        break;
    case Json::value_t::array:
        write_container(out, '[', ']', value, layout, depth,
                        [&](const Json& element) { write_value(out, element, layout, depth + 1); });
        break;
    case Json::value_t::string:
        write_string(out, value.get_ref<const std::string&>());
        break;
    case Json::value_t::boolean:
        out += value.get<bool>() ? "true" : "false";
        break;
    case Json::value_t::number_integer:
        out += std::to_string(value.get<std::int64_t>()).c_str();
        break;
    case Json::value_t::number_unsigned:
        out += std::to_string(value.get<std::uint64_t>()).c_str();
        break;
    case Json::value_t::number_float:
        out += double_text(value.get<double>()).c_str();
        break;
    // Binary and discarded values have no JSON form and are written as null, without an error.
    case Json::value_t::null:
    case Json::value_t::discarded:
    case Json::value_t::binary:
        out += "null";
        break;
    }
}

template <typename Out> Out dump(const Json& value, const Layout& layout) {
    Out out;
    write_value(out, value, layout, 0);
    return out;
}

} // namespace

const char* platform_line_end() {
#ifdef Q_OS_WIN
    return "\r\n";
#else
    return "\n";
#endif
}

std::size_t depth(const Json& value) {
    std::size_t deepest = 0;
    // An explicit stack of values still to visit, each with the number of containers around it.
    // For [[1]] the outer array gives 1 and the inner one 2; the scalar adds nothing.
    std::vector<std::pair<const Json*, std::size_t>> pending{{&value, 0}};
    while (!pending.empty()) {
        const auto [next, level] = pending.back();
        pending.pop_back();
        if (!next->is_structured())
            continue;
        deepest = std::max(deepest, level + 1);
        for (const Json& child : *next)
            pending.emplace_back(&child, level + 1);
    }
    return deepest;
}

Json parse(const QByteArray& text, const QString& what) {
    Refusal refusal = Refusal::none;
    std::optional<Json> value = read(text.constBegin(), text.constEnd(), &refusal);
    // Tested before the missing value, so that nesting which is too deep gets its own message and
    // is not reported as a syntax error.
    if (refusal == Refusal::too_deep)
        throw StoreError(QStringLiteral("%1 is nested more than %2 levels deep.").arg(what).arg(MAX_DEPTH));
    if (!value)
        throw StoreError(QStringLiteral("%1 is not valid JSON.").arg(what));
    return std::move(*value);
}

std::string dump_indented(const Json& value, int indent, const char* line_end) {
    return dump<std::string>(value, Layout{indent, line_end, false});
}

SecretString dump_indented_secret(const Json& value, int indent, const char* line_end) {
    return dump<SecretString>(value, Layout{indent, line_end, false});
}

std::string dump_oneline(const Json& value) {
    return dump<std::string>(value, Layout{});
}

// Neither the line end nor the indentation depends on the platform, so equal members give the same
// text whatever order they were added in.
std::string dump_canonical(const Json& value) {
    return dump<std::string>(value, Layout{0, "\n", true});
}

SecretString dump_canonical_secret(const Json& value) {
    return dump<SecretString>(value, Layout{0, "\n", true});
}

// The length is passed along, so an embedded null character does not cut the text short.
QString to_qstring(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string to_utf8(const QString& text) {
    return text.toStdString();
}

// A value that is not an object also gives `fallback`, so callers need not check the type first.
QString text(const Json& object, const char* key, const QString& fallback) {
    if (!object.is_object())
        return fallback;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return fallback;
    return to_qstring(it->get_ref<const std::string&>());
}

} // namespace core::json
