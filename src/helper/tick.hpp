// The helper tick (helper::work): at most every 0.2 s while the helper runs and nothing holds
// it, it plays the hero in a fixed order of steps (death and map checks, pauses, potions, the
// clocks, repair, the trade pause, the hunting circle, walking home, target choice and attack)
// and acts only by writing the hero's walk, pick-up and plain-swing fields, the skills' cast
// request and by sending packets. helper::Run is one run's view of the world, shared with the
// target choice (target.hpp) and the later steps.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "combat/pacing.hpp"
#include "drops/drops.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/time/time.hpp"
#include "helper/skills.hpp"
#include "hud/parts.hpp"
#include "inventory/track.hpp"
#include "skills/book.hpp"
#include "skills/skills.hpp"
#include "trade/trade.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/helper/helper.hpp"
#include "vocab/helper/setup.hpp"
#include "vocab/hud/buffs.hpp"
#include "vocab/hud/hits.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/online/online.hpp"
#include "vocab/party/party.hpp"
#include "vocab/player/player.hpp"
#include "vocab/world/map.hpp"

namespace helper {

inline constexpr float TICK_SECS = 0.2f;

// One run of the tick: the world as it reads it and what it worked out so far.
struct Run {
    Run(float now_, const world::Map& map_, net::Net* line_, const hud::Stats& stats_, const Setup& setup_, Helper& h_,
        player::Player& p_)
        : now(now_), map(map_), line(line_), stats(stats_), setup(setup_), c(setup_.config), h(h_), p(p_) {}

    float now = 0;
    const world::Map& map;
    net::Net* line = nullptr;
    const hud::Stats& stats;
    const Setup& setup;
    const Config& c;
    Helper& h;
    player::Player& p;
    skills::Skills* sk = nullptr;
    Caster caster;
    chat::ChatLog* log = nullptr;
    const inventory::Inventory* inv = nullptr;
    inventory::Drinks* drinks = nullptr;
    const party::Party* party = nullptr;
    const combat::Stuck* stuck = nullptr;
    const effects::Buffs* buffs = nullptr;
    const hud::BuffClock* clock = nullptr;
    const hud::Summon* summon = nullptr;
    std::vector<const actors::Actor*> actors;                           // in view, in query order
    std::vector<std::pair<engine::ecs::Entity, const drops::Drop*>> drops;  // in view, in query order

    // Worked out during the run.
    std::int32_t reach = 1, slack = 1;
    std::uint32_t life = 100;  // percent; a maximum of 0 counts as full
    Tile centre;
    std::int32_t radius = 0;
    bool support_only = false, party_support = false, stay = false;  // the support modes
    std::optional<Tile> leader;  // the party leader's tile while following
    std::vector<Member> supported;  // party members in view the helper looks after
    bool vazav = false;               // the hero wears the pet that fetches drops
    std::vector<std::uint16_t> asked; // drops asked for this run, told to the HUD after it
    std::unordered_map<std::uint16_t, bool> reachable_cache;

    Tile hero() const { return p.tile; }
    bool queued() const { return sk && sk->aim.has_value(); }
    bool danger() const { return life < 40; }
    const actors::Actor* actor(std::uint16_t id) const;
    void say(std::string text, chat::Colour colour) const {
        if (log) log->push(std::move(text), colour);
    }
};

// The hero's walk as a click on the ground gives it: every errand dropped, a path to `to`.
void give_walk(Run& r, Tile to);
// The hero stops where he is.
void cancel_walk(player::Player& p);

// The support modes of the settings and the party: support only (party buff and EE), party
// support (and a party), stay with the party (and no return home).
struct SupportModes {
    bool support_only = false, party_support = false, stay = false;
};
SupportModes support_modes(const Config& config, const party::Party* party);

// life% as the tick works it out: ceil(life x 100 / maximum), 100 without a maximum.
std::uint32_t life_pct(const hud::Stats& stats);

// VORN_HELPER_HOME's moved home: "seconds x,y"; none for a value that does not read.
struct HomeMove {
    double at = 0;
    std::optional<Tile> to;  // none when the tile does not read
};
std::optional<HomeMove> home_move_from(std::string_view value);

struct TickIn {
    std::optional<ecs::Res<engine::time::Time<>>> time;
    std::optional<ecs::Res<world::Map>> map;
    std::optional<ecs::Res<online::Server>> server;
    std::optional<ecs::Res<hud::Stats>> stats;
    std::optional<ecs::Res<trade::Trade>> trade;
    std::optional<ecs::Res<hud::Summon>> summon;
    std::optional<ecs::Res<combat::Stuck>> stuck;
    std::optional<ecs::Res<skills::SkillBook>> book;
    std::optional<ecs::Res<effects::Buffs>> buffs;
    std::optional<ecs::Res<hud::BuffClock>> clock;
    std::optional<ecs::Res<inventory::Inventory>> inventory;
    std::optional<ecs::Res<party::Party>> party;
    static TickIn from_params(std::optional<ecs::Res<engine::time::Time<>>> time, std::optional<ecs::Res<world::Map>> map,
                              std::optional<ecs::Res<online::Server>> server, std::optional<ecs::Res<hud::Stats>> stats,
                              std::optional<ecs::Res<trade::Trade>> trade, std::optional<ecs::Res<hud::Summon>> summon,
                              std::optional<ecs::Res<combat::Stuck>> stuck,
                              std::optional<ecs::Res<skills::SkillBook>> book,
                              std::optional<ecs::Res<effects::Buffs>> buffs, std::optional<ecs::Res<hud::BuffClock>> clock,
                              std::optional<ecs::Res<inventory::Inventory>> inventory,
                              std::optional<ecs::Res<party::Party>> party) {
        return {time, map, server, stats, trade, summon, stuck, book, buffs, clock, inventory, party};
    }
};
struct TickOut {
    ecs::ResMut<Helper> helper;
    ecs::Res<Setup> setup;
    std::optional<ecs::ResMut<skills::Skills>> skills;
    std::optional<ecs::ResMut<inventory::Drinks>> drinks;
    std::optional<ecs::ResMut<chat::ChatLog>> log;
    static TickOut from_params(ecs::ResMut<Helper> helper, ecs::Res<Setup> setup,
                               std::optional<ecs::ResMut<skills::Skills>> skills,
                               std::optional<ecs::ResMut<inventory::Drinks>> drinks,
                               std::optional<ecs::ResMut<chat::ChatLog>> log) {
        return {helper, setup, skills, drinks, log};
    }
};
using ActorQuery = ecs::Query<ecs::Entity, const actors::Actor>;
using DropQuery = ecs::Query<ecs::Entity, const drops::Drop>;
using TickHero = ecs::Query<ecs::Mut<player::Player>>;

// What the tick keeps between frames besides the run state: VORN_HELPER_HOME once read.
struct TickLocal {
    bool read = false;
    std::optional<HomeMove> home;
};

void work(TickIn in, TickOut out, TickHero hero, ActorQuery actors, DropQuery drops, ecs::Local<TickLocal> local,
          ecs::MessageWriter<hud::PickupAsked> asked);

}  // namespace helper
