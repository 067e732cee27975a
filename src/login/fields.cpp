// The login text fields: what each shows, which characters it takes and how long it grows,
// and where Tab moves the focus. Masked fields show stars only; nothing here logs a text.
#include <algorithm>

#include "engine/base/text.hpp"
#include "login/screens.hpp"

namespace login {

namespace {

// Ties a login field to the string in Front that it edits, a limit in bytes and a name. Typed text
// passes through accepts one character at a time, is appended, and is then cut back to the limit;
// backspace uses the same cut, so UTF-8 text loses whole characters. What the screen shows is a
// separate copy, masked or shortened, and the stored text stays as typed.
struct FieldRule {
    std::string Front::*text;
    std::size_t max;
    std::string_view name;
};

// clang-format off
constexpr FieldRule RULES[] = {
    {&Front::user, 10, "User"},
    {&Front::pass, 20, "Pass"},
    {&Front::new_name, 10, "NewName"},
    {&Front::code, 20, "Code"},
    {&Front::phrase, 24, "Phrase"},
    {&Front::repeat, 20, "Repeat"},
    {&Front::email, 60, "Email"},
    {&Front::name, 20, "Name"},
    {&Front::answer, 60, "Answer"},
};
// clang-format on
static_assert(std::size(RULES) == 9, "one rule per field");

// The field's number is the row index, so the table must keep the order of the Field enumerators;
// the assertion above checks the count alone. A number past the end is clamped to the last row.
const FieldRule& rule(Field f) { return RULES[std::min<std::size_t>(std::size_t(f), std::size(RULES) - 1)]; }

bool ascii_alnum(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
bool printable(char32_t c) { return c >= 33 && c <= 126; }
bool control(char32_t c) { return c < 32 || (c >= 127 && c <= 159); }

bool accepts(Field f, char32_t c) {
    switch (f) {
        case Field::User:
        case Field::NewName: return ascii_alnum(c);
        case Field::Pass:
        case Field::Code:
        case Field::Repeat: return printable(c);
        case Field::Phrase: return ascii_alnum(c) || c == ' ';
        // The test for c < 128 must come before the cast: U+0140 cut down to a char is 0x40, an
        // '@', and would pass as one.
        case Field::Email: return ascii_alnum(c) || (c < 128 && std::string_view("@._+-").find(char(c)) != std::string_view::npos);
        case Field::Name: return text::is_alphabetic(c) || c == ' ' || c == '\'' || c == '-';
        case Field::Answer: return !control(c);
    }
    return false;
}

// The start of the last character of `s` (0 for an empty text).
std::size_t last_char_start(std::string_view s) {
    std::size_t i = s.size();
    while (i > 0) {
        --i;
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so the walk goes on past them: in
        // 61 C3 A9 it skips A9 and stops at C3, giving 1.
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) break;
    }
    return i;
}

std::string last_chars(std::string_view s, std::size_t n) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < s.size();) {
        starts.push_back(i);
        text::next_char(s, i);
    }
    if (starts.size() <= n) return std::string(s);
    return std::string(s.substr(starts[starts.size() - n]));
}

}  // namespace

std::string& text_of(Front& front, Field field) { return front.*rule(field).text; }
std::size_t max_bytes(Field field) { return rule(field).max; }
std::string_view field_name(Field field) { return rule(field).name; }

std::string shown(const Front& front, Field field) {
    const std::string& t = front.*rule(field).text;
    switch (field) {
        case Field::Pass:
        case Field::Code:
        case Field::Repeat: {
            std::size_t n = 0;
            // Counts characters, not bytes, so a two-byte character would show as one star.
            for (std::size_t i = 0; i < t.size(); text::next_char(t, i)) ++n;
            return std::string(n, '*');
        }
        case Field::Email:
        case Field::Answer: return last_chars(t, 24);
        default: return t;
    }
}

std::size_t type_into(Front& front, Field field, std::string_view typed) {
    std::string& t = text_of(front, field);
    std::size_t added = 0;
    for (std::size_t i = 0; i < typed.size();) {
        std::size_t start = i;
        char32_t c = text::next_char(typed, i);
        if (!accepts(field, c)) continue;
        t.append(typed.substr(start, i - start));
        ++added;
    }
    // The limit counts bytes but whole characters go: a name of 19 bytes plus a two-byte letter
    // makes 21, over 20, so the letter is dropped and added falls back to 0. The guard on added
    // keeps it from wrapping if the text was too long beforehand.
    while (t.size() > max_bytes(field)) {
        t.resize(last_char_start(t));
        if (added > 0) --added;
    }
    return added;
}

void backspace(Front& front, Field field) {
    std::string& t = text_of(front, field);
    t.resize(last_char_start(t));
}

Field tab_from(Field field, bool register_open) {
    switch (field) {
        case Field::User: return Field::Pass;
        case Field::Pass: return register_open ? Field::Repeat : Field::User;
        case Field::Email: return Field::Name;
        case Field::Name: return Field::Answer;
        case Field::Answer: return Field::Email;
        default: return Field::User;
    }
}

}  // namespace login
