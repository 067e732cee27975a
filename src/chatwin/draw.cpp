// The chat window's drawing routines. Pieces that need engine styles the painter does not set
// (radii, borders, turns, clipping, visibility) get them from a command queued after the
// painter's own spawn, so they land on the finished node in the same frame.
#include "chatwin/draw.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/text.hpp"
#include "engine/ecs/world.hpp"
#include "engine/render/transform.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/text.hpp"
#include "phone_app/phone_app.hpp"
#include "ui/fields.hpp"
#include "ui/legacy.hpp"
#include "ui/text.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/windows/on_top.hpp"

namespace chatwin {

using engine::ecs::Entity;
using engine::ecs::World;
namespace eui = engine::ui;

namespace {

// Runs `edit` on the node's component C once the painter's spawn has landed.
template <class C, class F>
void edit(ui::Paint& p, Entity e, F edit) {
    // The edit is captured by value because it runs after this call has returned. By then the node
    // may have been despawned, or may lack the component; in either case nothing happens.
    p.commands().queue([e, edit = std::move(edit)](World& w) mutable {
        if (!w.alive(e)) return;
        if (auto c = w.try_get_mut<C>(e)) edit(**c);
    });
}

eui::UiRect all_sides(float v) {
    eui::UiRect r;
    r.left = r.right = r.top = r.bottom = eui::Val::px(v);
    return r;
}

// A text node stays one line: the painter breaks at words.
void one_line(ui::Paint& p, Entity e) {
    edit<eui::TextLayout>(p, e, [](eui::TextLayout& l) { l.linebreak = eui::LineBreak::NoWrap; });
}

}  // namespace

// [SECTION] Text measures

float advance_w(std::string_view text) { return ui::text_width(text, false) * TEXT_SCALE; }

std::string_view fit_css(std::string_view text, float width, float size) {
    // Whole code points are dropped from the end; the sum of the rest is kept.
    std::vector<std::size_t> starts;
    // Kept as an integer in thousandths, so taking away a character removes exactly what it added
    // and no rounding error builds up.
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < text.size();) {
        starts.push_back(i);
        sum += ui::advance(text::next_char(text, i), false);
    }
    std::size_t end = text.size();
    // Converts the sum to a width at the given size: 5000 at size 9 is 5 * 9 * 10 / 9 = 50. A text
    // exactly as wide as the limit still fits.
    auto wide = [&] { return static_cast<float>(sum) / 1000.0f * size * 10.0f / 9.0f > width; };
    // Stops at the latest when no characters are left, so a width too small for even one gives an
    // empty view.
    while (wide() && !starts.empty()) {
        const std::size_t at = starts.back();
        // next_char moves the index it is given, so the advance is read through a copy and the
        // start stays usable as the new end.
        std::size_t j = at;
        sum -= ui::advance(text::next_char(text, j), false);
        starts.pop_back();
        end = at;
    }
    // A view into the caller's text, cut at a code point boundary; nothing is copied and no
    // ellipsis is added.
    return text.substr(0, end);
}

// [SECTION] Painter pieces

void hit(ui::Paint& p, ui::Box rect, Act act, std::int32_t depth) {
    // The quad is invisible and lies 5 above the given depth, so callers pass the depth of the
    // piece it covers.
    const Entity e = p.quad(rect, CLEAR, depth + 5);
    // Asked before the act is moved into Hit below; afterwards it could no longer be relied on.
    const bool quiet = silent(act);
    auto ec = p.entity(e);
    ec.insert(eui::Button{}).insert(Hit{std::move(act)});
    if (!quiet) ec.insert(ui::Clicks{});
}

// Replaces the radius a node already has, so it must be called after any other radius was
// inserted, as pill does.
void round(ui::Paint& p, Entity node) { p.entity(node).insert(eui::BorderRadius::max()); }

Entity label(ui::Paint& p, std::string_view text, ui::Line at, Color colour, ui::Align align, std::int32_t depth) {
    return ui::legacy::label(p, text, at, colour, align, depth);
}

// Anchored at its right edge and growing to the left; the width is returned so the caller can keep
// other content clear of it. A text 3 wide would give 8 and is raised to 10, the badge's height,
// which makes it a circle. Counts from 100 on show as "99+".
float badge(ui::Paint& p, std::uint32_t n, float right, float top) {
    const std::string text = n < 100 ? std::to_string(n) : std::string("99+");
    const float w = std::max(advance_w(text) + 5, 10.0f);
    round(p, p.quad({right - w, top + 1.5f, w, 10}, rgb(GOLD), 6));
    label(p, text, {right - w, top + 2.18f, w}, engine::render::BLACK, ui::CENTRE, 7);
    return w;
}

