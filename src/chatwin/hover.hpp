// What chat-window buttons show of the pointer: chatwin::tips shows a desktop button's hover
// tip (chatwin::TipFor) while a node with an equal act is hovered or pressed, and
// chatwin::faces lights a phone button's visible face (chatwin::Face) while its separate hit
// is pressed, or hovered with a finger on the screen. Both find their node by its act.
#pragma once

#include <optional>
#include <span>
#include <utility>

#include "chatwin/act.hpp"
#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/input/mouse.hpp"
#include "engine/render/transform.hpp"
#include "engine/ui/components.hpp"
#include "vocab/hud/display.hpp"

namespace chatwin {

using HitStates = engine::ecs::Query<const engine::ui::Interaction, const Hit>;

// Whether a tip for `act` shows, given every hit's (state, act): one with an equal act is
// hovered or pressed. Never on the phone.
bool tip_shown(const Act& act, const HitStates& hits, bool phone);
// Whether a face for `act` is lit: the first hit with an equal act that is pressed, or hovered
// while a finger is down, decides.
bool face_lit(const Act& act, const HitStates& hits, bool finger_down);

using Tips = engine::ecs::Query<const TipFor, engine::ecs::Mut<engine::render::Visibility>>;
// Update, in the chat chain after the body: tips shown and hidden, each written only on a change.
void tips(HitStates hits, Tips tips, std::optional<engine::ecs::Res<hud::Display>> display);

using Faces = engine::ecs::Query<const Face, engine::ecs::Mut<engine::ui::BackgroundColor>>;
// Update, after the strip and the tray: every face at its lit or rest colour.
void faces(HitStates hits, Faces faces, std::optional<engine::ecs::Res<engine::input::Touches>> touches);

}  // namespace chatwin
