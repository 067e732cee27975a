// The pure side of the event maps: result frames, the debug texts, the map switch's keep rule,
// printf-style filling, word packing, the level brackets and the timer's clock text.
#include <fmt/format.h>

#include <algorithm>

#include "engine/base/bytes.hpp"
#include "engine/base/text.hpp"
#include "events/events.hpp"

namespace events {

namespace {

std::string row_text(const Row& r) {
    return fmt::format("Row {{ name: {}, score: {}, exp: {}, zen: {} }}", text::debug(r.name), r.score, r.exp, r.zen);
}

std::string text_of(const Castle& c) {
    return fmt::format("Castle {{ cc: {}, won: {}, score: {}, exp: {}, zen: {} }}", c.cc, c.won, c.score, c.exp, c.zen);
}
std::string text_of(const Chaos& c) {
    return fmt::format("Chaos {{ won: {}, exp: {}, kills: {}, pk: {} }}", c.won, c.exp, c.kills, c.pk);
}
std::string text_of(const Square& s) {
    std::string rows;
    // The separator depends on the text so far, so an empty list reads "rows: []".
    for (const Row& r : s.rows) rows += (rows.empty() ? "" : ", ") + row_text(r);
    return fmt::format("Square {{ rows: [{}], my: {} }}", rows, s.my);
}

// A row is ten name bytes, two that are not read, and three 32-bit numbers: 10 + 2 + 12 = 24.
constexpr std::size_t ROW_BYTES = 24, MOST_ROWS = 10;

// Needs at least five bytes, which outcome checks before the call.
Square square(std::span<const std::uint8_t> f) {
    Square s;
    s.my = f[3];
    const std::size_t n = std::min<std::size_t>(f[4], MOST_ROWS);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t start = 5 + ROW_BYTES * i;
        // A row must lie wholly within the frame. With a count of 3 in 53 bytes, the rows at 5 and
        // 29 are read and the one at 53 is dropped.
        if (start + ROW_BYTES > f.size()) continue;
        const auto name = f.subspan(start, 10);
        // A name of ten bytes has no closing zero; find then gives the end of the field.
        const auto end = std::find(name.begin(), name.end(), std::uint8_t(0));
        s.rows.push_back({text::lossy(std::span<const std::uint8_t>(name.begin(), end)), le32(f, start + 12),
                          le32(f, start + 16), le32(f, start + 20)});
    }
    return s;
}

// clang-format off
constexpr std::array<Bracket, 6> VADUR = {{{15, 130}, {131, 180}, {181, 230}, {231, 280}, {281, 330}, {331, 400}}};
// For classes 4 and 5, as picked by brackets. The inner bounds lie 20 levels below those of the
// other classes, and each bracket begins one level after the last one ends.
constexpr std::array<Bracket, 6> VADUR_45 = {{{15, 110}, {111, 160}, {161, 210}, {211, 260}, {261, 310}, {311, 400}}};
constexpr std::array<Bracket, 7> ZUZID = {{{15, 80}, {81, 130}, {131, 180}, {181, 230}, {231, 280}, {281, 330}, {331, 400}}};
constexpr std::array<Bracket, 7> ZUZID_45 = {{{10, 60}, {61, 110}, {111, 160}, {161, 210}, {211, 260}, {261, 310}, {311, 400}}};
// clang-format on

bool placeholder_char(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 'l'; }

}  // namespace

// The visit picks the text_of overload for the held type, so a new kind of outcome needs its own
// overload to compile.
std::string debug(const Outcome& o) {
    return std::visit([](const auto& v) { return text_of(v); }, o);
}

// Whatever is not copied falls back to its default: the castle timer, the fallen stages, the sky,
// the entry window and the death mark among others. The results stay, so a box can still open
// after the hero has been moved out, and match_map stays so that a late result is read against the
// right map.
Events Events::after_map_switch() const {
    Events e;
    e.gate_notes = gate_notes;
    e.result = result;
    e.pending = pending;
    e.match_map = match_map;
    e.server_map = server_map;
    return e;
}

// Gives the code only for frames of four bytes or more with a known first byte. The C2 and C4
// heads are one byte longer, which moves the code from f[2] to f[3].
std::optional<std::uint8_t> head_code(std::span<const std::uint8_t> f) {
    if (f.size() < 4) return std::nullopt;
    if (f[0] == 0xC1 || f[0] == 0xC3) return f[2];
    if (f[0] == 0xC2 || f[0] == 0xC4) return f[3];
    return std::nullopt;
}

