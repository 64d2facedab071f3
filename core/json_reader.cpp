/*
 * Parses JSON text in one forward pass over a byte range and builds the value tree in place. The
 * loop in document() has value() fill the current slot and next() find the following one, with a
 * stack of pointers to the open containers. All helpers share one cursor and leave it just past
 * what they read. Bad input throws one of two private types from wherever it is met, and read()
 * turns that into an empty result and a Refusal.
 */
#include "core/json_reader.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace core::json {

namespace {

// Both types carry no data: they unwind from any helper straight to read(), so no helper has to
// pass an error back.
struct Malformed {};
struct TooDeep {};

// Good for one document, since the cursor only moves forward. The bytes are not copied, so they
// must outlive the Reader; no terminating zero is needed.
class Reader {
public:
    Reader(const char* begin, const char* end) : p_(begin), end_(end) {}

    Json document() {
        if (end_ - p_ >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0)
            p_ += 3;
        Json root;
        // Containers are walked with an explicit stack, so deep nesting cannot exhaust the call stack.
        std::vector<Json*> open;
        // Pointers in `open` stay valid because a container gains members only while it is the
        // innermost open one. When its storage moves, none of its children is still open.
        Json* slot = &root;
        for (;;) {
            skip_space();
            if (value(*slot)) {
                // Checked before the push, so MAX_DEPTH nested containers are accepted and one
                // more is refused.
                if (open.size() == MAX_DEPTH)
                    throw TooDeep{};
                open.push_back(slot);
                // An empty container has already been closed by this call, so it is popped at once
                // and next() looks for what follows it in the parent. Otherwise `slot` now points
                // at the first child.
                if (slot->is_object() ? !first_key(*slot, slot) : !first_element(*slot, slot)) {
                    open.pop_back();
                    if (!next(open, slot))
                        break;
                }
                continue;
            }
            if (!next(open, slot))
                break;
        }
        // Only white space may follow the root, so `1 2` is refused.
        skip_space();
        if (p_ != end_)
            throw Malformed{};
        return root;
    }

private:
    // Reads a scalar into `out`, or opens an empty container there and returns true.
    bool value(Json& out) {
        // The text can end where a value is due, as in empty input or after `[1,`.
        if (p_ == end_)
            throw Malformed{};
        switch (*p_) {
        case '{':
            ++p_;
            out = Json::object();
            // Objects in a list are usually alike: room for as many members as the last one had.
            out.get_ref<Json::object_t&>().reserve(member_hint_);
            return true;
        case '[':
            ++p_;
            out = Json::array();
            return true;
        case '"':
            out = string();
            return false;
        case 't':
            literal("true");
            out = true;
            return false;
        case 'f':
            literal("false");
            out = false;
            return false;
        case 'n':
            literal("null");
            out = nullptr;
            return false;
        // Whatever else stands here must be a number. A stray bracket fails there too, which is
        // how the trailing comma in `[1,]` is refused.
        default:
            out = number();
            return false;
        }
    }

    // After an opening bracket: points `slot` at the first member's value, or closes an empty object.
    bool first_key(Json& object, Json*& slot) {
        skip_space();
        if (consume('}'))
            return false;
        slot = &member(object);
        return true;
    }

    bool first_element(Json& array, Json*& slot) {
        skip_space();
        if (consume(']'))
            return false;
        slot = &array.emplace_back();
        return true;
    }

    // Reads a key and its colon, and returns the place for the value. A quote must come first, so
    // `{"a":1,}` is refused here.
    Json& member(Json& object) {
        skip_space();
        if (p_ == end_ || *p_ != '"')
            throw Malformed{};
        std::string key = string();
        skip_space();
        if (!consume(':'))
            throw Malformed{};
        return object[std::move(key)];
    }

    // After a value: finds the next slot to fill, closing containers on the way; false at the end.
    bool next(std::vector<Json*>& open, Json*& slot) {
        while (!open.empty()) {
            skip_space();
            Json& container = *open.back();
            if (consume(',')) {
                slot = container.is_object() ? &member(container) : &container.emplace_back();
                return true;
            }
            // The bracket must fit the innermost container, so `[1}` is refused. After a close the
            // loop goes on with the parent: in `[[1]]` one call takes both closing brackets.
            if (!consume(container.is_object() ? '}' : ']'))
                throw Malformed{};
            if (container.is_object())
                member_hint_ = std::min<std::size_t>(container.size(), MAX_MEMBER_HINT);
            open.pop_back();
        }
        return false;
    }

