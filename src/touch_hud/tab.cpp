// touch_hud::draw_tab: made on the first frame that shows it and never removed; afterwards
// only shown, hidden, moved and given the other picture.
#include "touch_hud/tab.hpp"

#include <array>
#include <cmath>

#include "engine/log/log.hpp"
#include "skills/skills.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/upright/upright.hpp"

namespace touch_hud {

using namespace engine::ecs;
namespace eui = engine::ui;
using engine::render::Visibility;

namespace {

constexpr float WIDTH = 64, HEIGHT = 14;  // the picture, logical pixels
// The hit area is larger than the picture. Its centre is 10 above the bar's top, so it reaches
// from 28 above that edge to 8 below it.
constexpr float HIT_W = 96, HIT_H = 36;   // the dispatcher's hit area

// A point (logical pixels) under a docked window, a pane or the game menu.
bool under(glm::vec2 p, const hud::Transform& s, const windows::Open& open, const ui::Panes& panes,
           const menu::Cover* cover) {
    const glm::vec2 v = s.to_virtual(p);
    // Windows and panes count only above the bar's top, in virtual coordinates. The menu cover is
    // tested at any height and gets the untransformed point.
    if (v.y < hud::BAR_TOP) {
        // A docked window is taken to fill everything right of its left edge. Without one there is
        // no edge, and the panes decide.
        if (const auto edge = open.left_edge(); edge && v.x >= *edge) return true;
        if (panes.covers(v)) return true;
    }
    return cover && menu::covers_touch(*cover, s, p);
}

}  // namespace

// Built on the bar's resting transform, not its current one, so the hit area stays put while the
// bar slides.
glm::vec2 tab_centre(const engine::window::Window& window, const hud::Display& display) {
    const hud::Transform rest = hud::bar_rest(window, display);
    return {window.width() / 2, rest.y + rest.scale * hud::BAR_TOP - 10};
}

// The edges count as inside: 48 px to either side and 18 px up or down still hit.
bool on_tab_area(const engine::window::Window& window, const hud::Display& display, glm::vec2 p) {
    const glm::vec2 c = tab_centre(window, display);
    return std::abs(p.x - c.x) <= HIT_W / 2 && std::abs(p.y - c.y) <= HIT_H / 2;
}

bool tab_covered(const engine::window::Window& window, const hud::Display& display, const windows::Open& open,
                 const ui::Panes& panes, const menu::Cover* cover) {
    const glm::vec2 c = tab_centre(window, display);
    const glm::vec2 h{HIT_W / 2, HIT_H / 2};
    // The centre, then the top left, bottom right, bottom left and top right corners. One covered
    // point is enough, so a window reaching only the right corners already hides the tab.
    const std::array<glm::vec2, 5> points{c, c - h, c + h, {c.x - h.x, c.y + h.y}, {c.x + h.x, c.y - h.y}};
    const hud::Transform s = hud::scale(window, display);
    for (glm::vec2 p : points)
        if (under(p, s, open, panes, cover)) return true;
    return false;
}

void draw_tab(TabIn in, TabWindow window, TabNodes tab, Commands commands, Local<StandIns> made) {
    if (!in.icons) return;
    const engine::window::Window* win = nullptr;
    for (const engine::window::Window& w : window) win = &w;
    if (!win) return;
    const hud::Display d = in.display ? **in.display : hud::Display{};
    // Coverage needs both the windows and the panes. If either resource is absent the tab counts
    // as uncovered, and the menu cover isn't asked.
    const bool covered = in.open && in.panes && tab_covered(*win, d, **in.open, **in.panes, in.cover ? &**in.cover : nullptr);
    const bool playing = in.screen && (*in.screen)->current == login::Screen::Playing;
    const bool list_open = in.skills && (*in.skills)->list_open;
    const bool clean = upright::clean(d);
    const bool show = playing && (hud::phone(*win, d) || hud::tablet(*win, d)) && !covered && !list_open && !clean;
    auto* images = in.images ? &**in.images : nullptr;
    if (tab.empty()) {
        if (!show) return;
        // The new node gets no position and the down picture whatever the bar's state. The next
        // run finds it in the query and sets its place and picture through the code below.
        eui::Node n = eui::Node::absolute();
        n.width = eui::Val::px(WIDTH);
        n.height = eui::Val::px(HEIGHT);
        eui::ImageNode image;
        image.image = picture(**in.icons, "tab_down", images, *made);
        image.image_mode = eui::NodeImageMode::stretch();
        commands.spawn(Tab{}, n, image, eui::GlobalZIndex{4}, Visibility::Inherited);
        return;
    }
    const hud::Transform rest = hud::bar_rest(*win, d);
    // The picture's bottom edge rests on the bar's top: its top lies HEIGHT above that edge, and
    // it is centred across the window.
    const float left = win->width() * 0.5f - WIDTH / 2, top = rest.y + rest.scale * hud::BAR_TOP - HEIGHT;
    const auto picture_now = picture(**in.icons, d.bar_down || clean ? "tab_up" : "tab_down", images, *made);
    for (auto [node, vis, image] : tab) {
        const Visibility want = show ? Visibility::Inherited : Visibility::Hidden;
        // The log line sits inside the change test, so it is written once as the tab goes and not
        // on each hidden frame.
        if (vis.read() != want) {
            *vis = want;
            if (!show && covered) engine::log::info("touch_hud: bar tab hidden under a window");
        }
        // Place and picture are kept up to date while hidden as well, so the tab is already right
        // when it comes back.
        if (node.read().left != eui::Val::px(left)) node->left = eui::Val::px(left);
        if (node.read().top != eui::Val::px(top)) node->top = eui::Val::px(top);
        if (image.read().image != picture_now) image->image = picture_now;
    }
}

}  // namespace touch_hud
