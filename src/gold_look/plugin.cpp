// gold_look::GoldLookPlugin: the crown picture at start-up, the name colours, the murderers'
// light and the gilded look each frame of the playing screen, the colours forgotten on leaving.
#include "gold_look/plugin.hpp"

#include "assets/animated.hpp"
#include "combat/pk.hpp"
#include "engine/app/app.hpp"
#include "engine/app/state.hpp"
#include "engine/asset/assets.hpp"
#include "engine/render/image.hpp"
#include "engine/ui/components.hpp"
#include "engine/window/window.hpp"
#include "gold_look/gold_look.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/player/player.hpp"
#include "windows/windows.hpp"

namespace gold_look {

using namespace engine::ecs;

namespace {

// Declared ahead because build registers both functions before their definitions below.
void make_crown(Commands commands, ResMut<engine::asset::Assets<engine::render::Image>> images);
void forget_colors(ResMut<NameColors> colors);

}  // namespace

void GoldLookPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    // A NameColors resource that already exists is kept with its contents.
    if (!app.world().has_resource<NameColors>()) app.init_resource<NameColors>();
    app.add_systems(Startup, make_crown);
    // The four systems run in the order listed, and only on the playing screen.
    app.add_systems(Update, systems(size_crowns, name_colors, murderer_light, gild)
                                .chain()
                                .run_if(in_state(login::Screen::Playing)));
    // name_colors no longer runs once the screen is left, so it cannot empty the map itself; this
    // hook does.
    app.add_systems(OnExit(login::Screen::Playing), forget_colors);
}

namespace {

void make_crown(Commands commands, ResMut<engine::asset::Assets<engine::render::Image>> images) {
    // The Crown resource holds the handle through which the rest of the program reaches the
    // picture.
    commands.insert_resource(Crown{images->add(crown_image())});
}

void forget_colors(ResMut<NameColors> colors) {
    // Looks through read() first, so an already empty map is not touched and does not pass for a
    // change to those that redraw on one.
    if (!colors.read().by_name.empty()) colors->by_name.clear();
}

}  // namespace

}  // namespace gold_look
