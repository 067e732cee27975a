// The game windows' state as other modules read it: the open windows (windows::Open) with the
// NPC talk and shop, the item on the pointer, the hero facts they show, the pointer-over-UI
// flag, the top UI camera with its OnTop marker, and the markers of window buttons.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/ecs/entity.hpp"
#include "engine/render/color.hpp"

#include "vocab/windows/on_top.hpp"

namespace windows {

// Resource: the entity of the top camera, a 2-D camera of order 2 that draws no world layer;
// it lives for the whole run.
struct TopCamera {
    engine::ecs::Entity camera;
};

// The NPC the hero talks to.
struct Npc {
    std::string name;
    std::uint32_t x = 0, y = 0;  // its map tile
};

// The docked NPC window (shop, vault, ...). Its item grids are not kept yet: the record says
// which window is open, for whom, and what the store asked.
struct Shop {
    std::string title;   // the NPC's name, or a store owner's
    std::string name;    // "vault", "shop", "purchase", "store", "trade", "chaos" or "market"
    std::map<std::tuple<std::uint8_t, std::uint16_t, std::uint8_t>, std::uint32_t> prices;  // (group, number, level)
    bool repairs = false;  // the NPC repairs items
};

// Where the item on the pointer came from: a grid kind (0 the hero's inventory, the cell then
// being the inventory slot) and a cell.
struct Held {
    std::int8_t kind = 0;
    std::uint8_t cell = 0;
    friend constexpr bool operator==(const Held&, const Held&) = default;
};

// Resource: the state of the game windows, so far the fields other modules read. The default
// has every window closed.
struct Open {
    std::optional<Shop> shop;                // the docked NPC window, while one is open
    std::optional<Npc> npc;                  // set when a talk starts, cleared when it ends
    std::optional<std::uint16_t> npc_kind;   // the monster kind of that NPC
    bool inventory = false;                  // the inventory window is open
    bool expanded = false;                   // the expanded inventory is open
    bool character = false;                  // the character window is open
    std::uint8_t talk_window = 0;            // the NPC window the server named; 255 after a talk
    std::uint16_t service = 0;               // an NPC service under way; 0 while none
    std::optional<Held> held;                // the item on the pointer, by where it came from
};

// Resource: hero facts the windows show. `pk` is the player-killer level: 3 normal, 1 and 2
// hero, 4 outlaw, 5 murderer, 6 murderer level 2.
struct Hero {
    std::vector<std::pair<std::string, std::uint8_t>> classes;  // the account's characters and class codes
    std::uint8_t pk = 3;
};

// The name colour of a player-killer level (linear RGBA, alpha 1): 0 cyan-white, 1 and 2 blues,
// 3 normal, 4 orange, 5 orange-red, 6 and above red.
engine::render::Color pk_color(std::uint8_t level);

// Resource: the pointer is over a game window; world clicks are then ignored. Written by
// windows::pointer each frame.
struct PointerOverUi {
    bool over = false;
    bool operator==(const PointerOverUi&) const = default;
};

// Component, no data: a button drawn with two pictures (normal, pressed).
struct TwoFrames {};
// Component, no data: a game window's exit button.
struct ExitButton {};

}  // namespace windows