// The radii and the border of 1 are divided by f, so a radius of 4 with f = 2 becomes 2 px. The
// rectangle goes to the painter undivided. The border's colour is its own component, but its width
// belongs to the layout node and has to wait for the queued edit.
Entity rbox(ui::Paint& p, ui::Box rect, Color colour, std::optional<Color> border, std::array<float, 4> radii,
            std::int32_t depth, float f) {
    const Entity e = p.quad(rect, colour, depth);
    p.entity(e).insert(eui::BorderRadius{eui::Val::px(radii[0] / f), eui::Val::px(radii[1] / f),
                                         eui::Val::px(radii[2] / f), eui::Val::px(radii[3] / f)});
    if (border) {
        p.entity(e).insert(eui::BorderColor::all(*border));
        edit<eui::Node>(p, e, [w = 1 / f](eui::Node& n) { n.border = all_sides(w); });
    }
    return e;
}

Entity ptext(ui::Paint& p, std::string_view text, ui::Line at, Color colour, ui::Align align, std::int32_t depth,
             float size, float u, bool bold, bool wrap) {
    const Entity e = bold ? p.bold(text, at, colour, align, depth) : p.text(text, at, colour, align, depth);
    // The font scale is relative to 9: size 12 with u = 1.5 gives 2. Virt takes two corners rather
    // than a size, and the height is one line of 1.3 times the scaled size, here 23.4, even when
    // the text may wrap.
    p.entity(e).insert(hud::FontScale{size * u / 9}).insert(hud::Virt{at.x, at.y, at.x + at.w, at.y + 1.3f * size * u});
    if (!wrap) one_line(p, e);
    return e;
}

Entity pill(ui::Paint& p, ui::Box rect, Color fill, std::optional<Color> border, std::int32_t depth, float f) {
    // The zero radii are placeholders that round overwrites on the next line.
    const Entity e = rbox(p, rect, fill, border, {0, 0, 0, 0}, depth, f);
    round(p, e);
    return e;
}

// Differs from hit in that the depth is used as given, Clicks is never added, and KeepFocus is
// attached. Each catcher gets exactly one of the two phone_app markers, chosen by the last
// argument.
Entity catcher(ui::Paint& p, ui::Box at, Act act, std::int32_t depth, bool line) {
    const Entity e = p.quad(at, CLEAR, depth);
    auto ec = p.entity(e);
    ec.insert(eui::Button{}).insert(Hit{std::move(act)}).insert(ui::KeepFocus{});
    if (line) ec.insert(phone_app::Line{});
    else ec.insert(phone_app::Stay{});
    return e;
}

// The outer node cuts off what overflows; the inner one fills it completely and carries the Ride.
// The pair is returned in that order.
std::pair<Entity, Entity> clip_box(ui::Paint& p, ui::Box rect, Ride ride) {
    const Entity outer = p.quad(rect, CLEAR, 5);
    edit<eui::Node>(p, outer, [](eui::Node& n) { n.overflow = eui::Overflow::clip(); });
    eui::Node full;
    full.width = eui::Val::percent(100);
    full.height = eui::Val::percent(100);
    const Entity inner = p.entity(outer).with_child(full, ride).id();
    return {outer, inner};
}

// One bar per angle, in degrees, all centred on the same point and returned in the order of the
// angles. 45 and -45 make an X, 0 and 90 a plus. The bars are always 2 units thick.
std::vector<Entity> cross(ui::Paint& p, float cx, float cy, float length, float unit, Color colour,
                          std::int32_t depth, std::span<const float> angles) {
    std::vector<Entity> out;
    const float w = length * unit, h = 2 * unit;
    for (float a : angles) {
        const Entity e = p.quad({cx - w / 2, cy - h / 2, w, h}, colour, depth);
        p.entity(e).insert(eui::UiTransform{{0, 0}, a * std::numbers::pi_v<float> / 180.0f, {1, 1}});
        out.push_back(e);
    }
    return out;
}

// Centred under the anchor: for an anchor at x = 100 of width 20 and a text 30 wide, the box is 40
// wide and starts at 90. Box and text are separate nodes, so both get the act they belong to and
// both start hidden.
void tooltip(ui::Paint& p, ui::Line anchor, std::string_view text, const Act& act) {
    const float w = advance_w(text) + 10;
    const float x = anchor.x + anchor.w / 2 - w / 2;
    const Entity box = p.quad({x, anchor.y + 12, w, 12}, Color::linear(0, 0, 0, 200 / 255.0f), 14);
    const Entity t = label(p, text, {x, anchor.y + 14.18f, w}, engine::render::WHITE, ui::CENTRE, 16);
    // On the top layer: the body's settings panel, drawn after the frame, lies under the title
    // buttons' tips.
    for (Entity e : {box, t})
        p.entity(e).insert(TipFor{act}).insert(windows::OnTop{}).insert(engine::render::Visibility::Hidden);
}

