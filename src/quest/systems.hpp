// The quest plug-in's systems in chain order, for the plug-in and the module's tests: the
// server's quest frames (packets.cpp), the talk's end (closes), the talk's pages and replies
// (talk.cpp), the talk pane (pane.cpp) and the quest window (window.cpp).
#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keyboard.hpp"
#include "engine/input/mouse.hpp"
#include "engine/window/window.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/text.hpp"
#include "quest/state.hpp"
#include "ui/paint.hpp"
#include "ui/panes.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/online/online.hpp"
#include "vocab/windows/windows.hpp"

namespace quest {

namespace ecs = engine::ecs;
using Keys = engine::input::ButtonInput<engine::input::KeyCode>;
using Line = std::optional<ecs::Res<online::Server>>;
template <class T>
using Maybe = std::optional<ecs::Res<T>>;
template <class T>
using MaybeMut = std::optional<ecs::ResMut<T>>;
using Pressed = engine::ui::Interaction;

// The hero's class code: windows::class_code of his name, 0 before the stats are known.
std::uint8_t class_code(const hud::Stats* stats, const windows::Hero* hero);

// [SECTION] Server frames and the talk's end (packets.cpp)

// Minimum length of each quest frame code, in the order the server's codes are listed.
struct FrameCode {
    std::uint8_t code;
    std::size_t min_len;
};
inline constexpr std::array<FrameCode, 6> FRAME_CODES{{{0x01, 6}, {0xA0, 4}, {0xA1, 5}, {0xA2, 6}, {0xA3, 7}, {0xA4, 48}}};
static_assert(FRAME_CODES.size() == 6, "the six quest frames");

void packets(ecs::MessageReader<online::NetEvent> events, ecs::ResMut<Quests> qs, ecs::ResMut<ui::Panes> panes,
             MaybeMut<hud::Stats> stats, MaybeMut<chat::ChatLog> log, MaybeMut<windows::Hero> hero,
             Maybe<windows::Open> open, ecs::Query<const actors::Actor> actors);
void closes(ecs::ResMut<Quests> qs, ecs::ResMut<windows::Open> open, ecs::ResMut<ui::Panes> panes, Line line);
// Everything back to its default but the talk's quest number.
void reset(ecs::ResMut<Quests> qs);

// [SECTION] The talk (talk.cpp)

using ReplyPresses = ecs::Query<ecs::Entity, const ReplyButton, const Pressed, ecs::Changed<Pressed>>;
using ReplyColours = ecs::Query<ecs::Mut<engine::ui::TextColor>, const Pressed, ecs::With<ReplyButton>, ecs::Changed<Pressed>>;
void turn(ecs::ResMut<Quests> qs, ReplyPresses presses, ReplyColours colours, ecs::ResMut<ui::Panes> panes,
          Maybe<hud::Stats> stats, Maybe<windows::Hero> hero, Maybe<inventory::Inventory> inv, Line line);
void quest_key(MaybeMut<Keys> keys, Maybe<hud::Typing> typing, Maybe<menu::Menu> menu, ecs::ResMut<Quests> qs,
               ecs::Res<ui::Panes> panes);
using ProceedPresses = ecs::Query<const ProceedButton, const Pressed, ecs::Changed<Pressed>>;
void proceed(ProceedPresses presses, Line line);

// [SECTION] The talk pane (pane.cpp)

// The pane's item pictures, merged into windows::Pictures under "quest npc".
void picture(windows::Pictures& pictures, std::span<const windows::Pictures::Entry> wanted);
// The zen amount with "," between groups of three digits.
std::string grouped(std::uint32_t zen);
void draw(ui::Canvas canvas, ecs::Res<ui::Panes> panes, ecs::Res<Quests> qs, Maybe<inventory::Inventory> inv,
          Maybe<windows::Open> open, Maybe<hud::Stats> stats, Maybe<windows::Hero> hero,
          MaybeMut<windows::Pictures> pictures);

// [SECTION] The quest window (window.cpp)

void key(Maybe<Keys> keys, Maybe<hud::Typing> typing, Maybe<menu::Menu> menu, ecs::ResMut<ui::Panes> panes,
         ecs::ResMut<windows::Open> open);
void follow(ecs::ResMut<ui::Panes> panes, Maybe<windows::Open> open, ecs::ResMut<Quests> qs, Line line,
            ecs::Local<bool> was_character);
using TabPresses = ecs::Query<const TabButton, const Pressed, ecs::Changed<Pressed>>;
void tabs(TabPresses presses, ecs::ResMut<Quests> qs);

// What the window shows of the current quest: its number, page and status text number.
struct Shown {
    std::size_t quest = 0;
    std::int16_t page = -1;
    std::uint32_t status = 930;
    friend bool operator==(const Shown&, const Shown&) = default;
};
// The quest the window shows for class code `code`, none when there is none.
std::optional<Shown> shown_quest(std::span<const Quest> list, const Quests& qs, std::uint8_t code, std::uint16_t level,
                                 bool season6, const inventory::Inventory* inv);
struct WindowKey {
    float x = 0;
    std::uint8_t tab = 0;
    std::optional<Shown> shown;
    std::size_t first = 0;  // the first tab's first text line shown
    friend bool operator==(const WindowKey&, const WindowKey&) = default;
};
// The first tab's first text line after turning the wheel by `rows` (down: more) with
// `lines` wrapped lines: the three rows above the divider stay full.
std::size_t intro_first(std::size_t lines, std::size_t first, std::int32_t rows);
using PrimaryWindow = ecs::Single<const engine::window::Window, ecs::With<engine::window::PrimaryWindow>>;
// Update: the wheel over the quest window scrolls its first tab's text when it is longer
// than its rows.
void scroll(ecs::MessageReader<engine::input::MouseWheel> wheel, std::optional<PrimaryWindow> window, Maybe<hud::Display> display,
            ecs::Res<ui::Panes> panes, ecs::ResMut<Quests> qs);
void window(ui::Canvas canvas, ecs::Res<ui::Panes> panes, ecs::Res<Quests> qs, Maybe<hud::Stats> stats,
            Maybe<windows::Hero> hero, Maybe<inventory::Inventory> inv, ecs::Local<std::optional<WindowKey>> kept);

}  // namespace quest
