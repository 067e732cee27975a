// The Dark Raven pet: it circles above its owner, perches on the owner's shoulder in a safe
// zone, and on the server's strike order dives at the target or hovers and casts a burst at
// it, writing the strike's effects as ambience::RavenFx and playing its two sounds.
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "ambience/creatures.hpp"
#include "engine/log/log.hpp"
#include "net/ids.hpp"
#include "vorn/files.hpp"

namespace ambience {

namespace {

// Each call of ravens collects the figures that own a raven, matches the raven entities to them,
// turns strike orders into phases and then moves each raven by one step. The phase inside Raven
// carries what a dive, pull-out or burst needs from frame to frame, and a phase that drops back to
// Follow lets follow run in that same frame. Time is counted in units of 1/25 second. The heading
// is read back from the rotation each frame, while the tilt is kept in Raven in degrees. Orders
// are taken ahead of movement, so a strike starts in the frame it is read.
constexpr float PI = std::numbers::pi_v<float>;
constexpr std::uint32_t RAVEN_SEED = 0x5EED0D17;
constexpr std::string_view MODEL = "Skill/darkspirit.bmd";
using net::HERO_ID;

struct Owner {
    Entity who;
    Transform at;
    // World point of the perch, or the figure's own position when its pose lacks the bone.
    glm::vec3 anchor;
    bool on_horse;
    bool safe;
};

bool holds(const std::optional<net::Worn>& w, std::uint16_t index) {
    return w && w->group == 13 && w->index == index;
}

// Tests bit 0 of the tile's attribute in a grid stored row by row, 256 to a row: x 10, y 2 reads
// index 522. A tile off the grid, or past the end of a short attribute array, counts as not safe.
bool safe_tile(const world::Map& m, std::int32_t x, std::int32_t y) {
    if (x < 0 || y < 0 || x > 255 || y > 255) return false;
    const std::size_t i = std::size_t(x) + 256 * std::size_t(y);
    return i < m.terrain.attr.size() && (m.terrain.attr[i] & 1);
}

// A point in the frame of bone `bone` of a pose, carried by `at`; `fallback` when the pose is short.
glm::vec3 on_bone(const assets::Animated* a, std::size_t bone, glm::vec3 point, const Transform& at, glm::vec3 fallback) {
    if (!a || !a->model) return fallback;
    const auto pose = a->pose();
    if (pose.size() <= bone) return fallback;
    return glm::vec3(at.matrix() * pose[bone] * glm::vec4(point, 1.0f));
}

// Brings an angle in radians into the range from -PI up to, but not including, PI. fmod keeps the
// sign of its input, hence the correction for negative results: 3PI/2 comes out as -PI/2.
float wrapped(float diff) {
    float d = std::fmod(diff + PI, 2 * PI);
    if (d < 0) d += 2 * PI;
    return d - PI;
}
// Turns the short way round by at most `most`, which must not be negative, because clamp needs
// ordered bounds. From 170 degrees towards -170 with a limit of 5, the wrapped difference is 20
// and the result 175.
float turned(float current, float wanted, float most) { return current + std::clamp(wrapped(wanted - current), -most, most); }

// Takes the direction of the rotated X axis. turn_of tilts about X before it turns about Z, so the
// tilt leaves that axis alone and the yaw comes back unchanged.
float yaw_of(const glm::quat& q) {
    return std::atan2(2 * (q.w * q.z + q.x * q.y), 1 - 2 * (q.y * q.y + q.z * q.z));
}
// Mixed units: yaw is in radians, tilt in degrees.
glm::quat turn_of(float yaw, float tilt_deg) {
    return glm::angleAxis(yaw, glm::vec3(0, 0, 1)) * glm::angleAxis(glm::radians(tilt_deg), glm::vec3(1, 0, 0));
}
// Forward is -Y, so yaw 0 looks along -Y and a target straight along +X gives 90 degrees.
float heading_to(glm::vec3 from, glm::vec3 to) { return std::atan2(to.x - from.x, -(to.y - from.y)); }
// Positive means downwards, matching the tilt of turn_of: a target 100 away and 100 lower gives 45
// degrees.
float pitch_to(glm::vec3 from, glm::vec3 to) {
    return std::atan2(from.z - to.z, glm::length(glm::vec2(to) - glm::vec2(from)));
}
float flat_distance(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a) - glm::vec2(b)); }

