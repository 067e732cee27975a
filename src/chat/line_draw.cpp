// The chat input line's drawing and its phone close rule.
#include "chat/line_draw.hpp"

#include <algorithm>
#include <cmath>

#include "caret/caret.hpp"
#include "phone_app/phone_app.hpp"
#include "vocab/hud/display.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "ui/text.hpp"

namespace chat {

using namespace engine::ecs;
using engine::ui::BackgroundColor;
using engine::ui::Node;
using engine::ui::Text;
using engine::ui::TextColor;
using engine::ui::TextFont;

namespace {

// These widths come from the edges of the two boxes, 72 to 248 and 5 to 55. The same edges appear
// in box_at, place_caret and setup_line, and must change together, or clicks and the caret drift
// from the drawn text.
constexpr float MSG_WIDTH = 248 - 72;
constexpr float NAME_WIDTH = 55 - 5;

// The left edge of button slot `slot`: 27 a slot and 6 more after every third.
float slot_x(std::uint64_t slot) { return 27.0f * static_cast<float>(slot) + 6.0f * static_cast<float>(slot / 3); }

// A node its own system places and shows.
Node until_shown() {
    // Hidden from the start, so nothing flashes up at an unset place before draw_input, show_tip
    // or close_line first decides on it.
    Node n = Node::absolute();
    n.display = engine::ui::Display::None;
    return n;
}

}  // namespace

// The range counts letters, not bytes, and stops at the text's end if `to` lies beyond it.
// Advances are thousandths of the font size, which is 10 here: four letters of 500 give 2000 * 10
// / 1000 = 20.
float line_width(std::string_view text, std::size_t from, std::size_t to) {
    const std::u32string letters = text::decode(text);
    float sum = 0;
    for (std::size_t i = from; i < to && i < letters.size(); ++i) sum += ui::advance(letters[i], false);
    return sum * 10.0f / 1000.0f;
}

// True is the name box, false the message box and nullopt neither, so a caller must test for a
// value before reading the bool. Edges count as inside. With whisper off the name box takes no
// clicks.
std::optional<bool> box_at(glm::vec2 at, bool whisper) {
    auto inside = [&](float l, float t, float r, float b) { return at.x >= l && at.x <= r && at.y >= t && at.y <= b; };
    if (whisper && inside(5, 413, 55, 427)) return true;
    if (inside(72, 413, 248, 427)) return false;
    return std::nullopt;
}

void place_caret(std::optional<Res<engine::input::ButtonInput<engine::input::MouseButton>>> mouse,
                 Query<const engine::window::Window, With<engine::window::PrimaryWindow>> window,
                 std::optional<Res<hud::Display>> display, std::optional<Res<hud::Typing>> typing, ResMut<Chat> chat) {
    if (!mouse || !(*mouse)->just_pressed(engine::input::MouseButton::Left) || !typing || !(*typing)->chat) return;
    for (const engine::window::Window& win : window) {
        const std::optional<glm::vec2> cursor = win.cursor_position();
        if (!cursor) return;
        const glm::vec2 at = hud::chat_scale(win, display ? **display : hud::Display{}, true).to_virtual(*cursor);
        // Reads without mutable access, so that a click beside the boxes does not mark the chat as
        // changed.
        const std::optional<bool> name = box_at(at, chat.read().whisper);
        if (!name) return;
        Chat& c = *chat;
        c.on_to = *name;
        std::string& text = *name ? c.to : c.text;
        caret::Caret& car = *name ? c.to_caret : c.text_caret;
        const auto measure = [&](std::size_t a, std::size_t b) { return line_width(text, a, b); };
        // The order matters: the caret is first matched to the current text, then view settles
        // which letters are visible, and only then can click turn a distance into a letter. The
        // result of view itself is not needed.
        car.sync(text);
        (void)car.view(text, *name ? NAME_WIDTH : MSG_WIDTH, measure);
        // The click is measured from the box's left edge: x = 100 in the message box is 28 into
        // its text.
        car.click(text, text, at.x - (*name ? 5.0f : 72.0f), measure);
        engine::log::info("chat: caret put at {} in the {} box by a click", car.at, *name ? "ID" : "message");
        return;
    }
}

// Even counts of BLINK since the last edit show the caret, odd ones hide it: 0.5 of a BLINK gives
// 0 and shows, 1.5 gives 1 and hides. The caret is thus lit right after an edit. The max keeps an
// edit time later than now from giving a negative count.
bool caret_on(float now, float edited) {
    return static_cast<long long>(std::floor(std::max(0.0f, now - edited) / BLINK)) % 2 == 0;
}

// Closes on a keyboard's change from up to down, not on its being down, so a line that opens
// before the keyboard has risen stays open. This needs a call on each run, with `kept` carrying
// the last state over.
std::optional<std::string_view> close_reason(PhoneKeys& kept, bool phone, bool open, bool x_pressed, bool own_up,
                                             float system_height) {
    const PhoneKeys prev = kept;
    // Both marks are stored before the early return and only count while the line is open, so a
    // keyboard that was up before the opening can't close it.
    kept.own_was_up = own_up && open;
    kept.system_was_up = system_height > 0 && open;
    if (!phone || !open) return std::nullopt;
    std::optional<std::string_view> why;
    if (x_pressed) why = "its X";
    else if (!own_up && prev.own_was_up) why = "the keyboard going down";
    else if (!(system_height > 0) && prev.system_was_up) why = "the keyboard put away";
    // Forgetting both marks keeps one closing from being reported again on the next call.
    if (why) kept = {};
    return why;
}

// Spawns the parts once, all hidden, for the other systems to find by their marker components.
// Layers run from the backdrop at 3 through boxes and buttons at 4 and the name box's veil at 5 to
// the tip at 40.
void setup_line(Commands commands) {
    commands.spawn(until_shown(), InputPart{}, hud::HudPart{}, hud::ChatScaled{}, hud::Virt{0, 382, 281, 429},
                   BackgroundColor{Colour::linear(0, 0, 0, 0.6f)}, engine::ui::GlobalZIndex{3}, engine::ui::Interaction::None,
                   phone_app::Line{}, Picture{"newui_chat_back.OZJ", {}, {}});
    // A box with two children: its text, then its caret bar (placed in the box's width). The
    // view keeps the caret in the box, not the letters after it: the text stays on its one line
    // and is cut at the box's right edge, never wrapped below the line.
    auto box = [&](bool name, hud::Virt v, Colour c) {
        Node n = until_shown();
        n.overflow = engine::ui::Overflow::clip_x();
        auto b = commands.spawn(n, InputPart{}, hud::HudPart{}, hud::ChatScaled{}, v, engine::ui::GlobalZIndex{4});
        b.with_child(Node{}, Text{}, TextFont{{}, 10, {}}, TextColor{c}, BoxText{name},
                     engine::ui::TextLayout{engine::ui::Justify::Left, engine::ui::LineBreak::NoWrap});
        // The bar has no content to size it: it runs the box's height.
        Node bar = until_shown();
        bar.top = engine::ui::Val::percent(0);
        bar.height = engine::ui::Val::percent(100);
        b.with_child(bar, BackgroundColor{c}, caret::Bar{}, BoxCaret{name});
        return b;
    };
    box(true, {5, 413, 55, 427}, NAME_ON);
    // The veil lies over the name box, a little larger than it and one layer higher. draw_input
    // shows it only while whisper mode is off.
    commands.spawn(until_shown(), InputPart{}, IdOff{}, hud::HudPart{}, hud::ChatScaled{}, hud::Virt{2, 410, 63, 427},
                   BackgroundColor{Colour::linear(128.0f / 255.0f, 0.2f, 0.2f, 0.2f)}, engine::ui::GlobalZIndex{5});
    // The message box carries the phone_app::Line mark as the backdrop does; the name box goes
    // without it.
    box(false, {72, 413, 248, 427}, MSG_COLOUR).insert(phone_app::Line{});
    for (std::uint64_t i = 0; i < 10; ++i) {
        // Slot 4 starts at 27 * 4 + 6 = 114 and ends at 141.
        const float x = slot_x(i);
        auto slot = commands.spawn(until_shown(), InputPart{}, ChatBtn{i}, hud::HudPart{}, hud::ChatScaled{},
                                   hud::Virt{x, 382, x + 27, 408}, engine::ui::Button{}, engine::ui::Interaction::None,
                                   engine::ui::GlobalZIndex{4});
        // A slot without a picture is still spawned as a button; it just gets no Picture.
        if (SLOTS[i].picture.empty()) continue;
        if (i >= 8) slot.insert(Picture{SLOTS[i].picture, SLOT_UP, SLOT_DOWN});
        else slot.insert(Picture{SLOTS[i].picture, {}, {}});
    }
    // The tip over the buttons: shown by chat::buttons for the slot under the pointer. Its box
    // allows 5 a letter, a little less than the font's own letters: the text stays on one line,
    // centred, rather than breaking out below the box.
    Node tip = until_shown();
    tip.justify_content = engine::ui::JustifyContent::Center;
    tip.align_items = engine::ui::AlignItems::Center;
    commands.spawn(tip, BtnTip{}, hud::HudPart{}, hud::ChatScaled{}, hud::Virt{0, 368, 60, 381},
                   BackgroundColor{Colour::linear(0, 0, 0, 180.0f / 255.0f)}, engine::ui::GlobalZIndex{40},
                   engine::ui::Pickable::ignore())
        .with_child(Node{}, Text{}, TextFont{{}, 10, {}}, TextColor{engine::render::WHITE}, BtnTipText{},
                    engine::ui::TextLayout{engine::ui::Justify::Center, engine::ui::LineBreak::NoWrap},
                    engine::ui::Pickable::ignore());
    // This button is marked CloseLine instead of InputPart, because close_line decides when it
    // shows: on a phone with the line open.
    Node hidden = until_shown();
    hidden.display = engine::ui::Display::None;
    commands.spawn(hidden, CloseLine{}, hud::HudPart{}, hud::ChatScaled{}, hud::Virt{284, 388, 325, 422},
                   engine::ui::Button{}, engine::ui::Interaction::None, engine::ui::GlobalZIndex{4},
                   BackgroundColor{Colour::linear(0.3f, 0.1f, 0.1f, 0.8f)}, Picture{"newui_exit_00.OZT", CLOSE_UP, CLOSE_DOWN});
}

// Slots 0 to 2 are a choice of one, since the slot number is compared with the channel. Slot 6 is
// lit while the log is not hidden, the reverse of its flag. Slots 7 to 9 share the frame's state,
// and the rest are always lit.
bool slot_lit(std::uint64_t slot, const Chat& chat, const ChatLog& log) {
    switch (slot) {
    case 0:
    case 1:
    case 2: return chat.channel == slot;
    case 4: return chat.blocked;
    case 5: return log.strip_shown;
    case 6: return !log.log_hidden;
    case 7:
    case 8:
    case 9: return log.frame_open;
    default: return true;
    }
}

void draw_input(ResMut<Chat> chat, std::optional<Res<ChatLog>> log, std::optional<Res<hud::Typing>> typing, std::optional<Res<engine::time::Time<>>> clock,
                LineNodes parts, BoxTexts texts, BoxCarets carets, Local<LastEdit> last) {
    const bool open = typing && (*typing)->chat;
    const float now = engine::time::now_of(clock);
    // Syncing and viewing the carets below writes to the chat on each run. Through normal access
    // that alone would mark it as changed every time.
    Chat& c = chat.bypass_change_detection();
    const bool frame_open = log && (*log)->frame_open;
    // Static, so the reference below stays valid; it supplies default flags when there is no log.
    static const ChatLog NO_LOG{};
    const ChatLog& l = log ? **log : NO_LOG;
    for (auto [node, veil, btn, image, tried, state] : parts) {
        // The size and opacity buttons only while the frame is open.
        const bool shown = open && (!veil || !c.whisper) && (!btn || btn->slot < 8 || frame_open);
        const auto d = shown ? engine::ui::Display::Flex : engine::ui::Display::None;
        // Written only when different, so an unchanged node is not marked as changed. The text and
        // colour writes below follow the same pattern.
        if (node.read().display != d) node->display = d;
        if (image && tried) {
            const bool on = !btn || slot_lit(btn->slot, c, l);
            show_picture(image, *tried, on, state && *state == engine::ui::Interaction::Pressed);
        }
    }
    // Keep each caret in step with its text and note the last edit.
    struct View {
        std::size_t first = 0;
        float caret_x = 0;
    };
    auto view_of = [&](bool name) {
        std::string& text = name ? c.to : c.text;
        caret::Caret& car = name ? c.to_caret : c.text_caret;
        car.sync(text);
        // Moving to the other box, changing the text or moving the caret each restarts the blink
        // with the caret lit. Only the box with the keyboard counts, or the two boxes would keep
        // overwriting each other's record.
        if (c.on_to == name && (last->name != name || last->text != text || last->at != car.at))
            *last = LastEdit{name, text, car.at, now};
        const float room = name ? NAME_WIDTH : MSG_WIDTH;
        auto [first, x] = car.view(text, room, [&](std::size_t a, std::size_t b) { return line_width(text, a, b); });
        if (!name && first != last->logged_first) {
            engine::log::debug("chat: the line's view starts at letter {} of {}, the caret at {}", first,
                               text::char_count(text), car.at);
            last->logged_first = first;
        }
        return View{first, x};
    };
    // Message first, name second, matching the `name ? 1 : 0` index in both loops below. Both
    // views must be made before those loops, since text and caret have to use the same first
    // letter.
    const View views[2] = {view_of(false), view_of(true)};
    for (auto [box, text, colour] : texts) {
        const std::string& full = box.name ? c.to : c.text;
        const View& v = views[box.name ? 1 : 0];
        // The cut is made on decoded letters, so it can't split a UTF-8 sequence: from letter 3,
        // "héllo" shows "lo". The min matters because substr throws when its start lies past the
        // end.
        const std::string shown(text::encode(text::decode(full).substr(std::min(v.first, text::char_count(full)))));
        if (text.read().text != shown) text->text = shown;
        const Colour want = !box.name ? MSG_COLOUR : (c.whisper ? NAME_ON : NAME_OFF);
        if (colour.read().color != want) colour->color = want;
    }
    for (auto [bar, node, back] : carets) {
        const View& v = views[bar.name ? 1 : 0];
        // The bar shows only in the box that has the keyboard, so at most one box has a visible
        // caret.
        const bool visible = open && c.on_to == bar.name && caret_on(now, last->when);
        const Colour colour = !bar.name ? MSG_COLOUR : (c.whisper ? NAME_ON : NAME_OFF);
        caret::show(v.caret_x, bar.name ? NAME_WIDTH : MSG_WIDTH, node, back, visible, colour);
    }
}

}  // namespace chat



