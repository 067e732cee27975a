// The model viewer (VORN_VIEW, VORN_VIEW_POSE, VORN_VIEW_FROM) and the figure viewers' guard
// that keeps the game's cameras and map out of their picture. The model is posed once, put far
// below the world on a layer only its own camera draws, and framed from its box.
#include "dev/viewer.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include <fmt/format.h>

#include "dev/script.hpp"
#include "engine/base/env.hpp"
#include "engine/log/log.hpp"
#include "engine/render/components.hpp"
#include "engine/render/image.hpp"
#include "engine/ui/components.hpp"
#include "vorn/files.hpp"

namespace dev {

using namespace engine::ecs;
using engine::render::Transform;

namespace {

// Not of unit length (about 1.58), so every use normalizes it first; view_shot multiplies the
// direction by a distance and needs length 1.
constexpr glm::vec3 DEFAULT_FROM{1.0f, -1.0f, 0.7f};
// Actions are 16-bit counts in the model files.
constexpr double MAX_ACTION = 65535;

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Returns a view into the caller's text, not a copy; a text of blanks alone comes back empty,
// which view_numbers drops.
std::string_view trim(std::string_view s) {
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

std::string corner(glm::vec3 v) { return fmt::format("[{}, {}, {}]", v.x, v.y, v.z); }

}  // namespace

std::optional<float> finite_float(std::string_view text) {
    const auto d = decimal(text);
    if (!d) return std::nullopt;
    return float(*d);
}

// Places are not kept: "x,5" gives the single number 5, which view_pose then takes as the action,
// not the frame.
std::vector<float> view_numbers(std::string_view text, std::string_view name) {
    std::vector<float> out;
    std::string bad;
    while (true) {
        // Without a further separator cut is npos and substr takes the whole rest, so the last
        // piece is handled before the loop ends.
        const std::size_t cut = text.find_first_of(",:");
        const std::string_view piece = trim(text.substr(0, cut));
        if (!piece.empty()) {
            if (const auto f = finite_float(piece)) out.push_back(*f);
            else bad += fmt::format("{}\"{}\"", bad.empty() ? "" : ", ", piece);
        }
        if (cut == std::string_view::npos) break;
        text.remove_prefix(cut + 1);
    }
    if (!bad.empty()) engine::log::warn("{}: {} is no number, left out", name, bad);
    return out;
}

ViewPose view_pose(std::string_view text) {
    const std::vector<float> n = view_numbers(text, "VORN_VIEW_POSE");
    ViewPose pose;
    if (!n.empty()) {
        // Truncation comes before the range check, so -0.5 counts as action 0 and 2.9 as action 2.
        // The check must stay ahead of the cast, as converting a negative or too large double to
        // an integer is undefined.
        const double action = std::trunc(double(n[0]));
        if (action >= 0 && action <= MAX_ACTION) pose.action = std::size_t(action);
        else engine::log::warn("VORN_VIEW_POSE: action {} is out of range, action 0 shown", n[0]);
    }
    if (n.size() >= 2) {
        if (n[1] >= 0) pose.frame = n[1];
        else engine::log::warn("VORN_VIEW_POSE: frame {} is below 0, frame 0 shown", n[1]);
    }
    return pose;
}

glm::vec3 view_from(std::string_view text) {
    const std::vector<float> n = view_numbers(text, "VORN_VIEW_FROM");
    // Counts what view_numbers kept, so "1,,2,3" still passes as three numbers.
    if (n.size() != 3) {
        engine::log::warn("VORN_VIEW_FROM: {} numbers where three are wanted, the default direction is used", n.size());
        return glm::normalize(DEFAULT_FROM);
    }
    const glm::vec3 d(n[0], n[1], n[2]);
    const float len = glm::length(d);
    // Written as !(len > 0) so that a NaN length fails too. A length can overflow though its parts
    // are finite: 1e20 squared is beyond float and gives infinity.
    if (!(len > 0) || !std::isfinite(len)) {
        engine::log::warn("VORN_VIEW_FROM: {} has no direction, the default direction is used", corner(d));
        return glm::normalize(DEFAULT_FROM);
    }
    return d / len;
}

// Takes a direction of unit length. A box from -50 to 50 on each axis has radius 86.6, so the eye
// stands 346.4 from the centre and the far plane lies at 1732.
ViewShot view_shot(glm::vec3 lo, glm::vec3 hi, glm::vec3 direction) {
    // A model without a vertex keeps the start values of its box: frame the origin instead.
    if (!(lo.x <= hi.x && lo.y <= hi.y && lo.z <= hi.z)) lo = hi = glm::vec3(0);
    const glm::vec3 centre = (lo + hi) * 0.5f;
    // Half the box's diagonal. The minimum of 1 keeps the eye apart from the target when the box
    // is a single point.
    const float radius = std::max(glm::length(hi - lo) * 0.5f, 1.0f);
    return {centre + direction * radius * 4.0f, centre, 20.0f * radius};
}

void view(Commands commands, assets::Loader loader) {
    const auto path = var("VORN_VIEW");
    if (!path) return;
    const auto bmd = loader.bmd(*path);
    if (!bmd) {
        engine::log::warn("VORN_VIEW: can't read {}", *path);
        return;
    }
    const vorn::Bmd& model = **bmd;
    const ViewPose pose = var("VORN_VIEW_POSE").transform(view_pose).value_or(ViewPose{});
    const std::vector<glm::mat4> bones = model.pose_bent(std::nullopt, pose.action, std::nullopt, {}, pose.frame);
    const std::filesystem::path folder = (vorn::data_dir() / *path).parent_path();

    // The box starts inside out, so the first vertex sets both corners; without a vertex lo stays
    // above hi, which view_shot and the log line below test for.
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    // Measured with the same bones the shown model gets, so the camera fits the pose and not the
    // rest shape.
    for (const vorn::BmdMesh& mesh : model.meshes)
        for (const glm::vec3& p : vorn::skin(mesh, bones).positions) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }

