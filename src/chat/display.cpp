// The chat box's drawing: log lines by kind, notice rows, balloons and their placing.
#include "chat/display.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <string_view>
#include <vector>

#include "engine/log/log.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/node.hpp"
#include "chat/receive.hpp"
#include "chat/systems.hpp"
#include "chat/pictures.hpp"
#include "vocab/hud/corner.hpp"
#include "vocab/hud/display.hpp"
#include "i18n/i18n.hpp"

namespace chat {

using namespace engine::ecs;
using engine::time::now_of;
using engine::ui::BackgroundColor;
using engine::ui::Node;
using engine::ui::Text;
using engine::ui::TextColor;
using engine::ui::TextFont;
using engine::ui::Val;

namespace {

// Post colours by channel, in the channel order of chatwin::Chan.
struct PostColour {
    chatwin::Chan chan;
    Colour text;
};

}  // namespace

// [SECTION] Colours

LineColours colours_of(Kind kind, bool frame_open) {
    const Colour shade = Colour::linear8(0, 0, 0, 150);
    const Colour black = Colour::linear8(0, 0, 0, 255);
    switch (kind.tag()) {
    // Over the open frame the shade is lighter, because the frame's own background already darkens
    // the line.
    case Kind::Normal:
    case Kind::Long: return {Colour::linear8(205, 220, 239, 255), frame_open ? Colour::linear8(0, 0, 0, 100) : shade};
    case Kind::Whisper: return {black, Colour::linear8(255, 200, 50, 150)};
    case Kind::Party: return {black, Colour::linear8(0, 200, 255, 150)};
    case Kind::Guild: return {black, Colour::linear8(0, 255, 150, 200)};
    case Kind::Alliance: return {black, Colour::linear8(200, 200, 0, 200)};
    case Kind::Gm: return {Colour::linear8(250, 200, 50, 255), Colour::linear8(30, 30, 30, 200)};
    case Kind::System: return {Colour::linear8(100, 150, 255, 255), shade};
    case Kind::Post: break;
    }
    using chatwin::Chan;
    // A post without a channel is coloured as General, which has no branch below and keeps the
    // default.
    const Chan c = kind.chan().value_or(Chan::General);
    Colour text = Colour::linear8(205, 220, 239, 255);
    if (c == Chan::Party) text = Colour::linear8(0, 200, 255, 255);
    else if (c == Chan::Guild) text = Colour::linear8(0, 255, 150, 255);
    else if (c == Chan::Global) text = Colour::linear8(255, 150, 255, 255);
    else if (c == Chan::Selling) text = Colour::linear8(255, 210, 90, 255);
    else if (c == Chan::Buying) text = Colour::linear8(255, 140, 90, 255);
    else if (c == Chan::Lfp) text = Colour::linear8(200, 160, 255, 255);
    else if (c == Chan::Notice) text = Colour::linear8(250, 200, 50, 255);
    else if (c == Chan::System) text = Colour::linear8(100, 150, 255, 255);
    else if (c == Chan::Whisper) text = Colour::linear8(255, 200, 50, 255);
    return {text, shade};
}

// Kind 0 is steady; the others blink in a cycle of 10 steps at 25 a second, 0.2 s dim and 0.2 s
// full: at 0.1 s the step is 2, dim, and at 0.3 s it is 7, full.
Colour notice_colour(std::uint8_t kind, float now) {
    if (kind == 0) return NOTICE_GREEN;
    const bool dim = static_cast<long long>(std::floor(now * 25.0f)) % 10 < 5;
    return Colour::linear(1.0f, 200.0f / 255.0f, 80.0f / 255.0f, dim ? 128.0f / 255.0f : 1.0f);
}

// Counts back from the newest line and stops at the first old one, which relies on the lines being
// in order of time.
std::size_t recent_count(const ChatLog& log, Instant now) {
    std::size_t n = 0;
    for (auto it = log.lines.rbegin(); it != log.lines.rend(); ++it) {
        if (std::chrono::duration<float>(now - it->at).count() >= RECENT_SECS) break;
        ++n;
    }
    return n;
}

// The half-open range of lines to show, counted from the oldest: 20 lines, 6 rows and a scroll of
// 3 give 11 to 17. Scrolling past the start gives an empty range; the comparisons come before the
// subtractions so the unsigned values cannot wrap.
std::pair<std::size_t, std::size_t> page(std::size_t shown, std::size_t rows, std::size_t scroll) {
    const std::size_t end = scroll > shown ? 0 : shown - scroll;
    return {end > rows ? end - rows : 0, end};
}

// [SECTION] Start-up

void setup(Commands commands) {
    // The column is packed towards its end, so when there are few lines they stand at the bottom
    // of the box.
    Node box = Node::absolute();
    box.flex_direction = engine::ui::FlexDirection::Column;
    box.justify_content = engine::ui::JustifyContent::End;
    box.align_items = engine::ui::AlignItems::Start;
    commands.spawn(box, hud::HudPart{}, LogBox{}, hud::ChatScaled{}, hud::Virt{4, 290, 281, 380},
                   engine::ui::GlobalZIndex{3});
    // The frame. Until its pictures are loaded (chat::pictures) the track, thumb and strip are plain.
    Node off = Node::absolute();
    // The frame's parts start hidden; place_frame sets their real rectangles before it shows them,
    // so the zero heights given here are not seen.
    off.display = engine::ui::Display::None;
    auto part = [&](FramePart p, hud::Virt v, Colour c, int z) {
        return commands.spawn(off, hud::HudPart{}, p, hud::ChatScaled{}, v, BackgroundColor{c}, engine::ui::GlobalZIndex{z});
    };
    part({FramePart::Which::Back, 0}, {0, 0, 281, 0}, Colour::linear(0, 0, 0, 0.6f), 2);
    // Pieces 0 and 16 are the end caps of the track, and 1 to 15 its middle, one for each row in
    // use.
    for (std::uint64_t i = 0; i < 17; ++i) {
        const std::string_view file = i == 0 ? "newui_scrollbar_up.OZT" : i == 16 ? "newui_scrollbar_down.OZT" : "newui_scrollbar_m.OZT";
        part({FramePart::Which::Track, i}, {270, 0, 277, 3}, Colour::linear8(60, 60, 60, 255), 3)
            .insert(Picture{file, {}, {}});
    }
    part({FramePart::Which::Thumb, 0}, {266, 0, 281, 30}, Colour::linear8(140, 140, 140, 255), 4)
        .insert(Picture{"newui_scroll_on.OZT", {}, {}});
    part({FramePart::Which::Stretch, 0}, {0, 0, 281, 10}, Colour::linear8(40, 40, 40, 255), 3)
        .insert(Picture{"newui_Scrollbar_stretch.OZJ", {}, {}});
    Node strip = Node::absolute();
    strip.flex_direction = engine::ui::FlexDirection::Column;
    strip.align_items = engine::ui::AlignItems::Start;
    // The strip and the notice rows only show text: the pointer passes through them to the world.
    commands.spawn(strip, hud::HudPart{}, SystemBox{}, hud::PinTop{}, hud::Virt{4, hud::SYSTEM_BOX_TOP, 284, 154},
                   engine::ui::GlobalZIndex{3}, engine::ui::Pickable::ignore());
    // The macro-time display: caption, shade, edge, track and the bar.
    Node hidden = Node::absolute();
    hidden.display = engine::ui::Display::None;
    commands.spawn(hidden, hud::HudPart{}, MacroPart{false}, hud::Virt{295, 392, 355, 404}, engine::ui::GlobalZIndex{3})
        .with_child(Node{}, Text{std::string(i18n::tr("chat.macro_time"))}, TextFont{{}, 10, {}}, TextColor{engine::render::WHITE});
    const std::pair<hud::Virt, Colour> pieces[] = {{{296, 405, 350, 411}, Colour::linear8(0, 0, 0, 128)},
                                                   {{295, 404, 349, 410}, Colour::linear8(0, 51, 51, 255)},
                                                   {{297, 406, 347, 408}, Colour::linear8(0, 50, 50, 255)}};
    for (const auto& [v, c] : pieces)
        commands.spawn(hidden, hud::HudPart{}, MacroPart{false}, v, BackgroundColor{c}, engine::ui::GlobalZIndex{3});
    commands.spawn(hidden, hud::HudPart{}, MacroPart{true}, hud::Virt{297, 406, 347, 408},
                   BackgroundColor{Colour::linear8(0, 200, 50, 255)}, engine::ui::GlobalZIndex{3});
    for (std::size_t i = 0; i < MAX_NOTICES; ++i) {
        Node row = Node::absolute();
        row.justify_content = engine::ui::JustifyContent::Center;
        const float top = 300.0f + 13.0f * static_cast<float>(i);
        commands.spawn(row, hud::HudPart{}, hud::Virt{0, top, 640, top + 13}, engine::ui::GlobalZIndex{3},
                       engine::ui::Pickable::ignore())
            .with_child(Node{}, Text{}, TextFont{{}, 10, {}}, TextColor{Colour::linear(1, 200.0f / 255.0f, 80.0f / 255.0f, 1)},
                        BackgroundColor{}, NoticeRow{i}, engine::ui::Pickable::ignore());
    }
}

// [SECTION] The log

std::optional<hud::Virt> frame_rect(const FramePart& part, std::size_t r, std::size_t n, std::size_t scroll) {
    // The parts are placed from the bottom edge at 383: 6 rows give a height of 100 and a top at
    // 283.
    const float h = 15.0f * static_cast<float>(r) + 10.0f;
    const float t = 383.0f - h;
    switch (part.which) {
    case FramePart::Which::Back: return hud::Virt{0, t, 281, 383};
    case FramePart::Which::Stretch: return hud::Virt{0, t - 10, 281, t};
    case FramePart::Which::Thumb: {
        // Scroll 0 puts the thumb at the bottom. With 26 lines, 6 rows and a scroll of 5, f is
        // 0.75 and the thumb stands at 283 + 2 + 66 * 0.75 = 334.5. The 34 is the thumb's 30 and a
        // gap of 2 at each end. When all lines fit, n - r is not formed, as it would be 0 or wrap.
        const float f = n > r ? 1.0f - static_cast<float>(scroll) / static_cast<float>(n - r) : 1.0f;
        const float y = t + 2.0f + (h - 34.0f) * f;
        return hud::Virt{266, y, 281, y + 30};
    }
    case FramePart::Which::Track: break;
    }
    if (part.piece == 0) return hud::Virt{270, t + 2, 277, t + 5};
    if (part.piece == 16) return hud::Virt{270, 378, 277, 381};
    // The middle pieces beyond the rows in use have no place, and place_frame hides them.
    if (part.piece > r) return std::nullopt;
    // The last used piece ends where the lower cap begins: with 6 rows, 288 + 90 = 378.
    const float top = t + 5.0f + 15.0f * static_cast<float>(part.piece - 1);
    return hud::Virt{270, top, 277, top + 15};
}

// Only an open input line on a touch screen can make it small. Held upright, the game's height
// comes from the width, up to the window's own: a phone 400 wide has 225, which is small; a tablet
// 800 wide has 600, which is not.
bool small_screen(bool line_open, bool touch, float width, float height, bool upright, bool tablet) {
    if (!line_open || !touch) return false;
    float game = height;
    if (upright) game = std::min(height, std::round(width * (tablet ? 0.75f : 0.5625f)));
    return game < 460.0f;
}

std::size_t effective_rows(std::size_t rows, bool small) { return small ? std::min<std::size_t>(rows, SMALL_ROWS) : rows; }

namespace {

void show_boxes(LogBoxes& boxes, bool hidden) {
    // Written only on a difference, here and in the functions below, so that untouched components
    // are not marked as changed.
    const auto display = hidden ? engine::ui::Display::None : engine::ui::Display::Flex;
    for (auto [e, virt, node, kids] : boxes)
        if (node.read().display != display) node->display = display;
}

// The log's scale and whether the small screen cuts its rows, from the primary window.
DrawnLog log_size(const LogView& view, bool open, std::optional<std::size_t> recent) {
    DrawnLog out{recent, 1, false};
    for (const engine::window::Window& w : view.windows) {
        const hud::Display d = view.display ? **view.display : hud::Display{};
        out.scale = hud::chat_scale(w, d, open).scale;
        out.small = small_screen(open, d.touch, w.width(), w.height(), d.upright, d.upright_tablet);
    }
    return out;
}

// The shown lines, oldest first, into `shown` (kept for its room).
void shown_lines(const ChatLog& l, std::vector<const Line*>& shown) {
    // The pointers lead into the log's own lines and hold only for the current pass, so they are
    // collected anew on each redraw.
    shown.clear();
    shown.reserve(MAX_LINES);  // once: the log never holds more, so a longer log never regrows it
    for (const Line& line : l.lines)
        if (!l.whispers_only || line.kind == Kind::Whisper) shown.push_back(&line);
}

void place_frame(FrameParts& frame, const ChatLog& l, std::size_t rows, std::size_t shown) {
    for (auto [part, virt, node, back] : frame) {
        // A part without a rectangle keeps its old one and is hidden, as is every part while the
        // frame is closed.
        const std::optional<hud::Virt> at = frame_rect(part, rows, shown, l.scroll);
        if (at && !(virt.read() == *at)) *virt = *at;
        const auto d = at && l.frame_open ? engine::ui::Display::Flex : engine::ui::Display::None;
        if (node.read().display != d) node->display = d;
        if (part.which == FramePart::Which::Back) {
            const Colour c = Colour::linear(0, 0, 0, l.alpha);
            if (back.read().color != c) back->color = c;
        }
    }
}

// A string as up to three pieces, compared and written without building it.
struct Pieces {
    // Views only: the strings behind them must outlive the pieces.
    std::string_view a, b, c;
    // The sizes are compared first; with them equal the three matches cover the whole string
    // without overlap, and substr cannot start past its end.
    bool in(const std::string& s) const {
        return s.size() == a.size() + b.size() + c.size() && s.starts_with(a) &&
               std::string_view(s).substr(a.size()).starts_with(b) && s.ends_with(c);
    }
    // Written into the string's own room.
    void into(std::string& s) const {
        // None of the pieces may view s itself, as the assignment overwrites it.
        s.assign(a);
        s += b;
        s += c;
    }
    std::string str() const {
        std::string s;
        into(s);
        return s;
    }
};

// What one log row shows. A speaker with a name colour gets it for the name (the text node)
// and the rest of the line goes in the span in the kind's colour; otherwise the whole line is
// the text node's and the span is empty.
struct RowLook {
    Pieces head, tail;
    std::optional<Colour> name_colour;
    Kind kind;
    Colour head_colour, tail_colour, back;
    TextFont font;
    Val height;
};

RowLook look_of(const Line& line, bool frame_open, float scale, engine::asset::Handle<engine::asset::Font> bold,
                const LogView& view) {
    const LineColours c = colours_of(line.kind, frame_open);
    const TextFont font{line.kind == Kind::Gm ? bold : engine::asset::Handle<engine::asset::Font>{}, 10.0f * scale, {}};
    const Val height = Val::px(15.0f * scale);
    const std::optional<Colour> named =
        line.speaker.empty() || !view.names ? std::nullopt : (*view.names)->try_get(line.speaker);
    // For Ann saying hi with a colour known, the head is "Ann" in that colour and the tail " :
    // hi"; without one, the head is "Ann : hi" and the tail is empty.
    if (named) return {{line.speaker, {}, {}}, {" : ", line.text, {}}, named, line.kind, *named, c.text, c.back, font, height};
    const Pieces whole = line.speaker.empty() ? Pieces{line.text, {}, {}} : Pieces{line.speaker, " : ", line.text};
    return {whole, {}, std::nullopt, line.kind, c.text, c.text, c.back, font, height};
}

// A new row at the end of `box`, already showing `look`.
void spawn_row(Commands& commands, Entity box, const Line& line, const RowLook& look) {
    // The row is built with its text as the first child, which is where fill_row looks for it.
    Node row;
    row.height = look.height;
    commands.spawn(row, LogRow{}, ChildOf{box})
        .with_child(Node{}, Text{look.head.str()}, look.font, TextColor{look.head_colour}, BackgroundColor{look.back},
                    LogLine{line.speaker, look.name_colour, look.kind}, engine::ui::Interaction::None)
        .with_child(engine::ui::TextSpan{look.tail.str()}, look.font, TextColor{look.tail_colour});
}

// Refills a kept row with `look` (or hides it: none), writing only what differs.
void fill_row(LogRows& parts, Entity row, const Line* line, const RowLook* look) {
    auto got = parts.rows.try_get(row);
    if (!got) return;
    auto& [node, kids] = *got;
    const auto display = line ? engine::ui::Display::Flex : engine::ui::Display::None;
    if (node.read().display != display) node->display = display;
    if (look && !(node.read().height == look->height)) node->height = look->height;
    if (!kids || kids->empty()) return;
    auto text = parts.texts.try_get((*kids)[0]);
    if (!text) return;
    auto& [head, font, colour, back, tag, spans] = *text;
    // A hidden row keeps no old words for a search of the screen's texts to find.
    const Pieces want_head = look ? look->head : Pieces{};
    const Pieces want_tail = look ? look->tail : Pieces{};
    if (!want_head.in(head.read().text)) want_head.into(head->text);
    if (spans && !spans->empty())
        if (auto span = parts.spans.try_get((*spans)[0])) {
            auto& [tail, tail_font, tail_colour] = *span;
            if (!want_tail.in(tail.read().text)) want_tail.into(tail->text);
            if (look) {
                tail_font.set_if_neq(look->font);
                tail_colour.set_if_neq(TextColor{look->tail_colour});
            }
        }
    // A hidden row keeps its fonts, colours and tag; the next line shown in it is compared against
    // them.
    if (!look) return;
    font.set_if_neq(look->font);
    colour.set_if_neq(TextColor{look->head_colour});
    back.set_if_neq(BackgroundColor{look->back});
    // hover_lines reads this tag to colour the line and to find its speaker, so it must change
    // along with the words.
    const LogLine& has = tag.read();
    if (has.speaker != line->speaker || has.name_colour != look->name_colour || has.kind != look->kind) {
        tag->speaker.assign(line->speaker);
        tag->name_colour = look->name_colour;
        tag->kind = look->kind;
    }
}

}  // namespace

void draw_log(ResMut<ChatLog> log, LogBoxes boxes, LogRows rows, FrameParts frame, Commands commands,
              Local<LogScratch> scratch, LogView view) {
    const bool open = view.typing && (*view.typing)->chat;
    // A change in the names can recolour lines already drawn, so it forces a redraw. The flag is
    // set past change detection, as the log's content is the same.
    if (view.names && view.names->is_changed()) log.bypass_change_detection().lines_changed = true;
    const ChatLog& l = log.read();
    const Instant now = std::chrono::steady_clock::now();
    // With the frame closed, lines vanish by age without any change to the log; a count that
    // differs from the last pass is what triggers the redraw then. With it open, age plays no part
    // and the count is left empty.
    const std::optional<std::size_t> recent = l.frame_open ? std::nullopt : std::optional(recent_count(l, now));
    // Done before the early exit below, so that hiding the log does not wait for a change in its
    // lines.
    show_boxes(boxes, l.log_hidden);
    const DrawnLog size = log_size(view, open, recent);
    DrawnLog& last = scratch->last;
    if (!l.lines_changed && recent == last.recent && size.scale == last.scale && size.small == last.small) return;
    // Cleared past change detection; through the normal access each redraw would itself mark the
    // log as changed.
    log.bypass_change_detection().lines_changed = false;
    last = size;
    const std::size_t r = effective_rows(l.rows, size.small);
    if (recent) engine::log::debug("chat: log shows {} of its lines", std::min(r, *recent));
    std::vector<const Line*>& shown = scratch->shown;
    shown_lines(l, shown);
    place_frame(frame, l, r, shown.size());
    const auto [from, to] = page(shown.size(), r, l.scroll);
    const engine::asset::Handle<engine::asset::Font> bold = view.bold ? (*view.bold)->font : engine::asset::Handle<engine::asset::Font>{};
    for (auto [box, virt, node, kids] : boxes) {
        // 6 rows put the top at 290, the rectangle setup gave the box.
        const hud::Virt want{4, 380.0f - 15.0f * static_cast<float>(r), 281, 380};
        if (!(virt.read() == want)) *virt = want;
        // Rows made in earlier passes are reused in order; new ones are made only when there are
        // more lines than rows.
        const std::size_t kept = kids ? kids->size() : 0;
        std::size_t slot = 0;
        for (std::size_t i = from; i < to; ++i) {
            const Line& line = *shown[i];
            // Old lines are passed over without taking a slot, so the recent ones stay together.
            // The range runs from the oldest, so the walk must go on and not stop here.
            if (recent && std::chrono::duration<float>(now - line.at).count() >= RECENT_SECS) continue;
            const RowLook look = look_of(line, l.frame_open, size.scale, bold, view);
            if (slot < kept) fill_row(rows, (*kids)[slot], &line, &look);
            else spawn_row(commands, box, line, look);
            ++slot;
        }
        // The rows left over are hidden and emptied, not removed, ready for the next longer page.
        for (; slot < kept; ++slot) fill_row(rows, (*kids)[slot], nullptr, nullptr);
    }
}

// [SECTION] The tap that opens the chat window (phone)

std::size_t tap_lines(const ChatLog& log, Instant now) {
    // Counts the lines on show with the input line closed, from the newest back. The log's full
    // rows serve as the limit, since small_screen cuts them only while the input line is open, and
    // expand() returns before this in that case.
    std::size_t n = 0;
    for (auto it = log.lines.rbegin(); it != log.lines.rend() && n < log.rows; ++it) {
        if (log.whispers_only && it->kind != Kind::Whisper) continue;
        if (!log.frame_open && std::chrono::duration<float>(now - it->at).count() >= RECENT_SECS) break;
        ++n;
    }
    return n;
}

// Only the band the lines cover takes the tap: 2 lines reach from 350 down to 383, the lower edge
// excluded.
bool tap_opens(const ChatLog& log, glm::vec2 at, Instant now) {
    if (log.log_hidden) return false;
    const std::size_t n = tap_lines(log, now);
    if (n == 0) return false;
    return at.x >= 4 && at.x < 285 && at.y < 383 && at.y >= 380.0f - 15.0f * static_cast<float>(n);
}

void expand(std::optional<ResMut<engine::input::ButtonInput<engine::input::MouseButton>>> mouse, Res<ChatLog> log,
            std::optional<Res<hud::Typing>> typing, Windows windows, std::optional<Res<ui::Panes>> panes,
            MessageWriter<social::Social> social, Res<hud::Display> display) {
    using engine::input::MouseButton;
    if (!mouse || !(*mouse)->just_pressed(MouseButton::Left) || !display->touch_build) return;
    if ((typing && (*typing)->chat) || log->log_hidden || (panes && (*panes)->is_open("chat_win"))) return;
    for (const engine::window::Window& w : windows) {
        // A tap on a game window belongs to that window.
        if (auto p = ui::pointer(w, *display); p && panes && (*panes)->covers(*p)) return;
        auto at = hud::chat_cursor(w, *display, false);
        if (!at || !tap_opens(*log, *at, std::chrono::steady_clock::now())) return;
        engine::log::info("chat: tap on the recent lines opens the sheet");
        // The press is used up, so systems that run later in the frame do not also act on it.
        mouse->bypass_change_detection().clear_just_pressed(MouseButton::Left);
        social.write(social::Social{social::Social::Chat{}});
        return;
    }
}

// [SECTION] Hovering and clicking lines

std::optional<social::Social> right_click(std::string_view speaker, Chat& chat) {
    // The partner is set before the check, so a right click on a bracketed name still fills the
    // name box; only an ordinary name also asks for a thread.
    if (speaker != chat.to) {
        engine::log::info("chat: whisper id {}", speaker);
        chat.to = std::string(speaker);
    }
    if (speaker.empty() || speaker.starts_with('[')) return std::nullopt;
    return social::Social{social::Social::Thread{std::string(speaker)}};
}

// Hovering wins over the speaker's own colour, and that one over the kind's.
LineColours line_look(const LogLine& line, bool frame_open, bool hovered) {
    LineColours c = colours_of(line.kind, frame_open);
    if (hovered) return {HOVER_TEXT, Colour::linear8(30, 30, 30, 180)};
    if (line.name_colour) c.text = *line.name_colour;
    return c;
}

void hover_lines(std::optional<Res<engine::input::ButtonInput<engine::input::MouseButton>>> mouse, Res<ChatLog> log,
                 ResMut<Chat> chat, MessageWriter<social::Social> social, HoverLines lines) {
    const bool right = mouse && (*mouse)->just_pressed(engine::input::MouseButton::Right);
    for (auto [line, state, text, back] : lines) {
        // A pressed line counts as hovered too, so it keeps the highlight during a click.
        const bool hovered = state != engine::ui::Interaction::None;
        const LineColours want = line_look(line, log->frame_open, hovered);
        // fill_row writes the plain colours into the same nodes, so the comparison is made with
        // what the node has now and not with a remembered state.
        if (text.read().color != want.text) text->color = want.text;
        if (back.read().color != want.back) back->color = want.back;
        if (hovered && right)
            if (auto r = right_click(line.speaker, *chat)) social.write(std::move(*r));
    }
}

// [SECTION] The wheel

bool wheel_log(ChatLog& log, glm::vec2 at, float dy, bool line_open) {
    if (dy == 0 || log.log_hidden) return false;
    // The area follows the rows: 6 of them take the wheel from 283 to 383.
    const float top = 383.0f - (15.0f * static_cast<float>(log.rows) + 10.0f);
    if (at.x < 4 || at.x >= 285 || at.y < top || at.y >= 383) return false;
    // With the input line closed the wheel works only on a log already scrolled back; otherwise
    // the log is left alone and false is returned.
    if (!line_open && log.scroll == 0) return false;
    // The size of dy is not used: any turn moves by one line.
    log.scroll_by(dy > 0 ? 1 : -1);
    engine::log::info("chat: scrolled back {}", log.scroll);
    return true;
}

void wheel(MessageReader<engine::input::MouseWheel> wheels, ResMut<ChatLog> log, std::optional<Res<hud::Typing>> typing,
           Windows windows, Res<hud::Display> display) {
    float dy = 0;
    // The frame's events are summed, so turns that cancel out do nothing, and several in one
    // direction still ask for one line.
    for (const engine::input::MouseWheel& w : wheels.read()) dy += w.y;
    if (dy == 0) return;
    for (const engine::window::Window& w : windows) {
        auto at = hud::chat_cursor(w, *display, false);
        if (at) wheel_log(log.bypass_change_detection(), *at, dy, typing && (*typing)->chat);
        if (at) log.set_changed();
    }
}

// [SECTION] The system strip

bool expire_strip(ChatLog& log, Instant now) {
    bool any = false;
    // The front is the oldest line, so the loop can stop at the first one still young enough.
    while (!log.strip.empty() && std::chrono::duration<float>(now - log.strip.front().at).count() >= RECENT_SECS) {
        log.strip.pop_front();
        log.strip_changed = true;
        any = true;
        engine::log::debug("chat: a system line expired, {} left", log.strip.size());
    }
    return any;
}

namespace {

constexpr float STRIP_ROW = 12;  // virtual pixels

// A new strip row at the end of `box`, showing `line` at the HUD's scale `s`.
// A row is at least STRIP_ROW high and grows with a text wrapped at the box's width, which
// at a fixed height ran over the next row; it never shrinks, or six lines with wrapped ones
// among them, taller than the box, were squeezed back over each other.
void spawn_strip_row(Commands& commands, Entity box, const StripLine& line, float s) {
    Node row;
    row.min_height = Val::px(STRIP_ROW * s);
    row.flex_shrink = 0;
    commands.spawn(row, StripRow{}, ChildOf{box}, engine::ui::Pickable::ignore())
        .with_child(Node{}, Text{line.text}, TextFont{{}, 10 * s, {}}, TextColor{line.colour},
                    BackgroundColor{Colour::linear(0, 0, 0, 0.6f)}, engine::ui::Pickable::ignore());
}

// Refills a kept strip row with `line` (or hides and empties it: none) at the HUD's scale `s`,
// writing only what differs.
void fill_strip_row(StripRows& rows, Entity e, const StripLine* line, float s) {
    auto got = rows.rows.try_get(e);
    if (!got) return;
    auto& [row, texts] = *got;
    const auto d = line ? engine::ui::Display::Flex : engine::ui::Display::None;
    if (row.read().display != d) row->display = d;
    // Set for hidden rows as well, so they have the right size when they are used again.
    if (row.read().min_height != Val::px(STRIP_ROW * s)) row->min_height = Val::px(STRIP_ROW * s);
    if (!texts || texts->empty()) return;
    auto text = rows.texts.try_get((*texts)[0]);
    if (!text) return;
    auto& [t, font, colour] = *text;
    const std::string_view want = line ? std::string_view(line->text) : std::string_view{};
    if (t.read().text != want) t->text.assign(want);
    if (font.read().font_size != 10 * s) font->font_size = 10 * s;
    if (line) colour.set_if_neq(TextColor{line->colour});
}

}  // namespace

void draw_system(ResMut<ChatLog> log, StripBoxes boxes, StripRows rows, Commands commands, Windows windows,
                 std::optional<Res<hud::Display>> display, Local<float> drawn_scale) {
    // The strip's visibility is settled before the exit below, so it does not wait for a change of
    // its lines.
    for (auto [e, node, kids] : boxes) {
        const auto d = log.read().strip_shown ? engine::ui::Display::Flex : engine::ui::Display::None;
        if (node.read().display != d) node->display = d;
    }
    float s = 1;
    for (const engine::window::Window& w : windows) s = hud::scale(w, display ? **display : hud::Display{}).scale;
    const Instant now = std::chrono::steady_clock::now();
    // The check only reads, because the mutable access expire_strip needs would mark the log as
    // changed in every frame.
    if (!log.read().strip.empty() && std::chrono::duration<float>(now - log.read().strip.front().at).count() >= RECENT_SECS)
        expire_strip(*log, now);
    // A new scale redraws even with the same lines, as the sizes in the rows are already scaled.
    if (!log.read().strip_changed && s == *drawn_scale) return;
    if (log.read().strip_changed) log->strip_changed = false;
    *drawn_scale = s;
    const std::deque<StripLine>& strip = log.read().strip;
    for (auto [box, node, kids] : boxes) {
        const std::size_t kept = kids ? kids->size() : 0;
        // Runs to the longer of the two: with 6 rows kept and 4 lines, rows 4 and 5 are hidden.
        // Past the kept rows there is always a line, so the pointer is not null when a new row is
        // made from it.
        for (std::size_t i = 0; i < std::max(kept, strip.size()); ++i) {
            const StripLine* line = i < strip.size() ? &strip[i] : nullptr;
            if (i < kept) fill_strip_row(rows, (*kids)[i], line, s);
            else spawn_strip_row(commands, box, *line, s);
        }
    }
}

// [SECTION] Buttons

void press_button(std::size_t slot, Chat& chat, ChatLog& log) {
    switch (slot) {
    case 0:
    case 1:
    case 2: chat.channel = static_cast<std::uint8_t>(slot); break;
    // Slot 3 changes nothing here and returns before the log is marked for a redraw.
    case 3: return;
    case 4: chat.blocked = !chat.blocked; break;
    case 5:
        log.strip_shown = !log.strip_shown;
        log.strip_changed = true;
        break;
    case 6: log.log_hidden = !log.log_hidden; break;
    case 7: log.frame_open = !log.frame_open; break;
    case 8:
        // From 3 it steps through 6, 9, 12 and 15 rows and then back to 3. While the frame is
        // closed the rows stay as they are.
        if (log.frame_open) log.rows = log.rows > 14 ? 3 : log.rows + 3;
        break;
    case 9:
        // From 0.8 the next step would be 1.0 and starts again at 0.2; the limit of 0.9 leaves
        // room for float rounding.
        if (log.frame_open) log.alpha = log.alpha + 0.2f > 0.9f ? 0.2f : log.alpha + 0.2f;
        break;
    default: return;
    }
    // Frame, rows and background reach the screen through draw_log, which can leave early without
    // this flag.
    log.lines_changed = true;
    engine::log::info("chat: button {} -> channel {} blocked {} system {} log {} frame {} rows {} alpha {:.1f}", slot,
                      chat.channel, chat.blocked, log.strip_shown, !log.log_hidden, log.frame_open, log.rows, log.alpha);
}

// [SECTION] Notices

void tick_notices(Notices& n, float dt) {
    n.idle += dt;
    if (n.idle < NOTICE_QUIET) return;
    const bool any = std::any_of(n.rows.begin(), n.rows.end(), [](const auto& r) { return !r.first.empty(); });
    // Empty rows clear the old notices away after each quiet spell, and it stops once every row is
    // empty.
    if (any) n.push("", 1);
}

void notices(ResMut<Notices> n, std::optional<Res<engine::time::Time<>>> clock, NoticeTexts rows,
             std::optional<Res<hud::BoldFont>> bold) {
    const float dt = clock ? (*clock)->delta_secs() : 0.0f;
    const float now = now_of(clock);
    {
        // The idle time grows in every frame, so it is written past change detection; otherwise
        // the notices would count as changed all the time.
        Notices& held = n.bypass_change_detection();
        tick_notices(held, dt);
    }
    const Notices& held = n.read();
    for (auto [row, text, colour, back, font] : rows) {
        if (bold && font.read().font != (*bold)->font) font->font = (*bold)->font;
        std::string want;
        Colour c = notice_colour(1, now);
        // Text nodes beyond the held notices get an empty text, and with it no background.
        if (row.n < held.rows.size()) {
            want = held.rows[row.n].first;
            c = notice_colour(held.rows[row.n].second, now);
        }
        if (text.read().text != want) text->text = want;
        if (colour.read().color != c) colour->color = c;
        const Colour b = want.empty() ? engine::render::NONE : Colour::linear(0, 0, 0, 128.0f / 255.0f);
        if (back.read().color != b) back->color = b;
    }
}

// [SECTION] Balloons

void balloons(std::optional<Res<engine::time::Time<>>> clock, BalloonRoots roots, BalloonTexts texts, BalloonKids kids,
              Commands commands, Windows windows, std::optional<Res<hud::Display>> display) {
    const float now = now_of(clock);
    constexpr float FADE = 0.4f;
    float size = BALLOON_TEXT;
    for (const engine::window::Window& w : windows) size = BALLOON_TEXT * hud::scale(w, display ? **display : hud::Display{}).scale;
    for (auto [e, b, world_text, children] : roots) {
        // The last row is taken to end last: once it has ended, or when there are no rows, the
        // whole balloon is done.
        if (b.rows.empty() || !(b.rows.back().end > now)) {
            // Put aside for the next balloon of its shape.
            commands.queue([e](engine::ecs::World& w) { retire_balloon(w, e); });
            continue;
        }
        std::size_t live = 0;
        // Called on each child and grandchild; a node that is not one of the texts is passed over
        // by the failed lookup.
        auto visit = [&](Entity n) {
            auto got = texts.try_get(n);
            if (!got) return;
            auto [id, row, colour, font] = std::tuple(std::get<0>(*got), std::get<1>(*got), std::get<2>(*got),
                                                      std::get<3>(*got));
            if (font.read().font_size != size) font->font_size = size;
            // The size is set before this, so texts without a row are scaled too; only rows age
            // and count as live.
            if (!row) return;
            if (!(row->end > now)) {
                // Hidden, not despawned: the tree keeps its shape for its next balloon.
                if (auto& node = std::get<4>(*got); node && node.read().display != engine::ui::Display::None)
                    node->display = engine::ui::Display::None;
                return;
            }
            ++live;
            const Colour base = b.gm ? Colour::linear(250.0f / 255.0f, 200.0f / 255.0f, 50.0f / 255.0f, 1)
                                     : Colour::linear(230.0f / 255.0f, 220.0f / 255.0f, 200.0f / 255.0f, 1);
            Colour c = base;
            // For its last 0.4 s a row is half transparent, without a gradual change.
            if (row->end - now < FADE) c.a = 127.0f / 255.0f;
            if (colour.read().color != c) colour->color = c;
        };
        if (children)
            for (Entity kid : *children) {
                visit(kid);
                if (const engine::ecs::Children* grand = kids.try_get(kid))
                    for (Entity g : *grand) visit(g);
            }
        // Each tag and live row moves the balloon by 6, plus one more step: 1 tag and 2 live rows
        // give -24. Ended rows no longer count, so the offset shrinks with them.
        const glm::vec2 offset{0, -6.0f * static_cast<float>(b.tags + live + 1)};
        if (world_text.read().offset != offset) world_text->offset = offset;
    }
}

}  // namespace chat
