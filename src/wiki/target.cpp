// wiki::target: what lies under the pointer. Window reports first, then item pictures, window
// regions, and the world: the ground ray, the 3 x 3 candidates and the big bodies.
#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "combat/hovered.hpp"
#include "drops/drops.hpp"
#include "engine/base/num.hpp"
#include "engine/log/log.hpp"
#include "i18n/i18n.hpp"
#include "items/item_info/info.hpp"
#include "items/names.hpp"
#include "mapview/mapview.hpp"
#include "vocab/siege_war/siege_war.hpp"
#include "ui/panes.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/player/player.hpp"
#include "vocab/windows/windows.hpp"
#include "vocab/world/map.hpp"
#include "wiki/open.hpp"
#include "wiki/wiki.hpp"
#include "wikizones/wikizones.hpp"
#include "worlds/worlds.hpp"

namespace wiki {

// [SECTION] Ground, candidates, bodies

std::optional<glm::ivec2> ground_tile(const engine::render::Ray& ray, const vorn::Terrain& terrain) {
    // Marches along the ray in steps of 20 and takes the first sample at or below the terrain.
    // With a direction of length 1 the last sample lies 19980 units out; a ray that has not met
    // the ground by then gives no tile.
    for (int i = 0; i < 1000; ++i) {
        const glm::vec3 p = ray.origin + ray.direction * (20.0f * float(i));
        // A tile is 100 units wide, so x = 12345 falls in tile 123. The hit may lie up to one step
        // beyond the true surface. Saturating keeps far-off values within the integer range.
        if (p.z <= terrain.height_at(p.x, p.y))
            return glm::ivec2{num::saturate<std::int32_t>(std::trunc(p.x / 100)),
                              num::saturate<std::int32_t>(std::trunc(p.y / 100))};
    }
    return std::nullopt;
}

namespace {

glm::ivec2 tile_of(const actors::Actor& a) { return {a.tile.x, a.tile.y}; }

// True for the tile itself and its eight neighbours: (5,5) and (6,4) are near, (5,5) and (7,5) are
// not.
bool near3(glm::ivec2 a, glm::ivec2 b) { return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1; }

std::int64_t dist2(glm::ivec2 a, glm::ivec2 b) {
    // Held in 64 bits so that squaring cannot overflow: 50000 squared is already past the 32-bit
    // range.
    const std::int64_t dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

bool trap(std::uint16_t kind, bool crown_open) {
    // Kind 216 is the only one that depends on the siege: it counts as a trap until the crown is
    // open.
    return (kind >= 100 && kind <= 110) || kind == 204 || (kind == 216 && !crown_open);
}

}  // namespace

// The result holds indexes into these very lists, so later steps must be given the same lists in
// the same order.
Choice pick3(glm::ivec2 ground, const std::vector<ActorAt>& actors, const std::vector<DropAt>& drops) {
    std::optional<std::size_t> best_actor, best_drop;
    std::tuple<int, int, std::int64_t> actor_key{}, drop_key{};
    for (std::size_t i = 0; i < actors.size(); ++i) {
        const actors::Actor& a = *actors[i].actor;
        if (a.dead || !near3(tile_of(a), ground)) continue;
        // Tuples compare from left to right: on the ground tile first, then non-players before
        // players, then distance. With the ground at (10,10), a monster at (11,11) has key {1,0,2}
        // and beats a player at (11,10) with {1,1,1}, though the player is nearer. A player on
        // (10,10) itself, {0,1,0}, beats both.
        const std::tuple<int, int, std::int64_t> key{tile_of(a) == ground ? 0 : 1, is_player(a) ? 1 : 0,
                                                     dist2(tile_of(a), ground)};
        // The strict comparison keeps the earlier entry on a tie. The comma joins both assignments
        // under the one `if`, so index and key change together.
        if (!best_actor || key < actor_key) best_actor = i, actor_key = key;
    }
    for (std::size_t i = 0; i < drops.size(); ++i) {
        const glm::ivec2 t = drops[i].drop->tile;
        if (!near3(t, ground)) continue;
        const std::tuple<int, int, std::int64_t> key{t == ground ? 0 : 1, 0, dist2(t, ground)};
        if (!best_drop || key < drop_key) best_drop = i, drop_key = key;
    }
    // An exact hit outranks a neighbour: actor on the tile, drop on the tile, actor beside it,
    // drop beside it. Checking only the best of each list is enough, because an entry on the tile
    // sorts ahead of those beside it. The last return also covers the case with neither.
    if (best_actor && tile_of(*actors[*best_actor].actor) == ground) return {best_actor, std::nullopt};
    if (best_drop && drops[*best_drop].drop->tile == ground) return {std::nullopt, best_drop};
    if (best_actor) return {best_actor, std::nullopt};
    return {std::nullopt, best_drop};
}

std::optional<std::size_t> body_under(const engine::render::Ray& ray, const std::vector<ActorAt>& actors, bool crown_open) {
    std::optional<std::size_t> best;
    float best_d = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < actors.size(); ++i) {
        const actors::Actor& a = *actors[i].actor;
        // is_player must come before the kind is read, since a player's kind is empty.
        if (a.dead || is_player(a) || trap(*a.kind, crown_open)) continue;
        const float s = actors[i].scale;
        // Written as a negation so that a NaN scale is skipped too.
        if (!(s > 1.05f)) continue;
        const glm::vec3 at = actors[i].at;
        // The box grows with the scale and is slightly off centre. At scale 2 a body at (1000,
        // 1000, 0) spans 880 to 1100 in x and y, and 0 to 300 in z.
        const glm::vec3 lo{at.x - 60 * s, at.y - 60 * s, at.z}, hi{at.x + 50 * s, at.y + 50 * s, at.z + 150 * s};
        // Slab test: each axis narrows the stretch of the ray that lies inside the box, starting
        // from the whole line. The ray hits if a stretch is left after all three axes.
        float entry = -std::numeric_limits<float>::infinity(), exit = std::numeric_limits<float>::infinity();
        bool miss = false;
        for (int k = 0; k < 3; ++k) {
            // A ray parallel to an axis divides by zero on purpose. Between the two planes this
            // gives opposite infinities, which narrow nothing; outside them it gives equal ones,
            // which leave no finite stretch.
            const float t1 = (lo[k] - ray.origin[k]) / ray.direction[k], t2 = (hi[k] - ray.origin[k]) / ray.direction[k];
            // NaN comes from 0/0, a parallel ray lying exactly in a face. It counts as a miss,
            // because min and max would give results that depend on argument order.
            if (std::isnan(t1) || std::isnan(t2)) {
                miss = true;
                break;
            }
            entry = std::max(entry, std::min(t1, t2));
            exit = std::min(exit, std::max(t1, t2));
        }
        // exit >= 0 drops boxes wholly behind the ray's origin.
        if (miss || !(entry <= exit && exit >= 0)) continue;
        // An origin inside the box has a negative entry; it is clamped to 0, so such a body ranks
        // as nearest.
        const float d = std::max(entry, 0.0f);
        if (d < best_d) best = i, best_d = d;
    }
    return best;
}

Choice prefer_body(glm::ivec2 ground, const Choice& candidate, std::optional<std::size_t> body,
                   const std::vector<ActorAt>& actors) {
    // Only an actor on the ground tile outranks the body. A drop there does not, so a big body in
    // front of it wins.
    if (candidate.actor && tile_of(*actors[*candidate.actor].actor) == ground) return candidate;
    if (body) {
        const actors::Actor& b = *actors[*body].actor;
        const glm::ivec2 d = glm::abs(tile_of(b) - ground);
        const std::string held = candidate.actor ? actors[*candidate.actor].actor->name
                                 : candidate.drop ? std::string("an item")
                                                  : std::string("nothing");
        engine::log::debug("wiki: the pointer is on {}'s body, {} tiles off the ground it meets (the 3x3 there: {})",
                           b.name, std::max(d.x, d.y), held);
        return {body, std::nullopt};
    }
    return candidate;
}

Target item_target(const items::Item& item, Spot spot) {
    Target t;
    t.label = item_info::info(item.group, item.number) ? items::name(item) : std::string(i18n::tr("wiki.item"));
    // Built as an ordinary item; screen_target replaces the thing when the picture belongs to the
    // shop.
    t.thing = item_thing(item, false);
    t.spot = spot;
    t.has_page = item_has_page(item.group, item.number);
    return t;
}

std::vector<glm::vec3> tile_outline_in(float inset, glm::ivec2 tile, const vorn::Terrain& terrain) {
    // The first corner is repeated at the end so that edge e can run from corner e to e + 1
    // without wrapping the index.
    const glm::vec2 corners[5] = {{inset, inset}, {1 - inset, inset}, {1 - inset, 1 - inset}, {inset, 1 - inset}, {inset, inset}};
    std::vector<glm::vec3> out;
    out.reserve(17);
    for (int e = 0; e < 4; ++e)
        for (int k = 0; k < 4; ++k) {
            // k / 4 stops at 0.75, because each edge's end is the next edge's start. With an inset
            // of 0.1 the first edge has x at 0.1, 0.3, 0.5 and 0.7.
            const glm::vec2 f = corners[e] + (corners[e + 1] - corners[e]) * (float(k) / 4);
            const float x = 100.0f * float(tile.x) + 100 * f.x, y = 100.0f * float(tile.y) + 100 * f.y;
            // The height is sampled at each point, so the outline bends with the slope.
            out.push_back({x, y, terrain.height_at(x, y) + 6});
        }
    // Point 17 repeats the first and closes the loop.
    out.push_back(out.front());
    return out;
}

// [SECTION] The target

namespace {

// The cursor lies in the window (physical pixels, the far edges outside).
bool inside(const engine::window::Window& w) {
    const std::optional<glm::vec2> p = w.physical_cursor_position();
    return p && p->x >= 0 && p->y >= 0 && p->x < float(w.physical_width()) && p->y < float(w.physical_height());
}

bool is_item(const Thing& t) {
    return std::holds_alternative<Thing::Item>(t.what) || std::holds_alternative<Thing::ItemLevel>(t.what) ||
           std::holds_alternative<Thing::ItemOf>(t.what);
}

bool thing_has_page(const Thing& t) {
    if (const auto* i = std::get_if<Thing::Item>(&t.what)) return item_has_page(i->group, i->index);
    if (const auto* i = std::get_if<Thing::ItemLevel>(&t.what)) return item_has_page(i->group, i->index);
    if (const auto* i = std::get_if<Thing::ItemOf>(&t.what)) return item_has_page(i->item.group, i->item.number);
    return true;
}

std::optional<Target> screen_target(const Scene& s) {
    if (s.under && !s.under->entries.empty()) {
        // The last report wins when several are present, whereas among the item pictures below the
        // first match wins.
        const Entry& e = s.under->entries.back().second;
        Target t{e.label, e.thing, {0, 0}, {Spot::Screen{e.rect}}, is_item(e.thing) ? thing_has_page(e.thing) : true, true};
        return t;
    }
    if (s.pictures)
        for (const auto& p : s.pictures->entries) {
            if (!p.rect.contains(s.pointer)) continue;
            const bool shop = p.source == "cashshop" || p.source == "cashshop_box";
            Target t = item_target(p.item, {Spot::Screen{{p.rect.x0, p.rect.y0, p.rect.x1, p.rect.y1}}});
            // item_target built the thing without the shop flag, so it is made again with the
            // right one. Shop items then count as having a page, whatever item_has_page said.
            t.thing = item_thing(p.item, shop);
            if (shop) t.has_page = true;
            t.name_on_screen = true;
            return t;
        }
    if (s.panes && s.open)
        if (auto z = wikizones::window_at(*s.panes, *s.open, s.pointer.x, s.pointer.y))
            return Target{std::move(z->label), std::move(z->thing), {0, 0}, {Spot::Screen{z->rect}}, true, true};
    return std::nullopt;
}

}  // namespace

std::optional<std::pair<glm::ivec2, Choice>> world_choice(const Scene& s) {
    // Without a ray or a map there is no ground to test. Once a ground tile is found the result is
    // filled, even if its Choice is empty.
    if (!s.ray || !s.map) return std::nullopt;
    const auto ground = ground_tile(*s.ray, s.map->terrain);
    if (!ground) return std::nullopt;
    const Choice candidate = pick3(*ground, s.actors, s.drops);
    const auto body = body_under(*s.ray, s.actors, s.crown_open);
    return std::pair{*ground, prefer_body(*ground, candidate, body, s.actors)};
}

std::optional<Target> target(const Scene& s) {
    // The interface is asked first, so a window or picture hides whatever lies behind it in the
    // world.
    if (auto t = screen_target(s)) return t;
    const auto chosen = world_choice(s);
    if (!chosen) return std::nullopt;
    const auto& [ground, c] = *chosen;
    if (c.actor) {
        const ActorAt& a = s.actors[*c.actor];
        const glm::ivec2 at = tile_of(*a.actor);
        // The offset is the actor's tile minus the ground tile: an actor at (12,9) over ground
        // (10,10) gives (2,-1). Its name counts as shown only if the hover mark is on this same
        // entity.
        return Target{a.actor->name, actor_thing(*a.actor), at - ground, {Spot::Tile{at}}, has_page(*a.actor),
                      s.hovered && s.hovered->actor == a.entity};
    }
    if (c.drop) {
        const drops::Drop& d = *s.drops[*c.drop].drop;
        // A drop without an item is money and leads to the zen guide.
        if (d.item) {
            Target t = item_target(*d.item, {Spot::Tile{d.tile}});
            t.offset = d.tile - ground;
            t.name_on_screen = true;
            return t;
        }
        return Target{std::string(i18n::tr("wiki.zen")), Thing{Thing::Guide{"guide-zen.html"}}, d.tile - ground,
                      {Spot::Tile{d.tile}}, true, true};
    }
    // Gates are tried only when neither actor nor drop was chosen, and their spot is the ground
    // tile itself. A destination without a world record still links to its map, under a general
    // label.
    if (s.served)
        if (const auto dest = s.served->gate_near(s.map->number, ground.x, ground.y)) {
            const auto world = worlds::record_of(*dest);
            return Target{world ? std::string(world->name) : std::string(i18n::tr("wiki.gate")), Thing{Thing::Map{*dest}},
                          {0, 0}, {Spot::Tile{ground}}, true, false};
        }
    // Plain ground still returns a Target, with no thing but with its tile, so callers can tell it
    // from a pointer that meets nothing.
    return Target{{}, std::nullopt, {0, 0}, {Spot::Tile{ground}}, false, false};
}

// [SECTION] Gathering the scene

std::optional<Scene> scene_of(SceneIn& in, const combat::Hovered* hovered, bool beside_bar) {
    // The window is an optional around a Single, hence the double dereference below; the other
    // inputs are unwrapped the same way.
    if (!in.window) return std::nullopt;
    const engine::window::Window& w = **in.window;
    const hud::Display d = in.display ? **in.display : hud::Display{};
    // Empty when the pointer is outside the mapped screen. Only a caller that passes beside_bar
    // gets the second attempt, and inside() is tested there before the cursor position is read.
    std::optional<glm::vec2> v = ui::pointer(w, d);
    // The strip between the screen's mapping and the bar shows the world too.
    if (!v && beside_bar && inside(w)) v = hud::scale(w, d).to_virtual(*w.cursor_position());
    if (!v) return std::nullopt;
    Scene s;
    s.pointer = *v;
    const std::optional<glm::vec2> at = w.cursor_position();
    const glm::vec2 size(w.width(), w.height());
    // A window without size would give no usable projection, so the ray stays empty and only the
    // interface can be looked up.
    if (at && size.x > 0 && size.y > 0)
        for (auto [cam, proj] : in.cams) {
            // The camera hangs under the map's root: its own transform is in the map's frame.
            s.ray = engine::render::viewport_to_world(proj.matrix(size), cam.matrix(), size, *at);
            // Only the first camera found is used.
            break;
        }
    // The scene borrows these resources rather than copying them; a missing one becomes a null
    // pointer, which the readers check.
    s.map = in.map ? &**in.map : nullptr;
    s.under = in.under ? &**in.under : nullptr;
    s.pictures = in.pictures ? &**in.pictures : nullptr;
    s.served = in.served ? &**in.served : nullptr;
    s.panes = in.panes ? &**in.panes : nullptr;
    s.open = in.open ? &**in.open : nullptr;
    // Without a siege resource the crown counts as closed, so kind 216 is treated as a trap.
    s.crown_open = in.siege && (*in.siege)->crown_open;
    s.hovered = hovered;
    // The entries point at the components themselves, so the scene must not be kept beyond the
    // system run that built it.
    for (auto [e, a, t] : in.actors) s.actors.push_back({e, &a, t.translation, t.scale.x});
    for (auto [e, dr] : in.drops) s.drops.push_back({e, &dr});
    return s;
}

}  // namespace wiki
