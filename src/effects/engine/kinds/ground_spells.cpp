// The kinds that stay on or glide over the ground around a spell model: the ice burst's cold
// mist, the storm that wanders with its lightning, the flame and fire circles, the flare, the
// flame, the poison cloud, the power wave, and the Zodo boss's tornado and spinners.
#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "effects/engine/kinds/ground.hpp"
#include "effects/engine/shapes.hpp"

namespace effects::internal {

using namespace engine::ecs;
using engine::render::Transform;

namespace {

// Converts the radians of atan2 to the degrees that decal takes.
constexpr float DEG = 57.29578f;
// Written (w, x, y, z): 30 and 10 degrees about the model's own Y axis.
const glm::quat TURN_Y30{0.9659258f, 0.0f, 0.25881904f, 0.0f};
// A quaternion stores the cosine and sine of half the turn, so cos 5° = 0.99619 stands for 10
// degrees. Applied once per call by spin, it completes a circle in 36 calls.
const glm::quat TURN_Y10{0.9961947f, 0.0f, 0.08715574f, 0.0f};

// Takes exactly one draw and picks either stone with even odds.
std::string_view stone(Roll& roll) { return GROUND_STONES[roll.draw() < 0.5f ? 0 : 1]; }

// Turns the model by `q` about its own axes, when it has one.
void spin(FxRun& run, const Fx& fx, glm::quat q, std::optional<float> scale = std::nullopt) {
    if (auto m = model_of(run, fx)) {
        Transform t = std::get<0>(*m).read();
        // Multiplying on the right turns the model about its own axes; q * t.rotation would turn
        // it about the world's axes instead.
        t.rotation = t.rotation * q;
        // The scale is replaced, not multiplied, so a caller passes the full size on each call.
        if (scale) t.scale = glm::vec3(*scale);
        std::get<0>(*m).set_if_neq(t);
    }
}

// A storm's lightning falling from 700 up onto the storm's centre, its head above `hx`.
void storm_bolt(Scene& scene, glm::vec3 at, float hx) {
    // The strike point lies 80 above the storm's centre, while the head starts 700 above it and
    // points straight down.
    J j = make_joint(jk::Bolt{at + glm::vec3(0, 0, 80), 51.0f, 50.0f, std::nullopt}, "Effect/JointThunder01.OZJ",
                     {hx, at.y, at.z + 700}, {0, 0, -1}, 2, 10, 50);
    j.speed = 50;
    j.scroll = true;
    (void)scene.add_joint(j);
}

}  // namespace

// [SECTION] Shared pieces

glm::vec3 random_heading(Roll& roll) { return turned({0, 1, 0}, 360 * roll.draw()); }

// The draws run heading, jitter, speed, size, angle. They come from the shared roll, so reordering
// these statements changes what later effects draw as well.
void blown_smoke(Scene& scene, Roll& roll, glm::vec3 at, glm::vec3 colour) {
    const glm::vec3 d = jitter(roll, random_heading(roll), 45);
    // The size 0 is a placeholder until the size draw below.
    Particle p = sprite("Effect/smoke01.OZJ", at, 10, 0);
    p.vel = d * uniform(roll, 40, 47);
    p.damping = 0.4f;
    p.size = uniform(roll, 0.8f, 1.11f);
    p.size_step = 0.1f;
    p.angle = 360 * roll.draw();
    p.colour = colour;
    p.fade_out = 8.0f;
    (void)scene.push(p);
}

// Sets the texture offset outright instead of adding to it. Callers therefore derive it from
// fx.life each tick: in storm, life 10 gives -1.0 and life 9 gives -0.9, a slide of 0.1.
void scroll_model(FxRun& run, const Fx& fx, float offset) {
    auto m = model_of(run, fx);
    if (!m) return;
    auto& [transform, animated, still] = *m;
    (void)transform;
    // An animated model carries the shift in its parts, whereas a still one needs it in the UV
    // matrix of its materials.
    if (animated)
        for (assets::PartMeshes& part : animated->parts) part.part.shine.blend_shift = offset;
    if (!still) return;
    glm::mat3 slide(1.0f);
    // glm matrices are column-major, so index 2 is the translation column: u moves by offset and v
    // stays put.
    slide[2] = glm::vec3(offset, 0.0f, 1.0f);
    for (const auto* list : {&still->blend_materials, &still->plain_materials})
        for (const assets::MaterialHandle& h : *list)
            if (auto* mat = run.fxs.loader.materials.try_get_mut(h)) mat->uv_transform = slide;
}

void decal(Scene& scene, std::string_view texture, glm::vec3 at, float size, glm::vec3 colour, float angle) {
    // The mark carries the current tick, so a kind that wants a lasting decal calls this on every
    // tick. Sizes below 1 are raised to 1, and the angle is in degrees.
    scene.mark(GroundMark{texture, scene.tick, at, std::max(size, 1.0f), colour, angle});
}

// [SECTION] Ground spells, storms and boss models

bool ice_burst(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick& t) {
    const float k = flicker(t.roll);
    ground_light(run.fxs.scene, fx.pos, {-0.4f * k, -0.3f * k, -0.2f * k}, 2.0f);
    // The age test comes first, so no draw is spent before age 5; after that about half the ticks
    // shed a puff.
    if (fx.age >= 5 && run.roll.draw() < 0.5f) {
        // Separate declarators fix the draw order as x, y, z. Drawn inside the vec3 call, the
        // order would be up to the compiler.
        const float x = uniform(run.roll, -32, 32), y = uniform(run.roll, -32, 32), z = uniform(run.roll, 32, 159);
        Particle mist = sprite("Effect/smoke01.OZJ", fx.pos + glm::vec3(x, y, z), 16, uniform(run.roll, 0.48f, 0.79f));
        mist.size_step = 0.05f;
        mist.fade_out = 8.0f;
        (void)run.fxs.scene.push(mist);
    }
    // Ends when life runs out or at age 25, whichever comes first.
    return fx.life < 1 || fx.age > 24;
}

bool storm(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick& t) {
    Scene& scene = run.fxs.scene;
    blown_smoke(scene, run.roll, fx.pos, {0.8f, 0.8f, 1.0f});
    // The two sides draw independently, so a tick can show no bolt, one or both, 200 to either
    // side along X.
    if (run.roll.draw() < 0.5f) storm_bolt(scene, fx.pos, fx.pos.x - 200);
    if (run.roll.draw() < 0.5f) storm_bolt(scene, fx.pos, fx.pos.x + 200);
    if (run.roll.draw() < 0.25f) debris_as(run.fxs, run.roll, stone(run.roll), fx.pos, 2, std::nullopt, 1.0f);
    const float k = flicker(t.roll);
    ground_light(scene, fx.pos, {-0.4f * k, -0.3f * k, -0.2f * k}, 5.0f);
    fx.pos += fx.dir * 10.0f;
    // Height is looked up after the horizontal step, so the storm follows the terrain whatever
    // dir.z says. The model must be placed after this, or it would lag a step behind.
    fx.pos.z = ground_at(run.fxs.map, fx.pos);
    place(run, fx, fx.pos);
    scroll_model(run, fx, -0.1f * float(fx.life));
    light(run, fx, 0.1f * float(fx.life));
    return fx.life < 1;
}

bool flame_circle(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick&) {
    // Fades linearly with life: 1.0 at life 10, 0.5 at life 5.
    light(run, fx, 0.1f * float(fx.life));
    return fx.life < 1;
}

bool fire_circle(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick& t) {
    run.quake.degrees = uniform(run.roll, -0.6f, -0.1f);
    // Fades in over the first ticks: life 40 gives 0, 35 gives 0.5 and 30 gives 1.0. Below 30 the
    // level follows life itself, from 2.9 down to 0.1 at life 1.
    light(run, fx, 0.1f * float(fx.life >= 30 ? 40 - fx.life : fx.life));
    scroll_model(run, fx, -0.01f * float(fx.life));
    if (run.roll.draw() < 0.25f) {
        const glm::vec3 a = random_heading(run.roll);
        // The radius is drawn evenly, not by area, so stones fall more densely near the centre.
        const float r = uniform(run.roll, 0, 299);
        const glm::vec3 at{fx.pos.x + a.x * r, fx.pos.y + a.y * r, fx.pos.z};
        debris_as(run.fxs, run.roll, stone(run.roll), at, 1, std::nullopt, 1.0f);
    }
    const float k = flicker(t.roll);
    ground_light(run.fxs.scene, fx.pos, {k, 0.8f * k, 0.2f * k}, 4.0f);
    return fx.life < 1;
}

bool flare(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick& t) {
    light(run, fx, float(fx.life) / 20);
    const float k = flicker(t.roll);
    ground_light(run.fxs.scene, fx.pos, glm::vec3(-0.5f * k), 5.0f);
    // Full colour down to life 14, then a linear fade: life 7 gives 0.5, a decal colour of {0.5,
    // 0.4, 0.15}.
    const float m = std::min(float(fx.life) / 14, 1.0f);
    decal(run.fxs.scene, "Effect/Flare.OZJ", fx.pos, 560, {m, 0.8f * m, 0.3f * m}, 0);
    return fx.life < 1;
}

bool flame(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick& t) {
    Scene& scene = run.fxs.scene;
    for (int i = 0; i < 6; ++i) {
        const float x = uniform(run.roll, -25, 25), y = uniform(run.roll, -25, 25);
        Particle p = sprite("Effect/Flame01.OZJ", fx.pos + glm::vec3(x, y, 0), 20, 0);
        p.rise = uniform(run.roll, 19.2f, 38.1f);
        p.size = uniform(run.roll, 0.64f, 1.27f);
        (void)scene.push(p);
    }
    if (run.roll.draw() < 0.125f) debris_as(run.fxs, run.roll, stone(run.roll), fx.pos, 0, std::nullopt, 1.0f);
    const float k = flicker(t.roll);
    ground_light(scene, fx.pos, {k, 0.4f * k, 0}, 3.0f);
    const float shade = uniform(run.roll, 0.8f, 1.1f);
    // A heading of {0, -1, 0} gives angle 0 and {1, 0, 0} gives -90 degrees.
    decal(scene, "Effect/Flame01.OZJ", fx.pos, 200, glm::vec3(shade), -std::atan2(fx.dir.x, -fx.dir.y) * DEG);
    return fx.life < 1;
}

bool poison_cloud(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick& t) {
    // Without a model the cloud casts no light and only waits for its life to end.
    if (fx.model) {
        const float k = flicker(t.roll);
        ground_light(run.fxs.scene, fx.pos, {0.3f * k, k, 0.6f * k}, 2.0f);
        light(run, fx, 0.1f * float(fx.life));
    }
    return fx.life < 1;
}

bool power_wave(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick& t) {
    for (int i = 0; i < 4; ++i) blown_smoke(run.fxs.scene, run.roll, fx.pos, {0.8f, 0.8f, 1.0f});
    const float k = flicker(t.roll);
    ground_light(run.fxs.scene, fx.pos, {0.3f * k, 0.6f * k, k}, 3.0f);
    light(run, fx, 0.1f * float(fx.life));
    scroll_model(run, fx, -0.2f * float(fx.life));
    // Smoke and light above use the position before this step. Unlike the storm, the wave is not
    // set back on the ground, so its height changes only through dir.z.
    fx.pos += fx.dir * 60.0f;
    return fx.life < 1;
}

bool zodo_tornado(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick&) {
    auto& k = std::get<kinds::ZodoTornado>(fx.kind);
    // k refers to the record inside fx, so the fade accumulates from call to call: ten divisions
    // leave about 0.39 of the level.
    if (fx.life < 31) k.level /= 1.1f;
    light(run, fx, k.level);
    spin(run, fx, TURN_Y30);
    for (int i = 0; i < 5; ++i) {
        if (run.roll.draw() >= 0.5f) continue;
        const float hx = k.centre.x + uniform(run.roll, -1000, 1000), hy = k.centre.y + uniform(run.roll, -1000, 1000);
        const float ox = hx + uniform(run.roll, -100, 100), oy = hy + uniform(run.roll, -100, 100);
        const glm::vec3 head{hx, hy, k.centre.z}, origin{ox, oy, k.centre.z};
        // Points flat from the head towards the origin. Should the two coincide, the +X fallback
        // avoids normalising a zero vector.
        const glm::vec3 dir = normalize_or(glm::vec3(ox - hx, oy - hy, 0), {1, 0, 0});
        J j = make_joint(jk::Crackle{origin, 60.0f, 30.0f}, "Effect/JointThunder01.OZJ", head, dir, 10, 20, 10);
        j.speed = 60;
        j.scroll = true;
        (void)run.fxs.scene.add_joint(j);
    }
    return fx.life < 1;
}

bool zodo_spinner(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick&) {
    auto& k = std::get<kinds::ZodoSpinner>(fx.kind);
    // Adds a sine step to the stored size, with a period of about 31 ticks. The phase comes from
    // the scene's tick, so spinners swell and shrink together; the floor of 0.3 keeps the scale
    // positive.
    k.size = std::max(k.size + 2 * std::sin(float(run.fxs.scene.tick) * 0.2f), 0.3f);
    if (fx.life < 21) k.level /= 1.2f;
    light(run, fx, k.level);
    spin(run, fx, TURN_Y10, k.size);
    // Gives steps of 0.5 from -3 to -0.5: a draw of 0.4 makes floor(2.4) - 6 = -4, hence -2
    // degrees.
    run.quake.degrees = (std::floor(6 * run.roll.draw()) - 6) * 0.5f;
    return fx.life < 1;
}

}  // namespace effects::internal