void set_action(assets::Animated& a, std::size_t action) { a.change_action(action, 10.0f, true); }

// Keeps the raven at least 50 over the terrain: over ground at 100, a raven at 120 is lifted to
// 150. `below` is taken before the lift, and `held` remembers it so that the log line appears once
// per contact and not on each frame.
void hold_above_ground(Raven& r, Transform& tr, const world::Map& m) {
    const float g = m.terrain.height_at(tr.translation.x, tr.translation.y) + 50;
    const bool below = tr.translation.z < g;
    if (below && !r.held)
        engine::log::debug("ambience: raven held over the ground, {:.0f} under it at [{:.0f}, {:.0f}]",
                          g - tr.translation.z, tr.translation.x, tr.translation.y);
    tr.translation.z = std::max(tr.translation.z, g);
    r.held = below;
}

// What a raven's frame may look at and write.
struct Step {
    const world::Map& map;
    // Length of the frame in 1/25 second: at 60 frames a second it is about 0.42. Speeds and turn
    // rates in the phases are per such unit.
    float t;
    std::function<float()> u;
    // Gives no value once the entity is neither the hero nor among the actors; dive and burst end
    // on that.
    std::function<std::optional<glm::vec3>(Entity)> position;
    std::uint8_t raven_mode;
    std::optional<std::shared_ptr<const vorn::Bmd>> model;
    MessageWriter<RavenFx>& fx;
};

// Perches in a safe zone; elsewhere wanders by keeping one flight vector, in the raven's own
// frame, until a random draw replaces it. Yaw and tilt steer that vector towards the owner and the
// height band.
void follow(Raven& r, Transform& tr, assets::Animated& a, float& yaw, const Owner& o, Step& s) {
    if (o.safe) {
        tr.translation = o.anchor;
        tr.rotation = o.at.rotation * glm::angleAxis(glm::radians(-120.0f), glm::vec3(0, 0, 1));
        r.perched = true;
        set_action(a, 2);
        return;
    }
    // On leaving the shoulder the old flight is dropped, so the next draw averages its forward
    // speed with zero.
    if (r.perched) {
        r.perched = false;
        r.flight = glm::vec3(0.0f);
    }
    const glm::vec3 owner = o.at.translation;
    const float t = s.t;
    const float d = flat_distance(tr.translation, owner);
    // Beyond 150 the raven turns towards its owner, by 12 degrees per unit of time for a draw of
    // 0.5; nearer than that it keeps its heading until a new flight is drawn.
    if (d >= 150) yaw = turned(yaw, heading_to(tr.translation, owner), glm::radians((5 + 14 * s.u()) * t));
    const float band = owner.z + (o.on_horse ? 350.0f : 250.0f);
    float divisor = 28;
    // The band is 100 high. Below it the nose rises step by step to -15 degrees, above it it sinks
    // to 15, and inside it the tilt stays as it is. A smaller divisor makes new flights more
    // frequent, so height is corrected sooner.
    if (tr.translation.z < band) {
        r.tilt = std::max(r.tilt - 2 * t, -15.0f);
        divisor = 10;
    } else if (tr.translation.z > band + 100) {
        r.tilt = std::min(r.tilt + 2 * t, 15.0f);
        divisor = 20;
    }
    // Scaling the chance by t keeps the rate much the same at different frame rates. With even
    // draws from 0 to 1, a divisor of 28 means a new flight about every 1.1 seconds, and 10 one
    // about every 0.4.
    if (s.u() < t / divisor) {
        float base;
        if (d >= 150) {
            base = 128 + 63 * s.u();
        } else {
            base = 32 + 7 * s.u();
            yaw += glm::radians(59 * s.u());
        }
        // Forward speed is the mean of the new draw and the old speed, which softens the change:
        // base 160 after a speed of 4 gives -(16 + 4) / 2 = -10. The last component is the climb
        // or sink.
        r.flight = {0, -(0.1f * base + std::abs(r.flight.y)) / 2, 6.3f * s.u() - 3.2f};
    }
    // A raven left far behind, or well below its owner, is put back 250 overhead instead of flying
    // the whole way.
    if (d > 640 || tr.translation.z < owner.z - 200) tr.translation = owner + glm::vec3(0, 0, 250);
    tr.rotation = turn_of(yaw, r.tilt);
    tr.translation += tr.rotation * r.flight * t;
    hold_above_ground(r, tr, s.map);
    set_action(a, r.flight.y < -12 ? 1 : 0);
}

