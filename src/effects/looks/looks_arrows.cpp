// effects::arrow_looks: every arrow in flight gets its model (spun about its own axis, lit by
// the ground under it), its launch ribbons, sounds and the great reign bolt's sparks when it is
// first seen; then, every effect tick, its ribbons are driven and its flight sprites pushed
// (looks_arrow_sprites.cpp). Also the shared helpers of the looks.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "effects/looks/looks.hpp"
#include "effects/engine/joints/joints.hpp"
#include "effects/engine/poses.hpp"
#include "engine/log/log.hpp"

namespace effects {

using namespace engine::ecs;
using engine::render::Transform;
namespace log = engine::log;

// [SECTION] Shared

bool enhanced(const menu::Menu* menu) { return menu ? menu->enhanced_effects : menu::Menu{}.enhanced_effects; }

// HERO is answered from the argument and is not looked up among the actors, so it is empty when
// there is no hero. Other ids give an empty result when the actors are missing or do not know the
// id.
std::optional<Entity> object_entity(std::uint16_t id, std::optional<Entity> hero, const actors::Actors* actors) {
    if (id == HERO) return hero;
    return actors ? actors->try_get(id) : std::nullopt;
}

// [SECTION] Tables

namespace {

constexpr std::string_view CELESTIAL = "Skill/ArrowHoly";

struct KindPath {
    ArrowKind kind;
    std::string_view path;
};
// Paths are compared whole, extension included, and the celestial entry has none. A new kind needs
// a row here, its case in flight_sprites and, if it has a ribbon, one in launch_ribbons.
constexpr KindPath KIND_PATHS[] = {
    {ArrowKind::Celestial, CELESTIAL},
    {ArrowKind::GreatReign, "Skill/Carow.bmd"},
    {ArrowKind::Divine, "Skill/kcross.bmd"},
    {ArrowKind::Lace, "Skill/LaceArrow.bmd"},
    {ArrowKind::Wave, "Skill/CW_Bow_Skill.bmd"},
    {ArrowKind::Double, "Skill/ArrowDouble01.bmd"},
    {ArrowKind::Nature, "Skill/ArrowNature01.bmd"},
    {ArrowKind::Wing, "Skill/ArrowWing01.bmd"},
    {ArrowKind::Bomb, "Skill/ArrowBomb01.bmd"},
    {ArrowKind::Spark, "Skill/Arrow_Spark.bmd"},
};
static_assert(std::size(KIND_PATHS) == 10, "ten named kinds; every other path is plain");

constexpr glm::vec3 UP{0, 0, 1}, AHEAD{0, 1, 0};

}  // namespace

// Exact, case-sensitive match; an unlisted path is Plain. It runs again on each tick, so the kind
// is not stored on the arrow.
ArrowKind arrow_kind(std::string_view model) {
    for (const KindPath& k : KIND_PATHS)
        if (k.path == model) return k.kind;
    return ArrowKind::Plain;
}

// The last row of the table is the fallback for unknown paths and must stay last. Rows with an
// empty path are skipped, so an empty argument ends at the fallback as well.
const ArrowModelRow& arrow_model_row(std::string_view path) {
    for (const ArrowModelRow& r : ARROW_MODELS)
        if (!r.path.empty() && r.path == path) return r;
    return ARROW_MODELS[std::size(ARROW_MODELS) - 1];
}

// Accepts whatever starts with Skill/Arrow, listed above or not, plus the four named models that
// lack that prefix. A named kind with yet another prefix has to be added here too.
bool arrow_model(std::string_view path) {
    if (path.size() >= 11 && path.starts_with("Skill/Arrow")) return true;
    return path == "Skill/Carow.bmd" || path == "Skill/kcross.bmd" || path == "Skill/LaceArrow.bmd" ||
           path == "Skill/CW_Bow_Skill.bmd";
}

// The Keeps value decides what launch does with the ribbon's id: Trail and Core are stored on the
// arrow and driven each tick. Kinds without a case, such as Wing, Bomb and Plain, have no ribbon.
std::vector<LaunchRibbon> launch_ribbons(ArrowKind kind, bool enh) {
    constexpr std::string_view FLARE02 = "Effect/Flare02.OZJ";
    switch (kind) {
    case ArrowKind::Celestial:
        return {{Keeps::Nothing, "Effect/Flare.OZJ", 15, 30, {0.2f, 0.2f, 1.0f}, UP, false, Blend::Add}};
    case ArrowKind::Lace: return {{Keeps::Trail, FLARE02, 16, 40, {0.6f, 0.2f, 0.8f}, AHEAD, false, Blend::Screen}};
    case ArrowKind::Nature:
        if (!enh) return {{Keeps::Trail, FLARE02, 16, 30, {0.6f, 0.75f, 0.3f}, AHEAD, true, Blend::Add}};
        // The enhanced look lays a narrow bright core over a wider trail; both follow the arrow's
        // position.
        return {{Keeps::Trail, FLARE02, 16, 40, {0.55f, 0.8f, 0.3f}, AHEAD, true, Blend::Add},
                {Keeps::Core, FLARE02, 16, 12, {0.9f, 1.0f, 0.7f}, AHEAD, true, Blend::Add}};
    case ArrowKind::Wave: return {{Keeps::Trail, FLARE02, 16, 50, {0.4f, 0.9f, 0.5f}, AHEAD, false, Blend::Add}};
    case ArrowKind::Spark: return {{Keeps::Trail, FLARE02, 16, 50, {1.0f, 1.0f, 0.2f}, AHEAD, false, Blend::Add}};
    case ArrowKind::GreatReign:
    case ArrowKind::Divine:
    case ArrowKind::Double:
        // These three kinds share one ribbon, which tapers only in the enhanced look.
        return {{Keeps::Trail, "Effect/JointLaser01.OZJ", 10, 100, {1, 1, 1}, AHEAD, enh, Blend::Add}};
    default: return {};
    }
}

// Returns the total fade and the factor of one step. Up to age 26 both are 1; at age 28 they are
// 0.694 (0.8333 squared) and 0.8333.
std::pair<float, float> ribbon_fade(float age) {
    const float d = std::max(age - 26.0f, 0.0f);
    return {std::pow(0.8333333f, d), d == 0 ? 1.0f : 0.8333333f};
}

// dir gives the ground part and climb the vertical part. The result has unit length, which callers
// rely on when scaling it by a distance or speed; a zero vector falls back to (0, -1, 0).
glm::vec3 flight_dir(const combat::Arrow& a) {
    return normalize_or(glm::vec3(a.dir.x, a.dir.y, a.climb), glm::vec3(0, -1, 0));
}

// [SECTION] Launch

namespace {

glm::quat about_y(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

// A launch ribbon at `head`, driven by the arrow from the next tick on.
std::uint32_t push_ribbon(Scene& scene, const LaunchRibbon& r, glm::vec3 head) {
    J j = make_joint(jk::Driven{}, r.texture, head, r.dir, 2, r.width, r.points);
    j.colour = r.colour;
    j.taper = r.taper;
    j.blend = r.blend;
    // When the scene hands back no id, 0 is returned and callers store it like any other.
    return scene.add_joint(j).value_or(0);
}

void launch_celestial(Fxs& fxs, Roll& roll, ArrowLocals& locals, Entity e, glm::vec3 at,
                      MessageWriter<audio::SfxAt>& sounds) {
    // Taking the first element relies on the Celestial case returning at least one ribbon. That
    // case does not look at the enhanced flag, so false is enough.
    const LaunchRibbon r = launch_ribbons(ArrowKind::Celestial, false)[0];
    // The countdown of 30 and the launch point feed celestial_step, which blends from this point
    // to the moving arrow.
    Celestial c{30, at, {}};
    for (int i = 0; i < 4; ++i) {
        const std::uint32_t id = push_ribbon(fxs.scene, r, at);
        // A whole-number phase per ribbon, cut down from the roll: 0.5 gives 1500. Its parity
        // picks the direction in which celestial_step turns the ribbon.
        c.ribbons.emplace_back(id, std::int32_t(3000 * roll.draw()));
    }
    // Having an entry here is what marks the arrow as celestial in the tick loop; arrow_looks
    // erases it when the arrow is removed.
    locals.celestial[e] = std::move(c);
    sounds.write(audio::SfxAt{"Sound/eMeteorite.wav", at});
    log::info("effects: celestial arrow flies");
}

// The sparks of a great reign bolt off its shooter's bow, once per shooter and frame.
void reign_sparks_of(Fxs& fxs, Roll& roll, ArrowLocals& locals, const Shooters& shooters, const combat::Arrow& a) {
    // The list is cleared at the start of each arrow_looks run, so several bolts fired by one
    // shooter in a frame give one burst.
    if (std::ranges::find(locals.served, a.shooter) != locals.served.end()) return;
    auto owner = shooters.try_get(a.shooter);
    if (!owner) return;
    const auto& [transform, animated, player, actor] = *owner;
    if (!player && !(actor && actor->look)) return;
    // Marked as served only after the checks above, so a shooter that fails them is tried again
    // with its next bolt.
    locals.served.push_back(a.shooter);
    const glm::vec3 p = bone(animated, transform, 33, {0, 10, -130});
    reign_sparks(fxs.scene, roll, p, flight_dir(a));
    log::info("effects: great reign crossbow sparks off the bow");
}

std::optional<Entity> spawn_model(Fxs& fxs, const combat::Arrow& a, glm::vec3 at, const ArrowModelRow& row,
                                  glm::quat start) {
    Transform t = Transform::from_translation(at);
    t.rotation = start;
    t.scale = glm::vec3(row.scale);
    // Rows marked as playing take this path, which uses the row's scale but not its light,
    // brightness or colour; those apply to still models below.
    if (row.playing) return fxs.model_playing(a.model, t, a.look_option, glm::vec3(0.0f), true, 1.0f, 1.0f);
    StillLook look;
    look.blend_mesh = a.look_option;
    look.light_add = row.light_add;
    look.alpha = row.brightness;
    look.tint = row.colour;
    return fxs.still_with(a.model, t, look);
}

void launch(Fxs& fxs, Roll& roll, ArrowLocals& locals, const Shooters& shooters, bool enh, Entity e,
            const Transform& transform, const combat::Arrow& a, MessageWriter<audio::SfxAt>& sounds) {
    const ArrowKind kind = arrow_kind(a.model);
    const glm::vec3 at = transform.translation;
    // The celestial arrow leaves here, so it gets no model and its ribbons are kept in the locals
    // instead of on the entity.
    if (kind == ArrowKind::Celestial) return launch_celestial(fxs, roll, locals, e, at, sounds);
    if (kind == ArrowKind::GreatReign) reign_sparks_of(fxs, roll, locals, shooters, a);
    const ArrowModelRow& row = arrow_model_row(a.model);
    // Some rows start at a roll angle taken from the entity index, so neighbouring arrows differ:
    // index 370 starts at 10 degrees.
    const glm::quat start = row.by_id ? about_y(float(e.index % 360)) : glm::quat(1, 0, 0, 0);
    if (const auto model = spawn_model(fxs, a, at, row, start)) {
        // The model was spawned at its world position. Once it is a child of the arrow, that
        // position would be added on top of the parent's, so it is replaced by a transform with
        // rotation and scale but no offset.
        Transform local = Transform::from_rotation(start);
        local.scale = glm::vec3(row.scale);
        auto m = fxs.commands.entity(*model);
        m.insert(ChildOf{e});
        m.insert(local);
        m.insert(Spin{row.spin});
        // Divine bolts start faint; model_tick counts the ramp up.
        if (kind == ArrowKind::Divine) m.insert(Ramp{});
    } else {
        log::warn("effects: arrow {} did not load, it flies unseen", a.model);
    }
    log::debug("effects: arrow {} flies", a.model);
    if (kind == ArrowKind::GreatReign)
        log::info("effects: great reign bolt: sub 13 smoke, band on the bolt{}", enh ? ", ends soft (enhanced)" : "");
    if (kind == ArrowKind::Nature)
        log::debug("effects: chaos nature arrow: 4 flowers a tick, ribbon{}",
                  enh ? ", bloom head, core ribbon, twinkling sparkles (enhanced)" : "");
    // Ribbons are launched even when the model did not load, so such an arrow still leaves a
    // trace.
    for (const LaunchRibbon& r : launch_ribbons(kind, enh)) {
        const std::uint32_t id = push_ribbon(fxs.scene, r, at);
        if (r.keeps == Keeps::Trail) fxs.commands.entity(e).insert(Trail{id});
        else if (r.keeps == Keeps::Core) fxs.commands.entity(e).insert(Core{id});
    }
}

// [SECTION] Ticks

glm::vec3 capped(glm::vec3 c) { return glm::min(c, glm::vec3(1.0f)); }

// Handles that resolve to no material are skipped. The colour is written as linear values, without
// conversion.
void colour_all(assets::Materials& materials, std::span<const assets::MaterialHandle> list, glm::vec4 c) {
    for (const assets::MaterialHandle& h : list)
        if (engine::render::StandardMaterial* m = materials.try_get_mut(h))
            m->base_color = engine::render::Color::linear(c.r, c.g, c.b, c.a);
}

std::string vec_text(glm::vec3 v) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.r, v.g, v.b); }

// One arrow model as the query gives it.
struct ArrowModel {
    Entity e;
    Mut<Transform>& transform;
    const Spin& spin;
    Mut<Still>& still;
    Mut<Ramp>& ramp;
    const ChildOf* parent;
    Mut<assets::GroundLight>& ground;
};

// Order matters: the ground light and the ramp update the still's light and alpha first, and the
// last block turns both into material colours in the same tick.
void model_tick(Fxs& fxs, Roll& roll, ArrowLocals& locals, const FlyingArrows& flying, ArrowModel model) {
    auto& [e, transform, spin, still, ramp, parent, ground] = model;
    // A negative speed means a new random one each tick, from 30 to 89 degrees. Only those models
    // use a roll, so fixed speeds leave the sequence alone.
    const float speed = spin.speed < 0 ? 30 + 59 * roll.draw() : spin.speed;
    // Multiplying on the right turns the model about its own y axis rather than the parent's.
    // Models with speed 0 are left unwritten.
    if (speed != 0) transform->rotation = transform.read().rotation * about_y(speed);
    if (parent)
        if (auto arrow = flying.try_get(parent->parent)) {
            const glm::vec3 at = std::get<1>(*arrow).translation;
            const glm::vec3 light = fxs.map.light_at(at.x, at.y);
            if (still && still.read().follows_light) {
                // The sum is rebuilt from light_add each tick; adding to the previous light
                // instead would make it grow without end.
                still->light = still.read().light_add + light;
                colour_all(fxs.loader.materials, still.read().plain_materials, glm::vec4(capped(still.read().light), 1));
            }
            if (ground) ground->colour = capped(light);
            // The first tick stores the light as a baseline. Once a channel has moved by more than
            // 0.05, the change is logged and the value emptied. The emptied entry stays in the
            // map, since erasing it would start a new baseline and log again.
            auto it = locals.launch_light.find(e);
            if (it == locals.launch_light.end()) {
                locals.launch_light.emplace(e, light);
            } else if (it->second) {
                const glm::vec3 d = glm::abs(light - *it->second);
                if (std::max({d.r, d.g, d.b}) > 0.05f) {
                    log::info("effects: arrow light follows its flight, {} at launch, {} now", vec_text(*it->second),
                              vec_text(light));
                    it->second.reset();
                }
            }
        }
    if (ramp) {
        const std::uint32_t n = ++ramp->ticks;
        // Ticks 1 to 4 give 0.025 to 0.1, then alpha jumps to 1 at tick 5.
        if (still) still->alpha = n < 5 ? float(n) / 40.0f : 1.0f;
        if (n == 8)
            log::info("effects: divine bolt lit {} by the ground under it (its own light included)",
                      still ? "Some(" + vec_text(still.read().light) + ")" : std::string("None"));
    }
    if (still) {
        const Still& s = still.read();
        const float b = std::max(s.alpha, 0.0f);
        // Dark models keep white and carry brightness in the alpha channel. The others scale their
        // light and stay opaque: a light of 0.8 at brightness 1.5 is capped to 1.
        const glm::vec4 c = s.dark ? glm::vec4(1, 1, 1, std::min(b, 1.0f)) : glm::vec4(capped(s.light * b), 1);
        colour_all(fxs.loader.materials, s.blend_materials, c);
    }
}

// The wave model of the lace arrow and the wave bolt, with the effect that grows and turns it.
void spawn_wave(Fxs& fxs, const WaveSpawn& w) {
    Transform t = Transform::from_translation(w.at);
    // The heading is applied after the model has been tipped by 90 degrees about x; in the other
    // order the tip would follow the world axis, not the arrow.
    t.rotation = w.rotation * glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
    // Starts at no size at all, so the wave is invisible until the effect spawned below grows it.
    t.scale = glm::vec3(0.0f);
    StillLook look;
    look.blend_mesh = 254;
    if (!w.lace) {
        look.light_add = {0, 1, 0.1f};
        look.texture = "Skill/pinkwave.OZJ";
    }
    const auto model = fxs.still_with("Skill/m_waves.bmd", t, look);
    kinds::SpreadingWave k;
    k.growth = 0.01f;
    k.growth_gain = w.lace ? 0.005f : 0.002f;
    k.largest = w.lace ? 1.5f : 2.5f;
    k.divisor = w.lace ? 1.3f : 1.2f;
    // The effect gets the same rotation as the model, so its turning starts from the tipped,
    // headed pose.
    k.base = t.rotation;
    (void)spawn_fx(fxs, k, 15, w.at, glm::vec3(0.0f), std::nullopt, model);
}

}  // namespace

