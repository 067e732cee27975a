// freeze::watch and what it reads, exposed for app tests.
#pragma once

#include "assets/animated.hpp"
#include "combat/hovered.hpp"
#include "combat/pacing.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/mouse.hpp"
#include "engine/time/time.hpp"
#include "engine/window/window.hpp"
#include "vocab/helper/helper.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/online/online.hpp"
#include "vocab/player/player.hpp"
#include "vocab/windows/windows.hpp"

#include <optional>

namespace freeze {

struct Watch;

// The watch's readings, gathered as one system parameter.
struct Inputs {
    using Hero = engine::ecs::Query<const player::Player, const assets::Animated>;
    using PrimaryWindow = engine::ecs::Query<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>>;
    engine::ecs::Res<engine::time::Time<engine::time::Real>> time;
    engine::ecs::Res<engine::input::ButtonInput<engine::input::MouseButton>> mouse;
    engine::ecs::Res<engine::input::Touches> touches;
    engine::ecs::Res<windows::PointerOverUi> over_ui;
    engine::ecs::Res<hud::Typing> typing;
    std::optional<engine::ecs::Res<menu::Menu>> menu;
    std::optional<engine::ecs::Res<helper::Helper>> helper;
    std::optional<engine::ecs::Res<online::Server>> server;
    std::optional<engine::ecs::Res<combat::Tokens>> tokens;
    std::optional<engine::ecs::Res<combat::Hovered>> hovered;
    PrimaryWindow window;
    Hero hero;
    static Inputs from_params(decltype(time) t, decltype(mouse) m, decltype(touches) to, decltype(over_ui) o,
                              decltype(typing) ty, decltype(menu) me, decltype(helper) he, decltype(server) s,
                              decltype(tokens) tk, decltype(hovered) ho, PrimaryWindow w, Hero h) {
        return {t, m, to, o, ty, me, he, s, tk, ho, w, h};
    }
};

// Update, while playing: judges the pending click, or starts one on a press on the world.
void watch(const Inputs& in, engine::ecs::ResMut<Watch> w);
// On leaving the world: the pending click is dropped.
void drop(engine::ecs::ResMut<Watch> w);

}  // namespace freeze