glm::vec3 angles_of(float tilt, float yaw) { return {tilt, 0, glm::degrees(yaw)}; }

// The first whole effect frame a phase emits this frame.
float first_frame(float frames) { return frames == 0 ? 0.0f : std::floor(frames) + 1; }

// Works on a copy of the phase, because assigning r.phase.kind replaces the value it came from. A
// dive that goes on must therefore store the copy again.
void dive(RavenPhase::Dive p, Raven& r, Transform& tr, const assets::Animated& a, float& yaw, const Owner& o, Step& s) {
    const auto target = s.position(p.target);
    if (!target) {
        r.phase.kind = RavenPhase::Follow{};
        return;
    }
    const float t = s.t;
    // Moves along the heading of the last frame and turns afterwards. The same speed serves as
    // distance and as turn limit in degrees: speed 20 with t 1 flies 20 and turns up to 20
    // degrees.
    tr.translation += turn_of(yaw, r.tilt) * glm::vec3(0, -p.speed * t, 0);
    const glm::vec3 aim = *target + glm::vec3(0, 0, 50);
    yaw = turned(yaw, heading_to(tr.translation, aim), glm::radians(p.speed * t));
    const float tilt_rad = turned(glm::radians(r.tilt), pitch_to(tr.translation, aim), glm::radians(p.speed * t));
    r.tilt = glm::degrees(tilt_rad);
    tr.rotation = turn_of(yaw, r.tilt);
    const float d = glm::length(aim - tr.translation);
    // Walks the whole effect frames passed in this step, so that effects don't depend on the frame
    // rate. From 2.4 with t 0.8 only frame 3 is emitted; the next step, from 3.2, begins at 4.
    for (float k = first_frame(p.frames); k <= std::floor(p.frames + t); k += 1) {
        const glm::vec3 angles = angles_of(r.tilt, yaw);
        if (k < 3) {
            s.fx.write(RavenFx{RavenFx::Rush{k == 0, tr.translation, angles}});
        } else {
            // From frame 3 to 15 only odd frames leave a trail. The cap at 15 makes each later
            // frame count as odd, and a raven less than 100 above its owner leaves none.
            const int m = int(std::min(k, 15.0f));
            if (m % 2 == 1 && tr.translation.z > o.at.translation.z + 100)
                s.fx.write(RavenFx{RavenFx::Trail{on_bone(&a, 6, {50, 0, 0}, tr, tr.translation), angles}});
        }
    }
    // The dive lasts until it is within 20 of the aim or past 20 frames. Speed is raised before
    // acceleration: from 20 and 0.5 with t 1 it goes to 20.5, then 21.2.
    if (d >= 20 && p.frames <= 20) {
        p.speed += t * p.accel;
        p.accel += 0.2f * t;
        p.frames += t;
        r.phase.kind = p;
    } else {
        engine::log::debug("ambience: raven pulls out after {:.0f} frames, {:.0f} from its target", p.frames, d);
        r.phase.kind = RavenPhase::PullOut{p.speed, p.target};
        // Negative tilt points up, so the pull-out climbs at 45 degrees along the heading the dive
        // ended with.
        r.tilt = -45;
    }
}

