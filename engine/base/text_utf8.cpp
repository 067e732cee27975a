// UTF-8 helpers: validity, lossy decoding (one U+FFFD per maximal invalid subpart),
// cutting at character boundaries, Unicode white space, case mapping and letter classes.
// Depends on utf8proc for categories, case mappings and case folding.
#include "engine/base/text.hpp"

#include <utf8proc.h>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace text {
namespace {

// Decodes one character at s[i]. Returns the code point (REPLACEMENT for an invalid subpart)
// and the number of bytes taken: a maximal invalid subpart is consumed whole, and the byte
// that broke it is left for the next call.
struct Step {
    char32_t c;
    // At least 1 in every result, so a loop that adds it to its offset always moves forward.
    std::size_t len;
    // Tells an invalid subpart from a real U+FFFD in the text: both give REPLACEMENT in c, but
    // only the real one has ok set.
    bool ok;
};

// Reads s[i] before any bounds check, so the caller must keep i < n.
Step step(const unsigned char* s, std::size_t n, std::size_t i) {
    unsigned char b = s[i];
    if (b < 0x80) return {b, 1, true};
    std::size_t need;
    // The range allowed for the second byte. Some lead bytes narrow it below, which rejects
    // overlong forms and out-of-range code points before the whole sequence is read; third and
    // fourth bytes use the full 0x80 to 0xBF.
    unsigned char lo = 0x80, hi = 0xBF;
    char32_t c;
    // 0xC0 and 0xC1 could only start overlong forms of ASCII, so they fall to the last branch
    // together with stray continuation bytes and 0xF5 and up.
    if (b >= 0xC2 && b <= 0xDF) {
        need = 2; c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        need = 3; c = b & 0x0F;
        if (b == 0xE0) lo = 0xA0;
        if (b == 0xED) hi = 0x9F;  // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        need = 4; c = b & 0x07;
        if (b == 0xF0) lo = 0x90;
        if (b == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
    } else {
        return {REPLACEMENT, 1, false};
    }
    std::size_t k = 1;
    for (; k < need; ++k) {
        // Text that ends inside a character gives one replacement for what is there: E2 82 at the
        // end returns length 2.
        if (i + k >= n) return {REPLACEMENT, k, false};
        unsigned char t = s[i + k];
        unsigned char l = k == 1 ? lo : 0x80, h = k == 1 ? hi : 0xBF;
        // Byte k is not counted, so it gets decoded afresh: in E2 41 the E2 becomes U+FFFD with
        // length 1 and the 41 is then read as "A".
        if (t < l || t > h) return {REPLACEMENT, k, false};
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        c = (c << 6) | (t & 0x3F);
    }
    return {c, need, true};
}

// Calls f with each decoded step and the byte offset where it starts. f cannot stop the walk, so
// callers that have their answer early must ignore the remaining steps.
template <class F>
void each(std::string_view s, F&& f) {
    auto* p = reinterpret_cast<const unsigned char*>(s.data());
    for (std::size_t i = 0; i < s.size();) {
        Step st = step(p, s.size(), i);
        f(st, i);
        i += st.len;
    }
}

std::string_view as_view(std::span<const std::uint8_t> b) {
    return {reinterpret_cast<const char*>(b.data()), b.size()};
}

// The White_Space property of Unicode.
constexpr std::array<char32_t, 25> WHITE = {
    0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x20, 0x85, 0xA0, 0x1680, 0x2000, 0x2001, 0x2002, 0x2003,
    0x2004, 0x2005, 0x2006, 0x2007, 0x2008, 0x2009, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000,
};
static_assert(WHITE.size() == 25);

// m gives one code point for one, so a mapping that needs two letters cannot go through here. The
// byte length may still change, which makes the reserve only a first estimate.
template <class Map>
std::string map_chars(std::string_view s, Map&& m) {
    std::string out;
    out.reserve(s.size());
    for (char32_t c : decode(s)) append_utf8(out, static_cast<char32_t>(m(static_cast<utf8proc_int32_t>(c))));
    return out;
}

}  // namespace

bool is_utf8(std::string_view s) {
    bool ok = true;
    each(s, [&](const Step& st, std::size_t) { ok = ok && st.ok; });
    return ok;
}
bool is_utf8(std::span<const std::uint8_t> b) { return is_utf8(as_view(b)); }

std::string lossy(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    each(s, [&](const Step& st, std::size_t i) {
        // Valid characters are copied as their original bytes. A single bad byte grows to the
        // three bytes of U+FFFD, so the result can be longer than s.
        if (st.ok) out.append(s.substr(i, st.len));
        else append_utf8(out, REPLACEMENT);
    });
    return out;
}
std::string lossy(std::span<const std::uint8_t> b) { return lossy(as_view(b)); }

std::u32string decode(std::string_view s) {
    std::u32string out;
    // Each step takes at least one byte, so there are never more code points than bytes and this
    // is enough room.
    out.reserve(s.size());
    each(s, [&](const Step& st, std::size_t) { out.push_back(st.c); });
    return out;
}

std::size_t char_count(std::string_view s) {
    std::size_t n = 0;
    each(s, [&](const Step&, std::size_t) { ++n; });
    return n;
}

char32_t next_char(std::string_view s, std::size_t& i) {
    Step st = step(reinterpret_cast<const unsigned char*>(s.data()), s.size(), i);
    i += st.len;
    return st.c;
}

void append_utf8(std::string& out, char32_t c) {
    // Surrogates and values above 0x10FFFF have no UTF-8 form; replacing them first keeps the
    // appended bytes valid.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = REPLACEMENT;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // U+00E9 gives 0xC0 | 0x03 = C3, then 0x80 | 0x29 = A9.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string encode(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t c : s) append_utf8(out, c);
    return out;
}

std::string_view cut_bytes(std::string_view s, std::size_t max_bytes) {
    if (s.size() <= max_bytes) return s;
    std::size_t end = 0;
    each(s, [&](const Step& st, std::size_t i) {
        // Ends only grow, so the last one that fits is the longest prefix. For "aé" and a limit of
        // 2, "a" ends at 1 and "é" at 3, so "a" remains.
        if (i + st.len <= max_bytes) end = i + st.len;
    });
    return s.substr(0, end);
}

std::string_view cut_chars(std::string_view s, std::size_t max_chars) {
    std::size_t n = 0, end = 0;
    each(s, [&](const Step& st, std::size_t i) {
        // With max_chars 0 end is never set and the result is empty.
        if (n++ < max_chars) end = i + st.len;
    });
    return s.substr(0, end);
}

bool is_whitespace(char32_t c) { return std::find(WHITE.begin(), WHITE.end(), c) != WHITE.end(); }

std::string_view trim_start(std::string_view s) {
    // Stays at the full size when everything is white space, which makes the result empty.
    std::size_t start = s.size();
    bool done = false;
    each(s, [&](const Step& st, std::size_t i) {
        if (done) return;
        if (!(st.ok && is_whitespace(st.c))) {
            start = i;
            done = true;
        }
    });
    return s.substr(start);
}

std::string_view trim_end(std::string_view s) {
    std::size_t end = 0;
    each(s, [&](const Step& st, std::size_t i) {
        // Moves past every character that is not white space, so inner spaces survive: "a b  "
        // sets end to 1, then 3. All white space leaves 0.
        if (!(st.ok && is_whitespace(st.c))) end = i + st.len;
    });
    return s.substr(0, end);
}

std::string_view trim(std::string_view s) { return trim_end(trim_start(s)); }

std::string to_lower(std::string_view s) { return map_chars(s, utf8proc_tolower); }
std::string to_upper(std::string_view s) {
    // utf8proc maps ß to the capital ẞ; the full mapping everyone expects is "SS".
    std::string out;
    out.reserve(s.size());
    for (char32_t c : decode(s)) {
        // One character becomes two here, which is why this loop does not use map_chars.
        if (c == U'ß') out += "SS";
        else append_utf8(out, static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(c))));
    }
    return out;
}

