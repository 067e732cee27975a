// Texts and numbers that belong to places in the world: hud::place_world_text keeps name
// tags, balloons and labels over their anchors (rising, fading, removed when their time is
// up); the damage points fly up from struck objects as digit pictures facing the camera.
#include <algorithm>
#include <cmath>
#include <limits>

#include "hud/play.hpp"

namespace hud {

using namespace engine::ecs;
namespace eui = engine::ui;
namespace er = engine::render;

namespace {

// The camera chosen for this run, with its matrix and viewport size copied out. The camera pointer
// borrows from the query, so a View must not outlive the system call that made it. A null camera
// means there is nothing to project with.
struct View {
    const er::Camera* camera = nullptr;
    glm::mat4 world{1};
    glm::vec2 size{0};

    // Gives logical viewport pixels, or nothing when there is no camera, the projection fails or
    // the point falls outside the viewport. Points exactly on an edge count as inside.
    std::optional<glm::vec2> project(glm::vec3 p) const {
        if (!camera) return std::nullopt;
        auto at = er::world_to_viewport(camera->computed_projection, world, size, p);
        if (!at || at->x < 0 || at->y < 0 || at->x > size.x || at->y > size.y) return std::nullopt;
        return at;
    }
};

// Picks the active camera to place things with. An orbit camera beats a plain one whatever their
// orders; among cameras of the same kind the highest order wins, and on a tie the first one met
// stays.
View view_of(const OrbitCams& cams) {
    View v;
    bool orbit_found = false;
    for (auto [cam, g, orbit] : cams) {
        if (!cam.is_active || (orbit_found && !orbit)) continue;
        // Orders are compared only within one kind. With a plain camera of order 5 held, an orbit
        // camera of order 0 differs from orbit_found, skips this test and takes over.
        if (v.camera && orbit == orbit_found && cam.order <= v.camera->order) continue;
        v.camera = &cam;
        v.world = g.matrix;
        v.size = cam.logical_viewport_size();
        orbit_found = orbit_found || orbit;
    }
    return v;
}

// Without a Time resource the step is zero, so ages stand still and nothing expires.
float delta(const std::optional<Res<engine::time::Time<>>>& time) { return time ? (*time)->delta_secs() : 0.0f; }

// Compares through read() and takes write access only when something differs, so a node that has
// not moved is left untouched. Without a size, the node's width and height stay as they are.
void show_at(Mut<eui::Node>& node, float left, float top, std::optional<glm::vec2> size = std::nullopt) {
    const eui::Node& n = node.read();
    const auto px = eui::Val::px;
    const bool sized = !size || (n.width == px(size->x) && n.height == px(size->y));
    if (n.display == eui::Display::Flex && n.position_type == eui::PositionType::Absolute && n.left == px(left) &&
        n.top == px(top) && sized)
        return;
    node->display = eui::Display::Flex;
    node->position_type = eui::PositionType::Absolute;
    node->left = px(left);
    node->top = px(top);
    if (size) {
        node->width = px(size->x);
        node->height = px(size->y);
    }
}

void hide(Mut<eui::Node>& node) {
    if (node.read().display != eui::Display::None) node->display = eui::Display::None;
}

}  // namespace

// [SECTION] World texts

void place_world_text(std::optional<Res<engine::time::Time<>>> time, OrbitCams cams,
                      Single<const engine::window::Window, With<engine::window::PrimaryWindow>> window, Res<Display> display,
                      ResMut<Overhead> overhead, WorldTexts texts, Query<const er::GlobalTransform> placed,
                      Query<Entity, With<er::Visibility>> present, Commands commands) {
    const View view = view_of(cams);
    if (!view.camera) {
        // With no camera the texts neither age nor move; only the recorded tops are dropped, and
        // only if there are some to drop.
        if (!overhead.read().tops.empty()) overhead->tops.clear();
        return;
    }
    std::vector<Overhead::Top>& tops = overhead->tops;
    // The tops are rebuilt on each run, so labels that were hidden or removed leave no stale
    // entry.
    tops.clear();
    const float s = scale(*window, *display).scale;
    // In the world a label stays whole above the main bar, which would cover it.
    const float bar_top = display->world ? bar_rest(*window, *display).to_window({0, BAR_TOP}).y
                                         : std::numeric_limits<float>::max();
    const float dt = delta(time);
    for (auto [e, text, node, computed, font, colour] : texts) {
        text->age += dt;
        const WorldText& t = text.read();
        if (font && font.read().font_size != s * t.size) font->font_size = s * t.size;
        std::optional<glm::vec3> at;
        std::optional<glm::vec2> screen;
        bool unplaced = false;  // its entity is there but not placed yet (an actor of this frame)
        if (const auto* a = std::get_if<WorldText::Entity>(&t.anchor)) {
            // The lookup tells three cases apart: a placed entity gives a position, one that has
            // only Visibility so far is waited for, and one with neither leads to the despawn
            // below.
            if (const er::GlobalTransform* g = placed.try_get(a->entity))
                at = g->translation() + glm::vec3(0, a->height, 0);
            else unplaced = present.contains(a->entity);
        } else if (const auto* w = std::get_if<WorldText::World>(&t.anchor)) {
            at = w->at;
        } else {
            screen = std::get<WorldText::Screen>(t.anchor).at;
        }
        // A text goes when its anchor entity is gone or its life is over. Without a life it stays
        // as long as its anchor can be resolved. A life of zero ends here too, before the fade
        // divides by it.
        if ((!at && !screen && !unplaced) || (t.life && t.age >= *t.life)) {
            commands.entity(e).despawn();
            continue;
        }
        if (unplaced) {
            hide(node);
            continue;
        }
        if (!screen) {
            // The rise is in world units per second along y. A text that leaves the viewport is
            // hidden, not removed, so it keeps ageing and can come back.
            screen = view.project(*at + glm::vec3(0, t.rise * t.age, 0));
            if (!screen) {
                hide(node);
                continue;
            }
        }
        const glm::vec2 size = computed ? computed->size : glm::vec2(0);  // laid out after its first frame
        // Centres the text on the anchor and drops the fraction to land on whole pixels: x 400.6
        // with width 101 and no offset gives 350.1, so 350.
        const float left = std::trunc(screen->x + s * t.offset.x - size.x / 2);
        // The second term keeps the bottom edge above the bar: with the bar at 700 and a height of
        // 20, top is at most 680.
        const float top = std::min(std::trunc(screen->y + s * t.offset.y - size.y / 2), std::floor(bar_top - size.y));
        show_at(node, left, top);
        if (const auto* a = std::get_if<WorldText::Entity>(&t.anchor)) tops.push_back({a->entity, top});
        if (t.life && colour) {
            // The cubic keeps the text nearly solid for long and fades it late: alpha is 0.875 at
            // half its life and about 0.27 at nine tenths.
            const float alpha = 1.0f - std::pow(t.age / *t.life, 3.0f);
            if (colour.read().color.a != alpha) colour->color.a = alpha;
        }
    }
    // Must come after the loop, since it works on the tops gathered there.
    overhead->settle();
}

// [SECTION] Damage points

void spawn_point(Commands& commands, const Sheets& sheets, glm::vec3 at, bool is_number, std::uint32_t number,
                 glm::vec3 colour, float size) {
    // A number takes one 48 by 48 cell per decimal digit from the sheet's top row, so 7 is cut
    // from x 336 to 384. Anything else is a single picture, 96 by 45, from below that row.
    std::vector<eui::Rect> rects;
    if (is_number) {
        for (char ch : std::to_string(number)) {
            const float d = float(ch - '0');
            rects.push_back({{48 * d, 0}, {48 * d + 48, 48}});
        }
    } else {
        rects.push_back({{0, 51}, {96, 96}});
    }
    Point p{{}, is_number, at, number, colour, size, 0};
    for (const eui::Rect& r : rects) {
        eui::Node n = eui::Node::absolute();
        n.display = eui::Display::None;  // until placed
        eui::ImageNode img;
        img.image = sheets.sheet[Sheets::DAMAGE];
        img.rect = r;
        img.color = er::Color::linear(colour.r, colour.g, colour.b, 1);
        img.image_mode = eui::NodeImageMode::stretch();
        // The pictures are separate entities known to the point only by id, so whoever removes a
        // point has to despawn its parts as well.
        p.parts.push_back(commands.spawn(n, img, eui::GlobalZIndex{2}).id());
    }
    commands.spawn(std::move(p));
}

// Raises a world size so that it covers at least the given pixels at k pixels per unit. Size 15 at
// k 0.5 is 7.5 pixels; with a least of 12 it becomes 24. The negated test also catches NaN and
// keeps zero out of the division.
float shown_point_size(float size, float k, float least) {
    if (!(k > 0) || k * size >= least) return size;
    return least / k;
}

void place_points(std::optional<Res<engine::time::Time<>>> time, OrbitCams cams, Query<Entity, Mut<Point>> points,
                  PointParts parts, Commands commands,
                  std::optional<Single<const engine::window::Window, With<engine::window::PrimaryWindow>>> window,
                  std::optional<Res<Display>> display) {
    const View view = view_of(cams);
    if (!view.camera) return;
    // Without a window there is no minimum size; without a Display resource a default one supplies
    // the scale.
    const float least = window ? POINT_LEAST * scale(**window, display ? **display : Display{}).scale : 0.0f;
    const glm::vec3 axis_x = glm::vec3(view.world[0]), axis_y = glm::vec3(view.world[1]);
    // The camera's right axis is flattened to the ground plane so a row of digits stays level. Too
    // short an axis would normalise to NaN, so it becomes zero instead.
    glm::vec3 right{axis_x.x, 0, axis_x.z};
    right = glm::length(right) > 1e-6f ? glm::normalize(right) : glm::vec3(0);
    const glm::vec3 up = glm::length(axis_y) > 1e-6f ? glm::normalize(axis_y) : glm::vec3(0, 1, 0);
    const float dt = delta(time);
    for (auto [e, point] : points) {
        point->age += dt;
        const Point& pt = point.read();
        // Motion, shrinking and fading count in steps of 1/25 second. The point is removed once 10
        // - 0.3t reaches zero, at about 33.3 steps or 1.33 seconds.
        const float t = pt.age * 25;
        if (10 - 0.3f * t <= 0) {
            for (Entity part : pt.parts) commands.entity(part).despawn();
            commands.entity(e).despawn();
            continue;
        }
        // The closed form of a climb that starts at 10 per step and loses 0.3 each step: after 10
        // steps it is 100 - 13.5 = 86.5. The max keeps the loss from turning negative during the
        // first step.
        const glm::vec3 p{pt.at.x, pt.at.y + 10 * t - 0.15f * t * std::max(t - 1, 0.0f), pt.at.z};
        float k = 0;
        // Measures pixels per world unit at the point's depth by projecting a second point 100
        // units up. If either falls outside the viewport, k stays 0 and the parts are hidden.
        if (auto a = view.project(p), b = view.project(p + 100.0f * up); a && b) k = glm::length(*b - *a) / 100;
        // Shrinks by 5 a step down to 15, so a size of 40 gets there after 5 steps; the pixel
        // minimum is applied last.
        const float c = shown_point_size(std::max(pt.size - 5 * t, 15.0f), k, least);
        // Stays opaque until step 25, where 2.5 times 0.4 is 1, then fades linearly to zero at
        // removal.
        const float alpha = std::min((10 - 0.3f * t) * 0.4f, 1.0f);
        const float n = float(pt.parts.size());
        for (std::size_t i = 0; i < pt.parts.size(); ++i) {
            auto got = parts.try_get(pt.parts[i]);
            if (!got) continue;
            auto [node, img] = *got;
            glm::vec3 centre = p;
            glm::vec2 world_size{45, 20};
            if (pt.is_number) {
                const float step = 0.70710677f * c * float(i);
                // The start offset is along fixed world axes, while the spread follows the camera.
                // Two digits of size 16 start 14 back in x and 4 forward in z, and the second lies
                // 11.3 further right, so neighbours overlap.
                centre = {p.x - (5 * n + 0.125f * c * n) + right.x * step, p.y, p.z + 0.125f * c * n + right.z * step};
                world_size = {c, c};
            }
            // Parts are projected one by one, so a digit past the viewport's edge hides while the
            // others stay.
            const auto at = view.project(centre);
            if (at && k > 0) show_at(node, at->x - k * world_size.x / 2, at->y - k * world_size.y / 2, k * world_size);
            else hide(node);
            const er::Color tint = er::Color::linear(pt.color.r, pt.color.g, pt.color.b, alpha);
            if (img.read().color != tint) img->color = tint;
        }
    }
}

void clear_points(Query<Entity, const Point> points, Commands commands) {
    for (auto [e, point] : points) {
        for (Entity part : point.parts) commands.entity(part).despawn();
        commands.entity(e).despawn();
    }
}

}  // namespace hud
