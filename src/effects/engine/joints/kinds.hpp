// The joint kinds' own steps, one file per family: lightning (kinds_lightning.cpp), homing bolts
// (kinds_homing.cpp), spirits and wisps (kinds_spirits.cpp), straight, driven and sliding ribbons
// (kinds_straight.cpp) and curves (kinds_curves.cpp). Private to the effects module: the joint
// tick (joints.cpp) dispatches to them. Each runs after the joint aged and its life fell by one,
// and answers the trail point it produced for the common steps, if any.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "effects/engine/joints/joints.hpp"

namespace effects::internal {

// A one-tick-or-longer particle with the joint defaults (no anchor, white, additive).
Particle joint_particle(std::string_view texture, glm::vec3 at, std::int32_t life);
// Where an entity stands: its translation when it is one of the bodies, else none.
std::optional<glm::vec3> body_at(const JointStep& s, engine::ecs::Entity e);
// The ground height under (x, y); 0 without a map.
float ground_at(const JointStep& s, float x, float y);
// Writes a sound at a world point (nothing when the step has no sound writer).
void sound_at(JointStep& s, std::string_view path, glm::vec3 at);
// a + (b - a) r with one draw r.
float uniform(Roll& roll, float a, float b);
// `v` turned by `degrees` about the vertical axis.
glm::vec3 turned_about_z(glm::vec3 v, float degrees);
// The wander offsets of the wisps and souls for a seed at a tick stamp.
glm::vec3 wander(std::int32_t seed, std::uint32_t stamp);

using Point = std::optional<TrailPoint>;

// [SECTION] Lightning
Point step(jk::Bolt& k, Joint& j, std::int32_t old_life, JointStep& s);
Point step(jk::Crackle& k, Joint& j, std::int32_t old_life, JointStep& s);
Point step(jk::Strike& k, Joint& j, std::int32_t old_life, JointStep& s);
Point step(jk::Orbit& k, Joint& j, std::int32_t old_life, JointStep& s);

// [SECTION] Homing
Point step(jk::Seek& k, Joint& j, std::int32_t old_life, JointStep& s);
Point step(jk::Steer& k, Joint& j, std::int32_t old_life, JointStep& s);
Point step(jk::Rise& k, Joint& j, std::int32_t old_life, JointStep& s);
Point step(jk::Swoop& k, Joint& j, std::int32_t old_life, JointStep& s);
Point step(jk::Chase& k, Joint& j, std::int32_t old_life, JointStep& s);

// [SECTION] Spirits and wisps
Point step(jk::Spirit& k, Joint& j, std::int32_t old_life, JointStep& s);
Point step(jk::Wisp& k, Joint& j, std::int32_t old_life, JointStep& s);
Point step(jk::Soul& k, Joint& j, std::int32_t old_life, JointStep& s);

// [SECTION] Straight, driven and sliding
Point step(jk::Straight& k, Joint& j, std::int32_t old_life, JointStep& s);
Point step(jk::Driven& k, Joint& j, std::int32_t old_life, JointStep& s);
Point step(jk::Column& k, Joint& j, std::int32_t old_life, JointStep& s);
Point step(jk::Slide& k, Joint& j, std::int32_t old_life, JointStep& s);
Point step(jk::Beam& k, Joint& j, std::int32_t old_life, JointStep& s);
Point step(jk::Crawl& k, Joint& j, std::int32_t old_life, JointStep& s);

// [SECTION] Curves
Point step(jk::Helix& k, Joint& j, std::int32_t old_life, JointStep& s);
Point step(jk::Spiral& k, Joint& j, std::int32_t old_life, JointStep& s);
Point step(jk::Sway& k, Joint& j, std::int32_t old_life, JointStep& s);
Point step(jk::Glide& k, Joint& j, std::int32_t old_life, JointStep& s);

}  // namespace effects::internal