// Low byte first: 0x34 0x12 gives 0x1234.
std::uint16_t le16(std::span<const std::uint8_t> f, std::size_t i) {
    return std::uint16_t(at(f, i) | at(f, i + 1) << 8);
}
std::uint32_t le32(std::span<const std::uint8_t> f, std::size_t i) {
    // Widened before the shift, as a byte of 0x80 or more shifted by 24 would not fit a signed
    // int.
    return std::uint32_t(at(f, i)) | std::uint32_t(at(f, i + 1)) << 8 | std::uint32_t(at(f, i + 2)) << 16 |
           std::uint32_t(at(f, i + 3)) << 24;
}

// The same bytes mean different things on different maps, so the map picks the layout first and
// the type byte only second.
std::optional<Outcome> outcome(std::span<const std::uint8_t> f, std::uint16_t event_map) {
    if (worlds::is_vadur_uvuror_map(event_map)) {
        if (f.size() < 5) return std::nullopt;
        return square(f);
    }
    // The last number takes bytes 25 to 28, hence 29.
    if (f.size() < 29) return std::nullopt;
    const std::uint8_t type = f[4];
    const bool zeruz = worlds::is_event_map(event_map);
    const bool won = f[3] != 0;
    const std::uint32_t first = le32(f, 17), second = le32(f, 21), third = le32(f, 25);
    if (type == 254 && zeruz) return Chaos{won, second, first, third};
    // The first number is read as signed, so 0xFFFFFFFF becomes -1. Type 255 covers all castle
    // maps and notes in its first field whether this one was Zeruz Ozedar.
    if (type == 255 && is_castle_map(event_map)) return Castle{zeruz, won, std::int32_t(first), second, third};
    return std::nullopt;
}

// Shared by piece_visible and floor_falls, so the pieces that are shown as a ring are those that
// sink with it. The types 6 to 10 and 18 to 23 belong to no ring.
std::optional<std::uint8_t> ring_of(std::int32_t type) {
    if ((type >= 0 && type <= 5) || (type >= 11 && type <= 17)) return 0;
    if (type >= 30 && type <= 35) return 1;
    if (type >= 24 && type <= 29) return 2;
    return std::nullopt;
}

// Puts the values in as they are, in order; widths and precisions are skipped, not applied. "%d of
// %3d%%" with "2" and "7" gives "2 of 7%". Placeholders beyond the last value vanish, and values
// left over are not used.
std::string fill(std::string_view templ, std::span<const std::string> values) {
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < templ.size();) {
        if (templ[i] != '%') {
            out += templ[i++];
            continue;
        }
        // Tested before the placeholder scan, so a doubled percent sign uses up no value.
        if (i + 1 < templ.size() && templ[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        std::size_t j = i + 1;
        while (j < templ.size() && placeholder_char(templ[j])) ++j;
        // The conversion letter, unless the template ended first. Never split a UTF-8 sequence.
        if (j < templ.size()) {
            ++j;
            while (j < templ.size() && (std::uint8_t(templ[j]) & 0xC0) == 0x80) ++j;
        }
        if (next < values.size()) out += values[next++];
        i = j;
    }
    return out;
}

// The limit counts bytes, not characters. "aa bb cc" with a limit of 5 gives "aa bb" and "cc". A
// word longer than the limit is not cut but gets a line of its own, and a text of blanks alone
// gives no lines.
std::vector<std::string> pack_words(std::string_view text, std::size_t most) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t i = 0;
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (i < text.size()) {
        while (i < text.size() && space(text[i])) ++i;
        const std::size_t start = i;
        while (i < text.size() && !space(text[i])) ++i;
        // Only blanks were left after the last word.
        if (start == i) break;
        const std::string_view word = text.substr(start, i - start);
        if (line.empty()) line = word;
        else if (line.size() + 1 + word.size() <= most) line += " " + std::string(word);
        else {
            lines.push_back(std::move(line));
            line = word;
        }
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

// Any entry other than ENTRY_ZUZID gets the Vadur list. The spans point at constants of this file,
// so they stay valid for the whole run.
std::span<const Bracket> brackets(std::uint8_t entry, std::uint32_t class_) {
    const bool second = class_ == 4 || class_ == 5;
    if (entry == ENTRY_ZUZID) return second ? std::span<const Bracket>(ZUZID_45) : std::span<const Bracket>(ZUZID);
    return second ? std::span<const Bracket>(VADUR_45) : std::span<const Bracket>(VADUR);
}

// A level outside the list gives 0, the same as one in the first bracket: in VADUR both 5 and 450
// give 0.
std::size_t bracket_of(std::span<const Bracket> list, std::uint16_t level) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (level >= list[i].min && level <= list[i].max) return i;
    return 0;
}

// Minutes are not folded into hours: 3725 s reads "62:05", and the largest value, 65535, reads
// "1092:15".
std::string clock_text(std::uint16_t seconds) { return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60); }

}  // namespace events
