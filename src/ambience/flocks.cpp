// The flocks (birds, crows and bats flocking and swooping around the hero, butterflies and
// fish drifting) and the leaves, snow and embers blown across the map.
#include <cmath>
#include <numbers>
#include <vector>

#include "ambience/systems.hpp"
#include "engine/log/log.hpp"
#include "vocab/world/rotation.hpp"

namespace ambience {

namespace {

// Moves the flocks and the blown leaves one frame at a time and keeps both near the hero. birds
// first copies the place and look-ahead point of each boid that is not a Drifter, then moves the
// members against that copy: Drifters through drift, the others through a height rule, flock and a
// step along their heading. leaves works on its own and shares no state with birds. Boid rates are
// per tick, 25 to the second, while drift and leaves count in seconds.
constexpr float PI = std::numbers::pi_v<float>;
constexpr std::uint32_t BIRD_SEED = 0x2545F491;
constexpr std::uint32_t LEAF_SEED = 12345;

// The chance of a call in one frame is the ticks passed over divisor, so 512 means about one call
// in 20 seconds per boid and 128 one in 5, whatever the frame rate.
struct Call {
    const char* path;
    float divisor;
};

constexpr Call DODIDUZE_CALLS[] = {{"Sound/aBird1.wav", 512}, {"Sound/aBird2.wav", 512}};
constexpr Call BAT_CALLS[] = {{"Sound/aBat.wav", 256}};
constexpr Call CROW_CALLS[] = {{"Sound/eCrow.wav", 128}};

// The live walk attribute of the cell under (x, y); 0 off the grid.
std::uint8_t attr_at(const vorn::Terrain& t, float x, float y) {
    const float cx = std::floor(x / 100), cy = std::floor(y / 100);
    // The negated range test also turns away NaN, which must not reach the casts below.
    if (!(cx >= 0 && cx < 256 && cy >= 0 && cy < 256)) return 0;
    // Cells are 100 units wide and stored row by row: (1250, 340) lies in cell 12, 3, which is
    // entry 12 + 256 * 3 = 780.
    const std::size_t i = std::size_t(cx) + 256 * std::size_t(cy);
    return i < t.attr.size() ? t.attr[i] : 0;
}

// The span views constant arrays, so it stays valid after the return. An empty span means silence;
// on maps 11 to 17 that changes as the hero walks on and off cells with bit 1.
std::span<const Call> calls_of(const world::Map& m, glm::vec3 hero) {
    if (m.number == 0) return DODIDUZE_CALLS;
    if (m.number == 1 || m.number == 4) return BAT_CALLS;
    if (m.number >= 11 && m.number <= 17 && (attr_at(m.terrain, hero.x, hero.y) & 1)) return CROW_CALLS;
    return {};
}

glm::quat about_z(float a) { return glm::angleAxis(a, glm::vec3(0, 0, 1)); }

void drift(Bird& b, glm::vec3& pos, glm::vec3 hero, float dt, const vorn::Terrain& terrain, float& angle) {
    const glm::vec2 d = glm::vec2(hero) - glm::vec2(pos);
    const glm::vec2 v(b.velocity);
    const float len = glm::length(v);
    glm::vec2 a(0.0f);
    // Past 1200 units the pull is towards the hero. Nearer, it is at right angles to the course,
    // which bends the path into a circle.
    if (glm::length(d) > 1200) a = d / glm::length(d) * b.speed * 0.66f;
    else if (len > 0) a = glm::vec2(-v.y, v.x) / len * b.speed * 0.13f;
    glm::vec2 nv = v + dt * a;
    const float n = glm::length(nv);
    // Keeps the speed between 0.66 and 1.07 of b.speed. A Drifter at rest has no direction to
    // scale, so it sets off along +x.
    if (n < 0.66f * b.speed) nv = n > 0 ? nv / n * 0.66f * b.speed : glm::vec2(0.66f * b.speed, 0);
    else if (n > 1.07f * b.speed) nv = nv / n * 1.07f * b.speed;
    b.velocity = {nv.x, nv.y, 0};
    const float ground = terrain.height_at(pos.x, pos.y);
    pos.x += dt * nv.x;
    pos.y += dt * nv.y;
    // Closes the gap to the wanted height by a share dt each frame, so slopes are followed softly.
    pos.z += dt * (ground + b.height - pos.z);
    // The model's front is its local -y, hence the quarter turn: flying along +x gives 90 degrees,
    // which turns -y onto +x.
    angle = std::atan2(nv.y, nv.x) + PI / 2;
}

// The swooper's vertical rule for one frame.
void swoop(Bird& b, float& z, float ground, float dh, float t, float ms, float r) {
    // The three state checks run in sequence, not as alternatives, so a boid can change state and
    // act on the new one within the same frame.
    bool swoop_began = false, climb_began = false;
    if (b.state == BoidState::Cruise) {
        // Swoops begin only in the first 2 of about every 8 seconds, and only 200 to 400 units
        // from the hero.
        if (std::fmod(ms, 8192.0f) < 2048 && dh >= 200 && dh <= 400) {
            b.state = BoidState::Swoop;
            swoop_began = true;
        }
        b.pace = 1.0f;
        z += t * r;
        // Between 200 and 600 the old climb is kept, so the boid sails from one bound to the
        // other. The caller adds climb to the height.
        if (z < 200) b.climb = 10;
        else if (z > 600) b.climb = -10;
    }
    if (b.state == BoidState::Swoop) {
        b.climb = -20;
        if (z < ground) {
            b.state = BoidState::Climb;
            b.climb = 20;
            b.pace = 1.1f;
            climb_began = true;
        } else if (swoop_began) {
            engine::log::debug("ambience: boid swoops down at d={:.0f}", dh);
        }
    }
    if (b.state == BoidState::Climb && (climb_began || !swoop_began)) {
        z += t * r;
        // Pace falls from 1.1 to 1.0 in about 20 ticks; at 20 units a tick the boid regains some
        // 400 units before it cruises again.
        b.pace -= 0.005f * t;
        if (b.pace <= 1.0f) b.state = BoidState::Cruise;
        else if (climb_began) engine::log::debug("ambience: boid touches the ground at d={:.0f}, climbs again", dh);
    }
}

// Turns the heading towards the mean course of the neighbours within 400 units.
void flock(Bird& b, glm::vec2 at, float z, std::size_t self, const std::vector<BirdSeen>& seen, float t) {
    glm::vec2 sum(0.0f);
    std::size_t n = 0;
    for (std::size_t j = 0; j < seen.size(); ++j) {
        if (j == self) continue;
        const BirdSeen& o = seen[j];
        if (glm::length(glm::vec3(at, z) - glm::vec3(o.at, o.z)) >= 400) continue;
        glm::vec2 a = o.ahead - at;
        // A neighbour whose look-ahead point is closer than 80 units repels instead of attracting,
        // which keeps the flock from bunching up.
        if (glm::length(a) < 80) a = -a;
        const glm::vec2 w = (o.ahead - o.at) + a;
        const float len = glm::length(w);
        if (len > 0 && std::isfinite(len)) sum += w / len;
        ++n;
    }
    if (n == 0) return;
    const glm::vec2 m = sum / float(n);
    const float target = std::atan2(m.x, -m.y);
    // Wraps the difference into -PI to PI so the turn takes the short way: from -3.0 to 3.0 is
    // -0.28, not 6.0.
    float diff = std::fmod(target - b.heading + PI, 2 * PI);
    if (diff < 0) diff += 2 * PI;
    diff -= PI;
    const float most = glm::radians(13.0f) * t;
    b.heading += std::clamp(diff, -most, most);
}

}  // namespace

glm::vec2 respawn_spot(glm::vec2 hero, std::uint32_t& rng) {
    // Two statements: the arguments of one call have no set order.
    const float x = draw(rng, BIRD_SEED) * 1024 - 512;
    const float y = draw(rng, BIRD_SEED) * 1024 - 512;
    return hero + glm::vec2(x, y);
}

void birds(Commands commands, Res<Clock> time, std::optional<Res<world::Map>> map, Hero hero,
           Query<Entity, Mut<Bird>, Mut<Transform>> members, MessageWriter<audio::SfxAt> sounds,
           Local<std::uint32_t> rng, Local<std::vector<BirdSeen>> seen_room) {
    const Transform* h = hero.try_single();
    if (!map || !h || members.empty()) return;
    const world::Map& m = **map;
    const glm::vec3 at = h->translation;
    const float dt = time->delta_secs(), t = 25 * dt, ms = time->elapsed_secs() * 1000;
    const auto u = [&] { return draw(*rng, BIRD_SEED); };
    const auto calls = calls_of(m, at);

    // The vector lives on between frames, so clearing it keeps its memory for reuse.
    std::vector<BirdSeen>& seen = *seen_room;
    seen.clear();
    for (auto [e, bird, transform] : members)
        if (bird.read().kind != BoidKind::Drifter)
            seen.push_back({glm::vec2(transform.read().translation), transform.read().translation.z, bird.read().ahead});

    // Index of the current boid in seen. Both loops walk the same query and leave out Drifters, so
    // it must advance once per other boid, or flock would count a boid as its own neighbour.
    std::size_t self = 0;
    for (auto [e, bird_mut, transform] : members) {
        Bird& b = *bird_mut;
        glm::vec3 pos = transform.read().translation;
        if (glm::length(glm::vec2(pos) - glm::vec2(at)) < 600) {
            for (const Call& c : calls) {
                if (u() < t / c.divisor) {
                    sounds.write(audio::SfxAt{c.path, pos});
                    engine::log::debug("ambience: boid calls {}", c.path);
                }
            }
        }
        float angle = 0;
        if (b.kind == BoidKind::Drifter) {
            drift(b, pos, at, dt, m.terrain, angle);
        } else {
            const float ground = m.terrain.height_at(pos.x, pos.y);
            const float dh = glm::length(glm::vec2(pos) - glm::vec2(at));
            float z = pos.z;
            if (b.kind == BoidKind::Bat) {
                // The bat bobs between 200 and 350 above the ground, one bounce in about 16 ticks.
                z = ground + 350 - std::abs(std::sin(b.phase)) * 150;
                b.phase += 0.2f * t;
            } else {
                // A whole number from -8 to 7, the jitter in units per tick.
                const float r = std::floor(u() * 16) - 8;
                swoop(b, z, ground, dh, t, ms, r);
            }
            flock(b, glm::vec2(pos), z, self, seen, t);
            ++self;
            const glm::vec2 step = glm::vec2(std::cos(b.heading), std::sin(b.heading)) * b.pace * 25.0f;
            glm::vec2 xy = glm::vec2(pos) + step * t;
            // Three ticks ahead at the present pace, 75 units when cruising. The neighbours steer
            // by this point next frame.
            b.ahead = xy + 3.0f * step;
            const bool far = glm::length(xy - glm::vec2(at)) >= 1500;
            // Besides strays, each boid is moved at random about once in 20 seconds.
            if (far || u() < t / 512) {
                xy = respawn_spot(glm::vec2(at), *rng);
                z = m.terrain.height_at(xy.x, xy.y) + 150 + u() * 200;
                // The old look-ahead point belongs to the place just left and would mislead the
                // neighbours.
                b.ahead = xy;
                b.heading = 0;
                b.climb = 0;
                b.pace = 1.0f;
                b.phase = u() * 3.14f;
                b.state = BoidState::Cruise;
                commands.entity(e).insert(assets::Fade{0.0f, 1.0f, 0.8f});
                engine::log::debug("ambience: boid respawns near the hero ({})", far ? "1500 away" : "1 in 512");
            } else {
                z += t * b.climb;
            }
            pos = {xy.x, xy.y, z};
            angle = b.heading + PI / 2;
        }
        Transform& tr = *transform;
        tr.translation = pos;
        tr.rotation = about_z(angle);
    }
}

void leaves(Res<Clock> time, std::optional<Res<world::Map>> map, Hero hero,
            Query<const GlobalTransform, With<player::OrbitCam>> cams, Query<const GlobalTransform> globals,
            Query<Mut<Leaf>, Mut<Transform>> leaves, Local<std::uint32_t> rng) {
    const Transform* h = hero.try_single();
    if (!map || !h || leaves.empty()) return;
    const world::Map& m = **map;
    const glm::vec3 at = h->translation;
    const float dt = time->delta_secs();
    glm::quat facing(1, 0, 0, 0);
    if (const GlobalTransform* cam = cams.try_single()) {
        glm::quat root(1, 0, 0, 0);
        if (const GlobalTransform* g = globals.try_get(m.root)) root = world::rotation_of(g->matrix);
        // Undoes the map root's turn first, so that root and local rotation together give the
        // camera's.
        facing = glm::conjugate(root) * world::rotation_of(cam->matrix);
    }
    const auto u = [&] { return draw(*rng, LEAF_SEED); };
    for (auto [leaf_mut, transform] : leaves) {
        Leaf& l = leaf_mut.bypass_change_detection();
        Transform& tr = *transform;
        tr.translation += dt * l.velocity;
        if (l.facing) {
            tr.rotation = facing;
        } else {
            // Multiplied on the right below, so the leaf tumbles about its own axes.
            const glm::quat e = glm::angleAxis(dt * l.spin.x, glm::vec3(1, 0, 0)) *
                                glm::angleAxis(dt * l.spin.y, glm::vec3(0, 1, 0)) *
                                glm::angleAxis(dt * l.spin.z, glm::vec3(0, 0, 1));
            tr.rotation = tr.rotation * e;
            l.velocity.y += dt * (u() - 0.5f) * 80;
        }
        const glm::vec3 p = tr.translation;
        if (p.z < m.terrain.height_at(p.x, p.y) || glm::length(glm::vec2(p) - glm::vec2(at)) > 1200) {
            // Tumbling leaves restart 200 below to 1400 above the hero's x, the others within 800
            // either way. A spot farther than 1200 is drawn again next frame.
            const float x = at.x + u() * 1600 - 800 + (l.facing ? 0.0f : 600.0f);
            const float y = at.y + u() * 1400 - 500;
            const float z = at.z + u() * 300 + (l.facing ? 200.0f : 50.0f);
            tr.translation = {x, y, z};
        }
    }
}

}  // namespace ambience
