// skills::aim: at what the selected skill goes when the right button (or the touch aim) uses
// it: a monster, a player, the hero or a ground tile; with the repeat on a monster, the cast
// waiting for mana, party-list cards, buff re-targeting and Nova's charge and release.
#pragma once

#include <optional>

#include "assets/animated.hpp"
#include "combat/hovered.hpp"
#include "combat/pk.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/input/chord.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "engine/window/window.hpp"
#include "skills/book.hpp"
#include "skills/skills.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/helper/helper.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/online/online.hpp"
#include "vocab/party/party.hpp"
#include "vocab/player/player.hpp"
#include "vocab/windows/windows.hpp"
#include "vocab/world/map.hpp"

namespace skills {

namespace ecs = engine::ecs;

// What aiming reads besides the skill state and the hero.
struct AimIn {
    template <class T>
    using R = std::optional<ecs::Res<T>>;
    R<engine::time::Time<>> time;
    R<engine::input::ButtonInput<engine::input::MouseButton>> buttons;
    R<engine::input::ButtonInput<engine::input::KeyCode>> keys;
    R<combat::Hovered> hovered;
    R<windows::PointerOverUi> over_ui;
    R<hud::Stats> stats;
    R<menu::Menu> menu;
    R<combat::PkStates> pk;
    R<party::ListHover> card;
    R<party::Party> party;
    R<helper::Helper> helper;
    R<online::Server> server;
    R<engine::input::ClickModifiers> clicks;  // the Ctrl that went with a click
    static AimIn from_params(R<engine::time::Time<>> time, R<engine::input::ButtonInput<engine::input::MouseButton>> buttons,
                             R<engine::input::ButtonInput<engine::input::KeyCode>> keys, R<combat::Hovered> hovered,
                             R<windows::PointerOverUi> over_ui, R<hud::Stats> stats, R<menu::Menu> menu,
                             R<combat::PkStates> pk, R<party::ListHover> card, R<party::Party> party,
                             R<helper::Helper> helper, R<online::Server> server, R<engine::input::ClickModifiers> clicks) {
        return {time, buttons, keys, hovered, over_ui, stats, menu, pk, card, party, helper, server, clicks};
    }
};

using AimWindow = std::optional<ecs::Single<const engine::window::Window, ecs::With<engine::window::PrimaryWindow>>>;
using AimCams = ecs::Query<const engine::render::Transform, const engine::render::Projection, ecs::With<player::OrbitCam>>;
using AimActors = ecs::Query<ecs::Entity, const actors::Actor, const engine::render::Transform,
                             ecs::Opt<const engine::render::Visibility>>;
using AimHero = ecs::Query<ecs::Mut<player::Player>, ecs::Mut<assets::Animated>, ecs::Without<actors::Actor>>;

// Update, skills chain, before casting, while playing.
void aim(AimIn in, AimWindow window, AimCams cams, AimActors actors, ecs::Res<world::Map> map, ecs::Res<SkillBook> book,
         ecs::ResMut<Skills> skills, AimHero hero);

// Update, skills chain, before aiming: a party card tapped on a phone picks that member for the
// buffs, as a tap on the player himself does.
void support_pick(ecs::MessageReader<party::SupportPick> picks, ecs::ResMut<Skills> skills);

// Whether the automatic attack may keep repeating skill `skill` on a monster on map `map`.
bool repeats(std::uint16_t skill, std::uint16_t map);

}  // namespace skills
