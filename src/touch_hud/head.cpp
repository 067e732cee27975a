// touch_hud::draw_head: the head bars follow the hero's head point through the orbit camera;
// the experience line lies along the bottom of the game view. Made on the first frame that
// shows them, then only shown, hidden, moved and resized.
#include "touch_hud/head.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/ecs/hierarchy.hpp"
#include "engine/log/log.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/safe/areas.hpp"

namespace touch_hud {

using namespace engine::ecs;
namespace eui = engine::ui;
using engine::render::Color;
using engine::render::Visibility;

// The multiplication runs left to right in 64 bits, so a 16-bit level can't overflow it.
// threshold(0) is 0, threshold(1) is 10 * 10 * 1 = 100 and threshold(2) is 10 * 11 * 4 = 440.
std::int64_t threshold(std::int64_t n) {
    std::int64_t t = 10 * (n + 9) * n * n;
    // The extra term starts at 256, where it adds 1000 * 1 * 1 * 10 = 10000 to the base curve.
    if (n > 255) t += 1000 * (n - 255) * (n - 255) * (n - 246);
    return t;
}

float xp_percent(std::uint16_t level, std::uint64_t experience) {
    // Level 0 takes threshold(0) for both ends. The range is then empty, and the test below keeps
    // the share at 0 instead of dividing by zero.
    const std::int64_t prev = threshold(level > 0 ? level - 1 : 0), next = threshold(level);
    double f = 0;
    if (next > prev) {
        // The subtraction is done in doubles because experience is unsigned: a value below the
        // level's start would wrap to a huge number, while here it turns negative and is raised to
        // 0.
        const double gained = std::max(double(experience) - double(prev), 0.0);
        f = gained / double(next - prev);
    }
    // The share is scaled to 0..10, capped at 9.999, then scaled to percent, so the line stops at
    // 99.99. Level 2 with 270 experience gives (270 - 100) / (440 - 100) = 0.5, so 50.
    return float(std::min(10 * f, 9.999) * 10);
}

// A current value above the maximum gives a full bar, not one wider than its frame. 150 of 200
// gives 75.
float fill_percent(std::uint32_t current, std::uint32_t maximum) {
    if (maximum == 0) return 0;
    return 100 * std::min(float(double(current) / double(maximum)), 1.0f);
}

// Upright, the view is as wide as the window and its height follows from the width, though never
// more than the window has: a width of 400 gives 225 on a phone and 300 on a tablet.
glm::vec2 view_size(float width, float height, const hud::Display& d) {
    if (d.upright) {
        const float k = d.upright_tablet ? 0.75f : 0.5625f;
        return {width, std::min(height, std::round(width * k))};
    }
    glm::vec2 v{width, height};
    // The split column takes its own width plus the larger side inset, whichever side that is on.
    // A width of 1000 with a split of 200 and insets of 40 and 20 leaves 760.
    if (d.safe.split > 0) v.x -= d.safe.split + std::max(d.safe.insets.left, d.safe.insets.right);
    return v;
}

// The smoothstep curve passes 0.5 exactly at b = 0.5, and the test is strict, so a bar exactly
// half way still counts as present. At b = 0.6 the curve gives 0.648 and the head bars show.
bool head_shown(bool playing, bool touch_class, float b) { return playing && touch_class && b * b * (3 - 2 * b) > 0.5f; }

namespace {

// Compares through read() and takes the writing access only when the value differs, so a frame
// without changes writes nothing to the component.
template <class T>
void set(Mut<T>& m, const T& v) {
    if (!(m.read() == v)) *m = v;
}
void set_vis(Mut<Visibility>& m, bool shown) { set(m, shown ? Visibility::Inherited : Visibility::Hidden); }
// The member pointer picks the field, so one compare-then-write helper serves left, top and width.
void set_px(Mut<eui::Node>& n, eui::Val eui::Node::*field, float v) {
    if (n.read().*field != eui::Val::px(v)) (*n).*field = eui::Val::px(v);
}

constexpr Color FRAME_BORDER = Color::linear(0, 0, 0, 1), FRAME_BACK = Color::linear(0, 0, 0, 0.75f);

// Clipping keeps the fill inside the frame whatever its width. Callers attach the fill as a child,
// so its percent sizes are relative to this frame.
Entity frame(Commands& c, Entity parent, float height) {
    eui::Node n;
    n.width = eui::Val::px(60);
    n.height = eui::Val::px(height);
    n.border = eui::UiRect::all(eui::Val::px(1));
    n.overflow = eui::Overflow::clip();
    return c.spawn(n, eui::BorderColor::all(FRAME_BORDER), eui::BorderRadius::all(eui::Val::px(2)),
                   eui::BackgroundColor{FRAME_BACK}, ChildOf{parent})
        .id();
}

// Starts at zero width. The life flag stored in HeadFill is how draw_head later knows which stat
// sets this bar's width.
void fill(Commands& c, Entity parent, bool life, Color colour) {
    eui::Node n;
    n.height = eui::Val::percent(100);
    n.width = eui::Val::percent(0);
    c.spawn(HeadFill{life}, n, eui::BackgroundColor{colour}, ChildOf{parent});
}

// Both roots start hidden because they have no position yet: draw_head returns right after this
// call and places them on a later run, once its queries find them.
void spawn_tree(Commands& c) {
    const Entity bars = c.spawn(HeadBars{}, eui::Node::absolute(), eui::GlobalZIndex{3}, Visibility::Hidden).id();
    eui::Node col;
    col.flex_direction = eui::FlexDirection::Column;
    col.row_gap = eui::Val::px(1);
    const Entity column = c.spawn(col, ChildOf{bars}).id();
    const Entity life = frame(c, column, 7);
    fill(c, life, true, Color::linear(216 / 255.0f, 52 / 255.0f, 44 / 255.0f, 1));
    // The ticks stand at 9, 19, 29, 39 and 49 px, marking the life frame off in steps of ten
    // pixels.
    for (int i = 1; i <= 5; ++i) {
        eui::Node tick = eui::Node::absolute();
        tick.left = eui::Val::px(10.0f * float(i) - 1);
        tick.width = eui::Val::px(1);
        tick.height = eui::Val::percent(100);
        c.spawn(tick, eui::BackgroundColor{Color::linear(122 / 255.0f, 20 / 255.0f, 16 / 255.0f, 1)}, ChildOf{life});
    }
    const Entity mana = frame(c, column, 5);
    fill(c, mana, false, Color::linear(61 / 255.0f, 125 / 255.0f, 1, 1));

    eui::Node line = eui::Node::absolute();
    line.height = eui::Val::px(3);
    // The experience line is a root of its own, not a child of the bars, so it can stay visible
    // while the hero's head has no point on the screen.
    const Entity xp = c.spawn(XpLine{}, line, eui::GlobalZIndex{3}, eui::BackgroundColor{Color::linear(0, 0, 0, 0.6f)},
                              Visibility::Hidden)
                          .id();
    eui::Node f;
    f.height = eui::Val::percent(100);
    f.width = eui::Val::percent(0);
    c.spawn(XpFill{}, f, eui::BackgroundColor{Color::linear(0.85f, 0.70f, 0.37f, 1)}, ChildOf{xp});
}

// The head point on screen: the hero's point 200 units up, through a camera whose area is the
// view's (a camera lagging a layout change hides the bars).
std::optional<glm::vec2> head_point(const HeadIn& in, glm::vec2 view) {
    const engine::render::GlobalTransform* hero = nullptr;
    for (const engine::render::GlobalTransform& g : in.hero) hero = &g;
    if (!hero) return std::nullopt;
    // The loop returns in its first turn either way, so only the first orbit camera counts. Its
    // area may differ from the view by up to 2 px on each axis.
    for (auto [cam, g] : in.cams) {
        const glm::vec2 area = cam.logical_viewport_size();
        if (std::abs(area.x - view.x) > 2 || std::abs(area.y - view.y) > 2) return std::nullopt;
        const glm::vec3 top = glm::vec3(hero->matrix * glm::vec4(0, 0, 200, 1));
        return engine::render::world_to_viewport(cam.computed_projection, g.matrix, area, top);
    }
    return std::nullopt;
}

}  // namespace

void draw_head(HeadIn in, HeadNodes nodes, Commands commands, Local<HeadLogged> logged) {
    if (!in.stats) return;
    const engine::window::Window* win = nullptr;
    for (const engine::window::Window& w : in.window) win = &w;
    if (!win) return;
    const hud::Display d = in.display ? **in.display : hud::Display{};
    const bool playing = in.screen && (*in.screen)->current == login::Screen::Playing;
    const bool show = head_shown(playing, hud::phone(*win, d) || hud::tablet(*win, d), d.bar_slid);
    // The bars stand for the whole tree: spawn_tree makes them together with the experience line,
    // so this one test keeps either from being spawned twice.
    if (nodes.bars.empty()) {
        if (show) spawn_tree(commands);
        return;
    }
    const glm::vec2 view = view_size(win->width(), win->height(), d);
    // The point is copied out of its optional: g++ 12 cannot follow the has-value tests below
    // and warns of an uninitialised read.
    const std::optional<glm::vec2> found = show ? head_point(in, view) : std::nullopt;
    const bool placed = found.has_value();
    const glm::vec2 at = found.value_or(glm::vec2{0.0f});
    for (auto [node, vis] : nodes.bars) {
        set_vis(vis, placed);
        if (!placed) continue;
        // 30 is half the frame's 60 px, which centres the bars on the head point. Rounding keeps
        // them on whole logical pixels.
        set_px(node, &eui::Node::left, std::round(at.x - 30));
        set_px(node, &eui::Node::top, std::round(at.y - 20));
    }
    // Hiding forgets the last logged place, so the next showing is logged again. While shown, a
    // new line needs a move of more than 40 px from the logged point or another view size, which
    // keeps a walking hero from filling the log.
    if (!show) logged->reset();
    else if (placed && (!*logged || glm::distance((*logged)->first, at) > 40 || (*logged)->second != view)) {
        const hud::Screen s = hud::screen(*win, d);
        engine::log::info("touch_hud: head bars at {:.0f},{:.0f} of a {:.0f}x{:.0f} screen ({:.0f}x{:.0f} window)", at.x,
                          at.y, s.width, s.game, win->width(), win->height());
        *logged = std::pair{at, view};
    }
    const hud::Stats& stats = **in.stats;
    // The widths are kept current even while the bars are hidden, so they are right as soon as the
    // bars show.
    for (auto [f, node] : nodes.fills) {
        const float pc = f.life ? fill_percent(stats.life, stats.max_life) : fill_percent(stats.mana, stats.max_mana);
        if (node.read().width != eui::Val::percent(pc)) node->width = eui::Val::percent(pc);
    }
    const safe::Insets c = safe::controls(d.safe, d.upright);
    // Upright, the line lies at the bottom of the game view, which may end above the window's
    // bottom. Otherwise it uses the window's height.
    const float height = d.upright ? view.y : win->height();
    for (auto [node, vis] : nodes.line) {
        set_vis(vis, show);
        set_px(node, &eui::Node::left, c.left);
        // 3 is the line's own height: a height of 400 with a bottom inset of 20 puts its top at
        // 377, so it ends at 380, where the inset begins.
        set_px(node, &eui::Node::top, height - c.bottom - 3);
        set_px(node, &eui::Node::width, win->width() - c.left - c.right);
    }
    const float xp = xp_percent(stats.level, stats.experience);
    for (Mut<eui::Node> node : nodes.line_fill)
        if (node.read().width != eui::Val::percent(xp)) node->width = eui::Val::percent(xp);
}

}  // namespace touch_hud
