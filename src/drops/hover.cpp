// The drop under the pointer (drops::hover: by its label while names show, else by a box
// around it, characters first unless Alt is held), the labels shown and where (drops::names)
// and the hovered drop's model lit (drops::light_up).
#include <fmt/format.h>

#include "assets/still.hpp"
#include "drops/systems.hpp"
#include "engine/log/log.hpp"
#include "vocab/hud/screen.hpp"

namespace drops {

using namespace engine::ecs;
namespace er = engine::render;
namespace log = engine::log;
using engine::input::KeyCode;

namespace {

// Without a keyboard resource Alt counts as not held, so callers then go by the names toggle
// alone.
bool alt_held(const std::optional<Res<Keys>>& keys) {
    return keys && (*keys)->any_pressed({KeyCode::AltLeft, KeyCode::AltRight});
}

// The pointer in logical pixels while it lies inside the window.
std::optional<glm::vec2> pointer(std::optional<Win>& window) {
    if (!window) return std::nullopt;
    const engine::window::Window& w = **window;
    const auto at = w.cursor_position();
    // The window's edges count as inside: a position exactly at the width or height still passes.
    // Outside there is no pointer, and hover then clears the hovered drop instead of keeping the
    // last one.
    if (!at || at->x < 0 || at->y < 0 || at->x > w.width() || at->y > w.height()) return std::nullopt;
    return at;
}

}  // namespace

// The answer is gathered in `now`, and every way out goes through `done`, also when nothing was
// found. A plain return would leave last frame's drop hovered, and a click would still order it
// picked up.
void hover(HoverIn in, Cams cams, LabelNodes labels, HoverActors actors, ResMut<HoveredDrop> hovered) {
    const std::optional<HoveredDrop::At> before = hovered.read().at;
    std::optional<HoveredDrop::At> now;
    const char* by = "box";
    const auto done = [&] {
        // The resource is written only when the value differs, and the log speaks only when a drop
        // is newly hovered, not on each frame the pointer rests on it.
        if (hovered.read().at != now) hovered->at = now;
        if (now && now != before) log::info("drops: {} at ({}, {}) under the cursor (its {})", now->id, now->tile.x, now->tile.y, by);
    };
    const auto at = pointer(in.window);
    auto cam = cams.try_single();
    if ((in.over_ui && (*in.over_ui)->over) || !at || !cam) return done();
    const auto& [ct, proj] = *cam;
    // The window is present here: pointer gives a position only when there is one, and a missing
    // position has returned above.
    const glm::vec2 size((*in.window)->width(), (*in.window)->height());
    const glm::mat4 projection = proj.matrix(size), view = ct.matrix();
    const bool alt = alt_held(in.keys);
    if (alt || in.names->on) {
        std::optional<std::uint16_t> best;
        glm::ivec2 tile{0};
        for (auto [d, node] : labels) {
            // The camera hangs under the map's root, so points are given in the map's frame.
            const auto p = er::world_to_viewport(projection, view, size, glm::vec3(d.pos.x, d.pos.y, d.z + 30.0f));
            // A point that does not project or a label with no computed size cannot be hit by
            // name. The box test below can still find such a drop when no other name is hit.
            if (!p || !node) continue;
            // The projected point is taken as the label's centre: a label of 80 by 20 pixels is
            // hit up to 40 pixels to either side and 10 above or below, edges included.
            const glm::vec2 half = node->size * 0.5f;
            // Where labels overlap the lowest id wins, as in under_ray, so the order in which the
            // query yields them does not matter.
            if (std::abs(at->x - p->x) <= half.x && std::abs(at->y - p->y) <= half.y && (!best || d.id < *best))
                best = d.id, tile = d.tile;
        }
        // A name that is hit ends the search before the actors are looked at, so it wins even with
        // a character behind or before it.
        if (best) {
            now = HoveredDrop::At{*best, tile};
            by = "name";
            return done();
        }
    }
    const auto ray = er::viewport_to_world(projection, view, size, *at);
    if (!ray) return done();
    if (!alt) {
        std::vector<InWay> in_way;
        for (auto [e, a, t] : actors) {
            // Traps never stand in the way (216 counts as one: the siege crown is not read here).
            const bool trap = a.kind && !a.look && ((*a.kind >= 100 && *a.kind <= 110) || *a.kind == 204 || *a.kind == 216);
            in_way.push_back({t.translation, a.look.has_value(), !a.dead && !a.mute && !trap});
        }
        // Depth is not compared: a pickable actor met by the ray hides the drops even when it
        // stands farther away than they do.
        if (actor_in_way(ray->origin, ray->direction, in_way)) return done();
    }
    std::vector<RayBox> boxes;
    // under_ray returns just an id, so the tiles are kept beside the boxes. Both are filled in the
    // same loop, so an id it finds has its tile here.
    std::unordered_map<std::uint16_t, glm::ivec2> tiles;
    for (auto [d, node] : labels) {
        boxes.push_back({d.id, glm::vec3(d.pos, d.z)});
        tiles[d.id] = d.tile;
    }
    if (auto id = under_ray(ray->origin, ray->direction, boxes)) now = HoveredDrop::At{*id, tiles[*id]};
    done();
}

void names(std::optional<Res<Keys>> keys, std::optional<Res<Buttons>> buttons, std::optional<Res<hud::Typing>> typing,
           std::optional<Win> window, std::optional<Res<hud::Display>> display, Res<HoveredDrop> hovered,
           ResMut<ShowNames> shown, NameLabels labels, Local<NamesLocal> local) {
    const bool alt = alt_held(keys);
    // A left click while Alt is down marks the hold as used for clicking, so letting go does not
    // flip the names. The mark stays until one of the Alt keys is released.
    if (alt && buttons && (*buttons)->just_pressed(engine::input::MouseButton::Left)) local->alt_click = true;
    if (keys && ((*keys)->just_released(KeyCode::AltLeft) || (*keys)->just_released(KeyCode::AltRight))) {
        // While chat or a text field has the keyboard the release does not toggle, but the click
        // mark is cleared all the same. How long Alt was down plays no part.
        if (!(typing && ((*typing)->chat || (*typing)->field)) && !local->alt_click) shown->on = !shown.read().on;
        local->alt_click = false;
    }
    // Holding Alt shows the names whatever the toggle says; the toggle itself changes on release.
    const bool show = shown.read().on || alt;
    const auto at = pointer(window);
    const float s = window ? hud::scale(**window, display ? **display : hud::Display{}).scale : 1.0f;
    for (auto [d, vis, place, node] : labels) {
        const bool lit = hovered->at && hovered->at->id == d.id;
        const er::Visibility want = show || lit ? er::Visibility::Inherited : er::Visibility::Hidden;
        if (vis.read() != want) *vis = want;
        if (lit && at) {
            const float h = node ? node->size.y : 0.0f;
            // The hovered label follows the pointer. With a height of 20 and scale 1 the anchor
            // lies at 10 - 15, 5 pixels above the pointer; a label without a computed size counts
            // as height 0.
            const glm::vec2 p(at->x, at->y + h * 0.5f - 15.0f * s);
            // The pointer is null when the anchor is of the other kind, so going from the ground
            // to the pointer is written as well as a moved position.
            const auto* was = std::get_if<hud::WorldText::Screen>(&place.read().anchor);
            if (!was || was->at != p) place->anchor = hud::WorldText::Screen{p};
        } else {
            // The map frame has z up, the world frame y up: (x, y, z) becomes (x, z, -y). The 30
            // units above the rest height match the point that hover tests.
            const glm::vec3 p(d.pos.x, d.z + 30.0f, -d.pos.y);
            const auto* was = std::get_if<hud::WorldText::World>(&place.read().anchor);
            if (!was || was->at != p) place->anchor = hud::WorldText::World{p};
        }
    }
}

void light_up(Commands commands, Res<HoveredDrop> hovered, Res<Drops> drops, Query<const Children> children,
              Local<std::optional<Entity>> lit) {
    // The target stays empty when nothing is hovered, when the id is no longer kept, or when the
    // drop has a label but no model.
    std::optional<Entity> target;
    if (hovered->at)
        if (auto it = drops->by_id.find(hovered->at->id); it != drops->by_id.end()) target = it->second.second;
    if (target == *lit) return;
    // Walks everything below the root with a stack of its own. The root is not passed to `fn`; the
    // copies and what hangs under them are.
    const auto each_below = [&](Entity root, auto&& fn) {
        std::vector<Entity> stack{root};
        while (!stack.empty()) {
            const Entity e = stack.back();
            stack.pop_back();
            if (const Children* c = children.try_get(e))
                for (Entity k : *c) {
                    fn(k);
                    stack.push_back(k);
                }
        }
    };
    if (*lit) each_below(**lit, [&](Entity e) { commands.entity(e).remove<assets::Picked>(); });
    if (target) each_below(*target, [&](Entity e) { commands.entity(e).insert(assets::Picked{}); });
    *lit = target;
}

}  // namespace drops
