// The server's answers to an NPC talk turned into the docked NPC window (the shop's wares or
// the vault with its extension) and its store prices, the NPC side panes that may not stand
// beside it, the NPC-talk flag the window keys read, the dangling item on the pointer, and the
// developer census of the windows' entities.
#include <algorithm>
#include <map>

#include <fmt/format.h>

#include "engine/ecs/system.hpp"
#include "engine/ecs/world.hpp"
#include "engine/log/log.hpp"
#include "items/seasons/seasons.hpp"
#include "vocab/online/online.hpp"
#include "windows/windows.hpp"

namespace windows {

using namespace engine::ecs;

namespace {

constexpr std::uint8_t VAULT_WINDOW = 2;
constexpr std::uint8_t EXT_FIRST = 120;  // vault slots from here on are the extension's

// NPCs that repair what they are shown.
bool repairer(std::optional<std::uint16_t> kind) { return kind == 243 || kind == 246 || kind == 251; }

Grid grid_of(std::int8_t kind, glm::vec2 at, std::uint8_t base) {
    Grid g;
    g.kind = kind;
    g.at = at;
    g.cols = 8;
    g.rows = 15;
    g.base = base;
    return g;
}

// The wares by slot: a later entry for the same slot replaces an earlier one; entries that do
// not decode are dropped, and outside the vault kinds of a season that is off too.
std::map<std::uint8_t, items::Item> wares(const net::Event::WindowItems& list, bool vault) {
    std::map<std::uint8_t, items::Item> out;
    for (const auto& [slot, bytes] : list.items) {
        const auto item = items::decode(bytes);
        if (!item) continue;
        if (!vault && !seasons::on(seasons::item(item->group, item->number))) continue;
        out[slot] = *item;
    }
    return out;
}

void store_list(Open& open, const Hero& hero, const net::Event::WindowItems& list) {
    if (!open.npc) {
        engine::log::info("windows: a store list of {} items came after the talk ended, not shown", list.items.size());
        return;
    }
    const bool vault = open.talk_window == VAULT_WINDOW;
    const auto slots = wares(list, vault);
    Shop shop;
    shop.name = vault ? "vault" : "shop";
    shop.title = open.npc->name;
    shop.repairs = !vault && repairer(open.npc_kind);
    Grid main = vault ? grid_of(2, {15, 36}, 0) : grid_of(-1, {15, 50}, 0);
    Grid ext = grid_of(-5, {-175, 36}, EXT_FIRST);
    std::size_t outside = 0;
    for (const auto& [slot, item] : slots) {
        Grid& into = vault && slot >= EXT_FIRST ? ext : main;
        const unsigned cell = &into == &ext ? slot - EXT_FIRST : slot;
        // A slot past the grid's cells has no place in the window.
        if (cell >= unsigned(into.cols * into.rows)) ++outside;
        else into.items[std::uint8_t(cell)] = item;
    }
    if (outside != 0)
        engine::log::warn("windows: {} store list entries lie past the {} window's cells, dropped", outside, vault ? "vault" : "shop");
    engine::log::info("windows: {} of {} with {} items{}, {} hidden", shop.name, shop.title, list.items.size(),
                      shop.repairs ? " (repairs)" : "", list.items.size() - slots.size() + outside);
    shop.grids.push_back(std::move(main));
    if (vault && (hero.vault_ext || !ext.items.empty())) {
        engine::log::info("windows: the Expanded Vault holds {} items", ext.items.size());
        shop.stash = std::move(ext);
    }
    open.dock(std::move(shop));
}

Grid* grid_of(Shop& shop, std::int8_t kind) {
    if (Grid* g = shop.grid(kind)) return g;
    return shop.stash && shop.stash->kind == kind ? &*shop.stash : nullptr;
}

// Puts a moved item into the grid of `kind` at server slot `slot`; a slot outside the grid is
// logged and dropped.
void place_moved(Grid& g, std::uint8_t slot, const items::Item& item) {
    const int cell = int(slot) - int(g.base);
    if (cell < 0 || cell >= g.cols * g.rows || cell > 255) {
        engine::log::warn("windows: move answer for slot {} lies outside the grid {} ({} cells from {}), dropped", slot, g.kind,
                          g.cols * g.rows, g.base);
        return;
    }
    g.items[std::uint8_t(cell)] = item;
}

// The server's answer to an item move: the item leaves the grid it was taken from and shows
// in the grid it went to (a shop grid, or a store grid mirroring inventory slots).
void moved(Open& open, const net::Event::ItemMoved& e) {
    const auto from = std::exchange(open.waiting, std::nullopt);
    if (!e.item || !open.shop) return;
    Shop& shop = *open.shop;
    if (from && from->kind != 0)
        if (Grid* g = grid_of(shop, from->kind)) g->items.erase(from->cell);
    const auto item = items::decode(*e.item);
    if (!item) return;
    std::int8_t kind = std::int8_t(e.a);
    if (kind == 2 && e.b >= EXT_FIRST) kind = -5;
    if (kind != 0) {
        if (Grid* g = grid_of(shop, kind); g && kind != -1 && kind != -3) place_moved(*g, e.b, *item);
        return;
    }
    // Into the inventory: the own store mirrors its slots 204-235, which its grid counts 52 lower.
    for (Grid& g : shop.grids) {
        if (g.kind == -5 || g.kind == -3 || g.kind == -1 || g.base == 0) continue;
        const int first = first_slot(g);
        if (e.b >= first && e.b < first + g.cols * g.rows) return place_moved(g, std::uint8_t(e.b - first + g.base), *item);
    }
}

// The server's answer to a sale: the sold item leaves the bag and the hero's zen is the given.
void sold(Open& open, const net::Event::WindowAmount& e, inventory::Inventory* inv, hud::Stats* stats) {
    const auto what = std::exchange(open.waiting, std::nullopt);
    if (!e.flag || !what || what->kind != 0) return;
    engine::log::info("windows: sold slot {}, zen now {}", what->cell, e.amount);
    if (inv) inv->items.erase(what->cell);
    if (stats) stats->zen = e.amount;
}

// The whole frames read here: the store prices (C2 7B), a refused purchase (C1 32, 3 or 4
// bytes) and the zen-store switch (C1 7E).
bool ours(std::span<const std::uint8_t> f) {
    if (f.size() < 3) return false;
    if (f[0] == 0xC2) return f.size() >= 4 && f[3] == 0x7B;
    return f[0] == 0xC1 && (f[2] == 0x7E || (f[2] == 0x32 && f.size() <= 4));
}

// The frames read whole: the store prices, a refused purchase and the zen-store switch.
void raw_frame(Open& open, std::span<const std::uint8_t> f, NpcAnswers& answers) {
    if (f.size() < 3) return;
    if (f[0] == 0xC2 && f.size() >= 4 && f[3] == 0x7B) {
        if (open.shop && open.shop->name == "shop") store_prices(*open.shop, f);
    } else if (f[0] == 0xC1 && f[2] == 0x32 && (f.size() == 3 || f.size() == 4)) {
        engine::log::info("windows: buy refused ({})", f.size() == 4 ? std::to_string(f[3]) : std::string("none"));
    } else if (f[0] == 0xC1 && f[2] == 0x7E && f.size() >= 4 && f[3] == 0x00 && answers.zen_stores &&
               !answers.zen_stores->read().on) {
        (*answers.zen_stores)->on = true;
        engine::log::info("store: the server sells every personal store for zen");
    }
}

bool npc_shop(const Open& open) {
    return open.shop && (open.shop->name == "vault" || open.shop->name == "chaos" || open.shop->name == "shop");
}

// NPC windows stand alone in the right column: a new one closes the side panes, and an NPC
// side pane closes the docked windows or is closed by a docked NPC window.
void keep_apart(Open& open, ui::Panes& panes, bool& was_open) {
    const bool now = npc_shop(open);
    if (now && !was_open) {
        panes.close_sides();
        for (std::string_view id : {"friends", "pet", "quest"}) panes.close(id);
    }
    was_open = now;
    const auto side = std::ranges::find(panes.entries, ui::Kind::NpcSide, &ui::Pane::kind);
    if (side == panes.entries.end()) return;
    const std::string_view id = side->id;
    if (open.shop) {
        engine::log::info("ui: the {} window docks: {} closes", open.shop->name, id);
        panes.close(id);
        return;
    }
    const auto beside = panes.beside();
    if (!open.inventory && !open.character && beside.empty()) return;
    std::string too;
    for (std::string_view b : beside) too += fmt::format(", {} too", b);
    engine::log::info("ui: {} stands alone in the right column: inventory {} and character {} close{}", id, open.inventory,
                      open.character, too);
    open.inventory = false;
    open.character = false;
    open.held.reset();
    for (std::string_view b : beside) panes.close(b);
}

}  // namespace

void npc_window(MessageReader<online::NetEvent> events, ResMut<Open> open, std::optional<Res<Hero>> hero,
                std::optional<ResMut<ui::Panes>> panes, std::optional<ResMut<hud::Typing>> typing, NpcAnswers answers,
                Local<bool> was_open) {
    for (const online::NetEvent& e : events.read()) {
        if (const auto* raw = std::get_if<net::Event::Raw>(&e.event)) {
            if (!ours(raw->frame)) continue;
            Open now = open.read();
            raw_frame(now, raw->frame, answers);
            open.set_if_neq(std::move(now));
        } else if (const auto* w = std::get_if<net::Event::WindowOpened>(&e.event))
            open->talk_window = w->byte;
        else if (const auto* items = std::get_if<net::Event::WindowItems>(&e.event))
            store_list(*open, hero ? **hero : Hero{}, *items);
        else if (const auto* m = std::get_if<net::Event::ItemMoved>(&e.event); m && (open.read().shop || open.read().waiting))
            moved(*open, *m);
        else if (const auto* sale = std::get_if<net::Event::WindowAmount>(&e.event))
            sold(*open, *sale, answers.inv ? &**answers.inv : nullptr, answers.stats ? &**answers.stats : nullptr);
    }
    if (panes) {
        Open now = open.read();
        ui::Panes registry = panes->read();
        keep_apart(now, registry, *was_open);
        open.set_if_neq(std::move(now));
        panes->set_if_neq(std::move(registry));
    }
    if (!typing) return;
    bool npc_side = false;
    if (panes)
        for (const ui::Pane& p : panes->read().entries) npc_side = npc_side || p.kind == ui::Kind::NpcSide;
    const bool talk = open.read().shop.has_value() || npc_side;
    if (typing->read().npc != talk) (*typing)->npc = talk;
}

void drop_dangling(ResMut<Open> open, std::optional<Res<inventory::Inventory>> inv) {
    const auto& held = open.read().held;
    if (!held) return;
    bool there = false;
    if (held->kind == 0) {
        there = inv && (*inv)->items.contains(held->cell);
    } else if (const auto& shop = open.read().shop) {
        const Grid* g = shop->grid(held->kind);
        if (!g && shop->stash && shop->stash->kind == held->kind) g = &*shop->stash;
        there = g && g->items.contains(held->cell);
    }
    if (there) return;
    engine::log::info("windows: the carried item ({}, {}) is gone, the hand empties", held->kind, held->cell);
    open->held.reset();
}

std::string leftovers(World& world) {
    auto count = [&]<class T>() { return world.query<Entity, With<T>>().count(); };
    return fmt::format("cell_tint={} win_part={} item_view={} place_square={}", count.template operator()<CellTint>(),
                       count.template operator()<WinPart>(), count.template operator()<ItemView>(),
                       count.template operator()<PlaceSquare>());
}

}  // namespace windows
