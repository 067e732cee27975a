// The hero's two fighting pets, the Revi Raraz (13/4, worn in slot 8) and the Dark Raven
// (13/5, worn in slot 1): their state as the server reports it, the pet info requests, the
// raven's commands and the figures the pet window shows. The plug-in: plugin.hpp.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "items/item.hpp"

namespace actors {
struct Actor;
}
namespace hud {
struct Stats;
}
namespace inventory {
struct Inventory;
}
namespace net {
class Net;
}

namespace pet {

using Bytes = std::vector<std::uint8_t>;

struct Info {
    std::uint32_t exp = 0;
    std::uint8_t level = 0;
    std::uint8_t life = 0;
    friend bool operator==(const Info&, const Info&) = default;
};

// A pet on the wire: (type 1 Revi Raraz / 0 Dark Raven, inventory, position).
struct Triple {
    std::uint8_t type = 0, inventory = 0, position = 0;
    friend bool operator==(const Triple&, const Triple&) = default;
};

struct Other {
    Triple at;
    Info info;
    friend bool operator==(const Other&, const Other&) = default;
};

// Resource.
struct Pets {
    std::array<std::optional<Info>, 2> pets{};        // 0 Revi Raraz, 1 Dark Raven
    std::optional<Other> other;                        // a pet item that is not worn
    std::array<std::optional<items::Item>, 2> seen{};  // worn pet items at the last request run
    std::uint8_t tab = 0;
    std::optional<Triple> asked;
    std::optional<Triple> ask;                         // written by the item tooltip
    std::uint8_t raven_mode = 0;
    std::uint16_t raven_target = 0;
    std::optional<std::uint8_t> pick;                  // the raven command the next right click sends
    bool window_was_open = false;
};

// Resource: the damage of the skill the Revi Raraz fights with (record 62 of the skill book),
// which the skills fill from their book; 0 without one.
struct HorseSkill {
    std::uint16_t damage = 0;
};

// Message: one raven strike.
struct RavenAttack {
    std::uint16_t owner = 0, target = 0;
    bool area = false;
};

// Reads one raw server frame into the pets; a strike is returned for the message channel.
std::optional<RavenAttack> read(Pets& pets, std::span<const std::uint8_t> frame);

// C1 06 A9 type inventory position.
Bytes info_request(Triple t);
// C1 07 A7 00 command target (big-endian; FFFF no target).
Bytes command_packet(std::uint8_t command, std::uint16_t target);
// The target a right click sends a picked command with: FFFF for commands 0-2; the hovered
// fighter for command 3, and nothing (no packet) when there is none.
std::optional<std::uint16_t> order_target(std::uint8_t command, std::optional<std::uint16_t> hovered);
// The id of an actor the raven may be sent at: living, and a fighter or of a player's shape.
std::optional<std::uint16_t> attack_target(const actors::Actor& actor);
// Maps where the raven takes no orders by click: 18-23 and 53.
bool no_orders_on(std::uint16_t map);

// Queues a raven command when the line is in the world; dropped otherwise.
void send(net::Net& line, std::uint8_t command, std::uint16_t target);

// One run of the request rule: the info requests due now, in order; updates `seen`,
// `window_was_open` and `asked`, clears the state of a pet that is no longer worn.
std::vector<Triple> requests(Pets& pets, const inventory::Inventory& inventory, bool window_open);

// Whether the Dark Raven is worn (slot 1 holds 13/5).
bool raven_worn(const inventory::Inventory& inventory);

// The pet window's figures for the current tab.
struct Shown {
    Info info;  // life replaced by the worn item's durability when seen
    std::uint32_t min = 0, max = 0, rate = 0, speed = 0;
    std::uint64_t next_exp = 0;
    friend bool operator==(const Shown&, const Shown&) = default;
};
// Nothing when the tab's pet is absent. `horse_skill` is the damage of skill record 62.
std::optional<Shown> shown(const Pets& pets, const hud::Stats& stats, const inventory::Inventory& inventory,
                           std::uint16_t horse_skill);
// Damage rise of the main-hand weapon for the raven's damage.
std::uint16_t weapon_rise(const inventory::Inventory& inventory);

// Resets everything on leaving the playing screen.
void reset(Pets& pets);

}  // namespace pet
