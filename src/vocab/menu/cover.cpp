// The game menu's hit tests over menu::Cover.
#include "vocab/menu/cover.hpp"

#include <glm/common.hpp>

#include <algorithm>

namespace menu {
namespace {

// Edges count as inside. If lo exceeds hi on either axis, no point matches, so corners must be
// sorted first.
struct Box {
    glm::vec2 lo, hi;
    bool contains(glm::vec2 p) const { return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y; }
};

// The box with both corners moved by an active zoom, smaller corner first again.
Box zoomed(Box b, const Zoom& z) {
    if (!z.active) return b;
    const glm::vec2 a = z.apply(b.lo), c = z.apply(b.hi);
    return {glm::min(a, c), glm::max(a, c)};
}

}  // namespace

std::pair<glm::vec2, glm::vec2> opt_rect(const Cover& cover) {
    // A phone layout with no placement yet also gets the fixed rectangle, so the optional is read
    // only when set.
    if (!cover.phone || !cover.placed) return {{225, 5}, {415, 303}};
    const Placement& p = *cover.placed;
    const glm::vec2 a{p.x, p.y}, b{p.x + p.v, p.y + p.h + p.o};
    return {glm::min(a, b), glm::max(a, b)};
}

bool covering(const Cover& cover, glm::vec2 point) {
    const Open& o = cover.open;
    if (o.menu) return true;
    if (o.options) {
        auto [lo, hi] = opt_rect(cover);
        // opt_rect leaves the zoom out, so it is applied here. A miss falls through, as several
        // overlays can be open together.
        if (zoomed({lo, hi}, cover.zooms[PHONE_OPTIONS]).contains(point)) return true;
    }
    if (o.moves) {
        const Zoom& z = cover.zooms[MOVE_LIST];
        // The bottom edge is the one before zooming: with origin y 1 and factor 1.25, 342.6 would
        // land at 1 + 341.6 x 1.25 = 428.
        if (zoomed({{1, 1}, {231, z.active ? 342.6f : 428.0f}}, z).contains(point)) return true;
    }
    if (o.bar) {
        const float top = cover.phone ? 264 : 304;
        if (zoomed({{528, top}, {640, 430}}, cover.zooms[BAR_MENU]).contains(point)) return true;
    }
    return false;
}

bool covers_touch(const Cover& cover, const hud::Transform& mapping, glm::vec2 point) {
    // The rectangles and zoom origins are in virtual pixels, so the touch point is converted
    // before any test.
    return covering(cover, mapping.to_virtual(point));
}

}  // namespace menu
