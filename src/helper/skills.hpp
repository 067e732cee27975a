// Which skill the helper uses and on whom: the skill list of an attack (pick_skill), the
// configured skills the bar greys (greyed_slots), whether a skill can go or what keeps it back
// (can_go, lack_of), whom to heal (heal_pick), which party member gets a party buff and when a
// buff is due again (support, due), a monster's life share (life_frac), the party members the
// helper looks after (supported), and the mana potion the helper and the options' automatic
// potion drink (drink_mana, manual_mana).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ecs/ecs.hpp"
#include "engine/time/time.hpp"
#include "inventory/track.hpp"
#include "skills/book.hpp"
#include "skills/skills.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/helper/helper.hpp"
#include "vocab/helper/setup.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/online/online.hpp"
#include "vocab/party/party.hpp"
#include "vocab/player/player.hpp"

namespace helper {

namespace ecs = engine::ecs;

inline constexpr std::uint16_t HEAL_SKILL = 26;
// Skills the helper never casts (the Nova and its charge).
inline bool never_cast(std::uint16_t s) { return s == 40 || s == 58; }

// The skills to try this attack, in order: the activation skill whose delay or condition
// holds at whole second `t` with `n` = (monsters in the hunting range, monsters attacking),
// then the basic skill; zeros left out, one of two equal neighbours kept.
std::vector<std::uint16_t> pick_skill(const Config& config, std::uint32_t t, std::array<std::uint32_t, 2> n);
// The configured skills the hero knows and the bar greys, each once.
std::vector<std::uint16_t> greyed_slots(const Config& config, const std::vector<std::uint16_t>& known,
                                        const skills::Skills& skills);

// What the tick needs to know whether a skill can go now.
struct Caster {
    const skills::Skills* skills = nullptr;
    const skills::SkillBook* book = nullptr;
    const hud::Stats* stats = nullptr;
    const inventory::Inventory* inventory = nullptr;
    float now = 0;
};
// What keeps `skill` back: no bow, arrows or bolts for a bow skill, then mana or AG short of
// its costs; none when nothing lacks.
std::optional<Lack> lack_of(const Caster& c, std::uint16_t skill);
// Non-zero, not the Nova, known, not greyed, not cooling down, paid for and armed.
bool can_go(const Caster& c, std::uint16_t skill);
// Known, not greyed, paid for, but its cooldown still runs.
bool only_cooling(const Caster& c, std::uint16_t skill);

// Whom to heal, with `life` the hero's life in percent and `members` (object id, life in
// tenths) of the supported members: (true, 512) for the hero, (true, id) for a member, or
// (false, 0).
std::pair<bool, std::uint16_t> heal_pick(const Config& config, std::uint32_t life,
                                         const std::vector<std::pair<std::uint16_t, std::uint8_t>>& members);

// An object's life share from its last report less than 30 s old; 1 when none is.
float life_frac(const std::map<std::uint16_t, std::pair<std::uint8_t, float>>& struck, std::uint16_t id, float now);

// One party member (or the summoned creature) that may receive a buff.
struct Mate {
    std::uint32_t life = 100;      // percent
    std::uint32_t max_life = 0;
    std::uint16_t id = 0;          // its object id in view
};
// Whether buff skill `skill` is due on `mate`: never cast on it and the mate lacks the buff, or
// cast and close to its end, past the recast timer, or gone from the mate 3 s after the cast.
bool due(const Config& config, const Helper& helper, const effects::Buffs* buffs, std::uint16_t skill,
         std::uint16_t mate, float now);
// The next party buff: (skill, member id) of the due mate with the smallest maximum life for
// the first party buff skill that can go and is due on anyone.
std::optional<std::pair<std::uint16_t, std::uint16_t>> support(const Config& config, const std::vector<Mate>& mates,
                                                               const Caster& caster, const Helper& helper,
                                                               const effects::Buffs* buffs);

// A party member in view.
struct Member {
    const party::Member* member = nullptr;
    const actors::Actor* actor = nullptr;
};
// The party's members in view (alive, by name), in party order.
std::vector<Member> in_view(const party::Party& party, const std::vector<const actors::Actor*>& actors);
// Of those, the ones the helper looks after: not the hero, within 10 tiles of him and, with the
// setting `home`, within the hunting circle (and a tile) of the home tile.
std::vector<Member> supported(const std::vector<Member>& seen, const Config& config, std::string_view hero_name,
                              Tile hero, Tile home);

// Drinks one mana potion when mana is at or under `tenths` tenths: the smallest that restores
// the threshold's share, if the drinks allow it after `gap` seconds. True when one was drunk.
bool drink_mana(std::uint8_t tenths, const hud::Stats& stats, const inventory::Inventory& inventory,
                inventory::Drinks& drinks, net::Net* line, std::string_view prefix, float gap);
// VORN_MANA_AT: "+"? digits, at most 255, held to 10; none when unset or unreadable.
std::optional<std::uint8_t> mana_at_from(std::optional<std::string_view> value);

struct ManaIn {
    std::optional<ecs::Res<engine::time::Time<>>> time;
    std::optional<ecs::Res<menu::Menu>> menu;
    std::optional<ecs::Res<hud::Stats>> stats;
    std::optional<ecs::Res<inventory::Inventory>> inventory;
    std::optional<ecs::Res<online::Server>> server;
    static ManaIn from_params(std::optional<ecs::Res<engine::time::Time<>>> time, std::optional<ecs::Res<menu::Menu>> menu,
                              std::optional<ecs::Res<hud::Stats>> stats,
                              std::optional<ecs::Res<inventory::Inventory>> inventory,
                              std::optional<ecs::Res<online::Server>> server) {
        return {time, menu, stats, inventory, server};
    }
};
// The options' automatic mana potion while the helper is off (VORN_MANA_AT or the settings'
// level); the variable is read once.
void manual_mana(ManaIn in, ecs::Res<Setup> setup, ecs::Res<Helper> helper, std::optional<ecs::ResMut<inventory::Drinks>> drinks,
                 ecs::Query<const player::Player> hero, ecs::Local<std::optional<std::optional<std::uint8_t>>> dev);

}  // namespace helper
