// The phone sheet's frame: the sheet with its header buttons, the hidden find row, the input
// row (every part hidden until chatwin::input_row shows those of the row's state) and the
// hidden toast. Lengths are multiples of s, one logical pixel of the chat view.
#include <algorithm>
#include <numbers>

#include "chatwin/draw.hpp"
#include "chatwin/frame.hpp"
#include "engine/ecs/world.hpp"
#include "engine/render/transform.hpp"
#include "engine/ui/components.hpp"
#include "i18n/i18n.hpp"
#include "phone_app/phone_app.hpp"
#include "ui/fields.hpp"
#include "vocab/chatwin/rules.hpp"
#include "vocab/hud/layout.hpp"

namespace chatwin {

using engine::ecs::Entity;
using engine::render::Visibility;
namespace eui = engine::ui;

namespace {

// The two strokes of the close crosses, which chatwin::cross turns by these angles in degrees.
constexpr float ANGLES[] = {45, -45};
constexpr std::size_t LINE_MOST = 60, FIND_MOST = 30;

// The phone's pieces at one px length; every node made through it can be marked after.
struct Sheet {
    ui::Paint& p;
    ui::Box r;
    // Lengths go through px(), so a 40 px button at s = 0.5 is 20 virtual units wide; f is not
    // part of that and is only handed on to the box helpers.
    float s;  // one logical pixel of the chat view, in virtual units
    float f;  // the chat view's factor: radii and borders in logical pixels are divided by it

    float px(float n) const { return n * s; }

