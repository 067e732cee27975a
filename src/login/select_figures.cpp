// The select figures: up to five characters on the stage with three plates each, lit by the
// pick (brighter, pulsing with enhanced effects), the turning glow under the picked one, and
// the face preview camera of the create panel. Plates float over their figures by place_plates.
#include <algorithm>
#include <cmath>
#include <numbers>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "vocab/ambience/rides.hpp"
#include "assets/shadow.hpp"
#include "engine/log/log.hpp"
#include "engine/render/components.hpp"
#include "i18n/i18n.hpp"
#include "login/scene_systems.hpp"
#include "login/screens.hpp"
#include "vocab/menu/menu.hpp"
#include "actors/outfit.hpp"
#include "vocab/player/player.hpp"
#include "vocab/player/stance.hpp"
#include "select_forest/select_forest.hpp"
#include "vorn/files.hpp"
#include "vocab/windows/on_top.hpp"
#include "vocab/world/map.hpp"

namespace login {

using namespace engine::ecs;
using engine::render::Transform;
using engine::render::Visibility;

namespace {

constexpr float STAGE_Z = -40000;
// Limits both the figures spawned by select_scene and the picks that aurora lights, so the glow
// does not appear under a slot without a figure.
constexpr std::size_t MAX_FIGURES = 5;
constexpr float PLATE_SIZE = 4.6f;
// World-text units to virtual pixels: the plates' sizes and offsets are given at half scale.
constexpr float PLATE_UNIT = 2.0f;
constexpr float FACE_SPEED = 7.5f;

// Scale and angles, in degrees, that turn a face model towards the preview camera.
struct FaceRow {
    float scale, pitch, yaw;
};
// Indexed by class code / 4, the same number that, plus one, names the model file. A new class
// needs its row at the matching position.
constexpr FaceRow FACES[] = {
    {5.9f, 0, -40},   // NewFace01
    {6.05f, 0, -12},  // NewFace02
    {9.1f, 8, 5},     // NewFace03
    {6.0f, 8, -13},   // NewFace04
    {6.0f, 8, -18},   // NewFace05
};
static_assert(std::size(FACES) == 5);

// A missing menu resource counts as effects off.
bool enhanced(const std::optional<Res<menu::Menu>>& options) { return options && (*options)->enhanced_effects; }

// Changes a figure's action the way every figure does: the new one blends from the old pose.
void change_action(assets::Animated& a, std::size_t action, float speed, bool looping) {
    a.change_action(action, speed, looping);
}

// Builds one figure under the map root and its three plates. The plates are not children of the
// figure: they follow it through PlateAt, so whoever clears the stage must despawn them as well,
// as the OldFigures query does.
void spawn_figure(Commands& commands, assets::Loader& loader, Entity root, std::size_t slot, const net::CharInfo& c) {
    const std::optional<net::Worn>& mount = c.worn[player::PET];
    // Narrower than rides(): indices 4 and 37 count as ridden there but keep the figure's shadow
    // here.
    const bool grounded = mount && mount->group == 13 && (mount->index == 2 || mount->index == 3);
    assets::Shadow shadow;
    // The stage's ground, so the figures' shadows fall on the clearing.
    shadow.ground = STAGE_Z;
    shadow.on = !grounded;
    // Slots stand 154 / 1.1 = 140 units apart around slot 2 at x 176, so slot 0 is at -104 and
    // slot 4 at 456.
    Transform t = Transform::from_xyz(slot_x(slot), 200, STAGE_Z + lift(c));
    t.scale = glm::vec3(1.2f);
    const Entity e = commands
                         .spawn(t, Visibility::Inherited, assets::GroundLight{glm::vec3(0.8f)}, ambience::Rides{c.worn},
                                std::move(shadow), ChildOf{root})
                         .id();
    auto figure = actors::outfit(commands, loader, e, c.class_, c.stage, c.worn, false);
    // An empty Animated is put in place of the missing one, because the code below dereferences it
    // and the Figures query of select_scene matches on that component.
    if (!figure) {
        engine::log::warn("login: Player/player.bmd is missing, {} stands unseen", c.name);
        figure.emplace();
    }
    const player::Act idle = player::stance_at(c.class_, c.worn, false, false).idle;
    change_action(*figure, idle.action, idle.speed, true);
    commands.entity(e).insert(std::move(*figure));
    commands.entity(e).insert(SelectChar{slot});

    // The height is measured from the figure, which lift() may already have raised, so the lift is
    // taken off again. With index 3 it is 280 - 30 = 250 above a figure raised by 30, the same 280
    // over the ground as for the other mounts; without a mount it is 250.
    const float h = (rides(c) ? 280.0f : 250.0f) - lift(c);
    struct Line {
        std::string text;
        engine::render::Color colour;
        glm::vec2 offset;
    };
    // Offsets are in plate units, with y growing downwards: name on top, then the fixed line, then
    // class and level.
    const Line lines[] = {
        {c.name, engine::render::Color::linear(1, 1, 1, 1), {0, -6.9f}},
        {std::string(i18n::tr("login.commoner")), engine::render::Color::linear(1, 1, 1, 1), {0, 0}},
        {fmt::format("{} {}", class_title(c.class_), c.level),
         engine::render::Color::linear(1, 0.862745f, 0.588235f, 1), {-6.7f, 6.9f}},
    };
    for (const Line& l : lines) {
        engine::ui::Node node = engine::ui::Node::absolute();
        // The font size here is the one for a window 480 high; place_plates rescales it and sets
        // the position.
        commands.spawn(node, engine::ui::Text{l.text}, engine::ui::TextFont{{}, PLATE_SIZE * PLATE_UNIT, {}},
                       engine::ui::TextColor{l.colour}, PlateAt{e, h, l.offset, PLATE_SIZE}, Plate{},
                       windows::OnTop{}, Visibility::Inherited);
    }
}

}  // namespace

// [SECTION] Pure rules

float slot_x(std::size_t slot) { return 176.0f + (float(slot) - 2.0f) * 154.0f / 1.1f; }

// Decides the plates' base height in spawn_figure. The group must match too, since an index alone
// does not identify an item. An empty slot means not riding.
bool rides(const net::CharInfo& c) {
    const auto& w = c.worn[player::PET];
    return w && w->group == 13 && (w->index == 2 || w->index == 3 || w->index == 4 || w->index == 37);
}

float lift(const net::CharInfo& c) {
    const auto& w = c.worn[player::PET];
    return w && w->group == 13 && w->index == 3 ? 30.0f : 0.0f;
}

// Turns a class number from 1 to 5 into the code class_name expects: 3 becomes (3 - 1) * 4 = 8,
// "Elf". The range test comes first because 0 would wrap around in the unsigned subtraction.
std::string_view class_title(std::uint32_t class_) {
    return class_ >= 1 && class_ <= 5 ? class_name(std::uint8_t((class_ - 1) * 4)) : std::string_view{};
}

// Returns the steady target beside the value to show. The target lets select_scene tell a change
// of pick from the pulse, which moves the value in each frame.
Light slot_light(std::size_t slot, std::size_t picked, bool chosen, bool enhanced, float t) {
    // The pulse starts at 1.4, peaks at 1.9 after 1.2 s and is back after 2.4 s.
    const float pulse = enhanced ? 1.4f + 0.5f * (0.5f - 0.5f * std::cos(2.0f * std::numbers::pi_v<float> * t / 2.4f))
                                 : 1.4f;
    const float others = enhanced ? 0.3f : 0.4f;
    const float target = !chosen ? 0.8f : slot == picked ? 1.4f : others;
    // The exact float comparison holds because the target was assigned from the same literal 1.4f.
    return {target, target == 1.4f ? pulse : target};
}

// Maps the sliding create panel to a rectangle in physical pixels. The panel's y runs from -150 at
// slide 0 to 150 at slide 1, easing out, and the view becomes active once y reaches 0, at a slide
// of about 0.29.
FaceView face_view(float slide, bool create_open, float w, float h, float s) {
    const float p = (1.0f - slide) * (1.0f - slide);
    const float panel_y = 150.0f - 300.0f * p;
    FaceView v;
    v.active = create_open && panel_y >= 0;
    // Converting a float that is not finite or is out of range to an integer is undefined, so such
    // values become `least` or are capped at 65535. A NaN passes through std::max here and is
    // caught by isfinite.
    const auto whole = [](float x, float least) {
        const float c = std::max(x, least);
        return std::isfinite(c) ? std::uint32_t(std::min(std::trunc(c), 65535.0f)) : std::uint32_t(least);
    };
    // The rectangle is laid out on a 640 x 480 screen. At 1280 x 960, s = 1 and slide 1 it is 565,
    // 300, 150, 160. Width and height are kept at 1 or more so the viewport is not empty.
    v.rect = {whole(282.5f * w / 640.0f * s, 0), whole(panel_y * h / 480.0f * s, 0), whole(75.0f * w / 640.0f * s, 1),
              whole(80.0f * h / 480.0f * s, 1)};
    return v;
}

// [SECTION] Systems

void select_scene(Commands commands, assets::Loader loader, Res<world::Map> map, Res<Front> front,
                  Local<std::optional<std::vector<std::string>>> names, OnStage stage,
                  std::optional<Res<menu::Menu>> options, Res<Time> time, std::optional<ResMut<select_forest::Dim>> dim) {
    auto& [old, figures, plates] = stage;
    const Front& f = *front;
    // The names in order are the key for rebuilding, so a reordered list counts as changed. The
    // memory is empty on the first run, which forces a build; an empty list is exempt from the
    // check for vanished figures, or it would be rebuilt in each run.
    std::vector<std::string> now;
    for (const net::CharInfo& c : f.chars) now.push_back(c.name);
    // Also after the figures went with the stage (back to the select screen with the same list).
    if (!*names || **names != now || (old.empty() && !now.empty())) {
        *names = now;
        for (Entity e : old) commands.entity(e).despawn();
        for (std::size_t i = 0; i < f.chars.size() && i < MAX_FIGURES; ++i)
            spawn_figure(commands, loader, map->root, i, f.chars[i]);
    }

    const bool hidden = f.create_open || f.menu_open || f.deleting.kind != DeleteStep::Kind::None;
    bool changed = false;
    // Visibility is compared before it is written, so the log line appears once per switch and not
    // once per frame.
    for (auto v : plates) {
        const Visibility want = hidden ? Visibility::Hidden : Visibility::Inherited;
        if (v.read() != want) {
            *v = want;
            changed = true;
        }
    }
    if (changed) engine::log::info("login: plates {}", hidden ? "hidden" : "shown");

    if (dim && (*dim)->on != f.create_open) (*dim)->on = f.create_open;

    const bool e = enhanced(options);
    const float t = time->elapsed_secs();
    for (auto [slot, light, animated] : figures) {
        const Light l = slot_light(slot.slot, f.picked, f.chosen, e, t);
        // The colours set here are grey, so the red channel stands for the whole light. The log is
        // skipped while a picked figure is at 1.4 or above, since that is just the pulse.
        const float was = light.read().colour.r;
        if (std::abs(was - l.target) > 0.001f && !(l.target == 1.4f && was >= 1.4f))
            engine::log::info("login: slot {} light {:.1f}, action {} at {:.1f} keys/s{}", slot.slot, l.target,
                              animated.action, animated.speed, l.target == 1.4f && e ? " (pulsing)" : "");
        if (light.read().colour != glm::vec3(l.value)) light->colour = glm::vec3(l.value);
    }
}

// The first run that finds a stage spawns the two quads and returns; later runs turn, tint and
// show or hide them. As children of the stage they need it to exist.
void aurora(Commands commands, assets::Loader loader, Query<Entity, With<Stage>> stages, Res<Front> front,
            std::optional<Res<menu::Menu>> options, Res<Time> time, Auroras auroras, Local<AuroraState> state) {
    const auto stage = stages.try_single();
    if (!stage) return;
    if (auroras.empty()) {
        const auto picture = vorn::data_dir() / "Skill" / "gmmzine.OZJ";
        // Without its picture the glow would be a bare square: it is left out, said once.
        if (!loader.effect_texture(picture, assets::Sampling::LinearClamp)) {
            if (!state->told) engine::log::warn("login: Skill/gmmzine.OZJ is missing, no glow under the picked character");
            state->told = true;
            return;
        }
        const auto glow = loader.glow_material(picture, assets::Sampling::LinearClamp);
        const auto* source = loader.materials.try_get(glow);
        for (auto [size, spin] : {std::pair{180.0f, 1.0f}, std::pair{120.0f, -1.0f}}) {
            // Each quad gets its own copy of the material where the source can be read, because
            // the tint below is written through Aurora's handle. Otherwise both fall back to the
            // shared one.
            const auto own = source ? loader.materials.add(*source) : glow;
            commands.spawn(engine::render::Mesh3d{loader.meshes.add(engine::render::rectangle(size, size))},
                           engine::render::MeshMaterial3d{own}, Transform{}, Visibility::Inherited, Aurora{own, spin},
                           ChildOf{*stage});
        }
        return;
    }
    const Front& f = *front;
    // The bound on picked also covers an empty list and characters beyond the fifth, which have no
    // figure to light.
    const bool on = enhanced(options) && f.chosen && !f.create_open && !f.menu_open &&
                    f.deleting.kind == DeleteStep::Kind::None && f.picked < std::min<std::size_t>(f.chars.size(), MAX_FIGURES);
    if (on != state->shown) {
        state->shown = on;
        engine::log::info("login: aurora {}", on ? "on" : "off");
    }
    // Multiplied as a double and narrowed afterwards, so rounding happens once, on the finished
    // millisecond count.
    const float m = float(time->elapsed_secs_f64() * 1000.0);
    for (auto [a, transform, vis] : auroras) {
        if (!on) {
            if (vis.read() != Visibility::Hidden) *vis = Visibility::Hidden;
            continue;
        }
        if (vis.read() != Visibility::Inherited) *vis = Visibility::Inherited;
        Transform t = Transform::from_xyz(slot_x(f.picked), 200, 8);
        // 0.01 degrees per millisecond is 10 degrees a second, a full turn in 36 s; the smaller
        // quad has spin -1 and turns the other way.
        t.rotation = glm::angleAxis(glm::radians(a.spin * 0.01f * m), glm::vec3(0, 0, 1));
        if (transform.read() != t) *transform = t;
        // Brightness swings between 0.2 and 0.8, with a period of about 4.2 s.
        const float g = 0.5f + 0.3f * std::sin(0.0015f * m);
        if (auto* mat = loader.materials.try_get_mut(a.material)) mat->base_color = engine::render::Color::srgb(g, g, g, 1);
    }
}

void face_camera(Commands commands) {
    engine::render::Camera cam;
    cam.is_active = false;
    // After the scene's camera and its interface, so the face lies on the create panel.
    cam.order = 1;
    // Colour is kept so the panel already drawn stays visible around the face, while depth is
    // cleared so that the scene's depth cannot hide it.
    cam.clear_color = engine::render::ClearColorConfig::none();
    cam.clear_depth = true;
    engine::render::Perspective lens;
    // About 10 degrees, in radians.
    lens.fov_y = 0.17453f;
    lens.aspect_ratio = 1;
    lens.near = 20;
    lens.far = 2000;
    // Stands 500 units along z from the place near y -20000 where face_preview puts the model,
    // inside the near and far planes. Both use render layer 2; moving one means moving the other.
    commands.spawn(std::move(cam), engine::render::Camera3d{}, engine::render::Projection{lens},
                   engine::render::RenderLayers::layer(2), Transform::from_xyz(10, -19952, 500), Visibility::Inherited,
                   FaceCam{});
}

void face_preview(Commands commands, Res<Front> front, PrimaryWindow window, assets::Loader loader, FaceCams cameras,
                  Faces faces) {
    const Front& f = *front;
    // Class code to row of FACES: 8 becomes 2, which is NewFace03.
    const std::uint8_t c = std::uint8_t(f.class_ / 4);
    auto cam = cameras.try_single();
    const auto* win = window.try_single();
    const float w = win ? win->width() : 640, h = win ? win->height() : 480;
    float s = win ? win->scale_factor() : 1;
    // Once the camera has a computed target its own scale is used, since the viewport is given in
    // that target's pixels; until then the window's factor serves.
    if (cam && cam->read().computed_target_size != glm::uvec2(0)) s = cam->read().computed_scale;
    const FaceView view = face_view(f.create_slide, f.create_open, w, h, s);
    // Done before the early return below, so that closing the panel also switches the camera off.
    if (cam && cam->read().is_active != view.active) (*cam)->is_active = view.active;

    bool have = false;
    for (auto [e, face, animated] : faces) {
        // Faces of another class go, and all of them when the panel is closed. A face that stays
        // sets `have`, which prevents a second spawn further down.
        if (!f.create_open || face.class_ != c) commands.entity(e).despawn();
        else have = true;
    }
    if (!f.create_open) return;

    if (cam) {
        engine::render::Viewport vp;
        vp.physical_position = {view.rect[0], view.rect[1]};
        vp.physical_size = {view.rect[2], view.rect[3]};
        if (cam->read().viewport != vp) (*cam)->viewport = vp;
    }

    // The bound protects the FACES lookup. If the model is not available nothing is spawned,
    // `have` stays false and the next run asks again.
    if (!have && c < std::size(FACES)) {
        const auto model = loader.bmd(fmt::format("Logo/NewFace{:02}.bmd", c + 1));
        if (model) {
            const FaceRow& row = FACES[c];
            Transform t = Transform::from_xyz(0, -20000, 0);
            t.scale = glm::vec3(row.scale);
            // Applied from right to left: pitch, then yaw about the model's z, then -90 degrees
            // about x, which turns z-up into the engine's y-up.
            t.rotation = glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)) *
                         glm::angleAxis(glm::radians(row.yaw), glm::vec3(0, 0, 1)) *
                         glm::angleAxis(glm::radians(row.pitch), glm::vec3(1, 0, 0));
            const Entity e = commands.spawn(t, Visibility::Inherited, Face{c}, assets::FullBright{}).id();
            const std::pair<std::shared_ptr<const vorn::Bmd>, std::filesystem::path> parts[] = {
                {*model, vorn::data_dir() / "Logo"}};
            assets::Animated a = loader.skinned(commands, e, *model, parts);
            // The parts are entities of their own, so the layer is set on them too for the face
            // camera to see them.
            for (Entity m : a.entities) commands.entity(m).insert(engine::render::RenderLayers::layer(2));
            // Action 1 plays once without looping; the loop at the end of this function then
            // changes to action 0, which repeats.
            a.action = 1;
            a.speed = FACE_SPEED;
            a.looping = false;
            commands.entity(e).insert(std::move(a));
        }
    }
    for (auto [e, face, animated] : faces)
        if (face.class_ == c && animated.read().action == 1 && animated.read().finished())
            change_action(*animated, 0, FACE_SPEED, true);
}

