// Offscreen runs: the image that stands in for the window, the cameras pointed at it, the UI
// states computed from the scripted pointer and the cursor picture drawn at it, so that a run
// without a screen or a real pointer still shows what a person would see.
#include "dev/offscreen.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "dev/dev.hpp"
#include "engine/asset/assets.hpp"
#include "engine/ecs/world.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/mouse.hpp"
#include "engine/log/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/color.hpp"
#include "engine/render/image.hpp"
#include "engine/render/transform.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/plugin.hpp"
#include "engine/window/window.hpp"

namespace dev {

using engine::asset::Assets;
using engine::asset::Handle;
using engine::ecs::Entity;
using engine::ecs::World;
using engine::render::Camera;
using engine::render::Image;
using engine::render::RenderTarget;
using engine::ui::Interaction;

namespace {

// Gives the first match, or null when there is no primary window, which callers must check.
const engine::window::Window* primary(World& w) {
    for (auto [e, win] : w.query<Entity, const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>>())
        return &win;
    return nullptr;
}

// Points every camera that draws to the window at the image; how many it moved.
int retarget(World& w, Handle<Image> image) {
    // Cameras are collected first and changed after the query has ended. Those that already draw
    // to an image are passed over, so their own targets survive and calling this again is harmless
    // to them.
    std::vector<Entity> moved;
    for (auto [e, cam] : w.query<Entity, const Camera>())
        if (!cam.target.image) moved.push_back(e);
    for (Entity e : moved) w.get_mut<Camera>(e)->target = RenderTarget::to_image(image, 1.0f);
    return int(moved.size());
}

// The node under `at`, top first, as the UI stacks them: the first visible node holding the
// point that has an Interaction; a node without one stops the search unless it lets the
// pointer pass (FocusPolicy Pass, or no policy at all).
std::optional<Entity> hovered_at(World& w, glm::vec2 at) {
    struct Hit {
        Entity e;
        std::int32_t order;
        std::uint32_t stack;
    };
    std::vector<Hit> hits;
    for (auto [e, cn] : w.query<Entity, const engine::ui::ComputedNode>()) {
        if (!cn.visible) continue;
        // A node without the component counts as visible.
        if (const auto* iv = w.try_get<engine::render::InheritedVisibility>(e); iv && !iv->visible) continue;
        // The clip is tested with the untransformed point, so this has to come before the point is
        // taken into the node's own space.
        if (cn.clip && !cn.clip->contains(at)) continue;
        glm::vec2 p = at;
        // Undoes the node's transform on the point instead of transforming its rectangle: for a
        // node shifted right by 50, a pointer at x 60 is tested at x 10.
        if (cn.transform != glm::mat3(1.0f)) p = glm::vec2(glm::inverse(cn.transform) * glm::vec3(at, 1));
        if (!cn.rect().contains(p)) continue;
        // A node whose camera is gone sorts as order 0.
        const Camera* cam = w.alive(cn.camera) ? w.try_get<Camera>(cn.camera) : nullptr;
        hits.push_back({e, cam ? cam->order : 0, cn.stack_index});
    }
    // Camera order outranks the stack: a node at stack 1 under a camera of order 20 comes before
    // one at stack 900 under order 0.
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return a.order != b.order ? a.order > b.order : a.stack > b.stack;
    });
    for (const Hit& h : hits) {
        // Checked before the policy, so a blocking node that has an Interaction is itself the hit.
        if (w.try_get<Interaction>(h.e)) return h.e;
        const auto* policy = w.try_get<engine::ui::FocusPolicy>(h.e);
        if (policy && *policy == engine::ui::FocusPolicy::Block) return std::nullopt;
    }
    return std::nullopt;
}

// Resource of dev::shot_cursor: the window's cursor is pixels, not an asset, so the node shows
// a copy made whenever it changes.
struct CursorShown {
    std::optional<Entity> node;
    // The pixels last copied, compared with the window's cursor to tell when a new image is due.
    engine::window::CursorImage pic;
    Handle<Image> image;
};

}  // namespace

// Inserts the Offscreen resource that the other functions here look for. On the early return it is
// missing, so they all do nothing and the run draws to the window.
void offscreen(World& w) {
    const engine::window::Window* win = primary(w);
    auto* images = w.try_resource<Assets<Image>>();
    if (!win || !images) {
        engine::log::warn("dev: VORN_OFFSCREEN without a window or an image store; drawing to the window");
        return;
    }
    // Negative sizes become 0 before the conversion, which is undefined for negative floats, and
    // the result is at least 1 so the image is never empty. 0.4 gives 1 and 1280.7 gives 1280.
    const auto side = [](float v) { return std::max<std::uint32_t>(1, std::uint32_t(std::max(v, 0.0f))); };
    const std::uint32_t width = side(win->width()), height = side(win->height());
    const Handle<Image> image = images->add(Image::window_stand_in(width, height));
    const int moved = retarget(w, image);
    w.insert_resource(Offscreen{image});
    w.insert_resource(engine::ui::WindowStandIn{image});
    engine::log::info("dev: drawing offscreen into a {}x{} image ({} cameras)", width, height, moved);
}