    // Printable ASCII is scanned without building anything, and a string of nothing else is copied
    // in one step. At the first other byte the part already scanned is kept and the slower loop
    // below takes over.
    std::string string() {
        ++p_; // opening quote
        const char* start = p_;
        while (p_ != end_ && plain(*p_))
            ++p_;
        // The old cursor ends the copied range while the increment steps over the closing quote.
        if (p_ != end_ && *p_ == '"')
            return std::string(start, p_++);
        std::string text(start, p_);
        for (;;) {
            if (p_ == end_)
                throw Malformed{};
            // Without the cast, a byte such as 0xC3 would be negative where char is signed, and
            // would pass for a control character.
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                ++p_;
                return text;
            }
            if (c == '\\')
                escape(text);
            else if (c < 0x20)
                throw Malformed{};
            else if (c < 0x80)
                text += *p_++;
            else
                utf8_sequence(text);
        }
    }

    static bool plain(char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 0x20 && u < 0x80 && c != '"' && c != '\\';
    }

    // Enters with the cursor on the backslash and leaves it after the whole escape, including the
    // second half of a surrogate pair.
    void escape(std::string& text) {
        if (++p_ == end_)
            throw Malformed{};
        const char c = *p_++;
        switch (c) {
        case '"':
        case '\\':
        case '/':
            text += c;
            return;
        case 'b':
            text += '\b';
            return;
        case 'f':
            text += '\f';
            return;
        case 'n':
            text += '\n';
            return;
        case 'r':
            text += '\r';
            return;
        case 't':
            text += '\t';
            return;
        case 'u':
            break;
        default:
            throw Malformed{};
        }
        std::uint32_t code = hex4();
        // A low surrogate is valid only after a high one, which the next branch reads together
        // with it.
        if (code >= 0xDC00 && code <= 0xDFFF)
            throw Malformed{};
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u')
                throw Malformed{};
            p_ += 2;
            const std::uint32_t low = hex4();
            if (low < 0xDC00 || low > 0xDFFF)
                throw Malformed{};
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        append_utf8(text, code);
    }

