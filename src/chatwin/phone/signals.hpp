// Two small phone-mode signals of the chat window: chatwin::banner, the card that slides down
// from the top of the screen when a whisper arrives (window id "chat_banner") and opens its
// thread when tapped; and chatwin::dot, the gold badge over the phone's Chat key that counts
// the unread whispers and party and guild lines while the chat window is closed. Lengths are
// logical pixels of the window. Neither does anything without VORN_PHONE.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "chatwin/files.hpp"
#include "chatwin/marks.hpp"
#include "engine/ecs/hierarchy.hpp"
#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "phone_app/keys.hpp"
#include "ui/fields.hpp"
#include "ui/panes.hpp"
#include "vocab/chatwin/model.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/windows/windows.hpp"

namespace chatwin {

// [SECTION] Whisper banner

inline constexpr float BANNER_IN = 0.25f;     // seconds to slide in
inline constexpr float BANNER_STAYS = 4.5f;   // it starts leaving then
inline constexpr float BANNER_GONE = 4.75f;   // and is dropped after this
inline constexpr float BANNER_RISE = 96;      // px above the top it slides from

// The card's vertical offset (px, not yet rounded) `t` seconds after it started.
float banner_offset(float t);
// The card's width and left edge on a window `w` logical px wide.
struct CardSpan {
    float left = 0, width = 0;
};
CardSpan banner_card(float w);
// The tag: "{count} new" from two whispers in a row, else "whispers".
std::string banner_tag(std::uint32_t count);

// banner's memory: the serial last shown and when it started (game clock seconds).
struct BannerShown {
    std::uint64_t serial = 0;
    float since = 0;
};

using BannerRoots = engine::ecs::Query<const engine::ui::Interaction, engine::ecs::Mut<engine::ui::Node>,
                                       engine::ecs::Mut<engine::ui::UiTransform>, engine::ecs::Mut<engine::render::Visibility>,
                                       engine::ecs::With<BannerNode>>;
using BannerTexts = engine::ecs::Query<const BannerText, engine::ecs::Mut<engine::ui::Text>>;
using PrimaryWindow = engine::ecs::Single<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>>;

struct BannerWorld {
    std::optional<engine::ecs::Res<engine::time::Time<>>> clock;
    std::optional<engine::ecs::Res<hud::BoldFont>> bold;
    std::optional<PrimaryWindow> window;
    std::optional<engine::ecs::Res<hud::Display>> display;
    std::optional<engine::ecs::Res<Place>> place;
    std::optional<engine::ecs::ResMut<phone_app::Asks>> asks;
    static BannerWorld from_params(std::optional<engine::ecs::Res<engine::time::Time<>>> clock,
                                   std::optional<engine::ecs::Res<hud::BoldFont>> bold, std::optional<PrimaryWindow> window,
                                   std::optional<engine::ecs::Res<hud::Display>> display,
                                   std::optional<engine::ecs::Res<Place>> place,
                                   std::optional<engine::ecs::ResMut<phone_app::Asks>> asks) {
        return {clock, bold, window, display, place, asks};
    }
};
// Update, phone only, late in the chain: spawns the hidden card once, then shows the model's
// banner request, slides it in and out, and answers a tap on it.
void banner(engine::ecs::Commands commands, BannerWorld w, engine::ecs::ResMut<ChatWin> chat, BannerRoots roots,
            BannerTexts texts, std::optional<engine::ecs::ResMut<ui::Panes>> panes,
            std::optional<engine::ecs::ResMut<ui::Fields>> fields, engine::ecs::Local<BannerShown> shown);

// [SECTION] Unread dot

// What the dot counts while the window is closed: the unread of every whisper thread and of
// every tab of exactly Party or Guild.
std::uint32_t dot_count(const ChatWin& chat);
// The dot's text: the count, "99+" from 100.
std::string dot_text(std::uint32_t n);
// The dot's scale on a window `w` x `h` logical px: the game's height / 402, within 0.85..1.6.
float dot_scale(float w, float h, const hud::Display& display);

using DotNodes = engine::ecs::Query<engine::ecs::Mut<engine::ui::Node>, engine::ecs::Mut<engine::render::Visibility>,
                                    engine::ecs::With<ChatDot>>;
using DotTexts = engine::ecs::Query<engine::ecs::Mut<engine::ui::Text>, engine::ecs::With<DotCount>>;
struct DotWorld {
    std::optional<PrimaryWindow> window;
    std::optional<engine::ecs::Res<hud::Display>> display;
    std::optional<engine::ecs::Res<ui::Panes>> panes;
    std::optional<engine::ecs::Res<windows::Open>> open;
    static DotWorld from_params(std::optional<PrimaryWindow> window, std::optional<engine::ecs::Res<hud::Display>> display,
                                std::optional<engine::ecs::Res<ui::Panes>> panes,
                                std::optional<engine::ecs::Res<windows::Open>> open) {
        return {window, display, panes, open};
    }
};
// Update, phone only: the dot over the Chat key, spawned the first time there is something to
// count, then placed, numbered, shown and hidden.
void dot(engine::ecs::Commands commands, DotWorld w, engine::ecs::Res<ChatWin> chat, DotNodes nodes, DotTexts texts,
         engine::ecs::Local<std::uint32_t> shown);

}  // namespace chatwin
