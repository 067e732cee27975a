// Pet info requests, raven commands and the pet window's figures (the frames: pet/frames.cpp).
#include "pet/pet.hpp"

#include "engine/app/app.hpp"
#include "engine/app/state.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/input/input.hpp"
#include "engine/log/log.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/hud/stats.hpp"
#include "items/item_info/info.hpp"
#include "vocab/login/screen.hpp"
#include "net/net.hpp"
#include "vocab/online/online.hpp"
#include "pet/window.hpp"
#include "tooltip/texts.hpp"
#include "ui/panes.hpp"
#include "vocab/world/map.hpp"
#include "worlds/worlds.hpp"

namespace pet {

namespace {

// Decides which pet info requests are due, builds the pet packets and computes the window's
// figures. requests() compares the worn items with those remembered in Pets, and shown() later
// combines the server's answer with the item that requests() remembered. Index 0 is the slot 8 pet
// and index 1 the slot 1 pet in worn(), the request triples, the Pets arrays and the tab, so that
// order must stay the same everywhere.
constexpr Triple HORSE{1, 0, 8};
constexpr Triple RAVEN{0, 0, 1};

// The worn pet items: slot 8 only if 13/4, slot 1 only if 13/5.
std::array<std::optional<items::Item>, 2> worn(const inventory::Inventory& inv) {
    std::array<std::optional<items::Item>, 2> out{};
    auto of = [&](std::uint8_t slot, std::uint16_t number) -> std::optional<items::Item> {
        const auto it = inv.items.find(slot);
        if (it == inv.items.end() || it->second.group != 13 || it->second.number != number) return std::nullopt;
        return it->second;
    };
    out[0] = of(8, 4);
    out[1] = of(1, 5);
    return out;
}

}  // namespace

Bytes info_request(Triple t) { return {0xC1, 0x06, 0xA9, t.type, t.inventory, t.position}; }

Bytes command_packet(std::uint8_t command, std::uint16_t target) {
    // The target goes high byte first: 0x1234 is sent as 12 34.
    return {0xC1, 0x07, 0xA7, 0x00, command, std::uint8_t(target >> 8), std::uint8_t(target & 0xFF)};
}

std::optional<std::uint16_t> order_target(std::uint8_t command, std::optional<std::uint16_t> hovered) {
    if (command != 3) return 0xFFFF;
    return hovered;
}

std::optional<std::uint16_t> attack_target(const actors::Actor& a) {
    if (a.dead || !(a.fighter || a.look)) return std::nullopt;
    return a.id;
}

bool no_orders_on(std::uint16_t map) { return worlds::is_event_map(map); }

void send(net::Net& line, std::uint8_t command, std::uint16_t target) {
    line.send(command_packet(command, target));
    engine::log::debug("pet: command {} sent, target {}", command, target);
}

std::vector<Triple> requests(Pets& pets, const inventory::Inventory& inv, bool open) {
    std::vector<Triple> out;
    const auto items = worn(inv);
    // An unchanged ask is not sent again. Since `asked` copies `ask` after each run, a run with
    // `ask` empty allows the same triple to be asked once more.
    const bool new_ask = pets.ask && pets.ask != pets.asked;
    const Triple triples[2] = {HORSE, RAVEN};
    for (std::size_t i = 0; i < 2; ++i) {
        if (!items[i]) {
            pets.pets[i].reset();
            continue;
        }
        // Opening the window counts only on the run where it goes from closed to open, so an open
        // window does not ask on every run.
        const bool changed = pets.seen[i] != items[i] || (open && !pets.window_was_open);
        // Skipped when the new ask names the same pet, which is pushed below; otherwise the
        // request would go out twice.
        if (changed && !(new_ask && *pets.ask == triples[i])) out.push_back(triples[i]);
    }
    if (new_ask) out.push_back(*pets.ask);
    // Stored even when a slot is empty, so putting the pet back on counts as a change.
    pets.seen = items;
    pets.window_was_open = open;
    pets.asked = pets.ask;
    return out;
}

bool raven_worn(const inventory::Inventory& inv) { return worn(inv)[1].has_value(); }

std::uint16_t weapon_rise(const inventory::Inventory& inv) {
    const auto it = inv.items.find(0);
    if (it == inv.items.end()) return 0;
    const items::Item& w = it->second;
    const auto def = item_info::info(w.group, w.number);
    if (!def || def->magic_power == 0) return 0;
    using U = std::uint16_t;
    const U m = def->magic_power, d = def->item_level, l = w.level;
    const bool exc = (w.excellent & 0x3F) != 0, anc = w.ancient != 0;
    const U b = w.group == 2 && w.number == 6 ? 15 : w.group == 4 && w.number == 6 ? 30 : w.group == 5 && w.number == 7 ? 25 : 0;
    U v = m;
    if (exc && !anc && b > 0) {
        v = U(m + b);
    } else if (exc || anc) {
        // With power 40 and item level 80 this gives 40 + 12 + 5 = 57; an ancient item then adds 1
        // + 2, making 60. The zero test guards the division.
        if (d != 0) v = U(v + U(U(25 * m) / d) + 5);
        if (anc) v = U(v + (d + 30) / 60 + 2);
    }
    // Grows with each level above 9: 1 at level 10, 3 at 11, 6 at 12.
    const U t = l > 9 ? U((l - 9) * (l - 8) / 2) : 0;
    U e = U(U(3 * l + v + t) / 2);
    if (w.group != 2) e = U(e + 2 * l);
    return e;
}

std::optional<Shown> shown(const Pets& pets, const hud::Stats& stats, const inventory::Inventory& inv,
                           std::uint16_t horse_skill) {
    // A tab above 1 falls back to the first pet, which keeps the array index in range.
    const std::size_t t = pets.tab > 1 ? 0 : pets.tab;
    if (!pets.pets[t]) return std::nullopt;
    Shown s;
    s.info = *pets.pets[t];
    if (pets.seen[t]) s.info.life = pets.seen[t]->durability;
    const std::uint32_t p = s.info.level, k = stats.stats[hud::Stats::COMMAND], y = stats.stats[hud::Stats::STRENGTH];
    if (t == 0) {
        // Each division rounds down separately. Strength 200, command 300, level 10 and skill 50
        // give q = 100, min 150 and max 225.
        const std::uint32_t q = y / 10 + k / 10 + 5 * p, n = horse_skill;
        s.min = q + n;
        s.max = q + n + n / 2 + q / 2;
        s.rate = 16 * p + 1000;
    } else {
        // The weapon rise works as a percentage: with sv 367 and e 20, min is 367 + 73 = 440.
        const std::uint32_t e = weapon_rise(inv);
        const std::uint32_t sv = 15 * p + k / 8 + 180, r = 15 * p + k / 4 + 200;
        s.min = sv + e * sv / 100;
        s.max = r + e * r / 100;
        s.rate = p + p / 15 + 1000;
    }
    s.speed = 4 * p / 5 + k / 50 + 20;
    // Widened to 64 bits because high levels overflow 32. Level 10 gives 1331 * 2100 = 2795100.
    const std::uint64_t p1 = p + 1;
    s.next_exp = p1 * p1 * p1 * (100 * std::uint64_t(p) + 1100);
    return s;
}

// Also forgets the seen items, so pets still worn are requested again on the next run.
void reset(Pets& pets) { pets = Pets{}; }

}  // namespace pet
