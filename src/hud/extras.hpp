// The HUD's smaller playing systems: the main bar's tips (hud::bar_tips), the column in the
// upper-left corner with the ammunition line, pet frames and summons (hud::summon_life,
// hud::arrow_count, hud::raven_mode), the ale light (hud::ale_tint), the disconnect box
// (hud::lost) and screenshots (hud::print_screen). hud::HudPlugin registers them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "assets/animated.hpp"
#include "assets/loader.hpp"
#include "engine/ecs/commands.hpp"
#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/input/input.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "hud/parts.hpp"
#include "pet/pet.hpp"
#include "ui/asks.hpp"
#include "ui/panes.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/dev/offscreen.hpp"
#include "vocab/hud/buffs.hpp"
#include "vocab/hud/corner.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/login/worlds.hpp"
#include "vocab/online/online.hpp"
#include "vocab/player/player.hpp"
#include "vocab/wiki/under.hpp"
#include "vocab/windows/windows.hpp"

namespace hud {

// [SECTION] Bar tips

// The pointer on the virtual screen: the main bar's transform in its rows, the general one
// above them; none outside the window.
std::optional<glm::vec2> bar_pointer(const engine::window::Window& window, const Display& display);
// The tip box's text for a tip.
std::string tip_text(const Tip& tip, const Stats& stats);
// The tip box's left edge for a text of `width` virtual units under the tip at `rect`.
float tip_left(Tip::Kind kind, const Virt& rect, float width);

using BarTips = engine::ecs::Query<const Tip, const engine::ui::Interaction, const Virt>;
using TipBoxNodes = engine::ecs::Query<engine::ecs::Mut<engine::ui::Node>, engine::ecs::Mut<Virt>,
                                       const engine::ecs::Children, engine::ecs::With<TipBox>, engine::ecs::Without<Tip>>;
// Update, playing, after bar_buttons.
void bar_tips(engine::ecs::Single<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>> window,
              engine::ecs::Res<Display> display, engine::ecs::Res<Stats> stats, BarTips tips, TipBoxNodes boxes,
              engine::ecs::Query<engine::ecs::Mut<engine::ui::Text>> texts,
              std::optional<engine::ecs::ResMut<wiki::Under>> under, engine::ecs::Local<std::string> last);

// [SECTION] The corner column

// One C2 1F summon record read for the hero named `hero`: (object id, monster kind); none for
// short frames, an empty count, kinds 700 and 701 or another owner.
std::optional<std::pair<std::uint16_t, std::uint16_t>> summon_of(std::span<const std::uint8_t> frame, std::string_view hero);
// The list after the hero summoned `id`, shown as `name`.
void add_summon(Summon& summon, std::uint16_t id, std::string name);

// Update, playing, before arrow_count.
void summon_life(engine::ecs::MessageReader<online::NetEvent> events, engine::ecs::Res<Stats> stats,
                 engine::ecs::ResMut<Summon> summon);

// A line of the column: a name and its life 0-255; `summoned` draws the summons' colours.
struct PetLine {
    std::string name;
    std::uint8_t life = 0;
    bool summoned = false;
    friend bool operator==(const PetLine&, const PetLine&) = default;
};
// The ammunition line (class 3 with a bow or crossbow) and the pet lines, in order.
std::optional<std::string> ammo_line(const Stats& stats, const inventory::Inventory& inv);
std::vector<PetLine> pet_lines(const Stats& stats, const inventory::Inventory& inv, const Summon& summon,
                               const TargetHealth& health);
// Line k's rectangle under a column that starts with (or without) the ammunition line.
Virt column_line(bool ammo, std::size_t k);
float column_bottom(bool ammo, std::size_t lines);

struct ColumnIn {
    engine::ecs::Res<Stats> stats;
    std::optional<engine::ecs::Res<inventory::Inventory>> inventory;
    engine::ecs::Res<Summon> summon;
    engine::ecs::Res<TargetHealth> health;
    static ColumnIn from_params(engine::ecs::Res<Stats> stats, std::optional<engine::ecs::Res<inventory::Inventory>> inventory,
                                engine::ecs::Res<Summon> summon, engine::ecs::Res<TargetHealth> health) {
        return {stats, inventory, summon, health};
    }
};
struct ColumnOut {
    engine::ecs::ResMut<RavenFrame> raven;
    engine::ecs::ResMut<CornerBottom> bottom;
    static ColumnOut from_params(engine::ecs::ResMut<RavenFrame> raven, engine::ecs::ResMut<CornerBottom> bottom) {
        return {raven, bottom};
    }
};
// What arrow_count last showed.
struct ColumnLog {
    std::optional<std::vector<PetLine>> lines;
    std::optional<std::string> ammo;
    bool ran = false;
};
using ArrowNodes = engine::ecs::Query<engine::ecs::Mut<engine::ui::Node>, const engine::ecs::Children, engine::ecs::With<ArrowLine>>;
using PetFrames = engine::ecs::Query<const PetFrame, engine::ecs::Mut<engine::ui::Node>, engine::ecs::Mut<Virt>,
                                     engine::ecs::Mut<FontScale>, const engine::ecs::Children, engine::ecs::Without<ArrowLine>>;
using ColumnParts = engine::ecs::Query<engine::ecs::Opt<engine::ecs::Mut<engine::ui::Text>>, engine::ecs::Mut<engine::ui::Node>,
                                       engine::ecs::Opt<engine::ecs::Mut<engine::ui::BackgroundColor>>,
                                       engine::ecs::Opt<engine::ecs::Mut<engine::ui::ImageNode>>, engine::ecs::Has<PetTrack>,
                                       engine::ecs::Has<PetBar>, engine::ecs::Without<PetFrame>, engine::ecs::Without<ArrowLine>>;
// Update, playing, after summon_life.
void arrow_count(ColumnIn in, ColumnOut out, ArrowNodes arrows, PetFrames frames, ColumnParts parts,
                 engine::ecs::Local<ColumnLog> log);

using RavenButtons = engine::ecs::Query<engine::ecs::Mut<engine::ui::Node>, engine::ecs::Mut<Virt>, engine::ecs::Mut<engine::ui::ImageNode>,
                                        const engine::ui::Interaction, engine::ecs::With<RavenMode>, engine::ecs::Without<RavenModeTip>>;
using RavenTips = engine::ecs::Query<engine::ecs::Mut<engine::ui::Node>, engine::ecs::Mut<Virt>, const engine::ecs::Children,
                                     engine::ecs::With<RavenModeTip>, engine::ecs::Without<RavenMode>>;
// Update, playing, after arrow_count.
void raven_mode(std::optional<engine::ecs::Res<pet::Pets>> pets, engine::ecs::Res<RavenFrame> frame, assets::Loader loader,
                RavenButtons buttons, RavenTips tips, engine::ecs::Query<engine::ecs::Mut<engine::ui::Text>, engine::ecs::Without<Virt>> texts,
                engine::ecs::Local<std::optional<std::pair<std::uint8_t, Virt>>> shown);

// [SECTION] The position box over wide windows

using PositionPieces = engine::ecs::Query<const PositionBox, engine::ecs::Mut<engine::ui::GlobalZIndex>>;
// PostUpdate, playing: docked windows that reach under the position box (the Grand Market
// beside the bag, three columns) would hide where the hero stands; the box and its readout
// then stand over them, though never over a window opened in the corner nor over the two
// panels of the small-screen layout.
void position_over_windows(std::optional<engine::ecs::Res<windows::Open>> open,
                           std::optional<engine::ecs::Res<ui::Panes>> panes, PositionPieces pieces,
                           engine::ecs::Local<bool> lifted);

// [SECTION] Ale light

struct Ale {
    float until = 0;
    std::optional<std::pair<std::uint16_t, std::uint16_t>> speeds;
    std::vector<std::pair<std::uint8_t, std::uint8_t>> slots;  // (slot, durability) of every ale
};
// The events of one frame: when the ale's light ends (0: no ale). ale_event reads one.
void ale_events(Ale& ale, std::span<const online::NetEvent> events, float now);
void ale_event(Ale& ale, const online::NetEvent& event, float now);

using AleHeroes = engine::ecs::Query<engine::ecs::Entity, engine::ecs::Has<assets::AbilityLight>, engine::ecs::With<player::Player>>;
// Update, playing, after raven_mode.
void ale_tint(engine::ecs::MessageReader<online::NetEvent> events, std::optional<engine::ecs::Res<engine::time::Time<>>> time,
              std::optional<engine::ecs::Res<inventory::Inventory>> inventory, AleHeroes hero,
              engine::ecs::ResMut<BuffClock> clock, engine::ecs::Commands commands, engine::ecs::Local<Ale> ale);

// [SECTION] Disconnect box and screenshots

// Update, playing, last of the HUD chain.
void lost(engine::ecs::MessageReader<online::NetEvent> events, engine::ecs::MessageReader<ui::Answer> answers,
          std::optional<engine::ecs::ResMut<ui::Asks>> asks, engine::ecs::MessageWriter<login::ToServerList> to_servers,
          std::optional<engine::ecs::Res<login::RestartBack>> restart);

// "Screen(03_07-09_05)-0000.jpg".
std::string shot_name(const Ymd& when, std::uint32_t sequence);
// The first free name from `sequence` on (at most 10000 tried) and the sequence after it.
std::pair<std::string, std::uint32_t> next_shot(const std::filesystem::path& folder, const Ymd& when, std::uint32_t sequence);

// Update, every screen.
void print_screen(std::optional<engine::ecs::Res<engine::input::ButtonInput<engine::input::KeyCode>>> keys,
                  std::optional<engine::ecs::Res<dev::Offscreen>> offscreen, std::optional<engine::ecs::ResMut<chat::ChatLog>> chat,
                  engine::ecs::Commands commands, engine::ecs::Local<std::uint32_t> sequence);

}  // namespace hud
