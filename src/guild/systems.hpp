// The guild plug-in's systems, in the order guild::GuildPlugin registers them, with the
// parameter groups they share. For the plug-in and the module's tests.
#pragma once

#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "assets/animated.hpp"
#include "assets/loader.hpp"
#include "chat/chat.hpp"
#include "engine/ecs/system.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keyboard.hpp"
#include "engine/input/mouse.hpp"
#include "engine/render/components.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/components.hpp"
#include "engine/window/window.hpp"
#include "guild/guild.hpp"
#include "phone_app/keys.hpp"
#include "social/social.hpp"
#include "ui/asks.hpp"
#include "ui/fields.hpp"
#include "ui/paint.hpp"
#include "ui/panes.hpp"
#include "ui/ui.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/online/online.hpp"
#include "vocab/player/player.hpp"
#include "vocab/windows/windows.hpp"
#include "vocab/world/map.hpp"
#include "vocab/world/world.hpp"

namespace guild {

namespace ecs = engine::ecs;

// [SECTION] Components and kept state

// A mark plate on a character: the guild whose mark it shows.
struct BodyMark {
    std::uint32_t number = 0;
};

// The plates' shared mesh and a material per mark picture.
// A character that may wear a guild mark this frame.
struct MarkWearer {
    ecs::Entity entity;
    std::optional<std::uint32_t> number;
    const assets::Animated* anim = nullptr;
    const engine::render::Transform* at = nullptr;
    const net::WornSet* look = nullptr;
    bool wearing = false;  // shows its guild's plate this frame
};

// A plate drawn last frame, as body_marks finds it.
struct WornPlate {
    ecs::Entity owner, plate;
    std::uint32_t number = 0;
    ecs::Mut<engine::render::Transform> at;
    ecs::Mut<engine::render::MeshMaterial3d> material;
};

// Kept by body_marks. The lists are this frame's, in the room of the last; they point into the
// frame's components and are cleared before the system returns.
struct MarkLooks {
    std::optional<engine::asset::Handle<engine::render::Mesh>> mesh;
    std::unordered_map<Picture, engine::asset::Handle<engine::render::StandardMaterial>> materials;
    std::vector<MarkWearer> wearers;  // by entity
    std::vector<WornPlate> plates;    // by owner, then plate
    std::vector<glm::mat4> bones;     // the pose of the wearer at hand
};

using Line = std::optional<ecs::Res<online::Server>>;
using Clock = std::optional<ecs::Res<engine::time::Time<>>>;
using Hero = ecs::Query<ecs::Mut<player::Player>, const engine::render::Transform, ecs::Mut<assets::Animated>>;

// The line when one is open; frames sent through it are dropped while it is down.
net::Net* line_of(const Line& line);
// The name of the player in view under `key`, else "#" and the key.
std::string actor_name(const ecs::Query<const actors::Actor>& actors, std::uint16_t key);

// [SECTION] Server frames, requests and answers

struct Incoming {
    ecs::MessageReader<online::NetEvent> events;
    ecs::MessageReader<world::MapSwitched> switched;
    ecs::Query<const actors::Actor> actors;
    Clock clock;
    Line line;
    static Incoming from_params(ecs::MessageReader<online::NetEvent> events, ecs::MessageReader<world::MapSwitched> switched,
                                ecs::Query<const actors::Actor> actors, Clock clock, Line line) {
        return {events, switched, actors, clock, line};
    }
};
struct Shown {
    ecs::ResMut<ui::Panes> panes;
    ecs::ResMut<ui::Asks> asks;
    std::optional<ecs::ResMut<chat::ChatLog>> log;
    std::optional<ecs::ResMut<chat::Notices>> notices;
    ecs::ResMut<Maker> maker;
    static Shown from_params(ecs::ResMut<ui::Panes> panes, ecs::ResMut<ui::Asks> asks,
                             std::optional<ecs::ResMut<chat::ChatLog>> log,
                             std::optional<ecs::ResMut<chat::Notices>> notices, ecs::ResMut<Maker> maker) {
        return {panes, asks, log, notices, maker};
    }
};
void on_server(Incoming in, ecs::ResMut<Guild> guild, Shown shown, ecs::ResMut<assets::Images> images, Hero hero,
               ecs::Local<Guild> work);

struct HeroTiles {
    ecs::Query<ecs::Mut<player::Player>, ecs::Mut<assets::Animated>> hero;
    ecs::Query<const actors::Actor> actors;
    static HeroTiles from_params(ecs::Query<ecs::Mut<player::Player>, ecs::Mut<assets::Animated>> hero,
                                 ecs::Query<const actors::Actor> actors) {
        return {hero, actors};
    }
};
void social(ecs::MessageReader<social::Social> requests, std::optional<ecs::Res<hud::Stats>> stats, HeroTiles tiles,
            Line line);
void answers(ecs::MessageReader<ui::Answer> answered, ecs::ResMut<Guild> guild, ecs::ResMut<ui::Panes> panes,
             ecs::ResMut<FocusNext> focus, Line line);
// Opens the security code prompt with the caret in its field.
void open_code(ui::Panes& panes, FocusNext& focus);
// Sends the kick or disband request with the typed code and closes the prompt.
void send_code(const Guild& guild, ui::Fields& fields, ui::Panes& panes, net::Net* net);
void submit(ecs::MessageReader<ui::Submit> submitted, ecs::Res<Guild> guild, ecs::ResMut<ui::Fields> fields,
            ecs::ResMut<ui::Panes> panes, Line line);

// [SECTION] Guild window (window.cpp)

using Keys = ecs::Res<engine::input::ButtonInput<engine::input::KeyCode>>;
void keys(Keys pressed, std::optional<ecs::Res<hud::Typing>> typing, std::optional<ecs::Res<menu::Menu>> menu,
          ecs::ResMut<ui::Panes> panes, ecs::ResMut<Guild> guild, Line line, ecs::Local<bool> was_open);

using Presses = ecs::Query<const engine::ui::Interaction, const Btn, ecs::Changed<engine::ui::Interaction>>;
struct Pressing {
    ecs::ResMut<ui::Panes> panes;
    ecs::ResMut<ui::Asks> asks;
    ecs::ResMut<ui::Fields> fields;
    ecs::ResMut<FocusNext> focus;
    std::optional<ecs::Res<hud::Stats>> stats;
    static Pressing from_params(ecs::ResMut<ui::Panes> panes, ecs::ResMut<ui::Asks> asks, ecs::ResMut<ui::Fields> fields,
                                ecs::ResMut<FocusNext> focus, std::optional<ecs::Res<hud::Stats>> stats) {
        return {panes, asks, fields, focus, stats};
    }
};
void buttons(Presses presses, ecs::ResMut<Guild> guild, ecs::ResMut<Maker> maker, Pressing p,
             ecs::ResMut<assets::Images> images, Line line);
// What one press does; the first pressed button of a frame is handled.
void press(const Btn& b, Guild& g, Maker& maker, Pressing& p, assets::Images& images, net::Net* net);

using PrimaryWindow = ecs::Query<const engine::window::Window, ecs::With<engine::window::PrimaryWindow>>;
void wheel(ecs::MessageReader<engine::input::MouseWheel> wheels, ecs::MessageReader<ui::ScrollTo> scrolls,
           PrimaryWindow windows, std::optional<ecs::Res<hud::Display>> display, ecs::Res<ui::Panes> panes,
           ecs::ResMut<Guild> guild);

struct DrawWorld {
    ecs::Res<ui::Panes> panes;
    ecs::Res<Guild> guild;
    ecs::Res<Maker> maker;
    std::optional<ecs::Res<Blank>> blank;
    std::optional<ecs::Res<hud::Stats>> stats;
    std::optional<ecs::Res<ui::Fields>> fields;
    static DrawWorld from_params(ecs::Res<ui::Panes> panes, ecs::Res<Guild> guild, ecs::Res<Maker> maker,
                                 std::optional<ecs::Res<Blank>> blank, std::optional<ecs::Res<hud::Stats>> stats,
                                 std::optional<ecs::Res<ui::Fields>> fields) {
        return {panes, guild, maker, blank, stats, fields};
    }
};
void draw(ui::Canvas canvas, DrawWorld world, ecs::Local<std::optional<std::uint8_t>> step);

// Drawing shared by the guild windows: a transparent press area, an item-table frame, a
// message box of `lines` lines (its bottom's y), a mark picture.
using ui::Paint;
void hit(ui::Paint& p, ui::Box rect, Btn b);
void table(ui::Paint& p, ui::Box rect, std::int32_t z);
float msgbox(ui::Paint& p, int lines);
ecs::Entity picture(ui::Paint& p, Picture image, ui::Box rect, std::int32_t z);
engine::ui::ImageNode image_node(Picture image);
void maker_window(ui::Paint& p, float x, const DrawWorld& w);
void maker_press(const Btn& b, Maker& maker, Pressing& p, assets::Images& images, net::Net* net);

// [SECTION] Guild maker (maker.cpp)

void blank(ecs::Commands commands, ecs::ResMut<assets::Images> images);
struct Demoing {
    bool done = false;
    std::optional<float> first;
};
void demo_maker(Clock clock, ecs::ResMut<Maker> maker, ecs::ResMut<ui::Fields> fields, ecs::ResMut<ui::Panes> panes,
                ecs::ResMut<assets::Images> images, ecs::Local<Demoing> state);
void master_closes(ecs::ResMut<ui::Panes> panes, std::optional<ecs::Res<windows::Open>> open, ecs::ResMut<Maker> maker,
                   ecs::ResMut<ui::Fields> fields, Line line, ecs::Local<bool> was_open);
using Mouse = ecs::Res<engine::input::ButtonInput<engine::input::MouseButton>>;
void editor(Mouse mouse, PrimaryWindow windows, std::optional<ecs::Res<hud::Display>> display, ecs::Res<ui::Panes> panes,
            ecs::ResMut<Maker> maker, ecs::Local<bool> stroke);
void focus_next(Mouse mouse, ecs::ResMut<FocusNext> focus, ecs::ResMut<ui::Fields> fields,
                std::optional<ecs::ResMut<phone_app::Asks>> keyboard);
using Swatches = ecs::Query<const Swatch, ecs::Mut<engine::ui::BackgroundColor>, ecs::Mut<engine::ui::ImageNode>>;
void swatches(ecs::Res<Maker> maker, Swatches squares, ecs::Query<ecs::Entity, ecs::Added<Swatch>> added);

// [SECTION] War and marks

void war_targets(ecs::Res<Guild> guild, ecs::Query<ecs::Mut<actors::Actor>> actors,
                 ecs::Local<std::unordered_set<std::uint16_t>> marked);

struct Wearers {
    ecs::Query<ecs::Entity, const actors::Actor, const assets::Animated, const engine::render::Transform> actors;
    ecs::Query<ecs::Entity, const player::Player, const assets::Animated, const engine::render::Transform> hero;
    static Wearers from_params(
        ecs::Query<ecs::Entity, const actors::Actor, const assets::Animated, const engine::render::Transform> actors,
        ecs::Query<ecs::Entity, const player::Player, const assets::Animated, const engine::render::Transform> hero) {
        return {actors, hero};
    }
};
using Plates = ecs::Query<ecs::Entity, const BodyMark, const ecs::ChildOf, ecs::Mut<engine::render::Transform>,
                          ecs::Mut<engine::render::MeshMaterial3d>>;
void body_marks(ecs::Commands commands, ecs::Res<Guild> guild, std::optional<ecs::Res<world::Map>> map, Wearers wearers,
                Plates plates, assets::Loader loader, ecs::Local<MarkLooks> looks);
// The plate's transform relative to its character, from bone 26's matrix.
engine::render::Transform plate_at(const glm::mat4& bone, float yaw, float depth);
// The plate's corners: (positions, normals, uvs), front then back, 12 vertices.
struct PlateMesh {
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs;
};
PlateMesh plane();

// [SECTION] Reset

void reset(ecs::ResMut<Guild> guild, ecs::ResMut<Maker> maker, std::optional<ecs::ResMut<assets::Images>> images);

}  // namespace guild
