// The item clicks: the right click (sell, store, drop, use, equip, unequip, take), the repair
// click, putting the held item down (world, shop column, inventory) and picking one up; the
// system that feeds them and the pointer verbs.
//
// Index: [SECTION] Helpers, [SECTION] Right click, [SECTION] Repair, [SECTION] Put down,
// [SECTION] Pick up, [SECTION] The step, [SECTION] Systems, [SECTION] Verbs
#include "windows/interact.hpp"

#include <algorithm>
#include <iterator>

#include <fmt/format.h>

#include "engine/log/log.hpp"
#include "i18n/i18n.hpp"
#include "items/item_info/formulas.hpp"
#include "items/names.hpp"
#include "net/net.hpp"
#include "tooltip/texts.hpp"
#include "windows/kinds.hpp"
#include "windows/pointer.hpp"
#include "windows/rules.hpp"

namespace windows {

using namespace engine::ecs;
using internal::KindRun;
using internal::listed;

// [SECTION] Helpers

namespace {

// Kinds a right click drops at the hero's feet.
constexpr KindRun DROPPED_BY_USE[] = {{13, 20, 20, 1, 2}, {14, 11, 11}, {14, 28, 28}, {14, 32, 32},
                                      {14, 33, 33}, {14, 34, 34}, {14, 45, 45}, {14, 51, 51}};
static_assert(std::size(DROPPED_BY_USE) == 8, "the kinds used by dropping as listed");
// Kinds refused while the hero is dead: tickets, and the town portal scroll.
constexpr KindRun DEAD_TICKETS[] = {{13, 18, 18}, {13, 29, 29}, {14, 19, 19}};
constexpr KindRun DEAD_SCROLLS[] = {{14, 10, 10}};
// Jewels that go onto items.
constexpr KindRun JEWELS[] = {{14, 13, 13}, {14, 14, 14}, {14, 16, 16}, {14, 42, 42}, {14, 43, 43}, {14, 44, 44}};
static_assert(std::size(JEWELS) == 6, "six jewels");

constexpr const char* PICK_SOUND = "Sound/pGetItem.wav";

// The bag range is half open and takes in the extension bags: BAG itself counts and EXT_END
// doesn't. equipment() below is its exact complement, so a slot number always falls under one of
// the two, and worn slots lie on both sides of the bag range.
bool bag_slot(std::uint8_t s) { return s >= inventory::BAG && s < inventory::EXT_END; }
bool equipment(std::uint8_t s) { return s < inventory::BAG || s >= inventory::EXT_END; }
// Grid kinds that accept an item from the bag. Kind 1 counts only when the shop is named "trade";
// under another name it takes nothing, and right_bag then goes on to the ordinary drop and use
// steps.
bool takes_items(const Shop& shop, std::int8_t k) {
    return k == 2 || k == 3 || (k >= 5 && k <= 8) || (k == 1 && shop.name == "trade");
}
// Items of these grids may be worn straight from the window.
bool wearable_from(std::int8_t k) { return k == 2 || k == 3 || (k >= 5 && k <= 8) || k == -5; }

std::string tile_text(player::Tile t) { return fmt::format("({}, {})", t.x, t.y); }

// Null when the slot is empty. The pointer goes into the inventory's own map, so it must not be
// kept past a change to that entry; move_in_inventory takes a copy for the rest of its work.
const items::Item* inv_item(const inventory::Inventory& inv, std::uint8_t slot) {
    const auto it = inv.items.find(slot);
    return it == inv.items.end() ? nullptr : &it->second;
}

// The shop's own grids come first, then its stash if that has the wanted kind. Null means the shop
// has no such grid, and the callers then let the held item go.
const Grid* grid_of(const Shop& shop, std::int8_t kind) {
    if (const Grid* g = shop.grid(kind)) return g;
    return shop.stash && shop.stash->kind == kind ? &*shop.stash : nullptr;
}

void red(Act& a, std::string text) { a.log.write().push(std::move(text), REFUSAL); }

// The refusal of a drop: nothing while dead, 2217 for a harmony option, 269 otherwise.
void tell_drop_refusal(Act& a, std::string_view reason) {
    if (reason == "dead") return;
    red(a, tooltip::gt(reason == "harmony" ? 2217 : 269));
}

// Asks no permission itself: both callers run no_drop first. The tile is clamped to 0..255 because
// the request carries each coordinate in one byte; without it x = 260 would wrap to 4.
void drop_at_hero(Act& a, std::uint8_t slot, const items::Item& item, std::string_view how) {
    engine::log::info("windows: {} drops slot {} ({}/{}+{}) at {}", how, slot, item.group, item.number, item.level,
                      tile_text(a.hero));
    if (a.line) a.line->drop_item(slot, std::uint8_t(std::clamp(a.hero.x, 0, 255)), std::uint8_t(std::clamp(a.hero.y, 0, 255)));
}

// One move request together with its entry in `pending`. An entry is pushed for each request, even
// an empty one when the item comes from a grid that ties up no slot here, so the list keeps one
// entry per move in the order sent.
void send_move(Act& a, std::uint8_t from_code, std::uint8_t from, std::uint8_t to_code, std::uint8_t to,
               std::optional<std::uint8_t> pending) {
    if (a.line) a.line->move_item(from_code, from, to_code, to);
    a.inv.pending.push_back(pending);
}

// The shop item under the pointer: the first placed grid whose item map hits.
std::optional<std::pair<const Grid*, std::uint8_t>> shop_item(const Open& open, const Docks& d, glm::vec2 p) {
    if (!open.shop) return std::nullopt;
    for (const Grid& g : open.shop->grids)
        if (const auto at = d.grid(g))
            if (const auto cell = g.item_at(*at, p)) return std::pair{&g, *cell};
    return std::nullopt;
}

// Where the pointer is in one frame, worked out once by click() and handed to the handlers. With
// both flags false the pointer is over the world.
struct Where {
    Docks docks;
    bool inv = false, shop = false;  // in the inventory zone, over the shop column
    glm::vec2 p{0};
};

}  // namespace

std::uint8_t storage(std::int8_t kind) { return kind == -5 ? 2 : std::uint8_t(kind); }

// The kinds must match first. Group 4, numbers 7 and 15, then need equal levels and ignore
// durability. Group 14 below number 9 needs both durabilities under 3 and ignores level: 1 and 2
// stack, 1 and 3 don't. Other kinds don't stack.
bool stacks(const items::Item& a, const items::Item& b) {
    if (a.group != b.group || a.number != b.number) return false;
    if (a.group == 4 && (a.number == 7 || a.number == 15)) return a.level == b.level;
    return a.group == 14 && a.number < 9 && a.durability < 3 && b.durability < 3;
}

namespace internal {
// These spans look into the constant tables above, which live as long as the program, so a caller
// may keep them.
std::span<const KindRun> dropped_by_use() { return DROPPED_BY_USE; }
std::span<const KindRun> dead_tickets() { return DEAD_TICKETS; }
std::span<const KindRun> dead_scrolls() { return DEAD_SCROLLS; }
std::span<const KindRun> jewel_kinds() { return JEWELS; }
}  // namespace internal

// [SECTION] Right click

namespace {

// Called only with a shop open, since it dereferences open.shop at once. A shop with grid -1 buys,
// and that wins over any grid that could store the item.
void right_sell_or_store(Act& a, std::uint8_t slot, const items::Item& item) {
    const Shop& shop = *a.open.shop;
    if (shop.grid(-1)) {
        engine::log::info("windows: right-click sell slot {}", slot);
        (void)sell(slot, item, a.stats.zen, a.open, a.asks.write(), a.log.write(), a.line);
        return;
    }
    // With no free cell the click ends quietly: no request, no message.
    const auto cell = free_cell(shop, item.group, item.number);
    if (!cell) return;
    const Grid& g = *cell->grid;
    const char* name = g.kind == -5 ? "the Expanded Vault" : g.kind == 1 ? "trade" : g.kind == 2 ? "vault" : "mix box";
    engine::log::info("windows: right-click puts slot {} in {} cell {},{}", slot, name, cell->column, cell->row);
    // The target number counts cells row by row from the grid's base. With base 0 and 8 columns,
    // row 2 and column 3 give 2 * 8 + 3 = 19. The bag slot goes into `pending` as the one that
    // waits for an answer.
    send_move(a, 0, slot, storage(g.kind), std::uint8_t(g.base + cell->row * g.cols + cell->column), slot);
}

void right_use(Act& a, std::uint8_t slot, const items::Item& item) {
    engine::log::info("windows: right-click {}/{} in slot {}", item.group, item.number, slot);
    // Recorded before the outcome is known, so interact() sends out a UseItem also for a click
    // that ends up equipping the item or doing nothing.
    a.used.push_back(UseItem{item.number, slot, item.group});
    // An item without a use is tried as equipment. It moves only if equip_target finds a slot; the
    // two branches after that differ just in what they log.
    if (!usable(item)) {
        if (const auto t = equip_target(item, a.inv, a.stats, a.code, a.map)) {
            engine::log::info("windows: right-click equips slot {} ({}/{}+{}) into slot {}", slot, item.group, item.number,
                              item.level, *t);
            send_move(a, 0, slot, 0, *t, slot);
        } else if (item_slot(item.group, item.number)) {
            engine::log::info("windows: right-click on slot {} doesn't equip: {}/{}+{} has no empty slot it fits", slot,
                              item.group, item.number, item.level);
        } else {
            engine::log::info("windows: right-click on slot {}: {}/{}+{} has no use, nothing sent", slot, item.group,
                              item.number, item.level);
        }
        return;
    }
    // Only Consume sends a request here. Tell shows a text in the message box, and AskFruit opens
    // a choice that carries the slot, so the fruit isn't consumed by this click.
    const RightClick r = right_click(item, a.stats.class_, a.stats.level);
    switch (r.action) {
        case RightClick::Action::Consume:
            if (a.line) a.line->consume(slot);
            break;
        case RightClick::Action::Tell: a.asks.write().tell(tooltip::gt(r.text)); break;
        case RightClick::Action::AskFruit:
            a.choice.write().ask("fruit", slot, fruit_title(item), {std::string(i18n::tr("windows.use_this_fruit"))},
                         {std::string(i18n::tr("windows.use"))});
            break;
        case RightClick::Action::Nothing: break;
    }
}

// B1: a bag item.
void right_bag(Act& a, std::uint8_t slot, const items::Item& item) {
    // An open shop takes the click only if it buys or has a grid that accepts items. With any
    // other shop open the item is still dropped, drunk, used or equipped as if none were.
    if (a.open.shop && (a.open.shop->grid(-1) || std::ranges::any_of(a.open.shop->grids, [&](const Grid& g) {
                            return takes_items(*a.open.shop, g.kind);
                        })))
        return right_sell_or_store(a, slot, item);
    if (listed(DROPPED_BY_USE, item)) {
        // These kinds are dropped instead of used, so they pass the same no_drop check as a
        // shift-click, and a refusal ends the click without trying another use.
        if (const auto why = no_drop(item, a.dead)) {
            engine::log::info("windows: right-click drop refused, slot {} ({})", slot, *why);
            return tell_drop_refusal(a, *why);
        }
        return drop_at_hero(a, slot, item, "right-click");
    }
    // Refused with a log line only; the player sees no text.
    if (a.dead && (listed(DEAD_TICKETS, item) || listed(DEAD_SCROLLS, item))) {
        engine::log::info("windows: {} refused, dead", listed(DEAD_SCROLLS, item) ? "scroll" : "ticket");
        return;
    }
    // This gate stands ahead of the requirement check and of right_use, so a click that is held
    // back leaves no UseItem and sends nothing.
    if (!inventory::Drinks::allow(a.drinks.write(), a.inv, slot, a.stats, 0.5f)) {
        engine::log::info("windows: right-click on slot {} held back: the bar is full or the last potion hasn't shown yet", slot);
        return;
    }
    // Checked here because right_use doesn't look at requirements before it consumes. The needs
    // are fetched only to fill the log line; learnable alone decides.
    if (item_info::teaches_skill(item.group, item.number) && !learnable(item, a.stats, a.code)) {
        const item_info::Needs n = item_info::needs(item);
        using S = hud::Stats;
        const auto& s = a.stats.stats;
        engine::log::info("windows: right-click on slot {} refused: {}/{}+{} asks [{}, {}, {}, {}, {}, {}] (level, str, agi, "
                          "vit, ene, cmd), we have level {} [{}, {}, {}, {}, {}]",
                          slot, item.group, item.number, item.level, n.level, n.strength, n.agility, n.vitality, n.energy,
                          n.command, a.stats.level, s[S::STRENGTH], s[S::AGILITY], s[S::VITALITY], s[S::ENERGY],
                          s[S::COMMAND]);
        return red(a, std::string(i18n::tr("windows.you_don_t_meet_this_item_s")));
    }
    right_use(a, slot, item);
}

// B2: an equipped item, no shop window open.
void right_worn(Act& a, std::uint8_t slot, const items::Item& item) {
    // The lock is tested before a free bag slot is sought, so a locked item gets the red text even
    // when the bag is full. A full bag by itself is only logged.
    if (flight_locked(a.map, slot, a.inv)) {
        engine::log::info("windows: right-click keeps slot {} worn: no other wings or mount in Vazeri", slot);
        return red(a, std::string(i18n::tr("windows.you_can_t_take_off")));
    }
    if (const auto b = a.inv.free_slot(item, std::nullopt)) {
        engine::log::info("windows: right-click unequips slot {} ({}/{}+{}) into bag slot {}", slot, item.group, item.number,
                          item.level, *b);
        return send_move(a, 0, slot, 0, *b, slot);
    }
    engine::log::info("windows: right-click keeps slot {} worn: the bag has no free cell for {}/{}+{}", slot, item.group,
                      item.number, item.level);
}

// B3: an item of a shop grid.
void right_shop(Act& a, const Grid& g, std::uint8_t cell) {
    // Kinds 4, -3 and -1 give nothing on a right click; pointed_at names no right verb for them
    // either.
    if (g.kind == 4 || g.kind == -3 || g.kind == -1) return;
    const auto b = a.inv.free_slot(g.items.at(cell), std::nullopt);
    if (!b) return;
    engine::log::info("windows: right-click takes {}/{} into bag slot {}", std::uint8_t(g.kind), cell, *b);
    const Held from{g.kind, cell};
    // The source is the grid's base plus the cell within the grid, while `waiting` keeps the plain
    // kind and cell. `pending` gets an empty entry because no inventory slot is being vacated.
    send_move(a, storage(g.kind), std::uint8_t(g.base + cell), 0, *b, std::nullopt);
    a.open.waiting = from;
}

// True when the right click was on a bag item (nothing else happens in that frame).
bool right(Act& a, const Where& w) {
    if (w.inv) {
        const auto slot = item_at(a.inv, w.docks, w.p);
        if (slot && bag_slot(*slot)) {
            right_bag(a, *slot, a.inv.items.at(*slot));
            return true;
        }
        // Worn items come off by right click only with no shop open. This test covers the slots
        // below BAG, not those from EXT_END up.
        if (slot && *slot < inventory::BAG && !a.open.shop) right_worn(a, *slot, a.inv.items.at(*slot));
        return false;
    }
    if (w.shop)
        if (const auto hit = shop_item(a.open, w.docks, w.p)) right_shop(a, *hit->first, hit->second);
    return false;
}

// [SECTION] Repair

void repair_click(Act& a, const Where& w) {
    if (!w.inv) return;
    const auto slot = item_at(a.inv, w.docks, w.p);
    if (!slot) return;
    const items::Item& item = a.inv.items.at(*slot);
    if (!item_info::repairable(item.group, item.number)) return;
    // Self repair means that no shop is open or that the open one doesn't repair. The last byte of
    // the request is then 1, otherwise 0.
    const bool self = !a.open.shop || !a.open.shop->repairs;
    engine::log::info("repair: slot {}{}", *slot, self ? " (self)" : "");
    if (a.line) a.line->send({0xC1, 0x05, 0x34, *slot, std::uint8_t(self ? 1 : 0)});
    a.open.swing = true;
}

// [SECTION] Put down

// Dropped onto the world.
void put_on_world(Act& a, const Held& held, glm::vec2 p) {
    // put_down has already emptied open.held, so a path that returns without keep() takes the item
    // off the pointer. That is how each handler here chooses between holding on and letting go.
    auto keep = [&] { a.open.held = held; };
    // Only inventory items (kind 0) can go to the ground, and only above y = 432. At 432 or lower,
    // or with a shop item, the pointer keeps what it holds.
    if (!(p.y < 432 && held.kind == 0)) return keep();
    const items::Item* item = inv_item(a.inv, held.cell);
    if (!item) return;
    // The refusals differ in what stays on the pointer: when dead or with a harmony option the
    // item is kept, for any other reason it is let go with the red text.
    if (const auto why = no_drop(*item, a.dead)) {
        if (*why == "dead") return keep();
        if (*why == "harmony") {
            red(a, tooltip::gt(2217));
            return keep();
        }
        engine::log::info("windows: drop refused, slot {} is high value", held.cell);
        return red(a, tooltip::gt(269));
    }
    // The ground is looked up only now, once the drop is allowed. A pointer that hits no tile
    // keeps the item.
    const auto tile = a.ground ? a.ground() : std::nullopt;
    if (!tile) return keep();
    engine::log::info("windows: drop slot {} at {},{} (hero at {})", held.cell, tile->x, tile->y, tile_text(a.hero));
    if (a.line) a.line->drop_item(held.cell, std::uint8_t(tile->x), std::uint8_t(tile->y));
}

// An inventory item dropped onto the shop column.
void put_in_shop(Act& a, const Held& held, const Where& w) {
    auto keep = [&] { a.open.held = held; };
    const items::Item* item = inv_item(a.inv, held.cell);
    if (!item) return;
    // A buying shop is tried before any storing grid, and the item has to be let go inside grid -1
    // itself; elsewhere over the column it stays held.
    if (a.open.shop->grid(-1)) {
        const auto r = a.open.grid_rect(-1);
        if (!r || !r->contains(w.p)) return keep();
        const items::Item copy = *item;
        // A true result from sell() puts the item back on the pointer, a false one leaves it
        // released.
        if (sell(held.cell, copy, a.stats.zen, a.open, a.asks.write(), a.log.write(), a.line)) keep();
        return;
    }
    const auto under = grid_under(a.open, w.docks, w.p);
    if (!under) return keep();
    const auto& [g, place] = *under;
    const auto [column, row] = landing(place, item->number, item->group, w.p.x, w.p.y);
    // No cell is excluded from the fit test because the item comes from the inventory and takes up
    // no room in this grid yet.
    if (!g->fits(column, row, item->group, item->number, std::nullopt)) return keep();
    send_move(a, 0, held.cell, storage(g->kind), std::uint8_t(g->base + row * g->cols + column), held.cell);
}

// A shop item dropped onto the shop column.
void move_in_shop(Act& a, const Held& held, const Where& w) {
    auto keep = [&] { a.open.held = held; };
    const Grid* from = grid_of(*a.open.shop, held.kind);
    if (!from || !from->items.contains(held.cell)) return;
    const items::Item item = from->items.at(held.cell);
    // grid_for_held reads open.held, which put_down has emptied, so it is filled for the length of
    // the search and cleared again. Without the reset each later return would leave the item on
    // the pointer.
    a.open.held = held;  // the search matches the held kind
    const auto under = grid_for_held(a.open, w.docks, w.p);
    a.open.held.reset();
    if (!under) return keep();
    const auto& [g, place] = *under;
    const auto [column, row] = landing(place, item.number, item.group, w.p.x, w.p.y);
    const bool same = g->kind == held.kind;
    // Within its own grid the item's present cell is left out of the test, so it can shift onto
    // room it partly covers: an item two columns wide may move one column over. In another grid
    // nothing is left out.
    const bool fits = g->fits(column, row, item.group, item.number, same ? std::optional(held.cell) : std::nullopt);
    const std::int32_t cell = row * g->cols + column;
    // Dropping it where it already lies sends nothing and simply ends the hold.
    if (same && fits && cell == held.cell) {
        engine::log::info("windows: {}/{} put back", std::uint8_t(held.kind), held.cell);
        return;
    }
    if (!fits) return keep();
    const std::uint8_t source = std::uint8_t(from->base + held.cell);
    // Only kind 4 has a slot to mark in `pending`, found by store_slot from the source number.
    // Other grids add an empty entry, and `waiting` remembers where the item came from.
    send_move(a, storage(held.kind), source, storage(g->kind), std::uint8_t(g->base + cell),
              held.kind == 4 ? std::optional(store_slot(source)) : std::nullopt);
    a.open.waiting = held;
}

// Whether an inventory item may move to bag cell t, the item coming from c.
bool inventory_move(const Act& a, std::uint8_t t, std::uint8_t c, const items::Item& item) {
    if (t == c) return false;
    if (equipment(t)) {
        if (a.inv.items.contains(t)) return false;
    } else {
        // Each extension has 32 cells. EXT + 31 gives 0 and needs one extension; EXT + 32 gives 1
        // and needs two.
        if (t >= inventory::EXT && (t - inventory::EXT) / 32 >= a.inv.extensions) return false;
        const auto [w, h] = inventory::size_of(item.group, item.number);
        if (!a.inv.hole(t, w, h, c)) return false;
    }
    return wearable(item, t, a.stats, a.code, a.map);
}

// The held item dropped on another bag item. False when it does not apply.
bool onto_item(Act& a, const Held& held, const items::Item& item, std::uint8_t u) {
    const items::Item& other = a.inv.items.at(u);
    // Stacking is tried before the jewel rules, and it goes out as an ordinary move onto the
    // occupied slot.
    if (stacks(item, other)) {
        engine::log::info("windows: slot {} stacks onto slot {}", held.cell, u);
        send_move(a, 0, held.cell, 0, u, held.cell);
        a.sound = true;
        return true;
    }
    if (!listed(JEWELS, item)) return false;
    if (item.number == 13 && other.group == 13 && other.number == 37 && other.durability != 255) {
        // Nothing is sent yet, only the question is asked. Both slots are packed into its number:
        // held slot 20 on slot 45 gives 20 * 256 + 45 = 5165, so dividing by 256 gives the held
        // slot and the remainder the target.
        a.asks.write().ask("rivida repair", std::uint32_t(held.cell) * 256 + u, tooltip::gt(1865));
    } else if (upgrades(item.number, other)) {
        engine::log::info("windows: jewel in slot {} onto slot {}", held.cell, u);
        if (a.line) a.line->consume_on(held.cell, u);
        a.sound = true;
    } else {
        // A jewel that does nothing for this item stays held. The true that follows keeps the
        // caller from trying to place it as a plain move.
        a.open.held = held;
    }
    return true;
}

// An inventory item dropped onto the inventory.
void move_in_inventory(Act& a, const Held& held, const Where& w) {
    const items::Item* found = inv_item(a.inv, held.cell);
    if (!found) return;
    const items::Item item = *found;
    // Two different questions: t is the slot the item would land in, judged with its kind, and u
    // is the slot of the item right under the pointer. Either can be empty.
    const auto t = drop_slot(w.docks, item.number, item.group, w.p.x, w.p.y);
    const auto u = item_at(a.inv, w.docks, w.p);
    // The pointer is over the held item's own place. If it would land in the same slot it is put
    // back without a request; otherwise it may be nudged to an overlapping place, and it stays
    // held if that isn't allowed.
    if (u == held.cell) {
        if (t == held.cell) {
            engine::log::info("windows: slot {} put back", held.cell);
            return;
        }
        a.open.held = held;
        if (t && inventory_move(a, *t, held.cell, item)) {
            send_move(a, 0, held.cell, 0, *t, held.cell);
            a.open.held.reset();
        }
        return;
    }
    // Both slots have to be in the bag, so a jewel dropped on a worn item is not applied here and
    // falls through to the plain move test.
    if (u && bag_slot(*u) && bag_slot(held.cell) && onto_item(a, held, item, *u)) return;
    // The item's own slot is passed to fits() so that it doesn't block itself. If either test
    // fails the item stays on the pointer.
    if (t && a.inv.fits(*t, item.group, item.number, held.cell) && wearable(item, *t, a.stats, a.code, a.map))
        return send_move(a, 0, held.cell, 0, *t, held.cell);
    a.open.held = held;
}

// A shop item dropped onto the inventory.
void take_from_shop(Act& a, const Held& held, const Where& w) {
    const Grid* from = grid_of(*a.open.shop, held.kind);
    if (!from || !from->items.contains(held.cell)) return;
    const items::Item item = from->items.at(held.cell);
    const auto t = drop_slot(w.docks, item.number, item.group, w.p.x, w.p.y);
    bool ok = t.has_value();
    // Wearing straight from a grid needs a kind listed in wearable_from and an empty slot; there
    // is no swapping with what is worn.
    if (ok && equipment(*t)) ok = wearable_from(held.kind) && !a.inv.items.contains(*t);
    if (ok && !equipment(*t)) {
        const auto [iw, ih] = inventory::size_of(item.group, item.number);
        // Same extension rule as in inventory_move, but no cell is excluded from the hole test,
        // since the item doesn't lie in the bag yet.
        ok = !(*t >= inventory::EXT && (*t - inventory::EXT) / 32 >= a.inv.extensions) && a.inv.hole(*t, iw, ih, std::nullopt);
    }
    // `ok` is tested first because it also stands for t having a value; swapping the two tests
    // would dereference an empty t.
    if (!ok || !wearable(item, *t, a.stats, a.code, a.map)) {
        a.open.held = held;
        return;
    }
    if (*t < inventory::BAG)
        engine::log::info("windows: {}/{} worn straight into slot {}", std::uint8_t(held.kind), held.cell, *t);
    const std::uint8_t source = std::uint8_t(from->base + held.cell);
    send_move(a, storage(held.kind), source, 0, *t, held.kind == 4 ? std::optional(store_slot(source)) : std::nullopt);
    a.open.waiting = held;
}

// open.held must be set, which click() checks. The exchange empties it up front, so letting go is
// the default and a handler has to put the item back to keep it. The inventory zone is tested
// ahead of the shop column, and neither means the world.
void put_down(Act& a, const Where& w) {
    const Held held = *std::exchange(a.open.held, std::nullopt);
    if (!w.inv && !w.shop) return put_on_world(a, held, w.p);
    if (!w.inv) {
        if (!a.open.shop) return;
        return held.kind == 0 ? put_in_shop(a, held, w) : move_in_shop(a, held, w);
    }
    if (held.kind == 0) return move_in_inventory(a, held, w);
    if (a.open.shop) take_from_shop(a, held, w);
}

// [SECTION] Pick up

void pick_up(Act& a, const Where& w, bool shift) {
    if (w.inv) {
        const auto slot = item_at(a.inv, w.docks, w.p);
        if (!slot) return;
        const items::Item& item = a.inv.items.at(*slot);
        // Shift drops bag items at once without their passing over the pointer. On a worn item
        // Shift makes no difference and the item is picked up.
        if (shift && bag_slot(*slot)) {
            if (const auto why = no_drop(item, a.dead)) {
                engine::log::info("windows: shift-click drop refused, slot {} ({})", *slot, *why);
                return tell_drop_refusal(a, *why);
            }
            return drop_at_hero(a, *slot, item, "shift-click");
        }
        if (flight_locked(a.map, *slot, a.inv)) {
            engine::log::info("windows: slot {} stays worn: no other wings or mount in Vazeri", *slot);
            return red(a, std::string(i18n::tr("windows.you_can_t_take_off")));
        }
        engine::log::info("windows: picked up slot {}", *slot);
        // Kind 0 marks the inventory as the source. The item isn't removed from it: only the slot
        // is noted, which is why the put-down handlers look it up again and cope with its being
        // gone.
        a.open.held = Held{0, *slot};
        return;
    }
    if (!w.shop) return;
    const auto hit = a.open.grid_at(w.p);
    if (!hit || hit->kind == -3) return;
    // Goods of grid -1 never go onto the pointer, a click buys them. Items of the other grids are
    // held by kind and cell.
    if (hit->kind != -1) {
        a.open.held = *hit;
        return;
    }
    const int n = shift ? 8 : 1;
    // Shift sends eight separate buy requests for the same cell, not one with a count. The loop
    // doesn't run without a line.
    for (int i = 0; i < n && a.line; ++i) a.line->buy(hit->cell);
    engine::log::info("windows: buy shop cell {}{}", hit->cell, shift ? fmt::format(" x{} (shift)", n) : "");
}

}  // namespace

// [SECTION] The step

void click(Act& a, glm::vec2 p, Buttons b) {
    // The docks are worked out first because both zone tests below depend on them.
    const Where w{docks(a.open), false, false, p};
    Where where = w;
    where.inv = inv_zone(w.docks, p);
    where.shop = w.docks.in_shop(p);
    // An open question, a choice box, a running mix or a vault.asking other than 255 blocks both
    // buttons, so no item moves beneath them.
    if (a.asks.read().busy() || a.choice.read().box || a.open.mixing || a.vault.asking != 255) return;
    // With an item on the pointer the right button is ignored. The order below matters too: repair
    // mode takes a left click before putting down or picking up is considered.
    if (b.right && !a.open.held && right(a, where)) return;
    if (!b.left) return;
    if (a.open.repair) return repair_click(a, where);
    if (a.open.held) return put_down(a, where);
    pick_up(a, where, b.shift);
}

// [SECTION] Systems

void interact(InteractInputs in, InteractState out, ResMut<Open> open, ResMut<inventory::Inventory> inv, GroundCameras cameras) {
    if (!in.window || !in.panes || !in.mouse) return;
    using engine::input::KeyCode;
    using engine::input::MouseButton;
    // Shift as it went with the click: a quick Shift+click has let it go by the key state.
    const Buttons b{(*in.mouse)->just_pressed(MouseButton::Left), (*in.mouse)->just_pressed(MouseButton::Right),
                    in.keys && engine::input::click_chord(engine::input::tracked(in.clicks), MouseButton::Left, **in.keys).shift};
    // Leaves before the window state and the inventory are copied, so frames without a click cost
    // little.
    if (!b.left && !b.right) return;
    const engine::window::Window& window = **in.window;
    const auto p = cursor_grid(window, in.display ? **in.display : hud::Display{}, **in.panes);
    if (!p) return;
    // The clicks work on copies, and the results are compared with the resources below. A click
    // that changes nothing then sets no change mark.
    Open next = open.read();
    inventory::Inventory next_inv = inv.read();
    // These locals take the writes when the matching resource is absent, and what lands in them is
    // lost at the end of the call. They must outlive `a`, which holds pointers to them.
    inventory::Drinks no_drinks;
    ui::Asks no_asks;
    npc::Choice no_choice;
    chat::ChatLog no_log;
    // If the query yields several players the last one counts. With none, the tile is the default
    // one and the hero counts as alive.
    const player::Player* hero = nullptr;
    for (const player::Player& pl : in.player) hero = &pl;
    const world::Map* map = in.map ? &**in.map : nullptr;
    const std::uint8_t code = class_code(*in.stats, in.hero ? std::span((*in.hero)->classes)
                                                            : std::span<const std::pair<std::string, std::uint8_t>>{});
    // The values follow the order of Act's members, so a new member has to go in at the same
    // position here. The ground lambda captures locals by reference and must not be called after
    // this function returns.
    Act a{next,
          next_inv,
          out.drinks ? LazyMut<inventory::Drinks>(*out.drinks) : LazyMut<inventory::Drinks>(no_drinks),
          out.asks ? LazyMut<ui::Asks>(*out.asks) : LazyMut<ui::Asks>(no_asks),
          out.choice ? LazyMut<npc::Choice>(*out.choice) : LazyMut<npc::Choice>(no_choice),
          out.log ? LazyMut<chat::ChatLog>(*out.log) : LazyMut<chat::ChatLog>(no_log),
          in.server && (*in.server)->line ? (*in.server)->line.get() : nullptr,
          *in.stats,
          *in.vault,
          code,
          map ? map->number : std::uint16_t{0},
          hero ? hero->tile : player::Tile{},
          hero && hero->dead,
          [&] { return ground_tile(window, cameras, map); },
          {},
          false};
    click(a, *p, b);
    open.set_if_neq(std::move(next));
    // The clicks add to the moves awaiting an answer and change nothing else of the inventory.
    if (next_inv.pending != inv.read().pending) inv->pending = std::move(next_inv.pending);
    // Uses and the sound are only gathered during click() and sent out here, after the new state
    // is in place.
    for (const UseItem& u : a.used) out.used.write(u);
    if (a.sound) out.sounds.write(audio::Sfx{PICK_SOUND});
}

// [SECTION] Verbs

namespace {

std::string verb(std::string_view key) { return std::string(i18n::tr(key)); }

// The right verb over a bag item with a shop window open.
std::optional<std::string> shop_right(const Shop& shop, const items::Item& item) {
    auto has = [&](auto test) { return std::ranges::any_of(shop.grids, [&](const Grid& g) { return test(g.kind); }); };
    if (has([](std::int8_t k) { return k == -1; })) return verb("windows.sell");
    if (has([](std::int8_t k) { return k == 2; })) return verb("windows.store");
    if (has([&](std::int8_t k) { return k == 3 || (k >= 5 && k <= 8) || (k == 1 && shop.name == "trade"); }))
        return verb("windows.add");
    if (usable(item)) return verb("windows.use");
    return std::nullopt;
}

}  // namespace

Pointed pointed_at(const Open& open, const inventory::Inventory& inv, std::optional<glm::vec2> p) {
    Pointed out;
    // Capped at 640, also the value when no window gives an edge: 450 stays 450, 700 becomes 640.
    // It is set ahead of the early returns, so it holds even with no pointer or with an item held.
    out.left_edge = std::min(open.left_edge().value_or(640.0f), 640.0f);
    if (!p || open.held || open.mixing) return out;
    const Docks d = docks(open);
    if (inv_zone(d, *p)) {
        if (const auto slot = item_at(inv, d, *p)) {
            const items::Item& item = inv.items.at(*slot);
            if (open.repair) {
                out.left = verb("windows.repair");
            } else {
                out.left = verb("windows.move");
                // Only bag slots get a right verb here. An open shop decides it through
                // shop_right; without one it is "use", and only for an item that has a use.
                if (bag_slot(*slot)) out.right = open.shop ? shop_right(*open.shop, item) : usable(item) ? std::optional(verb("windows.use")) : std::nullopt;
            }
            return out;
        }
    }
    if (!d.in_shop(*p)) return out;
    const auto hit = shop_item(open, d, *p);
    if (!hit) return out;
    // Matches what pick_up and right_shop do: kind 4 can be moved but not taken by right click, -3
    // offers nothing, -1 is bought, and the rest can be moved or taken.
    switch (hit->first->kind) {
        case 4: out.left = verb("windows.move"); break;
        case -3: break;
        case -1: out.left = verb("windows.buy"); break;
        default:
            out.left = verb("windows.move");
            out.right = verb("windows.take");
    }
    return out;
}

// Without a window or panes the pointer stays empty, which clears both verbs while the left edge
// is still kept up to date.
void pointed(std::optional<InteractInputs::Win> window, std::optional<Res<hud::Display>> display,
             std::optional<Res<ui::Panes>> panes, Res<Open> open, Res<inventory::Inventory> inv, ResMut<Pointed> out) {
    std::optional<glm::vec2> p;
    if (window && panes) p = cursor_grid(**window, display ? **display : hud::Display{}, **panes);
    out.set_if_neq(pointed_at(*open, *inv, p));
}

}  // namespace windows
