// Developer steps on the game windows, the skills and the UI: buying from an open shop
// (VORN_BUY), an inventory item put on the pointer (VORN_HOLD), casts on the hero's own summon
// (VORN_CAST_SUMMON), and the UI change counts and node census (VORN_CHURN, VORN_UI_CENSUS).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dev/systems.hpp"
#include "engine/ecs/world.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/hud/world_text.hpp"
#include "player/systems.hpp"

namespace dev {

// VORN_BUY: a store slot 0 to 255.
std::optional<std::uint8_t> buy_slot(std::string_view text);

// VORN_HOLD "SECONDS X,Y": when, and the cell put on the pointer.
struct HoldStep {
    float at = 0;
    std::uint8_t x = 0, y = 0;
};
std::optional<HoldStep> hold_step(std::string_view text);

// One VORN_CAST_SUMMON entry "SECONDS SKILL" (further words ignored).
struct SummonCast {
    float at = 0;
    std::uint16_t skill = 0;
};
std::optional<SummonCast> summon_cast(std::string_view entry);

// The hero's own summon among the actors: named after the hero (or owned by the hero), not a
// kind 700 or 701, alive; null when there is none (always without a hero name).
[[nodiscard]] const actors::Actor* try_own_summon(engine::ecs::Query<const actors::Actor>& actors, std::string_view hero);

// Update: VORN_BUY buys one store slot once, as soon as an NPC shop is open.
void buy(std::optional<engine::ecs::Res<windows::Open>> open, std::optional<engine::ecs::Res<online::Server>> server,
         engine::ecs::Local<Once> once);
// Update: VORN_HOLD puts an inventory cell on the pointer once, at its time.
void hold(std::optional<engine::ecs::Res<engine::time::Time<>>> time, std::optional<engine::ecs::ResMut<windows::Open>> open,
          engine::ecs::Local<Once> once);

struct SummonCasts {
    Script script;
};
// Update: VORN_CAST_SUMMON casts skills on the hero's own summon at their times, through the
// skills' wanted cast and aim.
void cast_summon(std::optional<engine::ecs::Res<engine::time::Time<>>> time,
                 std::optional<engine::ecs::Res<hud::Stats>> stats, engine::ecs::Query<const actors::Actor> actors,
                 std::optional<engine::ecs::ResMut<skills::Skills>> skills, engine::ecs::Local<SummonCasts> state);

// The six UI change counts of a frame, in the order of the churn line.
struct ChurnCounts {
    std::size_t node = 0, text = 0, span = 0, font = 0, image = 0, added = 0;
};
struct Churn {
    ChurnCounts most;
    float next_report = 0;
};
using ChangedLines = engine::ecs::Query<engine::ecs::Entity, engine::ecs::Opt<const engine::ui::Text>,
                                        engine::ecs::Has<hud::WorldText>, engine::ecs::Opt<const hud::Virt>>;
struct ChurnIn {
    engine::ecs::Query<engine::ecs::Entity, engine::ecs::Changed<engine::ui::Node>> nodes;
    engine::ecs::Query<engine::ecs::Entity, engine::ecs::With<engine::ui::Node>, engine::ecs::Changed<engine::ui::Text>> texts;
    engine::ecs::Query<engine::ecs::Entity, engine::ecs::Changed<engine::ui::TextSpan>> spans;
    engine::ecs::Query<engine::ecs::Entity, engine::ecs::With<engine::ui::Node>, engine::ecs::Changed<engine::ui::TextFont>> fonts;
    engine::ecs::Query<engine::ecs::Entity, engine::ecs::Changed<engine::ui::ImageNode>> images;
    engine::ecs::Query<engine::ecs::Entity, engine::ecs::Added<engine::ui::Node>> added;
    ChangedLines lines;
    static ChurnIn from_params(
        engine::ecs::Query<engine::ecs::Entity, engine::ecs::Changed<engine::ui::Node>> nodes,
        engine::ecs::Query<engine::ecs::Entity, engine::ecs::With<engine::ui::Node>, engine::ecs::Changed<engine::ui::Text>> texts,
        engine::ecs::Query<engine::ecs::Entity, engine::ecs::Changed<engine::ui::TextSpan>> spans,
        engine::ecs::Query<engine::ecs::Entity, engine::ecs::With<engine::ui::Node>, engine::ecs::Changed<engine::ui::TextFont>> fonts,
        engine::ecs::Query<engine::ecs::Entity, engine::ecs::Changed<engine::ui::ImageNode>> images,
        engine::ecs::Query<engine::ecs::Entity, engine::ecs::Added<engine::ui::Node>> added, ChangedLines lines) {
        return {nodes, texts, spans, fonts, images, added, lines};
    }
};
// Last, with VORN_CHURN: logs the most UI changes of a frame once a second, and what changed.
void churn(ChurnIn in, std::optional<engine::ecs::Res<engine::time::Time<>>> time, engine::ecs::Local<Churn> state);

// Startup: logs once each set switch whose value is not of the form its row takes.
void unreadable_switches();

struct Census {
    std::optional<float> last_time;
    std::string last_line;
};
// The census line of `nodes` UI nodes and the node count of each global z-index.
std::string census_line(std::size_t nodes, std::string_view leftovers, const std::map<std::int32_t, std::size_t>& z);
// Last, whole world, with VORN_UI_CENSUS: logs the UI node census, outside the game, when it changed
// (at most once a second).
void ui_census(engine::ecs::World& world, engine::ecs::Local<Census> state);

}  // namespace dev