    // The box stays in undropped coordinates; the same drop is added to the meshes, the eye and
    // the target, so their relative places hold.
    const glm::vec3 drop(0, 0, VIEW_DEPTH);
    const auto layer = engine::render::RenderLayers::layer(VIEW_LAYER);
    for (const auto& [mesh, material] : loader.model(model, bones, folder))
        commands.spawn(engine::render::Mesh3d{mesh}, engine::render::MeshMaterial3d{material},
                       Transform::from_translation(drop), engine::render::Visibility::Inherited, layer);

    const glm::vec3 direction = var("VORN_VIEW_FROM").transform(view_from).value_or(glm::normalize(DEFAULT_FROM));
    if (lo.x <= hi.x) engine::log::info("VORN_VIEW {}: {} meshes, bounds {} .. {}", *path, model.meshes.size(), corner(lo), corner(hi));
    else engine::log::info("VORN_VIEW {}: {} meshes, no vertex; the camera frames the origin", *path, model.meshes.size());

    const ViewShot shot = view_shot(lo, hi, direction);
    // Looking straight up or down, +Z cannot be the picture's up.
    const glm::vec3 up = std::abs(direction.z) > 0.999f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
    engine::render::Camera cam;
    cam.order = 20;
    cam.clear_color = engine::render::ClearColorConfig::custom(engine::render::Color::srgb(0.25f, 0.25f, 0.3f, 1.0f));
    engine::render::Perspective lens;
    // 30 degrees in all. From four radii away the model's bounding sphere spans asin(1/4), about
    // 14.5 degrees, to each side, just inside the 15 available vertically.
    lens.fov_y = std::numbers::pi_v<float> / 6;
    // The eye is at least three radii from the bounding sphere and the radius is at least 1, so
    // this plane cuts nothing off the model.
    lens.near = 1;
    lens.far = shot.far;
    commands.spawn(std::move(cam), engine::render::Camera3d{}, engine::render::Projection{lens},
                   Transform::from_translation(shot.eye + drop).looking_at(shot.target + drop, up),
                   engine::render::Visibility::Inherited, layer);
}

void keep_interface_aside(Commands& commands, assets::Loader& loader, glm::vec2 size) {
    // Negative sizes are raised to 0 before the cast, which would be undefined for them, and the
    // result to 1, so a minimized 0x0 window still gets an image with a pixel.
    const auto side = [](float v) { return std::max<std::uint32_t>(1, std::uint32_t(std::max(v, 0.0f))); };
    const auto image = loader.images.add(engine::render::Image::target(side(size.x), side(size.y)));
    engine::render::Camera cam;
    cam.order = -1;
    cam.clear_color = engine::render::ClearColorConfig::none();
    cam.target = engine::render::RenderTarget::to_image(image, 1.0f);
    // No Camera3d: it draws no meshes, only the interface.
    commands.spawn(std::move(cam), Transform{}, engine::render::Visibility::Inherited, ViewCam{},
                   engine::ui::IsDefaultUiCamera{});
}

// VORN_VIEW does not count here: its camera carries no ViewCam, so view_alone would switch that
// one off as well.
bool view_figures_on() {
    return env::present("VORN_VIEW_MONSTER") || env::present("VORN_VIEW_CLASS") || env::present("VORN_VIEW_ITEM");
}

void view_alone(Query<Mut<engine::render::Camera>, Without<ViewCam>> cameras, std::optional<Res<world::Map>> map,
                Query<Mut<engine::render::Visibility>> visibility) {
    // The state is read first and written only on a difference, so cameras already off are not
    // written again every frame.
    for (auto cam : cameras)
        if (cam.read().is_active) cam->is_active = false;
    if (!map) return;
    // The root may have no Visibility to change, in which case try_get yields nothing and the map
    // is left as it is.
    if (auto v = visibility.try_get((*map)->root); v && v->read() != engine::render::Visibility::Hidden)
        **v = engine::render::Visibility::Hidden;
}

}  // namespace dev