// Flies straight on, slowing by one per unit of time, while the flat distance to the reference is
// below 250. The reference is the owner, or in mode 3 the target as long as it has a position.
void pull_out(RavenPhase::PullOut p, Raven& r, Transform& tr, float yaw, const Owner& o, Step& s) {
    tr.translation += turn_of(yaw, r.tilt) * glm::vec3(0, -p.speed * s.t, 0);
    glm::vec3 reference = o.at.translation;
    if (s.raven_mode == 3)
        if (const auto target = s.position(p.target)) reference = *target;
    if (flat_distance(tr.translation, reference) < 250) {
        p.speed -= s.t;
        r.phase.kind = p;
    } else {
        r.phase.kind = RavenPhase::Follow{};
    }
}

void burst(RavenPhase::Burst p, Raven& r, Transform& tr, const assets::Animated& a, float& yaw, Step& s) {
    const auto target = s.position(p.target);
    if (!target) {
        r.phase.kind = RavenPhase::Follow{};
        return;
    }
    yaw = turned(yaw, heading_to(tr.translation, *target), glm::radians(40 * s.t));
    tr.rotation = turn_of(yaw, r.tilt);
    const std::vector<glm::mat4> pose = a.model ? a.pose() : std::vector<glm::mat4>{};
    const glm::mat4 world = tr.matrix();
    const float next = p.frames + s.t;
    // The flares start on frame 1: frame 0 is the cast's wind-up.
    for (float k = std::max(first_frame(p.frames), 1.0f); k <= std::min(std::floor(next), 14.0f); k += 1) {
        RavenFx::Flares flares{angles_of(r.tilt, yaw), {}};
        for (std::size_t b = p.parity; b < pose.size(); b += 2) {
            // A bone without a parent gives no flare. When no model was found this can't be
            // tested, and each bone of the chosen parity counts.
            const bool parented = !s.model || (b < (*s.model)->bones.size() && (*s.model)->bones[b] &&
                                               (*s.model)->bones[b]->parent >= 0);
            if (parented) flares.points.push_back(glm::vec3(world * pose[b][3]));
        }
        s.fx.write(RavenFx{std::move(flares)});
    }
    if (next < 15) {
        p.frames = next;
        r.phase.kind = p;
        return;
    }
    std::vector<glm::vec3> points;
    if (s.model && (*s.model)->meshes.size() >= 2 && !pose.empty()) {
        const vorn::Skinned skinned = vorn::skin((*s.model)->meshes[1], pose);
        // Takes the three corners of every 22nd triangle: 201 positions are 67 triangles, of which
        // 0, 22, 44 and 66 give 12 points. Without a second mesh or a pose the effect is still
        // written, with no points.
        for (std::size_t tri = 0; tri * 3 + 2 < skinned.positions.size(); tri += 22)
            for (std::size_t c = 0; c < 3; ++c) points.push_back(glm::vec3(world * glm::vec4(skinned.positions[tri * 3 + c], 1)));
    }
    engine::log::debug("ambience: raven bursts on its target, {} spirits", points.size());
    s.fx.write(RavenFx{RavenFx::Spirits{glm::degrees(yaw), p.target, std::move(points)}});
    r.phase.kind = RavenPhase::Follow{};
}

using RavenFigures = Query<Entity, Mut<Raven>, Mut<Transform>, Mut<assets::Animated>>;

// The figures that carry a raven: the hero and the players in view holding one.
struct Owners {
    std::vector<Owner> list;
    // Set even when the hero carries no raven, since orders can name the hero as their target.
    std::optional<Entity> hero;

    // The pointer leads into `list` and holds only while the list is unchanged; null means the
    // figure owns no raven.
    const Owner* of(Entity who) const {
        for (const Owner& o : list)
            if (o.who == who) return &o;
        return nullptr;
    }
};

