// What the pointer shows (combat::cursor: attack, talk, pick up, push, a seat's or a forced
// picture, loaded from "Interface" and turned by 45 degrees for "#45" names) and the outline
// of the hovered actor (combat::edge, gold while the wiki look-up is armed).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/vec2.hpp>

#include "assets/animated.hpp"
#include "assets/edges.hpp"
#include "assets/loader.hpp"
#include "combat/hovered.hpp"
#include "combat/pk.hpp"
#include "drops/drops.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/input/input.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "engine/window/window.hpp"
#include "ui/ui.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/player/player.hpp"
#include "vocab/wiki/under.hpp"
#include "vocab/windows/windows.hpp"
#include "vocab/world/map.hpp"
#include "vorn/texture.hpp"

namespace combat {

// [SECTION] Choosing

// What the pointer is over, as the cursor rule reads it.
struct CursorScene {
    std::optional<std::string_view> forced;  // ui::CursorOverride
    const actors::Actor* actor = nullptr;    // the hovered actor
    bool attack = false;                     // the hero, off safe ground, may attack it
    bool over_ui = false;
    bool drop = false;                       // a ground drop is hovered
    std::optional<std::string_view> seat{};  // the operable place's cursor
    bool left_held = false;
};
struct CursorPick {
    std::string name;
    bool animated = false;
};
CursorPick choose_cursor(const CursorScene& s);
// The top-left corner of the 32 x 32 frame of an animated sheet at `seconds`.
glm::uvec2 sheet_frame(float seconds);
// A picture turned by 45 degrees with its new hot spot.
engine::window::CursorImage turned45(const vorn::Texture& t);

// [SECTION] Systems

struct CursorState {
    std::unordered_map<std::string, std::optional<engine::window::CursorImage>> cache;
    std::optional<std::pair<std::string, std::optional<glm::uvec2>>> set;  // name and frame shown
    std::optional<std::pair<std::string, std::optional<std::uint16_t>>> logged;
};

struct CursorIn {
    std::optional<engine::ecs::Res<ui::CursorOverride>> forced;
    std::optional<engine::ecs::Res<windows::PointerOverUi>> over_ui;
    std::optional<engine::ecs::Res<drops::HoveredDrop>> drop;
    std::optional<engine::ecs::Res<player::HoveredOperate>> seat;
    std::optional<engine::ecs::Res<engine::input::ButtonInput<engine::input::MouseButton>>> buttons;
    std::optional<engine::ecs::Res<engine::input::ButtonInput<engine::input::KeyCode>>> keys;
    std::optional<engine::ecs::Res<PkStates>> pk;
    std::optional<engine::ecs::Res<engine::time::Time<>>> time;
    static CursorIn from_params(std::optional<engine::ecs::Res<ui::CursorOverride>> forced,
                                std::optional<engine::ecs::Res<windows::PointerOverUi>> over_ui,
                                std::optional<engine::ecs::Res<drops::HoveredDrop>> drop,
                                std::optional<engine::ecs::Res<player::HoveredOperate>> seat,
                                std::optional<engine::ecs::Res<engine::input::ButtonInput<engine::input::MouseButton>>> buttons,
                                std::optional<engine::ecs::Res<engine::input::ButtonInput<engine::input::KeyCode>>> keys,
                                std::optional<engine::ecs::Res<PkStates>> pk,
                                std::optional<engine::ecs::Res<engine::time::Time<>>> time) {
        return {forced, over_ui, drop, seat, buttons, keys, pk, time};
    }
};

// PostUpdate, while a map exists: the window's cursor picture.
void cursor(CursorIn in, engine::ecs::Res<world::Map> map, engine::ecs::Res<Hovered> hovered,
            engine::ecs::Query<const actors::Actor> actors,
            engine::ecs::Query<const player::Player, engine::ecs::Without<actors::Actor>> hero,
            engine::ecs::Query<engine::ecs::Mut<engine::window::Window>, engine::ecs::With<engine::window::PrimaryWindow>> window,
            engine::ecs::Local<CursorState> state);

struct EdgeState {
    std::optional<engine::ecs::Entity> on;
    bool armed = false;
    bool first = true;
};
// Update: the outline follows the hovered actor.
void edge(engine::ecs::Commands commands, engine::ecs::Res<Hovered> hovered,
          std::optional<engine::ecs::Res<wiki::Lookup>> lookup, std::optional<assets::Loader> loader,
          engine::ecs::Query<const actors::Actor, const assets::Animated, const engine::render::Transform> actors,
          engine::ecs::Query<const assets::Edge> edges, engine::ecs::Local<EdgeState> state);

}  // namespace combat
