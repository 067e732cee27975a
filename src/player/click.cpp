// Click-to-move: picking under the pointer and the left button's frame (armed presses, letting go
// of a target, the queued click of a busy hero, targets, operable places, the ground walk).
#include "player/click.hpp"

#include <algorithm>
#include <cmath>

#include "vocab/actors/actor.hpp"
#include "engine/base/num.hpp"
#include "engine/log/log.hpp"
#include "player/actions.hpp"
#include "player/internal.hpp"
#include "wings_zones/wings_zones.hpp"

namespace player {

using namespace internal;
namespace log = engine::log;

namespace {

bool trap(std::uint16_t kind, bool crown_open) {
    return (kind >= 100 && kind <= 110) || kind == 204 || (kind == 216 && !crown_open);
}

bool hits(const Ray& r, glm::vec3 lo, glm::vec3 hi) {
    float tn = -INFINITY, tf = INFINITY;
    for (int a = 0; a < 3; ++a) {
        const float t1 = (lo[a] - r.origin[a]) / r.direction[a], t2 = (hi[a] - r.origin[a]) / r.direction[a];
        if (std::isnan(t1) || std::isnan(t2)) return false;
        tn = std::max(tn, std::min(t1, t2));
        tf = std::min(tf, std::max(t1, t2));
    }
    return tn <= tf && tf >= 0;
}

std::string opt_tile(const std::optional<Tile>& t) {
    return t ? fmt::format("Some(({}, {}))", t->x, t->y) : "None";
}
template <class T>
std::string opt(const std::optional<T>& v) {
    return v ? fmt::format("Some({})", *v) : "None";
}

bool talks_to(const actors::Actor& a, const ClickInput& in) {
    return is_npc(a) && !in.shop_open && a.kind != std::optional<std::uint16_t>(750);
}

void clear_targets(Player& p) {
    p.attack.reset();
    p.pick.reset();
    p.talk.reset();
    p.operate.reset();
}

void walk_to(Player& p, MoveMarker& marker, const world::Map& map, Tile tile) {
    p.goal = tile;
    p.path = p.path_any(map, tile.x, tile.y);
    marker.shown = !p.path.empty();
    marker.tile = tile;
    marker.end = p.path.empty() ? tile : p.path.back();
}

}  // namespace

std::optional<std::uint64_t> actor_under(const Ray& ray, std::span<const Pickable> actors, bool crown_open) {
    std::optional<std::uint64_t> best;
    float best_d = INFINITY;
    std::uint16_t best_id = 0;
    for (const Pickable& p : actors) {
        const actors::Actor& a = *p.actor;
        if (a.dead || a.mute || (a.kind && !a.look && trap(*a.kind, crown_open))) continue;
        const bool shape = a.look.has_value();
        const float hi = shape ? 40.0f : 50.0f, top = shape ? 120.0f : 150.0f;
        if (!hits(ray, p.at + glm::vec3(-60, -60, 0), p.at + glm::vec3(hi, hi, top))) continue;
        const glm::vec3 d = p.at - ray.origin;
        const float dd = glm::dot(d, d);
        if (dd < best_d || (dd == best_d && a.id < best_id)) {
            best = p.entity;
            best_d = dd;
            best_id = a.id;
        }
    }
    return best;
}

std::optional<glm::vec3> ground_under(const Ray& ray, const std::function<float(float, float)>& height_at) {
    for (int i = 0; i < 1000; ++i) {
        const glm::vec3 s = ray.origin + ray.direction * (20.0f * float(i));
        if (s.z <= height_at(s.x, s.y)) return s;
    }
    return std::nullopt;
}

Tile ground_tile(glm::vec3 p) {
    return {num::saturate<std::int32_t>(std::floor(p.x / 100.0f)), num::saturate<std::int32_t>(std::floor(p.y / 100.0f))};
}

bool is_npc(const actors::Actor& a) { return !a.fighter && !a.look; }

bool may_attack(const actors::Actor& a, bool hero_safe) {
    if (!a.fighter || a.dead) return false;
    const bool arena_kind = a.kind == std::optional<std::uint16_t>(700) || a.kind == std::optional<std::uint16_t>(701);
    return (!a.owner && !a.look) || arena_kind || !hero_safe;
}

void click_frame(Player& p, Press& press, ClickQueue& queue, MoveMarker& marker, const world::Map& map,
                 const ClickInput& in) {
    const bool hero_safe = tile_safe(map, p.tile);
    // 1. The touch controls own the pointer: nothing under it is a target.
    const actors::Actor* actor = press.claimed ? nullptr : in.actor_rec;
    const auto hovered_operate = press.claimed ? std::nullopt : in.hovered_operate;
    // 2. Presses before the button was first up on the playing screen are not clicks.
    if (!in.left_down && !in.left_pressed) {
        press.lock = false;
        press.armed = true;
    } else if (!press.armed) {
        if (in.left_pressed) log::info("player: click dropped, the press that entered the world was never let go");
        return;
    }
    // 3. Letting go of a target.
    if (p.attack && !in.over_ui && (in.left_pressed || in.right_pressed)) {
        std::optional<std::uint16_t> next;
        if (actor && may_attack(*actor, hero_safe)) next = actor->id;
        if (next != p.attack) {
            log::info("player: press in action {} lets go of target {}, now {}", in.action, opt(p.attack), opt(next));
            p.attack = next;
        }
    }
    // 4.
    if (in.over_ui && in.left_pressed)
        log::info("player: click blocked by UI at {} (VORN {})",
                  in.cursor_inside ? fmt::format("Some(({:.0f}, {:.0f}))", in.pointer.x, in.pointer.y) : "None",
                  in.virt ? fmt::format("Some(({:.0f}, {:.0f}))", in.virt->x, in.virt->y) : "None");
    // 5.
    if (in.left_pressed || in.escape || p.dead) {
        if (auto old = std::exchange(queue.click, std::nullopt))
            log::info("player: queued click {} cleared", to_string(*old));
    }
    const bool held = in.left_down || in.left_pressed;
    const bool blocked = in.over_ui && !press.claimed;
    // 7. The queue.
    if (in.left_pressed && !in.busy) {
        queue.click.reset();
    } else if (p.push <= 0 && !in.busy) {
        if (auto c = std::exchange(queue.click, std::nullopt); c && in.now - queue.at <= 2.0f) {
            log::info("player: queued click acted: {} (action {} ended)", to_string(*c), in.action);
            clear_targets(p);
            std::visit(
                [&](const auto& k) {
                    using K = std::decay_t<decltype(k)>;
                    if constexpr (std::is_same_v<K, Click::Walk>) {
                        walk_to(p, marker, map, k.tile);
                        press.lock = false;
                    } else {
                        if constexpr (std::is_same_v<K, Click::Attack>) p.attack = k.id;
                        else if constexpr (std::is_same_v<K, Click::Talk>) p.talk = k.id;
                        else p.pick = std::pair{k.id, k.tile};
                        press.lock = in.left_down;
                    }
                },
                c->kind);
            return;
        }
    }
    // 8.
    if (!held || p.push > 0 || p.dead || blocked) {
        if (in.left_pressed && !blocked) {
            if (p.dead) log::info("player: click dropped, the hero is dead");
            else if (p.push > 0) log::info("player: click dropped, a push holds the hero {:.1f} s more", p.push);
        }
        return;
    }
    // 9. A busy hero queues the click.
    if (in.busy) {
        if (!in.left_pressed || press.claimed) return;
        std::optional<Click> candidate;
        if (actor && may_attack(*actor, hero_safe)) candidate = Click{Click::Attack{actor->id}};
        else if (actor && talks_to(*actor, in)) candidate = Click{Click::Talk{actor->id}};
        else if (!in.shift && !in.alt && !hovered_operate && in.ground) candidate = Click{Click::Walk{*in.ground}};
        if (in.mix_open || in.daredor_open || !candidate) {
            log::info("player: click dropped, action {} still playing (frame {:.1f}; target {})", in.action, in.frame,
                      opt(p.attack));
            return;
        }
        const auto before = queue.click ? fmt::format("Some({})", to_string(*queue.click)) : std::string("None");
        queue.click = candidate;
        queue.at = in.now;
        log::info("player: click queued {} (replaces {}), action {} still playing (frame {:.1f})", to_string(*candidate),
                  before, in.action, in.frame);
        return;
    }
    // 10.
    if (in.mix_open || in.daredor_open) {
        if (in.left_pressed)
            log::info("player: click ignored, {} (SendMove refuses)",
                      in.mix_open ? "the mix box is open" : "the Daredor gateway dialog is open");
        return;
    }
    // 12-14. A new press.
    if (in.left_pressed) {
        log::debug("player: pointer {:.1f},{:.1f} virtual {} ground {}", in.pointer.x, in.pointer.y,
                   in.virt ? fmt::format("{:.1f},{:.1f}", in.virt->x, in.virt->y) : "-", opt_tile(in.ground));
        log::info("player: click at screen {:.0f},{:.0f} from ({}, {}) hit tile {} actor {} (hover {}) drop {} seat {}",
                  in.pointer.x, in.pointer.y, p.tile.x, p.tile.y, opt_tile(in.ground),
                  actor ? fmt::format("Some({})", actor->id) : "None", false, false,
                  opt_tile(hovered_operate ? std::optional<Tile>(Tile{hovered_operate->cell.col, hovered_operate->cell.row})
                                           : std::nullopt));
        clear_targets(p);
        press.lock = actor && talks_to(*actor, in) ? true : hovered_operate.has_value();
        if (actor) {
            if (may_attack(*actor, hero_safe)) {
                if (!actor->look && actor->owner && !(actor->kind == std::optional<std::uint16_t>(700) ||
                                                      actor->kind == std::optional<std::uint16_t>(701)))
                    log::info("player: attack summon {} ({}){}", actor->id, actor->name, in.ctrl ? " with ctrl held" : "");
                else if (actor->look)
                    log::info("player: attack player {} ({}){}", actor->id, actor->name,
                              worlds::is_event_map(map.number) ? ", in Zeruz Ozedar"
                                                               : in.ctrl ? " with ctrl held" : ", a murderer");
                p.attack = actor->id;
                return;
            }
            if (talks_to(*actor, in)) {
                p.talk = actor->id;
                return;
            }
            if (actor->look || actor->owner)
                log::info("player: {} {} not attackable (pk {}, ctrl {})", actor->look ? "player" : "summon", actor->id,
                          "None", in.ctrl);
            else if (is_npc(*actor))
                log::info("player: NPC {} under the click, a shop or the vault is open: walks, no talk", actor->id);
        }
        if (hovered_operate) {
            const Tile t{hovered_operate->cell.col, hovered_operate->cell.row};
            if (walkable(map.terrain.attr, t.x, t.y)) go_operate(p, map, *hovered_operate);
            else
                log::info("player: the {} at ({}, {}) stands where no one can, the click does nothing",
                          pose_name(hovered_operate->pose), t.x, t.y);
            return;
        }
    }
    // 15. The ground walk, also while the button stays down.
    if (press.lock || p.attack || p.pick || p.talk || p.operate || !in.cursor_inside || !in.ground) return;
    if (in.shift || in.alt) {
        if (in.left_pressed) log::info("player: {} held: the ground click does not walk", in.shift ? "shift" : "alt");
        return;
    }
    const Tile tile = *in.ground;
    if (p.goal == tile) return;
    walk_to(p, marker, map, tile);
    if (!wings_zones::flies(p.look) && !wings_zones::allowed(map.number, tile.x, tile.y, false)) press.wings_refused = true;
    log::info("player: walk to ({}, {}) from ({}, {}), path {}", tile.x, tile.y, p.tile.x, p.tile.y, p.path.size());
}

}  // namespace player
