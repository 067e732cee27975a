// Repairing everything, the repair buttons, the repair-all price and the hammer.
#include "windows/repair.hpp"

#include <cmath>

#include "engine/log/log.hpp"
#include "items/item_info/formulas.hpp"
#include "items/item_info/price.hpp"
#include "net/net.hpp"
#include "vocab/online/online.hpp"
#include "vocab/windows/grids.hpp"
#include "windows/character.hpp"
#include "windows/placement.hpp"
#include "windows/pointer.hpp"

namespace windows {

using namespace engine::ecs;

namespace {

constexpr std::uint8_t LAST_CARRIED = 203;  // slots past it mirror the own personal store
constexpr double SOUND_WINDOW = 2;          // seconds a request waits for its answer's sound

// True with no shop open as well as at a shop that does not repair; the hover test prices the item
// by it.
bool self_repair(const Open& open) { return !open.shop || !open.shop->repairs; }

}  // namespace

// The swing flag is raised even without a connection; hammer() later turns it into the time from
// which an answer's sound is awaited.
void repair_all(net::Net* line, Open& open) {
    open.swing = true;
    engine::log::info("repair: all");
    if (line) line->send({0xC1, 0x05, 0x34, 0xFF, 0x00});
}

std::uint64_t repair_all_price(const inventory::Inventory& inv) {
    std::int64_t sum = 0;
    for (const auto& [slot, item] : inv.items) {
        // Stopping instead of skipping relies on the items coming in ascending slot order: slot
        // 203 is still added, 204 ends the sum.
        if (slot > LAST_CARRIED) break;
        if (!item_info::repairable(item.group, item.number)) continue;
        if (item.group == 13 && (item.number == 4 || item.number == 5)) continue;  // never in the sum
        sum += item_info::repair_cost(item, false);
    }
    // The sum is signed, so a negative total must become 0 before the cast, which would otherwise
    // turn it into a huge price.
    return sum > 0 ? std::uint64_t(sum) : 0;
}

std::string_view hammer_picture(bool button_held, bool over_worn, double seconds) {
    if (button_held) return HAMMER_DOWN;
    // The sine repeats about every 0.31 seconds, giving each picture about 0.16. At 0.1 s sin(2)
    // is positive and shows HAMMER; at 0.2 s sin(4) is negative and shows HAMMER_DOWN.
    if (over_worn) return std::sin(20 * seconds) <= 0 ? HAMMER_DOWN : HAMMER;
    return HAMMER;
}

void repair_buttons(RepairPresses presses, ResMut<Open> open, std::optional<Res<online::Server>> server) {
    net::Net* line = server && (*server)->line ? (*server)->line.get() : nullptr;
    for (auto [state, button] : presses) {
        if (state != engine::ui::Interaction::Pressed) continue;
        if (button.all) repair_all(line, *open);
        else open->repair = !open.read().repair;
    }
}

void repair_text(Res<inventory::Inventory> inv, RepairSums sums, Local<std::optional<std::uint64_t>> shown) {
    if (sums.empty()) return;
    const std::uint64_t price = repair_all_price(*inv);
    // The remembered price only limits the log to changes. The labels below are compared on their
    // own, so a newly spawned one is filled even when the price stayed the same.
    if (*shown != price) {
        *shown = price;
        engine::log::info("repair: the Repair all box says {} zen", price);
    }
    const std::string text = thousands(price);
    const engine::render::Color colour = zen_colour(price);
    for (auto [t, c] : sums) {
        if (t.read().text != text) t->text = text;
        if (!(c.read().color == colour)) c->color = colour;
    }
}

namespace {

bool over_worn_item(HammerInputs& in, const Open& open, const inventory::Inventory& inv) {
    if (!open.repair || !in.window) return false;
    const hud::Display display = in.display ? **in.display : hud::Display{};
    // Without the panes resource no floating pane can hide the item, so the plain pointer position
    // serves.
    const auto p = in.panes ? cursor_grid(**in.window, display, **in.panes) : cursor_virt(**in.window, display);
    if (!p) return false;
    const auto slot = item_at(inv, docks(open), *p);
    if (!slot) return false;
    // This lookup depends on item_at naming an occupied slot of this same inventory.
    const items::Item& item = inv.items.at(*slot);
    return item_info::repairable(item.group, item.number) && item_info::repair_cost(item, self_repair(open)) > 0;
}

}  // namespace

void hammer(HammerInputs in, ResMut<Open> open, Res<inventory::Inventory> inv, ResMut<ui::CursorOverride> cursor,
            MessageReader<online::NetEvent> events, MessageWriter<audio::Sfx> sounds, Local<HammerMemory> memory) {
    const double now = in.time ? (*in.time)->elapsed_secs_f64() : 0.0;
    const bool worn = over_worn_item(in, open.read(), *inv);
    if (worn != memory->over_worn) {
        memory->over_worn = worn;
        if (worn) engine::log::info("repair: hammer swings over a worn item");
    }
    const auto& file = cursor.read().file;
    if (open.read().repair) {
        const bool held = in.mouse && (*in.mouse)->pressed(engine::input::MouseButton::Left);
        const std::string_view want = hammer_picture(held, worn, now);
        if (file != want) cursor->file = want;
    } else if (file && (*file == HAMMER || *file == HAMMER_DOWN)) {
        cursor->file.reset();
    }
    // The request is stamped before the events are read, so an answer arriving in the same run
    // still finds it.
    if (open.read().swing) {
        open->swing = false;
        memory->sent = now;
    }
    for (const online::NetEvent& e : events.read()) {
        const auto* raw = std::get_if<net::Event::Raw>(&e.event);
        // The size test must come before the indexing, as bytes up to frame[4] are read below.
        if (!raw || raw->frame.size() < 5 || raw->frame[0] != 0xC1 || raw->frame[2] != 0x2A) continue;
        // A request stamped at 10.0 accepts an answer at 11.9 but not at 12.0.
        if (!memory->sent || now - *memory->sent >= SOUND_WINDOW) continue;
        engine::log::info("repair: mended slot {} (durability {}), iRepair", raw->frame[3], raw->frame[4]);
        sounds.write(audio::Sfx{"Sound/iRepair.wav"});
        // Forgetting the request after its first answer means one repair-all that mends several
        // items plays a single sound.
        memory->sent.reset();
    }
}

}  // namespace windows
