// What monsters hold and where: held weapons by monster number, the hand bones and head
// bone of a model, the archers' bow in worn-gear form and the worn gear of the
// player-shaped NPCs.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace monsters {

// One held item: item kind group/index and level 0-15.
struct HeldItem {
    std::uint16_t index = 0;
    std::uint8_t group = 0;
    std::uint8_t level = 0;
    friend constexpr bool operator==(const HeldItem&, const HeldItem&) = default;
};

struct Held {
    std::optional<HeldItem> main;  // main hand
    std::optional<HeldItem> off;   // other hand
    bool excellent = false;        // both drawn with the excellent glow
    friend constexpr bool operator==(const Held&, const Held&) = default;
};

// Items a monster holds; nothing (and not excellent) for numbers without a row.
Held weapons(std::uint16_t number);

// (main bone, off bone) carrying the held items of a model; (33, 42) for any model whose
// stem is not a listed two-digit "monsterNN".
std::pair<std::uint32_t, std::uint32_t> link_bones(std::string_view model);

// Head bone of a model: 20 for "Player/player.bmd" exactly, else by "monsterNN" for NN 1-73.
std::optional<std::uint32_t> head_bone(std::string_view model);

}  // namespace monsters
