// The wiki look-up: what lies under the pointer (wiki::target, with the ground ray, the 3 x 3
// candidates and the big bodies), the keys, buttons and clicks of the look-up mode, the
// highlight through the fighting code's hover marks, and the hint that follows the pointer.
// Plug-in: wiki/plugin.hpp; the vocabulary (Thing, Under, Lookup) is vocab/wiki.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/ecs/commands.hpp"
#include "engine/ecs/hierarchy.hpp"
#include "engine/ecs/messages.hpp"
#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keyboard.hpp"
#include "engine/input/mouse.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/components.hpp"
#include "engine/render/lines.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/quality/picture.hpp"
#include "vocab/wiki/letter.hpp"
#include "vocab/wiki/under.hpp"

namespace chat {
struct ChatLog;
}
namespace combat {
struct Hovered;
}
namespace drops {
struct Drop;
struct HoveredDrop;
}  // namespace drops
namespace mapview {
struct Served;
}
namespace menu {
struct Menu;
}
namespace player {
struct OrbitCam;
struct Player;
struct Press;
}  // namespace player
namespace siege_war {
struct Siege;
}
namespace ui {
struct Panes;
struct CursorOverride;
}  // namespace ui
namespace windows {
struct ItemView;
struct Open;
struct Pictures;
struct PointerOverUi;
}  // namespace windows
namespace world {
struct Map;
}
namespace guild {
struct Guild;
}
namespace hud {
struct Stats;
}
namespace vorn {
struct Terrain;
}

