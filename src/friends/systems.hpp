// The friends plug-in's systems, in the order friends::FriendsPlugin registers them, and the
// drawing routines every window of the module shares. For the plug-in and the module's tests.
#pragma once

#include <optional>

#include "engine/ecs/system.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/components.hpp"
#include "friends/act.hpp"
#include "friends/friends.hpp"
#include "social/social.hpp"
#include "ui/asks.hpp"
#include "ui/fields.hpp"
#include "ui/paint.hpp"
#include "ui/panes.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/online/online.hpp"
#include "vocab/windows/windows.hpp"

namespace friends {

namespace ecs = engine::ecs;

using Line = std::optional<ecs::Res<online::Server>>;
// The line when one is open; requests sent through it are dropped while it is down.
net::Net* line_of(const Line& line);

// [SECTION] Server frames (packets.cpp, systems.cpp)

struct Screen {
    ecs::ResMut<ui::Panes> panes;
    ecs::ResMut<ui::Asks> asks;
    std::optional<ecs::ResMut<chat::ChatLog>> log;
    std::optional<ecs::Res<engine::time::Time<>>> clock;
    static Screen from_params(ecs::ResMut<ui::Panes> panes, ecs::ResMut<ui::Asks> asks,
                              std::optional<ecs::ResMut<chat::ChatLog>> log,
                              std::optional<ecs::Res<engine::time::Time<>>> clock) {
        return {panes, asks, log, clock};
    }
};
void packets(ecs::MessageReader<online::NetEvent> events, ecs::ResMut<Messenger> messenger, Screen screen);
void social(ecs::MessageReader<social::Social> requests, Line line);

// [SECTION] Presses (clicks.cpp)

using ActButtons = ecs::Query<const engine::ui::Interaction, const Act, ecs::Changed<engine::ui::Interaction>>;
struct Typed {
    ecs::ResMut<ui::Fields> fields;
    std::optional<ecs::ResMut<ui::Asks>> asks;
    std::optional<ecs::Res<inventory::Inventory>> inventory;
    static Typed from_params(ecs::ResMut<ui::Fields> fields, std::optional<ecs::ResMut<ui::Asks>> asks,
                             std::optional<ecs::Res<inventory::Inventory>> inventory) {
        return {fields, asks, inventory};
    }
};
void clicks(ActButtons buttons, ecs::ResMut<Messenger> messenger, ecs::ResMut<ui::Panes> panes, Typed typed, Line line);
void answers(ecs::MessageReader<ui::Answer> answered, ecs::ResMut<Messenger> messenger, ecs::ResMut<ui::Panes> panes,
             Line line);

// [SECTION] Windows (window.cpp, letters.cpp)

// The old-skin frame with its title and the two title-bar boxes.
void frame(ui::Paint& p, ui::Box rect, std::string_view title, std::int32_t layer, bool resizable);
// An invisible button carrying `act`, 5 layers above `layer`.
engine::ecs::Entity hit(ui::Paint& p, ui::Box rect, Act act, std::int32_t layer);
void friends_window(ui::Paint& p, ui::Box r, const Messenger& m);
void add_window(ui::Paint& p, ui::Box r);
void write_window(ui::Paint& p, ui::Box r, const Messenger& m);
void read_window(ui::Paint& p, ui::Box r, const Messenger& m);
// Whether a window's nodes are drawn above the item pictures.
bool on_top(std::string_view window, const Messenger& m);

void build(ui::Canvas canvas, ecs::Res<ui::Panes> panes, ecs::Res<Messenger> messenger);
// The shown items of the letter windows into windows::Pictures.
void pictures(ecs::Res<Messenger> messenger, ecs::Res<ui::Panes> panes,
              std::optional<ecs::Res<inventory::Inventory>> inventory, std::optional<ecs::ResMut<windows::Pictures>> out);

void reset(ecs::ResMut<Messenger> messenger);

}  // namespace friends
