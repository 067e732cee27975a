// The window builder windows::build: the static nodes of the inventory, expanded inventory,
// character window and docked shop windows (frames, titles, empty-slot pictures, item cells
// and grid frames, money bars, buttons, and the empty texts other systems fill), drawn as
// 190-wide columns (classic layout, build.cpp) or as two panels with tabs
// (windows::optimized, optimized.cpp). Also the character window's geometry that both
// layouts share: the stat boxes' text lines and, in a panel, windows::StatsGeo.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "assets/loader.hpp"
#include "engine/ecs/commands.hpp"
#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "vocab/siege_war/siege_war.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/windows/grids.hpp"

namespace windows {

// [SECTION] Character window geometry

struct LineAt {
    float x = 0, y = 0;
    friend constexpr bool operator==(const LineAt&, const LineAt&) = default;
};
// The text lines of stat box `box` (0-4) for a class number: their (x, y) offsets inside it.
std::span<const LineAt> info_lines(std::uint8_t box, std::uint32_t class_number);

// The stat boxes of the character window inside a two-panel Stats panel.
struct StatsGeo {
    std::vector<float> tops;     // each box's top, unscaled, from the content's top
    std::vector<float> heights;  // each box's height, unscaled
    float top = 0;               // left x of the 262-wide scaled content, centred in the panel
    float inset = 41.2f;         // the content's top y
    float scale = 1;             // at least 1

    // `left` and `right`: the panel's sides.
    static StatsGeo make(std::uint32_t class_number, float left, float right);
};

// [SECTION] The builder

// What a build draws from, read when it happens.
struct BuildInput {
    const Open& open;
    const Vault& vault;
    std::uint32_t class_number = 0;
    std::uint16_t level = 0;
    std::uint8_t extensions = 0;  // unlocked extension bags
    std::uint8_t store_tax = 0;   // the castle's store tax (the two-panel shop pane shows it)
    bool touch = false;           // larger stat buttons
};

namespace internal {
class Nodes;
// The eight pieces of a classic grid frame round (x, y, w, h): 14-unit corners, insets
// (4, 3, 9, 8).
void grid_frame(Nodes& n, float x, float y, float w, float h);
// Classic layout: the columns present in `docks`.
void classic(Nodes& n, const BuildInput& in, const Docks& docks);
// Two-panel layout: both panels (frame, tabs, exit button, content), then the character
// window's content in the first panel showing Stats.
void optimized(Nodes& n, const BuildInput& in, const Docks& docks);
void stats_in_panel(Nodes& n, const BuildInput& in, const Opt& two);
// The label of a pane's tab `w` units wide, for the shop window's own-pane kind.
std::string tab_label(const Pane& pane, std::uint8_t own, float w);
}  // namespace internal

using WinParts = engine::ecs::Query<engine::ecs::Entity, engine::ecs::With<WinPart>>;

// Update, after windows::toggle: rebuilds every window node when windows::Open changed or
// another extension bag was unlocked; otherwise returns at once.
// What the windows are built from: which are open, the vault, the hero and the store tax.
struct BuildFacts {
    engine::ecs::Res<Open> open;
    engine::ecs::Res<Vault> vault;
    engine::ecs::Res<hud::Stats> stats;
    engine::ecs::Res<inventory::Inventory> inv;
    std::optional<engine::ecs::Res<siege_war::Siege>> siege;
    std::optional<engine::ecs::Res<hud::Display>> display;
    static BuildFacts from_params(engine::ecs::Res<Open> open, engine::ecs::Res<Vault> vault,
                                  engine::ecs::Res<hud::Stats> stats, engine::ecs::Res<inventory::Inventory> inv,
                                  std::optional<engine::ecs::Res<siege_war::Siege>> siege,
                                  std::optional<engine::ecs::Res<hud::Display>> display) {
        return {open, vault, stats, inv, siege, display};
    }
};
// What the last build of the windows depended on besides windows::Open.
struct BuiltFor {
    std::uint8_t extensions = 0;
    std::uint8_t level_band = 0;  // which of the level-gated buttons (6: store, 50: repair) show
    friend bool operator==(const BuiltFor&, const BuiltFor&) = default;
};
void build(engine::ecs::Commands commands, BuildFacts facts, WinParts parts, assets::Loader loader,
           std::optional<engine::ecs::Res<hud::BoldFont>> bold, engine::ecs::Local<BuiltFor> seen);

}  // namespace windows
