// hud::HudPlugin so far: the UI toolkit's fonts and node layout, the main bar's slide and the
// playing-state flag of hud::Display. The UI fonts come from the system font folder; on this platform the
// engine serves Liberation Sans, metric-compatible with the named Arial files.
#include "hud/hud.hpp"

#include <algorithm>

#include "engine/app/app.hpp"
#include "engine/ui/fonts.hpp"
#include "hud/play.hpp"
#include "online/online.hpp"
#include "vocab/upright/upright.hpp"
#include "vorn/files.hpp"

namespace hud {

using namespace engine::ecs;
using engine::asset::Assets;
using engine::asset::Font;

namespace {

// A system font by its file name, read through the data-file reader; none when it cannot be.
std::optional<Font> system_font(std::string_view name) {
    std::optional<std::filesystem::path> path = engine::ui::system_font_file(name);
    if (!path) return std::nullopt;
    auto bytes = vorn::read(*path);
    if (!bytes || bytes->empty()) return std::nullopt;
    return Font{path->filename().string(), std::move(*bytes)};
}

}  // namespace

// [SECTION] Plug-in

void HudPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    auto& world = app.world();
    app.init_resource<Display>();
    if (!world.has_resource<Stats>()) app.init_resource<Stats>();
    if (!world.has_resource<BoldFont>()) app.init_resource<BoldFont>();
    if (!world.has_resource<Sheets>()) app.init_resource<Sheets>();
    app.add_systems(Startup, fonts);
    app.add_systems(First, systems(slide_bar).after(sets::TimeUpdate));
    app.add_systems(OnEnter(login::Screen::Playing), note_world);
    app.add_systems(OnExit(login::Screen::Playing), note_world);
    if (!world.has_resource<Typing>()) app.init_resource<Typing>();
    if (!world.has_resource<TargetHealth>()) app.init_resource<TargetHealth>();
    if (!world.has_resource<Casting>()) app.init_resource<Casting>();
    if (!world.has_resource<Held>()) app.init_resource<Held>();
    if (!world.has_resource<Overhead>()) app.init_resource<Overhead>();
    if (!world.has_resource<Summon>()) app.init_resource<Summon>();
    if (!world.has_resource<TargetFills>()) app.init_resource<TargetFills>();
    app.add_message<Struck>();
    app.add_message<Looted>();
    app.add_message<online::NetEvent>();
    app.add_message<world::MapSwitched>();
    app.add_systems(Startup, setup_hud);
    // The numbers first, then the HUD's visibility, then what reads both, on every screen.
    app.add_systems(Update, chain(track_stats, show_hud));
    app.add_systems(Update, systems(gauges, target_name).after(show_hud));
    app.add_systems(Update, systems(health_memory).before(target_name));
    app.add_systems(Update, exp_tenth_big);
    app.add_systems(Update, systems(damage_numbers).after(show_hud).run_if(in_state(login::Screen::Playing)));
    app.add_systems(OnExit(login::Screen::Playing), chain(clear_points, reset_game));
    app.configure_sets(PostUpdate, set(HudLayout).before(sets::UiLayout));
    app.add_systems(PostUpdate, systems(layout, place_world_text, place_points).in_set(HudLayout));
}

// [SECTION] Systems

void fonts(ResMut<Assets<Font>> fonts, ResMut<BoldFont> bold) {
    if (std::optional<Font> regular = system_font("Arial.ttf"))
        fonts->set_default(std::move(*regular));  // every text without a font uses it
    if (std::optional<Font> b = system_font("Arial Bold.ttf")) bold->font = fonts->add(std::move(*b));
}

void slide_bar(Res<engine::time::Time<>> time, ResMut<Display> display) {
    float step = time->delta_secs() / 0.2f;
    const Display& d = display.read();
    bool down = d.bar_down || upright::clean(d);
    float next = down ? std::min(d.bar_slid + step, 1.0f) : std::max(d.bar_slid - step, 0.0f);
    if (next != d.bar_slid) display->bar_slid = next;
}

void reset_game(ResMut<TargetHealth> health, ResMut<Casting> casting, ResMut<Held> held, ResMut<Summon> summon,
                Query<Entity, With<assets::AbilityLight>> lights, Commands commands) {
    health->life.clear();
    casting->until = 0;
    held->hits.clear();
    summon->ids.clear();
    for (Entity e : lights) commands.entity(e).despawn();
}

// The state already holds the new value while OnEnter and OnExit run.
void note_world(Res<engine::app::State<login::Screen>> state, ResMut<Display> display) {
    const bool playing = state->current == login::Screen::Playing;
    if (display.read().world != playing) display->world = playing;
}

}  // namespace hud
