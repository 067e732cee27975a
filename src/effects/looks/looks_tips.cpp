// The tip sprite tables of the staves, swords and axes whose tips glow (effects::staff_tips),
// in their written order, and the sword tip colours by level.
#include "effects/looks/looks.hpp"

namespace effects {

namespace {

// Two sprites at one end, y = -120, and one at the other, y = 100. Blue is written as 2.0, so it
// stays above 1 through the whole Hand pulse: 0.7 still leaves 1.4.
constexpr TipSprite DRAGON_SOUL_ROWS[] = {
    {0, 0, "Effect/Shiny02.OZJ", {0.0f, -120.0f, 5.0f}, 1.5f, {0.6f, 0.6f, 2.0f}, 1.0f, false, true, 0},  // 0
    {0, 0, "Effect/flare01.OZJ", {0.0f, -120.0f, 5.0f}, 1.0f, {0.6f, 0.6f, 2.0f}, 1.0f, true, true, 0},  // 1
    {0, 0, "Effect/flare01.OZJ", {0.0f, 100.0f, 10.0f}, 1.0f, {0.6f, 0.6f, 2.0f}, 1.0f, true, true, 0},  // 2
};
// Rows 0 and 1 lie on each other at y = -145 and show every tick. The ten flares below them run
// from y = 60 to -120 in steps of 20, and each makes its own draw against 0.75, so the line
// flickers unevenly.
constexpr TipSprite RESURRECTION_ROWS[] = {
    {0, 0, "Effect/Spark02.OZJ", {0.0f, -145.0f, 0.0f}, 3.0f, {1.0f, 0.6f, 0.4f}, 1.0f, false, true, 0},  // 0
    {0, 0, "Effect/Shiny03.OZJ", {0.0f, -145.0f, 0.0f}, 1.5f, {1.0f, 0.6f, 0.4f}, 1.0f, false, true, 0},  // 1
    {0, 0, "Effect/flare01.OZJ", {0.0f, 60.0f, 0.0f}, 1.0f, {1.0f, 0.2f, 0.1f}, 0.75f, false, true, 0},  // 2
    {0, 0, "Effect/flare01.OZJ", {0.0f, 40.0f, 0.0f}, 1.0f, {1.0f, 0.2f, 0.1f}, 0.75f, false, true, 0},  // 3
    {0, 0, "Effect/flare01.OZJ", {0.0f, 20.0f, 0.0f}, 1.0f, {1.0f, 0.2f, 0.1f}, 0.75f, false, true, 0},  // 4
    {0, 0, "Effect/flare01.OZJ", {0.0f, 0.0f, 0.0f}, 1.0f, {1.0f, 0.2f, 0.1f}, 0.75f, false, true, 0},  // 5
    {0, 0, "Effect/flare01.OZJ", {0.0f, -20.0f, 0.0f}, 1.0f, {1.0f, 0.2f, 0.1f}, 0.75f, false, true, 0},  // 6
    {0, 0, "Effect/flare01.OZJ", {0.0f, -40.0f, 0.0f}, 1.0f, {1.0f, 0.2f, 0.1f}, 0.75f, false, true, 0},  // 7
    {0, 0, "Effect/flare01.OZJ", {0.0f, -60.0f, 0.0f}, 1.0f, {1.0f, 0.2f, 0.1f}, 0.75f, false, true, 0},  // 8
    {0, 0, "Effect/flare01.OZJ", {0.0f, -80.0f, 0.0f}, 1.0f, {1.0f, 0.2f, 0.1f}, 0.75f, false, true, 0},  // 9
    {0, 0, "Effect/flare01.OZJ", {0.0f, -100.0f, 0.0f}, 1.0f, {1.0f, 0.2f, 0.1f}, 0.75f, false, true, 0},  // 10
    {0, 0, "Effect/flare01.OZJ", {0.0f, -120.0f, 0.0f}, 1.0f, {1.0f, 0.2f, 0.1f}, 0.75f, false, true, 0},  // 11
};
// Size and colour both follow the Thunder pulse, which falls to 0 and rises to 0.6. The size
// therefore moves between 1.0 and 1.6, and the sprite goes dark at the low point. At a pulse of
// 0.3 it has size 1.3 and blue 0.3.
constexpr TipSprite THUNDER_BLADE_ROWS[] = {
    {0, 0, "Effect/Shiny02.OZJ", {0.0f, -20.0f, 15.0f}, 1.0f, {0.2f, 0.2f, 1.0f}, 1.0f, true, true, 0},  // 0
};
// One sprite on each of the weapon's bones 27 to 37, with no offset, so the lights follow the
// shape of the rest pose. A weapon with fewer bones loses only the rows whose bone is absent. The
// first row is the larger one, at 2.0.
constexpr TipSprite CLS_ROWS[] = {
    {1, 27, "Effect/Shiny02.OZJ", {0.0f, 0.0f, 0.0f}, 2.0f, {0.4f, 0.6f, 1.0f}, 1.0f, false, true, 0},  // 0
    {1, 28, "Effect/flare01.OZJ", {0.0f, 0.0f, 0.0f}, 1.5f, {0.4f, 0.6f, 1.0f}, 1.0f, false, true, 0},  // 1
    {1, 29, "Effect/flare01.OZJ", {0.0f, 0.0f, 0.0f}, 1.5f, {0.4f, 0.6f, 1.0f}, 1.0f, false, true, 0},  // 2
    {1, 30, "Effect/flare01.OZJ", {0.0f, 0.0f, 0.0f}, 1.5f, {0.4f, 0.6f, 1.0f}, 1.0f, false, true, 0},  // 3
    {1, 31, "Effect/flare01.OZJ", {0.0f, 0.0f, 0.0f}, 1.5f, {0.4f, 0.6f, 1.0f}, 1.0f, false, true, 0},  // 4
    {1, 32, "Effect/flare01.OZJ", {0.0f, 0.0f, 0.0f}, 1.5f, {0.4f, 0.6f, 1.0f}, 1.0f, false, true, 0},  // 5
    {1, 33, "Effect/flare01.OZJ", {0.0f, 0.0f, 0.0f}, 1.5f, {0.4f, 0.6f, 1.0f}, 1.0f, false, true, 0},  // 6
    {1, 34, "Effect/flare01.OZJ", {0.0f, 0.0f, 0.0f}, 1.5f, {0.4f, 0.6f, 1.0f}, 1.0f, false, true, 0},  // 7
    {1, 35, "Effect/flare01.OZJ", {0.0f, 0.0f, 0.0f}, 1.5f, {0.4f, 0.6f, 1.0f}, 1.0f, false, true, 0},  // 8
    {1, 36, "Effect/flare01.OZJ", {0.0f, 0.0f, 0.0f}, 1.5f, {0.4f, 0.6f, 1.0f}, 1.0f, false, true, 0},  // 9
    {1, 37, "Effect/flare01.OZJ", {0.0f, 0.0f, 0.0f}, 1.5f, {0.4f, 0.6f, 1.0f}, 1.0f, false, true, 0},  // 10
};
// A single light at y = -90, shown every tick since its chance is 1.
constexpr TipSprite GORGON_ROWS[] = {
    {0, 0, "Effect/Shiny02.OZJ", {0.0f, -90.0f, 0.0f}, 2.0f, {0.4f, 0.8f, 0.6f}, 1.0f, false, true, 0},  // 0
};
// Three rows on each of the bones 5, 6 and 8: a blue flare and two grey shines with spins 1 and 2.
// tips draws one angle per weapon and tick and gives the second shine its mirror, so the pair
// opens and closes like a cross. Bone 8 has the same trio at twice the size.
constexpr TipSprite RIREVO_ROWS[] = {
    {1, 5, "Effect/flare01.OZJ", {0.0f, 0.0f, 0.0f}, 1.0f, {0.0f, 0.5f, 1.0f}, 1.0f, false, true, 0},  // 0
    {1, 5, "Effect/Shiny02.OZJ", {0.0f, 0.0f, 0.0f}, 0.5f, {0.5f, 0.5f, 0.5f}, 1.0f, false, false, 1},  // 1
    {1, 5, "Effect/Shiny02.OZJ", {0.0f, 0.0f, 0.0f}, 0.5f, {0.5f, 0.5f, 0.5f}, 1.0f, false, false, 2},  // 2
    {1, 6, "Effect/flare01.OZJ", {0.0f, 0.0f, 0.0f}, 1.0f, {0.0f, 0.5f, 1.0f}, 1.0f, false, true, 0},  // 3
    {1, 6, "Effect/Shiny02.OZJ", {0.0f, 0.0f, 0.0f}, 0.5f, {0.5f, 0.5f, 0.5f}, 1.0f, false, false, 1},  // 4
    {1, 6, "Effect/Shiny02.OZJ", {0.0f, 0.0f, 0.0f}, 0.5f, {0.5f, 0.5f, 0.5f}, 1.0f, false, false, 2},  // 5
    {1, 8, "Effect/flare01.OZJ", {0.0f, 0.0f, 0.0f}, 2.0f, {0.0f, 0.5f, 1.0f}, 1.0f, false, true, 0},  // 6
    {1, 8, "Effect/Shiny02.OZJ", {0.0f, 0.0f, 0.0f}, 1.0f, {0.5f, 0.5f, 0.5f}, 1.0f, false, false, 1},  // 7
    {1, 8, "Effect/Shiny02.OZJ", {0.0f, 0.0f, 0.0f}, 1.0f, {0.5f, 0.5f, 0.5f}, 1.0f, false, false, 2},  // 8
};
// Eight equal flares from y = -30 to -170 in steps of 20. Each has a chance of 0.75, so a
// different part of the line may be lit on each tick, and every row costs one draw.
constexpr TipSprite CRYSTAL_ROWS[] = {
    {0, 0, "Effect/flare01.OZJ", {0.0f, -30.0f, 0.0f}, 1.0f, {1.0f, 0.6f, 0.4f}, 0.75f, false, true, 0},  // 0
    {0, 0, "Effect/flare01.OZJ", {0.0f, -50.0f, 0.0f}, 1.0f, {1.0f, 0.6f, 0.4f}, 0.75f, false, true, 0},  // 1
    {0, 0, "Effect/flare01.OZJ", {0.0f, -70.0f, 0.0f}, 1.0f, {1.0f, 0.6f, 0.4f}, 0.75f, false, true, 0},  // 2
    {0, 0, "Effect/flare01.OZJ", {0.0f, -90.0f, 0.0f}, 1.0f, {1.0f, 0.6f, 0.4f}, 0.75f, false, true, 0},  // 3
    {0, 0, "Effect/flare01.OZJ", {0.0f, -110.0f, 0.0f}, 1.0f, {1.0f, 0.6f, 0.4f}, 0.75f, false, true, 0},  // 4
    {0, 0, "Effect/flare01.OZJ", {0.0f, -130.0f, 0.0f}, 1.0f, {1.0f, 0.6f, 0.4f}, 0.75f, false, true, 0},  // 5
    {0, 0, "Effect/flare01.OZJ", {0.0f, -150.0f, 0.0f}, 1.0f, {1.0f, 0.6f, 0.4f}, 0.75f, false, true, 0},  // 6
    {0, 0, "Effect/flare01.OZJ", {0.0f, -170.0f, 0.0f}, 1.0f, {1.0f, 0.6f, 0.4f}, 0.75f, false, true, 0},  // 7
};
// Row 0 pulses in size as well, from 1.9 to 2.5 over the Axe range of 0.4 to 1.0. Rows 1 to 5 make
// a line from y = -10 to -90 in steps of 20. The last two sit on the weapon's own bones 2 and 6 at
// half the colour.
constexpr TipSprite CHAOS_AXE_ROWS[] = {
    {0, 0, "Effect/Shiny02.OZJ", {0.0f, -84.0f, 0.0f}, 1.5f, {1.0f, 0.2f, 0.1f}, 1.0f, true, true, 0},  // 0
    {0, 0, "Effect/Shiny02.OZJ", {0.0f, -10.0f, 0.0f}, 1.0f, {1.0f, 0.2f, 0.1f}, 1.0f, false, true, 0},  // 1
    {0, 0, "Effect/Shiny02.OZJ", {0.0f, -30.0f, 0.0f}, 1.0f, {1.0f, 0.2f, 0.1f}, 1.0f, false, true, 0},  // 2
    {0, 0, "Effect/Shiny02.OZJ", {0.0f, -50.0f, 0.0f}, 1.0f, {1.0f, 0.2f, 0.1f}, 1.0f, false, true, 0},  // 3
    {0, 0, "Effect/Shiny02.OZJ", {0.0f, -70.0f, 0.0f}, 1.0f, {1.0f, 0.2f, 0.1f}, 1.0f, false, true, 0},  // 4
    {0, 0, "Effect/Shiny02.OZJ", {0.0f, -90.0f, 0.0f}, 1.0f, {1.0f, 0.2f, 0.1f}, 1.0f, false, true, 0},  // 5
    {1, 2, "Effect/Shiny02.OZJ", {0.0f, 0.0f, 0.0f}, 1.0f, {0.5f, 0.1f, 0.05f}, 1.0f, false, true, 0},  // 6
    {1, 6, "Effect/Shiny02.OZJ", {0.0f, 0.0f, 0.0f}, 1.0f, {0.5f, 0.1f, 0.05f}, 1.0f, false, true, 0},  // 7
};
// Both sprites share the point y = -145, so the small one, 0.3 wide, lies within the larger.
constexpr TipSprite LEGENDARY_ROWS[] = {
    {0, 0, "Effect/Shiny02.OZJ", {0.0f, -145.0f, 0.0f}, 1.5f, {0.4f, 0.6f, 1.0f}, 1.0f, false, true, 0},  // 0
    {0, 0, "Effect/lightning2.OZJ", {0.0f, -145.0f, 0.0f}, 0.3f, {0.4f, 0.6f, 1.0f}, 1.0f, false, true, 0},  // 1
};

}  // namespace

namespace staff_tips {

// A const object at namespace scope is private to its source file unless it was declared extern
// before, so the include of looks.hpp is needed for tip_table in looks_held.cpp to link. The rows
// are constant arrays with static storage, so a table can be held by pointer for the whole run of
// the program, as TipPick does.
const TipTable DRAGON_SOUL{"DRAGON_SOUL", DRAGON_SOUL_ROWS};
const TipTable RESURRECTION{"RESURRECTION", RESURRECTION_ROWS};
const TipTable THUNDER_BLADE{"THUNDER_BLADE", THUNDER_BLADE_ROWS};
const TipTable CLS{"CLS", CLS_ROWS};
const TipTable GORGON{"GORGON", GORGON_ROWS};
const TipTable RIREVO{"RIREVO", RIREVO_ROWS};
const TipTable CRYSTAL{"CRYSTAL", CRYSTAL_ROWS};
const TipTable CHAOS_AXE{"CHAOS_AXE", CHAOS_AXE_ROWS};
const TipTable LEGENDARY{"LEGENDARY", LEGENDARY_ROWS};

std::span<const TipTable* const> all() {
    // Static, because the returned span points into this array and would dangle if it ended with
    // the call.
    static constexpr const TipTable* TABLES[] = {&DRAGON_SOUL, &RESURRECTION, &THUNDER_BLADE, &CLS, &GORGON,
                                                 &RIREVO, &CRYSTAL, &CHAOS_AXE, &LEGENDARY};
    // Guards the length of the list only: a table defined above but not entered here is not
    // noticed. A new one needs its entry in the array and a higher number here.
    static_assert(std::size(TABLES) == 9, "nine tables");
    return TABLES;
}

}  // namespace staff_tips

// Colour steps with the level: 0 to 2 grey, 3 and 4 reddish, 5 and 6 bluish, 7 and up a warm tone.
// sword() then multiplies in its flicker and the bearer's fade: level 5 with a draw of 0.5 and
// full fade gives about (0.25, 0.25, 0.42). The sword of index 12 does not use this and glows
// white.
glm::vec3 sword_tip_colour(std::uint8_t level) {
    if (level <= 2) return {0.3f, 0.3f, 0.3f};
    if (level <= 4) return {0.5f, 0.3f, 0.3f};
    if (level <= 6) return {0.3f, 0.3f, 0.5f};
    return {0.5f, 0.4f, 0.3f};
}

}  // namespace effects