namespace chat {

// Runs the phone's close rule: it shows the X, gathers whether it was pressed, and lets
// close_reason decide from that and the keyboard's state. Closing changes the same flags as the
// close in chat/input.cpp, but leaves the text for the next opening.
void close_line(engine::ecs::ResMut<Chat> chat, engine::ecs::ResMut<ChatLog> log,
                std::optional<engine::ecs::ResMut<hud::Typing>> typing, engine::ecs::Res<hud::Display> display,
                CloseButtons buttons, engine::ecs::Local<PhoneKeys> kept) {
    const bool phone = display->touch_build || display->touch;
    const bool open = typing && typing->read().chat;
    const float system = display->safe.keyboard;
    bool x = false;
    for (auto [node, state, image, tried] : buttons) {
        const bool pressed = state == engine::ui::Interaction::Pressed;
        // A press counts only on a phone with the line open, the same condition under which the
        // button is shown.
        x = x || (pressed && phone && open);
        const auto d = phone && open ? engine::ui::Display::Flex : engine::ui::Display::None;
        if (node.read().display != d) node->display = d;
        if (image && tried) show_picture(image, *tried, true, pressed);
    }
    // Called even while the line is closed, because the call also keeps the remembered keyboard
    // state current.
    auto why = close_reason(*kept, phone, open, x, display->keyboard_up, system);
    // A reason is only given for an open line, which means typing has a value and can be
    // dereferenced below.
    if (!why) return;
    chat->on_to = false;
    (*typing)->chat = false;
    log->frame_open = false;
    log->lines_changed = true;
    engine::log::info("chat: line closed by {}, the draft kept", *why);
}

}  // namespace chat

