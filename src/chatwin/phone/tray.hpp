// The phone sheet's tray of saved messages and the acts of its find row: chatwin::build_tray
// draws the first five chat macro slots as a list over the lower part of the sheet (window id
// "chat_tray") whenever what it shows changes; chatwin::tray_acts answers the phone-only acts
// FindOpen to SaveLine (open, scope and close the find row; open and close the tray; post,
// edit, delete and save a saved message). Both do nothing without VORN_PHONE.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "chat/chat.hpp"
#include "chatwin/act.hpp"
#include "chatwin/marks.hpp"
#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/components.hpp"
#include "engine/window/window.hpp"
#include "phone_app/keys.hpp"
#include "ui/fields.hpp"
#include "ui/paint.hpp"
#include "ui/panes.hpp"
#include "vocab/chat/chat.hpp"
#include "vocab/chatwin/model.hpp"
#include "vocab/chatwin/rules.hpp"
#include "vocab/hud/display.hpp"

namespace chatwin {

inline constexpr std::size_t TRAY_SLOTS = 5;  // the tray shows and fills macro slots 0 to 4

// [SECTION] Drawing

// What the tray on screen was built for; a different key builds it again.
struct TrayKey {
    ui::Rect rect;                              // the pane "chat_win"
    std::array<std::string, TRAY_SLOTS> texts;  // slots 0 to 4
    std::optional<std::size_t> editing;
    float u = 0;                                // px of the chat view in virtual units
    friend bool operator==(const TrayKey&, const TrayKey&) = default;
};
// build_tray's memory: none while no tray is on screen.
struct TrayDrawn {
    std::optional<TrayKey> key;
};

// The tray box's height in px for `rows` filled slots: a header, at least one row, the foot.
float tray_height(std::size_t rows);

// Draws the tray for `key` through `p` (window id "chat_tray"); `f` the chat view's factor.
void draw_tray(ui::Paint& p, const TrayKey& key, float f);

using PrimaryWindow = engine::ecs::Single<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>>;
struct TrayWorld {
    std::optional<engine::ecs::Res<ui::Panes>> panes;
    std::optional<engine::ecs::Res<chat::Macros>> macros;
    std::optional<PrimaryWindow> window;
    std::optional<engine::ecs::Res<hud::Display>> display;
    static TrayWorld from_params(std::optional<engine::ecs::Res<ui::Panes>> panes,
                                 std::optional<engine::ecs::Res<chat::Macros>> macros,
                                 std::optional<PrimaryWindow> window,
                                 std::optional<engine::ecs::Res<hud::Display>> display) {
        return {panes, macros, window, display};
    }
};
// Update, phone only, after the strip: the tray drawn while it is open, the window open and the
// message row open; drawn again only when its key changed, removed when it is not to be shown.
void build_tray(ui::Canvas canvas, TrayWorld w, engine::ecs::Res<ChatWin> chat, engine::ecs::Local<TrayDrawn> drawn);

// [SECTION] Acts

// What one tray act may read and change.
struct TrayCtx {
    ChatWin& chat;
    chat::Macros* macros = nullptr;  // none: the slot acts do nothing
    ui::Fields& fields;
    std::optional<float> last_post;  // PostGate
    float now = 0;
    bool keyboard_up = false;        // hud::Display::keyboard_up
    bool no_wait = false;            // VORN_POST_NOWAIT
    phone_app::Asks* asks = nullptr;
    std::vector<chat::Said> said;    // lines to write
};
// Carries out one of the acts FindOpen to SaveLine; any other act does nothing.
void tray_act(const Act& act, TrayCtx& ctx);
// The first act of FindOpen to SaveLine among the acts pressed this frame, in their order.
const Act* tray_pick(const std::vector<Act>& pressed);

using PressedHits = engine::ecs::Query<const engine::ui::Interaction, const Hit,
                                       engine::ecs::Changed<engine::ui::Interaction>>;
struct TrayActWorld {
    std::optional<engine::ecs::Res<engine::time::Time<>>> clock;
    std::optional<engine::ecs::Res<PostGate>> gate;
    std::optional<engine::ecs::ResMut<chat::Macros>> macros;
    std::optional<engine::ecs::Res<hud::Display>> display;
    std::optional<engine::ecs::ResMut<phone_app::Asks>> asks;
    static TrayActWorld from_params(std::optional<engine::ecs::Res<engine::time::Time<>>> clock,
                                    std::optional<engine::ecs::Res<PostGate>> gate,
                                    std::optional<engine::ecs::ResMut<chat::Macros>> macros,
                                    std::optional<engine::ecs::Res<hud::Display>> display,
                                    std::optional<engine::ecs::ResMut<phone_app::Asks>> asks) {
        return {clock, gate, macros, display, asks};
    }
};
// Update, phone only, late in the chain: the first tray or find-row act pressed this frame.
void tray_acts(PressedHits changed, TrayActWorld w, engine::ecs::ResMut<ChatWin> chat,
               std::optional<engine::ecs::ResMut<ui::Fields>> fields, engine::ecs::MessageWriter<chat::Said> said);

}  // namespace chatwin
