// The "Report a problem" window's systems (window.cpp) and its screenshot steps (shot.cpp),
// in the order the plug-in chains them while playing, and the delivery calls they make
// (deliver.cpp).
#pragma once

#include "bugreport/report.hpp"
#include "bugreport/snap.hpp"

#include "engine/ecs/commands.hpp"
#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keyboard.hpp"
#include "engine/render/image.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "ui/fields.hpp"
#include "ui/paint.hpp"

#include <mutex>

namespace chat {
struct ChatLog;
struct Said;
}
namespace dev {
struct Offscreen;
}
namespace hud {
struct Typing;
}
namespace menu {
struct Menu;
}
namespace ui {
struct Panes;
}

namespace bugreport {

// [SECTION] Components

struct Act {
    std::uint8_t which = 0;  // 0 Send, 1 Shot in 3 s
};
struct Hint {};
struct Back {};
struct Body {};

// [SECTION] Delivery (deliver.cpp)

// Saves the report's folder, says so in the chat, and posts it on a thread of its own.
void send_report(Report& report, std::string_view description, chat::ChatLog& chat);
// Starts a shot: the window closes while the step runs.
void step_aside(Report& report, ui::Panes& panes, Step shot);
// Startup: the queued reports of earlier runs go again (the newest five).
void retry_unsent();

// [SECTION] The captured picture

struct ShotSlot {
    std::mutex lock;
    std::optional<engine::render::Image> image;
};
inline ShotSlot SHOT;

// [SECTION] Systems

using Keys = engine::input::ButtonInput<engine::input::KeyCode>;
using RealTime = engine::time::Time<engine::time::Real>;

void ask(std::optional<engine::ecs::Res<Keys>> keys, std::optional<engine::ecs::Res<hud::Typing>> typing,
         engine::ecs::MessageReader<chat::Said> said, std::optional<engine::ecs::ResMut<menu::Menu>> menu,
         engine::ecs::ResMut<Report> report, engine::ecs::Res<Pos> pos, engine::ecs::ResMut<ui::Panes> panes,
         engine::ecs::ResMut<ui::Fields> fields);
void tick(engine::ecs::MessageReader<engine::input::KeyboardInput> presses, std::optional<engine::ecs::Res<Keys>> keys,
          std::optional<engine::ecs::Res<RealTime>> time, engine::ecs::ResMut<Report> report,
          engine::ecs::ResMut<ui::Panes> panes, std::optional<engine::ecs::Res<dev::Offscreen>> offscreen,
          engine::ecs::Commands commands);
void look(Snap snap, engine::ecs::ResMut<Report> report);
void collect(std::optional<engine::ecs::Res<RealTime>> time, engine::ecs::ResMut<Report> report,
             engine::ecs::ResMut<ui::Panes> panes, engine::ecs::ResMut<ui::Fields> fields, engine::ecs::Res<Pos> pos);
// What the window was last drawn with.
struct Drawn {
    std::optional<ui::Rect> rect;
    std::optional<std::uint64_t> taken_at;
    std::vector<std::string> summary;
    friend bool operator==(const Drawn&, const Drawn&) = default;
};
void build(ui::Canvas canvas, engine::ecs::Res<ui::Panes> panes, engine::ecs::Res<Report> report,
           engine::ecs::Res<ui::Fields> fields, engine::ecs::Local<Drawn> drawn);
using HintTexts = engine::ecs::Query<engine::ecs::Mut<engine::ui::Text>, engine::ecs::With<Hint>>;
using Shades = engine::ecs::Query<engine::ecs::Mut<engine::ui::BackgroundColor>, engine::ecs::With<Back>>;
void hint(engine::ecs::Res<ui::Fields> fields, HintTexts texts, Shades shades);
void banner(ui::Canvas canvas, engine::ecs::Res<Report> report, engine::ecs::Local<std::optional<int>> shown);
using NewBodies = engine::ecs::Query<engine::ecs::Mut<engine::ui::Node>, const engine::ecs::Children, engine::ecs::Added<Body>>;
using BodyKids = engine::ecs::Query<engine::ecs::Mut<engine::ui::Node>, engine::ecs::Without<Body>>;
void fit(NewBodies bodies, BodyKids kids);
using ActButtons = engine::ecs::Query<const engine::ui::Interaction, const Act, engine::ecs::Changed<engine::ui::Interaction>>;
void act(engine::ecs::MessageReader<ui::Submit> submits, engine::ecs::ResMut<ui::Fields> fields,
         engine::ecs::ResMut<ui::Panes> panes, engine::ecs::ResMut<Pos> pos, engine::ecs::ResMut<Report> report,
         ActButtons buttons, std::optional<engine::ecs::ResMut<chat::ChatLog>> chat);
// Update, every screen: one chat line per delivery outcome.
void tell(std::optional<engine::ecs::ResMut<chat::ChatLog>> chat);
// On leaving the world.
void reset(engine::ecs::ResMut<Report> report);

// The observer of the shot's capture.
void shot_captured(engine::render::Image image, bool linear);

}  // namespace bugreport
