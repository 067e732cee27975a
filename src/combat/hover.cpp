// combat::hover: the camera ray through the pointer against the actors' pick boxes.
#include "combat/hover.hpp"

#include <glm/common.hpp>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "engine/base/env.hpp"
#include "engine/log/log.hpp"

namespace combat {

using namespace engine::ecs;

namespace {

// Slab test: the ray meets the box at a distance of 0 or more.
bool meets(const PickRay& r, glm::vec3 lo, glm::vec3 hi) {
    float near = -std::numeric_limits<float>::infinity(), far = std::numeric_limits<float>::infinity();
    for (int a = 0; a < 3; ++a) {
        const float t1 = (lo[a] - r.origin[a]) / r.direction[a], t2 = (hi[a] - r.origin[a]) / r.direction[a];
        if (std::isnan(t1) || std::isnan(t2)) return false;
        near = std::max(near, std::min(t1, t2));
        far = std::min(far, std::max(t1, t2));
    }
    return near <= far && far >= 0;
}

std::optional<PickRay> pointer_ray(const engine::window::Window& w, const engine::render::Transform& cam,
                                   const engine::render::Projection& proj) {
    const std::optional<glm::vec2> at = w.cursor_position();
    const glm::vec2 size(w.width(), w.height());
    if (!at || size.x <= 0 || size.y <= 0) return std::nullopt;
    // The camera hangs under the map's root, so its own transform is already in the map's frame.
    const auto r = engine::render::viewport_to_world(proj.matrix(size), cam.matrix(), size, *at);
    if (!r) return std::nullopt;
    return PickRay{r->origin, r->direction};
}

}  // namespace

std::optional<Entity> pick_centre(glm::vec2 centre, std::span<const CentrePick> picks) {
    std::optional<Entity> best;
    float best_d = 400.0f;
    std::uint16_t best_id = 0;
    for (const CentrePick& p : picks) {
        if (!p.shown) continue;
        const float d = glm::length(*p.shown - centre);
        if (d < best_d || (best && d == best_d && p.id < best_id)) {
            best = p.entity;
            best_d = d;
            best_id = p.id;
        }
    }
    return best;
}

glm::vec2 screen_centre(float width, float height, bool upright, bool upright_tablet) {
    const float h = upright ? std::min(std::round(width * (upright_tablet ? 0.75f : 0.5625f)), height) : height;
    return {width * 0.5f, h * 0.5f};
}

bool trap(std::uint16_t kind, bool crown_open) {
    return (kind >= 100 && kind <= 110) || kind == 204 || (kind == 216 && !crown_open);
}

bool hoverable(const PickActor& a, bool crown_open) {
    return !a.actor->dead && !a.hidden && !(a.actor->kind && trap(*a.actor->kind, crown_open));
}

namespace {

// Which part of an actor's pick box a pass of the pick tries.
enum class Reach : std::uint8_t { Body, Box, Slack };

// The box of `a` for a pass, from its feet: a monster's look is a larger box than a player's.
std::pair<glm::vec3, glm::vec3> box_of(const actors::Actor& a, Reach reach) {
    const bool monster_look = !a.look;
    const float high = monster_look ? 50.0f : 40.0f, height = monster_look ? 150.0f : 120.0f;
    if (reach == Reach::Body) return {{-PICK_BODY, -PICK_BODY, 0}, {PICK_BODY, PICK_BODY, height}};
    const float slack = reach == Reach::Slack ? PICK_SLACK : 0.0f;
    return {{-60 - slack, -60 - slack, 0}, {high + slack, high + slack, height + slack}};
}

float distance2(const PickRay& ray, glm::vec3 at) {
    const glm::vec3 d = at - ray.origin;
    return glm::dot(d, d);
}

const PickActor* pick_within(const PickRay& ray, std::span<const PickActor> actors, bool crown_open, Reach reach) {
    const PickActor* best = nullptr;
    float best_d = std::numeric_limits<float>::infinity();
    for (const PickActor& p : actors) {
        if (!hoverable(p, crown_open)) continue;
        const auto [lo, hi] = box_of(*p.actor, reach);
        if (!meets(ray, p.at + lo, p.at + hi)) continue;
        const float dd = distance2(ray, p.at);
        if (dd < best_d || (dd == best_d && p.actor->id < best->actor->id)) {
            best = &p;
            best_d = dd;
        }
    }
    return best;
}

// The hero's own figure, standing at `feet`, covers what stands behind it on the ray. A figure
// whose feet are by his (within his body's reach) stands with him, not behind him: his walk can
// end on the spot a walking monster reaches, and a thousandth of a unit must not decide the press.
bool covered(const PickRay& ray, const PickActor& hit, std::optional<glm::vec3> feet) {
    if (!feet) return false;
    const glm::vec3 apart = glm::abs(hit.at - *feet);
    if (apart.x <= PICK_BODY && apart.y <= PICK_BODY && apart.z <= PICK_BODY) return false;
    const glm::vec3 lo(-PICK_BODY, -PICK_BODY, 0), hi(PICK_BODY, PICK_BODY, PICK_HERO_HEIGHT);
    return meets(ray, *feet + lo, *feet + hi) && distance2(ray, *feet) < distance2(ray, hit.at);
}

}  // namespace

std::optional<Entity> pick(const PickRay& ray, std::span<const PickActor> actors, bool crown_open, std::optional<glm::vec3> hero) {
    // The figure whose own body the ray passes first: a box reaches well beyond its figure, so
    // the neighbour in front, whose box the ray only grazes, would take the click on a figure
    // standing a tile behind it. A pointer just off a figure's box, as on a walking monster's
    // swinging arm, still takes it.
    const PickActor* hit = pick_within(ray, actors, crown_open, Reach::Body);
    if (!hit) hit = pick_within(ray, actors, crown_open, Reach::Box);
    if (!hit) hit = pick_within(ray, actors, crown_open, Reach::Slack);
    if (!hit || covered(ray, *hit, hero)) return std::nullopt;
    return hit->entity;
}

void hover(HoverInputs in, HoverActors actors, ResMut<Hovered> hovered, Local<HoverState> state) {
    std::optional<Entity> found;
    const bool drop = in.drop && (*in.drop)->at;
    if (!(in.over_ui && (*in.over_ui)->over) && !drop) {
        const bool crown_open = in.siege && (*in.siege)->crown_open;
        std::vector<PickActor>& picks = state->picks;
        picks.clear();
        for (auto [e, a, t, vis] : actors) {
            if (a.kind && !a.dead && trap(*a.kind, crown_open) && state->traps_logged.insert(a.id).second)
                engine::log::debug("combat: trap {} ({}) left out of the pick", a.id, a.name);
            picks.push_back({e, &a, t.translation, vis && *vis == engine::render::Visibility::Hidden});
        }
        if (!state->centre) state->centre = env::present("VORN_HOVER");
        if (in.window && *state->centre) {
            const engine::window::Window& w = **in.window;
            const glm::vec2 size(w.width(), w.height());
            const bool up = in.display && (*in.display)->upright;
            const glm::vec2 centre = screen_centre(size.x, size.y, up, up && (*in.display)->upright_tablet);
            for (auto [cam, proj] : in.cams) {
                std::vector<CentrePick> shown;
                for (const PickActor& p : picks)
                    if (hoverable(p, crown_open))
                        shown.push_back({p.entity, p.actor->id,
                                         engine::render::world_to_viewport(proj.matrix(size), cam.matrix(), size,
                                                                           p.at + glm::vec3(0, 0, 100))});
                found = pick_centre(centre, shown);
            }
        } else if (in.window) {
            std::optional<glm::vec3> hero;
            for (const engine::render::Transform& t : in.hero) hero = t.translation;
            for (auto [cam, proj] : in.cams)
                if (auto ray = pointer_ray(**in.window, cam, proj)) found = pick(*ray, picks, crown_open, hero);
        }
    }
    if (hovered.read().actor != found) hovered->actor = found;
}

}  // namespace combat
