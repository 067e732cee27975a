// The raw server frames of an NPC talk beside the typed window answer: Rena's report of the
// renas handed in (C1 94) and the soldier's dialog (C3 F9 01). Pure: bytes in, a record out;
// the talk (npc/systems.hpp) opens the side pane it asks for.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <variant>

namespace npc {

struct RenaReport {     // C1 94, 10 bytes or more
    std::uint8_t result = 0;
    std::uint32_t count = 0;
    std::uint16_t number = 0;
    friend bool operator==(const RenaReport&, const RenaReport&) = default;
};
struct SoldierDialog {  // C3 F9 01; number 0 when the frame ends before it
    std::uint16_t number = 0;
    friend bool operator==(const SoldierDialog&, const SoldierDialog&) = default;
};
using NpcFrame = std::variant<RenaReport, SoldierDialog>;

// The NPC frame a raw frame is, or none.
std::optional<NpcFrame> npc_frame(std::span<const std::uint8_t> frame);

}  // namespace npc