// Runs once per frame: launches new arrows, forgets removed ones, then repeats the tick work for
// each effect tick that has come due. With zero ticks only the first two happen.
void arrow_looks(Res<Clock> clock, Fxs fxs, ArrowIn in, std::optional<Res<menu::Menu>> menu, ResMut<Roll> roll,
                 MessageWriter<audio::SfxAt> sounds, Local<ArrowLocals> locals) {
    ArrowLocals& l = *locals;
    const bool enh = enhanced(menu ? &menu->get() : nullptr);
    l.served.clear();
    for (auto [e, transform, arrow] : in.fresh) launch(fxs, *roll, l, in.shooters, enh, e, transform, arrow, sounds);
    // Comes after the launches, so an arrow that appears and is removed within one frame leaves no
    // celestial entry behind.
    for (const Entity e : in.removed.read()) l.celestial.erase(e);
    ArrowTick t{fxs.scene, *roll, clock->total, enh};
    std::vector<WaveSpawn>& waves = l.waves;
    for (std::uint32_t tick = 0; tick < clock->ticks; ++tick) {
        // Models go before the arrows, so the rolls for random spin are drawn ahead of all flight
        // sprites of that tick.
        for (auto [e, transform, spin, still, ramp, parent, ground] : in.models)
            model_tick(fxs, *roll, l, in.flying, {e, transform, spin, still, ramp, parent, ground});
        // Entries are not removed with their arrows; the whole map is dropped once it passes the
        // limit. Models still in flight then take a new baseline on the next tick.
        if (l.launch_light.size() > LAUNCH_LIGHTS_KEPT) l.launch_light.clear();
        for (auto [e, transform, arrow, trail, core] : in.flying) {
            if (auto c = l.celestial.find(e); c != l.celestial.end()) {
                if (const auto lead = celestial_step(t, c->second, transform.translation))
                    fxs.commands.entity(e).insert(combat::Lead{*lead, false});
                // Skips the ribbon and sprite code below, because celestial_step has already
                // driven this arrow's ribbons, sprites and light.
                continue;
            }
            const ArrowKind kind = arrow_kind(arrow.model);
            const auto [f, s] = ribbon_fade(arrow.age);
            if (trail) {
                for (Joint& j : fxs.scene.joints) {
                    if (j.id != trail->joint) continue;
                    // The colour is assigned from fixed values and not multiplied into the old
                    // one, so f must carry the whole fade. The spark trail below uses s instead
                    // and therefore dims a single step.
                    if (kind == ArrowKind::Wave) j.width = 50, j.colour = glm::vec3(0.4f * f, 0.9f * f, 0.5f * f);
                    if (kind == ArrowKind::Spark) j.width = 50, j.colour = glm::vec3(s, s, 0.2f * s);
                    break;
                }
                // The double arrow's ribbon starts 70 units behind the arrow along its flight; the
                // others start at the arrow itself.
                const glm::vec3 head = kind == ArrowKind::Double
                                           ? transform.translation - 70.0f * flight_dir(arrow)
                                           : transform.translation;
                fxs.scene.drive(trail->joint, head);
            }
            if (core) fxs.scene.drive(core->joint, transform.translation);
            // One buffer serves all arrows and keeps its storage. Without this clear, the waves of
            // the previous arrow would be spawned again.
            waves.clear();
            flight_sprites(t, arrow, transform.translation, transform.rotation, e.index, waves);
            for (const WaveSpawn& w : waves) spawn_wave(fxs, w);
        }
    }
}

}  // namespace effects
