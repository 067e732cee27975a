// The window's pictures follow the world every frame (mapview::follow): the turned picture and
// every pin placed by the view around the hero, party members and listed players moved to
// where they are, the party's pings pulsing, pins' distances written; and the hover label that
// names what lies under the pointer (mapview::hover).
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/base/num.hpp"
#include "engine/base/text.hpp"
#include "i18n/i18n.hpp"
#include "mapview/systems.hpp"
#include "tooltip/texts.hpp"

namespace mapview {

namespace eui = engine::ui;
using engine::render::Visibility;

const engine::window::Window* window_of(const PrimaryWindow& windows) {
    for (const engine::window::Window& w : windows) return &w;
    return nullptr;
}

// A tile is 100 world units wide, so a translation of 12850 is tile position 128.5, the middle of
// tile 128.
std::optional<glm::vec2> hero_tile(const Hero& hero) {
    for (const engine::render::Transform& t : hero) return glm::vec2(t.translation.x, t.translation.y) / 100.0f;
    return std::nullopt;
}

namespace {

template <class T>
void set(Mut<T>& at, const T& value) {
    // Compared through read() first, so a frame in which nothing moved writes nothing to the
    // component.
    if (!(at.read() == value)) *at = value;
}

void set_px(Mut<eui::Node>& node, eui::Val eui::Node::*field, float v) {
    if (node.read().*field != eui::Val::px(v)) (*node).*field = eui::Val::px(v);
}

// Where a member or listed player is: the player in view of that name, else the list's tile.
std::optional<glm::vec2> found_at(const Pin& pin, const Placing& p) {
    // The actor in view is asked before the lists. Tiles are whole numbers, so the added half puts
    // the pin on the tile's middle.
    for (const actors::Actor& a : p.actors)
        if (!a.kind && a.name == pin.name) return glm::vec2(float(a.tile.x), float(a.tile.y)) + 0.5f;
    if (pin.kind.kind == PinKind::Member && p.party)
        for (const party::Member& m : (*p.party)->members)
            if (m.name == pin.name) return glm::vec2(float(m.x), float(m.y)) + 0.5f;
    if (pin.kind.kind == PinKind::Listed && p.gm)
        for (const gm_map::Listed& l : (*p.gm)->players)
            if (l.name == pin.name) return glm::vec2(float(l.x), float(l.y)) + 0.5f;
    return std::nullopt;
}

void fade_border(Mut<eui::BorderColor>& border, float alpha) {
    // The top side stands for all four, as the write below gives them one colour.
    if (border.read().top.a == alpha) return;
    engine::render::Color c = border.read().top;
    c.a = alpha;
    *border = eui::BorderColor::all(c);
}

using Distances = std::vector<std::pair<std::string, long long>>;

// Moves each pin to its tile position, then to its rectangle on the screen, and collects the
// distances of shared pins for write_distances.
void place_pins(const Placing& p, glm::vec2 hero, float now, Pins& pins, Distances& distances) {
    for (auto [pin, virt, vis, border] : pins) {
        glm::vec2 pos = pin.read().pos;
        const PinKind::Kind kind = pin.read().kind.kind;
        // A member or listed player found nowhere keeps the last known place.
        if (kind == PinKind::Member || kind == PinKind::Listed) pos = found_at(pin.read(), p).value_or(pos);
        if (kind == PinKind::Hero) pos = hero;
        if (pin.read().pos != pos) pin->pos = pos;
        float size = pin.read().size;
        if (kind == PinKind::Shared) {
            const PinKind& k = pin.read().kind;
            if (k.pin) {
                // Distance in tiles, written as metres: hero at 10,10 and pin at 13,14 give 5.
                const long long d = num::saturate<long long>(std::round(glm::length(pos - hero)));
                const std::string name = fmt::format("{} {}m", k.who, d);
                if (pin.read().name != name) pin->name = name;
                distances.emplace_back(k.who, d);
            } else {
                const auto [drawn, alpha] = ping_look(now - k.at);
                size = drawn;
                if (border) fade_border(border, alpha);
            }
        }
        const glm::vec2 at = screen_point(*p.view, hero, pos);
        // People stand on their point with the lower edge, other marks are centred on it. Size 20
        // at 100,50 spans y 30 to 50 for a member and 40 to 60 for a ping.
        const bool stands = kind == PinKind::Member || kind == PinKind::Listed || kind == PinKind::Hero;
        const hud::Virt rect = stands ? hud::Virt{at.x - size / 2, at.y - size, at.x + size / 2, at.y}
                                      : hud::Virt{at.x - size / 2, at.y - size / 2, at.x + size / 2, at.y + size / 2};
        set(virt, rect);
        // Tested by the point, not the rectangle, so a mark near the edge may still overhang the
        // area.
        const bool off = at.x < 0 || at.x >= AREA_WIDTH || at.y < 0 || at.y >= AREA_HEIGHT;
        set(vis, off ? Visibility::Hidden : Visibility::Inherited);
    }
}

// A text whose name has no shared pin this frame is emptied, since want starts blank. With two
// entries of one name the later one is shown.
void write_distances(const Distances& distances, Texts& texts) {
    for (auto [mark, text] : texts) {
        std::string want;
        for (const auto& [who, d] : distances)
            if (who == mark.name)
                want = mark.in_legend ? i18n::fill(i18n::tr("mapview.pin_d_m"), {{"d", d}})
                                      : fmt::format("{} {}m", mark.name, d);
        if (text.read().text != want) text->text = std::move(want);
    }
}

}  // namespace

// Size and opacity of a ping by its age in seconds. In the first second it grows three times from
// 13.8 towards 32: age 0.5 is phase 0.5, so size 22.9 and alpha 0.8. After that it stays at 32 and
// fades, with alpha 0.5 at age 2.5 and 0 from age 4.
std::pair<float, float> ping_look(float age) {
    const float phase = 3 * age - std::floor(3 * age);
    if (age < 1) return {(0.7f * phase + 0.3f) * 26 + 6, 1 - 0.4f * phase};
    return {32.0f, std::clamp((4 - age) / 3, 0.0f, 1.0f)};
}

void follow(Placing placing, Quads quads, Pins pins, Texts texts) {
    const engine::window::Window* w = window_of(placing.windows);
    const auto hero = hero_tile(placing.hero);
    // Without a window or a hero there is no centre to place by, so everything stays as it was
    // last frame.
    if (!w || !hero) return;
    const float f = hud::scale(*w, placing.display ? **placing.display : hud::Display{}).scale;
    // Tile 0,0 is the left corner of the turned map and lies halfway down the picture's square.
    // Its x is therefore the left edge, and the top is half a side above it. Nodes take window
    // pixels, hence the factor f.
    const glm::vec2 origin = screen_point(*placing.view, *hero, {0, 0});
    const float side = SIDE * placing.view->zoom;
    for (auto node : quads) {
        set_px(node, &eui::Node::left, f * origin.x);
        set_px(node, &eui::Node::top, f * (origin.y - side / 2));
        set_px(node, &eui::Node::width, f * side);
        set_px(node, &eui::Node::height, f * side);
    }
    Distances distances;
    // Must run before write_distances, which reads what this gathers.
    place_pins(placing, *hero, placing.clock->elapsed_secs(), pins, distances);
    write_distances(distances, texts);
}

// [SECTION] The hover label

namespace {

// The box centres the label sideways; the anchor alone sets its height.
struct Candidate {
    std::string text;
    hud::Virt box;
    float anchor = 0;  // the label ends 2 units above it
};

// There is no early exit: where pins overlap, the last one in query order names the label.
std::optional<Candidate> pin_under(std::optional<glm::vec2> p, const ShownPins& pins) {
    std::optional<Candidate> out;
    if (!p) return out;
    for (auto [pin, virt, vis] : pins) {
        if (vis == Visibility::Hidden || pin.kind.kind == PinKind::Listed) continue;
        if (pin.kind.kind == PinKind::Shared && pin.kind.pin) continue;  // a pin carries its own text
        if (p->x >= virt.left && p->x <= virt.right && p->y >= virt.top && p->y <= virt.bottom)
            out = Candidate{pin.name, virt, virt.top};
    }
    return out;
}

void show_label(const std::optional<Candidate>& c, Label& label, Query<Mut<eui::Text>>& texts) {
    for (auto [node, virt, children] : label) {
        // No candidate and an empty name both take the label out of the layout.
        if (!c || c->text.empty()) {
            if (node.read().display != eui::Display::None) node->display = eui::Display::None;
            continue;
        }
        if (node.read().display != eui::Display::Flex) node->display = eui::Display::Flex;
        // Width is estimated from the character count, not measured: 10 characters give 56 units.
        const float w = 5 * float(text::char_count(c->text)) + 6;
        const float mid = (c->box.left + c->box.right) / 2;
        // Wider than the screen: at x 0.
        const float x0 = std::max(0.0f, std::min(mid - w / 2, hud::VIRTUAL_WIDTH - w));
        set(virt, hud::Virt{x0, c->anchor - 14, x0 + w, c->anchor - 2});
        // The text sits in the label's first child; a label without children is only placed.
        if (children.size() == 0) continue;
        if (auto text = texts.try_get(children[0]); text && text->read().text != c->text) (*text)->text = c->text;
    }
}

}  // namespace

void hover(PrimaryWindow windows, std::optional<Res<hud::Display>> display, ShownPins pins, CloseButton close,
           CloseArt art, Label label, Query<Mut<eui::Text>> texts) {
    const engine::window::Window* w = window_of(windows);
    const std::optional<glm::vec2> p = w ? ui::pointer(*w, display ? **display : hud::Display{}) : std::nullopt;
    std::optional<Candidate> c = pin_under(p, pins);
    std::optional<hud::Virt> hot;
    for (auto [interaction, virt] : close)
        if (interaction != eui::Interaction::None) hot = virt;
    // The picture holds two frames of 108 by 87, one above the other, the lower for the pointed-at
    // button. per_pixel scales the cut: at 2 the lower frame runs from y 174 to 348.
    for (auto [frames, image] : art) {
        const float k = frames.per_pixel, top = hot ? 87.0f : 0.0f;
        const eui::Rect want{{0, top * k}, {108 * k, (top + 87) * k}};
        if (image.read().rect != want) image->rect = want;
    }
    // Set after pin_under, so the button wins over a pin beneath it. The anchor 16 below its
    // bottom edge puts the label under the button, from 2 to 14 units down.
    if (hot) c = Candidate{tooltip::gt(1002), *hot, hot->bottom + 16};
    show_label(c, label, texts);
}

}  // namespace mapview