#include "chat/display.hpp"
#include "tooltip/texts.hpp"

namespace chat {

namespace {

// The slot whose tip shows: the last one hovered or pressed (never slot 3), and slots 8 and 9
// only while the frame is open.
std::optional<std::uint64_t> tipped(const ButtonTip& tip, bool frame_open) {
    std::optional<std::uint64_t> out;
    for (auto [btn, state] : tip.slots)
        if (state != engine::ui::Interaction::None && btn.slot != 3 && btn.slot < SLOTS.size()) out = btn.slot;
    // Checked after the loop: if slot 8 is the last one hovered while the frame is closed, no tip
    // shows at all, not that of an earlier slot.
    if (out && *out >= 8 && !frame_open) return std::nullopt;
    return out;
}

// Sizes the box from the letter count before the text is written, so both come from the same
// string.
void show_tip(ButtonTip& tip, std::optional<std::uint64_t> slot) {
    const auto d = slot ? engine::ui::Display::Flex : engine::ui::Display::None;
    const std::string text = slot ? tooltip::gt(SLOTS[*slot].tip) : std::string();
    for (auto [virt, node] : tip.boxes) {
        if (node.read().display != d) node->display = d;
        // Without a slot the box is only hidden; its old place and text stay until the next tip
        // replaces them.
        if (!slot) continue;
        const hud::Virt at = tip_rect(*slot, text::char_count(text));
        if (!(virt.read() == at)) *virt = at;
    }
    if (slot)
        for (auto shown : tip.texts)
            if (shown.read().text != text) shown->text = text;
}

}  // namespace

// The tip is centred 10 to the right of the slot's left edge. For slot 4 and 10 letters the width
// is 56 and the left edge 114 + 10 - 28 = 96. For slot 0 and 4 letters it would be 10 - 13 = -3,
// so it is held at 0.
hud::Virt tip_rect(std::uint64_t slot, std::size_t letters) {
    const float w = 5.0f * static_cast<float>(letters) + 6.0f;
    const float left = std::max(0.0f, slot_x(slot) + 10.0f - w / 2.0f);
    return {left, 368, left + w, 381};
}

void buttons(engine::ecs::ResMut<Chat> chat, engine::ecs::ResMut<ChatLog> log,
             std::optional<engine::ecs::Res<hud::Typing>> typing, ButtonNodes nodes, ButtonTip tip) {
    const bool open = typing && (*typing)->chat;
    // This comes before the early return, so that closing the line also hides a tip still showing.
    show_tip(tip, open ? tipped(tip, log.read().frame_open) : std::nullopt);
    if (!open) return;
    // Mutable access to chat and log is taken only for an actual press; the frame's state above is
    // just read.
    for (auto [btn, state] : nodes)
        if (state == engine::ui::Interaction::Pressed && btn.slot != 3) press_button(btn.slot, *chat, *log);
}

}  // namespace chat
