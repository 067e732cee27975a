// The test bot (VORN_BOT): plays the hero through its own state so test runs can fight,
// drink, walk and go to a tile without a player. Far simpler than the hunting helper.
#include <algorithm>
#include <array>
#include <cmath>

#include "dev/script.hpp"
#include "dev/systems.hpp"
#include "engine/log/log.hpp"

namespace dev {

using namespace engine::ecs;

namespace {

constexpr std::array<inventory::Kind, 4> HEALING{{{14, 3}, {14, 2}, {14, 1}, {14, 0}}};
constexpr std::array<inventory::Kind, 3> MANA{{{14, 6}, {14, 5}, {14, 4}}};
constexpr float DRINK_GAP = 0.5f;
constexpr player::Tile WANDER_CENTRE{205, 128};
constexpr std::uint16_t BALL = 200;  // kicked by a swing, never hurt

std::int32_t chebyshev(player::Tile a, player::Tile b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }

std::optional<std::int64_t> whole_setting(const char* name) {
    auto v = var(name);
    if (!v) return std::nullopt;
    auto n = whole(*v, 1u << 20);
    if (!n) return std::nullopt;
    return std::int64_t(*n);
}

// The safe-zone bit of a tile's walk attribute.
bool safe_cell(const world::Map& map, player::Tile t) {
    if (t.x < 0 || t.y < 0 || t.x > 255 || t.y > 255) return false;
    const std::size_t i = std::size_t(t.x) + 256 * std::size_t(t.y);
    return i < map.terrain.attr.size() && (map.terrain.attr[i] & 1);
}

}  // namespace

std::optional<player::Tile> goto_in(std::string_view text, std::uint16_t map) {
    if (auto colon = text.find(':'); colon != std::string_view::npos) {
        auto m = whole(text.substr(0, colon), 0xFFFF);
        if (!m || *m != map) return std::nullopt;
        text = text.substr(colon + 1);
    }
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    // One sign at most: "-+7" is no number, and both ends of the 32-bit range are.
    auto signed_whole = [](std::string_view s) -> std::optional<std::int32_t> {
        bool negative = !s.empty() && s.front() == '-';
        if (negative) s.remove_prefix(1);
        if (negative && !s.empty() && s.front() == '+') return std::nullopt;
        auto n = whole(s, negative ? 0x80000000u : 0x7FFFFFFFu);
        if (!n) return std::nullopt;
        return negative ? std::int32_t(-std::int64_t(*n)) : std::int32_t(*n);
    };
    auto x = signed_whole(text.substr(0, comma)), y = signed_whole(text.substr(comma + 1));
    if (!x || !y) return std::nullopt;
    return player::Tile{*x, *y};
}

std::optional<player::Tile> goto_for(std::uint16_t map) {
    auto v = var("VORN_GOTO");
    if (!v) return std::nullopt;
    return goto_in(*v, map);
}

std::optional<player::Tile> destination(float t, std::uint16_t map) {
    std::optional<player::Tile> chosen;
    if (auto timed = var("VORN_GOTO_AT"))
        for (const std::string& entry : steps(*timed)) {
            const std::size_t space = entry.find(' ');
            if (space == std::string::npos) continue;
            auto at = decimal(std::string_view(entry).substr(0, space));
            auto where = goto_in(std::string_view(entry).substr(space + 1), map);
            if (at && *at <= t && where) chosen = where;
        }
    return chosen ? chosen : goto_for(map);
}

bool drink_due(std::uint32_t value, std::uint32_t max, std::uint32_t tenths) {
    return max > 0 && std::uint64_t(value) * 10 < std::uint64_t(max) * tenths;
}

namespace {

// Drinks the first potion of `kinds` the bag holds; whether it did.
bool drink(BotIn& in, std::span<const inventory::Kind> kinds, const char* key) {
    if (!in.inventory || !in.drinks || !in.stats) return false;
    const inventory::Found found = (*in.inventory)->pick(kinds, std::nullopt);
    if (!found.found) return false;
    if (!inventory::Drinks::allow(**in.drinks, **in.inventory, found.slot, **in.stats, DRINK_GAP)) return false;
    engine::log::info("bot: {}, slot {}", key, found.slot);
    if (in.server && (*in.server)->line) (*in.server)->line->consume(found.slot);
    return true;
}

// Too many monsters close while life is low: back to the destination. Whether the hero turned back.
bool retreat(BotIn& in, player::Player& hero, const world::Map& map, std::optional<player::Tile> dest) {
    std::size_t close = 0;
    for (const actors::Actor& a : in.actors) close += a.kind && !a.dead && chebyshev(a.tile, hero.tile) < 4;
    const bool low = in.stats && drink_due((*in.stats)->life, (*in.stats)->max_life, 4);
    const auto m = whole_setting("VORN_BOT_MAX");
    if (!m || !dest || std::int64_t(close) <= *m || !low || hero.tile == *dest) return false;
    engine::log::info("bot: {} monsters close and life low, back to [{}, {}]", close, dest->x, dest->y);
    hero.attack.reset();
    hero.path = hero.path_to(map, dest->x, dest->y);
    return true;
}

// A target the fight gave up on for a while (swings with no answer).
bool barred(const BotIn& in, std::uint16_t id, float now) {
    if (!in.stuck) return false;
    const auto it = (*in.stuck)->barred.find(id);
    return it != (*in.stuck)->barred.end() && it->second > now;
}

// The nearest prey outside safe ground (VORN_BOT_PREY by name, else any fighting monster it can
// hurt), not barred, within VORN_BOT_HOLD of the destination when set, and near enough for the mode.
const actors::Actor* prey_for(BotIn& in, const player::Player& hero, const world::Map& map, const std::string& mode,
                              std::optional<player::Tile> dest, float now) {
    const auto prey = var("VORN_BOT_PREY");
    const auto hold = whole_setting("VORN_BOT_HOLD");
    const actors::Actor* target = nullptr;
    for (const actors::Actor& a : in.actors) {
        if (a.dead || safe_cell(map, a.tile) || barred(in, a.id, now)) continue;
        if (prey ? a.name != *prey : !a.fighter || a.kind == std::optional<std::uint16_t>(BALL)) continue;
        if (hold && dest && chebyshev(a.tile, *dest) > *hold) continue;
        if (!target || chebyshev(a.tile, hero.tile) < chebyshev(target->tile, hero.tile)) target = &a;
    }
    if (!target) return nullptr;
    const std::int32_t d = chebyshev(target->tile, hero.tile);
    const bool keep = mode == "strike" ? dest && chebyshev(hero.tile, *dest) < 8 && d < 3 : mode == "cast" ? true : d < 12;
    return keep ? target : nullptr;
}

// Casts the chosen skill at the target; without one the aim is dropped again (said once), so
// the bot does not wait for a cast that never comes.
void cast_at(BotIn& in, BotState& st, const actors::Actor& target) {
    if (!in.skills) return;
    skills::Skills& sk = **in.skills;
    sk.aim_at(target.id, in.book ? &**in.book : nullptr);
    if (sk.current) return;
    sk.aim.reset();
    if (!st.told_cast) engine::log::info("bot: cast mode has no skill to cast at {} ({})", target.id, target.name);
    st.told_cast = true;
}

// Goes for the target: casting walks out of a safe zone first, then aims the skill; the other
// modes attack, and "strike" notes the time of its blow.
void go_for(BotIn& in, BotState& st, player::Player& hero, const world::Map& map, const std::string& mode, float t,
            const actors::Actor& target, Strike* strike) {
    if (mode == "cast") {
        // From a safe zone no skill can be cast: walk out towards the target first.
        if (safe_cell(map, hero.tile)) {
            if (hero.path.empty() || chebyshev(hero.path.back(), target.tile) > 2)
                hero.path = hero.path_to(map, target.tile.x, target.tile.y);
            return;
        }
        cast_at(in, st, target);
        return;
    }
    hero.attack = target.id;
    if (mode != "strike") return;
    st.struck = true;
    if (strike) strike->time = t;
    engine::log::info("bot: strike {} ({}) at [{}, {}], from [{}, {}]", target.id, target.name, target.tile.x,
                      target.tile.y, hero.tile.x, hero.tile.y);
}

// With nothing to fight and nowhere to go: a walk around the destination (the wander centre
// without one); near it, to a spot drawn from the time.
void wander(player::Player& hero, const world::Map& map, float t, std::optional<player::Tile> dest) {
    const player::Tile centre = dest.value_or(WANDER_CENTRE);
    player::Tile goal = centre;
    if (!whole_setting("VORN_BOT_HOLD") && chebyshev(hero.tile, centre) <= 3) {
        const auto k = std::int64_t(t * 7919.0f);
        goal = {centre.x + std::int32_t(k % 21) - 10, centre.y + std::int32_t((k / 21) % 21) - 10};
    }
    hero.path = hero.path_to(map, goal.x, goal.y);
}

void fight(BotIn& in, BotState& st, player::Player& hero, const std::string& mode, float t,
           std::optional<player::Tile> dest, Strike* strike) {
    st.next_think = t + 0.5f;
    if (hero.attack || hero.dead || !in.map || (in.skills && (*in.skills)->aim)) return;
    const world::Map& map = **in.map;
    if (retreat(in, hero, map, dest)) return;
    if (const actors::Actor* target = prey_for(in, hero, map, mode, dest, t)) {
        go_for(in, st, hero, map, mode, t, *target, strike);
        return;
    }
    if (hero.path.empty()) wander(hero, map, t, dest);
}

}  // namespace

void bot(BotIn in, Query<Mut<player::Player>> heroes, std::optional<ResMut<player::MoveMarker>> marker,
         Local<BotState> st, std::optional<ResMut<Strike>> strike) {
    if (!st->read) {
        st->read = true;
        st->mode = var("VORN_BOT").value_or("");
    }
    if (st->mode.empty()) return;
    for (auto hero_mut : heroes) {
        player::Player& hero = *hero_mut;
        const float t = engine::time::now_of(in.time);
        const hud::Stats* stats = in.stats ? &**in.stats : nullptr;
        if (stats && drink_due(stats->life, stats->max_life, 4) && t > st->potion_time && drink(in, HEALING, "Q"))
            st->potion_time = t + 1;
        if (t < st->next_think) return;
        if (std::int64_t(t) % 5 == 0 && std::int64_t(t) != st->last_report) {
            st->last_report = std::int64_t(t);
            engine::log::info("bot at [{}, {}] dead {} path {}", hero.tile.x, hero.tile.y, hero.dead, hero.path.size());
        }
        if (!var("VORN_BOT_NO_W") && stats && drink_due(stats->mana, stats->max_mana, 3) && t > st->potion_time &&
            drink(in, MANA, "W"))
            st->potion_time = t + 1;
        const std::uint16_t map_number = in.map ? (*in.map)->number : 0;
        const std::optional<player::Tile> dest = destination(t, map_number);
        const std::string& mode = st->mode;
        if (mode == "goto") {
            st->next_think = t + 1;
            if (dest && hero.path.empty() && hero.tile != *dest && in.map) {
                hero.goal = *dest;
                hero.path = hero.path_to(**in.map, dest->x, dest->y);
            }
        } else if (mode == "walk") {
            st->next_think = t + 2.5f;
            const auto k = std::int64_t(t * 7919.0f);
            const player::Tile goal{hero.tile.x + std::int32_t(k % 13) - 6, hero.tile.y + std::int32_t((k / 13) % 13) - 6};
            if (!in.map) return;
            hero.goal = goal;
            hero.path = hero.path_to(**in.map, goal.x, goal.y);
            if (marker) {
                (*marker)->tile = goal;
                (*marker)->end = hero.path.empty() ? goal : hero.path.back();
                (*marker)->shown = !hero.path.empty();
            }
        } else if (mode == "strike" && st->struck) {
            st->next_think = t + 1;
        } else if (mode == "fight" || mode == "cast" || mode == "strike") {
            fight(in, *st, hero, mode, t, dest, strike ? &**strike : nullptr);
        }
        return;
    }
}

}  // namespace dev
