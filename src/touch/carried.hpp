// touch::draw_carried and touch::draw_ping_drag: the pictures two drags carry a little above
// the finger so it does not hide them: a slot pad's skill on a held face while it is carried
// to another slot, and a pin while a drag from the Ping pad chooses where to ping. What each
// shows is a pure function; the nodes are made once, then only shown, hidden and moved.
#pragma once

#include <optional>

#include <glm/vec2.hpp>

#include "engine/ecs/commands.hpp"
#include "engine/ecs/hierarchy.hpp"
#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/render/transform.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/node.hpp"
#include "skills/bar.hpp"
#include "touch/fingers.hpp"
#include "touch/pads.hpp"
#include "vocab/touch_hud/icons.hpp"

namespace touch {

// Component, no data: the carried-skill node (its picture child carries touch::Glyph).
struct Carried_ {};
// Component, no data: the ping-drag node.
struct PingDrag {};

// The skill picture a carrying finger shows: none until the finger has moved or for an empty
// slot. A round picture shows whole; a square one its central square.
std::optional<skills::SlotIcon> carried_picture(const Fingers& fingers, const skills::SlotIcons& icons);
// Whether a drag from the Ping pad has gone far enough to show the pin.
bool ping_dragged(const Fingers& fingers);

using CarriedNodes = engine::ecs::Query<engine::ecs::Entity, engine::ecs::Mut<engine::ui::Node>,
                                        engine::ecs::Mut<engine::render::Visibility>, engine::ecs::With<Carried_>>;
using CarriedKids = engine::ecs::Query<const engine::ecs::Children, engine::ecs::With<Carried_>>;
using CarriedGlyphs =
    engine::ecs::Query<engine::ecs::Mut<engine::ui::ImageNode>, engine::ecs::With<Glyph>, engine::ecs::Without<Carried_>>;
using PingNodes = engine::ecs::Query<engine::ecs::Mut<engine::ui::Node>, engine::ecs::Mut<engine::render::Visibility>,
                                     engine::ecs::With<PingDrag>>;

// Update, every frame: the carried skill's picture above the finger while a slot's skill is
// carried, hidden otherwise.
void draw_carried(engine::ecs::Commands commands, engine::ecs::Res<Fingers> fingers,
                  std::optional<engine::ecs::Res<touch_hud::Icons>> icons,
                  std::optional<engine::ecs::Res<skills::SlotIcons>> slot_icons, CarriedNodes nodes, CarriedKids kids,
                  CarriedGlyphs glyphs);
// Update, every frame: the pin above a finger dragged from the Ping pad, hidden otherwise.
void draw_ping_drag(engine::ecs::Commands commands, engine::ecs::Res<Fingers> fingers,
                    std::optional<engine::ecs::Res<touch_hud::Icons>> icons, PingNodes nodes);

}  // namespace touch
