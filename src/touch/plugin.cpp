// touch::TouchPlugin, and the fighting rules' players-only flag kept with the synthesized Ctrl.
#include "touch/plugin.hpp"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/app/app.hpp"
#include "skills/book.hpp"
#include "engine/app/labels.hpp"
#include "engine/input/input.hpp"
#include "engine/input/touches_as_mouse.hpp"
#include "engine/log/log.hpp"
#include "aim_touch/aim_touch.hpp"
#include "combat/pk.hpp"
#include "drops/drops.hpp"
#include "pet/pet.hpp"
#include "skills/skills.hpp"
#include "touch/carried.hpp"
#include "touch/choice.hpp"
#include "vocab/touch/layout.hpp"
#include "touch/lock.hpp"
#include "touch/menu.hpp"
#include "touch/move_tap.hpp"
#include "touch/pads.hpp"
#include "touch/stick.hpp"
#include "touch_hud/head.hpp"
#include "touch_hud/tab.hpp"
#include "touch_hud/touch_hud.hpp"
#include "ui/panes.hpp"
#include "vocab/menu/cover.hpp"
#include "vocab/windows/windows.hpp"

namespace touch {

using namespace engine::ecs;
namespace log = engine::log;

// The resources are set up here because systems such as players_only and draw_pads take Fingers as
// a plain Res, not as an optional one.
void TouchPlugin::build(engine::app::App& app) const {
    app.init_resource<Fingers>();
    app.init_resource<MenuRows>();
    app.init_resource<aim_touch::Aiming>();
    app.init_resource<hud::Display>();
    app.add_message<fan::Held>();
    app.add_message<fan::Lifted>();
    app.add_message<pings::Place>();
    engine::input::add_input_messages(app);
    // The UI's pointer follows the mouse input written for the fingers, not the fingers; the
    // touches' own edges stay for the modules that read them.
    app.init_resource<engine::input::TouchesAsMouse>();
    // Gestures has to run before InputRead, or the input written for the fingers would be read a
    // frame late.
    app.add_systems(engine::app::PreUpdate, systems(touch).in_set(Gestures).before(engine::app::sets::InputRead));
    // Running after Gestures lets the flag follow the Ctrl state of the same frame.
    app.add_systems(engine::app::PreUpdate, systems(players_only).after(Gestures));
    // The touch scheme's drawing systems: no run conditions, no order among them.
    app.init_resource<touch_hud::RoundIcons>();
    app.add_systems(engine::app::Startup, touch_hud::load);
    app.add_systems(engine::app::Update, draw_stick);
    app.add_systems(engine::app::Update, draw_pads);
    app.add_systems(engine::app::Update, draw_aim);
    app.init_resource<aim_touch::Ping>();
    app.add_systems(engine::app::Update, aim_touch::draw);
    // PostUpdate comes after draw_pads in Update, so a picture swapped here shows on the pads from
    // the next frame on.
    app.add_systems(engine::app::PostUpdate, round_slots);
    app.add_systems(engine::app::Update, move_tap);
    app.add_systems(engine::app::Update, draw_menu);
    app.add_systems(engine::app::Update, menu_rows);
    app.add_systems(engine::app::Update, touch_hud::draw_tab);
    app.add_systems(engine::app::Update, touch_hud::draw_head);
    app.add_systems(engine::app::Update, draw_choice);
    app.add_systems(engine::app::Update, draw_carried);
    app.add_systems(engine::app::Update, draw_ping_drag);
    app.add_systems(engine::app::Update, draw_lock);
}

// Only a ctrl of exactly 1 means players only; any other value means monsters again. The
// comparison with the stored flag comes first, so an unchanged state causes neither a write nor a
// log line.
void players_only(Res<Fingers> fingers, std::optional<ResMut<combat::PkStates>> pk) {
    if (!pk) return;
    const bool on = fingers->ctrl == 1;
    if (pk->read().players_only == on) return;
    (*pk)->players_only = on;
    log::info("touch: {}", on ? "PvP: players only, no monster is a target" : "PvE: monsters again");
}

// Only the direction of the pull counts, not its length. With a game height of 1000 the cursor
// stands 220 from the hero, so a pull of (3, 4) has length 5 and gives an offset of (132, 176).
glm::vec2 stick_cursor(glm::vec2 hero, glm::vec2 pull, float game_height) {
    const float len = glm::length(pull);
    // Written as a negated test so that a NaN length is caught along with zero; an infinite one is
    // caught by isfinite. Each of them would otherwise spoil the division below.
    if (!(len > 0) || !std::isfinite(len)) return hero;
    return hero + pull / len * 0.22f * game_height;
}

}  // namespace touch
