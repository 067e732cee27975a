// The game's numbered global texts (tooltip::gt) and their C-style filler (tooltip::fmt),
// read once per process from the text table "Local/Eng/text_eng.bmd" of the game data, with
// a few built-in English fallbacks. Plain functions, safe from any thread.
// No plug-in.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tooltip {

// [SECTION] The table

using TextTable = std::unordered_map<std::uint32_t, std::string>;

// The text table file, relative to the game-data folder.
inline constexpr std::string_view TEXT_TABLE_FILE = "Local/Eng/text_eng.bmd";

// The records of a text table file: unscrambled, Latin-1 turned into UTF-8, a later record
// replacing an earlier one of the same id. A file shorter than 6 bytes gives nothing; a cut
// record and everything after it are dropped; records past the counted ones are ignored.
TextTable read_text_table(std::span<const std::uint8_t> file);

// The process-wide table, read from the game data on first use (an unreadable file gives an
// empty table). Never changes afterwards.
const TextTable& text_table();

// The built-in English text of one of the 23 fallback ids, else nothing.
std::optional<std::string_view> builtin(std::uint32_t id);

// [SECTION] Looking up and filling

// The global text of `id`: the table's text (even an empty one), else the built-in fallback,
// else the empty text.
std::string gt(std::uint32_t id);

// Several texts at once, in the order of the ids.
template <std::size_t N>
std::array<std::string, N> gt(const std::array<std::uint32_t, N>& ids) {
    std::array<std::string, N> out;
    for (std::size_t i = 0; i < N; ++i) out[i] = gt(ids[i]);
    return out;
}

// One argument of fmt: its display text. Integers print their decimal digits (a leading
// minus when negative, nothing else); texts are taken as they are.
struct Arg {
    std::string text;

    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    Arg(T v) : text(std::to_string(v)) {}
    Arg(std::string_view s) : text(s) {}
    Arg(const std::string& s) : text(s) {}
    Arg(const char* s) : text(s) {}
};

// Fills "%d", "%s" and "%u" from `args` in order, one pass: a placeholder with no argument
// left gives nothing, "%%" gives "%", a "%" at the end stays, "%" before any other
// character stays with that character and takes no argument; spare arguments are ignored.
std::string fill(std::string_view templ, std::span<const Arg> args);

// The global text of `id` filled with the arguments.
template <class... A>
std::string fmt(std::uint32_t id, const A&... args) {
    const std::array<Arg, sizeof...(A)> a{Arg(args)...};
    return fill(gt(id), a);
}

// [SECTION] The item texts' provider

// Makes items::texts() answer numbered global texts from this table and skill names from the
// skill table (the other texts keep their built-in answers). Idempotent.
void install_item_texts();

}  // namespace tooltip
