// The server's answers to an NPC talk turned into the docked NPC window (the shop's wares or
// the vault with its extension), the NPC-talk flag the window keys read, the dangling item on
// the pointer, and the developer census of the windows' entities.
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
    open.shop = std::move(shop);
    open.inventory = true;
    open.held.reset();
    open.waiting.reset();
    open.repair = false;
    open.mixing = false;
    open.panes = {};
    open.scroll = {0, 0};
}

}  // namespace

void npc_window(MessageReader<online::NetEvent> events, ResMut<Open> open, std::optional<Res<Hero>> hero,
                std::optional<Res<ui::Panes>> panes, std::optional<ResMut<hud::Typing>> typing) {
    for (const online::NetEvent& e : events.read()) {
        if (const auto* w = std::get_if<net::Event::WindowOpened>(&e.event))
            open->talk_window = w->byte;
        else if (const auto* items = std::get_if<net::Event::WindowItems>(&e.event))
            store_list(*open, hero ? **hero : Hero{}, *items);
    }
    if (!typing) return;
    bool npc_side = false;
    if (panes)
        for (const ui::Pane& p : (*panes)->entries) npc_side = npc_side || p.kind == ui::Kind::NpcSide;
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