// Runs after select_scene in the chain. Without a camera or a viewport height the plates keep
// their last place.
void place_plates(SceneCams cameras, Query<const engine::render::GlobalTransform> anchors, PlateNodes plates) {
    auto cam = cameras.try_single();
    if (!cam) return;
    const auto& [camera, at] = *cam;
    const glm::vec2 size = camera.logical_viewport_size();
    if (size.y <= 0) return;
    // Plate units are defined for a screen 480 high, so a viewport 960 high gives 2.
    const float scale = size.y / 480.0f;
    using engine::ui::Val;
    for (auto [text, node, font, computed] : plates) {
        // The followed figure may have no transform to look up, and then the plate is left where
        // it is.
        const engine::render::GlobalTransform* g = anchors.try_get(text.follow);
        if (!g) continue;
        // Up is the map's z, the engine's y.
        const auto screen = engine::render::world_to_viewport(camera.computed_projection, at.matrix, size,
                                                              g->translation() + glm::vec3(0, text.height, 0));
        if (!screen) continue;
        // At a viewport height of 960 this is 4.6 * 2 * 2 = 18.4 pixels.
        const float px = text.size * PLATE_UNIT * scale;
        if (font.read().font_size != px) font->font_size = px;
        // Without a computed node the width counts as 0 and the text starts at the centre; once
        // the width is known, half of it is taken off to centre the line.
        const float width = computed ? computed->size.x : 0.0f;
        const Val left = Val::px(std::round(screen->x + text.offset.x * PLATE_UNIT * scale - width / 2));
        const Val top = Val::px(std::round(screen->y + text.offset.y * PLATE_UNIT * scale));
        const engine::ui::Node& n = node.read();
        // Rounding to whole pixels and comparing first means a plate that has not moved is not
        // written again.
        if (n.left != left || n.top != top) {
            node->left = left;
            node->top = top;
        }
    }
}

}  // namespace login
