// Translations: one process-wide table of key -> text, built on first lookup from the
// English base text compiled in, overlaid by "lang/<code>.lang" files in the overlay
// folder and then the user folder. Lookups never fail: an unknown key comes back as itself.
// No plug-in: plain functions, called from any module.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace i18n {

// One placeholder value for fill/plural: a name and the value already formatted as text.
struct Arg {
    std::string_view name;
    std::string value;

    template <class T>
    Arg(std::string_view n, const T& v) : name(n), value(fmt::format("{}", v)) {}
};

// Key -> text, looked up by string_view without building a key string.
struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
using Texts = std::unordered_map<std::string, std::string, KeyHash, std::equal_to<>>;

struct Table {
    std::string code;  // always "en"
    Texts texts;       // never changes once published
};

// The translation of `key`, or `key` itself. Builds the table on first use (thread-safe).
std::string_view tr(std::string_view key);

// Fills "{name}" placeholders in one pass; "{{" and "}}" are literal braces. A filled value
// is never expanded again.
std::string fill(std::string_view templ, std::initializer_list<Arg> args);
std::string fill(std::string_view templ, const std::vector<Arg>& args);

// The ".one" (count == 1) or ".other" form of `key`, filled with ("n", count) first.
std::string plural(std::string_view key, std::int64_t count, std::initializer_list<Arg> args = {});

// The process-wide table (built on first use).
const Table& table();

// [SECTION] Pieces of the table build, exposed for tests.

// Parses lines of the .lang format into `into`; later keys replace earlier ones.
void parse_into(std::string_view text, Texts& into);

// The language code chosen from the candidates (VORN_LANG, language.txt, the system's
// preferred language), in order; only "en" is supported and it is also the fallback.
std::string choose_code(const std::vector<std::optional<std::string>>& candidates);

// The choice in the user folder's "language.txt", when it names a language the client has;
// a file there that cannot be read or names none is said at warn.
std::optional<std::string> language_file();

// The English base text compiled into the program.
std::string_view base_text();

// Builds a table from the base text and override folders (each folder's "lang/<code>.lang").
Table build(const std::vector<std::optional<std::string>>& candidates,
            const std::vector<std::string>& override_folders);

}  // namespace i18n
