// phone_app::keys: the three phone keys drawn (spawned once the touch pictures exist, placed on
// placed_keys, shown by screen and bar slide, the More key lit with the fan menu) and
// despawned on the login screen.
#pragma once

#include <optional>

#include "engine/app/state.hpp"
#include "engine/asset/assets.hpp"
#include "engine/ecs/system.hpp"
#include "engine/render/transform.hpp"
#include "engine/ui/components.hpp"
#include "engine/window/window.hpp"
#include "phone_app/phone_app.hpp"
#include "ui/panes.hpp"
#include "vocab/fan/fan.hpp"
#include "vocab/hud/corner.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/touch_hud/stand_ins.hpp"
#include "vocab/windows/windows.hpp"

namespace phone_app {

// How much of the Esc key shows: on a small touch screen the eased slide of the main bar
// (0 at rest, 1 slid away), else 1.
float bar_factor(float game_height, const hud::Display& display);

// What the phone keys read.
struct KeysIn {
    std::optional<engine::ecs::Res<engine::app::State<login::Screen>>> screen;
    std::optional<engine::ecs::Res<touch_hud::Icons>> icons;
    std::optional<engine::ecs::Res<hud::Display>> display;
    std::optional<engine::ecs::Res<windows::Open>> open;
    std::optional<engine::ecs::Res<ui::Panes>> panes;
    std::optional<engine::ecs::Res<fan::Face>> face;
    std::optional<engine::ecs::ResMut<engine::asset::Assets<engine::render::Image>>> images;
    std::optional<engine::ecs::Res<hud::CornerBottom>> corner;
    static KeysIn from_params(std::optional<engine::ecs::Res<engine::app::State<login::Screen>>> screen,
                              std::optional<engine::ecs::Res<touch_hud::Icons>> icons,
                              std::optional<engine::ecs::Res<hud::Display>> display,
                              std::optional<engine::ecs::Res<windows::Open>> open,
                              std::optional<engine::ecs::Res<ui::Panes>> panes,
                              std::optional<engine::ecs::Res<fan::Face>> face,
                              std::optional<engine::ecs::ResMut<engine::asset::Assets<engine::render::Image>>> images,
                              std::optional<engine::ecs::Res<hud::CornerBottom>> corner) {
        return {screen, icons, display, open, panes, face, images, corner};
    }
};

using KeyWindow = engine::ecs::Query<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>>;
using KeyRoots = engine::ecs::Query<engine::ecs::Entity, engine::ecs::With<Keys>>;
using KeyNodes = engine::ecs::Query<const PhoneKey, engine::ecs::Mut<engine::ui::Node>,
                                    engine::ecs::Mut<engine::render::Visibility>>;
using KeyPictures = engine::ecs::Query<const KeyPart, engine::ecs::Mut<engine::ui::ImageNode>,
                                       engine::ecs::Has<KeyFace>, engine::ecs::Mut<engine::ui::Node>>;

// Update, first of the phone chain.
void keys(KeysIn in, KeyWindow window, KeyRoots roots, KeyNodes nodes, KeyPictures pictures,
          engine::ecs::Commands commands, engine::ecs::Local<touch_hud::StandIns> made);

}  // namespace phone_app
