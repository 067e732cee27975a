// The chat window's two layers: the frame (window id "chat_win": the old-skin window with its
// title-bar buttons, panels, find field, message line and Send button on the desktop, or the
// phone sheet with its header, hidden find row, input row and toast) and the contents ("chat_body").
// chatwin::build_frame and chatwin::build_body rebuild their layer from nothing only when
// something it is drawn from changed; the small systems of chatwin/line.hpp adjust the
// frame's nodes every frame instead.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "chatwin/files.hpp"
#include "engine/ecs/system.hpp"
#include "engine/window/window.hpp"
#include "gold_look/name_colors.hpp"
#include "ui/paint.hpp"
#include "ui/panes.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/chatwin/model.hpp"
#include "vocab/friends/messenger.hpp"
#include "vocab/hud/display.hpp"

namespace chatwin {

// What a frame was last drawn with; a different key redraws it.
struct FrameKey {
    float f = 0;              // desktop: the target button's width; phone: px length (+1000 upright)
    std::uint8_t byte = 0;    // desktop: the opacity level
    std::uint32_t count = 0;  // phone: 60
    friend constexpr bool operator==(const FrameKey&, const FrameKey&) = default;
};

// build_frame's memory.
struct Drawn {
    std::uint32_t frames = 0;
    bool open = false;
    ui::Rect rect;
    FrameKey key;
};

// The frame's key for the window as it is now.
FrameKey frame_key(const ChatWin& chat, const Place& place, bool phone, float px);
// The length of one logical pixel of the chat view in virtual units (s).
float px_unit(const engine::window::Window& window, const hud::Display& display);

// The desktop frame in the window rectangle with opacity factor `o`.
void desktop_frame(ui::Paint& p, ui::Box r, float o, float target_w);
// The phone sheet's frame; `s` the px length, `f` the chat view's factor, `upright` the
// upright layout is on.
void phone_frame(ui::Paint& p, ui::Box r, float s, float f, bool upright);

using PrimaryWindow = engine::ecs::Single<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>>;

struct FrameWorld {
    std::optional<engine::ecs::Res<ui::Panes>> panes;
    engine::ecs::Res<Place> place;
    std::optional<PrimaryWindow> window;
    std::optional<engine::ecs::Res<hud::Display>> display;
    static FrameWorld from_params(std::optional<engine::ecs::Res<ui::Panes>> panes, engine::ecs::Res<Place> place,
                                  std::optional<PrimaryWindow> window,
                                  std::optional<engine::ecs::Res<hud::Display>> display) {
        return {panes, place, window, display};
    }
};
// Update, in the chat chain: redraws the frame when the window opened, closed, moved or its key
// changed.
void build_frame(ui::Canvas canvas, FrameWorld w, engine::ecs::ResMut<ChatWin> chat, engine::ecs::Local<Drawn> drawn);

// build_body's memory.
struct Built {
    std::uint32_t bodies = 0;
    std::optional<ui::Rect> rect;  // none: the window was closed
    std::vector<friends::Friend> friends;
};

struct BodyWorld {
    std::optional<engine::ecs::Res<friends::Messenger>> messenger;
    std::optional<engine::ecs::Res<chat::ChatLog>> log;
    std::optional<engine::ecs::Res<gold_look::NameColors>> names;
    static BodyWorld from_params(std::optional<engine::ecs::Res<friends::Messenger>> messenger,
                                 std::optional<engine::ecs::Res<chat::ChatLog>> log,
                                 std::optional<engine::ecs::Res<gold_look::NameColors>> names) {
        return {messenger, log, names};
    }
};
// Update, right after build_frame: redraws the contents when the model asks for it (its
// rows_changed), the window opened, closed or moved, a friend's state changed or the name
// colours changed.
void build_body(ui::Canvas canvas, FrameWorld w, BodyWorld b, engine::ecs::ResMut<ChatWin> chat,
                engine::ecs::Local<Built> built);

}  // namespace chatwin
