// effects::cast_ticks: the release marks once a frame, then each tick every waiting cast.
#include "effects/engine/cast_ticks.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include <glm/geometric.hpp>

#include "effects/engine/poses.hpp"
#include "effects/engine/spawn.hpp"
#include "engine/log/log.hpp"
#include "monsters/gear.hpp"
#include "monsters/look.hpp"

namespace effects {

using namespace engine::ecs;
namespace log = engine::log;
using engine::render::Transform;

namespace {

// The age in ticks at which a cast goes even if its animation never earned it a mark: 14 ticks of
// 0.04 s are 0.56 s. `goes` applies it after the skills that have rules of their own.
constexpr std::uint32_t LONGEST_WAIT = 14;
constexpr std::uint32_t PLAYER_HAND = 33;
constexpr float STORM_RANGE = 600;  // without a range from the skill book
// Caps the storm's work: each monster of the crowd costs four plasma joints, so ten add at most 40
// to the target's four.
constexpr std::size_t STORM_CROWD = 10;

// The caster of a cast as this tick sees it.
struct Caster {
    Entity entity;
    // `at` and `anim` refer to the caster's own components, so a Caster is built afresh for each
    // look at a cast and must not be kept beyond it.
    const Transform& at;
    const assets::Animated& anim;
    const player::Player* hero;
    const actors::Actor* actor;
    bool player_like = true;
    std::optional<std::uint16_t> key;  // look key of a monster caster
    glm::vec3 h{0, -1, 0};             // horizontal facing
};

// A key without a known look counts as not drawn as a player, so `caster_of` gives it the monster
// rules.
bool drawn_as_player(std::uint16_t key) {
    const auto look = monsters::look(key);
    return look && look->model.ends_with("player.bmd");
}

Caster caster_of(Entity e, const Transform& at, const assets::Animated& anim, const player::Player* hero,
                 const actors::Actor* actor) {
    Caster c{e, at, anim, hero, actor, true, std::nullopt, {0, -1, 0}};
    // NPCs carry a monster number too: only a monster casts as one.
    if (actor && actor->fighter && actor->kind && actor->class_ == 0) {
        const std::uint16_t key = look_key(*actor->kind, actor->id);
        if (!drawn_as_player(key)) {
            c.player_like = false;
            c.key = key;
        }
    }
    // The model faces -y before rotation. Height is dropped so that `h` stays horizontal, with -y
    // as the fallback when nothing horizontal is left.
    glm::vec3 f = at.rotation * glm::vec3(0, -1, 0);
    f.z = 0;
    c.h = normalize_or(f, {0, -1, 0});
    return c;
}

// The hero goes by HERO even if it has an actor too, because the buff reader files the hero's own
// state under that id.
std::optional<std::uint16_t> object_id(const Caster& c) {
    if (c.hero) return HERO;
    if (c.actor) return c.actor->id;
    return std::nullopt;
}

// The caster's look now: the hero's, a character's, or a few monsters' weapons.
Appearance appearance_now(const Caster& c) {
    Appearance a;
    if (c.hero) {
        a.class_ = std::uint8_t(c.hero->class_);
        a.worn = c.hero->look;
    } else if (c.actor && c.actor->class_ != 0) {
        a.class_ = std::uint8_t(c.actor->class_);
        if (c.actor->look) a.worn = *c.actor->look;
    } else if (c.actor && c.actor->kind) {
        constexpr std::uint16_t ARMED[] = {15, 29, 47, 52, 54, 151};
        // Any other monster keeps the default look; only the listed ones get class 0 and their
        // weapons in the two hand slots, 0 for main and 1 for off.
        if (std::ranges::find(ARMED, *c.actor->kind) == std::end(ARMED)) return a;
        const monsters::Held held = monsters::weapons(*c.actor->kind);
        a.class_ = 0;
        if (held.main) a.worn[0] = net::Worn{held.main->index, held.main->group, held.main->level};
        if (held.off) a.worn[1] = net::Worn{held.off->index, held.off->group, held.off->level};
    }
    return a;
}

// The enum value is the index, so RIBBONS must keep the order of Ribbon and have a row for each of
// its values.
const RibbonRow& row(Ribbon r) { return RIBBONS[std::size_t(r)]; }

struct Tick {
    Fxs& fxs;
    Roll& roll;
};

void ribbon(Tick& t, Ribbon which, glm::vec3 hand, glm::vec3 h, glm::vec3 target) {
    const RibbonRow& r = row(which);
    // The facing gives the heading and the row's z the climb, so a ribbon sets out along the
    // caster's facing and not straight at the target; the Bolt holds the aim, 80 above the target
    // point.
    const glm::vec3 dir = normalize_or(glm::vec3(h.x, h.y, r.z), {0, 0, 1});
    J j = make_joint(jk::Bolt{target + glm::vec3(0, 0, 80), r.jitter, r.turn, r.glow}, r.texture, hand, dir, 2, r.width,
                     50);
    j.colour = r.colour;
    j.speed = r.speed;
    j.scroll = r.scroll;
    (void)t.fxs.scene.add_joint(j);
}

Particle fire_flake(glm::vec3 at, float size, float angle) {
    Particle p;
    p.texture = "Effect/Fire01.OZJ";
    p.pos = at;
    p.life = 24;
    p.size = size;
    p.size_step = -0.04f;
    p.angle = angle;
    p.spin = 5;
    p.sheet = std::pair{4u, 1u};
    p.sheet_start = 23;
    p.sheet_ticks = 6;
    p.rise_accel = 0.04f;
    return p;
}

// Both draws are taken even when the scene is full, so later draws do not shift.
void spark(Tick& t, Spark which, glm::vec3 hand) {
    // Declarators are evaluated left to right, so u1 is surely drawn before u2; two draws written
    // as arguments of one call would have no fixed order.
    const float u1 = t.roll.draw(), u2 = t.roll.draw();
    if (which == Spark::F) {
        (void)t.fxs.scene.push(fire_flake(hand, 1.28f + 0.63f * u1, 360 * u2));
        return;
    }
    Particle p;
    p.texture = "Effect/Thunder01.OZJ";
    p.pos = hand;
    p.life = 2;
    p.size = 0.6f + 0.7f * u1;
    p.angle = 360 * u2;
    p.spin = 20;
    (void)t.fxs.scene.push(p);
}

void channel(Tick& t, const Caster& c, std::uint16_t skill, glm::vec3 target) {
    for (const Round& r : rounds(skill, c.key)) {
        // Judged by the first ribbon alone: anything but L or M counts as lightning. For a
        // monster-like caster those ribbons, and the round's spark, start 130 along the hand
        // bone's -y; a player-like caster starts at the bone itself.
        const bool lightning = r.ribbons[0] && *r.ribbons[0] != Ribbon::L && *r.ribbons[0] != Ribbon::M;
        const glm::vec3 local = !c.player_like && lightning ? glm::vec3(0, -130, 0) : glm::vec3(0);
        const glm::vec3 hand = bone(c.anim, c.at, r.bone, local);
        for (const auto& rb : r.ribbons)
            if (rb) ribbon(t, *rb, hand, c.h, target);
        if (r.spark) spark(t, *r.spark, hand);
    }
}

void fire_sparks(Tick& t, const Caster& c) {
    const std::size_t bones = c.anim.model ? c.anim.model->bones.size() : 0;
    for (int i = 0; i < 10; ++i) {
        const float u0 = t.roll.draw(), u1 = t.roll.draw(), u2 = t.roll.draw(), u3 = t.roll.draw();
        // Spreads the flakes over the whole body: a draw of 0.5 with 60 bones picks bone 30.
        // Without a model the count is 0 and every flake asks for bone 0.
        const auto b = std::size_t(u0 * float(bones));
        Particle p = fire_flake(bone(c.anim, c.at, b, {-15, 0, 0}), 1.28f + 0.63f * u2, 360 * u3);
        p.vel = (3.2f + 1.5f * u1) * glm::vec3(c.h.x, c.h.y, 0);
        (void)t.fxs.scene.push(p);
    }
}

void shine(Tick& t, const Caster& c) {
    Particle p;
    // Anchored to the hand bone instead of given a fixed position, since the caster goes on moving
    // after this single push on the cast's first tick.
    p.anchor = Anchor::bone(c.entity, PLAYER_HAND, {0, -120, 0});
    p.texture = "Effect/Shiny03.OZJ";
    p.life = 18;
    p.size_wave = true;
    p.size_wave_amp = 3.0f;
    p.size_wave_base = 0;
    p.size = 3.0f;
    (void)t.fxs.scene.push(p);
}

bool shines(std::uint16_t skill) {
    return (skill >= 19 && skill <= 23) || skill == 41 || skill == 43 || skill == 47 || skill == 55 || skill == 56 ||
           skill == 57;
}

Transform placed(glm::vec3 at, glm::quat rotation, float scale) {
    Transform tr = Transform::from_translation(at);
    tr.rotation = rotation;
    tr.scale = glm::vec3(scale);
    return tr;
}

// Shows what comes before the release. It compares ages with ==, which works because `cast_ticks`
// raises the age by one at a time and calls this for each value, even when one frame holds several
// ticks.
void early(Tick& t, const Caster& c, const Pending& p, std::optional<glm::vec3> target, Sounds& sounds) {
    glm::vec3 d = c.h;
    if (target) d = normalize_or(glm::vec3(target->x - c.at.translation.x, target->y - c.at.translation.y, 0), c.h);
    // Skill 52 goes at age 5, so this comes two ticks ahead of its release.
    if (p.skill == 52 && p.age == 3) {
        const glm::vec3 at = c.at.translation + 100.0f * d + glm::vec3(0, 0, 150);
        (void)spawn_fx(t.fxs, kinds::SparkSphere{0}, 10, at, {d.x, d.y, 0}, c.entity);
        sounds.write(audio::SfxAt{"Sound/ePiercing.wav", at});
        log::debug("effects: penetration gathers at tick 3 of the echo");
    }
    if (p.skill == 51 && p.age == 1 && target && p.target) {
        constexpr float RAD = 0.017453292f;
        const glm::quat tilt = glm::angleAxis(-20 * RAD, glm::vec3(1, 0, 0));
        // The right-hand factor applies first: the half turn about z, then the same tilt of -20
        // degrees about x as the other casing has.
        const glm::quat back = tilt * glm::angleAxis(std::numbers::pi_v<float>, glm::vec3(0, 0, 1));
        const std::pair<glm::quat, kinds::IceCasing> cases[] = {{tilt, {1, 0.0f}}, {back, {0, 180.0f}}};
        for (const auto& [q, kind] : cases) {
            const auto model = t.fxs.model_playing("Skill/Ice01.bmd", placed(*target, q, 0.8f), 0, glm::vec3(0), false,
                                                   0.5f, 0.3f);
            (void)spawn_fx(t.fxs, kind, 400, *target, {d.x, d.y, 0}, p.target, model);
        }
        log::debug("effects: ice arrow cases its target at the echo");
    }
}

// The plasma storm's bolts from the caster to the target and the monsters around it.
void storm(Tick& t, const Caster& c, const Appearance& look, std::optional<glm::vec3> target, const Crowd& crowd,
           float range) {
    std::vector<glm::vec3> near;
    for (auto [a, at] : crowd) {
        // Takes the first ten in the crowd's own order, not the nearest ten. Range is measured on
        // the ground plane, so height does not count.
        if (near.size() == STORM_CROWD) break;
        if (!a.fighter || !a.kind || a.dead || a.class_ != 0) continue;
        const glm::vec2 d{at.translation.x - c.at.translation.x, at.translation.y - c.at.translation.y};
        if (glm::length(d) <= range) near.push_back(at.translation);
    }
    std::uint32_t f = 0;
    if (const auto& pet = look.worn[8]) f = pet->extra;
    constexpr std::uint8_t HORNS[] = {1, 0, 2, 3};
    // Turns the pet's `extra` into a variant: 0 gives 1, 1 gives 0, 2 stays 2, and 3 or more gives
    // 3. Without a pet in slot 8 it is 0, so the variant is 1.
    const std::uint8_t v = HORNS[std::min<std::uint32_t>(f, 3)];
    log::debug("effects: plasma storm, horn variant {} (rivida type {}), {} in the crowd", v, f, near.size());
    const glm::vec3 start = c.at.translation + 140.0f * c.h + glm::vec3(0, 0, 130);
    const auto direction = [&] {
        const float a = 2 * std::numbers::pi_v<float> * t.roll.draw();
        const float b = 2 * std::numbers::pi_v<float> * t.roll.draw();
        // Always of length 1, as the squares add up to cos² a + sin² a; a = b = 0 gives (0, -1,
        // 0).
        return glm::vec3(std::cos(a) * std::sin(b), -std::cos(a) * std::cos(b), std::sin(a));
    };
    const auto bolts = [&](glm::vec3 to, std::uint8_t second) {
        for (int k = 0; k < 2; ++k) {
            const glm::vec3 d = direction();
            plasma(t.fxs.scene, t.roll, to, start, v, d, 100);
            plasma(t.fxs.scene, t.roll, to, start, second, d, 80);
        }
    };
    if (target) bolts(*target, std::uint8_t(v + 3));
    for (const glm::vec3& p : near) bolts(p, std::uint8_t(v + 4));
    // BEAMS has three colours, for variants 0 to 2; variant 3 must leave here or it would index
    // past the end.
    if (v > 2) return;
    constexpr glm::vec3 BEAMS[] = {{0.7f, 1.0f, 0.7f}, {1.0f, 0.6f, 0.6f}, {0.7f, 0.7f, 1.0f}};
    for (int i = 0; i < 6; ++i) {
        const float u1 = t.roll.draw(), u2 = t.roll.draw(), u3 = t.roll.draw(), u4 = t.roll.draw();
        const float a = 2 * std::numbers::pi_v<float> * u3, b = 2 * std::numbers::pi_v<float> * u4;
        const auto delay = std::uint32_t(3 * u2) + 2;
        // Starts between 10 ahead of the caster (u1 = 0) and 30 behind (u1 near 1), 280 up. The
        // delay above is 2, 3 or 4 ticks, as the product is cut to a whole number.
        const glm::vec3 head = c.at.translation - (40 * u1 - 10) * c.h + glm::vec3(0, 0, 280);
        const glm::vec3 dir{std::cos(a) * std::sin(b), -std::cos(a) * std::cos(b), std::sin(a)};
        J j = make_joint(jk::Beam{1, delay, true, 80, -180, -20}, "Effect/JointThunder01.OZJ", head, dir,
                         std::int32_t(delay) + 20, 60, 30);
        j.colour = BEAMS[v];
        j.speed = 3;
        j.scroll = true;
        (void)t.fxs.scene.add_joint(j);
    }
}

struct Release {
    const Crowd& crowd;
    const Buffs& buffs;
    Inbound& inbound;
    Sounds& sounds;
    float storm_range = STORM_RANGE;
};

// Settles what the cast carries and hands it to `spawn`. The nova counts are written to the scene
// before that call, so they already hold for this cast, and the storm takes its draws from the
// roll ahead of `spawn`.
void release(Tick& t, Release& r, const Caster& c, const Pending& p, std::optional<glm::vec3> target,
             const Appearance& look) {
    const auto action = c.anim.action;
    const float frame = c.anim.frame;
    if (c.hero) {
        // Rises once for each released cast of the hero and for nobody else's.
        ++r.inbound.stamp;
        log::debug("effects: our {} born at tick {} of the echo, action {} frame {}", p.skill, p.age, action, frame);
    } else {
        const glm::vec3 at = c.at.translation;
        float off = 0;
        if (target) {
            const glm::vec3 d = normalize_or(glm::vec3(target->x - at.x, target->y - at.y, 0), c.h);
            // Rounding can push the dot product of two unit vectors just past 1, where acos gives
            // NaN, hence the clamp. The angle serves only the log line.
            off = std::acos(std::clamp(glm::dot(d, c.h), -1.0f, 1.0f)) * 57.29578f;
        }
        log::debug("effects: {}'s {} born at tick {}, action {} frame {}, from ({:.0f}, {:.0f}, {:.0f}) (server tile {} {}) "
                   "toward {}, facing {:.0f} off it",
                   object_id(c).value_or(0), p.skill, p.age, action, frame, at.x, at.y, at.z, std::floor(at.x / 100),
                   std::floor(at.y / 100),
                   target ? fmt::format("({:.0f}, {:.0f}, {:.0f})", target->x, target->y, target->z) : std::string("nothing"),
                   off);
    }
    std::optional<glm::vec3> spot;
    if (p.tile) spot = tile_point(t.fxs.map, (*p.tile)[0], (*p.tile)[1]);
    if (p.skill == 40) {
        // Six stands when no stage was reported for the caster. `read_buffs` erases the stage when
        // skill 58 begins, so an earlier cast's count does not carry over.
        std::uint8_t count = 6;
        if (const auto id = object_id(c))
            if (auto it = r.buffs.stages.find(*id); it != r.buffs.stages.end()) count = it->second;
        t.fxs.scene.novas = count;
        t.fxs.scene.cast_stage = count;
        log::debug("effects: nova released at count {}", count);
    }
    if (p.skill == 76) storm(t, c, look, target, r.crowd, r.storm_range);
    Cast cast{p.skill, c.entity, c.at, target, p.target, spot, std::nullopt, std::nullopt};
    // Class 255 marks an appearance as unset; the cast then carries no look at all.
    if (look.class_ != 255) cast.look = look.worn;
    if (!c.player_like && c.actor) cast.monster = c.actor->kind;
    spawn(t.fxs, t.roll, cast, r.sounds);
}

}  // namespace

// The first row with the key wins; a key without a row gets 33 and 42, the first being
// PLAYER_HAND.
std::array<std::uint32_t, 2> hand_bones(std::uint16_t key) {
    for (const HandBones& r : HAND_BONES)
        if (r.key == key) return {r.a, r.b};
    return {33, 42};
}

// The animation frame at which `mark` lets a cast go. Monster-like casters use 5 whatever the
// skill.
float threshold(std::uint16_t skill, bool player_like) {
    if (!player_like) return 5.0f;
    if (skill == 55 || skill == 61 || skill == 78) return 3.0f;
    if (skill == 65) return 5.5f;
    return 5.0f;
}

// Whether the action is not a casting one. Player-like casters cast in 38 to 155 except 142 to
// 144, so 100 counts and 143 does not; action 72 counts too, unless the skill is 40.
bool off_cast(std::uint64_t action, std::uint16_t skill, bool player_like) {
    if (!player_like) return action != 3 && action != 4 && action != 8 && action != 9;
    return (action == 72 && skill == 40) || action < 38 || action > 155 || (action >= 142 && action <= 144);
}

// Decides from one look at the animation whether the cast may go. The mark is never taken back
// here, so one set in a frame without a tick still holds at the next tick.
void mark(Pending& p, std::uint64_t action, float frame, bool finished, bool player_like, bool by_hero) {
    if (off_cast(action, p.skill, player_like)) {
        // Leaving a casting action that was being watched means the swing was cut short, so the
        // cast goes now. If none was seen yet, the animation may still be about to start and the
        // cast waits, except for the hero once its age is above 1.
        if (p.watch || (by_hero && p.age > 1)) p.release = true;
        return;
    }
    const float t = threshold(p.skill, player_like);
    if (p.watch != action) {
        // First look at this action. A player-like caster that changed from one casting action to
        // another goes at once; a monster-like one must still reach the threshold in the new
        // action.
        if (frame >= t || (player_like && (finished || p.watch))) p.release = true;
    } else if (frame >= t || (player_like && (frame < p.last_frame || finished))) {
        // A frame lower than the last one means the animation wrapped: after 4.8 a look at 0.3
        // shows that 5 was passed between two looks, which the threshold test alone would miss.
        p.release = true;
    }
    p.watch = action;
    p.last_frame = frame;
}

// Skill 52 ignores the mark and goes at age 5, skill 77 goes on its first tick, and skill 47 goes
// by age 3 at the latest. The others need the mark or the longest wait.
bool goes(std::uint16_t skill, std::uint32_t age, bool marked) {
    if (skill == 52) return age >= 5;
    if (skill == 77) return true;
    if (skill == 47 && age >= 3) return true;
    return marked || age >= LONGEST_WAIT;
}

std::vector<Round> rounds(std::uint16_t skill, std::optional<std::uint16_t> key) {
    using R = Ribbon;
    // Makes n copies of a round whose bones take turns: four with {a, b} give a, b, a, b. The bone
    // 0 in the shapes below is a filler that this overwrites.
    const auto alternate = [](std::uint32_t n, std::array<std::uint32_t, 2> ab, Round shape) {
        std::vector<Round> out;
        for (std::uint32_t i = 0; i < n; ++i) {
            shape.bone = ab[i % 2];
            out.push_back(shape);
        }
        return out;
    };
    const Round red{0, {R::R1, R::R2}, std::nullopt}, white{0, {R::W1, R::W2}, Spark::T},
        laser{0, {R::L, std::nullopt}, Spark::F}, blur{0, {R::M, R::M}, std::nullopt};
    if (skill == 3) {
        if (!key) return {Round{PLAYER_HAND, {R::W1, R::W2}, Spark::T}};
        const auto ab = hand_bones(*key);
        if (*key == 48) return alternate(6, ab, red);
        if (*key == 37) return alternate(4, ab, laser);
        if (*key == 34) {
            // Both entries are the first hand here, and the last two rounds are then moved to the
            // second, giving a, a, b, b.
            auto out = alternate(4, {ab[0], ab[0]}, white);
            out[2].bone = out[3].bone = ab[1];
            return out;
        }
        return alternate(1, ab, white);
    }
    // Skill 17 has rounds only for monster-like casters, and only for these keys. Whatever matches
    // nothing falls through to the empty list, and `channel` then draws nothing.
    if (skill == 17 && key) {
        const auto ab = hand_bones(*key);
        if (*key == 61) {
            auto out = alternate(6, ab, red);
            for (const Round& r : alternate(4, ab, laser)) out.push_back(r);
            return out;
        }
        if (*key == 46) return alternate(4, ab, blur);
        if (*key == 37) return alternate(4, ab, laser);
    }
    return {};
}

// Runs in two passes. The first marks casts in every frame, tick or not, so that no animation
// frame on show goes unseen; the second ages each cast tick by tick, shows its channel and early
// effects, and releases it when `goes` agrees. Marking comes first so that a mark earned in this
// frame counts in its ticks.
void cast_ticks(Res<Clock> clock, Fxs fxs, Waiting waiting, Casters casters, Bodies bodies, Heroes heroes,
                Releasing releasing, ResMut<Roll> roll) {
    auto& [crowd, buffs, sounds, inbound, ranges] = releasing;
    std::optional<Entity> hero;
    for (Entity e : heroes) {
        hero = e;
        break;
    }
    for (auto [e, p] : waiting) {
        auto got = casters.try_get(p->caster);
        // Only skipped here; the tick pass below removes a cast whose caster is gone.
        if (!got) continue;
        auto [at, anim, player, actor] = *got;
        const Caster c = caster_of(p->caster, at, anim, player, actor);
        mark(*p, anim.action, anim.frame, anim.finished(), c.player_like, p->caster == hero);
    }
    if (clock->ticks == 0) return;
    Tick t{fxs, *roll};
    Release r{crowd, *buffs, *inbound, sounds};
    // The book's range is in tiles of 100 units, so 6 tiles give 600; without an entry the default
    // of Release stands.
    if (ranges)
        if (const auto tiles = (*ranges)->of(76)) r.storm_range = 100.0f * float(*tiles);
    // Despawns go through the command queue, so an ended cast still turns up in `waiting` in the
    // later ticks of this frame. Without this set it would be released again, up to five times in
    // a slow frame.
    std::unordered_set<Entity> finished;
    for (std::uint32_t i = 0; i < clock->ticks; ++i) {
        for (auto [e, p] : waiting) {
            if (finished.contains(e)) continue;
            // `was` is the age before this tick, 0 on the first one; `early` and `goes` see the
            // raised age, which starts at 1.
            const std::uint32_t was = p->age++;
            auto got = casters.try_get(p->caster);
            if (!got) {
                fxs.commands.entity(e).despawn();
                finished.insert(e);
                continue;
            }
            auto [at, anim, player, actor] = *got;
            const Caster c = caster_of(p->caster, at, anim, player, actor);
            std::optional<glm::vec3> target = p->aim;
            if (p->target)
                if (const Transform* tt = bodies.try_get(*p->target)) target = tt->translation;
            if (was == 0 && c.hero && shines(p->skill)) shine(t, c);
            // Gear stored with the cast wins over what the caster wears now, so a change of
            // equipment while it waits does not alter it.
            const Appearance look = p->gear.class_ != 255 ? p->gear : appearance_now(c);
            // Comes before the `goes` test, so the channel is also drawn on the tick of the
            // release.
            if (target) channel(t, c, p->skill, *target);
            if (anim.action == 154) fire_sparks(t, c);
            early(t, c, *p, target, sounds);
            if (!goes(p->skill, p->age, p->release)) continue;
            fxs.commands.entity(e).despawn();
            finished.insert(e);
            release(t, r, c, *p, target, look);
        }
    }
}

}  // namespace effects
