// The log lines of effects that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::effects {

// The circle the hero arrives in.
inline constexpr support::Logged ARRIVAL_CIRCLE{"effects: arrival circle at {} ({})"};
// Another character arriving by teleport.
inline constexpr support::Logged ARRIVES{"effects: {} arrives at {}"};
// An arrow's model taking flight, said once per arrow.
inline constexpr support::Logged ARROW_FLIES{"effects: arrow {} flies"};
// An arrow model lit as it is built.
inline constexpr support::Logged ARROW_MODEL_LIT{"effects: arrow model {} lit"};
// An arrow whose model cannot be read.
inline constexpr support::Logged ARROW_UNSEEN{"effects: arrow {} did not load, it flies unseen"};
// A held weapon's lights put on, once per kind.
inline constexpr support::Logged BLADE_SPARKS{"effects: blade ({}, {}) throws sparks behind its runner"};
// A held weapon's lights put on, once per kind.
inline constexpr support::Logged BOW{"effects: bow ({}, {}){}"};
// The fire burst's trail closing its circle.
inline constexpr support::Logged BURST_TRAIL{"effects: fire burst trail circled {} ticks"};
// The celestial arrow's look, once per arrow.
inline constexpr support::Logged CELESTIAL_ARROW{"effects: celestial arrow flies"};
// The effects cleared on leaving the game.
inline constexpr support::Logged CLEARED{"effects: cleared {}"};
// A buff aura put on, said as it starts.
inline constexpr support::Logged DAMAGE_GLOW{"effects: Greater Damage glow on {} ({}) at bones {}"};
// A divine weapon's ground light, once per run.
inline constexpr support::Logged DIVINE_WEAPON{"effects: divine weapon ({}, {}) lights the ground"};
// The +15 extras put on, logged once while their counts stay.
inline constexpr support::Logged EXTRAS{"effects: +15 extras on {}: {} weapons, {} blades"};
// A full set's glow put on, said as it starts.
inline constexpr support::Logged FULL_SET{"effects: full set +{} on {}"};
// Any word of the game master's mark.
inline constexpr support::Logged GM_MARK{"effects: gm mark "};
// The game master's mark put on and off.
inline constexpr support::Logged GM_MARK_OFF{"effects: gm mark off {}"};
// The game master's mark put on and off.
inline constexpr support::Logged GM_MARK_ON{"effects: gm mark on {} ({})"};
// A buff aura put on, said as it starts.
inline constexpr support::Logged GREEN_RING{"effects: green ring on {} (buffs {}, enhanced {})"};
// A held weapon's tip light put on.
inline constexpr support::Logged HELIACAL{"item_glow: heliacal tip light on bone {}"};
// Another player's level burst.
inline constexpr support::Logged LEVELS_UP{"effects: {} levels up"};
// A level the hero had already: points only, no burst.
inline constexpr support::Logged LEVEL_AGAIN{"effects: level {} again (points only), no burst"};
// A level burst as it starts, one at a time.
inline constexpr support::Logged LEVEL_BURST{"effects: level burst {}"};
// A level up queued for its burst.
inline constexpr support::Logged LEVEL_UP{"effects: level up to {} (queued {})"};
// A model texture that is missing.
inline constexpr support::Logged MISSING_MODEL_TEXTURE{"effects: missing model texture {}"};
// A monster's held weapon drawn, once per monster number.
inline constexpr support::Logged MONSTER_HOLDS{"effects: monster {} holds {},{} on bone {}: its sprites drawn"};
// The hero moved by the server, and how.
inline constexpr support::Logged MOVED{"effects: moved, flag {} map {} at {}"};
// The penetration bolt passing a tile, once.
inline constexpr support::Logged PENETRATION{"effects: penetration passes through at ({}, {})"};
// A quest reward's look on whoever receives it.
inline constexpr support::Logged QUEST_REWARD{"effects: quest reward {} on {}"};
// The quivers lit gold under the infinity arrow, one line for both.
inline constexpr support::Logged QUIVER{"effects: {}'s quiver {} (infinity arrow)"};
// A monster raising its shield, once per cast.
inline constexpr support::Logged RAISES_SHIELD{"effects: Rirevo {} raises his {} shield"};
// The crossbow's sparks, once per shot of an animated shooter.
inline constexpr support::Logged REIGN_SPARKS{"effects: great reign crossbow sparks off the bow"};
// The Rivida's lights put on, once per mount.
inline constexpr support::Logged RIVIDA{"effects: rivida lights on {}"};
// A set's glow dimmed with its wearer's fade, said as it starts.
inline constexpr support::Logged SET_DIMS{"effects: full set of {} dims with its fade from {:.2f}"};
// A skill stage frame, logged before it is read.
inline constexpr support::Logged SKILL_STAGE{"effects: skill stage {}"};
// A model's skin texture found, said when its meshes are built.
inline constexpr support::Logged SKIN_FOUND{"effects: {} skin found at {}"};
// A wing drawn still, and on how many bones.
inline constexpr support::Logged STILL_WING{"effects: {} drawn still on its {} bones"};
// The stun's look put on, once as it starts.
inline constexpr support::Logged STUNNED{"effects: stunned {}"};
// A held weapon's tip light put on.
inline constexpr support::Logged SWORD_TIP{"item_glow: sword {} +{} tip light"};
// A buff's tint put on or taken off, one line per change.
inline constexpr support::Logged TINT_OFF{"effects: tint off {}"};
// A buff's tint put on or taken off, one line per change.
inline constexpr support::Logged TINT_ON{"effects: tint {} on {}"};
// A weapon's trail as a swing starts.
inline constexpr support::Logged TRAILS{"effects: {} trails {} on action {} ({} a tick)"};
// The drops' twinkle, announced once.
inline constexpr support::Logged TWINKLE{"effects: drops on the ground twinkle ({} now)"};
// A sweep whose caster is gone.
inline constexpr support::Logged TWISTING_LOST{"effects: twisting slash lost its owner"};
// A held weapon's lights put on, once per kind.
inline constexpr support::Logged VOVEVED_WEAPON{"effects: Voveved weapon ({}, {}) lit on bone {}"};
// The circle of a warp.
inline constexpr support::Logged WARP_CIRCLE{"effects: warp circle at {} (flag {})"};
// A wing's look put on, for its first wearer.
inline constexpr support::Logged WINGS_ON{"effects: {} (12/{}) on"};
// A monster's cast look, once per cast.
inline constexpr support::Logged WIZARD_CASTS{"effects: Zeruz Ozedar wizard {} casts"};


