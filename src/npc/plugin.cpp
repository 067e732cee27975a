// The NPC plug-in: its resources and message, the Update chain of the talk, the question box,
// Lahap and the side panes, the two key readers and the reset on leaving the playing screen.
#include "npc/plugin.hpp"

#include "engine/app/app.hpp"
#include "engine/app/labels.hpp"
#include "engine/app/state.hpp"
#include "engine/ecs/ecs.hpp"
#include "vocab/actors/sets.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/player/sets.hpp"
#include "npc/systems.hpp"

namespace npc {

namespace {
void leave(ResMut<Talk> talk, ResMut<Choice> choice);
}  // namespace

void NpcPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    app.init_resource<Choice>();
    app.init_resource<Talk>();
    app.add_message<Chosen>();
    app.add_message<online::NetEvent>();
    app.add_message<chat::NpcSay>();
    app.add_message<ui::Answer>();
    if (!app.world().has_resource<windows::Open>()) app.init_resource<windows::Open>();
    // The fighting's walk to a clicked NPC sends the talk request and names the NPC in
    // windows::Open (before the hero's control); everything here starts from that, in the same
    // frame and before the actors walk on, while the NPC still stands where it was named.
    app.add_systems(Update, systems(who, replies, answers, dialogs, draw_choice, choice_clicks, dialog_clicks,
                                    draw_dialogs, hilite, walk_away, moved_away)
                                .chain()
                                .after(online::sets::Pump)
                                .after(player::sets::Control)
                                .before(actors::sets::Deaths)
                                .run_if(in_state(login::Screen::Playing)));
    app.add_systems(PreUpdate, systems(answer_keys, choice_keys).after(sets::InputRead).run_if(in_state(login::Screen::Playing)));
    app.add_systems(OnExit(login::Screen::Playing), leave);
}

namespace {

void leave(ResMut<Talk> talk, ResMut<Choice> choice) {
    *talk = Talk{};
    choice->box.reset();
}

}  // namespace

}  // namespace npc
