// skills::aim, step by step: the waiting cast, Nova's release, the repeat on a monster, the
// touch ground point, party cards, buff re-targeting, then the aim by the skill's class from
// what lies under the pointer.
#include "skills/aim.hpp"

#include <fmt/format.h>

#include "combat/rules.hpp"
#include "engine/base/num.hpp"
#include "engine/log/log.hpp"
#include "combat/hover.hpp"
#include "net/ids.hpp"
#include "vocab/aim_touch/aim.hpp"
#include "vocab/player/stance.hpp"
#include "worlds/worlds.hpp"

namespace skills {

using namespace engine::ecs;
namespace log = engine::log;
namespace er = engine::render;
using engine::input::KeyCode;
using engine::input::MouseButton;

namespace {

// The hero's own id, also sent as Nova's target when no foe is under the pointer.
constexpr std::uint16_t HERO = net::HERO_ID;

// A fighter counts as a monster when it has no name or when combat::creature says so; a named
// fighter that is no creature is treated as a player.
bool monster(const actors::Actor& a) { return a.fighter && (!combat::name_of(a) || combat::creature(a)); }

// The hero's own name carried by another actor: his summon (its owner) or his double.
bool carries_hero_name(const actors::Actor& a, const combat::PkStates& pk) {
    // The empty check matters while the hero's name is unknown: without it an actor with an empty
    // name would pass as his.
    const auto name = combat::name_of(a);
    return name && !pk.hero.empty() && *name == pk.hero;
}

// Everything one run of aim() needs, shared by the steps below. It holds references and must not
// outlive that run. aim() fills the input fields once, so the steps all judge the same clicks, ray
// and time.
struct Frame {
    AimIn& in;
    const world::Map& map;
    const SkillBook& book;
    Skills& sk;
    Mut<player::Player>& p;
    Mut<assets::Animated>& anim;
    AimActors& actors;
    std::optional<combat::PickRay> ray{};
    bool left = false, right = false, right_held = false, over_ui = false, ctrl = false;
    float now = 0;

