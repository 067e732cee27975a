// The raven's strike. Its writer says Rush, Trail, Flares and Spirits: the dive's launch, the
// wind along a high dive, the sparkle of a cast and the released burst.
#include "effects/events/raven.hpp"

#include <cmath>

#include "effects/engine/fx.hpp"
#include "engine/log/log.hpp"

namespace effects {

using engine::ecs::MessageReader;
using engine::ecs::ResMut;
using engine::render::Transform;

namespace {

constexpr glm::vec3 X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1};
constexpr glm::vec3 EMBER{1.0f, 0.8f, 0.6f};
constexpr glm::vec3 SPIRIT{1.0f, 0.6f, 0.4f};

// Takes degrees, while glm wants radians; every turn in this file goes through here.
glm::quat about(glm::vec3 axis, float degrees) { return glm::angleAxis(glm::radians(degrees), axis); }

Transform placed(glm::vec3 at, glm::quat rotation, float scale) {
    Transform t = Transform::from_translation(at);
    t.rotation = rotation;
    t.scale = glm::vec3(scale);
    return t;
}

// Every dive throws ten embers. Only a big one goes on to draw a turn and show the swoop's model,
// so a small dive uses one draw fewer.
void dive(Fxs& fxs, Roll& roll, const ambience::RavenFx::Rush& r) {
    for (int i = 0; i < 10; ++i) (void)fxs.scene.add_joint(raven_ember(roll, r.at));
    if (!r.big) return;
    const float turn = 180 * roll.draw() - 90;
    StillLook look;
    look.blend_mesh = 254;
    look.tint = EMBER;
    // The right-hand turn acts first: the model is pitched 45 degrees about x, then swung about y
    // by `turn`, which lies between -90 and 90.
    const auto model = fxs.still_with("Skill/DarkLordSkill.bmd", placed(r.at, about(Y, turn) * about(X, 45), 0.2f), look);
    (void)spawn_fx(fxs, kinds::OverheadModel{0.0f, 0.1f}, 10, r.at, {0, -1, 0}, std::nullopt, model);
    engine::log::debug("effects: raven dives at [{:.0f}, {:.0f}, {:.0f}]", r.at.x, r.at.y, r.at.z);
}

// The wind swells to 3.6 times its size while its light falls to nothing: drawn plain it turned
// into a long black bar across the view for a moment; blended, it fades out as it swells.
void air_force(Fxs& fxs, const ambience::RavenFx::Trail& t) {
    StillLook look;
    look.blend_mesh = 254;
    const auto model = fxs.still_with("Skill/AirForce.bmd", placed(t.at, turned_xyz(t.angles), 0.6f), look);
    (void)spawn_fx(fxs, kinds::RavenSwell{}, 15, t.at, {0, -1, 0}, std::nullopt, model);
}

// One spark and one draw per point; an empty list adds nothing.
void sparks(Fxs& fxs, Roll& roll, const ambience::RavenFx::Flares& f) {
    for (const glm::vec3& q : f.points) {
        Particle p;
        p.texture = FLARE01;
        p.life = 2;
        p.pos = q;
        p.size = 1.3f;
        p.angle = 360 * roll.draw();
        p.colour = SPIRIT;
        (void)fxs.scene.push(p);
    }
}

// Each point releases one spirit, and all of them share the same yaw and target. The spread comes
// from the draws in raven_spirit.
void burst(Fxs& fxs, Roll& roll, const ambience::RavenFx::Spirits& s) {
    for (const glm::vec3& q : s.points) (void)fxs.scene.add_joint(raven_spirit(roll, q, s.yaw, s.target));
    engine::log::debug("effects: raven burst, {} spirits", s.points.size());
}

}  // namespace

// The tilt is applied before the heading; swapped, the heading would also swing the tilt's axis. A
// tilt of 30 with heading 0 gives about (0, -0.87, -0.5), pointing downward, while -90 points
// straight up.
glm::vec3 tilted_heading(float tilt, float heading) { return about(Z, heading) * about(X, tilt) * glm::vec3(0, -1, 0); }

glm::quat turned_xyz(glm::vec3 degrees) { return about(Z, degrees.z) * about(Y, degrees.y) * about(X, degrees.x); }

J raven_ember(Roll& roll, glm::vec3 at) {
    // Separate declarators keep the draws in the order heading, speed, width.
    const float ry = roll.draw(), rs = roll.draw(), rw = roll.draw();
    // The tilt is fixed at 30 and only the heading varies, over the full circle. The width is a
    // whole number from 20 to 59 for draws below 1.
    J j = make_joint(jk::Straight{}, FLARE01, at, tilted_heading(30, 360 * ry), 10, std::floor(40 * rw + 20), 4);
    j.fade = Fade{99, 1.2f};
    j.colour = EMBER;
    // The floor gives 1 to 5, so the speed is one of 10, 15, 20, 25 or 30; a draw of 0.5 gives 3
    // and thus 20.
    j.speed = 5 * std::floor(5 * rs + 1) + 5;
    j.accel = 12.5f;
    return j;
}

J raven_spirit(Roll& roll, glm::vec3 at, float heading, engine::ecs::Entity target) {
    const float rp = roll.draw(), ry = roll.draw();
    // The tilt runs from level to straight up and the heading strays up to 60 degrees either way.
    // Draws of 0.5 and 0.75 give 45 degrees up and 30 past the heading.
    J j = make_joint(jk::Chase{target}, "Effect/JointSpirit01.OZJ", at, tilted_heading(-90 * rp, heading + 120 * ry - 60), 20,
                     20, 10);
    j.colour = SPIRIT;
    j.speed = 40;
    return j;
}

void raven_fx(Fxs fxs, ResMut<Roll> roll, MessageReader<ambience::RavenFx> asked) {
    for (const ambience::RavenFx& m : asked.read()) {
        // get_if returns null unless the message holds that alternative, so at most one branch
        // runs per message.
        if (const auto* r = std::get_if<ambience::RavenFx::Rush>(&m.kind)) dive(fxs, *roll, *r);
        else if (const auto* t = std::get_if<ambience::RavenFx::Trail>(&m.kind)) air_force(fxs, *t);
        else if (const auto* f = std::get_if<ambience::RavenFx::Flares>(&m.kind)) sparks(fxs, *roll, *f);
        else if (const auto* s = std::get_if<ambience::RavenFx::Spirits>(&m.kind)) burst(fxs, *roll, *s);
    }
}

}  // namespace effects
