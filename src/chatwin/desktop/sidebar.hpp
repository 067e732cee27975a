// The desktop chat window's tab sidebar (channels, whisper threads with online dots and close
// marks, the public channels, friends), the counting of a wrapping tab strip (used only by a
// simulated touch build; 0 on the desktop), and chatwin::wheel, which scrolls the message
// list and the sidebar with the mouse wheel and the list by dragging.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>

#include "chatwin/draw.hpp"
#include "engine/ecs/system.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/mouse.hpp"
#include "engine/window/window.hpp"
#include "ui/paint.hpp"
#include "ui/panes.hpp"
#include "vocab/chatwin/model.hpp"
#include "vocab/friends/messenger.hpp"
#include "vocab/hud/display.hpp"

namespace chatwin {

// [SECTION] Rows

struct RowKinds {
    struct Heading {
        std::string text;
        friend bool operator==(const Heading&, const Heading&) = default;
    };
    struct TabRow {
        std::size_t tab = 0;
        bool online = false;  // whisper threads whose partner is an online friend
        friend bool operator==(const TabRow&, const TabRow&) = default;
    };
    struct FriendRow {
        std::string name;
        bool online = false;
        friend bool operator==(const FriendRow&, const FriendRow&) = default;
    };
};
// One sidebar row: Heading, Tab or Friend.
struct Row : RowKinds, std::variant<RowKinds::Heading, RowKinds::TabRow, RowKinds::FriendRow> {
    using variant::variant;
    friend bool operator==(const Row& a, const Row& b) {
        return static_cast<const variant&>(a) == static_cast<const variant&>(b);
    }
};

// "Channels" and its tabs, "Whispers" and the threads (online first), "Global" and the
// public one-channel tabs, "Friends" and the friends (online first).
std::vector<Row> sidebar(std::span<const Tab> tabs, std::span<const friends::Friend> friends);

// [SECTION] Tab strip (touch builds)

struct TabItem {
    std::string label;
    std::size_t tab = 0;
    Rgb colour;
    std::uint32_t unread = 0;
    friend bool operator==(const TabItem&, const TabItem&) = default;
};
struct Flowed {
    std::size_t row = 0;
    float x = 0, w = 0;
    friend bool operator==(const Flowed&, const Flowed&) = default;
};
std::vector<TabItem> tab_items(std::span<const Tab> tabs);
std::vector<Flowed> tab_flow(std::span<const TabItem> items, float width);
// Rows of the wrapping strip; 0 (the sidebar is used) without VORN_PHONE or in a thread.
std::size_t tab_rows(const ChatWin& chat, float width, bool phone);

// [SECTION] Drawing

struct SidebarIn {
    ui::Box rect;  // the window
    const ChatWin& chat;
    std::span<const friends::Friend> friends;
};
// The rows from the chat's tab_scroll on, down the column X + 5 to X + 109.
void draw_sidebar(ui::Paint& p, const SidebarIn& in);

// [SECTION] Wheel

// The list and sidebar areas of a window rectangle (two corners each).
struct WheelAreas {
    ui::Rect list, side;
    static WheelAreas of(ui::Box window);
};
// One frame of the wheel and the drag over the model. `at` is the pointer in virtual
// pixels; `wheel` the frame's vertical wheel amount; `drag` the remembered drag start.
struct WheelInput {
    glm::vec2 at{0};
    float wheel = 0;
    bool pressed_now = false, held = false;
};
void wheel_step(ChatWin& chat, std::span<const friends::Friend> friends, ui::Box window, const WheelInput& in,
                std::optional<float>& drag);

using Mouse = engine::input::ButtonInput<engine::input::MouseButton>;
using PrimaryWindow = engine::ecs::Single<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>>;
struct WheelWorld {
    engine::ecs::MessageReader<engine::input::MouseWheel> wheels;
    engine::ecs::Res<Mouse> mouse;
    std::optional<PrimaryWindow> window;
    std::optional<engine::ecs::Res<hud::Display>> display;
    std::optional<engine::ecs::Res<ui::Panes>> panes;
    std::optional<engine::ecs::Res<friends::Messenger>> messenger;
    static WheelWorld from_params(engine::ecs::MessageReader<engine::input::MouseWheel> wheels,
                                  engine::ecs::Res<Mouse> mouse, std::optional<PrimaryWindow> window,
                                  std::optional<engine::ecs::Res<hud::Display>> display,
                                  std::optional<engine::ecs::Res<ui::Panes>> panes,
                                  std::optional<engine::ecs::Res<friends::Messenger>> messenger) {
        return {wheels, mouse, window, display, panes, messenger};
    }
};
// Update, in the chat chain: the wheel over the list or the sidebar, and dragging the list.
void wheel(WheelWorld w, engine::ecs::ResMut<ChatWin> chat, engine::ecs::Local<std::optional<float>> drag);

}  // namespace chatwin
