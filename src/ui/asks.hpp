// Message boxes: one queue, ui::Asks, of questions and notices that any part of the client puts
// before the player. The head box is drawn centred across the screen above every window
// (window id "msgbox") and answered with a click on one of its buttons, Enter (yes) or Escape
// (no); the answer goes back as ui::Answer with the asker's id and question code. Also the
// dialog zoom system, which enlarges the box and small dialogs on phones.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/render/color.hpp"
#include "engine/ui/components.hpp"
#include "engine/window/window.hpp"
#include "vocab/hud/layout.hpp"
#include "ui/paint.hpp"

namespace ui {

struct Panes;

// [SECTION] Boxes

// The look of one paragraph.
struct Look {
    engine::render::Color colour = engine::render::WHITE;
    bool bold = false;
};

// A box's own looks; without them every paragraph is white and regular, the top is 100 and the
// yes button normal.
struct Styles {
    std::vector<Look> paragraph_looks;  // one per paragraph, in order
    float top = 100;                    // the box's top edge, virtual pixels
    bool ok_dimmed = false;             // the yes button is drawn dimmed and cannot be pressed
};

// One queued box.
struct Ask {
    std::string text;                      // "\n" separates paragraphs
    std::optional<Styles> styles;
    std::string_view asker;                // who waits for the answer; empty: nobody (a literal)
    std::optional<std::string> yes_label;  // a text button that answers yes
    std::optional<std::string> no_label;   // a text button that answers no
    std::uint32_t code = 0;                // handed back with the answer
    bool two_buttons = false;              // yes and no; else one button
    // Brought by another player (an invitation, a request): it takes no Enter, which stays the
    // chat line's or the open window's, and Escape declines it only while nothing is typed into.
    bool arrived = false;
};

// Boxes of one kind (one asker; notices without an asker are one kind) that may wait at once.
// A server repeating a frame that asks or tells something cannot pile boxes up that the
// player must then click away one by one, the keyboard held meanwhile.
inline constexpr std::size_t MAX_WAITING = 5;

// Resource: the waiting boxes; the head is the one shown.
struct Asks {
    std::deque<Ask> queue;
    bool swallow = false;  // a box was answered by a click: that press is not the game's
    std::vector<std::string_view> full;  // kinds whose boxes were dropped, said once each until one fits

    // Every box goes in through these: a box just like one already waiting is not queued again,
    // and past MAX_WAITING of its kind it is dropped (the first drop of a kind logged).

    // Yes and no picture buttons.
    void ask(std::string_view asker, std::uint32_t code, std::string text);
    // As ask, for a request another player sends (see Ask::arrived).
    void invite(std::string_view asker, std::uint32_t code, std::string text);
    // One OK picture button; the answer goes nowhere.
    void tell(std::string text);
    // Two text buttons; the first answers yes.
    void choose(std::string_view asker, std::string text, std::string first, std::string second);
    // One text button that answers yes.
    void notice(std::string_view asker, std::string text, std::string label);
    // A box of any make (styled paragraphs, say).
    void push(Ask a);
    // Removes every queued box of the asker, the shown one included, without an answer.
    void withdraw(std::string_view asker);
    // A box is waiting or its answering click is still down: the UI holds the keyboard.
    bool busy() const { return !queue.empty() || swallow; }
};

// Message: the answer to a box.
struct Answer {
    std::string_view id;     // the asker
    std::uint32_t code = 0;  // the question code
    bool yes = false;        // yes: the first button or Enter; no: the second button or Escape
};

// Component of each clickable button of the box: the answer a press gives.
struct AskButton {
    bool yes = false;
};

// Removes the head box (nothing without one) and, when it has an asker, writes its answer.
void answer(Asks& asks, engine::ecs::MessageWriter<Answer>& writer, bool yes);

// The number of middle pieces and the height of a box of `lines` lines.
struct BoxSize {
    int middles = 0;
    float height = 0;
};
BoxSize box_size(std::size_t lines);
// The box of a duel's question and result: the message box's frame around the duel picture.
void duel_box(Paint& p);

// [SECTION] Systems

// The system that draws the head box, ui::ask_box, is declared in ui/stacking.hpp: it keeps
// the box clear of the windows' own boxes.

using AskButtons = engine::ecs::Query<const engine::ui::Interaction, const AskButton,
                                      engine::ecs::Changed<engine::ui::Interaction>>;
// Update: the first box button pressed this frame answers the head box; the press is swallowed.
void ask_buttons(AskButtons buttons, engine::ecs::ResMut<Asks> asks, engine::ecs::MessageWriter<Answer> answers);

using ZoomNodes = engine::ecs::Query<engine::ecs::Entity, const Part, const hud::Virt, engine::ecs::Opt<const hud::Zoom>>;
// PostUpdate, before the HUD layout: on phones the message box and floating windows up to 250
// wide get hud::Zoom (at most 1.5, the zoomed height at most 394.68); elsewhere it is removed.
void zoom_dialogs(engine::ecs::Single<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>> window,
                  engine::ecs::Res<hud::Display> display, engine::ecs::ResMut<Panes> panes, ZoomNodes nodes,
                  engine::ecs::Commands commands);

}  // namespace ui
