// The tick's drop pick-up: which drops in view are candidates, the three passes that choose
// one, keeping a walk to a drop, and the verdict logged for every drop (helper::diagnose).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "helper/tick.hpp"

namespace helper {

using DropSeen = std::pair<engine::ecs::Entity, const drops::Drop*>;

// What the diagnosis says of a drop, in the order its rules are tried.
inline constexpr std::array<std::string_view, 11> VERDICTS = {
    "ours, left lying",                            // own drop
    "out of pick range",
    "not wanted by the settings",
    "outside the hunting circle",
    "out of the Vazav's reach, not worth a run",   // Vazav worn, 9 tiles or more
    "left to the Vazav, not worth a run",          // Vazav worn, 4 to 8 tiles
    "asked 8 times, given up",
    "asked, waiting for the server",
    "walking to it",
    "wanted, the fight goes on",
    "wanted, waiting its turn",
};

// ceil(pick_range x 1.4142135) tiles.
std::int32_t pick_radius(const Config& config);
// Asked for at most twice within 2 s, or three to seven times within 8 s: wait for the server.
bool tries_wait(std::uint8_t tries, float age);

// Where the tick stands when it looks at the drops.
struct PickView {
    Tile hero, centre;
    std::int32_t radius = 0;
    float now = 0;
    bool fighting = false;  // a cast queued or a plain-swing target set
    std::optional<std::uint16_t> walking_to;  // the drop id the hero walks to
    bool vazav = false;
};

// The verdict of one drop, the first rule that applies.
std::string_view verdict(const Helper& helper, const DropSeen& drop, const Config& config, const PickView& view);
// Why the settings want it (" [jewel]"), empty when nothing in particular does.
std::string reason(const Config& config, const std::optional<items::Item>& item);
// Logs the verdict of every drop whose verdict changed and of every drop gone from view.
void diagnose(Helper& helper, const std::vector<DropSeen>& drops, const Config& config, const PickView& view);

// The drop to go for: the racing pass, the near pass, then (calm only) the nearest.
struct Calm {
    bool quiet = false;     // no cast queued and no plain-swing target
    bool pressure = false;
    bool waving = false;    // a gather wave pulls or walks back
};
std::optional<DropSeen> choose_drop(const Helper& helper, const std::vector<DropSeen>& drops, const Config& config,
                                    const PickView& view, const Calm& calm);

// Step 23; true when the run ends on a drop.
bool pick_step(Run& r);

}  // namespace helper
