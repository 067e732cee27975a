// The pings' systems in the order of their Update chain: world_click (alt+click on the
// ground), dev (the VORN_PINGS script), send (requests to marks and party chat lines, the
// hero's pin kept announced), receive (party members' tag lines), draw (the ground marks) and
// arrows (the edge arrows); and reset on leaving play. Private to the module: its plug-in
// registers them, its tests call them through an app.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "assets/loader.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/chord.hpp"
#include "engine/input/keyboard.hpp"
#include "engine/input/mouse.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/components.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "combat/hovered.hpp"
#include "drops/drops.hpp"
#include "pings/pure.hpp"
#include "ui/panes.hpp"
#include "vocab/audio/sfx.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/online/online.hpp"
#include "vocab/party/party.hpp"
#include "vocab/pings/pings.hpp"
#include "vocab/player/player.hpp"
#include "vocab/windows/windows.hpp"
#include "vocab/world/map.hpp"

namespace pings {

using engine::ecs::Commands;
using engine::ecs::Entity;
using engine::ecs::Local;
using engine::ecs::MessageReader;
using engine::ecs::MessageWriter;
using engine::ecs::Mut;
using engine::ecs::Query;
using engine::ecs::Res;
using engine::ecs::ResMut;
using engine::ecs::With;
using engine::ecs::Without;
using Clock = engine::time::Time<>;
using PrimaryWindow = Query<const engine::window::Window, With<engine::window::PrimaryWindow>>;
using HeroQuery = Query<const player::Player>;
using Cams = Query<const engine::render::Transform, const engine::render::Projection, With<player::OrbitCam>>;

// The world map window's pane id; no arrows while it is open.
inline constexpr std::string_view MAP_PANE = "map";

// [SECTION] Components

// One layer entity of a ground mark.
struct LayerPart {
    Entity entity;
    engine::asset::Handle<engine::render::Mesh> mesh;
    engine::asset::Handle<engine::render::StandardMaterial> material;
};
// Component: one entity per mark on show.
struct WorldMark {
    std::string who;
    std::int32_t at_ms = 0;          // the mark's time in milliseconds, truncated
    std::vector<LayerPart> layers;   // in the look table's order
    Entity label;                    // the name tag
    std::int32_t x = 0, y = 0;       // the tile
};
// Component: the arrow node of a pin out of view.
struct EdgeArrow {
    std::string who;
    std::int32_t at_ms = 0;
    Entity label;
};
// Markers: a ground mark's layer, its name tag, an arrow's tag.
struct MarkLayer {};
struct MarkTag {};
struct ArrowTag {};

// The milliseconds of a clock time, as marks are matched by.
std::int32_t at_ms(float at);

// What the screen gives this frame: the window, its HUD scale and playfield bottom, and the
// orbit camera's projection into it.
struct View {
    const engine::window::Window* window = nullptr;
    float s = 1;   // the HUD scale
    float w = 0;   // logical window width
    float b = 0;   // window row of the HUD's virtual line 430
    glm::mat4 proj{1.0f}, cam{1.0f};
    glm::quat cam_rotation{1, 0, 0, 0};
    // Where a map point lands in the window; none behind the camera.
    std::optional<glm::vec2> project(glm::vec3 p) const;
};
std::optional<View> view_of(const PrimaryWindow& windows, const std::optional<Res<hud::Display>>& display,
                            const Cams& cams);

// The party's names in list order.
std::vector<std::string> names_of(const std::optional<Res<party::Party>>& party);

// [SECTION] Input

struct ClickSense {
    Res<engine::input::ButtonInput<engine::input::KeyCode>> keys;
    Res<engine::input::ButtonInput<engine::input::MouseButton>> buttons;
    std::optional<Res<windows::PointerOverUi>> over_ui;
    std::optional<Res<combat::Hovered>> hovered;
    std::optional<Res<drops::HoveredDrop>> drop;
    PrimaryWindow windows;
    Cams cams;
    std::optional<Res<engine::input::ClickModifiers>> clicks;  // the Alt that went with a click
    static ClickSense from_params(Res<engine::input::ButtonInput<engine::input::KeyCode>> keys,
                                  Res<engine::input::ButtonInput<engine::input::MouseButton>> buttons,
                                  std::optional<Res<windows::PointerOverUi>> over_ui,
                                  std::optional<Res<combat::Hovered>> hovered,
                                  std::optional<Res<drops::HoveredDrop>> drop, PrimaryWindow windows, Cams cams,
                                  std::optional<Res<engine::input::ClickModifiers>> clicks) {
        return {keys, buttons, over_ui, hovered, drop, windows, cams, clicks};
    }
};
void world_click(ClickSense sense, HeroQuery hero, Res<world::Map> map, MessageWriter<Place> places);

void dev(Res<Clock> clock, Res<Marks> marks, std::optional<Res<hud::Stats>> stats, HeroQuery hero,
         MessageWriter<Place> places, Local<std::size_t> next);

// [SECTION] Sending and receiving

struct Line {
    Res<Clock> clock;
    Res<world::Map> map;
    std::optional<Res<hud::Stats>> stats;
    std::optional<Res<party::Party>> party;
    std::optional<Res<online::Server>> server;
    static Line from_params(Res<Clock> clock, Res<world::Map> map, std::optional<Res<hud::Stats>> stats,
                            std::optional<Res<party::Party>> party, std::optional<Res<online::Server>> server) {
        return {clock, map, stats, party, server};
    }
};
void send(Line line, ResMut<Marks> marks, MessageReader<Place> places, MessageWriter<audio::Sfx> sfx,
          Local<std::vector<std::string>> seen);
void receive(Line line, ResMut<Marks> marks, MessageReader<online::NetEvent> events, MessageWriter<audio::Sfx> sfx);

// [SECTION] Ground marks

struct Scene {
    Res<Clock> clock;
    Res<world::Map> map;
    Res<Marks> marks;
    std::optional<Res<party::Party>> party;
    std::optional<Res<hud::Stats>> stats;
    std::optional<Res<hud::Display>> display;
    HeroQuery hero;
    PrimaryWindow windows;
    Cams cams;
    static Scene from_params(Res<Clock> clock, Res<world::Map> map, Res<Marks> marks,
                             std::optional<Res<party::Party>> party, std::optional<Res<hud::Stats>> stats,
                             std::optional<Res<hud::Display>> display, HeroQuery hero, PrimaryWindow windows,
                             Cams cams) {
        return {clock, map, marks, party, stats, display, hero, windows, cams};
    }
};
using MarksQuery = Query<Entity, const WorldMark>;
using Layers = Query<Mut<engine::render::Transform>, Mut<engine::render::Visibility>, With<MarkLayer>>;
using Tags = Query<Mut<engine::ui::Node>, Mut<engine::ui::Text>, Mut<engine::ui::TextFont>, Mut<engine::ui::TextColor>,
                   Mut<engine::ui::BorderColor>, Mut<engine::render::Visibility>, const engine::ui::ComputedNode,
                   With<MarkTag>>;
void draw(Commands commands, Scene scene, assets::Loader loader, MarksQuery shown, Layers layers, Tags tags);

// [SECTION] Edge arrows

struct ArrowsKept {
    std::optional<engine::asset::Handle<engine::render::Image>> picture;
    std::map<std::string, bool> drawn;  // sender: its arrow was drawn last frame
};
using Arrows = Query<Entity, const EdgeArrow, Mut<engine::ui::Node>, Mut<engine::ui::UiTransform>,
                     Mut<engine::render::Visibility>, Without<ArrowTag>>;
using ArrowTags = Query<Mut<engine::ui::Node>, Mut<engine::ui::Text>, Mut<engine::ui::TextFont>,
                        Mut<engine::ui::BorderColor>, Mut<engine::render::Visibility>, const engine::ui::ComputedNode,
                        With<ArrowTag>, Without<EdgeArrow>>;
void arrows(Commands commands, Scene scene, Res<ui::Panes> panes, ResMut<assets::Images> images, Arrows shown,
            ArrowTags tags, Local<ArrowsKept> kept);

// [SECTION] Reset

void reset(Commands commands, ResMut<Marks> marks, Query<Entity, const WorldMark> ground,
           Query<Entity, const EdgeArrow> edge, ResMut<assets::Meshes> meshes, ResMut<assets::Materials> materials);

}  // namespace pings
