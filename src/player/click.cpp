// Click-to-move: picking under the pointer and the left button's frame (armed presses, letting go
// of a target, the queued click of a busy hero, targets, operable places, the ground walk).
#include "player/click.hpp"

#include <algorithm>
#include <cmath>

#include "combat/hover.hpp"
#include "combat/pk.hpp"
#include "combat/rules.hpp"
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

std::optional<std::uint64_t> actor_under(const Ray& ray, std::span<const Pickable> actors, bool crown_open,
                                         std::optional<glm::vec3> hero) {
    // The fighting's own pick, so a click takes what the hover shows; the mute are never picked.
    std::vector<combat::PickActor> picks;
    picks.reserve(actors.size());
    for (const Pickable& p : actors)
        picks.push_back({engine::ecs::Entity::from_bits(p.entity), p.actor, p.at, p.actor->mute});
    const auto e = combat::pick({ray.origin, ray.direction}, picks, crown_open, hero);
    return e ? std::optional(e->bits()) : std::nullopt;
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

namespace {

// One frame of the left button as its steps see it.
struct Frame {
    Player& p;
    Press& press;
    ClickQueue& queue;
    MoveMarker& marker;
    const world::Map& map;
    const ClickInput& in;
    const actors::Actor* actor;                     // none while the touch controls own the pointer
    std::optional<world::Operate> hovered_operate;  // likewise
    std::optional<std::pair<std::uint16_t, Tile>> drop;  // likewise
};

// The fighting's attack rule, with Control as the click holds it. From a safe tile only a
// plain monster (or a golden creature) is a target: a player or a summon there is not.
bool may_attack(const Frame& f, const actors::Actor& a) {
    static const combat::PkStates none;
    if (a.dead || !combat::attackable(a, f.in.ctrl, f.in.pk ? *f.in.pk : none, f.map, f.p.tile)) return false;
    const bool golden = a.kind == std::optional<std::uint16_t>(700) || a.kind == std::optional<std::uint16_t>(701);
    return (a.fighter && !a.owner) || golden || !tile_safe(f.map, f.p.tile);
}

// Presses before the button was first up on the playing screen are not clicks.
bool armed(Press& press, const ClickInput& in) {
    if (!in.left_down && !in.left_pressed) {
        press.lock = false;
        press.armed = true;
        return true;
    }
    if (!press.armed && in.left_pressed)
        log::info("player: click dropped, the press that entered the world was never let go");
    return press.armed;
}

void let_go_of_target(Frame& f) {
    const ClickInput& in = f.in;
    if (!f.p.attack || in.over_ui || !(in.left_pressed || in.right_pressed)) return;
    std::optional<std::uint16_t> next;
    if (f.actor && may_attack(f, *f.actor)) next = f.actor->id;
    if (next == f.p.attack) return;
    log::info("player: press in action {} lets go of target {}, now {}", in.action, opt(f.p.attack), opt(next));
    f.p.attack = next;
}

void log_ui_block(const ClickInput& in) {
    if (!in.over_ui || !in.left_pressed) return;
    log::info("player: click blocked by UI at {} (VORN {})",
              in.cursor_inside ? fmt::format("Some(({:.0f}, {:.0f}))", in.pointer.x, in.pointer.y) : "None",
              in.virt ? fmt::format("Some(({:.0f}, {:.0f}))", in.virt->x, in.virt->y) : "None");
}

// A new press, Escape or death forgets the click queued while busy.
void forget_queued(ClickQueue& queue, const ClickInput& in, bool dead) {
    if (!in.left_pressed && !in.escape && !dead) return;
    if (auto old = std::exchange(queue.click, std::nullopt)) log::info("player: queued click {} cleared", to_string(*old));
}

void take_click(Frame& f, const Click& c) {
    std::visit(
        [&](const auto& k) {
            using K = std::decay_t<decltype(k)>;
            if constexpr (std::is_same_v<K, Click::Walk>) {
                walk_to(f.p, f.marker, f.map, k.tile);
                f.press.lock = false;
            } else {
                if constexpr (std::is_same_v<K, Click::Attack>) f.p.attack = k.id;
                else if constexpr (std::is_same_v<K, Click::Talk>) f.p.talk = k.id;
                else f.p.pick = std::pair{k.id, k.tile};
                f.press.lock = f.in.left_down;
            }
        },
        c.kind);
}

// Once the hero is free, a click queued at most 2 s ago acts; true when it did.
bool act_on_queued(Frame& f) {
    const ClickInput& in = f.in;
    if (in.busy) return false;
    if (in.left_pressed) {
        f.queue.click.reset();
        return false;
    }
    if (f.p.push > 0) return false;
    auto c = std::exchange(f.queue.click, std::nullopt);
    if (!c || in.now - f.queue.at > 2.0f) return false;
    log::info("player: queued click acted: {} (action {} ended)", to_string(*c), in.action);
    clear_targets(f.p);
    take_click(f, *c);
    return true;
}

// No button, a push, death or a window under the pointer: nothing to do this frame.
bool idle_frame(const Frame& f) {
    const ClickInput& in = f.in;
    const bool held = in.left_down || in.left_pressed;
    const bool blocked = in.over_ui && !f.press.claimed;
    if (held && f.p.push <= 0 && f.p.hold <= 0 && !f.p.dead && !blocked) return false;
    if (in.left_pressed && !blocked) {
        if (f.p.dead) log::info("player: click dropped, the hero is dead");
        else if (f.p.push > 0) log::info("player: click dropped, a push holds the hero {:.1f} s more", f.p.push);
        else if (f.p.hold > 0) log::info("player: click dropped, the hero is held {:.1f} s more", f.p.hold);
    }
    return true;
}

// A busy hero keeps the new press for when its action ends.
void queue_busy_click(Frame& f) {
    const ClickInput& in = f.in;
    if (!in.left_pressed || f.press.claimed) return;
    std::optional<Click> candidate;
    if (f.drop) candidate = Click{Click::Pick{f.drop->first, f.drop->second}};
    else if (f.actor && may_attack(f, *f.actor)) candidate = Click{Click::Attack{f.actor->id}};
    else if (f.actor && talks_to(*f.actor, in)) candidate = Click{Click::Talk{f.actor->id}};
    else if (!in.shift && !in.alt && !f.hovered_operate && in.ground) candidate = Click{Click::Walk{*in.ground}};
    if (in.mix_open || in.daredor_open || !candidate) {
        log::info("player: click dropped, action {} still playing (frame {:.1f}; target {})", in.action, in.frame,
                  opt(f.p.attack));
        return;
    }
    const auto before = f.queue.click ? fmt::format("Some({})", to_string(*f.queue.click)) : std::string("None");
    f.queue.click = candidate;
    f.queue.at = in.now;
    log::info("player: click queued {} (replaces {}), action {} still playing (frame {:.1f})", to_string(*candidate),
              before, in.action, in.frame);
}

// The mix box and the Daredor gateway refuse moves.
bool dialog_refuses(const ClickInput& in) {
    if (!in.mix_open && !in.daredor_open) return false;
    if (in.left_pressed)
        log::info("player: click ignored, {} (SendMove refuses)",
                  in.mix_open ? "the mix box is open" : "the Daredor gateway dialog is open");
    return true;
}

void log_press(const Frame& f) {
    const ClickInput& in = f.in;
    log::debug("player: pointer {:.1f},{:.1f} virtual {} ground {}", in.pointer.x, in.pointer.y,
               in.virt ? fmt::format("{:.1f},{:.1f}", in.virt->x, in.virt->y) : "-", opt_tile(in.ground));
    const auto seat = f.hovered_operate ? std::optional<Tile>(Tile{f.hovered_operate->cell.col, f.hovered_operate->cell.row})
                                        : std::nullopt;
    log::info("player: click at screen {:.0f},{:.0f} from ({}, {}) hit tile {} actor {} (hover {}) drop {} seat {}",
              in.pointer.x, in.pointer.y, f.p.tile.x, f.p.tile.y, opt_tile(in.ground),
              f.actor ? fmt::format("Some({})", f.actor->id) : "None", in.hovered, f.drop.has_value(), opt_tile(seat));
}

// Why a player may be attacked: the first reason that holds.
std::string_view attack_reason(const actors::Actor& a, const Frame& f) {
    const ClickInput& in = f.in;
    if (worlds::is_event_map(f.map.number)) return ", in Zeruz Ozedar";
    if (in.pk && in.pk->duel_id == std::optional<std::uint16_t>(a.id)) return ", the duel's opponent";
    if (combat::arena_free(f.map.number, f.p.tile.x, f.p.tile.y, a.tile.x, a.tile.y, tile_safe(f.map, a.tile)))
        return ", in the free Arena";
    return in.ctrl ? " with ctrl held" : ", a murderer";
}

void log_attack(const actors::Actor& a, const Frame& f) {
    const bool arena_kind = a.kind == std::optional<std::uint16_t>(700) || a.kind == std::optional<std::uint16_t>(701);
    if (!a.look && a.owner && !arena_kind)
        log::info("player: attack summon {} ({}){}", a.id, a.name, f.in.ctrl ? " with ctrl held" : "");
    else if (a.look)
        log::info("player: attack player {} ({}){}", a.id, a.name, attack_reason(a, f));
}

// The actor under a new press becomes the target to attack or talk to; true when it did.
bool press_on_actor(Frame& f, const actors::Actor& a) {
    if (may_attack(f, a)) {
        log_attack(a, f);
        f.p.attack = a.id;
        return true;
    }
    if (talks_to(a, f.in)) {
        f.p.talk = a.id;
        return true;
    }
    if (a.look || a.owner)
        log::info("player: {} {} not attackable (pk {}, ctrl {})", a.look ? "player" : "summon", a.id,
                  f.in.pk && f.in.pk->try_get(a.id) ? fmt::format("Some({})", *f.in.pk->try_get(a.id)) : "None", f.in.ctrl);
    else if (is_npc(a))
        log::info("player: NPC {} under the click, a shop or the vault is open: walks, no talk", a.id);
    return false;
}

// A new press on an actor or an operable place; true when it took the press.
bool press_on_target(Frame& f) {
    log_press(f);
    clear_targets(f.p);
    // A drop under the pointer is picked up (the drops walk the hero to it), before any figure
    // behind its name; the ground under it is no walk goal, also while the button stays down.
    if (f.drop) {
        f.p.pick = *f.drop;
        f.press.lock = true;
        return true;
    }
    f.press.lock = f.actor && talks_to(*f.actor, f.in) ? true : f.hovered_operate.has_value();
    if (f.actor && press_on_actor(f, *f.actor)) return true;
    if (!f.hovered_operate) return false;
    const world::Operate& o = *f.hovered_operate;
    if (walkable(f.map.terrain.attr, o.cell.col, o.cell.row)) go_operate(f.p, f.map, o);
    else
        log::info("player: the {} at ({}, {}) stands where no one can, the click does nothing", pose_name(o.pose),
                  o.cell.col, o.cell.row);
    return true;
}

// The ground walk, also while the button stays down.
void ground_walk(Frame& f) {
    const ClickInput& in = f.in;
    Player& p = f.p;
    // Dragged onto a drop's name, the walk holds: the ground under a name is no goal.
    if (f.press.lock || p.attack || p.pick || p.talk || p.operate || f.drop || !in.cursor_inside || !in.ground ||
        p.click_lock > 0)
        return;
    if (in.shift || in.alt) {
        if (in.left_pressed) log::info("player: {} held: the ground click does not walk", in.shift ? "shift" : "alt");
        return;
    }
    const Tile tile = *in.ground;
    if (p.goal == tile) return;
    walk_to(p, f.marker, f.map, tile);
    if (!wings_zones::flies(p.look) && !wings_zones::allowed(f.map.number, tile.x, tile.y, false))
        f.press.wings_refused = true;
    log::info("player: walk to ({}, {}) from ({}, {}), path {}", tile.x, tile.y, p.tile.x, p.tile.y, p.path.size());
}

}  // namespace

void click_frame(Player& p, Press& press, ClickQueue& queue, MoveMarker& marker, const world::Map& map,
                 const ClickInput& in) {
    // The touch controls own the pointer: nothing under it is a target.
    Frame f{p, press, queue, marker, map, in, press.claimed ? nullptr : in.actor_rec,
            press.claimed ? std::nullopt : in.hovered_operate, press.claimed ? std::nullopt : in.drop};
    if (!armed(press, in)) return;
    let_go_of_target(f);
    log_ui_block(in);
    forget_queued(queue, in, p.dead);
    if (act_on_queued(f) || idle_frame(f)) return;
    if (in.busy) {
        queue_busy_click(f);
        return;
    }
    if (dialog_refuses(in)) return;
    if (in.left_pressed && press_on_target(f)) return;
    ground_walk(f);
}

}  // namespace player
