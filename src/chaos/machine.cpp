// The machine's exchange with the server: opening the box for a group, the mix button's
// checks and confirmation box, the answer frames held back while the sparkles play, and what
// the answers say (read in answers.cpp) carried out with sounds, chat lines and boxes.
#include <algorithm>

#include <fmt/format.h>

#include "chaos/systems.hpp"
#include "engine/log/log.hpp"
#include "items/kinds.hpp"
#include "net/parse.hpp"
#include "tooltip/texts.hpp"

namespace chaos {

using namespace engine::ecs;
using tooltip::gt;

namespace {

constexpr Color REFUSED = Color::linear8(255, 80, 80);
// A mix is answered by a result and a box list; a server that sends more while the sparkles
// play gets the first of them held, the rest dropped.
constexpr std::size_t MOST_HELD = 16;

// A missing log drops the line quietly, so callers need no check of their own.
void say(Log& log, std::string text, Color colour) {
    if (log) (*log)->push(std::move(text), colour);
}

}  // namespace

// [SECTION] Helpers

net::Net* line_of(const Line& line) { return line && (*line)->line ? (*line)->line.get() : nullptr; }
// Without a connection the packet is dropped and the caller is not told, so state set after a send
// is set either way.
void send(const Line& line, Bytes packet) {
    if (net::Net* n = line_of(line)) n->send(std::move(packet));
}

// Docks a fresh 8 by 4 box for the group and wipes what the last mix left in busy, shown and
// result. A busy flag left standing would make mix_button() ignore presses in the new box.
void show(windows::Open& open, Mix& mix, std::uint8_t group) {
    engine::log::info("mix: window type {}", group);
    mix.open = true;
    mix.group = group;
    mix.busy = mix.shown = false;
    mix.result.reset();
    windows::Shop shop;
    shop.name = "chaos";
    shop.title = open.npc ? open.npc->name : std::string();
    windows::Grid grid;
    grid.at = {15, 110};
    grid.cols = 8;
    grid.rows = 4;
    grid.kind = look(group).grid;
    shop.grids.push_back(std::move(grid));
    open.dock(std::move(shop));
}

// Returns nullopt when the box is not open, but an empty vector when it is open with nothing in
// it. box_open() has to come first, since the loop goes straight to the shop's first grid.
std::optional<std::vector<items::Item>> boxed(const windows::Open& open) {
    if (!box_open(open)) return std::nullopt;
    std::vector<items::Item> out;
    for (const auto& [slot, it] : open.shop->grids.front().items) out.push_back(it);
    return out;
}

void sound(Sounds& sfx, std::string_view file, std::string_view reason) {
    engine::log::info("chaos: sound {} ({})", file, reason);
    sfx.write(audio::Sfx{fmt::format("Sound/{}", file)});
}

// Cells the bag must have free before the mix is asked for. A recipe without a width or height
// needs none. Kinds 3, 4, 22 and 23 take the size of the largest item put in; the others use the
// recipe's own size, as does an empty box.
std::pair<std::int32_t, std::int32_t> room_needed(const Recipe& recipe, std::span<const items::Item> items) {
    if (recipe.width <= 0 || recipe.height <= 0) return {0, 0};
    const bool sized = recipe.kind == 3 || recipe.kind == 4 || recipe.kind == 22 || recipe.kind == 23;
    if (!sized || items.empty()) return {recipe.width, recipe.height};
    std::pair<std::int32_t, std::int32_t> best{0, 0};
    bool first = true;
    for (const items::Item& it : items) {
        const auto kind = items::item(it.group, it.number);
        const std::int32_t w = kind ? kind->width : 1, h = kind ? kind->height : 1;
        // Size is compared by area and a tie goes to the later item: 2 x 3 followed by 3 x 2 gives
        // 3 x 2. An item of unknown kind counts as 1 x 1.
        if (first || w * h >= best.first * best.second) best = {w, h};
        first = false;
    }
    return best;
}

Bytes mix_request(std::uint8_t kind) { return {0xC1, 0x05, 0x86, kind, 0x00}; }
Bytes recovery_request(std::uint8_t slot) { return {0xC1, 0x05, 0x34, slot, 0x00}; }

// [SECTION] Systems

void handle(std::span<const std::uint8_t> f, Mix& mix, windows::Open& open, ui::Asks& asks, Log& log, Sounds& sfx, bool enhanced) {
    // read_answer() gets the state to work on and hands back the effects as plain lists; they are
    // carried out here, sounds first, then chat lines, then boxes.
    const Heard h = read_answer(f, mix, open, enhanced);
    for (const auto& [file, reason] : h.sounds) sound(sfx, file, reason);
    for (const auto& [text, colour] : h.lines) say(log, text, colour);
    for (const std::string& t : h.tells) asks.tell(t);
}

void packets(MessageReader<online::NetEvent> events, ResMut<Mix> mix_res, ResMut<windows::Open> open_res, ResMut<ui::Asks> asks,
             Log log, Sounds sfx, std::optional<Res<menu::Menu>> options) {
    const bool enhanced = options && (*options)->enhanced_effects;
    // The box can be closed from elsewhere, so the mix follows it here. Clearing busy also means
    // that answers arriving later are no longer held below.
    if (mix_res.read().open && !box_open(open_res.read())) {
        mix_res->open = false;
        mix_res->busy = false;
    }
    std::vector<Bytes> frames;
    // Held frames go into the list ahead of this run's new ones, which keeps the order of arrival.
    // The exchange also empties held; otherwise the check further down would hold the same frames
    // again.
    if (mix_res.read().sparkle <= 0 && !mix_res.read().held.empty()) {
        engine::log::info("mix: sparkles over, result shown");
        frames = std::exchange(mix_res->held, {});
    }
    for (const online::NetEvent& e : events.read())
        if (const auto* raw = std::get_if<net::Event::Raw>(&e.event)) {
            const auto& f = raw->frame;
            if (is_result(f) || is_list(f) || (f.size() >= 6 && f[0] == 0xC1 && f[2] == 0xB2)) frames.push_back(f);
        }
    if (frames.empty()) return;
    Mix& mix = *mix_res;
    // The handlers work on a copy, which is written back at the end only if it differs, so a frame
    // that changes nothing does not mark the windows as changed.
    windows::Open now = open_res.read();
    for (const Bytes& f : frames) {
        const bool answer = is_result(f) || holdable(f, mix);
        // An answer waits only during a busy mix, while sparkle time is left or other answers are
        // already waiting, so it cannot overtake them. Frames that are not answers are handled at
        // once.
        if (answer && mix.busy && (mix.sparkle > 0 || !mix.held.empty())) {
            if (mix.held.size() >= MOST_HELD) {
                engine::log::warn("mix: {} answer frames already held, one more dropped", mix.held.size());
                continue;
            }
            mix.held.push_back(f);
            engine::log::info("mix: answer held until the sparkles end ({})", mix.sparkle);
            continue;
        }
        handle(f, mix, now, *asks, log, sfx, enhanced);
    }
    open_res.set_if_neq(std::move(now));
}

void mix_button(Pressed pressed, Res<Mix> mix, Res<windows::Open> open, Stats stats, std::optional<Res<inventory::Inventory>> inv,
                Log log, ResMut<ui::Asks> asks) {
    for (const engine::ui::Interaction state : pressed) {
        if (state != engine::ui::Interaction::Pressed || mix->busy || !mix->open) continue;
        const std::vector<items::Item> items = boxed(*open).value_or(std::vector<items::Item>{});
        const auto list = recipes();
        const Verdict v = check(list, mix->group, items);
        if (!v.matched) {
            engine::log::info("mix: button, no recipe in the box");
            say(log, tooltip::fmt(580, gt(591)), REFUSED);
            continue;
        }
        const Recipe& r = list[v.recipe];
        // The tax is a percentage on top of the cost: 1,000,000 zen at tax 3 needs 1,030,000. A
        // negative cost counts as 0, and the 64-bit type keeps the multiplication from
        // overflowing.
        const std::uint64_t c = std::uint64_t(std::max(v.cost, 0)), need = c + c * mix->tax / 100;
        // Unknown stats are refused like too little zen, which also guards the level check below.
        if (!stats || (*stats)->zen < need) {
            say(log, gt(596), REFUSED);
            continue;
        }
        std::string name;
        for (const auto& line : recipe_name(r, true, v.first_code)) name += (name.empty() ? "" : " ") + line;
        if (std::int64_t((*stats)->level) < r.level) {
            say(log, tooltip::fmt(2347, r.level, name), REFUSED);
            continue;
        }
        const auto [w, h] = room_needed(r, items);
        engine::log::info("mix: kind {} needs {} x {} cells (result {} x {})", r.kind, w, h, r.width, r.height);
        // The sides are capped at 255 before the cast, since 256 would wrap to 0 in a byte. The
        // check is skipped when no room is needed or the inventory is not there.
        if (w > 0 && inv && !(*inv)->has_room(std::uint8_t(std::min(w, 255)), std::uint8_t(std::min(h, 255)))) {
            say(log, gt(581), REFUSED);
            continue;
        }
        // The recipe's index in recipes() travels as the answer's code, and answered() looks it up
        // in the same list.
        asks->ask(MIX_ASK, std::uint32_t(v.recipe), name + "\n" + gt(539));
    }
}

}  // namespace chaos
