// Standing NPCs do not look frozen: they alternate their idle actions at random, the Golden
// Archer keeps its own routine of gestures and lines, and four NPC kinds chatter.
#include <cmath>

#include "actors/npc.hpp"
#include "actors/rules.hpp"
#include "vocab/effects/effects.hpp"
#include "engine/log/log.hpp"
#include "tooltip/texts.hpp"
#include "vorn/bmd.hpp"
#include "vocab/world/map.hpp"
#include "worlds/worlds.hpp"

namespace actors {

namespace log = engine::log;
using namespace engine::ecs;
using engine::render::Transform;

namespace {

constexpr std::uint16_t ARCHER = 236;

// Key frames of the current action (one less with the lock flag), at least 1.
float key_count(const assets::Animated& anim) {
    if (!anim.model || anim.action >= anim.model->actions.size()) return 1.0f;
    const vorn::Action& a = anim.model->actions[anim.action];
    const int n = int(a.keys) - (a.lock ? 1 : 0);
    return float(std::max(n, 1));
}

std::size_t action_count(const assets::Animated& anim) { return anim.model ? anim.model->actions.size() : 0; }

// Starts the next idle cycle. A looping action's frame only grows and a switch to the action
// already playing keeps it, so the same action goes on one cycle back (the same pose): without
// that its cycle would count as ended in every frame from now on.
void next_cycle(assets::Animated& anim, std::uint64_t act, float speed, bool looping, float n) {
    if (anim.action == act) anim.frame = std::max(anim.frame - n * std::floor(anim.frame / n), 0.0f);
    switch_to(anim, act, speed, looping);
}

struct Chatter {
    std::uint16_t kind;
    std::uint32_t line;
};
constexpr Chatter CHATTER[] = {{241, 1976}, {242, 1975}, {253, 1974}, {257, 1827}};
static_assert(std::size(CHATTER) == 4);

}  // namespace

std::uint64_t next_idle(std::uint16_t kind, float r) {
    switch (kind) {
    case 231: return r < 1.0f / 32.0f ? 1 : 0;
    case 251: return r < 0.75f ? 0 : 1 + std::uint64_t(std::floor(8 * r)) % 2;
    case 367: return 0;
    case 406: return r >= 0.8f ? 1 : 0;
    default: return std::uint64_t(std::floor(2 * r));
    }
}

void npc_idles(std::optional<Res<world::Map>> map, Query<Entity, const Actor, Mut<assets::Animated>, Mut<Transform>> q,
               MessageWriter<chat::NpcSay> say, Local<ArcherLine> line, ResMut<effects::Roll> roll) {
    const std::uint16_t number = map ? (*map)->number : 0;
    for (auto [e, a, animated, t] : q) {
        if (!a.kind) continue;
        const assets::Animated& anim = animated.read();
        if (*a.kind == ARCHER && !a.dead && a.path.empty()) {
            const std::optional<glm::quat> facing = number == worlds::MAP_DODIDUZE ? std::optional(turn(90.0f))
                                                    : number == worlds::MAP_DEVIAS  ? std::optional(glm::quat(1, 0, 0, 0))
                                                                                    : std::nullopt;
            if (facing && t.read().rotation != *facing) t->rotation = *facing;
            const float n = key_count(anim);
            if (anim.frame < (anim.looping ? n : n - 1)) continue;
            const std::uint64_t ended = anim.action;
            const float r = roll->draw();
            std::uint64_t act = 1;
            float speed = 7.0f;
            bool gesture = false;
            if (ended == 1 && r >= 0.8f) {
                gesture = true;
                act = r < 0.85f ? 191 : r < 0.9f ? 193 : r < 0.95f ? 205 : 199;
                speed = act == 205 ? 7.0f : 8.0f;
            }
            next_cycle(*animated, act, speed, !gesture, n);
            if (ended == 1 && (number == worlds::MAP_DODIDUZE || number == worlds::MAP_DEVIAS)) {
                if (line->number == 0) line->number = 904;
                if (gesture) line->number = roll->draw() < 0.5f ? 904 : 905;
                const std::uint32_t said = number == worlds::MAP_DEVIAS ? line->number : 823;
                say.write(chat::NpcSay{tooltip::gt(said), e});
                log::info("actors: Golden Archer idles in {} and says GlobalText {}", act, said);
            }
            continue;
        }
        if (a.fighter || a.dead || a.player_shaped || anim.action > 2 || !a.path.empty()) continue;
        const float n = key_count(anim);
        if (anim.frame < n) continue;
        std::uint64_t c = next_idle(*a.kind, roll->draw());
        if (c >= action_count(anim)) c = 0;
        next_cycle(*animated, c, a.idle.speed, true, n);
    }
}

void npc_chatter(std::optional<Res<effects::Clock>> clock, std::optional<Res<world::Map>> map,
                 Query<Entity, const Actor> q, MessageWriter<chat::NpcSay> say, ResMut<effects::Roll> roll) {
    const std::uint32_t ticks = clock ? std::min((*clock)->ticks, 5u) : 0;
    const std::uint16_t number = map ? (*map)->number : 0;
    for (std::uint32_t i = 0; i < ticks; ++i)
        for (auto [e, a] : q) {
            if (!a.kind || a.dead || a.mute) continue;
            for (const Chatter& c : CHATTER) {
                if (c.kind != *a.kind || (c.kind == 253 && number == worlds::MAP_VALLEY_OF_LOREN)) continue;
                if (roll->draw() < 0.5f) say.write(chat::NpcSay{tooltip::gt(c.line), e});
            }
        }
}

}  // namespace actors
