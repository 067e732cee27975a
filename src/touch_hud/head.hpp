// touch_hud::draw_head: while the main bar is slid away on a phone or tablet screen, life over
// mana as two thin bars over the hero's head and the experience line along the bottom edge.
#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <optional>
#include <utility>

#include "engine/app/state.hpp"
#include "engine/ecs/system.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/transform.hpp"
#include "engine/ui/components.hpp"
#include "engine/window/window.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/player/player.hpp"

namespace touch_hud {

// Component, no data: the head bars' container.
struct HeadBars {};
// Component: a fill bar of the head bars, life (set) or mana.
struct HeadFill {
    bool life = false;
};
// Components, no data: the experience line and its fill.
struct XpLine {};
struct XpFill {};

// The experience needed to reach level n: 10 (n + 9) n n, plus 1000 (n - 255)^2 (n - 246) past 255.
std::int64_t threshold(std::int64_t n);
// The share of the current level gained, as the fill's width in percent: below 100, never full.
float xp_percent(std::uint16_t level, std::uint64_t experience);
// A fill's width in percent of its frame: current over maximum, at most 100; 0 without a maximum.
float fill_percent(std::uint32_t current, std::uint32_t maximum);
// The game view's size (width, game height) in logical pixels, without the split column.
glm::vec2 view_size(float width, float height, const hud::Display& display);
// Whether the bars show: playing, a phone or tablet screen, the bar more than half way away.
bool head_shown(bool playing, bool touch_class, float bar_slid);

using HeadLogged = std::optional<std::pair<glm::vec2, glm::vec2>>;  // (head point, view size)

struct HeadIn {
    std::optional<engine::ecs::Res<engine::app::State<login::Screen>>> screen;
    std::optional<engine::ecs::Res<hud::Stats>> stats;
    std::optional<engine::ecs::Res<hud::Display>> display;
    engine::ecs::Query<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>> window;
    engine::ecs::Query<const engine::render::GlobalTransform, engine::ecs::With<player::Player>> hero;
    engine::ecs::Query<const engine::render::Camera, const engine::render::GlobalTransform,
                       engine::ecs::With<player::OrbitCam>>
        cams;
    static HeadIn from_params(
        std::optional<engine::ecs::Res<engine::app::State<login::Screen>>> screen,
        std::optional<engine::ecs::Res<hud::Stats>> stats, std::optional<engine::ecs::Res<hud::Display>> display,
        engine::ecs::Query<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>> window,
        engine::ecs::Query<const engine::render::GlobalTransform, engine::ecs::With<player::Player>> hero,
        engine::ecs::Query<const engine::render::Camera, const engine::render::GlobalTransform,
                           engine::ecs::With<player::OrbitCam>>
            cams) {
        return {screen, stats, display, window, hero, cams};
    }
};

struct HeadNodes {
    engine::ecs::Query<engine::ecs::Mut<engine::ui::Node>, engine::ecs::Mut<engine::render::Visibility>,
                       engine::ecs::With<HeadBars>>
        bars;
    engine::ecs::Query<const HeadFill, engine::ecs::Mut<engine::ui::Node>> fills;
    engine::ecs::Query<engine::ecs::Mut<engine::ui::Node>, engine::ecs::Mut<engine::render::Visibility>,
                       engine::ecs::With<XpLine>>
        line;
    engine::ecs::Query<engine::ecs::Mut<engine::ui::Node>, engine::ecs::With<XpFill>> line_fill;
    static HeadNodes from_params(
        engine::ecs::Query<engine::ecs::Mut<engine::ui::Node>, engine::ecs::Mut<engine::render::Visibility>,
                           engine::ecs::With<HeadBars>>
            bars,
        engine::ecs::Query<const HeadFill, engine::ecs::Mut<engine::ui::Node>> fills,
        engine::ecs::Query<engine::ecs::Mut<engine::ui::Node>, engine::ecs::Mut<engine::render::Visibility>,
                           engine::ecs::With<XpLine>>
            line,
        engine::ecs::Query<engine::ecs::Mut<engine::ui::Node>, engine::ecs::With<XpFill>> line_fill) {
        return {bars, fills, line, line_fill};
    }
};

// Update, registered by the touch plug-in.
void draw_head(HeadIn in, HeadNodes nodes, engine::ecs::Commands commands, engine::ecs::Local<HeadLogged> logged);

}  // namespace touch_hud
