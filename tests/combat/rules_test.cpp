// Who the hero may attack: duels, parties, Ctrl, Zeruz Ozedar, the Arena's free ground and
// pens, PK levels, the siege's sides and the touch "players only" mode; and the Arena log.
#include <gtest/gtest.h>

#include "combat/rules.hpp"
#include "support/digest/digest.hpp"
#include "support/sandbox/log_capture.hpp"

namespace {

using combat::PkStates;

// Stands on (20, 20), which map_of leaves unsafe, so a row's result does not hang on the ground
// unless it moves the actor or the hero.
actors::Actor monster(std::uint16_t id = 7) {
    actors::Actor a;
    a.id = id;
    a.kind = 3;
    a.fighter = true;
    a.tile = {20, 20};
    return a;
}

actors::Actor npc() {
    actors::Actor a = monster(8);
    a.kind = 251;
    a.fighter = false;
    return a;
}

// Unlike monster(), this carries a look, though an empty one, and leaves kind and fighter at their
// defaults. With an empty name it serves as a player-shaped figure that is no real player. The id
// matters too, as murder levels, siege sides and the duel are looked up by it.
actors::Actor player(std::string name, std::uint16_t id = 9) {
    actors::Actor a;
    a.id = id;
    a.name = std::move(name);
    a.look = net::WornSet{};
    a.tile = {20, 20};
    return a;
}

// An Arena map (6) whose tile (20, 21) is safe.
world::Map map_of(std::uint16_t number) {
    world::Map m;
    m.number = number;
    m.terrain.attr.assign(256 * 256, 0);
    // Attributes lie row by row, x + 256 * y, so this is index 5396. The value 1 marks the tile
    // safe.
    m.terrain.attr[20 + 256 * 21] = 1;
    return m;
}

// Most rows differ from a neighbour in one thing only, so that a failing row points at one rule.
// Where two rules meet, the row fixes which goes first: the party beats Zeruz Ozedar, a duel beats
// Ctrl, and Zeruz Ozedar beats the duel.
TEST(Attackable, FollowsTheRulesInTheirOrder) {
    PkStates pk;
    pk.hero = "Ayla";
    PkStates party = pk;
    party.party = {"Mira"};
    PkStates murder = pk;
    // Id 9 is the default of player(), so a named player at level 6 is tested as well as the
    // nameless shapes 10 and 11. Only a shape becomes a free target by its level, and only at 6,
    // not at 5.
    murder.levels = {{9, 6}, {10, 5}, {11, 6}};
    PkStates duel = pk;
    duel.duel_id = 12;
    duel.duel_name = "Rosk";
    PkStates siege = pk;
    // True marks a foe and false a friend. An id missing from the list is neither, and falls
    // through to the usual rules.
    siege.sides = {{9, true}, {13, false}};
    PkStates touch = pk;
    touch.players_only = true;
    actors::Actor shape = player("", 11);  // a player-shaped NPC without a name
    actors::Actor summon = monster(14);
    summon.owner = "Ayla";
    actors::Actor foreign = monster(15);
    foreign.owner = "Mira";
    // An owner's name alone does not make a creature someone's summon: the kind 3 monster owned by
    // Mira needs Ctrl, while this one of kind 700 is attacked without it.
    actors::Actor creature = monster(16);
    creature.owner = "Golem";
    creature.kind = 700;
    actors::Actor fighting_shape = player("", 17);
    fighting_shape.fighter = true;
    actors::Actor enemy = player("Mira");
    enemy.war_target = true;
    actors::Actor on_safe = player("Mira");
    on_safe.tile = {20, 21};
    struct Row {
        const char* what;
        actors::Actor actor;
        bool ctrl;
        // A reference, so the states above must outlive the rows. A temporary written into a row
        // would not do.
        const PkStates& pk;
        std::uint16_t map;
        player::Tile hero;
        bool want;
    };
    // The two pen rows differ only in the hero's y: at (16, 90) he is inside a pen and the player
    // is no target, at (16, 86) he is outside and the player is one. The actor stays on open
    // ground at (20, 20) in both.
    const Row rows[] = {
        {"a monster", monster(), false, pk, 0, {20, 20}, true},
        {"an NPC, even with Ctrl", npc(), true, pk, 0, {20, 20}, false},
        {"a player without Ctrl", player("Mira"), false, pk, 0, {20, 20}, false},
        {"a player with Ctrl", player("Mira"), true, pk, 0, {20, 20}, true},
        {"a guild war's enemy without Ctrl", enemy, false, pk, 0, {20, 20}, true},
        {"a player in Zeruz Ozedar", player("Mira"), false, pk, 20, {20, 20}, true},
        {"a party member in Zeruz Ozedar with Ctrl", player("Mira"), true, party, 20, {20, 20}, false},
        {"a player on the Arena's free ground", player("Mira"), false, pk, 6, {20, 20}, true},
        {"a player on a safe Arena tile", on_safe, false, pk, 6, {20, 20}, false},
        {"a hero in a pen", player("Mira"), false, pk, 6, {16, 90}, false},
        {"a hero just above the pen", player("Mira"), false, pk, 6, {16, 86}, true},
        {"a murderer player still needs Ctrl", player("Mira"), false, murder, 0, {20, 20}, false},
        {"a nameless shape at level 6", shape, false, murder, 0, {20, 20}, true},
        {"a nameless shape at level 5", [] { auto a = player("", 10); return a; }(), false, murder, 0, {20, 20}, false},
        {"a nameless shape with Ctrl", shape, true, pk, 0, {20, 20}, true},
        {"the hero's own summon", summon, true, pk, 0, {20, 20}, false},
        {"another player's summon without Ctrl", foreign, false, pk, 0, {20, 20}, false},
        {"another player's summon with Ctrl", foreign, true, pk, 0, {20, 20}, true},
        {"a named creature", creature, false, pk, 0, {20, 20}, true},
        {"a fighting player shape", fighting_shape, false, pk, 0, {20, 20}, true},
        {"the hero's double", player("Ayla"), true, pk, 0, {20, 20}, false},
        {"the duel opponent", player("Rosk", 12), false, duel, 0, {20, 20}, true},
        {"another player during a duel, with Ctrl", player("Mira"), true, duel, 0, {20, 20}, false},
        {"a monster during a duel", monster(), false, duel, 0, {20, 20}, true},
        {"a nameless shape during a duel", shape, true, duel, 0, {20, 20}, false},
        {"a duel in Zeruz Ozedar is no duel", player("Mira"), false, duel, 20, {20, 20}, true},
        {"a siege foe without Ctrl", player("Mira", 9), false, siege, 0, {20, 20}, true},
        {"a siege friend with Ctrl", player("Mira", 13), true, siege, 0, {20, 20}, false},
        {"unlisted in a siege: the usual rules", player("Mira", 20), true, siege, 0, {20, 20}, true},
        {"players only: no monster", monster(), false, touch, 0, {20, 20}, false},
        {"players only: a player with Ctrl", player("Mira"), true, touch, 0, {20, 20}, true},
    };
    for (const Row& r : rows)
        EXPECT_EQ(combat::attackable(r.actor, r.ctrl, r.pk, map_of(r.map), r.hero), r.want) << r.what;
}

TEST(ArenaFree, NeedsTheArenaOpenGroundAndNoPen) {
    struct Row {
        const char* what;
        std::uint16_t map;
        std::int64_t hx, hy, tx, ty;
        // Safety is handed in as a flag, so this rule can be tested without a map; the pens are
        // checked from the coordinates alone.
        bool target_safe, want;
    };
    // A pen shuts the fight off whichever of the two stands in it, so one row puts the hero inside
    // and another the target. The edges belong to the pen: (16, 98) is a corner and still inside,
    // while (53, 98) is already out.
    constexpr Row ROWS[] = {
        {"both outside the pens", 6, 20, 20, 21, 20, false, true},
        {"the target on a safe tile", 6, 20, 20, 21, 20, true, false},
        {"another map", 7, 20, 20, 21, 20, false, false},
        {"the hero in a pen's corner", 6, 16, 98, 20, 20, false, false},
        {"the target in the long pen", 6, 20, 20, 42, 69, false, false},
        {"just past the last pen", 6, 53, 98, 20, 20, false, true},
    };
    for (const Row& r : ROWS) EXPECT_EQ(combat::arena_free(r.map, r.hx, r.hy, r.tx, r.ty, r.target_safe), r.want) << r.what;
}

// The digest covers the four bounds of every pen, so an intended change to the table needs a new
// digest here, and a new count if a pen is added or removed.
TEST(ArenaFree, PensAreTheTablesBoxes) {
    support::TableDigest d;
    for (const combat::Pen& p : combat::PENS) d.row(p.x0, p.x1, p.y0, p.y1);
    EXPECT_EQ(d.rows(), 11u);
    EXPECT_TRUE(d.check("40b966e4752396f6"));
}

TEST(SafeTile, OnlyInsideTheGridAndTheAttributes) {
    world::Map m = map_of(0);
    // The last tile of the grid, index 255 + 256 * 255 = 65535, shows that the upper bounds are
    // inclusive.
    m.terrain.attr[255 + 256 * 255] = 1;
    world::Map short_attr = m;
    // Index 5396 of tile (20, 21) lies far past 100 entries. A map with too few attributes must
    // answer not safe instead of reading beyond the array.
    short_attr.terrain.attr.resize(100);
    EXPECT_TRUE(combat::safe_tile(m, 20, 21));
    EXPECT_TRUE(combat::safe_tile(m, 255, 255));
    EXPECT_FALSE(combat::safe_tile(m, 256, 0)) << "x above 255 would wrap into the next row";
    EXPECT_FALSE(combat::safe_tile(m, -1, 21));
    EXPECT_FALSE(combat::safe_tile(short_attr, 20, 21)) << "past the attribute array";
}

// These texts are what the Arena log line prints, and the ArenaApp test in server_test.cpp expects
// two of them word for word. Away from the Arena there is no text at all, even for a valid tile.
TEST(ArenaGround, NamesTheHerosGround) {
    world::Map arena = map_of(6);
    EXPECT_EQ(combat::arena_ground(arena, {20, 21}), "a safe tile");
    EXPECT_EQ(combat::arena_ground(arena, {10, 40}), "a hunting pen (Ctrl, as elsewhere)");
    EXPECT_EQ(combat::arena_ground(arena, {20, 20}), "free ground (players are targets without Ctrl)");
    EXPECT_FALSE(combat::arena_ground(map_of(0), {20, 20}));
}

}  // namespace
