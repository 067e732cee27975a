// daredor::draw: the entry dialog "daredor", the battle box "daredor_info" and the result
// picture "daredor_result", each painted again only when what it shows changed.
#include <fmt/format.h>

#include <cmath>

#include "daredor/systems.hpp"
#include "engine/ui/components.hpp"
#include "hud/play.hpp"
#include "tooltip/texts.hpp"
#include "ui/text.hpp"
#include "vocab/windows/on_top.hpp"

namespace daredor {

using namespace engine::ecs;
using engine::render::Color;

namespace {

// The tower's windows are written in screen (sRGB) colours, not the interface's linear ones.
constexpr Color ORANGE = Color::srgb8(255, 176, 73);
constexpr Color FIRST_LINE = Color::srgb8(145, 241, 97);
constexpr Color LINE = Color::srgb8(255, 238, 193);
constexpr Color GREY = Color::srgb8(100, 100, 100);
constexpr Color BOX_TEXT = Color::srgb8(134, 134, 199);
// Text wraps at 210, which leaves 20 of the 230 wide window free around centred lines.
constexpr float X = 205, W = 230, WRAP = 210;

// [SECTION] Entry dialog

void frame(ui::Paint& p) {
    (void)p.img("newui_msgbox_back.OZJ", {X, 22, 222, 257}, 40);
    (void)p.img("newui_msgbox_top.OZT", {X, 20, W, 67}, 41);
    // Ten strips of 15 fill the gap between the top piece, which ends at 20 + 67 = 87, and the
    // bottom piece at 87 + 150 = 237. Moving either piece means changing the strip count or height
    // too.
    for (int i = 0; i < 10; ++i) (void)p.img("newui_msgbox_middle.OZT", {X, 87 + 15 * float(i), W, 15}, 41);
    (void)p.img("newui_msgbox_bottom.OZT", {X, 237, W, 50}, 41);
}

// With a btn the face is a real button that carries the value and takes clicks. Without one the
// same picture is drawn as a plain grey crop, so there is nothing to click.
void button(ui::Paint& p, float x, std::optional<Btn> btn, std::uint32_t label) {
    constexpr std::string_view SKIN = "newui_btn_empty_very_small.OZT";
    const ui::Box at{x, 240, 53, 23};
    if (btn) {
        if (auto b = p.picture_button(SKIN, at, 43)) p.entity(*b).insert(*btn).insert(ui::Clicks{});
    } else if (auto g = p.crop(SKIN, at, {0, 0, 53, 23}, 43)) {
        p.tint(*g, GREY);
    }
    // Layer 44 keeps the label above the face at 43, and its colour follows the same enabled
    // state.
    p.text(tooltip::gt(label), {x, 246, 53}, btn ? ui::WHITE : GREY, ui::CENTRE, 44);
}

void paint_dialog(ui::Paint& p, const Info& info) {
    frame(p);
    const DialogTexts t = dialog_texts(info);
    const std::vector<std::string> rows = ui::wrap_px(t.description, WRAP, true);
    // Rows past the third are dropped, which bounds how far the lines below are pushed down.
    const std::size_t shown = std::min<std::size_t>(rows.size(), 3);
    for (std::size_t i = 0; i < shown; ++i) p.bold(rows[i], {X, 50 + 12 * float(i), W}, ORANGE, ui::CENTRE, 42);
    // The body starts below the description actually shown: with two rows, 70 + 24 = 94.
    float y = 70 + 12 * float(shown);
    for (std::size_t l = 0; l < t.lines.size(); ++l) {
        const std::vector<std::string> parts = ui::wrap_px(t.lines[l], WRAP, false);
        // Each line may take three rows of 12, then a gap of 15 follows. A line that wraps to two
        // rows therefore moves the next one down by 24 + 15 = 39.
        for (std::size_t i = 0; i < parts.size() && i < 3; ++i) {
            p.text(parts[i], {X, y, W}, l == 0 ? FIRST_LINE : LINE, ui::CENTRE, 42);
            y += 12;
        }
        y += 15;
    }
    button(p, 222, Btn::Refresh, 2148);
    // An empty option paints Enter grey and dead when the info does not allow entry; the other two
    // buttons stay live.
    button(p, 292, info.enter ? std::optional(Btn::Enter) : std::nullopt, 2147);
    button(p, 362, Btn::Close, 388);
}

// [SECTION] Battle box

struct BoxData {
    std::int64_t minutes = 0, seconds = 0;
    std::uint8_t monsters = 0, players = 0;
    bool colon = false;
    std::uint8_t state = 0, detail = 0;
    // Holds every field that paint_box uses, because the box is repainted only when this text
    // changes; a new field must be added here as well. The text is never empty, so draw can use an
    // empty key for "no box".
    std::string key() const {
        return fmt::format("({}, {}, {}, {}, {}, {}, {})", minutes, seconds, monsters, players, colon, state, detail);
    }
};

// The clamp comes before the unsigned cast, so a negative value shows as 0 instead of wrapping to
// a huge number. The digit entities are made by the hud and not by the paint, so they get its part
// id, layer and on-top mark by hand. Without sheets no digits are drawn.
void digits(ui::Paint& p, const hud::Sheets* sheets, std::int64_t v, float x, float y) {
    if (!sheets) return;
    for (Entity e : hud::number(p.commands(), *sheets, std::uint32_t(std::clamp<std::int64_t>(v, 0, 99999)), x, y)) {
        p.entity(e).insert(engine::ui::GlobalZIndex{4}).insert(ui::Part{p.id});
        if (p.on_top) p.entity(e).insert(windows::OnTop{});
    }
}

void paint_box(ui::Paint& p, const BoxData& b, const hud::Sheets* sheets) {
    (void)p.img("newui_Figure_kantru.OZT", {541, 351, 99, 78}, 3);
    p.bold(tooltip::fmt(2180, unsigned(b.players)), {551, 366, 89}, BOX_TEXT, ui::LEFT, 4);
    // In state 2, details 4, 9 and 14 replace the monster count with a fixed text.
    const bool nightmare = b.state == 2 && (b.detail == 4 || b.detail == 9 || b.detail == 14);
    p.bold(nightmare ? tooltip::gt(2182) : tooltip::fmt(2183, unsigned(b.monsters)), {551, 386, 89}, BOX_TEXT, ui::LEFT, 4);
    if (b.colon) p.bold(":", {589, 408, 8}, BOX_TEXT, ui::LEFT, 4);
    digits(p, sheets, b.minutes, 576, 406);
    digits(p, sheets, b.seconds, 606, 406);
}

// [SECTION] Result picture

void paint_result(ui::Paint& p, bool success, int step) {
    if (auto e = p.stretch(success ? "Success_kantru.OZT" : "Failure_kantru.OZT", {134, 54, 372, 99}, 2))
        p.tint(*e, Color::linear(1, 1, 1, float(step) / 20.0f));
}

}  // namespace

// Each of the three windows has a key text made from what it shows, kept in drawn between runs. A
// window is painted only when its key differs, and an empty key opens a paint and puts nothing in
// it, so no content remains.
void draw(ui::Canvas canvas, Res<Daredor> ev_res, std::optional<Res<world::Map>> map, std::optional<Res<Clock>> clock,
          std::optional<Res<hud::Sheets>> sheets, Local<Drawn> drawn) {
    const Daredor& ev = *ev_res;
    const bool boss = map && (*map)->number == BOSS_MAP;
    const float now = clock ? (*clock)->elapsed_secs() : 0.0f;

    const std::string dialog_key = ev.info ? debug(*ev.info) : "";
    if (drawn->dialog != dialog_key) {
        drawn->dialog = dialog_key;
        ui::Paint p = canvas.paint(DIALOG);
        if (ev.info) paint_dialog(p, *ev.info);
    }

    std::string box_key;
    BoxData b;
    if (ev.info_box && boss) {
        std::tie(b.minutes, b.seconds) = time_left(ev.remain, ev.remain_at, now);
        b.monsters = ev.monsters, b.players = ev.players;
        // Flips every half second: at 3.2 s floor(6.4) = 6 is even and the colon shows, at 3.6 s
        // floor(7.2) = 7 hides it. Being part of the key, it also makes the box repaint at that
        // pace while the clock runs.
        b.colon = std::int64_t(std::floor(now * 2)) % 2 == 0;
        b.state = ev.state, b.detail = ev.detail;
        box_key = b.key();
    }
    if (drawn->info != box_key) {
        drawn->info = box_key;
        ui::Paint p = canvas.paint(INFO_BOX);
        if (!box_key.empty()) paint_box(p, b, sheets ? &**sheets : nullptr);
    }

    std::string result_key;
    int step = 0;
    if (ev.result != RESULT_NONE && boss) {
        // Opacity starts at 0.1 and grows by 0.25 a second, so it is full after 3.6 s.
        const float fade = std::min(0.1f + 0.25f * (now - ev.result_at), 1.0f);
        // Cutting the fade into twentieths limits the repaints to one for each step, and they stop
        // once it is full. After 1.5 s the fade is 0.475, so the step is 9 and the picture is
        // drawn with alpha 0.45. A clock behind result_at gives a low step, not a negative one.
        step = std::clamp(int(std::floor(std::max(fade, 0.0f) * 20)), 0, 255);
        result_key = fmt::format("({}, {})", ev.result == RESULT_SUCCESS, step);
    }
    if (drawn->result != result_key) {
        drawn->result = result_key;
        ui::Paint p = canvas.paint(RESULT);
        if (!result_key.empty()) paint_result(p, ev.result == RESULT_SUCCESS, step);
    }
}

}  // namespace daredor
