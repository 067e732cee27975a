// The ground marks (pings::draw): every ping and pin of the current map as seven glowing,
// animated layers draped on the terrain, tinted with the sender's party colour, with a name
// tag over it. Index:
//   [SECTION] The look table
//   [SECTION] Curves and fades
//   [SECTION] Shapes
//   [SECTION] The screen
//   [SECTION] Drawing
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/gtc/quaternion.hpp>

#include "engine/base/num.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "pings/systems.hpp"
#include "vocab/hud/screen.hpp"
#include "vorn/files.hpp"

namespace pings {

namespace eui = engine::ui;
using engine::render::Mesh;
using engine::render::Visibility;

// [SECTION] The look table

// clang-format off
const std::array<Layer, LAYERS> LOOK{{
    {Shape::Ground, 0,   "Effect/Magic_Ground1.OZJ",       Curve::A, 240, 0.1f, 0.35f},  // 0
    {Shape::Ground, 0,   "Effect/empact01.OZJ",            Curve::B, 220, 0.3f, 1.0f},   // 1
    {Shape::Ground, 0,   "Effect/cursorpin02.OZJ",         Curve::C, 170, 0.5f, 0.9f},   // 2
    {Shape::Ground, 0,   "Effect/ring_of_gradation.OZJ",   Curve::D, 200, 0.4f, 0.9f},   // 3
    {Shape::Beam,   210, "Effect/lightmarks.ozj",          Curve::E, 60,  0.3f, 0.55f},  // 4
    {Shape::Beam,   220, "Effect/pin_lights.OZJ",          Curve::E, 55,  0.5f, 1.0f},   // 5
    {Shape::Flare,  0,   "Effect/shiny05.OZJ",             Curve::F, 55,  0.4f, 1.0f},   // 6
}};
// clang-format on
static_assert(LOOK.size() == 7, "seven layers to a mark");

// [SECTION] Curves and fades

Pose animate(Curve curve, float t) {
    // Each Pose holds scale, spin in radians, alpha and lift. Curves A, C, E and F grow from the
    // mark's first moment and then hold their size, C and F with an 8 % pulse on top; the clamp on
    // t ends the growth while the spin runs on.
    switch (curve) {
        case Curve::A: return {ease_out(clamp01(t / 0.3f)), 0.2f * t, 1, 0};
        case Curve::B: {
            // w runs from -1 to 0 over 0.35 s. The cubic gives 1 - 2.7 + 1.7 = 0 at the start and
            // 1 at the end, and passes about 1.1 near t = 0.2, so the layer pops past its size and
            // settles back.
            const float w = clamp01(t / 0.35f) - 1;
            return {1 + 2.7f * w * w * w + 1.7f * w * w, 0.7f * t, 1, 0};
        }
        case Curve::C: return {(1 + 0.08f * std::sin(4 * t)) * ease_out(clamp01(4 * t)), -0.5f * t, 1, 0};
        case Curve::D: {
            // The ring plays once, for 0.6 s. After that the zero scale makes ground_mesh return
            // an empty mesh and layers_now hides the layer. The negated test also takes a NaN time
            // this way.
            if (!(t < 0.6f)) return {0, 0, 0, 0};
            const float v = t / 0.6f;
            // At t = 0.3, v is 0.5: scale 1.2 and alpha 0.25. The ring widens from 0.2 to 2.2
            // times its size while it fades out.
            return {2 * v + 0.2f, 0, (1 - v) * (1 - v), 0};
        }
        case Curve::E: return {ease_out(clamp01(4 * t)), 0, 1, 0};
        case Curve::F:
            return {(1 + 0.08f * std::sin(5 * t)) * ease_out(clamp01(t / 0.3f)), 0.8f * t, 1,
                    220 * ease_out(clamp01(4 * t))};
    }
    // Reached only by a value outside the enum's cases.
    return {};
}

// Alpha of the whole mark at age t in seconds; layers_now multiplies it with each layer's own
// opacity and the curve's alpha.
float mark_alpha(bool pin, float t) {
    float a = 0;
    // A pin holds 0.85 until five seconds before PIN_LIFE, then falls in a straight line to 0:
    // with 2 s left it is 0.85 * 0.4 = 0.34.
    if (pin) a = 0.85f * clamp01((PIN_LIFE - t) / 5);
    else if (t < 1) a = 1 - 0.4f * (3 * t - std::floor(3 * t));
    else a = clamp01((PING_LIFE - t) / 3);
    // A short fade-in over the first 0.12 s, laid over both kinds so that a mark does not snap
    // into view.
    return a * ease_out(clamp01(t / 0.12f));
}

// Mixes the party colour towards white in linear light, which is what Color::linear in
// layer_material expects. A whiteness of 0 keeps the colour and 1 gives white; a channel of 0.2 at
// 0.5 becomes 0.6.
glm::vec3 layer_colour(const Rgb& party, float whiteness) {
    const glm::vec4 c = engine::render::Color::srgb8(party.r, party.g, party.b).to_linear();
    return glm::vec3(c) + (glm::vec3(1) - glm::vec3(c)) * whiteness;
}

// [SECTION] Shapes

Mesh ground_mesh(glm::vec2 c, float r, float spin, const aim_touch::Height& height) {
    // r is half the side of the square, not the full size. Below 1, or for NaN, the mesh stays
    // empty, which also keeps the division by 2r away from zero; the caller reads empty positions
    // as "hide this layer".
    Mesh m;
    if (!(r >= 1)) return m;
    const float cs = std::cos(spin), sn = std::sin(spin);
    const auto turn = [&](glm::vec2 o) { return glm::vec2(o.x * cs - o.y * sn, o.x * sn + o.y * cs); };
    const std::array<glm::vec2, 4> corners{c + turn({-r, -r}), c + turn({r, -r}), c + turn({r, r}), c + turn({-r, r})};
    aim_touch::Mesh2 d;
    // Raises the draped square a little off the terrain, so that the two surfaces do not fight for
    // the same depth.
    d.lift = 6;
    d.poly(corners, height);
    m.positions.reserve(d.positions.size());
    m.uv0.reserve(d.positions.size());
    for (const auto& p : d.positions) {
        m.positions.emplace_back(p[0], p[1], p[2]);
        // The texture coordinate comes from the position of each vertex, not from the corner
        // order, so it holds for however many vertices poly yields.
        const glm::vec2 o(p[0] - c.x, p[1] - c.y);
        // Turned back by the spin, so the texture turns with the square.
        const glm::vec2 back(o.x * cs + o.y * sn, -o.x * sn + o.y * cs);
        // Maps -r..r to 0..1: with r = 120, an offset of 120 gives 120 / 240 + 0.5 = 1.
        m.uv0.push_back(back / (2 * r) + 0.5f);
    }
    m.indices = std::move(d.indices);
    return m;
}

// Two upright quads crossing at the mark's centre, one along x and one along y, so the beam has
// width from any side. g is the ground height and top an absolute height, not a length.
Mesh beam_mesh(glm::vec2 c, float g, float size, float top) {
    Mesh m;
    const float h = size / 2;
    m.positions = {{c.x - h, c.y, g}, {c.x + h, c.y, g}, {c.x + h, c.y, top}, {c.x - h, c.y, top},
                   {c.x, c.y - h, g}, {c.x, c.y + h, g}, {c.x, c.y + h, top}, {c.x, c.y - h, top}};
    m.uv0 = {{0, 1}, {1, 1}, {1, 0}, {0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}};
    // Vertex alpha is 1 at the foot and 0 at the top, so the beam dissolves upwards. The order
    // must follow that of the positions: two foot vertices, then two top ones, for each quad.
    m.colors = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 0}, {1, 1, 1, 0}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 0}, {1, 1, 1, 0}};
    m.indices = std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    return m;
}

