// The character window's contents: the texts and colours of its marked nodes (the hero's
// lines and stat boxes, the zen, the vault texts, the set headers), the stat-point buttons,
// the stat fruits' results, and the small functions other windows share (class names, the
// character list's entries). The lines are worked out by pure functions over CharContext so
// they can be tried without the engine; windows::char_text writes them into the nodes.
#pragma once

#include "vocab/windows/classes.hpp"
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/render/color.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/text.hpp"
#include "ui/asks.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/hud/buffs.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/windows/windows.hpp"
#include "windows/sheet.hpp"

namespace online {
struct NetEvent;
struct Server;
}

namespace windows {

// [SECTION] Shared functions

// class_name: vocab/windows/classes.hpp.
// Entry `index` of a character list frame of `size`-byte entries: (name, class code); none
// when the size is below 16 or the entry runs past the frame.
std::optional<std::pair<std::string, std::uint8_t>> list_classes(std::span<const std::uint8_t> frame, std::size_t size,
                                                                 std::size_t index);
// The colour of a zen amount: pale below 100,000, green, orange from 1,000,000, red from 10,000,000.
engine::render::Color zen_colour(std::uint64_t zen);
// Experience needed for the next level.
std::uint64_t next_level_exp(std::uint64_t level);
// The success rate shown for a fruit counter pair (used so far, most).
std::uint32_t fruit_rate(std::uint32_t used, std::uint32_t most);
// The vault's fee as shown: at least 1, rounded down to tens above 99 and hundreds above 999.
std::uint64_t vault_fee(std::uint16_t level, bool locked);

// [SECTION] The lines

// What the character window's lines are made of, after the buffs.
struct CharContext {
    const hud::Stats& stats;
    const Hero& hero;
    Sheet sheet;              // numbers after the buffs
    std::uint8_t code = 0;    // the hero's class code
    std::array<bool, 6> scroll{};  // buff ids 44-49 on the hero's buff list
    bool damage_buffed = false, defense_buffed = false, ale = false;
};

// One line's text and its colour (none: the colour stays as it is).
struct LineText {
    std::string text;
    std::optional<engine::render::Color> colour;
    friend bool operator==(const LineText&, const LineText&) = default;
};

// The buffs' share of the numbers: the stat scrolls, the damage and defence buffs.
struct BuffView {
    const effects::Buffs* buffs = nullptr;
    const hud::OwnBuffs* own = nullptr;
    const hud::BuffAmounts* amounts = nullptr;
    const hud::BuffClock* clock = nullptr;
};
CharContext char_context(const hud::Stats& stats, const Hero& hero, const inventory::Inventory& inv, const BuffView& buffs);
// The line of kind 0-9 (alpha: the fade of lines 1 and 2).
LineText char_line(const CharContext& c, const CharLine& line, float alpha);
// The alphas of lines 1 and 2 at `seconds` of the engine clock.
std::pair<float, float> fades(double seconds);

// [SECTION] Fruits

// The message of a fruit result frame (C1 2C, longer than 6 bytes) with the stats and hero
// counters changed; none for any other frame.
std::optional<std::string> fruit_result(std::span<const std::uint8_t> frame, hud::Stats& stats, Hero& hero);

// [SECTION] Systems

using CharLines = engine::ecs::Query<engine::ecs::Mut<engine::ui::Text>, engine::ecs::Mut<engine::ui::TextColor>, const CharLine>;
using ZenTexts = engine::ecs::Query<engine::ecs::Mut<engine::ui::Text>, engine::ecs::Mut<engine::ui::TextColor>, engine::ecs::With<ZenText>>;
using VaultTexts = engine::ecs::Query<engine::ecs::Mut<engine::ui::Text>, engine::ecs::Mut<engine::ui::TextColor>, const VaultLine>;
using SetHeaders = engine::ecs::Query<engine::ecs::Mut<engine::ui::TextColor>, engine::ecs::With<SetHeader>>;
using StatButtons = engine::ecs::Query<engine::ecs::Mut<engine::ui::Node>, const StatButton>;

struct CharInputs {
    engine::ecs::Res<hud::Stats> stats;
    engine::ecs::Res<inventory::Inventory> inv;
    engine::ecs::Res<Hero> hero;
    engine::ecs::Res<Vault> vault;
    std::optional<engine::ecs::Res<engine::time::Time<>>> time;
    std::optional<engine::ecs::Res<effects::Buffs>> buffs;
    std::optional<engine::ecs::Res<hud::OwnBuffs>> own;
    std::optional<engine::ecs::Res<hud::BuffAmounts>> amounts;
    std::optional<engine::ecs::Res<hud::BuffClock>> clock;
    static CharInputs from_params(engine::ecs::Res<hud::Stats> stats, engine::ecs::Res<inventory::Inventory> inv,
                                  engine::ecs::Res<Hero> hero, engine::ecs::Res<Vault> vault,
                                  std::optional<engine::ecs::Res<engine::time::Time<>>> time,
                                  std::optional<engine::ecs::Res<effects::Buffs>> buffs,
                                  std::optional<engine::ecs::Res<hud::OwnBuffs>> own,
                                  std::optional<engine::ecs::Res<hud::BuffAmounts>> amounts,
                                  std::optional<engine::ecs::Res<hud::BuffClock>> clock) {
        return {stats, inv, hero, vault, time, buffs, own, amounts, clock};
    }
};

// Update, in the window chain: every marked text of the windows and the stat-point buttons.
void char_text(CharInputs in, CharLines lines, ZenTexts zen, VaultTexts vault, SetHeaders headers, StatButtons buttons);

using StatPresses = engine::ecs::Query<const engine::ui::Interaction, const StatButton, engine::ecs::Changed<engine::ui::Interaction>>;
// Update, while the world map is closed: a pressed stat button spends a level-up point.
void stat_buttons(StatPresses presses, std::optional<engine::ecs::Res<online::Server>> server, engine::ecs::Res<hud::Stats> stats);

}  // namespace windows
