// effects::level_ups and effects::quest_rewards: rising flares and their sounds when the hero
// or another player levels up, and on whoever receives a quest reward (with a cheer for all
// but the plainest reward). The hero's levels burst one at a time, ten ticks apart.
#include <algorithm>

#include "effects/looks/bursts.hpp"
#include "effects/engine/shapes.hpp"
#include "engine/log/log.hpp"

namespace effects {

using namespace engine::ecs;
using engine::render::Transform;
namespace log = engine::log;

namespace {

using E = net::Event;

// Turns server events into flares and sounds. The hero's level-ups pass through a queue in
// LevelUps, which a countdown empties tick by tick, while other players' level-ups and quest
// rewards burst at once or are dropped by Paced. Each of the two systems has its own Paced and
// must call begin once a run, before any allow.
constexpr std::string_view LEVEL_SOUND = "Sound/pLevelUp.wav", REWARD_SOUND = "Sound/nMalonSkillMaster.wav";
constexpr std::size_t CHEER = 218;
constexpr float CHEER_SPEED = 7.5000005f;

void hero_level(LevelUps& l, std::uint32_t raw) {
    // The level-up frame's 32 bits carry the points to spend above the level.
    const auto n = std::uint16_t(raw & 0xFFFF);
    // A repeated level means no gain, so only a level above the last one seen is queued.
    if (n <= l.last) {
        log::info("effects: level {} again (points only), no burst", n);
        return;
    }
    l.last = n;
    // A full queue gives up its newest entry: 10, 11, 12, 13, 14 followed by 15 becomes 10, 11,
    // 12, 13, 15.
    if (l.queue.size() >= LEVELS_QUEUED) l.queue.pop_back();
    l.queue.push_back(n);
    log::debug("effects: level up to {} (queued {})", n, l.queue.size() - 1);
}

}  // namespace

bool Paced::allow(std::uint16_t id, std::uint32_t now) {
    if (this_frame >= BURSTS_A_FRAME) return false;
    // A burst at tick 100 blocks the same id up to tick 109 and frees it at 110. The unsigned
    // difference stays right when the tick counter wraps.
    if (const auto it = last.find(id); it != last.end() && now - it->second < BURST_SPACING) return false;
    // Drops just the entries that no longer block anything, so pruning never changes an answer.
    if (last.size() > 256) std::erase_if(last, [&](const auto& e) { return now - e.second >= BURST_SPACING; });
    last[id] = now;
    ++this_frame;
    return true;
}

void level_ups(Res<Clock> clock, Fxs fxs, MessageReader<online::NetEvent> events, LevelIn in, MessageWriter<audio::Sfx> sfx,
               MessageWriter<audio::SfxAt> sounds, ResMut<Roll> roll, Local<Paced> paced) {
    LevelUps& l = *in.levels;
    paced->begin();
    const actors::Actors* actors = in.actors ? &in.actors->get() : nullptr;
    for (const online::NetEvent& ev : events.read()) {
        if (const auto* w = std::get_if<E::EnteredWorld>(&ev.event)) {
            // Sets the baseline on entry, so that a character of lower level than the previous one
            // still gets its bursts.
            l.last = w->level;
        } else if (const auto* up = std::get_if<E::LevelUp>(&ev.event)) {
            hero_level(l, up->level);
        } else if (const auto* raw = std::get_if<E::Raw>(&ev.event)) {
            const auto id = levelled(raw->frame);
            const auto e = id && actors ? actors->try_get(*id) : std::nullopt;
            const auto body = e ? in.others.try_get(*e) : std::nullopt;
            // The allow call comes last because it records the burst: an id without a suitable
            // body must not use up the frame's allowance.
            if (!body || !std::get<1>(*body).look || !paced->allow(*id, clock->total)) continue;
            const glm::vec3 at = std::get<0>(*body).translation;
            (void)rising_flares(fxs, *roll, at, false);
            sounds.write({std::string(LEVEL_SOUND), at});
            log::debug("effects: {} levels up", std::get<1>(*body).id);
        }
    }
    const Transform* hero = nullptr;
    for (const Transform& t : in.hero) hero = &t;
    for (std::uint32_t k = 0; k < clock->ticks; ++k) {
        if (l.countdown > 0) {
            --l.countdown;
            continue;
        }
        // With no hero present the queue waits instead of losing its levels.
        if (l.queue.empty() || !hero) continue;
        const std::uint16_t level = l.queue.front();
        l.queue.erase(l.queue.begin());
        // The nine following ticks count this down to 0 and the tenth bursts, hence ten ticks
        // apart.
        l.countdown = LEVEL_SPACING;
        (void)rising_flares(fxs, *roll, hero->translation, false);
        sfx.write({std::string(LEVEL_SOUND)});
        log::debug("effects: level burst {}", level);
    }
}

void quest_rewards(Res<Clock> clock, Fxs fxs, MessageReader<online::NetEvent> events, std::optional<Res<actors::Actors>> actors,
                   HeroEntity hero, Cheerers bodies, MessageWriter<audio::SfxAt> sounds, ResMut<Roll> roll,
                   Local<Paced> paced) {
    paced->begin();
    std::optional<Entity> hero_e;
    for (Entity e : hero) hero_e = e;
    for (const online::NetEvent& ev : events.read()) {
        const auto* raw = std::get_if<E::Raw>(&ev.event);
        const auto reward = raw ? rewarded(raw->frame) : std::nullopt;
        if (!reward) continue;
        const auto [id, kind] = *reward;
        // The hero is found by its own query, so its reward works even without the Actors
        // resource.
        const auto e = id == HERO ? hero_e : actors ? (*actors)->try_get(id) : std::nullopt;
        auto body = e ? bodies.try_get(*e) : std::nullopt;
        if (!body || !paced->allow(id, clock->total)) continue;
        auto& [t, animated] = *body;
        (void)rising_flares(fxs, *roll, t.translation, kind != 200);
        sounds.write({std::string(REWARD_SOUND), t.translation});
        if (kind != 200) {
            assets::Animated& a = *animated;
            // Must be stored before action and frame are overwritten, or the cheer itself would be
            // recorded as the previous action.
            a.previous = assets::ActionFrame{a.action, a.frame};
            a.action = CHEER;
            a.speed = CHEER_SPEED;
            a.frame = 0;
            a.looping = false;
        }
        log::debug("effects: quest reward {} on {}", kind, id);
    }
}

}  // namespace effects