// A unit square around the origin. Size, spin and facing come from the entity's transform in
// layers_now, so this mesh is built once and never rebuilt there, unlike the ground and beam
// meshes.
Mesh flare_mesh() {
    Mesh m;
    m.positions = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    m.uv0 = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    m.indices = std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3};
    return m;
}

long tiles_between(glm::ivec2 hero, glm::ivec2 mark) {
    // Converted to double before subtracting, so that far apart tiles cannot overflow an int. Hero
    // (10, 10) and mark (13, 14) give 5.
    const double dx = double(mark.x) - double(hero.x), dy = double(mark.y) - double(hero.y);
    return num::saturate<long>(std::round(std::sqrt(dx * dx + dy * dy)));
}

// [SECTION] The screen

std::int32_t at_ms(float at) { return num::saturate<std::int32_t>(at * 1000.0f); }

// Projects into the logical size of the window. It reads the height through the window pointer, so
// a View must not outlive the frame's window query.
std::optional<glm::vec2> View::project(glm::vec3 p) const {
    return engine::render::world_to_viewport(proj, cam, {w, window->height()}, p);
}

std::optional<View> view_of(const PrimaryWindow& windows, const std::optional<Res<hud::Display>>& display,
                            const Cams& cams) {
    const engine::window::Window* win = nullptr;
    // With several windows in the query the last one wins; world_click picks its window in the
    // same way.
    for (const engine::window::Window& w : windows) win = &w;
    const auto cam = cams.try_single();
    // A minimised window can have zero size, and no projection can be made for that. Callers must
    // cope with an empty view: the layers still animate, but the flare keeps its old transform and
    // the tags are hidden.
    if (!win || !cam || !(win->width() > 0) || !(win->height() > 0)) return std::nullopt;
    const auto& [ct, proj] = *cam;
    const hud::Transform bottom = hud::bottom(*win, display ? **display : hud::Display{});
    View v;
    v.window = win;
    v.s = bottom.scale;
    v.w = win->width();
    // The window y of the HUD point (0, 430). place_tag takes it as the lower edge of the visible
    // world and hides the tag of a mark whose ground point falls below it.
    v.b = bottom.to_window({0, 430}).y;
    v.proj = proj.matrix({win->width(), win->height()});
    v.cam = ct.matrix();
    v.cam_rotation = ct.rotation;
    return v;
}