std::string fold(std::string_view s) {
    // utf8proc_map fails on invalid UTF-8, so the input is repaired first.
    std::string clean = lossy(s);
    utf8proc_uint8_t* out = nullptr;
    auto n = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(clean.data()),
                          static_cast<utf8proc_ssize_t>(clean.size()), &out,
                          static_cast<utf8proc_option_t>(UTF8PROC_CASEFOLD | UTF8PROC_STABLE));
    if (n < 0 || !out) return to_lower(clean);
    // Copied out before the free, because utf8proc_map allocates the buffer with malloc and leaves
    // it to the caller. Folding can change the length, so n is used and not the input size.
    std::string r(reinterpret_cast<const char*>(out), static_cast<std::size_t>(n));
    std::free(out);
    return r;
}

bool is_alphabetic(char32_t c) {
    switch (utf8proc_category(static_cast<utf8proc_int32_t>(c))) {
        case UTF8PROC_CATEGORY_LU: case UTF8PROC_CATEGORY_LL: case UTF8PROC_CATEGORY_LT:
        // Letter numbers (NL) such as the Roman numeral U+2160 count here and in is_numeric, so
        // the two classes overlap.
        case UTF8PROC_CATEGORY_LM: case UTF8PROC_CATEGORY_LO: case UTF8PROC_CATEGORY_NL:
            return true;
        default:
            return false;
    }
}

bool is_numeric(char32_t c) {
    switch (utf8proc_category(static_cast<utf8proc_int32_t>(c))) {
        case UTF8PROC_CATEGORY_ND: case UTF8PROC_CATEGORY_NL: case UTF8PROC_CATEGORY_NO:
            return true;
        default:
            return false;
    }
}

bool is_alphanumeric(char32_t c) { return is_alphabetic(c) || is_numeric(c); }

}  // namespace text
