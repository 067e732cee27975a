// What the server's answers to the chaos machine say: the mix result, the box list after a mix
// and the chaos tax notice, read into the machine's state and the lines, boxes and sounds they
// ask for (chaos::read_answer); the box list's item records. Pure: the systems in machine.cpp
// carry the asks out.
#include <algorithm>
#include <map>

#include <fmt/format.h>

#include "chaos/systems.hpp"
#include "engine/log/log.hpp"
#include "net/parse.hpp"
#include "tooltip/texts.hpp"
#include "vocab/windows/windows.hpp"

namespace chaos {

using tooltip::gt;

namespace {

constexpr Color BLUE = Color::linear8(100, 150, 255);
constexpr Color RED = Color::linear8(255, 30, 0);
// Seconds of sparkles loaded into Mix::sparkle by an enhanced success.
constexpr float SUCCESS_SPARKLE = 1.2f;

std::string result_line(const Mix& mix, bool success) {
    // With the machine closed its group no longer matters, so the plain texts are used.
    if (!mix.open) return gt(success ? 595 : 594);
    const GroupLook& g = look(mix.group);
    const std::uint32_t id = success ? g.success : g.failure;
    // Group 4 has 0 for both texts and gets an empty line.
    if (id == 0) return "";
    if (!g.filled) return gt(id);
    // Of the filled groups, 6 puts in "Restoring", while 5 and 7 put in their operation name.
    return tooltip::fmt(id, g.restoring ? std::string("Restoring") : operation(mix.group));
}

void result(std::span<const std::uint8_t> f, Mix& mix, windows::Open& open, Heard& h, bool enhanced) {
    const std::uint8_t code = f[3];
    // Any result code, refusals included, ends the wait for the server and drops the previous
    // result.
    mix.busy = false;
    open.mixing = false;
    mix.result.reset();
    std::string item;
    // The item record is optional and read only for the log; the items shown come from the box
    // list that follows.
    if (f.size() > 8)
        if (const auto it = items::decode(f.subspan(4))) item = fmt::format(", item {}/{} +{}", it->group, it->number, it->level);
    engine::log::info("mix: result {}{}", code, item);
    switch (code) {
        case 1:
            // Lets list() copy the returned box into mix.result. Codes 2, 4, 9 and 11 leave this
            // flag as it was.
            mix.shown = true;
            h.sounds.emplace_back("eMix.wav", "mix success");
            h.sounds.emplace_back("eGem.wav", "mix success");
            mix.failed = false;
            if (enhanced) mix.sparkle = SUCCESS_SPARKLE;
            h.lines.emplace_back(result_line(mix, true), BLUE);
            break;
        case 0:
            mix.shown = true;
            // The failure sounds are not asked for here: list() adds them when the box list
            // arrives and finds this flag set.
            mix.failed = true;
            h.lines.emplace_back(result_line(mix, false), RED);
            break;
        case 2: case 11: h.lines.emplace_back(gt(596), RED); break;
        case 4: h.tells.push_back(gt(649)); break;
        case 9: h.tells.push_back(gt(689)); break;
        default:
            mix.shown = true;
            h.lines.emplace_back(gt(601), RED);
            break;
    }
}

void list(std::span<const std::uint8_t> f, Mix& mix, windows::Open& open, Heard& h) {
    const std::uint8_t type = f[4];
    // Types 3 and 5 are taken even with the machine closed; another type must equal the open
    // group's grid, such as 8 for group 6.
    if (!(type == 3 || type == 5 || (mix.open && type == std::uint8_t(look(mix.group).grid)))) return;
    const auto entries = box_list(f);
    // Keyed by slot, so the items come out in slot order and a repeated slot keeps its last
    // record.
    std::map<std::uint8_t, items::Item> slots;
    for (const auto& [slot, it] : entries.value_or(std::vector<std::pair<std::uint8_t, items::Item>>{})) slots[slot] = it;
    engine::log::info("mix: box now holds {} items", slots.size());
    // A type 5 list reports on its own, without a result frame before it: it adds its line, shows
    // the box and plays the failure sounds.
    if (type == 5) {
        h.lines.emplace_back(gt(1208), RED);
        mix.shown = true;
    }
    if (mix.failed || type == 5) {
        h.sounds.emplace_back("eMix.wav", "mix failed");
        h.sounds.emplace_back("eBreak.wav", "mix failed");
    }
    // Cleared once the sounds are queued, so the next list does not repeat them.
    mix.failed = false;
    if (mix.shown) {
        std::vector<items::Item> shown;
        for (const auto& [slot, it] : slots) shown.push_back(it);
        // Must be filled before the slots are moved into the open box below, which leaves the map
        // without its items.
        mix.result = std::move(shown);
    }
    if (box_open(open)) open.shop->grids.front().items = std::move(slots);
}

}  // namespace

// True also promises that open.shop has a value and its grids have a front, which list() relies
// on.
bool box_open(const windows::Open& open) { return open.shop && open.shop->name == "chaos" && !open.shop->grids.empty(); }

bool is_result(std::span<const std::uint8_t> f) { return f.size() >= 4 && f[0] == 0xC1 && f[2] == 0x86; }
// The code sits one byte later than in a C1 frame because a C2 frame has a two-byte length.
bool is_list(std::span<const std::uint8_t> f) { return f.size() >= 5 && f[0] == 0xC2 && f[3] == 0x31; }

// The list types the machine takes: 3 and 5 always, the group's own while open.
bool holdable(std::span<const std::uint8_t> f, const Mix& mix) {
    return is_list(f) && (f[4] == 3 || f[4] == 5 || f[4] == std::uint8_t(look(mix.group).grid));
}

std::optional<std::size_t> item_length(std::span<const std::uint8_t> b) {
    const net::ItemLen l = net::item_len(b);
    if (!l.complete) return std::nullopt;
    return l.len;
}

std::optional<std::vector<std::pair<std::uint8_t, items::Item>>> box_list(std::span<const std::uint8_t> f) {
    if (!is_list(f)) return std::nullopt;
    std::vector<std::pair<std::uint8_t, items::Item>> out;
    // A list too short for its count byte is an empty list, while a frame of another kind gives
    // none.
    if (f.size() < 6) return out;
    const std::size_t count = f[5];
    std::size_t at = 6;
    // The count is only an upper bound; the loop also ends where the data does.
    for (std::size_t i = 0; i < count && at < f.size(); ++i) {
        const auto len = item_length(f.subspan(at + 1));
        // Without a length the next record cannot be found, so reading stops and the entries so
        // far are kept.
        if (!len) break;
        const auto it = items::decode(f.subspan(at + 1, *len));
        if (it) out.emplace_back(f[at], *it);
        // Steps over the slot byte and the record, also when the record did not decode. From 6, a
        // 12-byte record puts the next slot byte at 19.
        at += 1 + *len;
    }
    return out;
}

std::string without_points(std::string text) {
    while (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

std::string operation(std::uint8_t group) {
    switch (group) {
        case 4: return gt(1212);
        case 5: case 7: return without_points(gt(2066));
        case 6: return gt(2062);
        default: return gt(591);
    }
}

// Groups past the table use row 3, so any byte is a valid argument.
const GroupLook& look(std::uint8_t group) { return GROUPS[group < GROUPS.size() ? group : 3]; }

Heard read_answer(std::span<const std::uint8_t> f, Mix& mix, windows::Open& open, bool enhanced) {
    Heard h;
    if (is_result(f)) {
        result(f, mix, open, h, enhanced);
    } else if (is_list(f)) {
        list(f, mix, open, h);
    } else if (f.size() >= 6 && f[0] == 0xC1 && f[2] == 0xB2 && f[3] == 0x1A && f[4] == 0x01) {
        // A percentage, which bars() adds to the zen cost.
        mix.tax = f[5];
        engine::log::info("mix: chaos tax {}%", mix.tax);
    }
    return h;
}

}  // namespace chaos
