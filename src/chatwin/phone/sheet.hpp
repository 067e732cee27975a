// The phone chat sheet's place on the screen and its motions: chatwin::sheet places the pane
// "chat_win" for the screen class (a panel on the left of a landscape phone, the split column
// on the right of a tablet, or the whole area under the game strip in the upright layout),
// works out how far the on-screen keyboard lifts the input row and whether the sheet waits
// for the screen to turn; chatwin::ride moves the drawn nodes for the sheet's slides, the
// keyboard lift and the list and strip scrolling without rebuilding them; chatwin::pin_upright
// pins the chat's nodes to the top edge in the upright layout; chatwin::dismiss puts the
// sheet away on a tap outside it. Nothing here runs without VORN_PHONE (hud::Display's
// touch_build), except that the sheet keeps the split column at 0.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "chatwin/marks.hpp"
#include "engine/ecs/hierarchy.hpp"
#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/mouse.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/components.hpp"
#include "engine/window/window.hpp"
#include "phone_app/keys.hpp"
#include "ui/fields.hpp"
#include "ui/paint.hpp"
#include "ui/panes.hpp"
#include "vocab/chatwin/model.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/windows/windows.hpp"

namespace chatwin {

// [SECTION] Places

// The chat window's five pane ids ("chat_win", "chat_body", "chat_tray", "chat_strip",
// "chat_banner"), compared byte for byte.
bool is_part(std::string_view id);

// The sheet's rectangle (virtual units) for a keyboard `keyboard` logical px high (0: none):
// upright, the split column (`split`), or the sheet at the left.
ui::Box sheet_rect(const engine::window::Window& window, const hud::Display& display, bool split, float keyboard);

// The split column's width for a window W logical px wide: min(clamp(0.3 W, 300, 440), 0.5 W).
float split_width(float w);
// The short side the layout choice is decided by: min(W, game height).
float short_side(const engine::window::Window& window, const hud::Display& display);
// The chat layout asks for the split column: split screen, or decided by a short side >= 600.
bool split_wanted(const menu::Menu& options, float short_side);

// [SECTION] Sheet

// What the sheet was last placed for; a difference logs the placement again.
struct SheetMemory {
    bool seen = false;
    float w = 0, h = 0;
    hud::Transform s;
    std::uint32_t keyboard = 0;
    bool split = false, upright = false;
    friend constexpr bool operator==(const SheetMemory&, const SheetMemory&) = default;
};

// One frame of the sheet over plain values. `now` and `dt` are the clock's elapsed seconds and
// frame delta; `options` may be absent (panel layout, upright switch on).
struct SheetFrame {
    const engine::window::Window& window;
    hud::Display& display;
    const hud::Typing& typing;
    const menu::Menu& options;
    float now = 0, dt = 0;
};
// Which of the shared resources a step wrote.
struct SheetWrites {
    bool panes = false, fields = false;
};
SheetWrites sheet_step(const SheetFrame& f, ui::Panes& panes, ChatWin& chat, ui::Fields& fields, SheetMemory& memory);

using Clock = engine::time::Time<>;
using PrimaryWindow = engine::ecs::Single<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>>;

struct SheetWorld {
    std::optional<PrimaryWindow> window;
    std::optional<engine::ecs::Res<hud::Typing>> typing;
    std::optional<engine::ecs::Res<Clock>> clock;
    std::optional<engine::ecs::Res<menu::Menu>> options;
    static SheetWorld from_params(std::optional<PrimaryWindow> window, std::optional<engine::ecs::Res<hud::Typing>> typing,
                                  std::optional<engine::ecs::Res<Clock>> clock,
                                  std::optional<engine::ecs::Res<menu::Menu>> options) {
        return {window, typing, clock, options};
    }
};
// Update, after chatwin::command and before chatwin::build_frame.
void sheet(SheetWorld w, std::optional<engine::ecs::ResMut<ui::Panes>> panes,
           std::optional<engine::ecs::ResMut<hud::Display>> display, engine::ecs::ResMut<ChatWin> chat,
           std::optional<engine::ecs::ResMut<ui::Fields>> fields, engine::ecs::Local<SheetMemory> memory);

// [SECTION] Tap outside

using MouseButtons = engine::input::ButtonInput<engine::input::MouseButton>;
struct DismissWorld {
    std::optional<PrimaryWindow> window;
    std::optional<engine::ecs::Res<windows::Open>> open;
    std::optional<engine::ecs::Res<hud::Typing>> typing;
    std::optional<engine::ecs::Res<Clock>> clock;
    std::optional<engine::ecs::Res<menu::Menu>> options;
    std::optional<engine::ecs::Res<hud::Display>> display;
    static DismissWorld from_params(std::optional<PrimaryWindow> window,
                                    std::optional<engine::ecs::Res<windows::Open>> open,
                                    std::optional<engine::ecs::Res<hud::Typing>> typing,
                                    std::optional<engine::ecs::Res<Clock>> clock,
                                    std::optional<engine::ecs::Res<menu::Menu>> options,
                                    std::optional<engine::ecs::Res<hud::Display>> display) {
        return {window, open, typing, clock, options, display};
    }
};
using BannerUnder = engine::ecs::Query<const engine::ui::Interaction, engine::ecs::With<BannerNode>>;
// Update, after chatwin::command, before chatwin::sheet and chatwin::clicks: a tap outside
// the sheet closes it and takes the keyboard away (the tap goes no further). A tap on the
// whisper banner is not outside: the banner opens the sheet itself.
void dismiss(DismissWorld w, engine::ecs::ResMut<MouseButtons> mouse, std::optional<engine::ecs::ResMut<ui::Panes>> panes,
             engine::ecs::Res<ChatWin> chat, std::optional<engine::ecs::ResMut<ui::Fields>> fields, BannerUnder banner);

// [SECTION] Ride and pins

// The offsets of one frame, in chat-view px: V the sheet's vertical offset, X the rows'
// sideways one, Lf the lift; F the chat view's factor, s the virtual-screen scale.
struct RideOffsets {
    float v = 0, x = 0, lift = 0, f = 1, s = 1;
};
RideOffsets ride_offsets(const ChatWin& chat, float now, float height, float factor, float scale);
// The translation (logical px, whole) a node riding `ride` gets.
glm::vec2 ride_translation(Ride ride, const RideOffsets& o, const ChatWin& chat);

using Riders = engine::ecs::Query<engine::ecs::Entity, const Ride, engine::ecs::Opt<engine::ecs::Mut<engine::ui::UiTransform>>,
                                  engine::ecs::Opt<engine::ecs::Mut<hud::Virt>>>;
using SheetRoots = engine::ecs::Query<engine::ecs::Entity, const ui::Part, engine::ecs::Opt<engine::ecs::Mut<engine::ui::UiTransform>>,
                                      engine::ecs::Without<Ride>, engine::ecs::Without<engine::ecs::ChildOf>>;
struct RideWorld {
    std::optional<engine::ecs::Res<Clock>> clock;
    std::optional<PrimaryWindow> window;
    std::optional<engine::ecs::Res<hud::Display>> display;
    static RideWorld from_params(std::optional<engine::ecs::Res<Clock>> clock, std::optional<PrimaryWindow> window,
                                 std::optional<engine::ecs::Res<hud::Display>> display) {
        return {clock, window, display};
    }
};
// Update, late in the chain: the sheet's nodes follow its slides, the lift and the scrolling.
void ride(RideWorld w, engine::ecs::Res<ChatWin> chat, Riders riders, SheetRoots roots, engine::ecs::Commands commands);

using Unpinned = engine::ecs::Query<engine::ecs::Entity, const ui::Part, engine::ecs::With<hud::Virt>,
                                    engine::ecs::Without<hud::PinTop>, engine::ecs::Without<engine::ecs::ChildOf>>;
using HerePins = engine::ecs::Query<engine::ecs::Entity, engine::ecs::With<hud::PinTop>, engine::ecs::With<HerePinned>>;
// Update, late in the chain: in the upright layout the chat's top-level nodes stand against
// the top edge; the pins it put are taken off when the layout ends.
void pin_upright(std::optional<engine::ecs::Res<hud::Display>> display, Unpinned unpinned, HerePins pinned,
                 engine::ecs::Commands commands);

}  // namespace chatwin
