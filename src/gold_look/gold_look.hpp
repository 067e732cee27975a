// Murderers and Gold Members, the hero and the actors alike: murderers' names take the colour
// of their player-killer level (and the worst a red light under their feet); Gold Members get
// the gilded look and a crown on their name tag, one picture built at start-up.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/app/fwd.hpp"
#include "engine/asset/handle.hpp"
#include "engine/ecs/ecs.hpp"
#include "gold_look/name_colors.hpp"
#include "vocab/hud/display.hpp"

namespace engine::render {
struct Image;
}
namespace engine::window {
struct Window;
struct PrimaryWindow;
}
namespace actors {
struct Actor;
}
namespace assets {
struct Animated;
}
namespace combat {
struct PkStates;
}
namespace effects {
struct Buffs;
}
namespace hud {
struct Stats;
}
namespace player {
struct Player;
}
namespace windows {
struct Hero;
}
namespace engine::ui {
struct Node;
}

namespace gold_look {

inline constexpr std::uint8_t GOLD_BUFF = 41;
inline constexpr std::uint8_t MURDERER = 4;  // PK levels from here on colour the name
inline constexpr std::uint8_t LIT = 6;       // PK levels from here on light the ground red
inline constexpr std::uint32_t CROWN_W = 9, CROWN_H = 6;

// Resource: the crown picture.
struct Crown {
    engine::asset::Handle<engine::render::Image> image;
};
// Component: a UI image node showing the crown (name tags, chat lines).
struct CrownIcon {};
// Component: the figure carries the murderer's red ground light.
struct MurdererLit {};
// Component: the figure has the Gold Member's gilded look.
struct Gilded {
    std::uint8_t state = 0;
};

// The crown's RGBA pixels, top row first.
std::array<std::uint8_t, CROWN_W * CROWN_H * 4> crown_pixels();
engine::render::Image crown_image();

// One murderer's name and its colour; the name points into the actor or the hero's stats.
using NamedColor = std::pair<std::string_view, engine::render::Color>;

// Kept by name_colors between frames, so a steady frame builds nothing: this frame's players
// in view and its murderers, both pointing into the frame's actors (cleared after use).
struct Murderers {
    std::vector<std::pair<std::uint16_t, std::string_view>> players;
    std::vector<NamedColor> named;
};

// The murderers in name order, one entry a name (a later one wins): the hero (when its level
// is a murderer's) and every player actor whose id has a murderer's level. `players` are (id,
// name) pairs; `out` is replaced.
void murderers_of(std::uint8_t hero_level, std::string_view hero_name,
                  std::span<const std::pair<std::uint16_t, std::string_view>> players, const combat::PkStates& pk,
                  std::vector<NamedColor>& out);

void size_crowns(std::optional<engine::ecs::Single<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>>> window,
                 engine::ecs::Query<engine::ecs::Mut<engine::ui::Node>, engine::ecs::With<CrownIcon>> icons,
                 std::optional<engine::ecs::Res<hud::Display>> display);
void name_colors(std::optional<engine::ecs::Res<combat::PkStates>> pk, std::optional<engine::ecs::Res<windows::Hero>> hero,
                 std::optional<engine::ecs::Res<hud::Stats>> stats, engine::ecs::Query<const actors::Actor> actors,
                 engine::ecs::ResMut<NameColors> colors, engine::ecs::Local<Murderers> murderers);
void murderer_light(engine::ecs::Commands commands, std::optional<engine::ecs::Res<combat::PkStates>> pk,
                    std::optional<engine::ecs::Res<windows::Hero>> hero,
                    engine::ecs::Query<engine::ecs::Entity, engine::ecs::Opt<const actors::Actor>, engine::ecs::Has<MurdererLit>,
                                       engine::ecs::Has<player::Player>, engine::ecs::With<assets::Animated>>
                        figures);
void gild(engine::ecs::Commands commands, std::optional<engine::ecs::Res<effects::Buffs>> buffs,
          engine::ecs::Query<engine::ecs::Entity, engine::ecs::Opt<const actors::Actor>, engine::ecs::Has<Gilded>,
                             engine::ecs::Has<player::Player>>
              figures);

}  // namespace gold_look