Owners owners_of(const world::Map& m, HeroFigure& hero, Riders& actors) {
    Owners out;
    for (auto [e, player, tr, animated] : hero) {
        out.hero = e;
        if (holds(player.look[1], 5))
            out.list.push_back({e, tr, on_bone(animated, 37, {-10, 0, 10}, tr, tr.translation), holds(player.look[8], 4),
                                safe_tile(m, player.tile.x, player.tile.y)});
    }
    for (auto [e, tr, animated, actor] : actors)
        if (!actor.kind && actor.look && holds((*actor.look)[1], 5))
            out.list.push_back({e, tr, on_bone(&animated, 37, {-10, 0, 10}, tr, tr.translation),
                                holds((*actor.look)[8], 4), safe_tile(m, actor.tile.x, actor.tile.y)});
    return out;
}

// One raven figure for each owner: those whose owner is gone are despawned, missing ones spawned.
void keep_figures(Commands& commands, assets::Loader& loader, const world::Map& m, const Owners& owners,
                  RavenFigures& ravens, MeshesOf& meshes) {
    std::vector<Entity> served;
    for (auto [e, raven, tr, animated] : ravens) {
        if (owners.of(raven.read().owner)) {
            served.push_back(raven.read().owner);
            continue;
        }
        // The meshes are found through the figure's part entities, so they are freed ahead of the
        // despawn.
        free_figure(loader.meshes, animated.read(), meshes);
        commands.entity(e).despawn();
    }
    for (const Owner& o : owners.list) {
        if (std::find(served.begin(), served.end(), o.who) != served.end()) continue;
        const auto model = loader.bmd(MODEL);
        // An owner without a loaded model stays unserved and is tried again on the next call.
        if (!model) continue;
        Transform t = Transform::from_translation(o.at.translation + glm::vec3(0, 0, 300));
        t.scale = glm::vec3(0.7f);
        const Entity e = commands.spawn(t, Visibility::Inherited, engine::ecs::ChildOf{m.root}).id();
        assets::Part part;
        part.folder = vorn::data_dir() / "Skill";
        part.model = *model;
        std::vector<assets::Part> parts;
        parts.push_back(std::move(part));
        assets::Animated animated = loader.skinned_parts(commands, e, *model, std::move(parts));
        animated.change_action(0, 10.0f, true);
        commands.entity(e).insert(std::move(animated));
        commands.entity(e).insert(Raven{{RavenPhase::Follow{}}, o.who});
    }
}

// The server's attack orders: the owner's raven, unless it perches or its owner is hidden,
// dives at the target or casts its burst there.
void take_orders(MessageReader<pet::RavenAttack>& orders, const RavenWorld& w, const Owners& owners, RavenFigures& ravens,
                 const Step& s, MessageWriter<audio::SfxAt>& sounds) {
    const auto entity_of = [&](std::uint16_t id) -> std::optional<Entity> {
        if (id == HERO_ID) return owners.hero;
        return w.ids ? (**w.ids).try_get(id) : std::nullopt;
    };
    for (const pet::RavenAttack& order : orders.read()) {
        const auto owner = entity_of(order.owner), target = entity_of(order.target);
        if (!owner || !target) continue;
        if (w.buffs && (**w.buffs).has(order.owner, 61)) continue;
        // A target without a position would end the phase at once, so the order is dropped before
        // its sound plays.
        if (!s.position(*target)) continue;
        for (auto [e, raven, tr, animated] : ravens) {
            // `perched` still tells of the last movement step here, as this frame's flight comes
            // later.
            if (raven.read().owner != *owner || raven.read().perched) continue;
            const glm::vec3 at = tr.read().translation;
            if (order.area) {
                sounds.write(audio::SfxAt{"Sound/DSpirit_Missile.wav", at});
                // Overwrites a strike still in progress. The draw picks parity 0 or 1, which
                // decides whether the flares use the even or the odd bones.
                raven->phase.kind = RavenPhase::Burst{0, std::uint64_t(std::floor(2 * s.u())), *target};
            } else {
                sounds.write(audio::SfxAt{"Sound/DSpirit_Rush.wav", at});
                raven->phase.kind = RavenPhase::Dive{20 + 9 * s.u(), 0.5f, 0, *target};
            }
            engine::log::debug("ambience: raven of {} {} {} from [{:.0f}, {:.0f}, {:.0f}]", order.owner,
                              order.area ? "casts its burst at" : "dives at", order.target, at.x, at.y, at.z);
            break;
        }
    }
}

