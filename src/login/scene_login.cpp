// The login scene: logo models, three ships with glowing banners, two characters on the deck
// and the title in front of the camera, 80000 units below the map (ship_scene); the static
// model placer (prop) and the logo material; the camera places of both screens (orbit).
#include "login/scene.hpp"

#include <algorithm>
#include <charconv>
#include <set>

#include <glm/gtc/quaternion.hpp>

#include "assets/kinds.hpp"
#include "assets/loader.hpp"
#include "assets/mesh.hpp"
#include "assets/shadow.hpp"
#include "assets/texture.hpp"
#include "engine/app/state.hpp"
#include "engine/base/env.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/log/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/components.hpp"
#include "login/scene_systems.hpp"
#include "actors/outfit.hpp"
#include "vocab/player/player.hpp"
#include "vocab/player/stance.hpp"
#include "vorn/files.hpp"
#include "vocab/world/map.hpp"

namespace login {

using namespace engine::ecs;
using engine::render::Transform;
using engine::render::Visibility;

namespace {

constexpr float BELOW = -80000;  // the scene's depth under the map

// Quaternions given (x, y, z, w).
glm::quat xyzw(float x, float y, float z, float w) { return glm::quat(w, x, y, z); }
// A turn about Z stores the sine and cosine of half its angle: sin 85° = 0.996195 and cos 85° =
// 0.087156 make 170 degrees.
const glm::quat TURN_170 = xyzw(0, 0, 0.996195f, 0.087156f);
const glm::quat TURN_180 = xyzw(0, 0, 1, 0);

Transform place(glm::vec3 at, glm::quat r, float scale) {
    Transform t = Transform::from_translation(at);
    t.rotation = r;
    t.scale = glm::vec3(scale);
    return t;
}

// Positions are relative to the scene's root, which already lies at BELOW. Only 170 and 180 are
// recognised as turns; another number is placed unturned. The glow value is a mesh index, so 0 is
// a real choice and an empty one means no glow.
struct PropRow {
    const char* model;
    glm::vec3 at;
    int turn;  // 0 none, 170 or 180 degrees about Z
    float scale;
    glm::vec3 tint;
    bool shade;
    std::optional<std::size_t> glow;  // the mesh that glows and scrolls
};
// Each logo02 banner shares x, turn and scale with the ship in the row above it and stands 1008
// units nearer in y (4866 to 3858, 4533 to 3525), so a ship and its banner have to be moved
// together.
const PropRow PROPS[] = {
    {"Logo/logo01.bmd", {0, 0, 0}, 0, 0.204f, {1, 1, 1}, false, 1},                  // 1
    {"Object1/Ship01.bmd", {0, 0, 0}, 170, 0.8f, {0.85f, 0.76f, 0.66f}, true, {}},   // 2
    {"Object1/Ship01.bmd", {-801, 4866, 0}, 180, 1.8f, {0.46f, 0.38f, 0.32f}, true, {}},  // 3
    {"Logo/logo02.bmd", {-801, 3858, 0}, 180, 1.8f, {1, 1, 1}, false, 0},            // 4
    {"Object1/Ship01.bmd", {708, 4533, 0}, 180, 1.8f, {0.46f, 0.38f, 0.32f}, true, {}},   // 5
    {"Logo/logo02.bmd", {708, 3525, 0}, 180, 1.8f, {1, 1, 1}, false, 0},             // 6
};
static_assert(std::size(PROPS) == 6);

// The title's place in front of the camera, shared by the letters and the logo prop.
Transform title_place() {
    return place({0, 2.3f, -40}, glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)), 0.023f);
}

// Missing pieces of one build, each named once.
struct Missing {
    // A model used by several rows, such as the ship, is warned about once. ship_scene also looks
    // at whether this set is empty for its closing log line.
    std::set<std::string> told;
    void note(const std::string& what) {
        if (told.insert(what).second) engine::log::warn("login: {} is missing, the login scene goes without it", what);
    }
};

