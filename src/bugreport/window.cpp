// The "Report a problem" window: what opens it (F12, "/bug", the game menu), the summary it
// shows, its drawing, the hint and shade that follow the focus, the text box's fit, its buttons
// and X, and the chat lines that say how each delivery ended.
#include "bugreport/window.hpp"

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "i18n/i18n.hpp"
#include "ui/panes.hpp"
#include "ui/text.hpp"
#include "vocab/chat/chat.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/menu/menu.hpp"
#include "vorn/files.hpp"

#include <fmt/core.h>

#include <algorithm>

namespace bugreport {

using namespace engine::ecs;
using engine::render::Color;

namespace {

// Key of the window in the pane registry and, together with FIELD, of its text in the field store.
constexpr std::string_view ID = "bugreport";
constexpr std::string_view FIELD = "text";
constexpr Color GREY = Color::srgb(0.8f, 0.8f, 0.8f, 1.0f);
constexpr Color GOLD = Color::srgb(1.0f, 0.8f, 0.4f, 1.0f);
constexpr Color RED = Color::linear(1.0f, 0.1176f, 0.0f, 1.0f);
constexpr float FOCUSED_SHADE = 0.8f, SHADE = 0.55f;

// For the log only: (225, 20) reads "Some((225.0, 20.0))".
std::string point_text(std::optional<glm::vec2> p) {
    return p ? fmt::format("Some(({:.1f}, {:.1f}))", p->x, p->y) : "None";
}

// Empty when the registry has no such pane; act() relies on that to notice a window closed by its
// X.
std::optional<glm::vec2> pane_at(const ui::Panes& panes) {
    if (auto r = panes.rect(ID)) return r->min();
    return std::nullopt;
}

std::uint64_t wall_secs() { return vorn::unix_now().secs; }

}  // namespace

// [SECTION] Pure parts

glm::vec2 window_at(std::optional<glm::vec2> stored) {
    // Uses (225, 20) when nothing is stored, then clamps so that the whole window stays inside a
    // 640 by 429 area. A stored x of -10 becomes 0.
    const glm::vec2 p = stored.value_or(glm::vec2{225, 20});
    return {std::clamp(p.x, 0.0f, 640.0f - WIDTH), std::clamp(p.y, 0.0f, 429.0f - HEIGHT)};
}

bool is_bug_word(std::string_view said) {
    const std::string_view t = text::trim(said);
    // The whole message must be the word: " /BUG " counts, "/bugs" and "/bug help" don't.
    if (t.size() != 4) return false;
    return std::ranges::equal(t, std::string_view("/bug"),
                              [](char a, char b) { return (a >= 'A' && a <= 'Z' ? char(a + 32) : a) == b; });
}

// [SECTION] Opening

void ask(std::optional<Res<Keys>> keys, std::optional<Res<hud::Typing>> typing, MessageReader<chat::Said> said,
         std::optional<ResMut<menu::Menu>> menu, ResMut<Report> report, Res<Pos> pos, ResMut<ui::Panes> panes,
         ResMut<ui::Fields> fields) {
    std::size_t words = 0;
    // Messages with an addressee don't open the window.
    for (const chat::Said& s : said.read())
        if (!s.to && is_bug_word(s.text)) ++words;
    const bool typing_now = typing && ((*typing)->chat || (*typing)->field || (*typing)->held);
    // F12 is ignored while the player types, while the game menu is open or while leaving is under
    // way. The chat word and the menu's request skip these checks.
    const bool key = keys && (*keys)->just_pressed(engine::input::KeyCode::F12) && !typing_now &&
                     !(menu && (menu->read().game_open || menu->read().leave != menu::NO_LEAVE));
    bool asked_by_menu = false;
    // The request is cleared even if the window is already open, so it can't open the window again
    // after closing. Reading first keeps the menu from being written on every frame.
    if (menu && menu->read().report) {
        (*menu)->report = false;
        asked_by_menu = true;
    }
    const bool asked = words > 0 || key || asked_by_menu;
    // Without a new request the system goes on only to finish an opening already counting down.
    if (!asked && !report.read().opening) return;
    if (report.read().open) return;
    if (asked && !report.read().opening) {
        engine::log::info("bugreport: asked by {}", key ? "F12" : words > 0 ? "/bug" : "the menu");
        // The count drops in this same call: the asking frame leaves 1, the next leaves 0, and the
        // third opens the window. A repeated request meanwhile doesn't restart it.
        report->frames_before_opening = 2;
        report->opening = true;
    }
    if (report->frames_before_opening > 0) {
        --report->frames_before_opening;
        return;
    }
    report->opening = false;
    report->open = true;
    const glm::vec2 at = window_at(pos->at);
    panes->open(ID, at, {WIDTH, HEIGHT});
    // A text left behind by the X stays as a draft.
    if (!fields->texts.contains({ID, FIELD})) fields->set(ID, FIELD, "");
    // Typing goes to the box at once, without a click.
    fields->focus = ui::FieldKey{ID, FIELD};
    engine::log::info("bugreport: window open at {}", point_text(pane_at(*panes)));
}

// [SECTION] Summary and snapshot

void look(Snap snap, ResMut<Report> report) {
    // A requested snapshot is gathered first. Otherwise the summary is gathered only while the
    // window is open and has none; once filled it stays until the report is reset.
    if (report.read().snapshot_now) {
        Snapshot s = snap.gather(wall_secs());
        report->pending = std::move(s);
        report->snapshot_now = false;
    } else if (report.read().open && report.read().summary.empty()) {
        report->summary = snap.gather(wall_secs()).summary;
    }
}

// [SECTION] Drawing

void build(ui::Canvas canvas, Res<ui::Panes> panes, Res<Report> report, Res<ui::Fields> fields, Local<Drawn> drawn) {
    if (!panes.is_changed() && !report.is_changed()) return;
    // The registry changes for every window: redrawing ours then would reset its buttons.
    Drawn now{panes->rect(ID), report->taken ? std::optional(report->taken->at) : std::nullopt, report->summary};
    // Compares only what the drawing depends on: the pane's place, the picture's time and the
    // summary.
    if (*drawn == now) return;
    *drawn = now;
    ui::Paint p = canvas.paint(ID);
    const auto r = now.rect;
    if (!r) return;
    const float x = r->x0, y = r->y0;
    // Focus isn't part of Drawn, so a change of focus alone causes no redraw. This sets the first
    // look; hint() then updates the nodes marked Hint and Back.
    const bool focused = fields->focused(ID, FIELD);
    p.frame_on({x, y, WIDTH, HEIGHT}, i18n::tr("bugreport.report_a_problem"));
    const auto hint_node = p.text(i18n::tr(focused ? "bugreport.what_went_wrong_enter_new" : "bugreport.click_the_box_to_type"),
                                  {x + 14, y + 42, 162}, GREY, ui::LEFT, 6);
    p.entity(hint_node).insert(Hint{});
    const auto shade = p.quad({x + 12, y + 56, 166, 140}, Color::linear(0, 0, 0, focused ? FOCUSED_SHADE : SHADE), 6);
    p.entity(shade).insert(Back{});
    const auto body = p.field(FIELD, {x + 16, y + 59, 158, 134}, TEXT_MOST, false, 7);
    // The marker makes fit() pick up this node once, when it is new.
    p.entity(body).insert(Body{});
    p.bold(i18n::tr("bugreport.attached"), {x + 14, y + 204, 162}, ui::WHITE, ui::LEFT, 6);
    std::vector<std::string> info;
    info.push_back(report->taken ? i18n::fill(i18n::tr("bugreport.screenshot_taken_at_f12_takes"),
                                              {{"at", clock_text(report->taken->at)}})
                                 : std::string(i18n::tr("bugreport.no_screenshot_yet_send_takes")));
    info.emplace_back(i18n::tr("bugreport.drag_the_title_bar_to"));
    // At most two summary lines, so the block stays short.
    for (std::size_t i = 0; i < 2 && i < report->summary.size(); ++i) info.push_back(report->summary[i]);
    info.emplace_back(i18n::tr("bugreport.gear_bag_buffs_who_is"));
    // Each wrapped line moves down by 12, so the space from y + 218 to the buttons at y + 362
    // holds twelve lines.
    float line_y = y + 218;
    for (const std::string& t : info)
        for (const std::string& l : ui::wrap_px(t, 162, false)) {
            p.text(l, {x + 14, line_y, 162}, GREY, ui::LEFT, 6);
            line_y += 12;
        }
    // The numbers in Act are what act() tells the buttons apart by. A button that couldn't be made
    // gets no marker.
    if (auto send = p.text_button(i18n::tr("bugreport.send"), {x + 8, y + 362, 56}, 7)) p.entity(*send).insert(Act{0});
    if (auto shot = p.text_button(i18n::tr("bugreport.shot_in_3_s"), {x + 68, y + 362, 72}, 7)) p.entity(*shot).insert(Act{1});
    if (auto close = p.img("newui_exit_00.OZT", {x + 146, y + 362, 36, 29}, 7))
        p.entity(*close).insert(engine::ui::Button{}).insert(ui::Close{ID}).insert(ui::Clicks{});
}

void hint(Res<ui::Fields> fields, HintTexts texts, Shades shades) {
    const bool focused = fields->focused(ID, FIELD);
    // Must choose between the same two texts as build(), or the hint would change right after a
    // redraw.
    const std::string_view want = i18n::tr(focused ? "bugreport.what_went_wrong_enter_new" : "bugreport.click_the_box_to_type");
    // Text and colour are written only when they differ, so an unchanged node isn't touched every
    // frame.
    for (auto t : texts)
        if (t.read().text != want) t->text = want;
    const Color shade = Color::linear(0, 0, 0, focused ? FOCUSED_SHADE : SHADE);
    for (auto s : shades)
        if (s.read().color != shade) s->color = shade;
}

// Clips the new text box and gives its children its full width, so long text stays inside.
// BodyKids leaves out Body nodes, which keeps the two queries from holding the same node for
// writing.
void fit(NewBodies bodies, BodyKids kids) {
    for (auto [node, children] : bodies) {
        node->overflow = engine::ui::Overflow::clip();
        for (Entity kid : children)
            if (auto k = kids.try_get(kid)) (*k)->width = engine::ui::Val::percent(100);
    }
}

// [SECTION] Buttons and closing

void act(MessageReader<ui::Submit> submits, ResMut<ui::Fields> fields, ResMut<ui::Panes> panes, ResMut<Pos> pos,
         ResMut<Report> report, ActButtons buttons, std::optional<ResMut<chat::ChatLog>> chat) {
    for (const ui::Submit& s : submits.read()) {
        // Submits from other windows' fields arrive here too.
        if (s.window != ID || s.field != FIELD) continue;
        std::string t(fields.read().get(ID, FIELD));
        // Enter adds a line break at the end of the text. The text may hold at most TEXT_MOST - 1
        // characters beforehand, so the break still fits.
        if (text::char_count(t) <= TEXT_MOST - 1) fields->set(ID, FIELD, t + "\n");
    }
    const Report& now = report.read();
    if (!now.open || now.opening) return;
    const auto at = pane_at(panes.read());
    // Follows the window while it is dragged, so the next opening starts from its last place.
    if (at && pos.read().at != at) pos->at = at;
    // A running shot step also takes the pane away. Without this return, the missing pane below
    // would be taken for a click on the X and the report thrown away.
    if (!now.idle()) return;
    if (!at) {
        // Closed by its X: what was typed stays for the next opening.
        engine::log::info("bugreport: closed, the text kept as a draft");
        *report = Report{};
        return;
    }
    for (auto [interaction, a] : buttons) {
        if (interaction != engine::ui::Interaction::Pressed) continue;
        // Button 1 starts a three-second countdown to a new picture. Send only notes the wish and,
        // if there is no picture yet, steps aside for two frames to get one.
        if (a.which == 1) {
            step_aside(*report, *panes, Countdown{3.0f});
        } else {
            report->send_asked = true;
            if (!report->taken) step_aside(*report, *panes, Frames{2});
        }
        // One press is handled per frame.
        break;
    }
    // now refers to the live report, so it already sees what the loop changed. With a picture at
    // hand the report goes out in this same call; otherwise a later frame sends it, once the step
    // is over and the picture is there.
    if (now.send_asked && now.idle() && now.taken && chat) {
        const std::string description = fields->take(ID, FIELD);
        send_report(*report, description, **chat);
        panes->close(ID);
        // Focus is dropped only if it is still on this box, so another field keeps it.
        if (fields->focus == ui::FieldKey{ID, FIELD}) fields->focus.reset();
        *report = Report{};
    }
}

// [SECTION] Outcome lines

void tell(std::optional<ResMut<chat::ChatLog>> chat) {
    const auto codes = OUTCOMES.take();
    if (codes.empty()) return;
    // Codes that arrive while there is no chat log are passed over without a line.
    for (std::uint8_t c : codes) {
        if (!chat) continue;
        // Any code other than SENT and LOST is told as saved on this device.
        if (c == SENT) (*chat)->push(std::string(i18n::tr("bugreport.report_sent_thank_you")), GOLD);
        else if (c == LOST) (*chat)->push(std::string(i18n::tr("bugreport.the_report_couldn_t_be")), RED);
        else (*chat)->push(std::string(i18n::tr("bugreport.report_saved_on_this_device")), RED);
    }
}

// Clears the report alone; the window's stored place and the typed draft aren't touched here.
void reset(ResMut<Report> report) { *report = Report{}; }

}  // namespace bugreport
