// The sample world's timetable for vorn-testserver.
#include "support/server/sample_options.hpp"

#include <memory>

#include "support/server/cards_world.hpp"
#include "support/server/castle_world.hpp"
#include "support/server/events_world.hpp"
#include "support/server/tower_world.hpp"

namespace testserver {

using namespace std::chrono_literals;

WorldOptions sample_options(bool still, bool alone) {
    WorldOptions world;
    world.keeper = true;
    world.chaos = true;
    world.quests = true;
    world.events = true;
    world.fortress = true;  // --map 34 puts the hero into the fortress-defence event
    world.tower = true;
    world.castle = true;
    world.castle_battle_after = 20s;  // time first to talk to the Senior and the Guardsman
    // The castle: its Move-list entry (or --map 30) puts the hero between the Senior and the Guardsman.
    world.warps.push_back({24, CASTLE_MAP, CASTLE_X, CASTLE_Y});
    world.items.insert(world.items.end(), EVENT_TICKETS.begin(), EVENT_TICKETS.end());
    world.items.push_back(TOWER_PENDANT);
    world.market = MarketOptions{};
    world.post = std::make_shared<ServerPost>();
    world.guild = true;
    world.duellist = true;
    world.invite_on_duel_end = true;  // Rosk's invitation comes with the duel's result
    world.gm = GmOptions{.accounts = {"gm"}};  // log in as gm (any password) to play a game master
    if (alone) world.appear_after = std::chrono::hours(24 * 365);
    if (still) return world;
    world.kick_every = 4s;
    world.archer_every = 3s;
    world.cast_every = 2500ms;
    world.looks_every = 5s;
    world.weapons_after = 2s;
    world.monster_attack_every = 3s;
    world.rirevo_every = 2500ms;
    world.twins_every = 1800ms;
    world.map_fx_every = 2s;
    world.model_looks = true;
    world.poison_every = 20s;
    world.poisoned_for = 8s;
    // Not before the first box: the first pictures of run.sh's offscreen play show the hero
    // untinted.
    world.poison_from = 14s;
    world.buffs_after = 3s;
    world.gm_after = 4s;
    world.pet = true;
    world.hunt = true;
    world.whisper_after = 12s;
    world.say_after = 9s;
    world.friend_online_after = 10s;
    world.letter_after = 15s;
    // The requests that ask in a message box, one after another (SAMPLE_BOX_GAP apart).
    world.invite_after = 15s;
    world.friend_request_after = 35s;
    world.trade_after = 55s;
    // Rosk asks again while no trade is open, and cancels every second trade himself.
    world.trade_again = 2 * SAMPLE_BOX_GAP;
    world.trade_every_other = true;
    // Old enough to duel Veyla soon after entering.
    world.script.push_back({2s, level_up_frame(DUEL_LEVEL)});
    return world;
}

}  // namespace testserver
