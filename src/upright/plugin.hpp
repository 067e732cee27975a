// upright::UprightPlugin and its systems. On a touch build the chat can get a view of its own:
// opened during play while the options allow it, the chat view is kept (upright::keep) until
// the player closes the chat with its own close button or leaves the world; while the phone is
// held upright the game keeps a landscape strip at the top of the window and the chat window
// fills the space under it (upright::layout), held sideways the world is drawn left of the
// chat's split column; the window is black where the world does not draw (upright::backdrop).
// upright::turn records which orientation the chat view wants.
#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <optional>
#include <utility>

#include "engine/app/fwd.hpp"
#include "engine/app/state.hpp"
#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/node.hpp"
#include "engine/window/window.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/player/player.hpp"
#include "social/social.hpp"
#include "ui/paint.hpp"
#include "ui/panes.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/upright/upright.hpp"

namespace upright {

// Component: added with hud::PinTop to the chat window's nodes while the upright layout is on.
struct Pinned {};

// Component: one of the two black nodes under every other node that cover the window where the
// world does not draw (right of the split column's edge, under a strip or above a keyboard):
// nothing else paints there, so the last picture drawn there would stay.
struct Backdrop {
    bool bottom = false;  // the strip under the world; else the one right of it
};

// Resource: the orientation the chat view wants.
struct Upright {
    enum class Want : std::uint8_t { Upright, Landscape, Unknown };
    Want want = Want::Unknown;
};

// Inserts Upright and hud::Display (unless present); on a touch build (Display::touch_build) also
// registers keep, turn, layout and backdrop chained in Update and out on leaving the playing
// screen.
struct UprightPlugin {
    void build(engine::app::App& app) const;
};

// [SECTION] Pure parts

inline constexpr float PHONE_STRIP = 0.5625f;   // the game strip's height / width on phones
inline constexpr float TABLET_STRIP = 0.75f;    // on tablets

// The camera of the game strip at the top of an upright window whose physical size is
// `window`, drawing into a target of `target` physical pixels.
struct Strip {
    engine::render::Viewport viewport;
    engine::render::SubCameraView sub_view;
};
Strip strip(glm::uvec2 target, glm::uvec2 window, float k);

// The viewport that keeps the world left of the split column and above a tablet's phone
// keyboard on a landscape window, in the pixels of the camera's `target` (the window's, or a
// smaller image the 3D view is drawn into); none for the whole screen. `split` and `keyboard`
// are logical; `side_inset` the larger of the raw left and right insets.
std::optional<engine::render::Viewport> world_view(const engine::window::Window& window, glm::uvec2 target, float split,
                                                   float side_inset, bool keyboard_share, float keyboard);

// Where the backdrop stands: right of the world's viewport and under it, as fractions of the
// target from the left and from the top; 1 where the world reaches the edge.
struct Uncovered {
    float right_from = 1;
    float bottom_from = 1;
    friend constexpr bool operator==(const Uncovered&, const Uncovered&) = default;
};
Uncovered uncovered(const std::optional<engine::render::Viewport>& view, glm::uvec2 target);

// [SECTION] Systems

using Screen = engine::app::State<login::Screen>;
using PrimaryWindow = engine::ecs::Single<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>>;

struct KeepState {
    bool was_open = false;
    std::uint8_t counter = 0;  // 0 to 7: the chat window is asked to reopen every 8 frames
};
// Update: keeps the chat view while the chat window is open in play, and reopens the window
// while the view is kept.
void keep(engine::ecs::Res<Screen> screen, std::optional<engine::ecs::Res<menu::Menu>> options,
          std::optional<engine::ecs::Res<ui::Panes>> panes, PrimaryWindow window,
          engine::ecs::MessageWriter<social::Social> social, engine::ecs::ResMut<hud::Display> display,
          engine::ecs::Local<KeepState> state);

// Update: the orientation the chat view wants.
void turn(engine::ecs::Res<Screen> screen, std::optional<engine::ecs::Res<menu::Menu>> options,
          std::optional<engine::ecs::Res<ui::Panes>> panes, PrimaryWindow window, engine::ecs::ResMut<Upright> want,
          engine::ecs::Res<hud::Display> display);

struct LayoutState {
    bool on = false;
    glm::uvec2 applied{0};                      // the game strip's viewport size last applied
    std::optional<std::pair<bool, float>> saved;  // bar down and camera distance on entering
};
using GameCameras = engine::ecs::Query<engine::ecs::Entity, engine::ecs::Mut<engine::render::Camera>, const player::OrbitCam>;
using ChatNodes = engine::ecs::Query<engine::ecs::Entity, const ui::Part, engine::ecs::Has<Pinned>>;
// What asks for the chat view: the open panes, the options and the game state.
struct LayoutAsks {
    std::optional<engine::ecs::Res<ui::Panes>> panes;
    std::optional<engine::ecs::Res<menu::Menu>> options;
    engine::ecs::Res<Screen> screen;
    static LayoutAsks from_params(std::optional<engine::ecs::Res<ui::Panes>> panes,
                                  std::optional<engine::ecs::Res<menu::Menu>> options, engine::ecs::Res<Screen> screen) {
        return {panes, options, screen};
    }
};
// Update: turns the upright layout on and off with the window's orientation and fits the
// world to the landscape chat view.
void layout(engine::ecs::Single<engine::ecs::Mut<engine::window::Window>, engine::ecs::With<engine::window::PrimaryWindow>> window,
            LayoutAsks asks, GameCameras cameras, ChatNodes nodes, engine::ecs::Commands commands,
            engine::ecs::ResMut<hud::Display> display, engine::ecs::Local<LayoutState> state);

using BackdropCams = engine::ecs::Query<const engine::render::Camera, engine::ecs::With<player::OrbitCam>>;
// Update, after layout: the backdrop follows the game camera's viewport.
void backdrop(BackdropCams cameras, engine::ecs::Query<const Backdrop, engine::ecs::Mut<engine::ui::Node>> nodes,
              engine::ecs::Commands commands);

// On leaving the playing screen: the chat view ends.
void out(engine::ecs::ResMut<hud::Display> display);

// The player closed the chat with its own close button: the chat view ends.
void leave(hud::Display& display);

}  // namespace upright
