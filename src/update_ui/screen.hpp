// The update screen's components, its systems and the pure parts they share with tests.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "assets/loader.hpp"
#include "engine/app/state.hpp"
#include "engine/ecs/system.hpp"
#include "engine/input/keyboard.hpp"
#include "engine/render/transform.hpp"
#include "engine/ui/components.hpp"
#include "engine/window/window.hpp"
#include "update/panel.hpp"
#include "update/updater.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/login/screen.hpp"

namespace showcase {
struct Showcase;
}
namespace login {
struct FrontPart;
}
namespace ui {
struct Part;
}

namespace update_ui {

namespace ecs = engine::ecs;

// [SECTION] Components

// The root of whatever show built (the backdrop or the status bar's root).
struct Panel {};
// The note line under the login form.
struct Line {};
// An update button's face picture (hover shows its other rows).
struct Face {};

// [SECTION] Pure parts

// The panel scale for the primary window (1 without one): a phone when VORN_PHONE is set or
// the window is less than 460 logical pixels high.
float panel_scale_of(const engine::window::Window* window, const hud::Display& display);

// The face's texture rectangle for an interaction: rows of 29 picture pixels, three times larger.
engine::ui::Rect face_rect(engine::ui::Interaction i);

// What show remembers between frames.
struct Memo {
    float scale = 0;
    std::optional<update::Status> status;
    std::optional<login::Screen> screen;
};

// The small status bar under `parent`: its back, a fill of `progress` (0..1) and `label`.
void vorn_bar(float progress, ecs::Commands& commands, assets::Loader& loader, ecs::Entity parent, std::string label);

// [SECTION] Systems

using PrimaryWindow = std::optional<ecs::Single<const engine::window::Window, ecs::With<engine::window::PrimaryWindow>>>;
using Built = ecs::Query<ecs::Entity, ecs::Or<ecs::With<Panel>, ecs::With<Line>>>;

void show(ecs::Commands commands, assets::Loader loader, std::optional<ecs::Res<hud::BoldFont>> bold,
          ecs::Res<update::Updater> updater, ecs::Res<engine::app::State<login::Screen>> screen, PrimaryWindow window,
          std::optional<ecs::Res<hud::Display>> display, Built built, std::optional<ecs::Res<showcase::Showcase>> show_,
          ecs::Local<Memo> memo);

void hover(ecs::Query<const engine::ui::Interaction, ecs::Mut<engine::ui::ImageNode>, ecs::With<Face>,
                      ecs::Changed<engine::ui::Interaction>> faces);

void press(ecs::Query<const engine::ui::Interaction, const update::Btn, ecs::Changed<engine::ui::Interaction>> buttons,
           ecs::MessageReader<engine::input::KeyboardInput> keys, ecs::Res<engine::app::State<login::Screen>> screen,
           ecs::ResMut<update::Updater> updater);

// Whether the news window or its icon owns a node of window `id`: they hide with the form.
bool news_part(std::string_view id);

using FrontNodes = ecs::Query<ecs::Entity, ecs::Opt<ecs::Mut<engine::render::Visibility>>, ecs::With<login::FrontPart>>;
using NewsNodes =
    ecs::Query<ecs::Entity, ecs::Opt<ecs::Mut<engine::render::Visibility>>, const ui::Part, ecs::Without<login::FrontPart>>;

void hide_form(ecs::Commands commands, std::optional<ecs::Res<update::Updater>> updater,
               ecs::Res<engine::app::State<login::Screen>> screen, FrontNodes front, NewsNodes news, ecs::Local<bool> hidden);

}  // namespace update_ui