void animated_logo(Commands& commands, assets::Loader& loader, Entity root, Missing& missing) {
    const auto model = loader.bmd("Logo/Logo04.bmd");
    if (!model) return missing.note("Logo/Logo04.bmd");
    const Entity e = commands
                         .spawn(place({-137, 9890, -21}, glm::quat(1, 0, 0, 0), 4.3f), Visibility::Inherited,
                                assets::FullBright{}, ChildOf{root})
                         .id();
    const std::filesystem::path folder = vorn::data_dir() / "Logo";
    assets::Part part;
    part.model = *model;
    part.folder = folder;
    assets::Animated a = loader.skinned_parts(commands, e, *model, {part});
    // The part lists a slot for each mesh of the model, some of them empty, while entities holds
    // only those that were made. Two counters keep them in step: with slots full, empty, full,
    // mesh 2 belongs to entity 1. Using k for both would put materials on the wrong meshes.
    std::size_t next = 0;
    for (std::size_t k = 0; k < a.parts[0].meshes.size() && next < a.entities.size(); ++k) {
        if (!a.parts[0].meshes[k]) continue;
        const auto texture = assets::texture_path(folder, (*model)->meshes[k].texture);
        // Mesh 0 is the glowing one; the others get the plain logo look.
        const auto mat = k == 0 ? loader.glow_material(texture, assets::Sampling::Own) : logo_material(loader, texture);
        commands.entity(a.entities[next++]).insert(engine::render::MeshMaterial3d{mat});
    }
    // The action, speed and looping are set before the value is moved into the entity, since a is
    // not usable afterwards.
    a.action = 0;
    a.speed = 4.0f;
    a.looping = true;
    commands.entity(e).insert(std::move(a));
}

void deck_hand(Commands& commands, assets::Loader& loader, Entity root, glm::vec3 at, std::uint32_t class_,
               bool casts, Missing& missing) {
    assets::Shadow shadow;
    // Equals the z at which ship_scene places both hands, so the shadow lies at their feet; a
    // change to one needs the other.
    shadow.ground = 260;
    shadow.on = casts;
    const Entity e = commands
                         .spawn(place(at, TURN_170, 0.9f), Visibility::Inherited,
                                assets::GroundLight{glm::vec3(0.8f)}, std::move(shadow), ChildOf{root})
                         .id();
    auto figure = actors::outfit(commands, loader, e, class_, 1, net::WornSet{}, false);
    if (!figure) return missing.note("Player/player.bmd");
    // The idle stance is asked for with the same empty worn set as the outfit, so the pose fits a
    // figure that carries nothing.
    const player::Act idle = player::stance_at(class_, net::WornSet{}, false, false).idle;
    figure->action = idle.action;
    figure->speed = idle.speed;
    figure->looping = true;
    commands.entity(e).insert(std::move(*figure));
}

void title(Commands& commands, assets::Loader& loader, Entity camera, Missing& missing) {
    const auto letters = loader.hd_image("Logo/kessa-letters.png");
    const auto logo = loader.bmd("Logo/Logo03.bmd");
    if (!letters) missing.note("Logo/kessa-letters.png");
    if (!logo) missing.note("Logo/Logo03.bmd");
    // The lettering is built only when both files loaded and the logo has a mesh 1 to read; a
    // missing one is noted and this part is skipped.
    if (letters && logo && (*logo)->meshes.size() > 1) {
        // Hangs from the camera and not from the scene's root, so it needs its own ShipScene mark:
        // without it leave_login would not find it and the title would stay in view on the next
        // screen.
        const Entity t = commands.spawn(title_place(), Visibility::Inherited, ChildOf{camera}, ShipScene{}).id();
        // The pose is taken once and the vertices are skinned here, which makes a still mesh with
        // no animation to run.
        const auto pose = (*logo)->pose_bent(std::nullopt, 0, std::nullopt, {}, 0.0f);
        const vorn::BmdMesh& m = (*logo)->meshes[1];
        const auto s = vorn::skin(m, pose);
        const auto texture = assets::texture_path(vorn::data_dir() / "Logo", m.texture);
        commands.spawn(engine::render::Mesh3d{loader.meshes.add(assets::tri_mesh(s.positions, s.normals, s.uvs))},
                       engine::render::MeshMaterial3d{loader.glow_material(texture, assets::Sampling::Own)},
                       Transform{}, Visibility::Inherited, ChildOf{t});
        engine::render::StandardMaterial card = assets::common_material();
        card.base_color_texture = letters->image;
        card.alpha_mode = engine::render::AlphaMode::Blend;
        card.fog_enabled = false;
        // The quarter turn cancels the one in title_place, so the card faces the camera squarely.
        // In the camera's frame the offset becomes (-0.06, 1.79, 0.48) after the 0.023 scale,
        // which puts the card at about (-0.06, 4.09, -39.52), slightly in front of the logo.
        commands.spawn(engine::render::Mesh3d{loader.meshes.add(engine::render::rectangle(190, 95))},
                       engine::render::MeshMaterial3d{loader.materials.add(std::move(card))},
                       place({-2.5f, -21, 78}, glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)), 1),
                       Visibility::Inherited, ChildOf{t});
    }
    // The logo model does not depend on the letters and is placed even when they are missing.
    // Scrolling is off, so its glowing mesh 1 gets no Scroll.
    if (auto p = prop(commands, loader, camera, "Logo/Logo03.bmd", title_place(), glm::vec3(1), false, true, 1, false))
        commands.entity(*p).insert(ShipScene{});
}

