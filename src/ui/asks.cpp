// ui::Asks and the message-box systems: drawing the head box, answering it by click, and the
// dialog zoom of the box and of small floating windows on phones.
#include "ui/asks.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "vocab/hud/screen.hpp"
#include "ui/panes.hpp"
#include "ui/stacking.hpp"
#include "ui/text.hpp"

namespace ui {

using engine::ecs::Entity;

// [SECTION] Queue

void Asks::push(Ask a) {
    // Counts the boxes this asker has waiting. An equal box is dropped silently; equality covers
    // code, text and the two-button flag, not labels or styles.
    std::size_t kind = 0;
    for (const Ask& w : queue) {
        if (w.asker != a.asker) continue;
        if (w.code == a.code && w.text == a.text && w.two_buttons == a.two_buttons) return;  // already waiting
        ++kind;
    }
    if (kind >= MAX_WAITING) {
        // The warning comes once per asker, remembered in `full`, and later refused boxes are
        // dropped without a word. Plain notices have an empty asker and so share one limit.
        if (std::ranges::find(full, a.asker) == full.end()) {
            full.push_back(a.asker);
            engine::log::warn("ui: {} boxes of {} wait already; {} and later ones are not shown", kind,
                              a.asker.empty() ? std::string_view("notices") : a.asker, text::debug(a.text));
        }
        return;
    }
    // A box let in again forgets the earlier warning, so the next overflow is logged anew.
    std::erase(full, a.asker);
    queue.push_back(std::move(a));
}

void Asks::ask(std::string_view asker, std::uint32_t code, std::string text) {
    push(Ask{std::move(text), std::nullopt, asker, std::nullopt, std::nullopt, code, true});
}

void Asks::invite(std::string_view asker, std::uint32_t code, std::string text) {
    Ask a{std::move(text), std::nullopt, asker, std::nullopt, std::nullopt, code, true};
    a.arrived = true;
    push(std::move(a));
}

// With no asker, `answer` takes the box away without writing an Answer.
void Asks::tell(std::string text) { push(Ask{std::move(text), std::nullopt, {}, std::nullopt, std::nullopt, 0, false}); }

void Asks::choose(std::string_view asker, std::string text, std::string first, std::string second) {
    push(Ask{std::move(text), std::nullopt, asker, std::move(first), std::move(second), 0, true});
}

// One labelled button that stands for yes. Because it names an asker, its click is reported,
// unlike that of `tell`.
void Asks::notice(std::string_view asker, std::string text, std::string label) {
    push(Ask{std::move(text), std::nullopt, asker, std::move(label), std::nullopt, 0, false});
}

// Removes every box of the asker, the one on screen included, and writes no Answer for them.
void Asks::withdraw(std::string_view asker) {
    std::erase_if(queue, [&](const Ask& a) { return a.asker == asker; });
}

// Takes the head off the queue before reporting it, so the next box moves up. An empty queue does
// nothing.
void answer(Asks& asks, engine::ecs::MessageWriter<Answer>& writer, bool yes) {
    if (asks.queue.empty()) return;
    Ask head = std::move(asks.queue.front());
    asks.queue.pop_front();
    if (!head.asker.empty()) writer.write(Answer{head.asker, head.code, yes});
}

// [SECTION] Drawing

namespace {

constexpr float LEFT_X = 205, FRAME_W = 230, WRAP = 180;
constexpr float LINE_PITCH = 16, FIRST_LINE = 35;
// `box_size` writes TOP_H + BOTTOM_H as 117, so that number has to change along with these.
constexpr float TOP_H = 67, MIDDLE_H = 15, BOTTOM_H = 50;
constexpr float BUTTON_ROW = 50;  // above the bottom edge
constexpr float IMAGE_W = 54, IMAGE_H = 30, TEXT_W = 108;
constexpr float GAP = 4;  // between the message box and an open box it keeps clear of
constexpr engine::render::Color DIMMED = engine::render::Color::linear(0.8f, 0.8f, 0.8f, 0.902f);

// The boxes of windows that a message box keeps clear of: a duel's result, the Gateway
// Machine's dialog (both stand in the middle of the screen, where the message box comes).
bool box_window(std::string_view id) { return id == "duel_result" || id == "daredor"; }

struct BoxLine {
    std::string text;
    Look look;
};

std::vector<BoxLine> box_lines(const Ask& a) {
    std::vector<BoxLine> out;
    std::size_t start = 0, i = 0;
    // i counts paragraphs, not wrapped lines, so all lines wrapped from one paragraph share its
    // look. For "a\nb" the first round takes "a" and moves start to 2; the second finds no break,
    // takes the rest and ends.
    for (std::size_t end = 0;; start = end + 1, ++i) {
        end = a.text.find('\n', start);
        const std::string_view para = std::string_view(a.text).substr(start, end == std::string::npos ? end : end - start);
        Look look;
        if (a.styles && i < a.styles->paragraph_looks.size()) look = a.styles->paragraph_looks[i];
        for (std::string& l : wrap_px(para, WRAP, false)) out.push_back({std::move(l), look});
        if (end == std::string::npos) break;
    }
    return out;
}

}  // namespace

BoxSize box_size(std::size_t lines) {
    // Rounds up to whole middle pieces. One line gives a negative number and so none, height 117;
    // five lines give (80 - 37) / 15 = 2.87, so three pieces and height 162.
    const int n = std::max(int(std::ceil((LINE_PITCH * float(lines) - 37) / MIDDLE_H)), 0);
    return {n, 117 + MIDDLE_H * float(n)};
}

// Tries below the overlapping box, then above it. A box ending at 292 puts the message box at 296
// if its height still fits the screen. If neither side has room the search goes on, and in the end
// the wanted place stays.
float clear_top(const Panes& panes, float wanted, float height) {
    const Rect box{LEFT_X, wanted, LEFT_X + FRAME_W, wanted + height};
    for (const Pane& pane : panes.entries) {
        const Rect& r = pane.rect;
        if (!box_window(pane.id) || !overlap(r, box)) continue;
        if (pane.rect.y1 + GAP + height <= GAME_HEIGHT) return pane.rect.y1 + GAP;
        if (pane.rect.y0 - GAP - height >= 0) return pane.rect.y0 - GAP - height;
    }
    return wanted;
}

void ask_box(Canvas canvas, engine::ecs::Res<Asks> asks, engine::ecs::Res<Panes> panes,
             engine::ecs::Local<std::optional<float>> shown_top, engine::ecs::Local<std::optional<std::string>> shown_text) {
    // Changes of the panes count too, because an opened or moved box may push the message box
    // aside.
    if (!asks.is_changed() && !panes.is_changed()) return;
    const Ask* a = asks->queue.empty() ? nullptr : &asks->queue.front();
    if (a && *shown_text != a->text) engine::log::info("ui: message box up: {}", text::debug_cut(a->text, 80));
    *shown_text = a ? std::optional(a->text) : std::nullopt;
    const std::vector<BoxLine> lines = a ? box_lines(*a) : std::vector<BoxLine>{};
    const BoxSize size = box_size(lines.size());
    const float h = size.height;
    const std::optional<float> top_now =
        a ? std::optional(clear_top(*panes, a->styles ? a->styles->top : 100, h)) : std::nullopt;
    // When only the panes changed and the box would stand at the same height, the drawing is left
    // as it is.
    if (!asks.is_changed() && top_now == *shown_top) return;
    if (a && top_now != (a->styles ? a->styles->top : 100))
        engine::log::info("ui: message box at y {:.0f}, clear of an open box", *top_now);
    *shown_top = top_now;
    Paint p = canvas.paint("msgbox");
    p.on_top = true;
    if (!a) return;
    const float top = *top_now;

    p.img("newui_msgbox_back.OZJ", {LEFT_X, top + 2, 222, h - 10}, 80);
    p.img("newui_msgbox_top.OZT", {LEFT_X, top, FRAME_W, TOP_H}, 81);
    for (int k = 0; k < size.middles; ++k)
        p.img("newui_msgbox_middle.OZT", {LEFT_X, top + TOP_H + MIDDLE_H * float(k), FRAME_W, MIDDLE_H}, 81);
    // Top, middles and bottom add up to size.height, so the frame closes exactly where the back
    // and the button row expect it.
    p.img("newui_msgbox_bottom.OZT", {LEFT_X, top + TOP_H + MIDDLE_H * float(size.middles), FRAME_W, BOTTOM_H}, 81);
    for (std::size_t j = 0; j < lines.size(); ++j) {
        const Line at{LEFT_X, top + FIRST_LINE + LINE_PITCH * float(j), FRAME_W};
        if (lines[j].look.bold) p.bold(lines[j].text, at, lines[j].look.colour, CENTRE, 82);
        else p.text(lines[j].text, at, lines[j].look.colour, CENTRE, 82);
    }

    const float y = top + h - BUTTON_ROW;
    // AskButton is what `ask_buttons` looks for, so a picture without it cannot answer.
    auto answering = [&](std::optional<Entity> e, bool yes) {
        if (e) p.entity(*e).insert(AskButton{yes});
    };
    if (a->yes_label && a->no_label) {
        answering(p.text_button(*a->yes_label, {213, y, TEXT_W}, 82), true);
        answering(p.text_button(*a->no_label, {319, y, TEXT_W}, 82), false);
        return;
    }
    struct Picture {
        std::string_view name;
        float x;
        bool yes;
    };
    std::vector<Picture> pictures;
    if (a->two_buttons) pictures = {{"newui_button_ok.OZT", 235, true}, {"newui_button_cancel.OZT", 350, false}};
    else pictures = {{"newui_button_ok.OZT", 293, true}};
    for (const Picture& b : pictures) {
        if (b.yes && a->yes_label) {
            answering(p.text_button(*a->yes_label, {267, y, TEXT_W}, 82), true);
        } else if (b.yes && a->styles && a->styles->ok_dimmed) {
            if (auto e = p.stretch(b.name, {b.x, y, IMAGE_W, IMAGE_H}, 82)) p.tint(*e, DIMMED);
        } else {
            answering(p.picture_button(b.name, {b.x, y, IMAGE_W, IMAGE_H}, 82), b.yes);
        }
    }
}

void ask_buttons(AskButtons buttons, engine::ecs::ResMut<Asks> asks, engine::ecs::MessageWriter<Answer> answers) {
    for (auto [interaction, button] : buttons) {
        if (interaction != engine::ui::Interaction::Pressed) continue;
        answer(*asks, answers, button.yes);
        asks->swallow = true;
        engine::log::info("ui: message box answered by click, press swallowed");
        // Stopping here keeps a second press in the same frame from answering the next box, which
        // the player has not seen yet.
        return;  // one box per frame by clicks
    }
}

// [SECTION] Dialog zoom

void zoom_dialogs(engine::ecs::Single<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>> window,
                  engine::ecs::Res<hud::Display> display, engine::ecs::ResMut<Panes> panes, ZoomNodes nodes,
                  engine::ecs::Commands commands) {
    const float z = hud::phone(*window, *display) ? 1.5f : 1.0f;
    // Written only on a difference, since a changed Panes wakes `ask_box`.
    if (panes.read().zoom != z) panes->zoom = z;
    if (z <= 1) {  // nothing is zoomed: only zooms left from a phone-sized window go
        for (auto [e, part, virt, zoom] : nodes)
            if (zoom) commands.entity(e).remove<hud::Zoom>();
        return;
    }

    // All parts of the message box grow about one common rectangle. Zooming each about its own
    // middle would pull frame, text and buttons apart.
    std::optional<Rect> box;
    for (auto [e, part, virt, zoom] : nodes) {
        if (part.id != "msgbox") continue;
        const Rect r{virt.left, virt.top, virt.right, virt.bottom};
        box = box ? Rect{std::min(box->x0, r.x0), std::min(box->y0, r.y0), std::max(box->x1, r.x1),
                         std::max(box->y1, r.y1)}
                  : r;
    }
    std::set<std::string_view> told;
    for (auto [e, part, virt, zoom] : nodes) {
        std::optional<Rect> dialog;
        if (part.id == "msgbox") {
            dialog = box;
        } else if (!never_zoomed(part.id)) {
            for (const Pane& pane : panes.read().entries)
                if (pane.id == part.id) {
                    // Only floating panes up to ZOOM_MAX_WIDTH grow. The first pane with the
                    // part's id decides, fitting or not.
                    if (pane.kind == Kind::Floating && pane.rect.width() <= ZOOM_MAX_WIDTH) dialog = pane.rect;
                    break;
                }
        }
        if (dialog) {
            const DialogZoom dz = dialog_zoom(*dialog, z);
            const hud::Zoom want{dz.pivot.x, dz.pivot.y, dz.factor};
            if (!zoom || *zoom != want) {
                commands.entity(e).insert(want);
                if (told.insert(part.id).second) engine::log::info("ui: {} grown {}x for a phone", part.id, z);
            }
        } else if (zoom) {
            commands.entity(e).remove<hud::Zoom>();
        }
    }
}

void duel_box(Paint& p) {
    p.stretch("newui_msgbox_back.OZJ", {205, 72, 222, 212}, 1);
    p.stretch("newui_DuelWindow.OZT", {246, 85, 148, 138}, 2);
    p.stretch("newui_msgbox_top.OZT", {205, 70, 230, 67}, 2);
    // Seven middle pieces of 15 fill the gap from the top's end at 70 + 67 = 137 to the bottom
    // piece at 242.
    for (const float y : {137.0f, 152.0f, 167.0f, 182.0f, 197.0f, 212.0f, 227.0f})
        p.stretch("newui_msgbox_middle.OZT", {205, y, 230, 15}, 2);
    p.stretch("newui_msgbox_bottom.OZT", {205, 242, 230, 50}, 2);
}

}  // namespace ui
