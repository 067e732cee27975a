// The staff mascot in a letter of the game staff: a camera of its own, seeing only render
// layer 5, draws the Golden Kessa standing idle far from every map into the portrait box of
// the letter-read window, while nothing covers the box.
#include <cmath>

#include "assets/animated.hpp"
#include "assets/loader.hpp"
#include "engine/log/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/components.hpp"
#include "engine/render/transform.hpp"
#include "friends/systems.hpp"
#include "monsters/look.hpp"
#include "monsters/speeds.hpp"

namespace friends {

using namespace engine::ecs;
namespace render = engine::render;

namespace {

constexpr std::uint16_t MASCOT = 700;
constexpr std::uint32_t LAYER = 5;
constexpr glm::vec3 AWAY{-50000, -50000, 0};
// HALF_FOV is half of FOV in radians and WIDE is the tangent of HALF_FOV, all worked out
// beforehand. Changing one means changing all three, or the lens and the distance from
// photo_distance no longer agree.
constexpr float FOV = 0.5323254f, HALF_FOV = 0.2661627f, WIDE = 0.27263132f;
// Unit length, so multiplying it by a distance puts the camera exactly that far from the point it
// looks at. The z part is the sine of 10 degrees: the view comes from slightly above.
constexpr glm::vec3 VIEW_DIR{0.6963642f, -0.6963642f, 0.1736482f};

// Strict comparisons: rectangles that merely share an edge do not overlap. With x spans 0..10 and
// 10..20 the test is 10 > 10, which is false.
bool overlap(const ui::Rect& a, const ui::Rect& b) {
    return std::min(a.x1, b.x1) > std::max(a.x0, b.x0) && std::min(a.y1, b.y1) > std::max(a.y0, b.y0);
}

// The idle stance of a monster model: action 0 at its first slot's speed.
std::pair<std::size_t, float> idle_of(std::string_view model) { return {0, monsters::speeds(model)[0] * 25}; }

// The smallest and largest corner of every part's meshes posed at frame 0 of `action`.
std::pair<glm::vec3, glm::vec3> measure(const vorn::Bmd& body, std::span<const assets::Part> parts, std::size_t action) {
    // The body's own pose comes first because each part is posed against these owner bones; a part
    // measured without them would not sit where it is drawn.
    const std::vector<glm::mat4> owner = body.pose_bent(std::nullopt, action, std::nullopt, {}, 0);
    // Starts inside out, so the first vertex replaces both corners. If no part has a model or a
    // vertex, lo stays above hi, which the test after the loops relies on.
    glm::vec3 lo{1e30f}, hi{-1e30f};
    for (const assets::Part& part : parts) {
        if (!part.model) continue;
        const std::vector<glm::mat4> bones = part.posed(owner, action, 0);
        for (const vorn::BmdMesh& mesh : part.model->meshes)
            for (const glm::vec3& p : vorn::skin(mesh, bones).positions) {
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
    }
    // Nothing was measured: a box 120 wide and deep and 150 high stands in, so the caller still
    // gets a usable centre and radius.
    if (lo.x > hi.x) return {{-60, -60, 0}, {60, 60, 150}};
    return {lo, hi};
}

}  // namespace

// Where the mascot is to be drawn, in the coordinates of the panes, or nullopt when it must not
// show: no open letter window, no letter being read, the menu or a question on screen, a letter
// gone from the list, or a sender other than STAFF.
std::optional<ui::Rect> photo_box(const Messenger& m, const ui::Panes& panes, bool menu_open, bool asking) {
    const std::optional<ui::Rect> r = panes.rect(LETTER_READ);
    if (!r || !m.reading || menu_open || asking) return std::nullopt;
    const auto it = m.letters.find(m.reading->key);
    if (it == m.letters.end() || it->second.from != STAFF) return std::nullopt;
    // Tied to the window's right side, 114 wide, with its height following the window. A window
    // from (100, 50) to (400, 350) gives a box from (280, 88) to (394, 323).
    const ui::Rect box{r->x1 - 120, r->y0 + 38, r->x1 - 6, r->y1 - 27};
    // Entries run from the bottom pane to the top one, so just those listed after the letter
    // window can cover the box. The camera draws over the interface, hence one overlapping pane
    // hides the whole picture.
    bool above = false;
    for (const ui::Pane& pane : panes.entries) {
        if (pane.id == LETTER_READ) above = true;
        else if (above && overlap(pane.rect, box)) return std::nullopt;
    }
    return box;
}

// Distance at which a sphere of this radius is framed by the narrower of the two half angles, then
// cut to three quarters for a closer view. A square viewport gives a = 0.266, so radius 100 yields
// 100 / 0.263 * 0.75, about 285. The viewport's height must not be zero; photo passes at least 1.
float photo_distance(float radius, glm::vec2 viewport) {
    const float a = std::min(std::atan(viewport.x / viewport.y * WIDE), HALF_FOV);
    return radius / std::sin(a) * 0.75f;
}

void photo_camera(Commands commands) {
    render::Camera cam;
    cam.order = 10;
    // Starts switched off, since no letter is open at startup; photo turns it on once there is a
    // box to fill.
    cam.is_active = false;
    cam.clear_color = render::ClearColorConfig::none();  // drawn over the dark box
    render::Perspective lens;
    lens.fov_y = FOV;
    lens.near = 20;
    lens.far = 5000;
    // The layer here and the one photo puts on the model's parts must stay the same, or the camera
    // sees nothing. PhotoCam is the mark by which photo finds this camera again.
    commands.spawn(std::move(cam), render::Camera3d{}, render::Projection{lens}, render::Transform{},
                   render::RenderLayers::layer(LAYER), PhotoCam{});
}

// Runs in two stages. While there is a box, each run fits the camera's viewport to it; the model
// is built just when none is standing yet. When the box goes, the camera is switched off and the
// model despawned, so the next staff letter builds it afresh. Every path through the loop body
// returns, so a single camera is served.
void photo(Commands commands, assets::Loader loader, Res<Messenger> messenger, Res<ui::Panes> panes, PhotoIn in,
           Query<Mut<render::Camera>, Mut<render::Transform>, With<PhotoCam>> cameras, Query<Entity, With<PhotoKessa>> shown) {
    const std::optional<ui::Rect> box =
        photo_box(*messenger, *panes, in.menu && (*in.menu)->game_open, in.asks && (*in.asks)->busy());
    for (auto [cam, at] : cameras) {
        if (!box || !in.window || !in.display) {
            // The flag is read first and written when it differs, here and for the viewport below,
            // so that a frame without change takes no mutable access to the camera.
            if (cam.read().is_active) cam->is_active = false;
            for (Entity e : shown) commands.entity(e).despawn();
            return;
        }
        if (!cam.read().is_active) cam->is_active = true;
        const engine::window::Window& win = **in.window;
        const hud::Transform t = hud::scale(win, **in.display);
        // The viewport is in physical pixels. A camera drawing into an image uses that image's
        // scale factor, otherwise the window's applies.
        const float s = cam.read().target.image ? cam.read().target.scale_factor : win.scale_factor();
        const glm::vec2 p0 = t.to_window({box->x0, box->y0}) * s, p1 = t.to_window({box->x1, box->y1}) * s;
        glm::uvec2 pos{glm::max(p0, glm::vec2(0))};
        glm::uvec2 size{glm::max(p1 - p0, glm::vec2(1))};
        // Keeps the viewport inside the render target. The sizes are unsigned, so a target of zero
        // is skipped before 1 is subtracted, and pos is limited before target - pos is taken. With
        // a target of 800x600, pos (790, 100) and size (114, 235) become size (10, 235).
        if (const glm::uvec2 target = cam.read().computed_target_size; target.x > 0 && target.y > 0) {
            pos = glm::min(pos, target - glm::uvec2(1));
            size = glm::max(glm::min(size, target - pos), glm::uvec2(1));
        }
        const render::Viewport view{pos, size, 0, 1};
        if (cam.read().viewport != view) cam->viewport = view;
        // Past this point the work is done once for each model: a later change of the box moves
        // the viewport but does not measure or frame the mascot again.
        if (!shown.empty()) return;
        const std::optional<monsters::Look> look = monsters::look(MASCOT);
        if (!look) return;
        const auto body = loader.bmd(look->model);
        // Without a look or a body the camera stays on with nothing to draw, and the next run
        // tries again because `shown` is still empty.
        if (!body) return;
        std::vector<assets::Part> parts = loader.monster_parts(MASCOT);
        const auto [action, speed] = idle_of(look->model);
        const auto [lo, hi] = measure(**body, parts, action);
        const float sc = look->scale;
        const glm::vec3 centre = (lo + hi) / 2.0f * sc + AWAY;
        const float radius = std::max(glm::length(hi - lo) * sc / 2, 10.0f);
        const float d = photo_distance(radius, glm::vec2(size));
        *at = render::Transform::from_translation(centre + d * VIEW_DIR).looking_at(centre, {0, 0, 1});
        render::Transform root = render::Transform::from_translation(AWAY);
        // A turn of 45 degrees about the vertical axis. It brings the model's -Y side round to
        // (0.707, -0.707), the horizontal direction the camera looks from.
        root.rotation = glm::quat(0.9238795f, 0, 0, 0.3826834f);
        root.scale = glm::vec3(sc);
        const Entity e = commands.spawn(root, render::Visibility::Inherited, assets::GroundLight{glm::vec3(1)}, PhotoKessa{}).id();
        assets::Animated anim = loader.skinned_parts(commands, e, *body, std::move(parts));
        // The layer goes on each part entity, as these carry the meshes. This and change_action
        // have to come before `anim` is moved into the component below.
        for (Entity part : anim.entities) commands.entity(part).insert(render::RenderLayers::layer(LAYER));
        anim.change_action(action, speed, true);
        commands.entity(e).insert(std::move(anim));
        engine::log::info("friends: staff letter, {} in the picture (action {} at {}), camera {} off", look->model, action,
                          speed, d);
        return;
    }
}

}  // namespace friends