    // Null when no actor in view has the id, so callers must check before use. Dead actors are
    // returned as well.
    const actors::Actor* by_id(std::uint16_t id) const {
        for (auto [e, a, t, vis] : actors)
            if (a.id == id) return &a;
        return nullptr;
    }
    const combat::PkStates& pk() const {
        // Static, so the returned reference stays valid when there is no PkStates resource. Its
        // hero name is then the default one.
        static const combat::PkStates none;
        return in.pk ? **in.pk : none;
    }
    bool attackable(const actors::Actor& a) const { return combat::attackable(a, ctrl, pk(), map, p.read().tile); }
    std::optional<glm::vec3> ground() const {
        // The first sample at or below the terrain is returned as it is, so the point can lie up
        // to one step past the surface. The search ends 19,980 units from the origin.
        if (!ray) return std::nullopt;
        // Steps of 20 units along the ray until it is at or below the ground.
        for (int i = 0; i < 1000; ++i) {
            const glm::vec3 s = ray->origin + ray->direction * (20.0f * float(i));
            if (s.z <= map.terrain.height_at(s.x, s.y)) return s;
        }
        return std::nullopt;
    }
};

// Needs sk.waiting to be set, since the log line reads it before the reset.
void drop_waiting(Skills& sk, std::string_view why) {
    log::info("skills: the cast of {} waiting for mana dropped: {}", sk.waiting->skill, why);
    sk.waiting.reset();
}

// True when the waiting cast took this frame.
bool waiting_cast(Frame& f) {
    Skills& sk = f.sk;
    if (!sk.waiting) return false;
    const bool dead = f.p.read().dead;
    std::optional<std::string_view> why;
    // A click on the interface does not drop the cast. A change of skill is looked at only in a
    // frame without a left click, so after such a click it is noticed a frame later.
    if (f.left) {
        if (!f.over_ui) why = "a click";
        else if (dead) why = "we died";
    } else if (dead) {
        why = "we died";
    } else if (sk.current && sk.current != sk.waiting->current) {
        why = "another skill picked";
    }
    // The deadline drops the cast whatever else happened; a more exact reason found above is still
    // the one logged.
    if (f.now >= sk.waiting->until) {
        drop_waiting(sk, why.value_or("no mana in time"));
        return false;
    }
    if (why) {
        drop_waiting(sk, *why);
        return false;
    }
    // An aim not yet used up or a running cooldown keeps the cast waiting, and the caller goes on
    // with the normal aiming.
    if (sk.aim || f.p.read().cooldown > 0) return false;
    // A copy, because the reset below destroys the entry while its skill and aim are still needed.
    const Waiting w = *sk.waiting;
    const SkillData* rec = f.book.get(w.skill);
    const std::uint32_t mana = f.in.stats ? (*f.in.stats)->mana : 0;
    // The entry is cleared only when the mana suffices. The aim below is set in either case, so
    // with too little mana the cast is tried again while the entry stays until its deadline.
    if (rec && mana >= rec->mana) {
        log::info("skills: mana in ({}), casting {} at {}", mana, w.skill, to_string(w.aim));
        sk.waiting.reset();
    }
    sk.aim = w.aim;
    // A request is needed when the waiting skill is not the current one; it pairs the skill with
    // this aim.
    if (sk.current != w.skill) sk.request = std::pair{std::uint32_t(w.skill), w.aim};
    f.p->attack.reset();
    return true;
}

void start_action(Mut<assets::Animated>& anim, std::size_t action, float speed, bool loop) {
    anim->change_action(action, speed, loop);
}

// Nova let go with the right button; true when it did.
bool nova_release(Frame& f, const actors::Actor* hovered) {
    Skills& sk = f.sk;
    // Acts once the charge is on, not yet sent, and the right button is up.
    if (!sk.nova || sk.nova_sent || f.right_held) return false;
    // With no attackable actor under the pointer the release still goes out, aimed at the hero
    // himself.
    const std::uint16_t target = hovered && f.attackable(*hovered) ? hovered->id : HERO;
    if (f.in.server && (*f.in.server)->line) (*f.in.server)->line->skill(40, target);
    log::info("skills: nova let go at {}", target);
    // Charge state, animation and cooldown are handled even without a connection, so the hero does
    // not stay stuck in the looping charge.
    sk.nova = sk.nova_sent = false;
    start_action(f.anim, 73, 7.5f, false);
    f.p->cooldown = 0.5f;
    return true;
}

// The repeat target: cleared by clicks, death, the helper and the monster's end.
void keep_repeat(Frame& f) {
    Skills& sk = f.sk;
    // Runs before a new right click is aimed, so the click first clears the old target and
    // normal_aim can then store a new one in the same frame.
    if (f.left || f.right || f.p.read().dead) sk.repeat.reset();
    if (f.in.helper && (*f.in.helper)->runs()) {
        // Also takes back a pending aim that came from the repeat. An aim with a request belongs
        // to a skill asked for by id and is left alone.
        if (sk.repeat && sk.aim == Aim::monster(*sk.repeat) && !sk.request) {
            sk.aim.reset();
            log::info("skills: auto attack on {} let go, the VORN Helper picks its own skills", *sk.repeat);
        }
        sk.repeat.reset();
    }
    // Ends the repeat when the monster is dead or no longer among the actors.
    if (sk.repeat) {
        const actors::Actor* m = f.by_id(*sk.repeat);
        if (!m || m->dead) sk.repeat.reset();
    }
}

bool repeating(Frame& f) {
    Skills& sk = f.sk;
    // One cast at a time: the next aim is set only after the last one is used up and the cooldown
    // is over. Holding the right button takes precedence, since the player is then aiming himself.
    if (!sk.repeat || sk.aim || f.right_held || f.p.read().cooldown > 0 || !sk.current) return false;
    const How h = how(*sk.current, &f.book);
    // Only these three classes can be aimed at a monster; picking a skill of another class pauses
    // the repeat without clearing its target.
    if (h != How::Target && h != How::AroundUs && h != How::AtSpot) return false;
    sk.aim = Aim::monster(*sk.repeat);
    f.p->attack.reset();
    return true;
}

// A touch aim on one target: the foe that lies best along the aimed direction, within the
// skill's range (tiles). Foes as attacks take them, so the touch "players only" mode (its Ctrl)
// picks players and no monster; a player is aimed at as one.
void touch_pick(Frame& f) {
    Skills& sk = f.sk;
    const TouchAim& t = sk.aim_state;
    const SkillData* rec = f.book.get(t.skill);
    // An unknown skill or one with range 0 picks nobody.
    if (!rec || rec->range == 0) return;
    std::vector<aim_touch::Candidate> near;
    for (auto [e, a, at, vis] : f.actors)
        if (!a.dead && f.attackable(a)) near.push_back({a.id, glm::vec2(at.translation.x, at.translation.y) / 100.0f});
    // Both sides are divided by 100 to match the range in tiles: an actor at x = 1250 stands at
    // 12.5.
    const glm::vec2 from = glm::vec2(player::tile_centre(f.p.read().tile.x, f.p.read().tile.y, 0)) / 100.0f;
    const glm::vec2 dir = t.point - t.start;
    const auto id = aim_touch::pick(near, from, dir, float(rec->range));
    if (!id) return;
    const actors::Actor* a = f.by_id(*id);
    const bool foe = a && monster(*a);
    // Used for the log line alone; a duel opponent is aimed at like another player.
    const bool opponent = f.pk().duel_id == *id;
    log::info("skills: touch aim picks {} {} toward {:.2f},{:.2f}", opponent ? "duel opponent" : foe ? "monster" : "player",
              *id, dir.x, dir.y);
    sk.aim = foe ? Aim::monster(*id) : Aim::player(*id);
    if (!sk.current || *sk.current != t.skill) sk.request = std::pair{std::uint32_t(t.skill), *sk.aim};
}

// The touch controls' aim while a finger drags it: a ground point, or a foe picked along it.
void touch_aim(Frame& f) {
    Skills& sk = f.sk;
    // Leaves an aim set earlier in the frame untouched, and waits for the cooldown, so a dragging
    // finger casts again each time both are free.
    if (sk.aim_state.kind == TouchAim::Kind::None || sk.aim || f.p.read().cooldown > 0 || f.p.read().dead) return;
    if (sk.aim_state.kind == TouchAim::Kind::Pick) return touch_pick(f);
    const glm::vec2 at = sk.aim_state.point;
    // Tiles are 100 units wide: the point 1250, 730 gives tile 12, 7. The floor matters below
    // zero, where -30 belongs to tile -1 and a plain cast would give 0.
    const Aim a = Aim::ground({int(std::floor(at.x / 100.0f)), int(std::floor(at.y / 100.0f))});
    sk.aim = a;
    // The exact point and the drag direction are kept beside the tile, which alone would lose the
    // position inside it.
    sk.ground = std::pair{at.x, at.y};
    const glm::vec2 dir = at - sk.aim_state.start;
    sk.aim_dir = std::pair{dir.x, dir.y};
    if (!sk.current || *sk.current != sk.aim_state.skill) sk.request = std::pair{std::uint32_t(sk.aim_state.skill), a};
}

// A party-list card under the pointer; true when it decided.
bool party_card(Frame& f, std::uint16_t skill, How h) {
    // Cards matter only to skills that go on friends; the other classes fall through to the normal
    // aim.
    if ((h != How::Ally && h != How::Buff) || f.p.read().dead || !f.in.card || !f.in.party) return false;
    const auto index = (*f.in.card)->index;
    std::vector<actors::Actor> view;
    // Copies of the actors, so they may serve for the lookup only and no pointer into them may be
    // kept.
    for (auto [e, a, t, vis] : f.actors) view.push_back(a);
    const party::CardTarget t = party::card_target(index, **f.in.party, f.pk().hero, view);
    // No card under the pointer leaves the decision to the later steps.
    if (std::holds_alternative<party::NoCard>(t)) return false;
    const std::size_t card = index.value_or(0);
    const auto* id = std::get_if<std::uint16_t>(&t);
    // The hero's own card works for a Buff but not for an Ally skill. A refused card still returns
    // true below, so nothing that lies behind the card is aimed at instead.
    if (!id || (*id == HERO && h == How::Ally)) {
        log::info("party: card {} out of sight, nothing cast ({})", card, skill);
    } else {
        f.sk.aim = *id == HERO ? Aim::me() : Aim::player(*id);
        log::info("party: card {} targeted ({})", card, skill);
    }
    f.p->attack.reset();
    return true;
}

// For 8 seconds after a player was picked, buffs go to him without pointing: a pick at 100.0 still
// holds at 107.9 but not at 108.0. Casting does not renew the time here. He must still be in view
// and alive.
bool buff_again(Frame& f, std::uint16_t skill, How h) {
    const auto& last = f.sk.last_buff;
    if (h != How::Buff || f.p.read().dead || !last || f.now - last->second >= 8.0f) return false;
    const actors::Actor* a = f.by_id(last->first);
    if (!a || a->dead || !a->look) return false;
    log::info("skills: {} at picked player {}", skill, a->id);
    f.sk.aim = Aim::player(a->id);
    f.p->attack.reset();
    return true;
}

// The living player whose box the ray meets nearest along it.
const actors::Actor* player_under(const Frame& f) {
    if (!f.ray) return nullptr;
    std::vector<combat::PickActor> picks;
    // Only actors with a look, as players have, enter the test, so a monster in front cannot take
    // the pick. The hidden flag is handed on to combat::pick.
    for (auto [e, a, t, vis] : f.actors)
        if (a.look) picks.push_back({e, &a, t.translation, vis && *vis == er::Visibility::Hidden});
    const auto e = combat::pick(*f.ray, picks, false);
    if (!e) return nullptr;
    // The pick gives an entity, which is matched back to its actor. The pointer leads to the actor
    // itself and not into picks, so it outlives the vector.
    for (const combat::PickActor& p : picks)
        if (p.entity == *e) return p.actor;
    return nullptr;
}

void nova_charge(Frame& f) {
    Skills& sk = f.sk;
    // With no teleport on record the huge value passes the 2-second wait below.
    const float since = sk.teleport_at ? f.now - *sk.teleport_at : 1e9f;
    const std::uint32_t mana = f.in.stats ? (*f.in.stats)->mana : 0;
    // Without stats the mana counts as 0, so the charge does not start.
    if (combat::safe_tile(f.map, f.p.read().tile) || since < 2.0f || mana < 50) return;
    // Nova sets no aim; this flag carries the charge from frame to frame until nova_release or the
    // hero's death ends it.
    sk.nova = true;
    if (f.in.server && (*f.in.server)->line) (*f.in.server)->line->skill(58, HERO);
    log::info("skills: nova charging");
    const auto speed = f.in.stats ? player::action_speed(72, (*f.in.stats)->attack_speed, (*f.in.stats)->magic_speed)
                                  : std::nullopt;
    // The charge loops at half the speed worked out for the action, or at 6.25 when there is none.
    start_action(f.anim, 72, speed ? *speed / 2 : 6.25f, true);
}

// The aim by the skill's class at the pointed actor `a`; none aims nothing.
std::optional<Aim> by_class(Frame& f, std::uint16_t skill, How h, const actors::Actor* a, std::optional<std::pair<float, float>>& ground) {
    // Returns the tile and also stores the exact point in `ground`, which stays as it was when the
    // ray meets no terrain.
    const auto ground_tile = [&]() -> std::optional<Aim> {
        const auto g = f.ground();
        if (!g) return std::nullopt;
        ground = std::pair{g->x, g->y};
        return Aim::ground({num::saturate<std::int32_t>(std::floor(g->x / 100.0f)),
                            num::saturate<std::int32_t>(std::floor(g->y / 100.0f))});
    };
    switch (h) {
        // A Buff finds a target in every case: a player, an actor that carries the hero's name, or
        // else the hero himself.
        case How::Buff:
            if (a && (a->look || carries_hero_name(*a, f.pk()))) return Aim::player(a->id);
            return Aim::me();
        case How::Own: return Aim::me();
        case How::Ally:
            if (a && a->look) return Aim::player(a->id);
            return std::nullopt;
        case How::Teleport: {
            const auto g = ground_tile();
            // A teleport goes by tile, so the exact point is dropped again.
            ground.reset();
            return g;
        }
        case How::Nova:
            // Starts on the press, not while the button is held, so a charge refused above needs a
            // new press. The empty result makes normal_aim leave aim and attack as they are.
            if (f.right) nova_charge(f);
            return std::nullopt;
        case How::Target:
        case How::AroundUs:
        case How::AtSpot:
            // A monster is taken without asking attackable; a player must pass that test, and the
            // hero must also stand off a safe tile.
            if (a && monster(*a)) return Aim::monster(a->id);
            if (a && !combat::safe_tile(f.map, f.p.read().tile) && f.attackable(*a)) {
                const player::Tile me = f.p.read().tile;
                // Only words the log line; the decision has been made above.
                const char* where = worlds::is_event_map(f.map.number) ? ", in Zeruz Ozedar"
                                    : combat::arena_free(f.map.number, me.x, me.y, a->tile.x, a->tile.y,
                                                         combat::safe_tile(f.map, a->tile.x, a->tile.y))
                                        ? ", in the free Arena"
                                        : "";
                log::info("skills: {} aimed at player {} ({}){}", skill, a->id, a->name, where);
                return Aim::player(a->id);
            }
            // A Target skill needs somebody to hit; the other two classes may fall on the ground
            // under the pointer.
            if (h == How::Target) return std::nullopt;
            return ground_tile();
    }
    return std::nullopt;
}

void normal_aim(Frame& f, const actors::Actor* hovered) {
    Skills& sk = f.sk;
    keep_repeat(f);
    if (repeating(f)) return;
    // Comes before the check for a current skill, because a touch aim names its own skill.
    touch_aim(f);
    if (!sk.current) return;
    // A fresh press goes through even with an aim pending or on cooldown and replaces that aim; a
    // held button waits until both are free.
    const bool ready = !sk.aim && f.p.read().cooldown <= 0;
    if (!(f.right || (f.right_held && ready))) return;
    const std::uint16_t skill = *sk.current;
    const How h = how(skill, &f.book);
    // Must precede the over_ui test, which would otherwise refuse a click on a party card.
    if (party_card(f, skill, h) || buff_again(f, skill, h)) return;
    if (f.over_ui || f.p.read().dead) return;
    const actors::Actor* a = hovered;
    if (h == How::Ally || h == How::Buff) {
        // For friendly skills a player hit by the ray wins over the hovered actor, so a monster
        // that covers a friend does not take the buff.
        const actors::Actor* under = player_under(f);
        if (under != hovered && under) {
            log::info("skills: {} goes at player {} ({}) under the cursor, not {}", skill, under->id, under->name,
                      hovered ? fmt::format("Some({})", hovered->id) : "None");
            a = under;
        }
    }
    std::optional<std::pair<float, float>> ground;
    const auto aim = by_class(f, skill, h, a, ground);
    // Without a target the earlier aim and the running attack are left as they were.
    if (!aim) return;
    sk.aim = aim;
    // Assigned even when empty, so a point from an earlier cast does not stay with an aim at an
    // actor. The touch direction is cleared for the same reason.
    sk.ground = ground;
    sk.aim_dir.reset();
    f.p->attack.reset();
    // Remembers the monster for repeating(), provided the option is on and both skill and map
    // allow a repeat.
    if (aim->kind == Aim::Kind::Monster && f.in.menu && (*f.in.menu)->auto_attack && repeats(skill, f.map.number))
        sk.repeat = aim->id;
}

// Gives no ray without a window, a cursor position or a single camera. The steps then work without
// ground and without player_under.
std::optional<combat::PickRay> pointer_ray(AimWindow& window, AimCams& cams) {
    if (!window) return std::nullopt;
    const engine::window::Window& w = **window;
    const auto at = w.cursor_position();
    auto cam = cams.try_single();
    if (!at || !cam) return std::nullopt;
    const auto& [t, proj] = *cam;
    const glm::vec2 size(w.width(), w.height());
    // The camera hangs under the map's root: the ray comes out in the map's frame.
    const auto r = er::viewport_to_world(proj.matrix(size), t.matrix(), size, *at);
    if (!r) return std::nullopt;
    return combat::PickRay{r->origin, r->direction};
}

}  // namespace

// Feeds buff_again. With several picks in one frame the last one read stays.
void support_pick(MessageReader<party::SupportPick> picks, ResMut<Skills> skills) {
    for (const party::SupportPick& p : picks.read()) skills->last_buff = std::pair{p.id, p.at};
}

// Skills 67 to 72 are shut out together with the listed ones: 66 and 73 repeat, 70 does not. Map 6
// and the event maps allow no repeat for any skill.
bool repeats(std::uint16_t skill, std::uint16_t map) {
    if (map == 6 || worlds::is_event_map(map)) return false;
    if (skill == 40 || skill == 50 || skill == 51 || skill == 58 || skill == 63 || skill == 64) return false;
    return skill < 67 || skill > 72;
}

// Runs the steps in order of precedence: a waiting cast, then Nova's release, then the normal aim;
// the first that takes the frame ends it. The result is left in Skills as aim, request, ground and
// direction. Without exactly one hero nothing happens.
void aim(AimIn in, AimWindow window, AimCams cams, AimActors actors, Res<world::Map> map, Res<SkillBook> book,
         ResMut<Skills> skills, AimHero hero) {
    auto h = hero.try_single();
    if (!h) return;
    auto& [p, anim] = *h;
    Skills& sk = *skills;
    Frame f{in, *map, *book, sk, p, anim, actors};
    if (in.buttons) {
        f.left = (*in.buttons)->just_pressed(MouseButton::Left);
        f.right = (*in.buttons)->just_pressed(MouseButton::Right);
        f.right_held = (*in.buttons)->pressed(MouseButton::Right);
    }
    // A click's own Ctrl (a quick Ctrl+click has let it go by the key state); else Ctrl held now.
    if (in.keys && in.buttons)
        f.ctrl = engine::input::click_or_held(engine::input::tracked(in.clicks), **in.buttons, **in.keys).control;
    else f.ctrl = in.keys && engine::input::held_modifiers(**in.keys).control;
    f.over_ui = in.over_ui && (*in.over_ui)->over;
    f.now = engine::time::now_of(in.time);
    f.ray = pointer_ray(window, cams);

    // A request belongs to its aim, so one left over after the aim was used up is removed before
    // new ones are made.
    if (!sk.aim) sk.request.reset();
    // A left click into the world cancels the pending aim; a click on the interface does not.
    if (f.left && !f.over_ui) sk.aim.reset();
    if (waiting_cast(f)) return;
    const actors::Actor* hovered = nullptr;
    // The hovered entity may be gone from the query by now, hence the try_get. A dead actor counts
    // as nothing hovered.
    if (in.hovered && (*in.hovered)->actor)
        if (auto got = actors.try_get(*(*in.hovered)->actor)) {
            const auto& [e, a, t, vis] = *got;
            if (!a.dead) hovered = &a;
        }
    // Must come before nova_release, or a hero who died while charging would still send the
    // release.
    if (sk.nova && p.read().dead) {
        sk.nova = sk.nova_sent = false;
        log::info("skills: nova dropped, we died");
    }
    if (nova_release(f, hovered)) return;
    normal_aim(f, hovered);
}

}  // namespace skills