namespace wiki {

// [SECTION] What lies under the pointer

struct Spot {
    struct Screen {
        hud::Virt rect;
        friend bool operator==(const Screen&, const Screen&) = default;
    };
    struct Tile {
        glm::ivec2 tile{0};
        friend bool operator==(const Tile&, const Tile&) = default;
    };
    std::variant<Screen, Tile> at;
    friend bool operator==(const Spot&, const Spot&) = default;
};

struct Target {
    std::string label;
    std::optional<Thing> thing;
    glm::ivec2 offset{0};  // the chosen object's tile minus the ground tile
    Spot spot;
    bool has_page = false;
    bool name_on_screen = false;
    friend bool operator==(const Target&, const Target&) = default;
};

// One actor or drop in view, as the look-up sees it (map frame: x, y on the ground, z up).
struct ActorAt {
    engine::ecs::Entity entity;
    const actors::Actor* actor = nullptr;
    glm::vec3 at{0};
    float scale = 1;  // the body's first scale component
};
struct DropAt {
    engine::ecs::Entity entity;
    const drops::Drop* drop = nullptr;
};

// The pick's choice: an actor or a drop (indexes into the lists), or nothing.
struct Choice {
    std::optional<std::size_t> actor, drop;
};

// The ground tile the ray (map frame) meets: samples 20 units apart, 1000 of them.
std::optional<glm::ivec2> ground_tile(const engine::render::Ray& ray, const vorn::Terrain& terrain);
// The best actor and drop in the 3 x 3 tiles around `ground`, and which of them is the candidate.
Choice pick3(glm::ivec2 ground, const std::vector<ActorAt>& actors, const std::vector<DropAt>& drops);
// The big body (scale above 1.05) the ray enters first; players, the dead and traps left out.
std::optional<std::size_t> body_under(const engine::render::Ray& ray, const std::vector<ActorAt>& actors, bool crown_open);
// The candidate on the ground tile, else the body, else the candidate (with its debug line).
Choice prefer_body(glm::ivec2 ground, const Choice& candidate, std::optional<std::size_t> body,
                   const std::vector<ActorAt>& actors);
// The target of an item shown at `spot`.
Target item_target(const items::Item& item, Spot spot);
// The outline of a tile shrunk by `inset` and draped on the ground: 17 map-frame points, 6 up.
std::vector<glm::vec3> tile_outline_in(float inset, glm::ivec2 tile, const vorn::Terrain& terrain);

// Everything wiki::target reads, gathered once per system run.
struct Scene {
    glm::vec2 pointer{0};                       // virtual
    std::optional<engine::render::Ray> ray;     // map frame; none without a cursor or camera
    const world::Map* map = nullptr;
    const Under* under = nullptr;
    const windows::Pictures* pictures = nullptr;
    const combat::Hovered* hovered = nullptr;
    const mapview::Served* served = nullptr;
    const ui::Panes* panes = nullptr;
    const windows::Open* open = nullptr;
    bool crown_open = false;
    std::vector<ActorAt> actors;
    std::vector<DropAt> drops;
};
std::optional<Target> target(const Scene& scene);
// The world half (the chosen actor or drop) that both the target and the highlight use.
std::optional<std::pair<glm::ivec2, Choice>> world_choice(const Scene& scene);

// [SECTION] Nodes and messages

// The two nodes of the look-up hint.
struct HintBox {};
struct HintText {};

inline constexpr std::string_view EYE_CURSOR = "CursorEye.ozt";

// [SECTION] Systems

using Win = engine::ecs::Single<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>>;
using Cams = engine::ecs::Query<const engine::render::Transform, const engine::render::Projection,
                                engine::ecs::With<player::OrbitCam>>;
using ActorQuery = engine::ecs::Query<engine::ecs::Entity, const actors::Actor, const engine::render::Transform>;
using DropQuery = engine::ecs::Query<engine::ecs::Entity, const drops::Drop>;

// What the pointer systems read to build a Scene.
struct SceneIn {
    std::optional<Win> window;
    std::optional<engine::ecs::Res<hud::Display>> display;
    Cams cams;
    std::optional<engine::ecs::Res<world::Map>> map;
    std::optional<engine::ecs::Res<Under>> under;
    std::optional<engine::ecs::Res<windows::Pictures>> pictures;
    std::optional<engine::ecs::Res<mapview::Served>> served;
    std::optional<engine::ecs::Res<ui::Panes>> panes;
    std::optional<engine::ecs::Res<windows::Open>> open;
    std::optional<engine::ecs::Res<siege_war::Siege>> siege;
    ActorQuery actors;
    DropQuery drops;
    static SceneIn from_params(std::optional<Win> window, std::optional<engine::ecs::Res<hud::Display>> display, Cams cams,
                               std::optional<engine::ecs::Res<world::Map>> map, std::optional<engine::ecs::Res<Under>> under,
                               std::optional<engine::ecs::Res<windows::Pictures>> pictures,
                               std::optional<engine::ecs::Res<mapview::Served>> served,
                               std::optional<engine::ecs::Res<ui::Panes>> panes,
                               std::optional<engine::ecs::Res<windows::Open>> open,
                               std::optional<engine::ecs::Res<siege_war::Siege>> siege, ActorQuery actors, DropQuery drops) {
        return {window, display, cams, map, under, pictures, served, panes, open, siege, actors, drops};
    }
};
// The scene under the pointer; none when the pointer is outside the window or, unless
// `beside_bar`, on the strip beside the bar. `hovered` is read separately (the highlight writes it).
std::optional<Scene> scene_of(SceneIn& in, const combat::Hovered* hovered, bool beside_bar = false);

// PreUpdate, before pick: Escape disarms and is consumed.
void cancel_key(engine::ecs::ResMut<engine::input::ButtonInput<engine::input::KeyCode>> keys,
                std::optional<engine::ecs::Res<hud::Typing>> typing, engine::ecs::ResMut<Lookup> lookup);

struct PickOut {
    engine::ecs::ResMut<engine::input::ButtonInput<engine::input::MouseButton>> mouse;
    engine::ecs::ResMut<Lookup> lookup;
    std::optional<engine::ecs::ResMut<player::Press>> press;
    std::optional<engine::ecs::ResMut<chat::ChatLog>> log;
    engine::ecs::MessageWriter<ShowCard> cards;
    std::optional<engine::ecs::Res<menu::Menu>> menu;  // the share tag
    static PickOut from_params(engine::ecs::ResMut<engine::input::ButtonInput<engine::input::MouseButton>> mouse,
                               engine::ecs::ResMut<Lookup> lookup, std::optional<engine::ecs::ResMut<player::Press>> press,
                               std::optional<engine::ecs::ResMut<chat::ChatLog>> log, engine::ecs::MessageWriter<ShowCard> cards,
                               std::optional<engine::ecs::Res<menu::Menu>> menu) {
        return {mouse, lookup, press, log, cards, menu};
    }
};
struct Tap {
    glm::vec2 at{0};
    float time = 0;
};
// PreUpdate: the look-up click.
void pick(SceneIn in, PickOut out, std::optional<engine::ecs::Res<windows::PointerOverUi>> over,
          std::optional<engine::ecs::Res<combat::Hovered>> hovered, std::optional<engine::ecs::Res<guild::Guild>> guild,
          std::optional<engine::ecs::Res<hud::Stats>> stats, engine::ecs::Res<engine::time::Time<>> time,
          engine::ecs::Local<std::optional<Tap>> memory);
// PreUpdate, after the hover systems: what a click would take gets the hover marks.
void light(SceneIn in, engine::ecs::Res<Lookup> lookup, std::optional<engine::ecs::Res<windows::PointerOverUi>> over,
           engine::ecs::ResMut<combat::Hovered> hovered, engine::ecs::ResMut<drops::HoveredDrop> drop);

using WikiButtons = engine::ecs::Query<const engine::ui::Interaction, engine::ecs::With<WikiButton>,
                                       engine::ecs::Changed<engine::ui::Interaction>>;
using LookUpButtons = engine::ecs::Query<const engine::ui::Interaction, engine::ecs::With<LookUpButton>,
                                         engine::ecs::Changed<engine::ui::Interaction>>;
// Update: the buttons, N, the right click and the cursor picture.
// The letter-read window's wiki button: the letters page of that letter.
void letters(engine::ecs::MessageReader<OpenLetter> asked, std::optional<engine::ecs::Res<menu::Menu>> menu,
             std::optional<engine::ecs::ResMut<chat::ChatLog>> log);
void press(WikiButtons wiki_buttons, LookUpButtons look_buttons,
           engine::ecs::Res<engine::input::ButtonInput<engine::input::KeyCode>> keys,
           engine::ecs::Res<engine::input::ButtonInput<engine::input::MouseButton>> mouse,
           std::optional<engine::ecs::Res<hud::Typing>> typing, std::optional<engine::ecs::Res<menu::Menu>> menu,
           engine::ecs::ResMut<Lookup> lookup, std::optional<engine::ecs::ResMut<ui::CursorOverride>> cursor,
           std::optional<engine::ecs::ResMut<chat::ChatLog>> log);

struct HintMemory {
    std::string text, label;
    bool has_page = false;
};
using BoxNodes = engine::ecs::Query<engine::ecs::Mut<hud::Virt>, engine::ecs::Mut<engine::ui::BorderColor>,
                                    engine::ecs::Mut<engine::render::Visibility>, engine::ecs::With<HintBox>>;
using TextNodes = engine::ecs::Query<engine::ecs::Mut<hud::Virt>, engine::ecs::Mut<engine::ui::Text>,
                                     engine::ecs::Mut<engine::ui::TextColor>, engine::ecs::Mut<engine::render::Visibility>,
                                     engine::ecs::With<HintText>, engine::ecs::Without<HintBox>>;
using Roots = engine::ecs::Query<const engine::render::GlobalTransform>;
// Update, after press: the hint box or ground outlines and the hint text.
void hover(SceneIn in, engine::ecs::Res<Lookup> lookup, std::optional<engine::ecs::Res<combat::Hovered>> hovered,
           BoxNodes boxes, TextNodes texts, Roots roots, std::optional<engine::ecs::ResMut<engine::render::Lines>> lines,
           engine::ecs::Local<std::optional<HintMemory>> memory);
// On entering play: the two hidden hint nodes.
void spawn_hint(engine::ecs::Commands commands);
// On leaving play: disarmed, the eye cursor removed, the hint nodes gone.
using HintNodes = engine::ecs::Query<engine::ecs::Entity, engine::ecs::Or<engine::ecs::With<HintBox>, engine::ecs::With<HintText>>>;
void clean_up(engine::ecs::Commands commands, engine::ecs::ResMut<Lookup> lookup,
              std::optional<engine::ecs::ResMut<ui::CursorOverride>> cursor, HintNodes nodes);
// Update, under VORN_HIDE_HERO: the hero and the whole interface hidden: the root UI nodes and
// the item models drawn in the interface (the windows' and the quick potions' pictures, whose
// holders the windows show and hide themselves, so their models are hidden). A root node that
// has no visibility of its own (many HUD pieces show by their display alone) is given a hidden one.
// The world's picture node (a lowered 3D resolution) is a UI root but not interface: left shown.
using HideTargets = engine::ecs::Query<engine::ecs::Mut<engine::render::Visibility>, engine::ecs::Has<player::Player>,
                                       engine::ecs::Opt<const engine::ecs::ChildOf>, engine::ecs::Has<engine::ui::Node>,
                                       engine::ecs::Without<quality::WorldPicture>>;
using BareRoots = engine::ecs::Query<engine::ecs::Entity, engine::ecs::With<engine::ui::Node>,
                                     engine::ecs::Without<engine::ecs::ChildOf>, engine::ecs::Without<engine::render::Visibility>,
                                     engine::ecs::Without<quality::WorldPicture>>;
using ItemPictures = engine::ecs::Query<engine::ecs::Entity, engine::ecs::With<windows::ItemView>>;
void hide_hero(engine::ecs::Commands commands, HideTargets targets, BareRoots bare, ItemPictures pictures,
               engine::ecs::Local<bool> once);
// The run condition of hide_hero: VORN_HIDE_HERO is exactly "1" or "hud".
bool hide_hero_wanted();

// The estimated width of a text in virtual pixels (Helvetica advance widths at size 10).
float text_width(std::string_view text);

}  // namespace wiki