// One frame of a raven's flight in its phase; a raven gone too far or too low follows again.
void fly_one(Raven& r, Transform& tr, assets::Animated& a, const Owner& o, Step& s, bool report) {
    const world::Map& m = s.map;
    const glm::vec3 owner = o.at.translation;
    const bool following = std::holds_alternative<RavenPhase::Follow>(r.phase.kind);
    if (report && following && !r.perched)
        engine::log::debug("ambience: raven flies {:.0f} over its owner, {:.0f} over the ground", tr.translation.z - owner.z,
                          tr.translation.z - m.terrain.height_at(tr.translation.x, tr.translation.y));
    float yaw = yaw_of(tr.rotation);
    if (!following) {
        if (auto* p = std::get_if<RavenPhase::Dive>(&r.phase.kind)) dive(*p, r, tr, a, yaw, o, s);
        else if (auto* q = std::get_if<RavenPhase::PullOut>(&r.phase.kind)) pull_out(*q, r, tr, yaw, o, s);
        else if (auto* b = std::get_if<RavenPhase::Burst>(&r.phase.kind)) burst(*b, r, tr, a, yaw, s);
        // Applied again because the phase may have changed the tilt, as the end of a dive does.
        tr.rotation = turn_of(yaw, r.tilt);
        // These are the limits at which follow puts the raven back over its owner, so a strike
        // that strays is cut short and recovered in one frame.
        if (flat_distance(tr.translation, owner) > 640 || tr.translation.z < owner.z - 200)
            r.phase.kind = RavenPhase::Follow{};
        set_action(a, std::holds_alternative<RavenPhase::Burst>(r.phase.kind) ? 0 : 3);
        hold_above_ground(r, tr, m);
    }
    // Asks the phase anew instead of using `following`, since the strike may have ended above.
    if (std::holds_alternative<RavenPhase::Follow>(r.phase.kind)) follow(r, tr, a, yaw, o, s);
}

}  // namespace

void ravens(Commands commands, assets::Loader loader, RavenWorld w, HeroFigure hero, Riders actors, RavenFigures ravens,
            MessageReader<pet::RavenAttack> orders, RavenOut out, Local<std::uint32_t> rng, MeshesOf meshes) {
    if (!w.map) {
        // Orders read without a map are thrown away, so they can't start strikes later.
        orders.clear();
        return;
    }
    const world::Map& m = **w.map;
    const auto u = [&] { return draw(*rng, RAVEN_SEED); };
    const Owners owners = owners_of(m, hero, actors);
    keep_figures(commands, loader, m, owners, ravens, meshes);

    const auto position = [&](Entity e) -> std::optional<glm::vec3> {
        for (auto [h, player, tr, animated] : hero)
            if (h == e) return tr.translation;
        if (auto got = actors.try_get(e)) return std::get<1>(*got).translation;
        return std::nullopt;
    };
    const float dt = w.time->delta_secs(), now = w.time->elapsed_secs();
    // True on the frame that crosses a multiple of five seconds: at 10.01 with dt 0.02 the
    // quotients floor to 2 and 1.
    const bool report = std::floor(now / 5) != std::floor((now - dt) / 5);
    // The model is looked up only while a raven flies: a frame without one asks for nothing.
    Step s{m, 25 * dt, u, position, w.pets ? (**w.pets).raven_mode : std::uint8_t(0),
           ravens.empty() ? std::nullopt : loader.bmd(MODEL), out.fx};
    take_orders(orders, w, owners, ravens, s, out.sounds);
    for (auto [e, raven, transform, animated] : ravens)
        if (const Owner* o = owners.of(raven.read().owner)) fly_one(*raven, *transform, *animated, *o, s, report);
}

}  // namespace ambience