// The numbers of VORN_LOGIN_CAM: pieces that do not parse are skipped.
std::vector<float> numbers_of(std::string_view text) {
    std::vector<float> out;
    while (true) {
        const auto comma = text.find(',');
        const std::string_view piece = text.substr(0, comma);
        float v = 0;
        auto [p, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), v);
        // A piece counts only if the number fills it completely, and from_chars skips no blanks:
        // "1, 2,3" gives 1 and 3. A dropped piece shortens the list, and callers then reject it by
        // its length.
        if (!piece.empty() && ec == std::errc{} && p == piece.data() + piece.size()) out.push_back(v);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return out;
}

}  // namespace

// [SECTION] Building blocks

glm::vec3 shade_colour(glm::vec3 tint, glm::vec3 n) {
    // Light comes mostly from above with some from +x. A normal straight up gives 0.8 * 2 + 0.4 =
    // 2, one along y gives 0.4, and one straight down would give -1.2 and is held at 0.2, so no
    // side turns black.
    const float f = std::max(0.8f * (1.3f * n.x + 2.0f * n.z) + 0.4f, 0.2f);
    // Bright tints are capped: 0.46 lit from above becomes 0.92, while 0.85 would be 1.7 and stops
    // at 1.
    return glm::min(tint * f, glm::vec3(1.0f));
}

std::optional<Entity> prop(Commands& commands, assets::Loader& loader, Entity parent, std::string_view path,
                           const Transform& transform, glm::vec3 tint, bool shade, bool glow, std::size_t glow_mesh,
                           bool scroll) {
    const auto model = loader.bmd(path);
    if (!model) return std::nullopt;
    const std::filesystem::path relative(path);
    // Both refusals come before the first spawn, so an empty result leaves nothing behind under
    // the parent.
    if (!relative.has_parent_path()) return std::nullopt;
    const std::filesystem::path folder = (vorn::data_dir() / relative).parent_path();
    const bool logo = path.starts_with("Logo/");
    const auto pose = (*model)->pose_bent(std::nullopt, 0, std::nullopt, {}, 0.0f);
    const Entity e = commands.spawn(transform, Visibility::Inherited, ChildOf{parent}).id();
    for (std::size_t i = 0; i < (*model)->meshes.size(); ++i) {
        const vorn::BmdMesh& m = (*model)->meshes[i];
        const auto s = vorn::skin(m, pose);
        engine::render::Mesh mesh = assets::tri_mesh(s.positions, s.normals, s.uvs);
        // Every vertex starts with the bare tint; an unshaded prop keeps it, and in a shaded one a
        // vertex without a normal does too.
        mesh.colors.assign(mesh.positions.size(), glm::vec4(tint, 1.0f));
        if (shade)
            for (std::size_t v = 0; v < mesh.colors.size() && v < s.normals.size(); ++v)
                mesh.colors[v] = glm::vec4(shade_colour(tint, transform.rotation * s.normals[v]), 1.0f);
        const auto texture = assets::texture_path(folder, m.texture);
        const bool glows = glow && i == glow_mesh;
        // Glow wins over the logo look, so the chosen mesh of a logo model glows while its other
        // meshes are solid or cut out.
        const auto material = glows  ? loader.glow_material(texture, assets::Sampling::Own)
                              : logo ? logo_material(loader, texture)
                                     : loader.material(texture);
        auto child = commands.spawn(engine::render::Mesh3d{loader.meshes.add(std::move(mesh))},
                                    engine::render::MeshMaterial3d{material}, Transform{}, Visibility::Inherited,
                                    ChildOf{e});
        // Keeps the same material handle the mesh is drawn with; sliding another one would not
        // move this texture.
        if (glows && scroll) child.insert(Scroll{material});
    }
    return e;
}

assets::MaterialHandle logo_material(assets::Loader& loader, const std::filesystem::path& texture) {
    // A texture that does not load still gives a material: plain white, solid and free of fog.
    const auto tex = loader.load(texture, false);
    engine::render::StandardMaterial m = assets::common_material();
    m.base_color = engine::render::WHITE;
    if (tex) m.base_color_texture = tex->image;
    // A picture with its own alpha cuts its holes; others are solid.
    m.alpha_mode = tex && tex->alpha ? engine::render::AlphaMode::Mask : engine::render::AlphaMode::Opaque;
    m.fog_enabled = false;
    return loader.materials.add(std::move(m));
}