// [SECTION] Drawing

namespace {

engine::render::Color srgb(const Rgb& c, float a) {
    return engine::render::Color::srgb(float(c.r) / 255.0f, float(c.g) / 255.0f, float(c.b) / 255.0f, a);
}

// The tag's look for the HUD scale and party colour.
struct TagStyle {
    float font = 10, pad_x = 3, pad_y = 1;
    engine::render::Color text, border;
};
TagStyle tag_style(float s, const Rgb& party) {
    const glm::vec4 c = engine::render::Color::srgb8(party.r, party.g, party.b).to_linear();
    // Padding is rounded to whole pixels to keep the tag's edges crisp. The text is 45 % party
    // colour on a base of 0.55 per linear channel, so even a black party colour yields a readable
    // grey; the border keeps the pure colour.
    return {10 * s, std::round(3 * s), std::round(s),
            engine::render::Color::linear(0.45f * c.r + 0.55f, 0.45f * c.g + 0.55f, 0.45f * c.b + 0.55f),
            srgb(party, 0.9f)};
}

// Positioned absolutely, because place_tag moves the tag by its left and top each frame. The
// border stays one pixel at any HUD scale.
eui::Node tag_node(const TagStyle& st) {
    eui::Node n = eui::Node::absolute();
    n.padding = eui::UiRect::axes(eui::Val::px(st.pad_x), eui::Val::px(st.pad_y));
    n.border = eui::UiRect::all(eui::Val::px(1));
    return n;
}

template <class T>
void set(Mut<T>& at, const T& value) {
    // Compares through read() and takes write access only on a difference, so a component that
    // stays the same is not marked as changed every frame.
    if (!(at.read() == value)) *at = value;
}

// Tiles are 100 world units wide: tile 12 has its centre at 1250.
glm::vec2 centre_of(const Mark& m) { return {(float(m.x) + 0.5f) * 100, (float(m.y) + 0.5f) * 100}; }

bool matches(const WorldMark& w, const Mark& m) {
    // The identity of a mark: sender, time in whole milliseconds and tile. Time is compared as the
    // integer that spawn_mark stored through the same at_ms, not as a float. A sender who marks
    // the same tile again later gets a new time, so draw replaces the old entities.
    return w.who == m.who && w.at_ms == at_ms(m.at) && w.x == m.x && w.y == m.y;
}

engine::render::StandardMaterial layer_material(const Layer& l, const Rgb& party,
                                                std::optional<engine::asset::Handle<engine::render::Image>> texture) {
    engine::render::StandardMaterial m;
    const glm::vec3 c = layer_colour(party, l.whiteness);
    // Starts at alpha 0; layers_now writes the real alpha into the stored material. Each layer of
    // each mark needs its own material for that, since marks of different ages fade separately.
    m.base_color = engine::render::Color::linear(c.r, c.g, c.b, 0);
    m.base_color_texture = texture;
    m.unlit = true;
    m.double_sided = true;
    // The beam's quads are seen from both sides, so no face may be culled.
    m.cull_mode = std::nullopt;
    m.fog_enabled = false;
    m.alpha_mode = engine::render::AlphaMode::Add;
    return m;
}

// Despawns the mark's entities and lets its meshes and materials go.
void despawn_mark(Commands& commands, assets::Loader& loader, Entity e, const WorldMark& w) {
    // The layers hang under the map's root and the label stands alone, so despawning the mark's
    // entity would not take them along. Each is despawned by hand, and its mesh and material are
    // removed from the stores.
    for (const LayerPart& l : w.layers) {
        commands.entity(l.entity).despawn();
        (void)loader.meshes.remove(l.mesh);
        (void)loader.materials.remove(l.material);
    }
    commands.entity(w.label).despawn();
    commands.entity(e).despawn();
}

// What one frame of a mark works with.
struct Frame {
    float now = 0;
    // Borrowed from draw's resources for one call; a Frame must not be kept.
    const world::Map* map = nullptr;
    std::optional<View> view;
    glm::ivec2 hero{0};
};

// One layer's state this frame: its mesh rebuilt and its material's alpha set in the stores;
// whether it shows, and the flare's transform.
struct LayerNow {
    bool visible = false;
    // Set only for the flare, and only when there is a view. The other shapes carry world
    // positions in their vertices and keep the identity transform from spawn_mark.
    std::optional<engine::render::Transform> transform;
};
std::array<LayerNow, LAYERS> layers_now(const Frame& f, const WorldMark& w, const Mark& m, assets::Loader& loader,
                                        float alpha, glm::vec2 c, float g) {
    std::array<LayerNow, LAYERS> out{};
    // Age in seconds. Everything below follows from it alone, so no animation state is kept
    // between frames.
    const float t = f.now - m.at;
    const aim_touch::Height height = [map = f.map](float x, float y) { return map->terrain.height_at(x, y); };
    for (std::size_t i = 0; i < LAYERS && i < w.layers.size(); ++i) {
        const Layer& l = LOOK[i];
        const Pose pose = animate(l.curve, t);
        bool empty = false;
        if (l.shape == Shape::Ground) {
            // Size is the full side, ground_mesh wants half: 240 at scale 1 gives 120. Rebuilt
            // each frame, because a turning or growing square lies over different ground.
            Mesh mesh = ground_mesh(c, l.size * pose.scale / 2, pose.spin, height);
            empty = mesh.positions.empty();
            if (Mesh* at = loader.meshes.try_get_mut(w.layers[i].mesh)) *at = std::move(mesh);
        } else if (l.shape == Shape::Beam) {
            if (Mesh* at = loader.meshes.try_get_mut(w.layers[i].mesh))
                *at = beam_mesh(c, g, l.size, g + l.height * pose.scale);
        } else if (f.view) {
            engine::render::Transform tr;
            tr.translation = {c.x, c.y, g + pose.lift};
            tr.scale = glm::vec3(std::max(l.size * pose.scale, 0.01f));
            // The spin is applied first, around the quad's own z axis, and the camera's rotation
            // after it, so the flare turns in the screen plane. Swapping the factors would tilt it
            // away from the camera.
            tr.rotation = f.view->cam_rotation * glm::angleAxis(pose.spin, glm::vec3(0, 0, 1));
            out[i].transform = tr;
        }
        // For example 0.85 for a settled pin, times an opacity of 0.9, times a curve alpha of 1,
        // is 0.765. The material is fetched for writing only if this value has changed.
        const float a = alpha * l.opacity * pose.alpha;
        if (const auto* mat = loader.materials.try_get(w.layers[i].material); mat && mat->base_color.a != a)
            loader.materials.get_mut(w.layers[i].material).base_color.a = a;
        out[i].visible = a > 0.01f && !empty;
    }
    return out;
}

void apply_layers(const WorldMark& w, const std::array<LayerNow, LAYERS>& now, Layers& layers) {
    for (std::size_t i = 0; i < LAYERS && i < w.layers.size(); ++i) {
        // A layer whose entity is not in the query is skipped, and the others still get their
        // state.
        auto got = layers.try_get(w.layers[i].entity);
        if (!got) continue;
        auto& [transform, vis] = *got;
        if (now[i].transform) set(transform, *now[i].transform);
        set(vis, now[i].visible ? Visibility::Visible : Visibility::Hidden);
    }
}

// A new mark's entities, drawn as they stand at its age from the first frame.
void spawn_mark(Commands& commands, assets::Loader& loader, const Frame& f, const Mark& m, std::size_t slot) {
    const Rgb party = party_colour(slot);
    WorldMark w{m.who, at_ms(m.at), {}, {}, m.x, m.y};
    for (const Layer& l : LOOK) {
        std::optional<engine::asset::Handle<engine::render::Image>> texture;
        if (auto t = loader.load(vorn::data_dir() / l.texture, true)) texture = t->image;
        else engine::log::debug("pings: no texture {}: that layer draws untextured", text::debug(l.texture));
        // Ground and beam layers start with an empty mesh that layers_now fills below, so their
        // handles must be in w.layers before that call. The entity ids are placeholders until the
        // spawn loop.
        const auto mesh = loader.meshes.add(l.shape == Shape::Flare ? flare_mesh() : Mesh{});
        const auto material = loader.materials.add(layer_material(l, party, texture));
        w.layers.push_back({Entity{}, mesh, material});
    }
    const glm::vec2 c = centre_of(m);
    const float g = f.map->terrain.height_at(c.x, c.y);
    // Uses the mark's true age, so one that comes into the list late, say after a map change,
    // joins its animation midway and does not play its entrance again.
    const auto now = layers_now(f, w, m, loader, mark_alpha(m.pin, f.now - m.at), c, g);
    for (std::size_t i = 0; i < LAYERS; ++i)
        w.layers[i].entity = commands
                                 .spawn(engine::render::Mesh3d{w.layers[i].mesh},
                                        engine::render::MeshMaterial3d{w.layers[i].material},
                                        now[i].transform.value_or(engine::render::Transform{}),
                                        now[i].visible ? Visibility::Visible : Visibility::Hidden,
                                        engine::render::NoFrustumCulling{}, MarkLayer{}, engine::ecs::ChildOf{f.map->root})
                                 .id();
    const TagStyle st = tag_style(f.view ? f.view->s : 1.0f, party);
    // Spawned hidden, with the bare name and no position. place_tag first handles it in a later
    // frame, once the layout has given it a size.
    w.label = commands
                  .spawn(tag_node(st), eui::Text{m.who}, eui::TextFont{{}, st.font, eui::LineHeight::relative(1.0f)},
                         eui::TextColor{st.text}, eui::BackgroundColor{engine::render::Color::linear(0.04f, 0.03f, 0.02f, 0.82f)},
                         eui::BorderColor::all(st.border), Visibility::Hidden, eui::Pickable::ignore(), eui::ComputedNode{}, MarkTag{})
                  .id();
    engine::log::info("pings: drawing {} of {} at ({}, {}) (slot {})", m.pin ? "pin" : "ping", text::debug(m.who), m.x,
                      m.y, slot);
    // Last, because only now does w hold the ids of all layers and of the label; despawn_mark and
    // reset depend on them.
    commands.spawn(std::move(w));
}

void place_tag(const Frame& f, const WorldMark& w, const Mark& m, std::size_t slot, float alpha, glm::vec2 c, float g,
               Tags& tags) {
    auto got = tags.try_get(w.label);
    if (!got) return;
    auto& [node, text, font, colour, border, vis, computed] = *got;
    // A pin's tag also shows the hero's distance in tiles, so its text follows the hero's walk; a
    // ping shows the name alone.
    const std::string want = m.pin ? fmt::format("{} {}m", m.who, tiles_between(f.hero, {m.x, m.y})) : m.who;
    if (text.read().text != want) text->text = want;
    if (!f.view) return set(vis, Visibility::Hidden);
    const View& v = *f.view;
    const TagStyle st = tag_style(v.s, party_colour(slot));
    if (font.read().font_size != st.font) font->font_size = st.font;
    set(colour, eui::TextColor{st.text});
    set(border, eui::BorderColor::all(st.border));
    const float t = f.now - m.at;
    const auto ground = v.project({c.x, c.y, g + 8});
    // The tag rises with the beams, up to 250 units above the ground point in the first quarter
    // second.
    const auto anchor = v.project({c.x, c.y, g + 8 + 250 * ease_out(clamp01(4 * t))});
    const glm::vec2 size = computed.size;
    // The ground point decides whether the tag shows, not the raised anchor. A mark whose foot is
    // off screen or under the HUD line has no tag, even if its top would be in view.
    const bool out = !ground || !(ground->x >= 0 && ground->x <= v.w && ground->y >= 0 && ground->y <= v.b);
    // The size is zero until the tag has been laid out, and without it the tag cannot be centred.
    if (out || !anchor || !(alpha > 0.05f) || !(size.x > 0) || !(size.y > 0)) return set(vis, Visibility::Hidden);
    eui::Node n = node.read();
    n.padding = eui::UiRect::axes(eui::Val::px(st.pad_x), eui::Val::px(st.pad_y));
    // Centred on the anchor and kept inside the window: at width 800, a 100 pixel tag with its
    // anchor at 790 lands on 700, not 740. The inner max keeps the upper bound from dropping below
    // 0 when the tag is wider than the window, which std::clamp does not allow.
    n.left = eui::Val::px(std::round(std::clamp(anchor->x - size.x / 2, 0.0f, std::max(v.w - size.x, 0.0f))));
    n.top = eui::Val::px(std::round(anchor->y - 10 * v.s - size.y / 2));
    set(node, n);
    set(vis, Visibility::Visible);
}

}  // namespace

