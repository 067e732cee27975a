// The duel plug-in's systems, in their order.
#pragma once

#include <optional>

#include "combat/pk.hpp"
#include "duel/duel.hpp"
#include "engine/ecs/system.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/components.hpp"
#include "engine/window/window.hpp"
#include "ui/paint.hpp"
#include "ui/panes.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/audio/sfx.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/online/online.hpp"

namespace duel {

namespace ecs = engine::ecs;

// Declares the systems that share one duel through the Fight resource: packets, ok_button and
// reset may change it, while opponent, score_window and result_box read it. The two drawing
// systems each keep a Local of what was shown beside the Canvas they draw on. Resources wrapped in
// std::optional may be absent, and the systems still run then.
void packets(ecs::MessageReader<online::NetEvent> events, ecs::ResMut<Fight> fight, std::optional<ecs::ResMut<chat::ChatLog>> log,
             ecs::ResMut<ui::Panes> panes, ecs::MessageWriter<audio::Sfx> sfx, std::optional<ecs::Res<hud::Stats>> stats,
             ecs::Res<engine::time::Time<>> time);
void opponent(ecs::Res<Fight> fight, ecs::Query<const actors::Actor> actors, ecs::ResMut<combat::PkStates> pk);
void ok_button(ecs::Query<const engine::ui::Interaction, const OkButton, ecs::Changed<engine::ui::Interaction>> buttons,
               ecs::ResMut<ui::Panes> panes, ecs::ResMut<Fight> fight);

// Equality compares every field, so a change of name, score, position or visibility makes two keys
// differ. A new input of the window has to become a field here to count in that comparison.
struct ScoreKey {
    std::string me, them;
    std::uint8_t mine = 0, theirs = 0;
    float top = 0;
    bool on = false;
    friend bool operator==(const ScoreKey&, const ScoreKey&) = default;
};
void score_window(ui::Canvas canvas, ecs::Res<Fight> fight, std::optional<ecs::Res<hud::Display>> display,
                  ecs::Query<const engine::window::Window, ecs::With<engine::window::PrimaryWindow>> window,
                  ecs::Local<std::optional<ScoreKey>> shown);
// The two optionals differ: the outer one is empty until something is recorded, the inner one
// records that there was no pair of texts.
void result_box(ui::Canvas canvas, ecs::Res<Fight> fight,
                ecs::Local<std::optional<std::optional<std::pair<std::string, std::string>>>> shown);
void reset(ecs::ResMut<Fight> fight, std::optional<ecs::ResMut<combat::PkStates>> pk);

}  // namespace duel
