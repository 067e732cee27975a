// The phone sheet's message row and sticky speaker bar: chatwin::input_row shows the row of
// the posting state (open, shut below the posting level, read-only for the channels nobody
// writes in), counts down the bytes left or the wait before the next public post, shows the
// model's short notes as a toast for 2.5 s and the saved messages' waits; chatwin::macro_wait
// works out those waits; chatwin::sticky names the speaker whose run of messages is scrolled
// under the top of the rows. Both systems do nothing without VORN_PHONE.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "chat/chat.hpp"
#include "chatwin/marks.hpp"
#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/text.hpp"
#include "phone_app/keys.hpp"
#include "ui/fields.hpp"
#include "vocab/chatwin/model.hpp"
#include "vocab/chatwin/rules.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/hud/stats.hpp"

namespace chatwin {

inline constexpr float SAVED_WAIT = 4;   // seconds between saved messages posted from the tray
inline constexpr float NOTE_SHOWN = 2.5f;

// Whether a line to `target` goes out as a public post (which waits after the last one).
bool posts_publicly(const Target& target);

// Whether a saved message must still wait, and how many whole seconds: 4 s after the last
// saved message (`last_saved`) and, for a public post, 10 s after the last public post
// (`has_post`, `last_post`; none with `no_wait`, VORN_POST_NOWAIT). The longer wait counts.
std::pair<bool, std::uint32_t> macro_wait(bool has_post, const Target& target, float last_saved, float last_post,
                                          float now, bool no_wait);
std::pair<bool, std::uint32_t> macro_wait(bool has_post, const Target& target, float last_saved, float last_post,
                                          float now);

// The note right of the message line: its text and colour.
struct RowNote {
    std::string text;
    engine::render::Color colour;
    friend bool operator==(const RowNote&, const RowNote&) = default;
};
// From the target, the line's bytes and the wait before the next public post.
RowNote row_note(const Target& target, std::uint32_t line_bytes, std::optional<std::uint32_t> post_wait);
// Whether a row part of `kind` shows in the row state `state`.
bool part_shows(std::uint8_t kind, PostState state);

using Visibility = engine::render::Visibility;
using RowParts = engine::ecs::Query<const RowPart, engine::ecs::Mut<Visibility>, engine::ecs::Without<Toast>>;
using Notes = engine::ecs::Query<engine::ecs::Mut<engine::ui::Text>, engine::ecs::Mut<engine::ui::TextColor>,
                                 engine::ecs::With<Note>>;
using Toasts = engine::ecs::Query<engine::ecs::Mut<Visibility>, engine::ecs::With<Toast>>;
using ToastTexts = engine::ecs::Query<engine::ecs::Mut<engine::ui::Text>, engine::ecs::With<ToastText>,
                                      engine::ecs::Without<Note>>;
using MacroWaits = engine::ecs::Query<const MacroWait, engine::ecs::Mut<engine::ui::Text>, engine::ecs::Without<Note>,
                                      engine::ecs::Without<ToastText>>;
struct RowNodes {
    RowParts parts;
    Notes notes;
    Toasts toasts;
    ToastTexts toast_texts;
    MacroWaits waits;
    static RowNodes from_params(RowParts parts, Notes notes, Toasts toasts, ToastTexts toast_texts, MacroWaits waits) {
        return {parts, notes, toasts, toast_texts, waits};
    }
};
struct RowWorld {
    std::optional<engine::ecs::Res<hud::Stats>> stats;
    std::optional<engine::ecs::Res<engine::time::Time<>>> clock;
    std::optional<engine::ecs::Res<chat::Macros>> macros;
    std::optional<engine::ecs::Res<PostGate>> gate;
    std::optional<engine::ecs::Res<hud::Display>> display;
    std::optional<engine::ecs::ResMut<phone_app::Asks>> asks;
    static RowWorld from_params(std::optional<engine::ecs::Res<hud::Stats>> stats,
                                std::optional<engine::ecs::Res<engine::time::Time<>>> clock,
                                std::optional<engine::ecs::Res<chat::Macros>> macros,
                                std::optional<engine::ecs::Res<PostGate>> gate,
                                std::optional<engine::ecs::Res<hud::Display>> display,
                                std::optional<engine::ecs::ResMut<phone_app::Asks>> asks) {
        return {stats, clock, macros, gate, display, asks};
    }
};
// Update, late in the chain, phone only.
void input_row(RowWorld w, engine::ecs::ResMut<ChatWin> chat, std::optional<engine::ecs::ResMut<ui::Fields>> fields,
               RowNodes nodes);

// The sticky group under the top of the rows: the first run whose head has scrolled above the
// bar while 22 px of it are still under it; none when no run is there.
std::optional<std::size_t> sticky_under(const ChatWin& chat);

using StickyNodes = engine::ecs::Query<const Sticky, engine::ecs::Mut<Visibility>, engine::ecs::Opt<engine::ecs::Mut<engine::ui::Text>>,
                                       engine::ecs::Opt<engine::ecs::Mut<engine::ui::TextColor>>,
                                       engine::ecs::Opt<engine::ecs::Mut<engine::ui::Node>>>;
// Update, last of the chain, phone only: fills and shows the sticky speaker bar.
void sticky(engine::ecs::ResMut<ChatWin> chat, std::optional<engine::ecs::Res<hud::Display>> display, StickyNodes nodes);

}  // namespace chatwin
