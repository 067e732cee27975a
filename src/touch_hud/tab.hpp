// touch_hud::draw_tab: the main bar's tab on phone and tablet screens, centred on the bar's
// upper edge at its resting place, pointing the way the bar goes when tapped; hidden under a
// window, with the skill list open and in the upright split layout.
#pragma once

#include <optional>

#include "engine/app/state.hpp"
#include "engine/asset/assets.hpp"
#include "engine/ecs/system.hpp"
#include "engine/render/transform.hpp"
#include "engine/ui/components.hpp"
#include "engine/window/window.hpp"
#include "ui/panes.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/menu/cover.hpp"
#include "vocab/touch_hud/stand_ins.hpp"
#include "vocab/windows/windows.hpp"

namespace skills {
struct Skills;
}

namespace touch_hud {

// Component, no data: the bar tab's node.
struct Tab {};

// The centre of the bar tab's 96 x 36 hit area (logical pixels): x = W / 2, 10 above the
// resting bar's top.
glm::vec2 tab_centre(const engine::window::Window& window, const hud::Display& display);
// Whether a point lies in that hit area.
bool on_tab_area(const engine::window::Window& window, const hud::Display& display, glm::vec2 p);
// Whether a window, a pane or the game menu covers the centre or a corner of the hit area.
bool tab_covered(const engine::window::Window& window, const hud::Display& display, const windows::Open& open,
                 const ui::Panes& panes, const menu::Cover* cover);

struct TabIn {
    std::optional<engine::ecs::Res<engine::app::State<login::Screen>>> screen;
    std::optional<engine::ecs::Res<Icons>> icons;
    std::optional<engine::ecs::Res<hud::Display>> display;
    std::optional<engine::ecs::Res<skills::Skills>> skills;
    std::optional<engine::ecs::Res<windows::Open>> open;
    std::optional<engine::ecs::Res<ui::Panes>> panes;
    std::optional<engine::ecs::Res<menu::Cover>> cover;
    std::optional<engine::ecs::ResMut<engine::asset::Assets<engine::render::Image>>> images;
    static TabIn from_params(std::optional<engine::ecs::Res<engine::app::State<login::Screen>>> screen,
                             std::optional<engine::ecs::Res<Icons>> icons,
                             std::optional<engine::ecs::Res<hud::Display>> display,
                             std::optional<engine::ecs::Res<skills::Skills>> skills,
                             std::optional<engine::ecs::Res<windows::Open>> open,
                             std::optional<engine::ecs::Res<ui::Panes>> panes,
                             std::optional<engine::ecs::Res<menu::Cover>> cover,
                             std::optional<engine::ecs::ResMut<engine::asset::Assets<engine::render::Image>>> images) {
        return {screen, icons, display, skills, open, panes, cover, images};
    }
};

using TabNodes = engine::ecs::Query<engine::ecs::Mut<engine::ui::Node>, engine::ecs::Mut<engine::render::Visibility>,
                                    engine::ecs::Mut<engine::ui::ImageNode>, engine::ecs::With<Tab>>;
using TabWindow = engine::ecs::Query<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>>;

// Update, registered by the touch plug-in.
void draw_tab(TabIn in, TabWindow window, TabNodes tab, engine::ecs::Commands commands, engine::ecs::Local<StandIns> made);

}  // namespace touch_hud