// Has to run again after cameras are spawned, since a new one without an image target would still
// draw to the window.
void offscreen_cameras(World& w) {
    if (const auto* off = w.try_resource<Offscreen>()) retarget(w, off->image);
}

// Settles every Interaction anew from the scripted pointer: at most one node is hovered or pressed
// and the rest go to None.
void offscreen_focus(World& w) {
    const auto* cursor = w.try_resource<FakeCursor>();
    if (!cursor || !cursor->placed || !w.has_resource<Offscreen>()) return;
    const std::optional<Entity> hovered = hovered_at(w, cursor->at);
    const auto* buttons = w.try_resource<engine::input::ButtonInput<engine::input::MouseButton>>();
    const bool just = buttons && buttons->just_pressed(engine::input::MouseButton::Left);
    const bool held = buttons && buttons->pressed(engine::input::MouseButton::Left);
    std::vector<std::pair<Entity, Interaction>> next;
    for (auto [e, now] : w.query<Entity, const Interaction>()) {
        Interaction v = Interaction::None;
        if (hovered && e == *hovered) {
            if (just) v = Interaction::Pressed;
            else v = now == Interaction::Pressed && held ? Interaction::Pressed : Interaction::Hovered;
        }
        // Only real changes are written, and only after the query is done, so unchanged nodes are
        // not touched.
        if (v != now) next.emplace_back(e, v);
    }
    for (auto [e, v] : next) *w.get_mut<Interaction>(e) = v;
}

void shot_cursor(World& w) {
    const auto* off = w.try_resource<Offscreen>();
    const auto* cursor = w.try_resource<FakeCursor>();
    const engine::window::Window* win = primary(w);
    if (!off || !cursor || !cursor->placed || !win || !win->cursor_image) return;
    const engine::window::CursorImage& pic = *win->cursor_image;
    // Four bytes a pixel: a 32x32 picture needs exactly 4096. Any other length counts as no
    // pixels, and a clear 1x1 image stretched over 32x32 takes its place.
    const bool has_pixels = pic.width && pic.height && pic.rgba.size() == std::size_t(pic.width) * pic.height * 4;
    const float width = has_pixels ? float(pic.width) : 32.0f, height = has_pixels ? float(pic.height) : 32.0f;
    // The hot spot, not the corner, belongs at the pointer: at x 100 with a hot spot of 4, the
    // left edge is 96.
    const float left = cursor->at.x - float(pic.hot_spot.x), top = cursor->at.y - float(pic.hot_spot.y);

    auto* shown = w.try_resource<CursorShown>();
    if (!shown) shown = &w.insert_resource(CursorShown{});
    auto picture = [&](const engine::window::CursorImage& p) {
        auto made = has_pixels ? Image::from_rgba(p.width, p.height, p.rgba) : std::nullopt;
        auto& images = w.resource<Assets<Image>>();
        return made ? images.add(std::move(*made)) : images.add(Image::solid(1, 1, engine::render::Color::linear(0, 0, 0, 0)));
    };

    // The node may have been despawned since the last run; then a new one is made below.
    if (shown->node && w.alive(*shown->node)) {
        CursorShown& s = *shown;
        const Entity node = *s.node;
        if (s.pic != pic) {
            // The old copy leaves the store before the new one goes in, so an often-changing
            // cursor does not pile up images.
            w.resource<Assets<Image>>().remove(s.image);
            s.image = picture(pic);
            s.pic = pic;
            w.get_mut<engine::ui::ImageNode>(node)->image = s.image;
        }
        const engine::ui::Node* n = w.try_get<engine::ui::Node>(node);
        using engine::ui::Val;
        // Checked on a read-only view first, so a resting pointer does not ask for write access to
        // the node.
        if (n && (n->left != Val::px(left) || n->top != Val::px(top) || n->width != Val::px(width) ||
                  n->height != Val::px(height))) {
            auto m = w.get_mut<engine::ui::Node>(node);
            m->left = Val::px(left);
            m->top = Val::px(top);
            m->width = Val::px(width);
            m->height = Val::px(height);
        }
        return;
    }
    engine::ui::Node n = engine::ui::Node::absolute();
    n.left = engine::ui::Val::px(left);
    n.top = engine::ui::Val::px(top);
    n.width = engine::ui::Val::px(width);
    n.height = engine::ui::Val::px(height);
    const Handle<Image> image = picture(pic);
    engine::ui::ImageNode shows;
    shows.image = image;
    // The picture lies right at the pointer, so it gets the highest z index to stay visible, and
    // Pass so that hovered_at looks through it. With Block it would end the search before any
    // button below was reached.
    const Entity node = w.spawn(ShotCursor{}, std::move(n), std::move(shows),
                                engine::ui::GlobalZIndex{std::numeric_limits<std::int32_t>::max()},
                                engine::ui::FocusPolicy::Pass, engine::ui::Pickable::ignore());
    *shown = CursorShown{node, pic, image};
}

}  // namespace dev