    // Each digit shifts the earlier ones up by four bits: `20AC` grows as 0x2, 0x20, 0x20A,
    // 0x20AC.
    std::uint32_t hex4() {
        if (end_ - p_ < 4)
            throw Malformed{};
        std::uint32_t code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = *p_++;
            code <<= 4;
            if (c >= '0' && c <= '9')
                code |= static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                code |= static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                code |= static_cast<std::uint32_t>(c - 'A' + 10);
            else
                throw Malformed{};
        }
        return code;
    }

    // The lead byte tells the length and each following byte carries six bits: 0x20AC becomes E2
    // 82 AC.
    static void append_utf8(std::string& text, std::uint32_t code) {
        if (code < 0x80) {
            text += static_cast<char>(code);
        } else if (code < 0x800) {
            text += static_cast<char>(0xC0 | (code >> 6));
            text += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            text += static_cast<char>(0xE0 | (code >> 12));
            text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            text += static_cast<char>(0xF0 | (code >> 18));
            text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // One well-formed UTF-8 sequence (no overlong forms, no surrogates, nothing above U+10FFFF).
    void utf8_sequence(std::string& text) {
        const auto lead = static_cast<unsigned char>(*p_);
        int extra;
        // These bounds hold for the first continuation byte only. Raising `low` after E0 and F0
        // shuts out overlong forms; lowering `high` shuts out surrogates after ED and values above
        // U+10FFFF after F4.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            throw Malformed{};
        }
        // The lead byte counts too, so extra + 1 bytes must remain before any of them is read.
        if (end_ - p_ <= extra)
            throw Malformed{};
        for (int i = 1; i <= extra; ++i) {
            const auto next = static_cast<unsigned char>(p_[i]);
            if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF))
                throw Malformed{};
        }
        text.append(p_, static_cast<std::size_t>(extra + 1));
        p_ += extra + 1;
    }

    // Does not look past the word: in `truex` the `x` is left for the caller's next step to
    // refuse.
    void literal(const char* word) {
        const std::size_t length = std::strlen(word);
        if (static_cast<std::size_t>(end_ - p_) < length || std::memcmp(p_, word, length) != 0)
            throw Malformed{};
        p_ += length;
    }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)? ; whole numbers become integers when they fit.
    Json number() {
        const char* start = p_;
        const bool negative = consume('-');
        // Nothing more is taken after a leading 0, so `01` leaves its 1 behind, where neither a
        // comma, a bracket nor the end is found.
        if (!consume('0') && !digits())
            throw Malformed{};
        bool whole = true;
        if (consume('.')) {
            whole = false;
            if (!digits())
                throw Malformed{};
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            whole = false;
            ++p_;
            if (!consume('+'))
                consume('-');
            if (!digits())
                throw Malformed{};
        }
        if (whole) {
            // Unsigned parsing keeps whole numbers exact up to 18446744073709551615. A whole
            // number beyond the range of its type falls through to a double.
            if (negative) {
                std::int64_t value = 0;
                if (std::from_chars(start, p_, value).ec == std::errc())
                    return value;
            } else {
                std::uint64_t value = 0;
                if (std::from_chars(start, p_, value).ec == std::errc())
                    return value;
            }
        }
        double value = 0;
        const auto result = std::from_chars(start, p_, value);
        // from_chars reports the same error for both extremes. Here 1e-400 becomes zero with its
        // sign kept, while 1e400 goes on to be refused.
        if (result.ec == std::errc::result_out_of_range && !overflows(start, p_))
            return negative ? -0.0 : 0.0; // too small: the nearest double
        if (result.ec != std::errc())
            throw Malformed{};
        return value;
    }

    // Whether a number that no double holds is too large (rather than too small).
    static bool overflows(const char* start, const char* end) {
        // Counts as if the number were written 0.d times a power of ten: 123.4 gives 3 and 0.001
        // gives -2.
        long magnitude = 0; // the decimal exponent of the first significant digit
        bool seen = false;
        bool fraction = false;
        const char* p = start;
        for (; p != end && *p != 'e' && *p != 'E'; ++p) {
            if (*p == '.') {
                fraction = true;
            } else if (*p >= '0' && *p <= '9') {
                if (!seen && *p != '0')
                    seen = true;
                if (seen && !fraction)
                    ++magnitude;
                else if (!seen && fraction)
                    --magnitude;
            }
        }
        long exponent = 0;
        if (p != end) {
            const bool minus = p[1] == '-';
            // from_chars takes no leading plus, so the sign is skipped and applied by hand.
            // Reading p[1] is within range because number() has already found a digit after the
            // `e`.
            const char* digits = p + 1 + (minus || p[1] == '+');
            if (std::from_chars(digits, end, exponent).ec != std::errc())
                exponent = std::numeric_limits<long>::max() / 2;
            if (minus)
                exponent = -exponent;
        }
        // The sign is enough, since the number is known to fit no double: 1e400 gives 1 + 400 =
        // 401, 1e-400 gives 1 - 400 = -399.
        return magnitude + exponent > 0;
    }

    // False when no digit was there, which is how number() refuses `1.` and `1e`.
    bool digits() {
        const char* start = p_;
        while (p_ != end_ && *p_ >= '0' && *p_ <= '9')
            ++p_;
        return p_ != start;
    }

    bool consume(char c) {
        if (p_ != end_ && *p_ == c) {
            ++p_;
            return true;
        }
        return false;
    }

    void skip_space() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t'))
            ++p_;
    }

    // Keeps one huge object from making every later small one reserve as much: 500 members leave a
    // hint of 32.
    static constexpr std::size_t MAX_MEMBER_HINT = 32;
    const char* p_;
    const char* end_;
    std::size_t member_hint_ = 0;
};

} // namespace

// Other exceptions, such as std::bad_alloc, pass through to the caller.
std::optional<Json> read(const char* begin, const char* end, Refusal* refusal) {
    Refusal why = Refusal::none;
    std::optional<Json> value;
    try {
        value = Reader(begin, end).document();
    } catch (const Malformed&) {
        why = Refusal::malformed;
    } catch (const TooDeep&) {
        why = Refusal::too_deep;
    }
    // Written on success too, as Refusal::none, so a caller may reuse the variable.
    if (refusal)
        *refusal = why;
    return value;
}

} // namespace core::json
