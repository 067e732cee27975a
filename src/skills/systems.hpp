// The skills' systems: casting the hero's aim (cast), following the server's skill list and
// bar (track), the hero's own cast echoes (echo), the bar, the list, the greyed skills and
// cooldowns, the saved bar, the tooltip and the reset on leaving the game (reset).
// The plug-in (plugin.hpp) puts them in their schedules.
#pragma once

#include <optional>
#include <string_view>

#include "assets/animated.hpp"
#include "assets/loader.hpp"
#include "engine/app/fwd.hpp"
#include "engine/app/state.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keyboard.hpp"
#include "engine/input/mouse.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/node.hpp"
#include "engine/window/window.hpp"
#include "pet/pet.hpp"
#include "skills/bar.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/wiki/under.hpp"
#include "combat/arrow.hpp"
#include "combat/pacing.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "hud/parts.hpp"
#include "inventory/track.hpp"
#include "vocab/siege_war/siege_war.hpp"
#include "skills/book.hpp"
#include "skills/skills.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/audio/sfx.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/online/online.hpp"
#include "vocab/party/party.hpp"
#include "vocab/player/player.hpp"
#include "vocab/player/rtt.hpp"
#include "vocab/world/map.hpp"
#include "vocab/world/world.hpp"

namespace skills {

using HeroQuery = engine::ecs::Query<engine::ecs::Entity, engine::ecs::Mut<player::Player>, const engine::render::Transform,
                                     engine::ecs::Mut<assets::Animated>, engine::ecs::Without<actors::Actor>>;
using ActorQuery = engine::ecs::Query<engine::ecs::Entity, const actors::Actor, const engine::render::Transform>;

// What casting reads.
struct CastIn {
    std::optional<engine::ecs::Res<engine::time::Time<>>> time;
    std::optional<engine::ecs::Res<online::Server>> server;
    std::optional<engine::ecs::Res<hud::Stats>> stats;
    std::optional<engine::ecs::Res<actors::Actors>> ids;
    std::optional<engine::ecs::Res<party::Party>> party;
    std::optional<engine::ecs::Res<siege_war::Siege>> siege;
    std::optional<engine::ecs::Res<player::Rtt>> rtt;
    std::optional<engine::ecs::Res<menu::Menu>> menu;
    static CastIn from_params(std::optional<engine::ecs::Res<engine::time::Time<>>> time,
                              std::optional<engine::ecs::Res<online::Server>> server,
                              std::optional<engine::ecs::Res<hud::Stats>> stats,
                              std::optional<engine::ecs::Res<actors::Actors>> ids,
                              std::optional<engine::ecs::Res<party::Party>> party,
                              std::optional<engine::ecs::Res<siege_war::Siege>> siege,
                              std::optional<engine::ecs::Res<player::Rtt>> rtt,
                              std::optional<engine::ecs::Res<menu::Menu>> menu) {
        return {time, server, stats, ids, party, siege, rtt, menu};
    }
};

// What casting writes besides the hero.
struct CastOut {
    engine::ecs::ResMut<Skills> skills;
    engine::ecs::ResMut<combat::Tokens> tokens;
    engine::ecs::ResMut<effects::Roll> roll;
    std::optional<engine::ecs::ResMut<inventory::Inventory>> inventory;
    std::optional<engine::ecs::ResMut<inventory::Drinks>> drinks;
    std::optional<engine::ecs::ResMut<chat::ChatLog>> chat;
    std::optional<engine::ecs::ResMut<combat::Quiver>> quiver;
    std::optional<engine::ecs::ResMut<hud::Casting>> casting;
    static CastOut from_params(engine::ecs::ResMut<Skills> skills, engine::ecs::ResMut<combat::Tokens> tokens,
                               engine::ecs::ResMut<effects::Roll> roll,
                               std::optional<engine::ecs::ResMut<inventory::Inventory>> inventory,
                               std::optional<engine::ecs::ResMut<inventory::Drinks>> drinks,
                               std::optional<engine::ecs::ResMut<chat::ChatLog>> chat,
                               std::optional<engine::ecs::ResMut<combat::Quiver>> quiver,
                               std::optional<engine::ecs::ResMut<hud::Casting>> casting) {
        return {skills, tokens, roll, inventory, drinks, chat, quiver, casting};
    }
};

// Update, chain B, while playing: the hero's aim becomes a skill request.
void cast(engine::ecs::Commands commands, CastIn in, CastOut out, engine::ecs::Res<world::Map> map,
          engine::ecs::Res<SkillBook> book, HeroQuery hero, ActorQuery actors,
          engine::ecs::MessageWriter<audio::SfxAt> sfx);

// Update, chain B, in every state: the server's skill list, its changes and the stored bar.
void track(engine::ecs::MessageReader<online::NetEvent> events, engine::ecs::MessageReader<world::MapSwitched> switches,
           std::optional<engine::ecs::Res<world::Map>> map, engine::ecs::Res<SkillBook> book,
           engine::ecs::ResMut<Skills> skills);

// PostUpdate, while playing: the echoes of the hero's own casts and the server's pushes.
void echo(engine::ecs::MessageReader<online::NetEvent> events, std::optional<engine::ecs::Res<hud::Stats>> stats,
          std::optional<engine::ecs::Res<engine::time::Time<>>> time, engine::ecs::ResMut<Skills> skills,
          engine::ecs::ResMut<effects::Roll> roll, engine::ecs::MessageWriter<audio::SfxAt> sfx, HeroQuery hero);

// [SECTION] The bar, the list and the tooltip (bar_nodes.cpp, list.cpp, saved.cpp, tip.cpp)

using Window = std::optional<engine::ecs::Single<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>>>;
using Look = engine::ecs::Query<const player::Player, engine::ecs::Without<actors::Actor>>;
using ScreenState = engine::ecs::Res<engine::app::State<login::Screen>>;
namespace eui = engine::ui;

// The bar's nodes that hot_bar draws.
struct BarNodes {
    engine::ecs::Query<engine::ecs::Mut<eui::Node>, engine::ecs::Mut<hud::Virt>, engine::ecs::Mut<eui::ImageNode>,
                       engine::ecs::With<HotPage>> page;
    engine::ecs::Query<const HotSlot, engine::ecs::Mut<eui::Node>, engine::ecs::Mut<hud::Virt>> slots;
    engine::ecs::Query<const HotIcon, engine::ecs::Mut<eui::Node>, engine::ecs::Mut<hud::Virt>, engine::ecs::Mut<eui::ImageNode>> icons;
    engine::ecs::Query<engine::ecs::Mut<eui::Node>, engine::ecs::Mut<hud::Virt>, engine::ecs::Mut<eui::ImageNode>,
                       engine::ecs::With<HotBox>> frame;
    engine::ecs::Query<const HotDigit, engine::ecs::Mut<hud::Virt>, engine::ecs::Mut<eui::ImageNode>,
                       engine::ecs::Mut<engine::render::Visibility>> digits;
    static BarNodes from_params(decltype(page) page, decltype(slots) slots, decltype(icons) icons, decltype(frame) frame,
                                decltype(digits) digits) {
        return {page, slots, icons, frame, digits};
    }
};
using BarView = std::tuple<std::array<std::optional<std::uint16_t>, 10>, std::optional<std::uint16_t>,
                           std::vector<std::uint16_t>, float>;

// The digit sheet "Interface/newui_number1.OZT"; the default image when it cannot be read.
ImageHandle number_sheet(assets::Loader& loader);
// Startup: the bar's nodes, the current-skill box, the tooltip box and the drag ghost.
void setup(engine::ecs::Commands commands, assets::Loader loader);
// Update, chain A: the ten slots, the page, the current slot's frame and the key digits.
void hot_bar(engine::ecs::Res<Skills> skills, std::optional<engine::ecs::Res<pet::Pets>> pets, ScreenState state,
             assets::Loader loader, BarNodes nodes,
             engine::ecs::Local<std::optional<std::pair<BarView, login::Screen>>> cache);
// Update, chain B, after track: the current skill's icon in its box.
void icon(engine::ecs::Res<Skills> skills, std::optional<engine::ecs::Res<pet::Pets>> pets, ScreenState state,
          assets::Loader loader,
          engine::ecs::Query<engine::ecs::Mut<eui::ImageNode>, engine::ecs::Mut<engine::render::Visibility>,
                             engine::ecs::With<SkillIcon>> node,
          engine::ecs::Local<std::optional<std::pair<std::uint16_t, bool>>> cache);
// Update, chain A, last: the touch pads' pictures.
void slot_icons(engine::ecs::Res<Skills> skills, std::optional<engine::ecs::Res<pet::Pets>> pets, assets::Loader loader,
                engine::ecs::ResMut<SlotIcons> out, engine::ecs::Local<std::optional<std::array<ClusterSlot, 4>>> cache);

// What the list and the gestures read of the screen.
struct ScreenIn {
    const engine::window::Window* window = nullptr;
    const hud::Display* display = nullptr;
    const engine::time::Time<>* time = nullptr;
    static ScreenIn from_params(Window window, std::optional<engine::ecs::Res<hud::Display>> display,
                                std::optional<engine::ecs::Res<engine::time::Time<>>> time) {
        return {window ? &**window : nullptr, display ? &**display : nullptr, time ? &**time : nullptr};
    }
    // A touch screen below 460 logical pixels high.
    bool small_phone() const;
    bool touch() const;
};
using ListBoxes = engine::ecs::Query<const ListedSkill, const eui::Interaction, const hud::Virt>;
using CommandBoxes = engine::ecs::Query<const ListedCommand, const eui::Interaction, const hud::Virt>;
using ListParts = engine::ecs::Query<engine::ecs::Entity, engine::ecs::With<ListPart>>;
using ListKey = std::tuple<bool, std::vector<std::pair<std::uint8_t, std::uint16_t>>, std::optional<std::uint16_t>, Bar,
                           std::vector<std::uint16_t>, bool, std::optional<std::uint8_t>, float, float>;
// The list's memory: the box's last interaction, the boxes' last ones, when the open flag
// last changed, and the rebuild key.
struct ListMemory {
    eui::Interaction box = eui::Interaction::None;
    std::vector<std::pair<engine::ecs::Entity, eui::Interaction>> boxes;
    std::vector<std::pair<engine::ecs::Entity, eui::Interaction>> seen;  // this frame's, swapped into boxes
    std::optional<bool> open;
    float changed_at = -1;
    std::optional<ListKey> key;
};

// Update, chain A, first: the bar page follows the current skill.
void slide(ScreenIn screen, engine::ecs::ResMut<Skills> skills, engine::ecs::Local<std::optional<std::tuple<Bar, std::optional<std::uint16_t>, std::uint64_t>>> seen);
// Update, chain A: opening, picking from and building the skill list.
void popup(engine::ecs::Commands commands, ScreenIn screen, engine::ecs::ResMut<Skills> skills,
           std::optional<engine::ecs::ResMut<pet::Pets>> pets, assets::Loader loader, Look hero,
           engine::ecs::Query<engine::ecs::Entity, const eui::Interaction, engine::ecs::With<CurrentBox>> box,
           engine::ecs::Query<engine::ecs::Entity, const eui::Interaction, engine::ecs::Opt<const ListedSkill>,
                              engine::ecs::Opt<const ListedCommand>> boxes,
           ListParts parts, engine::ecs::Local<ListMemory> memory);
// Update, chain B, while playing: the number keys.
void choose(std::optional<engine::ecs::Res<engine::input::ButtonInput<engine::input::KeyCode>>> keys,
            engine::ecs::MessageReader<engine::input::KeyboardInput> presses, std::optional<engine::ecs::Res<hud::Typing>> typing, engine::ecs::ResMut<Skills> skills,
            std::optional<engine::ecs::ResMut<pet::Pets>> pets, ListBoxes listed, CommandBoxes commands);
// Update, chain B, while playing: presses, drags and drops on the bar and the list.
void gesture(ScreenIn screen, std::optional<engine::ecs::Res<engine::input::ButtonInput<engine::input::MouseButton>>> mouse,
             engine::ecs::MessageReader<engine::input::TouchInput> touches, engine::ecs::ResMut<Skills> skills,
             std::optional<engine::ecs::ResMut<pet::Pets>> pets, engine::ecs::Res<SkillBook> book, assets::Loader loader,
             ListBoxes listed, CommandBoxes commands,
             engine::ecs::Query<engine::ecs::Mut<eui::Node>, engine::ecs::Mut<eui::ImageNode>, engine::ecs::With<Ghost>> ghost);

// What the grey rule reads.
struct GreyRead {
    std::optional<engine::ecs::Res<hud::Stats>> stats;
    std::optional<engine::ecs::Res<world::Map>> map;
    std::optional<engine::ecs::Res<party::Party>> party;
    std::optional<engine::ecs::Res<effects::Buffs>> buffs;
    static GreyRead from_params(std::optional<engine::ecs::Res<hud::Stats>> stats,
                                std::optional<engine::ecs::Res<world::Map>> map,
                                std::optional<engine::ecs::Res<party::Party>> party,
                                std::optional<engine::ecs::Res<effects::Buffs>> buffs) {
        return {stats, map, party, buffs};
    }
};
// Update, chain B, first while playing: which known skills cannot be cast now.
void grey(engine::ecs::ResMut<Skills> skills, engine::ecs::Res<SkillBook> book, GreyRead in, Look hero);
// Update, chain A: the cooldown shades over the bar, the box and the list.
void cooldowns(std::optional<engine::ecs::Res<engine::time::Time<>>> time, engine::ecs::Res<Skills> skills,
               std::optional<engine::ecs::Res<pet::Pets>> pets, engine::ecs::Res<SkillBook> book,
               engine::ecs::Query<const Cool, engine::ecs::Mut<eui::Node>, engine::ecs::Mut<hud::Virt>> overlays,
               engine::ecs::Local<std::optional<std::uint16_t>> logged);
// Update, chain B, while playing: a changed bar or main skill goes to the server.
// Update, chain B, while playing: the raven order a touch slot prepared, sent while the raven
// is worn (target FFFF without one) and cleared in any case.
void raven_orders(engine::ecs::ResMut<Skills> skills, std::optional<engine::ecs::Res<inventory::Inventory>> inventory,
                  std::optional<engine::ecs::Res<online::Server>> server);
void save_keys(std::optional<engine::ecs::Res<engine::time::Time<>>> time, engine::ecs::ResMut<Skills> skills,
               std::optional<engine::ecs::Res<online::Server>> server, std::optional<engine::ecs::Res<menu::Menu>> menu);
// Sends the bar frame when the line is up and records it as saved either way.
void save(Skills& skills, net::Net* line, bool automatic_attack);
// On leaving the playing screen: a pending main skill saved, the skill state back to its default.
void reset(engine::ecs::ResMut<Skills> skills, std::optional<engine::ecs::Res<online::Server>> server,
           std::optional<engine::ecs::Res<menu::Menu>> menu);
// PostUpdate while playing: a main skill still in its 3 s wait goes at once on a way out that
// ends the game without leaving the playing screen first (a window close or an exit, whose
// logout goes in Last, and the menu's countdown, whose end logs out), so the choice is kept.
void save_before_leaving(engine::ecs::ResMut<Skills> skills, std::optional<engine::ecs::Res<online::Server>> server,
                         std::optional<engine::ecs::Res<menu::Menu>> menu,
                         engine::ecs::MessageReader<engine::window::WindowCloseRequested> closes,
                         engine::ecs::MessageReader<engine::app::AppExit> exits);

// What the tooltip reads besides the skills.
struct TipRead {
    engine::ecs::Res<SkillBook> book;
    std::optional<engine::ecs::Res<hud::Stats>> stats;
    std::optional<engine::ecs::Res<inventory::Inventory>> inventory;
    std::optional<engine::ecs::Res<hud::BoldFont>> font;
    std::optional<engine::ecs::ResMut<wiki::Under>> under;
    static TipRead from_params(engine::ecs::Res<SkillBook> book, std::optional<engine::ecs::Res<hud::Stats>> stats,
                               std::optional<engine::ecs::Res<inventory::Inventory>> inventory,
                               std::optional<engine::ecs::Res<hud::BoldFont>> font,
                               std::optional<engine::ecs::ResMut<wiki::Under>> under) {
        return {book, stats, inventory, font, under};
    }
};
using TipKey = std::tuple<std::uint16_t, std::array<std::uint16_t, 6>, std::uint32_t, float, Damage>;
using TipButtons = engine::ecs::Query<const eui::Interaction, const hud::Virt, engine::ecs::Opt<const HotSlot>,
                                      engine::ecs::Opt<const ListedSkill>, engine::ecs::Opt<const ListedCommand>,
                                      engine::ecs::Has<CurrentBox>>;
// Update, chain A, after popup: the tooltip of the skill under the pointer or a held finger.
void tooltip(engine::ecs::Commands commands, ScreenIn screen, engine::ecs::Res<Skills> skills, TipRead in, TipButtons buttons,
             engine::ecs::Query<engine::ecs::Entity, engine::ecs::Mut<eui::Node>, engine::ecs::Opt<const eui::ComputedNode>,
                                engine::ecs::With<SkillTip>> box,
             engine::ecs::Local<std::optional<TipKey>> cache);

// Whether a skill of the server's list is known on map `map` (the usability rule), and the
// set of that rule it belongs to: "never", "base", "siege" or "later".
bool known_on(std::uint16_t skill, std::uint16_t map);
std::string_view skill_set(std::uint16_t skill);

}  // namespace skills
