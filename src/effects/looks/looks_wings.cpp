// The decorated wings: effects::wing_marks, the one description of the sparkles and lightning
// ribbons of the five decorated wing models at a time, and effects::wing_fx, which shows them
// on every wearer each frame that has an effect tick, with the Ruin wing's energy puffs, the
// Storm wing's lightning strikes and the Illusion wing's glitter.
#include <array>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "effects/looks/looks.hpp"
#include "effects/engine/poses.hpp"
#include "engine/log/log.hpp"

namespace effects {

using namespace engine::ecs;
using engine::render::Transform;
namespace log = engine::log;

namespace {


// Bone numbers index the wing's own posed bones, in the order wing_bones leaves them. They are
// fixed per wing model, so the users of these tables skip a number that a shorter skeleton lacks.
constexpr std::size_t RUIN_BONES[] = {6, 15, 24, 56, 47, 38};
constexpr std::size_t STORM_CLOUDS[] = {9,  20, 19, 10, 18, 28, 27, 36, 35, 38, 37, 53, 48,
                                        62, 70, 72, 71, 78, 79, 80, 87, 90, 91, 106, 102};
constexpr std::size_t STORM_FLARES[] = {64, 61, 69, 77, 86, 98, 97, 99, 104, 103, 105,
                                        12, 8,  17, 26, 34, 52, 44, 51, 50,  49,  45};
// A subset of STORM_FLARES: these four bones take the larger red flare in place of the small
// orange one, not in addition to it.
constexpr std::size_t STORM_RED[] = {52, 64, 98, 12};
constexpr std::size_t ETERNAL_1[] = {24, 31, 15, 8, 53, 35};
constexpr std::size_t ETERNAL_2[] = {22, 23, 25, 29, 30, 28, 32, 13, 16, 14, 12, 9, 7, 6, 57, 58, 40, 39};
constexpr std::size_t ETERNAL_3[] = {56, 38, 51, 45};
constexpr std::size_t ILLUSION_1[] = {5, 6, 7, 8, 18, 19, 23, 24, 25, 27, 37, 38};
constexpr std::size_t ILLUSION_2[] = {4, 9, 13, 14, 26, 32, 31, 33};
// The first bone of a pair starts the lightning ribbon. The second starts the ribbon running back
// and also carries the flare.
constexpr std::pair<std::size_t, std::size_t> DARKNESS_PAIRS[] = {{30, 22}, {29, 21}, {28, 20}, {27, 19}, {26, 18},
                                                                  {11, 7},  {12, 6},  {13, 5},  {14, 4},  {15, 3}};
static_assert(std::size(STORM_CLOUDS) == 25 && std::size(STORM_FLARES) == 22 && std::size(DARKNESS_PAIRS) == 10);

// The size is a factor on the random puff size in ruin_puffs, not a finished size.
struct RuinPuff {
    std::size_t bone;
    float size;
};
constexpr RuinPuff RUIN_PUFFS[] = {
    {7, 0.1f},  {16, 0.1f}, {25, 0.1f}, {57, 0.1f}, {48, 0.1f}, {39, 0.1f}, {11, 0.3f}, {22, 0.3f},
    {31, 0.3f}, {63, 0.3f}, {54, 0.3f}, {40, 0.3f}, {10, 0.3f}, {21, 0.3f}, {30, 0.3f}, {62, 0.3f},
    {53, 0.3f}, {41, 0.3f}, {9, 0.5f},  {20, 0.5f}, {29, 0.5f}, {61, 0.5f}, {52, 0.5f}, {42, 0.5f},
    {8, 0.5f},  {19, 0.5f}, {28, 0.5f}, {60, 0.5f}, {51, 0.5f}, {43, 0.5f}, {18, 0.7f}, {27, 0.7f},
    {59, 0.7f}, {50, 0.7f}, {17, 0.7f}, {26, 0.7f}, {58, 0.7f}, {49, 0.7f},
};
static_assert(std::size(RUIN_PUFFS) == 38, "38 bones in four sizes");
constexpr std::size_t STORM_STRIKES[] = {11, 21, 29, 63, 81, 89};
constexpr std::size_t ILLUSION_GLITTER[] = {13, 31};

// The null anchor and the life of 2 belong to the bare description. Before showing a mark, wing_fx
// replaces both, sets the position and fades the colour.
P mark(std::string_view texture, float scale, glm::vec3 colour, float angle = 0, Blend blend = Blend::Add) {
    P p;
    p.anchor = Anchor::entity(engine::ecs::Entity::null());
    p.texture = texture;
    p.life = 2;
    p.size = scale;
    p.colour = colour;
    p.angle = angle;
    p.blend = blend;
    return p;
}

void marks_on(WingMarks& out, std::span<const std::size_t> bones, const P& p) {
    for (std::size_t b : bones) out.marks.emplace_back(b, p);
}

// A bone's point in the wearer's space (rotation and scale, no translation).
glm::vec3 relative(const Transform& t, const glm::mat4& m) { return t.rotation * (t.scale * glm::vec3(m[3])); }

}  // namespace

// Describes the wing at time t in milliseconds, from its name alone and without a wearer or any
// random draw, so equal inputs give equal marks. The lists are cleared first, which lets a caller
// reuse one object; a name without a branch leaves them empty.
void wing_marks_into(std::string_view name, float t, WingMarks& out) {
    out.marks.clear();
    out.links.clear();
    if (name == "wingOfRuin") {
        // Swings between 0 and 1 and repeats about every 1047 ms. At 0 the flare has size 1.5 and
        // colour (0.7, 0.5, 0.8); at 1 it has size 1.7 and colour (1.0, 0.8, 1.1).
        const float a = std::fabs(std::sin(0.003f * t));
        marks_on(out, RUIN_BONES, mark(FLARE01, 1.5f + 0.2f * a, {0.7f + 0.3f * a, 0.5f + 0.3f * a, 0.8f + 0.3f * a}));
    } else if (name == "wingOfStorm") {
        // The cloud grey moves between 0.5 and 0.9, far more slowly than the flares pulse. The
        // angle below grows with t without wrapping, by 0.4 for each 40 ms tick.
        const float f = 0.5f + 0.4f * std::fabs(std::sin(0.0004f * t));
        marks_on(out, STORM_CLOUDS, mark("Effect/clud64.OZJ", 0.5f, glm::vec3(f), 0.01f * t, Blend::Dark));
        const float a = std::fabs(std::sin(0.003f * t));
        for (std::size_t b : STORM_FLARES) {
            const bool red = std::ranges::find(STORM_RED, b) != std::end(STORM_RED);
            out.marks.emplace_back(b, red ? mark(FLARE01, 1.4f + 0.2f * a, {0.9f, 0.0f, 0.0f})
                                          : mark(FLARE01, 0.3f + 0.2f * a, {0.8f, 0.5f, 0.2f}));
        }
    } else if (name == "wingOfEternal") {
        const float a = std::fabs(std::sin(0.003f * t));
        marks_on(out, ETERNAL_1, mark(FLARE01, 1.3f + 0.2f * a, {0.5f + 0.3f * a, 0.5f + 0.3f * a, 0.6f + 0.3f * a}));
        marks_on(out, ETERNAL_2, mark(FLARE01, 1.5f + 0.2f * a, {0.1f, 0.1f, 0.9f}));
        marks_on(out, ETERNAL_3, mark(FLARE01, 0.5f + 0.2f * a, {0.1f, 0.1f, 0.9f}));
    } else if (name == "wingOfIllusion") {
        const float a = std::fabs(std::sin(0.002f * t));
        // Stays between 0 and 0.1, so the extra flare keeps a nearly steady yellow.
        // illusion_glitter repeats this formula, which keeps the glitter in step with that flare.
        const float c = (std::sin(0.004f * t) + 1) * 0.05f;
        marks_on(out, ILLUSION_1, mark("Effect/Flare.OZJ", 0.6f + 0.2f * a, {0.5f + 0.4f * a, 0.4f * a, 0.4f * a}));
        marks_on(out, ILLUSION_2, mark(FLARE01, 1.3f, {0.4f * a, 0.5f + 0.4f * a, 0.4f * a}));
        // Bone 33 is also in ILLUSION_2, so it carries two marks: the pulsing green one and this
        // smaller yellow one.
        out.marks.emplace_back(33, mark(FLARE01, 0.4f, {0.8f + c, 0.8f + c, 0.3f + c}, 0.5f));
    } else if (name == "wingsOfDarkness") {
        // The ribbon width runs from 20 to 26. The returning ribbon is 5 wider, 25 to 31, and the
        // flare size w / 28 runs from about 0.71 to 0.93, so all three swell together.
        const float w = (0.3f * std::sin(0.004f * t) + 0.3f) * 10 + 20;
        for (const auto& [a, b] : DARKNESS_PAIRS) {
            out.links.push_back({"Effect/JointThunder01.OZJ", a, b, w, {0.3f, 0.3f, 1.0f}, true});
            out.links.push_back({"Effect/JointSpirit01.OZJ", b, a, w + 5, {0.3f, 0.3f, 1.0f}, false});
            out.marks.emplace_back(b, mark("Effect/flareBlue.OZJ", w / 28, {0.6f, 0.3f, 0.8f}));
        }
    }
}

WingMarks wing_marks(std::string_view name, float t) {
    WingMarks out;
    wing_marks_into(name, t, out);
    return out;
}

// The main key wins and the alternative counts only when the main one is absent. A main key that
// does not start with "wing" therefore gives no name, even if the alternative would.
std::optional<std::string_view> wing_model_name(const assets::Shine& shine) {
    if (!shine.glow) return std::nullopt;
    const std::optional<std::string_view> name = shine.glow->key ? shine.glow->key : shine.glow->alt_key;
    if (!name || name->size() <= 3 || !name->starts_with("wing")) return std::nullopt;
    return name;
}

// Only parts of item group 12 count. A returned name also guarantees that shine.kind is set, which
// wing_fx relies on when it logs the index.
std::optional<std::string_view> wing_name(const assets::Part& part) {
    if (!part.shine.kind || part.shine.kind->group != 12) return std::nullopt;
    return wing_model_name(part.shine);
}

namespace {

// One wearer's view for the helpers below. It holds references and a span over the scratch bones,
// so it must be built after wing_bones and not outlive the next call of it. world() does not check
// its index; callers compare it with bones.size() first.
struct Wearer {
    Fxs& fxs;
    Roll& roll;
    Entity e;
    const Transform& t;
    std::span<const glm::mat4> bones;
    float fade;
    glm::vec3 world(std::size_t b) const { return t.translation + relative(t, bones[b]); }
    void push(const Particle& p) { (void)fxs.scene.push(p); }
};

// Puffs are placed in world space without an anchor to the wearer, unlike the marks. For draws
// from 0 to 1 a factor of 0.1 gives sizes from 0.128 to 0.192, and 0.7 gives 0.896 to 1.344.
void ruin_puffs(Wearer& w) {
    for (const RuinPuff& r : RUIN_PUFFS) {
        if (r.bone >= w.bones.size()) continue;
        const float r1 = w.roll.draw(), r2 = w.roll.draw();
        if (w.fxs.scene.particles.size() >= MAX_PARTICLES) continue;  // the rolls are drawn all the same
        Particle p = sprite("Effect/energy02.OZJ", w.world(r.bone), r.size * (1.28f + 0.64f * r1),
                            {0.6f * w.fade, 0.4f * w.fade, 0.7f * w.fade});
        p.sheet = {4, 1};
        p.sheet_start = 23;
        p.sheet_ticks = 6;
        p.life = 8;
        p.size_step = -0.04f;
        p.angle = 360 * r2;
        p.spin = 5;
        w.push(p);
    }
}

void storm_strikes(Wearer& w) {
    const glm::vec3 tint{0.6f * w.fade, 0.6f * w.fade, 0.9f * w.fade};
    for (std::size_t b : STORM_STRIKES) {
        if (b >= w.bones.size()) continue;
        // A strike has a 2.5 percent chance per bone and tick; with six bones and 25 ticks a
        // second that averages 3.75 strikes a second. A miss uses up one draw only.
        if (!(w.roll.draw() < 0.025f)) continue;
        // Each draw gets its own variable because the evaluation order of constructor arguments is
        // unspecified, while these declarations run left to right and keep the random sequence
        // fixed. The offset reaches 20 units either way on each axis.
        const float x = w.roll.draw(), y = w.roll.draw(), z = w.roll.draw();
        const glm::vec3 at = w.world(b) + glm::vec3(40 * x - 20, 40 * y - 20, 40 * z - 20);
        constexpr float TAU = 6.2831855f;
        const float ax = TAU * w.roll.draw(), ay = TAU * w.roll.draw(), az = TAU * w.roll.draw();
        Transform tr = Transform::from_translation(at);
        tr.rotation = glm::angleAxis(ax, glm::vec3(1, 0, 0)) * glm::angleAxis(ay, glm::vec3(0, 1, 0)) *
                      glm::angleAxis(az, glm::vec3(0, 0, 1));
        tr.scale = glm::vec3(0.3f + 0.2f * w.roll.draw());
        StillLook look;
        look.tint = tint;
        const auto model = w.fxs.still_with("Effect/lightning_type01.bmd", tr, look);
        (void)spawn_fx(w.fxs, kinds::FadingModel{}, 12, at, glm::vec3(0.0f), std::nullopt, model);
        w.push(sprite(FLARE01, at, 2.0f, tint));
    }
}

void illusion_glitter(Wearer& w, float t) {
    const float c = (std::sin(0.004f * t) + 1) * 0.05f;
    for (std::size_t b : ILLUSION_GLITTER) {
        if (b >= w.bones.size()) continue;
        if (!(w.roll.draw() < 0.5f)) continue;
        const float x = w.roll.draw(), y = w.roll.draw();
        const float life = w.roll.draw(), rise = w.roll.draw(), scale = w.roll.draw();
        Particle p = sprite("Effect/Shiny01.OZJ", w.world(b) + glm::vec3(10 * x - 5, 10 * y - 5, 0), 0.5f + 0.18f * scale,
                            {w.fade * (c + 0.8f), w.fade * (c + 0.8f), w.fade * (c + 0.3f)});
        // The cast drops the fraction: a draw of 0.57 gives 15.7 and so a life of 15 ticks.
        p.life = std::int32_t(10 + 10 * life);
        p.rise = -2.7f * rise;
        p.size_step = -0.01f;
        p.spin = 10;
        p.colour_decay = 0.98039216f;
        w.push(p);
    }
}

void link_joint(Wearer& w, const WingLink& l) {
    const glm::vec3 a = w.world(l.a), b = w.world(l.b);
    const glm::vec3 d = b - a;
    const float len = glm::length(d);
    // The ribbon starts a tenth of the way from a to b: over a span of 100 the slide value is 10
    // and the start lies 10 from a, leaving nine more such steps to b. The wearer's translation is
    // taken off because the joint is anchored to the wearer. The fallback direction covers two
    // bones at the same point.
    J j = make_joint(jk::Slide{len / 10}, l.texture, a + d / 10.0f - w.t.translation, normalize_or(d, {0, 0, 1}), 0,
                     l.width, 9);
    j.anchor = Anchor::entity(w.e);
    j.colour = l.colour * w.fade;
    j.scroll = l.scroll;
    (void)w.fxs.scene.add_joint(j);
}

// The owner's bone that carries a part, as its whole pose would give it: along the bone's
// chain alone when nothing blends, bends or overrides the pose (the usual case).
glm::mat4 carrier_of(WingLocals& l, const assets::Animated& owner, std::size_t bone) {
    if (!owner.model) return glm::mat4{1.0f};
    // A blend, bend or override can change any bone of the chain, so those owners need the full
    // pose. It goes into l.owner, overwriting what was there.
    if (!owner.blend() && owner.bends.empty() && owner.overrides.empty())
        return owner.base * chain_matrix(*owner.model, bone, owner.action, owner.frame);
    owner.pose_into(l.owner);
    return bone < l.owner.size() ? l.owner[bone] : glm::mat4{1.0f};
}

// The wing part's bones in its owner's space (as assets::Part::posed_into gives them). A
// hung wing's own pose depends only on the time and its owner's action, so wearers of one
// model at one moment share it: it is posed once per model, action and frame a run.
void wing_bones(WingLocals& l, const assets::Animated& owner, const assets::Part& part, const assets::ActionFrame& af) {
    // Such a part may draw on its owner's pose, which differs between wearers, so it bypasses the
    // shared poses.
    if (!part.model || (!part.bone && !part.own_skeleton)) {
        owner.pose_into(l.owner);
        return part.posed_into(l.owner, af.action, af.frame, l.bones);
    }
    // Only the first own_used slots belong to this run. Later ones are leftovers whose bone
    // vectors are kept for reuse. The frame is compared exactly, so only wearers at the very same
    // frame share a slot.
    std::size_t i = 0;
    while (i < l.own_used && !(l.own_poses[i].model == part.model.get() && l.own_poses[i].action == af.action &&
                               l.own_poses[i].frame == af.frame))
        ++i;
    if (i == l.own_used) {
        // Growing may move the slots, so the reference is taken afterwards.
        if (l.own_used == l.own_poses.size()) l.own_poses.emplace_back();
        WingLocals::OwnPose& slot = l.own_poses[l.own_used++];
        slot.model = part.model.get(), slot.action = af.action, slot.frame = af.frame;
        part.model->pose_into(slot.bones, std::nullopt, af.action, std::nullopt, {}, af.frame);
    }
    const WingLocals::OwnPose& pose = l.own_poses[i];
    // Copied, because the carrier below differs per wearer and must not be multiplied into the
    // shared pose.
    l.bones.assign(pose.bones.begin(), pose.bones.end());
    if (!part.bone) return;
    // Matrices apply from right to left: the wing bone's own pose, then the part's offset, then
    // the owner's bone.
    const glm::mat4 carrier = carrier_of(l, owner, *part.bone) * part.offset;
    for (auto& m : l.bones) m = carrier * m;
}

}  // namespace

void wing_fx(Res<Clock> clock, Fxs fxs, Wearers wearers, std::optional<Res<engine::time::Time<>>> time, ResMut<Roll> roll,
             Local<WingLocals> locals) {
    const std::uint32_t n = clock->ticks, total = clock->total;
    if (n == 0) return;
    WingLocals& l = *locals;
    const float secs = time ? (*time)->elapsed_secs() : float(total) * 0.04f;
    // Forgets the last run's poses, whose keys are plain model pointers and hold only while the
    // models live.
    l.own_used = 0;
    for (auto [e, t, animated, fade] : wearers) {
        const float f = fade ? fade->alpha : 1.0f;
        if (f < 0.01f) continue;
        for (const assets::PartMeshes& pm : animated.parts) {
            const auto name = wing_name(pm.part);
            if (!name) continue;
            const assets::ActionFrame af = pm.part.own_pose(animated, secs);
            wing_bones(l, animated, pm.part, af);
            if (l.seen.insert(*name).second)
                log::debug("effects: {} (12/{}) on {}: sprites on its {} bones", *name, pm.part.shine.kind->index, e,
                          l.bones.size());
            Wearer w{fxs, *roll, e, t, l.bones, f};
            // Catches up on every tick since the last run, using the bones of this one frame
            // throughout. With total 100 and n 3, tk is 3920, 3960 and 4000.
            for (std::uint32_t k = 1; k <= n; ++k) {
                const float tk = float((total - n + k) * 40u);
                // Marks and ribbons are described once, for the newest tick; doing so for each
                // missed tick would stack ribbons on the same bones. The random effects run for
                // every tick, so their rate does not depend on the frame rate.
                if (k == n) {
                    wing_marks_into(*name, tk, l.marks);
                    for (const WingLink& link : l.marks.links)
                        if (link.a < l.bones.size() && link.b < l.bones.size()) link_joint(w, link);
                }
                if (*name == "wingOfRuin") ruin_puffs(w);
                else if (*name == "wingOfStorm") storm_strikes(w);
                else if (*name == "wingOfIllusion") illusion_glitter(w, tk);
            }
            for (const auto& [bone, m] : l.marks.marks) {
                if (bone >= l.bones.size()) continue;
                Particle p = m;
                p.anchor = Anchor::entity(e);
                // Relative to the wearer, since the particle is anchored to it.
                p.pos = relative(t, l.bones[bone]);
                p.life = 1;
                p.colour = m.colour * f;
                w.push(p);
            }
        }
    }
}

}  // namespace effects
