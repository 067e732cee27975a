// The scene's rules for adding records (the caps), the trail point of a moving head and
// Scene::drive.
#include "effects/engine/scene.hpp"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/base/room.hpp"
#include "engine/log/log.hpp"

namespace effects {

namespace log = engine::log;

namespace {

constexpr std::size_t SPARE_ROOM = 256;  // finished trails kept at first, before the list grows

// Appends unless the list is full; warns once per run when it is.
template <class T>
void capped(std::vector<T>& list, const T& v, std::size_t most, bool& warned, const char* what) {
    if (list.size() < most) {
        list.push_back(v);
        return;
    }
    if (!warned) log::warn("effects: more than {} {} at once; further ones are dropped", most, what);
    warned = true;
}

}  // namespace

// [SECTION] Trails

J make_joint(JointKind kind, std::string_view texture, glm::vec3 head, glm::vec3 dir, std::int32_t life, float width,
             std::uint64_t points) {
    J j;
    j.kind = kind;
    j.texture = texture;
    j.head_texture = "Effect/flare01.OZJ";
    j.head = head;
    j.dir = dir;
    j.life = life;
    j.width = width;
    j.max_points = points;
    return j;
}

glm::vec3 normalize_or(glm::vec3 v, glm::vec3 w) {
    const float inv = 1.0f / glm::length(v);
    return std::isfinite(inv) ? v * inv : w;
}

TrailPoint trail_point(glm::vec3 p, glm::vec3 d, float width) {
    const glm::vec3 side = normalize_or(glm::cross(d, glm::vec3(0, 0, 1)), glm::vec3(1, 0, 0));
    const glm::vec3 up = normalize_or(glm::cross(side, d), glm::vec3(0, 0, 1));
    return {p, side * (width * 0.5f), up * (width * 0.5f)};
}

// [SECTION] Adding records

bool Scene::push(const Particle& p) {
    if (particles.size() >= MAX_PARTICLES) return false;
    particles.push_back(p);
    return true;
}

std::optional<std::uint32_t> Scene::add_joint(const J& j) {
    if (joints.size() >= MAX_JOINTS) {
        if (!warned_joints) log::warn("effects: more than {} joints at once; further ones are dropped", MAX_JOINTS);
        warned_joints = true;
        return std::nullopt;
    }
    Joint& added = joints.emplace_back();
    static_cast<J&>(added) = j;
    added.id = ++next_joint;
    // The whole trail's room at once (one more for the kinds that lay past their limit before
    // trimming): the smallest spare that has it, else the largest spare, made larger. The
    // smallest, so that short trails do not take the long ones' room and leave the next long
    // trail to allocate.
    const std::size_t want = std::size_t(std::min<std::uint64_t>(j.max_points, MAX_TRAIL_ROOM)) + 1;
    if (!spare_trails_.empty()) {
        std::size_t pick = 0;
        const auto fits = [&](std::size_t i) { return spare_trails_[i].capacity() >= want; };
        for (std::size_t i = 1; i < spare_trails_.size(); ++i) {
            const std::size_t room = spare_trails_[i].capacity(), best = spare_trails_[pick].capacity();
            if (fits(i) ? !fits(pick) || room < best : !fits(pick) && room > best) pick = i;
        }
        std::swap(spare_trails_[pick], spare_trails_.back());
        added.trail = std::move(spare_trails_.back());
        added.trail.clear();
        spare_trails_.pop_back();
    }
    added.trail.reserve(want);
    return added.id;
}

void Scene::remove_finished() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < joints.size(); ++i) {
        Joint& j = joints[i];
        if (j.life < 0 && j.drawn) {
            if (spare_trails_.size() < MAX_JOINTS) {
                // Room for a good many at once: the list grows at every new peak of joints ending together.
                if (spare_trails_.empty()) room::reserve(spare_trails_, SPARE_ROOM);
                spare_trails_.push_back(std::move(j.trail));
            }
            continue;
        }
        // The place written to was emptied by a move already, so nothing is freed here.
        if (kept != i) joints[kept] = std::move(j);
        ++kept;
    }
    joints.erase(joints.begin() + std::ptrdiff_t(kept), joints.end());
}

void Scene::boom(glm::vec3 at) { capped(booms, at, MAX_BOOMS, warned_booms, "explosion points"); }
void Scene::mark(const GroundMark& m) { capped(marks, m, MAX_TICK_RECORDS, warned_records, "ground marks"); }
void Scene::cylinder(const Cylinder& c) { capped(cylinders, c, MAX_TICK_RECORDS, warned_records, "cylinders"); }
void Scene::light(const TerrainLight& l) { capped(lights, l, MAX_TICK_RECORDS, warned_records, "terrain lights"); }

// [SECTION] Driven joints

void Scene::drive(std::uint32_t id, glm::vec3 point) {
    for (Joint& j : joints) {
        if (j.id != id) continue;
        const glm::vec3 d = point - j.head;
        const float inv = 1.0f / glm::length(d);
        if (std::isfinite(inv) && inv > 0.0f) j.dir = d * inv;
        j.head = point;
        j.life = 2;
        j.trail.push_front(trail_point(j.head, j.dir, j.width));
        j.trail.trim(j.max_points);
        return;
    }
}

void Scene::wipe() {
    particles.clear();
    joints.clear();
    marks.clear();
    cylinders.clear();
    lights.clear();
    booms.clear();
    shields.clear();
    waves.clear();
    spirits.clear();
    casts.clear();
    acted.clear();
    rirevo_casts.clear();
    novas = 0;
}

}  // namespace effects