// Reconciles the entities with the list of marks to show: entities without a mark go, matched ones
// are updated, and marks still without entities are spawned at the end. Marks are thus changed
// only in the list, and the scene follows.
void draw(Commands commands, Scene scene, assets::Loader loader, MarksQuery shown, Layers layers, Tags tags) {
    Frame f;
    f.now = scene.clock->elapsed_secs();
    f.map = &*scene.map;
    f.view = view_of(scene.windows, scene.display, scene.cams);
    if (const auto h = scene.hero.try_single()) f.hero = {h->tile.x, h->tile.y};
    const std::string own = scene.stats ? (*scene.stats)->name : std::string();
    const std::vector<std::string> members = names_of(scene.party);
    const auto list = scene.marks->shown(f.map->number, f.now, members, own);
    std::vector<bool> have(list.size(), false);
    for (auto [e, w] : shown) {
        std::size_t i = 0;
        while (i < list.size() && !matches(w, list[i].first)) ++i;
        if (i == list.size()) {
            despawn_mark(commands, loader, e, w);
            continue;
        }
        // Notes that this mark has entities, so the last loop does not spawn it a second time.
        have[i] = true;
        const Mark& m = list[i].first;
        const float alpha = mark_alpha(m.pin, f.now - m.at);
        const glm::vec2 c = centre_of(m);
        const float g = f.map->terrain.height_at(c.x, c.y);
        apply_layers(w, layers_now(f, w, m, loader, alpha, c, g), layers);
        place_tag(f, w, m, list[i].second, alpha, c, g, tags);
    }
    for (std::size_t i = 0; i < list.size(); ++i)
        if (!have[i]) spawn_mark(commands, loader, f, list[i].first, list[i].second);
}

void reset(Commands commands, ResMut<Marks> marks, Query<Entity, const WorldMark> ground,
           Query<Entity, const EdgeArrow> edge, ResMut<assets::Meshes> meshes, ResMut<assets::Materials> materials) {
    *marks = Marks{};
    // The same clean-up as despawn_mark, on the bare stores because this system has no loader. The
    // meshes and materials must go here too, since the handles are lost with the WorldMark.
    for (auto [e, w] : ground) {
        for (const LayerPart& l : w.layers) {
            commands.entity(l.entity).despawn();
            (void)meshes->remove(l.mesh);
            (void)materials->remove(l.material);
        }
        commands.entity(w.label).despawn();
        commands.entity(e).despawn();
    }
    for (auto [e, a] : edge) {
        commands.entity(a.label).despawn();
        commands.entity(e).despawn();
    }
}

}  // namespace pings