// [SECTION] Wards and the Zeruz Ozedar weather

// A ward going up, its end by the server, its running out and its shattering.
inline constexpr support::Logged WARD_ON{"effects: Rirevo {} immune to {}, outline on"};
inline constexpr support::Logged WARD_ENDS{"effects: Rirevo {} shield ends (C1 1B {})"};
inline constexpr support::Logged WARD_RUNS_OUT{"effects: Rirevo {} {} shield runs out (no end packet in 11 s)"};
inline constexpr support::Logged WARD_SHELL{"effects: Rirevo {} shield shell over {} meshes"};
inline constexpr support::Logged WARD_BREAKS{"effects: Rirevo {} {} shield breaks into {} stone chips"};
inline constexpr support::Logged WARD_OFF{"effects: Rirevo {} immunity over, outline off"};
// The castle's weather, thinned to every 25th.
inline constexpr support::Logged CASTLE_THUNDER{"effects: zeruz ozedar thunder on a pillar at [{}, {}, {}]"};

// [SECTION] The Rirevo boss

// One of his pieces splashing into the sea, with its height and the ground's.
inline constexpr support::Logged RIREVO_PART_LANDS{"effects: Rirevo's part {}/{} lands at {} (ground {})"};
// His ghost setting off toward the hero, once per ghost.
inline constexpr support::Logged RIREVO_GHOST_GOES{"effects: Rirevo's ghost goes, toward [{}, {}, {}]"};
// A dragon call's first tick.
inline constexpr support::Logged RIREVO_DRAGONS{"effects: Rirevo calls 20 dragon heads{}"};
// A model of his effects that cannot be read.
inline constexpr support::Logged RIREVO_MODEL_MISSING{"effects: Rirevo's {} is missing"};
// His attacks at their frames.
inline constexpr support::Logged RIREVO_PHOENIXES{"effects: Rirevo {} attack 1 at frame {}: ten phoenixes{}"};
inline constexpr support::Logged RIREVO_HEADS{"effects: Rirevo {} attack 2 at frame {}: dragon heads{}"};
inline constexpr support::Logged RIREVO_JETS{"effects: Rirevo {} attack 2 at frame {}: 24 water jets, the sea ripples"};
// His death, step by step.
inline constexpr support::Logged RIREVO_STAFF_GONE{"effects: Rirevo dies, his staff gone"};
inline constexpr support::Logged RIREVO_FASTER{"effects: Rirevo's death past frame 6 at tick {}: four times as fast"};
inline constexpr support::Logged RIREVO_BURSTS{"effects: Rirevo bursts at die frame {} (86 spirit pairs, mRirevoDestory)"};
inline constexpr support::Logged RIREVO_BREAKS{
    "effects: Rirevo breaks apart at die frame {} (8 pieces and his ghost, mRirevoShudder)"};
// His ghost's dark skins, once per ghost.
inline constexpr support::Logged RIREVO_GHOST_DARK{"effects: Rirevo's ghost drawn dark over {} meshes, a black core inside"};

// The twin bosses' cues, as twins_fx says them.
inline constexpr support::Logged TWIN_SUMMONED{"twins: {} ({}) summoned at ({}, {}, {})"};
inline constexpr support::Logged TWIN_DIES{"twins: {} ({}) dies: black smoke"};
inline constexpr support::Logged TWIN_GONE{"twins: {} gone from ({}, {}, {}): smoke"};
inline constexpr support::Logged TWIN_STRIKES{"twins: {} ({}) strikes with action {}{} at ({}, {}, {})"};
inline constexpr support::Logged TWIN_CASTS{"twins: {} casts {} on {}"};
inline constexpr support::Logged TWIN_UNDYING_ON{"twins: Undying on {}"};

// Map and place effects asked for by message or by the map (spawners, deaths, raven, places).
inline constexpr support::Logged MEDAL_LANDS{"effects: medal lands at ({}, {})"};
inline constexpr support::Logged BREAKS_INTO{"effects: {} (monster {}) breaks into {} pieces ({}, {}x)"};
inline constexpr support::Logged CASTLE_DEATH{"effects: zeruz ozedar death burst on {} as it falls"};
inline constexpr support::Logged RAVEN_DIVES{"effects: raven dives at [{}, {}, {}]"};
inline constexpr support::Logged RAVEN_BURST{"effects: raven burst, {} spirits"};
inline constexpr support::Logged VAZERI_THUNDER{"effects: Vazeri thunder at [{}, {}, {}] to [{}, {}, {}]"};
inline constexpr support::Logged REVAVO_BUBBLES{"effects: revavo bubbles from {} heads"};
inline constexpr support::Logged VUD_OVUVA_LIT{"effects: Vud Ovuva {} lit blue in Vadur Uvuror"};
inline constexpr support::Logged SQUARE_RAIN_OFF{"effects: devil square rain off {} statues, the first's bone 23 at {}"};

}  // namespace logged::effects