Eye camera_place(Screen screen, std::optional<std::string_view> login_cam) {
    // The select screen ignores the switch. Its target lies about one unit from the eye and serves
    // only to give the direction.
    if (screen == Screen::Select) return {{176, -1419.0908f, -39534.09f}, {176, -1418.1003f, -39534.227f}};
    if (login_cam) {
        const auto n = numbers_of(*login_cam);
        // Heights in the switch count from the scene's own ground, so BELOW is added to both:
        // "180,-1360,585,180,8640,236" gives the same view as the default. A count other than six
        // falls back to that default.
        if (n.size() == 6) return {{n[0], n[1], n[2] + BELOW}, {n[3], n[4], n[5] + BELOW}};
    }
    return {{180, -1360, -79415}, {180, 8640, -79764}};
}

// [SECTION] Systems

void ship_scene(Commands commands, assets::Loader loader, Res<world::Map> map, Query<Entity, With<ShipScene>> scene,
                Query<Entity, With<player::OrbitCam>> cameras) {
    // The system runs every frame of the login screen, and the scene's own entities are the sign
    // that it is built. Without a single orbit camera it returns before spawning anything, so the
    // next frame can try again.
    if (!scene.empty()) return;
    const auto camera = cameras.try_single();
    if (!camera) return;
    Missing missing;
    const Entity root = commands
                            .spawn(Transform::from_xyz(0, 0, BELOW), Visibility::Inherited, ShipScene{},
                                   ChildOf{map->root})
                            .id();
    for (std::size_t i = 0; i < std::size(PROPS); ++i) {
        const PropRow& r = PROPS[i];
        const glm::quat turn = r.turn == 170 ? TURN_170 : r.turn == 180 ? TURN_180 : glm::quat(1, 0, 0, 0);
        // One optional drives three arguments: a row with a glow index both glows and scrolls, and
        // the 0 passed for the others is never used because their glow is off.
        if (!prop(commands, loader, root, r.model, place(r.at, turn, r.scale), r.tint, r.shade, r.glow.has_value(),
                  r.glow.value_or(0), r.glow.has_value()))
            missing.note(r.model);
        if (i == 0) animated_logo(commands, loader, root, missing);
    }
    // The scene's own camera sees the hands down to the hips: the deck under their feet, where
    // their shadows fall, lies below the picture, and the shadows would only cost draws (two
    // for each of their meshes every frame). A moved camera may look at the deck.
    const std::optional<std::string> cam = env::text("VORN_LOGIN_CAM");
    // The same six-number test as in camera_place, so a malformed switch neither moves the camera
    // nor turns the shadows on.
    const bool casts = cam && numbers_of(*cam).size() == 6;
    deck_hand(commands, loader, root, {-126, -420, 260}, 1, casts, missing);
    deck_hand(commands, loader, root, {-62, -415, 260}, 2, casts, missing);
    title(commands, loader, *camera, missing);
    engine::log::debug("login: ship scene built{}", missing.told.empty() ? "" : " without some pieces");
}

void orbit(Res<engine::app::State<Screen>> state, OrbitCams cameras, HeroShown hero, Local<LoginCamSwitch> cam) {
    // The environment is read on the first run only and kept between frames; a later change of the
    // variable has no effect.
    if (!cam->read) {
        cam->read = true;
        cam->text = env::text("VORN_LOGIN_CAM");
    }
    const Screen screen = state->current;
    const Eye place = camera_place(screen, cam->text ? std::optional<std::string_view>(*cam->text) : std::nullopt);
    const Transform want = Transform::from_translation(place.eye).looking_at(place.target, glm::vec3(0, 0, 1));
    for (auto [c, projection, transform] : cameras) {
        // Camera, lens, transform and visibility are each read and compared before being written,
        // so a frame with nothing new marks none of them changed.
        if (c.read().clear_color.kind != engine::render::ClearColorConfig::Kind::Custom)
            c->clear_color = engine::render::ClearColorConfig::custom(engine::render::BLACK);
        if (auto* lens = std::get_if<engine::render::Perspective>(&projection.read().kind)) {
            // The animated logo stands at y = 9890 and the login eye at -1360, about 11250 apart,
            // so a far plane much below 12000 would cut it off.
            const float far = screen == Screen::Login ? 12000.0f : 3500.0f;
            if (lens->far != far) std::get<engine::render::Perspective>(projection->kind).far = far;
        }
        if (transform.read() != want) *transform = want;
    }
    // Hides the hero again on each run, should something else have made it visible in between.
    for (auto v : hero)
        if (v.read() != Visibility::Hidden) *v = Visibility::Hidden;
}

void leave_login(Commands commands, Query<Entity, With<ShipScene>> scene) {
    // Once these are gone the query in ship_scene is empty again, so coming back to the login
    // screen builds a fresh scene.
    for (Entity e : scene) commands.entity(e).despawn();
}

}  // namespace login
