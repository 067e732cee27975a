// Life bars over the heads of party members in view, the hero's own included: ten segments for
// the tenths of life the server reports, the percentage shown while the pointer is on the bar.
// Respawned when the members change, placed every frame through the game camera, written
// only where a value changed.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "i18n/i18n.hpp"
#include "party/systems.hpp"
#include "vocab/hud/screen.hpp"
#include "ui/under.hpp"

namespace party {

using namespace engine::ecs;
namespace eui = engine::ui;
using engine::render::Visibility;

namespace {

constexpr float BAR_W = 43, BAR_H = 6;
constexpr float LIFT = 220;      // world units above the member's feet
constexpr std::uint8_t SEGMENTS = 10;

// What the children of a placed bar show this frame.
struct Shown {
    bool pointed = false;
    std::uint8_t share = 0;
    float scale = 1;
};

eui::Node bar_node(const CardPart& p, float x) { return in_parent(x, p.y, p.w, p.h, BAR_W, BAR_H); }

void spawn_bar(Commands& c, const std::string& name) {
    eui::Node root = eui::Node::absolute();
    root.display = eui::Display::None;
    const Entity e = c.spawn(root, Bar{name}, ui::Part{BARS}, ui::UnderWindows{}, eui::GlobalZIndex{1}, eui::FocusPolicy::Pass).id();
    const CardPart& tip = BAR_PARTS[0];
    c.spawn(bar_node(tip, tip.x), eui::Text{}, eui::TextFont{{}, 9, {}}, eui::TextColor{colour_of(tip.colour)},
            eui::TextLayout{eui::Justify::Left, eui::LineBreak::NoWrap}, BarTip{}, Visibility::Hidden, eui::FocusPolicy::Pass,
            ChildOf{e});
    for (std::size_t k = 1; k + 1 < BAR_PARTS.size(); ++k)
        c.spawn(bar_node(BAR_PARTS[k], BAR_PARTS[k].x), eui::BackgroundColor{colour_of(BAR_PARTS[k].colour)},
                eui::FocusPolicy::Pass, ChildOf{e});
    const CardPart& seg = BAR_PARTS.back();
    for (std::uint8_t i = 0; i < SEGMENTS; ++i)
        c.spawn(bar_node(seg, 4.0f * i + seg.x), eui::BackgroundColor{colour_of(seg.colour)}, Seg{i}, Visibility::Hidden,
                eui::FocusPolicy::Pass, ChildOf{e});
}

// The bars' names and the members' names, each sorted, differ: the bars are made anew.
bool respawn(Commands& c, const Party& party, const BarNodes& n) {
    std::vector<std::string> have, want;
    for (auto [e, bar, node] : n.roots) have.push_back(bar.name);
    for (const Member& m : party.members) want.push_back(m.name);
    std::ranges::sort(have);
    std::ranges::sort(want);
    if (have == want) return false;
    for (auto [e, bar, node] : n.roots) c.entity(e).despawn();
    for (const Member& m : party.members) spawn_bar(c, m.name);
    return true;
}

void hide(Mut<eui::Node>& node) {
    if (node.read().display != eui::Display::None) node->display = eui::Display::None;
}

// The entity a bar follows: the hero, or the first living actor of that name.
std::optional<Entity> followed(const BarWorld& w, std::string_view name) {
    if (name == hero_name(w.stats))
        for (Entity e : w.hero) return e;
    for (auto [e, a] : w.in_view)
        if (a.name == name && !a.dead) return e;
    return std::nullopt;
}

// The pointer in logical pixels while it is inside the window.
std::optional<glm::vec2> pointer(const engine::window::Window& win) {
    const auto at = win.physical_cursor_position();
    if (!at || at->x < 0 || at->y < 0 || at->x >= float(win.physical_width()) || at->y >= float(win.physical_height()))
        return std::nullopt;
    return *at / win.scale_factor();
}

void show_children(BarNodes& n, const std::unordered_map<Entity, Shown>& shown) {
    for (auto [parent, vis, font, text] : n.tips) {
        const auto it = shown.find(parent.parent);
        if (it == shown.end()) continue;
        const Shown& s = it->second;
        const Visibility want = s.pointed ? Visibility::Inherited : Visibility::Hidden;
        if (vis.read() != want) *vis = want;
        if (font.read().font_size != 9 * s.scale) font->font_size = 9 * s.scale;
        std::string tip = i18n::fill(i18n::tr("party.hp_step_0"), {{"step", s.share}});
        if (text.read().text != tip) text->text = std::move(tip);
    }
    for (auto [parent, seg, vis] : n.segs) {
        const auto it = shown.find(parent.parent);
        if (it == shown.end()) continue;
        const Visibility want = it->second.share > seg.index ? Visibility::Inherited : Visibility::Hidden;
        if (vis.read() != want) *vis = want;
    }
}

}  // namespace

void bars(Commands commands, BarWorld w, BarNodes n) {
    if (respawn(commands, *w.party, n)) return;
    auto cam = w.camera.try_single();
    auto window = w.windows.try_single();
    if (!cam || !window) return;
    const auto& [camera, at] = *cam;
    const float s = hud::scale(*window, w.display ? **w.display : hud::Display{}).scale;
    const std::optional<glm::vec2> ptr = pointer(*window);
    std::unordered_map<Entity, Shown> shown;
    for (auto [e, bar, node] : n.roots) {
        const Member* m = w.party->find(bar.name);
        if (!m) continue;
        const std::optional<Entity> who = followed(w, bar.name);
        const engine::render::GlobalTransform* g = who ? w.placed.try_get(*who) : nullptr;
        const std::optional<glm::vec2> p =
            g ? engine::render::world_to_viewport(camera.computed_projection, at.matrix, camera.logical_viewport_size(),
                                                  g->translation() + glm::vec3(0, LIFT, 0))
              : std::nullopt;
        if (!p) {
            hide(node);
            continue;
        }
        float y = p->y;
        if (w.overhead)
            if (const std::optional<float> over = (*w.overhead)->top(*who)) y = std::min(p->y, *over - 2 * s - 6 * s);
        place_node(node, std::round(p->x - 19 * s), std::round(y), BAR_W * s, BAR_H * s);
        const bool pointed = ptr && p->x - 19 * s <= ptr->x && ptr->x < p->x + 19 * s && y - 2 * s <= ptr->y && ptr->y < y + 6 * s;
        shown[e] = {pointed, m->share, s};
    }
    show_children(n, shown);
}

}  // namespace party