// [SECTION] Logical-pixel children

namespace {

eui::Node placed(ui::Box r, bool from_bottom, float top, float f) {
    eui::Node n = eui::Node::absolute();
    n.left = eui::Val::px(r.x / f);
    n.width = eui::Val::px(r.w / f);
    if (from_bottom) n.bottom = eui::Val::px(top / f);
    else n.top = eui::Val::px(top / f);
    return n;
}

eui::TextFont font_of(std::optional<FontHandle> font, float size, float f) {
    return eui::TextFont{font.value_or(FontHandle{}), size / f, {}};
}

}  // namespace

Entity cbox(engine::ecs::Commands& commands, Entity parent, ui::Box rect, bool from_bottom, Color background,
            std::optional<Color> border, float radius, float f) {
    eui::Node n = placed(rect, from_bottom, rect.y, f);
    n.height = eui::Val::px(rect.h / f);
    // Without a border colour the width is 0 as well, so the clear fallback colour takes up no
    // space.
    n.border = all_sides(border ? 1 / f : 0);
    return commands.entity(parent)
        .with_child(n, eui::BackgroundColor{background}, eui::BorderColor::all(border.value_or(CLEAR)),
                    eui::BorderRadius::all(eui::Val::px(radius / f)))
        .id();
}

Entity ctext(engine::ecs::Commands& commands, Entity parent, std::optional<FontHandle> font, std::string_view text,
             ui::Box rect, bool from_bottom, Color colour, float size, float f) {
    return ctext(commands, parent, font, std::string(text), rect, from_bottom, colour, false, size, f);
}

Entity ctext(engine::ecs::Commands& commands, Entity parent, std::optional<FontHandle> font, std::string text,
             ui::Box rect, bool from_bottom, Color colour, bool wrap, float size, float f) {
    // Centres one line of 1.25 times the size in the rectangle: y = 10, h = 20 and size 12 give 10
    // + (20 - 15) / 2 = 12.5. Wrapped text is placed by its first line in the same way. With
    // from_bottom the offset counts from the parent's lower edge.
    const eui::Node n = placed(rect, from_bottom, rect.y + (rect.h - 1.25f * size) / 2, f);
    return commands.entity(parent)
        .with_child(n, eui::Text{std::move(text)}, font_of(font, size, f), eui::TextColor{colour},
                    eui::TextLayout{eui::Justify::Left, wrap ? eui::LineBreak::WordBoundary : eui::LineBreak::NoWrap})
        .id();
}

// [SECTION] Speaker colours

std::size_t palette_index(std::string_view name) {
    // 32-bit FNV-1a; the unsigned product is meant to wrap. ASCII capitals are folded first, so
    // "Liora" and "LIORA" share a colour, while other bytes count as they are. Changing the
    // palette's size or order gives existing names other colours.
    std::uint32_t h = 0x811c9dc5u;
    for (char c : name) {
        const unsigned char b = (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
        h = (h ^ b) * 0x01000193u;
    }
    return h % NAME_PALETTE.size();
}

// The WCAG contrast ratio against black, whose luminance is 0: white gives 1.05 / 0.05 = 21 and
// black gives 1. The channels are made linear first because the luminance weights apply to linear
// light.
float contrast_on_black(Color c) {
    const auto s = c.to_srgb();
    auto lin = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    const float l = 0.2126f * lin(s.r) + 0.7152f * lin(s.g) + 0.0722f * lin(s.b);
    return (l + 0.05f) / 0.05f;
}

// The cases are tried in order: no name gives no colours, the hero's own rows ignore any name
// colour, and others start from the whisper colour or the palette.
std::optional<std::pair<Color, Color>> row_colour(std::string_view name, bool own, bool whisper_view,
                                                  std::optional<Color> name_colour) {
    if (name.empty()) return std::nullopt;
    if (own) return std::pair{rgb(OWN_BLUE), rgb(OWN_BLUE)};
    const Color base = whisper_view ? rgb(WHISPER_NAME) : rgb(NAME_PALETTE[palette_index(name)]);
    if (!name_colour) return std::pair{base, base};
    // The first colour is the given one unchanged; the second falls back to the base when the
    // given one is too dark on black. The limit of 4.5 corresponds to a luminance of 0.175.
    return std::pair{*name_colour, contrast_on_black(*name_colour) >= 4.5f ? *name_colour : base};
}

}  // namespace chatwin