    // Adds a tap area without drawing a shape itself, so a button can react over a larger area
    // than it shows.
    Entity catcher(ui::Box at, Act act, std::int32_t depth, bool line = false) {
        return chatwin::catcher(p, at, std::move(act), depth, line);
    }
    Entity round_box(ui::Box at, Color fill, std::optional<Color> border, std::int32_t depth) {
        return pill(p, at, fill, border, depth, f);
    }
    // The box starts in its rest colour, and Face carries both colours and the act, so the lit
    // state needs no second node.
    Entity face(ui::Box at, Act act, Color rest, Color lit, std::optional<Color> border, std::int32_t depth) {
        const Entity e = round_box(at, rest, border, depth);
        p.entity(e).insert(Face{std::move(act), rest, lit});
        return e;
    }
    // A text `size` px high, its box 1.3 x size px tall.
    Entity text(std::string_view t, float x, float y, float w, Color c, ui::Align a, std::int32_t depth, float size,
                bool bold = false) {
        return ptext(p, t, {x, y, w}, c, a, depth, size, s, bold);
    }
    // The local f is the new entity and hides the member f, the chat view's factor, for the rest
    // of this method.
    Entity field(std::string_view id, ui::Box at, std::size_t most, std::int32_t depth) {
        const Entity f = p.field(id, at, most, false, depth);
        // Follows s so typed text keeps pace with the 16 px hints beside it; s = 0.9 gives a scale
        // of 1.6.
        p.entity(f).insert(hud::FontScale{16 * s / 9});
        // Text longer than the box stays inside it.
        p.commands().queue([f](engine::ecs::World& w) {
            // Runs when the command queue is applied, after the field's own spawn. The lambda
            // holds the entity by value because the Sheet is gone by then, and try_get_mut skips a
            // field without a Node.
            if (auto n = w.try_get_mut<eui::Node>(f)) (*n)->overflow = eui::Overflow::clip();
        });
        return f;
    }
};

// Inserts a copy of each component into each listed node.
void mark(ui::Paint& p, std::initializer_list<Entity> nodes, auto... components) {
    for (Entity e : nodes) (p.entity(e).insert(components), ...);
}

void header(Sheet& k) {
    const ui::Box r = k.r;
    // Left edge of the 56 px square at the right end of the header, which holds the close button
    // here and in the find row.
    const float right = r.x + r.w - k.px(56);
    k.catcher(r, Act::Catch{}, 4);
    rbox(k.p, r, rgb(SHEET), rgb(GOLD_RIM), {0, 0, 12, 12}, 3, k.f);
    // The dark body between the 56 px header and the 64 px input row, 120 px together: a 500 px
    // sheet leaves 380. A sheet shorter than 120 px gets a height of zero instead of a negative
    // one.
    k.p.quad({r.x, r.y + k.px(56), r.w, std::max(r.h - k.px(120), 0.0f)}, rgb(INK), 4);
    // Close.
    k.face({right + k.px(8), r.y + k.px(8), k.px(40), k.px(40)}, Act::Close{}, CLEAR, rgb(PRESSED), std::nullopt, 8);
    // 28 px is the middle of the 56 px square and also of the 40 px face, which starts 8 px in.
    cross(k.p, right + k.px(28), r.y + k.px(28), 14, k.s, rgb(PARCHMENT), 8, ANGLES);
    // The tap area fills the whole square, 8 px more than the visible face on each side.
    k.catcher({right, r.y, k.px(56), k.px(56)}, Act::Close{}, 4);
    // Find: a ring with a handle.
    const float fx = r.x + r.w;
    k.face({fx - k.px(98), r.y + k.px(8), k.px(40), k.px(40)}, Act::FindOpen{}, CLEAR, rgb(PRESSED), std::nullopt, 8);
    k.round_box({fx - k.px(86), r.y + k.px(20), k.px(13), k.px(13)}, CLEAR, rgb(PARCHMENT), 8);
    // The handle is a flat 8 x 2 px bar turned by 45 degrees, placed just below the ring's lower
    // right edge.
    k.p.entity(k.p.quad({fx - k.px(76), r.y + k.px(34), k.px(8), k.px(2)}, rgb(PARCHMENT), 8))
        .insert(eui::UiTransform{{0, 0}, std::numbers::pi_v<float> / 4, {1, 1}});
    // Ends 56 px from the right edge, exactly where the close area begins, so the two never
    // overlap.
    k.catcher({fx - k.px(100), r.y, k.px(44), k.px(56)}, Act::FindOpen{}, 4);
}

void find_row(Sheet& k) {
    const ui::Box r = k.r;
    const float right = r.x + r.w - k.px(56), fx = r.x + r.w;
    // Each node of the row has to land in this list: the loop at the end hides what is in it, and
    // a node left out would stand over the header from the start.
    std::vector<Entity> parts;
    parts.push_back(k.p.quad({r.x, r.y, r.w, k.px(56) - 1}, rgb(BAND), 12));
    // The find row lies over the header, so it catches taps at a greater depth than the header's
    // buttons.
    parts.push_back(k.catcher({r.x, r.y, r.w, k.px(56)}, Act::Catch{}, 12));
    // Ends 180 px from the right edge, 8 px short of the scope button.
    parts.push_back(k.round_box({r.x + k.px(12), r.y + k.px(8), r.w - k.px(192), k.px(40)}, rgb(INK), rgb(RIM), 13));
    parts.push_back(k.round_box({r.x + k.px(26), r.y + k.px(21), k.px(12), k.px(12)}, CLEAR, rgb(DIM_GREY), 14));
    const Entity find = k.field("find", {r.x + k.px(46), r.y + k.px(8), r.w - k.px(236), k.px(40)}, FIND_MOST, 14);
    k.p.entity(find).insert(phone_app::Stay{});
    parts.push_back(find);
    const Entity hint = k.text(i18n::tr("chatwin.search"), r.x + k.px(46), r.y + k.px(18.4f), r.w - k.px(236),
                               rgb(DIM_GREY), ui::LEFT, 14, 16);
    k.p.entity(hint).insert(FindHint{});
    parts.push_back(hint);
    // One box shared by the button's face and its tap area, and its x and width by the label, so
    // they stay aligned.
    const ui::Box scope{fx - k.px(172), r.y + k.px(10), k.px(112), k.px(36)};
    parts.push_back(k.face(scope, Act::SearchIn{}, rgb(BUTTON), rgb(PRESSED), rgb(RIM), 13));
    const Entity scope_label = k.text(i18n::tr("chatwin.this_view"), scope.x, r.y + k.px(20.2f), scope.w,
                                      rgb(PARCHMENT), ui::CENTRE, 14, 13);
    k.p.entity(scope_label).insert(FindScope{});
    parts.push_back(scope_label);
    parts.push_back(k.catcher(scope, Act::SearchIn{}, 15));
    // The strokes that cross returns are collected here because they must be hidden with the row;
    // the header's cross is always drawn and drops them.
    for (Entity e : cross(k.p, right + k.px(28), r.y + k.px(28), 14, k.s, rgb(PARCHMENT), 14, ANGLES)) parts.push_back(e);
    parts.push_back(k.catcher({right, r.y, k.px(56), k.px(56)}, Act::FindClose{}, 15));
    for (Entity e : parts) k.p.entity(e).insert(SearchPart{}).insert(Visibility::Hidden);
}

// The input row's parts; `kind` is the RowPart kind of each.
void input_row(Sheet& k, bool upright) {
    const ui::Box r = k.r;
    // b is the top of the row, 64 px above the sheet's bottom; the row's parts are placed down
    // from it.
    const float b = r.y + r.h - k.px(64), fx = r.x + r.w;
    ui::Paint& p = k.p;
    // Kind 0 is the background and stays visible. Kinds 1, 2 and 3 are the open, shut and
    // read-only rows of part_shows and start hidden. Ride makes them all move with the keyboard
    // lift.
    auto part = [&](Entity e, std::uint8_t kind) {
        p.entity(e).insert(RowPart{kind}).insert(Ride{Ride::Kind::Input});
        if (kind != 0) p.entity(e).insert(Visibility::Hidden);
    };
    // In the upright layout the band reaches 640 px further down, so that a row lifted by the
    // keyboard still has band beneath it.
    part(p.quad({r.x, b, r.w, k.px(64) + (upright ? k.px(640) : 0)}, rgb(BAND), 4), 0);
    part(p.quad({r.x, b, r.w, 1}, rgb(RIM), 5), 0);
    // Tray button: three bars.
    const ui::Box tray{r.x + k.px(12), b + k.px(10), k.px(44), k.px(44)};
    part(k.face(tray, Act::Tray{}, rgb(BUTTON), rgb(PRESSED), rgb(RIM), 5), 1);
    // Offsets of three 2 px bars, 6 px apart; the middle one spans 31 to 33, centred in the button
    // that spans 10 to 54.
    for (float dy : {25.0f, 31.0f, 37.0f}) {
        const Entity bar = p.quad({r.x + k.px(26), b + k.px(dy), k.px(16), k.px(2)}, rgb(PARCHMENT), 6);
        round(p, bar);
        part(bar, 1);
    }
    part(k.catcher(tray, Act::Tray{}, 8), 1);
    // The message box, its field and placeholder.
    part(k.round_box({r.x + k.px(64), b + k.px(10), r.w - k.px(156), k.px(44)}, rgb(INK), rgb(RIM), 5), 1);
    // The field starts 16 px inside the message box and ends 16 px before its right edge: 64 + 16
    // on the left, 92 + 16 on the right.
    const float field_w = r.w - k.px(188);
    const Entity line = k.field("line", {r.x + k.px(80), b + k.px(10), field_w, k.px(44)}, LINE_MOST, 6);
    // Divided by s to hand over the width in logical px instead of virtual units.
    p.entity(line).insert(LineField{field_w / k.s});
    part(line, 1);
    const Entity hint = k.text(i18n::tr("chatwin.message"), r.x + k.px(80), b + k.px(22.4f), field_w, rgb(DIM_GREY),
                               ui::LEFT, 6, 16);
    // The placeholder gets no RowPart, so the loop over row parts in chatwin::input_row leaves its
    // visibility alone.
    mark(p, {hint}, Placeholder{}, Ride{Ride::Kind::Input}, Visibility::Hidden);
    // Send.
    part(k.face({fx - k.px(84), b + k.px(10), k.px(72), k.px(44)}, Act::Send{}, rgb(SEND_GOLD), rgb(GOLD_RIM),
                std::nullopt, 5),
         1);
    part(k.text(i18n::tr("chatwin.send"), fx - k.px(84), b + k.px(22.4f), k.px(72), rgb(SEND_TEXT), ui::CENTRE, 6, 16,
                true),
         1);
    // Reaches the sheet's bottom right corner and the row's full height, well past the 72 x 44 px
    // button.
    part(k.catcher({fx - k.px(88), b, k.px(88), k.px(64)}, Act::Send{}, 8, true), 1);
    // Right-aligned to the field's right end, 108 px from the edge, and drawn above it; the text
    // stays empty until chatwin::input_row fills it.
    const Entity note = k.text("", fx - k.px(204), b + k.px(24.2f), k.px(96), rgb(DIM_GREY), ui::RIGHT, 8, 13);
    p.entity(note).insert(Note{});
    part(note, 1);
    // The two notices that replace the row.
    part(k.round_box({r.x + k.px(12), b + k.px(10), r.w - k.px(24), k.px(44)}, rgb(SHEET), rgb(RIM), 5), 2);
    part(k.text(i18n::fill(i18n::tr("chatwin.you_can_post_in_global"), {{"POST_LEVEL", POST_LEVEL}}), r.x + k.px(28),
                b + k.px(23.6f), r.w - k.px(56), rgb(DIM_GREY), ui::CENTRE, 6, 14),
         2);
    part(k.text(i18n::tr("chatwin.only_the_server_posts_here"), r.x + k.px(12), b + k.px(23.6f), r.w - k.px(24),
                rgb(DIM_GREY), ui::CENTRE, 6, 14),
         3);
}

void toast(Sheet& k) {
    const ui::Box r = k.r;
    // At most 320 px wide with 12 px free on each side: a 300 px sheet gives a toast of 276 px.
    const float tw = std::min(k.px(320), r.w - k.px(24)), tx = r.x + (r.w - tw) / 2;
    const Entity box = k.round_box({tx, r.y + k.px(68), tw, k.px(36)}, rgb(BAND), rgb(GOLD_RIM), 14);
    const Entity text = k.text("", tx + k.px(12), r.y + k.px(78.2f), tw - k.px(24), rgb(PARCHMENT), ui::CENTRE, 16, 13);
    k.p.entity(text).insert(ToastText{});
    // Both nodes carry Toast so they show and hide together, while ToastText marks just the one
    // whose words change.
    mark(k.p, {box, text}, Toast{}, Visibility::Hidden);
}

}  // namespace

void phone_frame(ui::Paint& p, ui::Box r, float s, float f, bool upright) {
    Sheet k{p, r, s, f};
    header(k);
    find_row(k);
    input_row(k, upright);
    toast(k);
}

}  // namespace chatwin
