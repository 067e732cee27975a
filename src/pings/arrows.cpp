// The edge arrows (pings::arrows): a party pin of this map that lies outside the playfield
// gets an arrow on the screen's edge pointing from the hero towards it, with a tag naming the
// sender and the distance. None while the world map window is open; pings never get one.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "pings/systems.hpp"

namespace pings {

namespace eui = engine::ui;
using engine::render::Visibility;

// [SECTION] The picture

namespace {

// Side of the square arrow picture in pixels. The corners in HEAD are given in these pixels, so
// the two must change together.
constexpr std::uint32_t PICTURE = 48;
// The tip is at (46, 24) and the notch in the tail at (15, 24). The head points right, which is
// what lets arrow_now use the plain atan2 angle as the rotation.
constexpr std::array<glm::vec2, 4> HEAD{{{4, 4}, {46, 24}, {4, 44}, {15, 24}}};

// Clamping t keeps the nearest point on the segment: for p (5, 3) and the segment (0, 0) to (4,
// 0), t is 20 / 16, cut to 1, so the distance is taken to the end (4, 0). The ends must differ, or
// the division is by zero.
float segment_distance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

// Counts the outline's crossings to the right of p; an odd number means inside. At (30, 24) only
// the crossing at x 46 counts, so it is inside; at (10, 24) those at 15 and 46 both count, so the
// notch is outside. The first test skips level edges, which would divide by zero.
bool inside_head(glm::vec2 p) {
    bool in = false;
    for (std::size_t i = 0, j = HEAD.size() - 1; i < HEAD.size(); j = i++) {
        const glm::vec2 a = HEAD[i], b = HEAD[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

}  // namespace

// Signed distance to the outline: positive inside the head, negative outside. The modulo joins the
// last corner to the first, closing the shape.
float arrow_distance(glm::vec2 p) {
    float d = INFINITY;
    for (std::size_t i = 0; i < HEAD.size(); ++i) d = std::min(d, segment_distance(p, HEAD[i], HEAD[(i + 1) % HEAD.size()]));
    return inside_head(p) ? d : -d;
}

engine::render::Image arrow_picture() {
    engine::render::Image im;
    im.width = im.height = PICTURE;
    im.rgba.resize(std::size_t(PICTURE) * PICTURE * 4);
    for (std::uint32_t row = 0; row < PICTURE; ++row)
        for (std::uint32_t col = 0; col < PICTURE; ++col) {
            // Sampled at the pixel's centre. Alpha rises from 0 at half a pixel outside the
            // outline to full at half a pixel inside, so a pixel exactly on it gets 127 and the
            // edge looks smooth.
            const float d = arrow_distance({float(col) + 0.5f, float(row) + 0.5f});
            const auto alpha = std::uint8_t(std::min(255.0f, std::trunc(clamp01(d + 0.5f) * 255.0f)));
            // The outer 2.5 pixels of the head are dark and the rest is white. The white takes the
            // sender's colour from the tint on the image node, while the rim stays dark.
            const std::uint8_t grey = d >= 2.5f ? 255 : 20;
            std::uint8_t* px = &im.rgba[(std::size_t(row) * PICTURE + col) * 4];
            px[0] = px[1] = px[2] = grey;
            px[3] = alpha;
        }
    return im;
}

// [SECTION] Placement

std::optional<glm::vec2> edge_point(glm::vec2 from, glm::vec2 v, const Area& area) {
    // Starting inside the area makes every step below zero or more, even when the hero stands
    // outside it.
    const glm::vec2 start = glm::clamp(from, area.min, area.max);
    std::optional<float> t;
    const auto take = [&](float step) {
        if (!t || step < *t) t = step;
    };
    // The sign of each component picks the side that can be reached and keeps a zero from
    // dividing. The shortest step wins: from (100, 100) along (0.8, 0.6) in an area ending at
    // (400, 300), the steps are 375 and 333.3, so the point is (366.7, 300).
    if (v.x > 0) take((area.max.x - start.x) / v.x);
    if (v.x < 0) take((area.min.x - start.x) / v.x);
    if (v.y > 0) take((area.max.y - start.y) / v.y);
    if (v.y < 0) take((area.min.y - start.y) / v.y);
    // Only a direction of zero length reaches no side.
    if (!t) return std::nullopt;
    return start + v * *t;
}

// Puts the tag behind the arrow, on the hero's side. The pull back covers half the tag's width
// when pointing sideways: with s 1, a 34, a tag of 60 by 12 and an arrow at (376, 200) pointing
// right, k is 20.4 + 30, and the corner is (295, 194) after truncation.
glm::vec2 tag_corner(glm::vec2 arrow, glm::vec2 v, glm::vec2 size, float s, float a, float w, float b) {
    const float k = 8 * s * std::abs(v.y) + 0.6f * a + std::abs(v.x) * size.x / 2;
    const glm::vec2 centre = arrow - v * k;
    glm::vec2 corner = centre - size / 2.0f;
    // The limit at 0 comes last, so a tag wider than the screen keeps its left end in view.
    corner.x = std::max(std::min(corner.x, w - size.x), 0.0f);
    corner.y = std::max(std::min(corner.y, b - size.y), 0.0f);
    return glm::trunc(corner);
}

// [SECTION] The system

namespace {

// One arrow's state this frame.
struct ArrowNow {
    bool visible = false;
    glm::vec2 corner{0};  // the arrow node's top left
    float rotation = 0;
    glm::vec2 tag{0};     // the tag's top left
    std::string text;
};

// What all arrows share in one frame. `hero` is empty without a single hero and `hero_at` also
// when the hero has no projection; either way arrow_now shows no arrow.
struct Screen {
    View view;
    float a = 34;          // arrow size
    Area area;
    float pulse = 1;
    std::optional<glm::vec3> hero;  // H
    std::optional<glm::vec2> hero_at;  // Hs
};

// Centre of a tile in world units, 8 above the ground: tile (3, 5) gives x 350 and y 550.
glm::vec3 anchor(const world::Map& map, std::int32_t x, std::int32_t y) {
    const float cx = (float(x) + 0.5f) * 100, cy = (float(y) + 0.5f) * 100;
    return {cx, cy, map.terrain.height_at(cx, cy) + 8};
}

// The negated test also catches a NaN length. No direction means no arrow, for instance when the
// hero stands on the pin's tile.
std::optional<glm::vec2> unit(glm::vec2 v) {
    const float l = glm::length(v);
    if (!(l > 0) || !std::isfinite(l)) return std::nullopt;
    return v / l;
}
std::optional<glm::vec3> unit(glm::vec3 v) {
    const float l = glm::length(v);
    if (!(l > 0) || !std::isfinite(l)) return std::nullopt;
    return v / l;
}

// Works out an arrow without touching any entity, so update_arrow and spawn_arrow place it alike.
// Each early return leaves it hidden, but with its text already set.
ArrowNow arrow_now(const Screen& sc, const world::Map& map, const Mark& m, glm::ivec2 hero_tile, glm::vec2 tag_size) {
    ArrowNow out;
    out.text = fmt::format("{} {}m", m.who, tiles_between(hero_tile, {m.x, m.y}));
    const View& v = sc.view;
    const glm::vec3 p = anchor(map, m.x, m.y);
    const auto pp = v.project(p);
    // A pin that has no projection counts as out of view and can still get an arrow.
    const bool in_view = pp && pp->x >= 0 && pp->x <= v.w && pp->y >= 0 && pp->y <= v.b;
    if (in_view || !sc.hero || !sc.hero_at) return out;
    const auto d = unit(p - *sc.hero);
    if (!d) return out;
    // The direction on screen comes from a point 200 units (two tiles) from the hero towards the
    // pin. The pin itself may be far off and have no projection.
    const auto ahead = v.project(*sc.hero + 200.0f * *d);
    if (!ahead) return out;
    const auto dir = unit(*ahead - *sc.hero_at);
    if (!dir) return out;
    const auto at = edge_point(*sc.hero_at, *dir, sc.area);
    if (!at) return out;
    out.visible = true;
    // The edge point is the arrow's centre, so the node starts half an arrow up and to the left.
    out.corner = glm::trunc(*at - sc.a / 2);
    // Screen y grows downwards, so a direction straight down gives 90 degrees.
    out.rotation = std::atan2(dir->y, dir->x);
    out.tag = tag_corner(*at, *dir, tag_size, v.s, sc.a, v.w, v.b);
    return out;
}

struct TagStyle {
    float font = 10, pad_x = 3, pad_y = 1;
    engine::render::Color border;
};
// Paddings are cut to whole pixels while the font size is not: at s 1.5 the font is 15 and the
// paddings are 4 and 1.
TagStyle style_of(float s, const Rgb& c) {
    return {10 * s, std::trunc(3 * s), std::trunc(s),
            engine::render::Color::srgb(float(c.r) / 255.0f, float(c.g) / 255.0f, float(c.b) / 255.0f, 0.9f)};
}
eui::UiRect padding_of(const TagStyle& st) { return eui::UiRect::axes(eui::Val::px(st.pad_x), eui::Val::px(st.pad_y)); }

engine::render::Color tint(const Rgb& c) {
    return engine::render::Color::srgb(float(c.r) / 255.0f, float(c.g) / 255.0f, float(c.b) / 255.0f, 1);
}

// Writes only a changed value, comparing through read(), so an arrow at rest does not touch its
// components every frame.
template <class T>
void set(Mut<T>& at, const T& value) {
    if (!(at.read() == value)) *at = value;
}

// The arrow passes its size; the tag passes none, because its size follows from its text.
void place(Mut<eui::Node>& node, glm::vec2 corner, std::optional<float> size) {
    eui::Node n = node.read();
    n.left = eui::Val::px(corner.x);
    n.top = eui::Val::px(corner.y);
    if (size) n.width = n.height = eui::Val::px(*size);
    set(node, n);
}

std::string said(const Mark& m, const ArrowNow& now) {
    if (!now.visible) return fmt::format("{}'s marker at {},{} in view: no arrow", text::debug(m.who), m.x, m.y);
    return fmt::format("arrow to {}'s marker at {},{}: at ({:.0f}, {:.0f}) pointing {:.0f} degrees", text::debug(m.who),
                       m.x, m.y, now.corner.x, now.corner.y, now.rotation * 180.0f / std::numbers::pi_v<float>);
}

// Logs the sender's arrow when it comes or goes.
void note(ArrowsKept& kept, const Mark& m, const ArrowNow& a) {
    // A sender not yet in `drawn` is logged even when the arrow starts hidden. After that only a
    // change of visibility is logged.
    const auto it = kept.drawn.find(m.who);
    if (it != kept.drawn.end() && it->second == a.visible) return;
    kept.drawn[m.who] = a.visible;
    engine::log::info("pings: {}", said(m, a));
}

using Pins = std::vector<std::pair<Mark, std::size_t>>;

// The pinned marks of this map with their party slots; none while the map pane is open.
Pins pins_of(const Scene& scene, const ui::Panes& panes, float now) {
    Pins pins;
    // The empty list makes drop_gone despawn the arrows, so opening the map removes them rather
    // than hiding them, and closing it spawns new ones.
    if (panes.is_open(MAP_PANE)) return pins;
    const std::string own = scene.stats ? (*scene.stats)->name : std::string();
    for (auto& e : scene.marks->shown(scene.map->number, now, names_of(scene.party), own))
        if (e.first.pin) pins.push_back(std::move(e));
    return pins;
}

// A pin is known by its sender and its time in milliseconds. When a sender's pin gets a new time,
// the old arrow is dropped and another is spawned.
bool pinned(const Pins& pins, std::string_view who, std::int32_t ms) {
    return std::ranges::any_of(pins, [&](const auto& e) { return e.first.who == who && at_ms(e.first.at) == ms; });
}

// Arrows whose mark is gone are despawned with their tags, and forgotten.
void drop_gone(Commands& commands, Arrows& shown, const Pins& pins, ArrowsKept& kept) {
    for (auto&& [e, arrow, node, transform, vis] : shown)
        if (!pinned(pins, arrow.who, arrow.at_ms)) {
            // The tag is an entity of its own and not a child of the arrow, so it has to be
            // despawned by itself.
            commands.entity(arrow.label).despawn();
            commands.entity(e).despawn();
        }
    // Once forgotten, a sender's next pin is logged afresh.
    std::erase_if(kept.drawn, [&](const auto& d) {
        return std::ranges::none_of(pins, [&](const auto& e) { return e.first.who == d.first; });
    });
}

// The screen the arrows keep to, and the hero's tile; none without a view.
std::optional<std::pair<Screen, glm::ivec2>> screen_of(Scene& scene, float now) {
    const auto view = view_of(scene.windows, scene.display, scene.cams);
    if (!view) return std::nullopt;
    Screen sc;
    sc.view = *view;
    sc.a = 34 * view->s;
    const float m = 0.7f * sc.a;
    // The inner minimum keeps min from passing max on a tiny view, which the clamp in edge_point
    // relies on. With a margin of 23.8 and a width of 30, both sides become 6.2.
    sc.area = {{std::min(m, view->w - m), std::min(m, view->b - m)}, {view->w - m, view->b - m}};
    // Swings between 0.9 and 1.1 about every 1.6 seconds, the same for all arrows.
    sc.pulse = 1 + 0.1f * std::sin(4 * now);
    glm::ivec2 hero_tile{0};
    // Without a single hero the tile stays (0, 0), which only affects the distance in a text that
    // is not shown.
    if (const auto h = scene.hero.try_single()) {
        hero_tile = {h->tile.x, h->tile.y};
        sc.hero = anchor(*scene.map, h->tile.x, h->tile.y);
        sc.hero_at = view->project(*sc.hero);
    }
    return std::pair{sc, hero_tile};
}

// Moves a shown arrow and its tag to where the mark is now; false when the mark has none.
bool update_arrow(Arrows& shown, ArrowTags& tags, ArrowsKept& kept, const Screen& sc, const world::Map& map,
                  const Mark& mark, glm::ivec2 hero_tile, const TagStyle& st) {
    // The result tells arrows whether to spawn one, so a hidden arrow still counts as found.
    bool found = false;
    for (auto&& [e, arrow, node, transform, vis] : shown) {
        if (arrow.who != mark.who || arrow.at_ms != at_ms(mark.at)) continue;
        found = true;
        auto tag = tags.try_get(arrow.label);
        // The tag's size is the one its computed node holds now; if the tag is missing, a size of
        // zero stands in.
        const glm::vec2 size = tag ? std::get<5>(*tag).size : glm::vec2(0);
        const ArrowNow a = arrow_now(sc, map, mark, hero_tile, size);
        place(node, a.corner, sc.a);
        set(transform, eui::UiTransform{{0, 0}, a.rotation, glm::vec2(sc.pulse)});
        set(vis, a.visible ? Visibility::Visible : Visibility::Hidden);
        if (tag) {
            auto& [tnode, text, font, border, tvis, computed] = *tag;
            if (text.read().text != a.text) text->text = a.text;
            if (font.read().font_size != st.font) font->font_size = st.font;
            if (tnode.read().padding != padding_of(st)) tnode->padding = padding_of(st);
            set(border, eui::BorderColor::all(st.border));
            place(tnode, a.tag, std::nullopt);
            set(tvis, a.visible ? Visibility::Visible : Visibility::Hidden);
        }
        note(kept, mark, a);
    }
    return found;
}

// The tag has not been laid out yet, so it is placed with a size of zero; update_arrow places it
// again with its computed size on a later frame. kept.picture must already be set.
void spawn_arrow(Commands& commands, ArrowsKept& kept, const Screen& sc, const world::Map& map, const Mark& mark,
                 glm::ivec2 hero_tile, const TagStyle& st, const Rgb& colour) {
    const ArrowNow a = arrow_now(sc, map, mark, hero_tile, glm::vec2(0));
    eui::Node tag_node = eui::Node::absolute();
    tag_node.padding = padding_of(st);
    tag_node.border = eui::UiRect::all(eui::Val::px(1));
    tag_node.left = eui::Val::px(a.tag.x);
    tag_node.top = eui::Val::px(a.tag.y);
    const Visibility shows = a.visible ? Visibility::Visible : Visibility::Hidden;
    // The tag is spawned first because the arrow stores its entity in EdgeArrow, the only link
    // between the two.
    const Entity label =
        commands
            .spawn(tag_node, eui::Text{a.text}, eui::TextFont{{}, st.font, eui::LineHeight::relative(1.0f)},
                   eui::TextColor{engine::render::WHITE},
                   eui::BackgroundColor{engine::render::Color::linear(0.04f, 0.03f, 0.02f, 0.82f)},
                   eui::BorderColor::all(st.border), shows, eui::Pickable::ignore(), eui::ComputedNode{}, ArrowTag{})
            .id();
    eui::Node arrow_node = eui::Node::absolute();
    arrow_node.left = eui::Val::px(a.corner.x);
    arrow_node.top = eui::Val::px(a.corner.y);
    arrow_node.width = arrow_node.height = eui::Val::px(sc.a);
    eui::ImageNode picture;
    picture.image = *kept.picture;
    picture.color = tint(colour);
    picture.image_mode = eui::NodeImageMode::stretch();
    commands.spawn(arrow_node, picture, eui::UiTransform{{0, 0}, a.rotation, glm::vec2(sc.pulse)}, shows,
                   eui::Pickable::ignore(), EdgeArrow{mark.who, at_ms(mark.at), label});
    note(kept, mark, a);
}

}  // namespace

void arrows(Commands commands, Scene scene, Res<ui::Panes> panes, ResMut<assets::Images> images, Arrows shown,
            ArrowTags tags, Local<ArrowsKept> kept) {
    const float now = scene.clock->elapsed_secs();
    const Pins pins = pins_of(scene, *panes, now);
    // Runs before the early returns, so the last arrows also go when no pin is left.
    drop_gone(commands, shown, pins, *kept);
    if (pins.empty()) return;
    const auto screen = screen_of(scene, now);
    if (!screen) return;
    const auto& [sc, hero_tile] = *screen;
    // The picture is drawn once, when first needed, and shared by all arrows; colour and rotation
    // are set on each node.
    if (!kept->picture) kept->picture = images->add(arrow_picture());
    for (const auto& [mark, slot] : pins) {
        const Rgb colour = party_colour(slot);
        const TagStyle st = style_of(sc.view.s, colour);
        if (!update_arrow(shown, tags, *kept, sc, *scene.map, mark, hero_tile, st))
            spawn_arrow(commands, *kept, sc, *scene.map, mark, hero_tile, st, colour);
    }
}

}  // namespace pings
