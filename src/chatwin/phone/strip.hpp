// The phone sheet's tab strip (window id "chat_strip"): one rounded pill per tab along the top
// 56 px of the sheet, public channels first, then whisper threads, then the rest, each with
// its dot, title and unread badge (or, selected thread, its close mark). The finger handling
// (chatwin/phone/feel.hpp) builds the same pills to find which one a tap hits, so the order, places
// and widths come from these functions alone. Widths are px of the chat view.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "chatwin/draw.hpp"
#include "engine/ecs/system.hpp"
#include "engine/window/window.hpp"
#include "ui/paint.hpp"
#include "ui/panes.hpp"
#include "vocab/chatwin/model.hpp"
#include "vocab/hud/display.hpp"

namespace chatwin {

// One tab of the strip.
struct Pill {
    std::string label;
    std::size_t tab = 0;    // its index in the model's tabs
    Color colour;           // its dot
    std::uint32_t unread = 0;
    bool thread = false;
    friend bool operator==(const Pill&, const Pill&) = default;
};

// The pills in strip order: one-channel public tabs (#chatting, #selling, #buying,
// #looking-for-party), then threads, then every other tab; tabs of one kind keep their order.
std::vector<Pill> phone_pills(std::span<const Tab> tabs);
// A pill's width: its title at 15 px (bold when selected) + 42 + the room of its badge or
// close mark, rounded up, at most 176.
float pill_w(const Pill& pill, bool selected);
// The title drawn: the label, or cut to fit and ended with "...".
std::string pill_title(const Pill& pill, bool selected);

// A pill's left edge and width in strip coordinates (0 at the strip's left, before scrolling).
struct PillSpan {
    float left = 0, width = 0;
};
// The edges of `pills` with the tab `selected` selected: the first at 12, each next one 8 px
// after the one before.
std::vector<PillSpan> pill_spans(std::span<const Pill> pills, std::size_t selected);

// The strip's memory: the sheet rectangle and px unit it was drawn for (none: closed).
struct StripDrawn {
    std::optional<std::pair<ui::Rect, float>> at;
};

using PrimaryWindow = engine::ecs::Single<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>>;
struct StripWorld {
    std::optional<engine::ecs::Res<ui::Panes>> panes;
    std::optional<PrimaryWindow> window;
    std::optional<engine::ecs::Res<hud::Display>> display;
    static StripWorld from_params(std::optional<engine::ecs::Res<ui::Panes>> panes, std::optional<PrimaryWindow> window,
                                  std::optional<engine::ecs::Res<hud::Display>> display) {
        return {panes, window, display};
    }
};
// Update, phone only, after the body: the strip drawn anew when the sheet moved, the px unit
// changed or the model asks (strip_dirty); scrolling it is chatwin::ride's.
void build_strip(ui::Canvas canvas, StripWorld w, engine::ecs::ResMut<ChatWin> chat,
                 engine::ecs::Local<StripDrawn> drawn);

}  // namespace chatwin
