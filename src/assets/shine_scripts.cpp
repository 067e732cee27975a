// The model-specific shine scripts of item kinds and how a script key selects one.
// Every pass of a script is a Scripted pass. Written out by hand; the ShineScriptTable tests
// pin the scripts, their passes and the selection with digests, so an edit shows there.
#include <algorithm>

#include "assets/shine.hpp"

namespace assets {
namespace {

// Builds one Scripted pass from a row of plain values. The arguments are positional, and speed,
// depth and base are three neighbouring floats, so swapping two of them still compiles. Script 14
// passes 0.002f, 0.3f, 0.7f, which means speed 0.002, depth 0.3 and base 0.7. Rows without a pulse
// pass 0.0f, 0.0f, 1.0f, false. Being constexpr, it lets the whole table be built at compile time
// and checked by static_assert.
constexpr Pass scripted(UvMotion motion, Over over, std::optional<std::string_view> texture, Rgb colour,
                        std::optional<std::uint8_t> mesh, float speed, float depth, float base, bool abs,
                        Tone tone, bool under) {
    // The braces follow the member order of Pass and Layer, not the parameter order: motion is the
    // first parameter but goes in last, after the layer. The six fields below are set by name, so
    // their order in Pass does not matter here.
    Pass p{Pass::Kind::Scripted, Layer{over, texture, colour, mesh}, motion};
    p.pulse_speed = speed;
    // Depth and base are stored exactly as given. Nothing here clamps them or makes them add up to
    // 1, so each row answers for its own range.
    p.pulse_depth = depth;
    p.pulse_base = base;
    p.pulse_abs = abs;
    p.tone = tone;
    p.under = under;
    return p;
}

// EVERY and OWN are the same value, std::nullopt, and only the argument position gives them their
// meaning. Either name compiles in either place, so the compiler will not notice a mix-up. As the
// fifth argument an empty optional means no single mesh is picked, which is not the same as mesh
// 0.
constexpr auto EVERY = std::nullopt;  // a layer drawn on every mesh
// Stands in the texture position. Rows that do name a texture pass a string literal, whose static
// storage keeps the string_view in the layer valid for the whole run.
constexpr auto OWN = std::nullopt;    // a layer without a texture of its own

// [1] key "brova"
constexpr std::uint8_t HIDDEN_1[] = {0, 1};
// These arrays sit at namespace scope and so have static storage, which the entries in SCRIPTS
// rely on when they refer to them. A local array could not be used in the same way.
constexpr Pass PASSES_1[] = {
    scripted(UvMotion::Still(), Over::Added(), OWN, {0.4f, 0.4f, 0.4f}, 0, 0.0f, 0.0f, 1.0f, false, Tone::Tinted, false),
    scripted(UvMotion::Still(), Over::Added(), OWN, {0.8f, 0.8f, 0.8f}, 1, 0.0f, 0.0f, 1.0f, false, Tone::Tinted, false),
};
// The count is written out for each script so that a pass lost or added by accident stops the
// build. The same counts add up to the total checked after SCRIPTS, so a deliberate change has to
// update both numbers.
static_assert(std::size(PASSES_1) == 2);

// [2] alt key "fruits", S 0
constexpr Pass PASSES_2[] = {
    scripted(UvMotion::Still(), Over::Chrome(), "Effect/bab2.OZJ", {0.0f, 0.5f, 1.0f}, 0, 0.0f, 0.0f, 1.0f, false, Tone::White, false),
};
// Scripts 2 to 6 share one pass shape and differ only in colour. Each colour is written twice,
// here and as the fixed tint of the same entry in SCRIPTS: {0.0f, 0.5f, 1.0f} for script 2. Change
// both places together to keep them equal.
static_assert(std::size(PASSES_2) == 1);

// [3] alt key "fruits", S 1
constexpr Pass PASSES_3[] = {
    scripted(UvMotion::Still(), Over::Chrome(), "Effect/bab2.OZJ", {1.0f, 0.2f, 0.0f}, 0, 0.0f, 0.0f, 1.0f, false, Tone::White, false),
};
static_assert(std::size(PASSES_3) == 1);

// [4] alt key "fruits", S 2
constexpr Pass PASSES_4[] = {
    scripted(UvMotion::Still(), Over::Chrome(), "Effect/bab2.OZJ", {1.0f, 0.8f, 0.0f}, 0, 0.0f, 0.0f, 1.0f, false, Tone::White, false),
};
static_assert(std::size(PASSES_4) == 1);

// [5] alt key "fruits", S 3
constexpr Pass PASSES_5[] = {
    scripted(UvMotion::Still(), Over::Chrome(), "Effect/bab2.OZJ", {0.6f, 0.8f, 0.4f}, 0, 0.0f, 0.0f, 1.0f, false, Tone::White, false),
};
static_assert(std::size(PASSES_5) == 1);

// [6] alt key "fruits", S 4 and above
constexpr Pass PASSES_6[] = {
    scripted(UvMotion::Still(), Over::Chrome(), "Effect/bab2.OZJ", {1.0f, 1.0f, 1.0f}, 0, 0.0f, 0.0f, 1.0f, false, Tone::White, false),
};
// This is the open-ended step of the "fruits" series: its row runs from 4 to 255, so level 4 and
// level 200 give the same white script.
static_assert(std::size(PASSES_6) == 1);

// [7] key "lostMap"
constexpr std::uint8_t HIDDEN_7[] = {1};
constexpr Pass PASSES_7[] = {
    scripted(UvMotion::Scroll(0.0f, 0.0005f), Over::Opaque(), OWN, {1.0f, 1.0f, 1.0f}, 1, 0.0f, 0.0f, 1.0f, false, Tone::Tinted, false),
};
static_assert(std::size(PASSES_7) == 1);

// [8] key "darkHorse"
constexpr Pass PASSES_8[] = {
    scripted(UvMotion::Still(), Over::Chrome(), OWN, {0.8f, 0.4f, 0.1f}, EVERY, 0.0f, 0.0f, 1.0f, false, Tone::White, false),
};
// There is no mesh list for this script, so its entry in SCRIPTS has {} in that place. The pass
// takes EVERY and is not tied to one mesh, unlike script 9, which is the same kind of pass limited
// to mesh 0.
static_assert(std::size(PASSES_8) == 1);

// [9] key "darkRaven"
constexpr Pass PASSES_9[] = {
    scripted(UvMotion::Still(), Over::Chrome(), OWN, {0.3f, 0.8f, 1.0f}, 0, 0.0f, 0.0f, 1.0f, false, Tone::White, false),
};
static_assert(std::size(PASSES_9) == 1);

// [10] key "stormCrow"
constexpr Pass PASSES_10[] = {
    scripted(UvMotion::Still(), Over::Chrome(), "Effect/bab2.OZJ", {0.3f, 0.3f, 0.3f}, EVERY, 0.0f, 0.0f, 1.0f, false, Tone::Tinted, false),
};
static_assert(std::size(PASSES_10) == 1);

// [11] key "hurricane"
constexpr Pass PASSES_11[] = {
    scripted(UvMotion::Still(), Over::Chrome(), "Effect/bab2.OZJ", {0.15f, 0.4f, 0.5f}, EVERY, 0.0f, 0.0f, 1.0f, false, Tone::Tinted, false),
};
// Scripts 10 and 11 differ only in colour. Both leave the mesh open and use Tone::Tinted, where
// the other chrome passes with this texture in scripts 2 to 6 use Tone::White.
static_assert(std::size(PASSES_11) == 1);

// [12] key "lifeStone"
constexpr std::uint8_t HIDDEN_12[] = {1};
constexpr Pass PASSES_12[] = {
    scripted(UvMotion::Still(), Over::Chrome(), OWN, {0.0f, 0.5f, 1.0f}, 1, 0.0f, 0.0f, 1.0f, false, Tone::White, false),
};
static_assert(std::size(PASSES_12) == 1);

// [13] key "bloodBone"
constexpr Pass PASSES_13[] = {
    scripted(UvMotion::Scroll(0.0f, -0.0005f), Over::Added(), "Effect/Chrome01.OZJ", {0.9f, 0.1f, 0.1f}, EVERY, 0.0f, 0.0f, 1.0f, false, Tone::White, false),
};
// The scroll value is negative here, while script 7 uses the same size with a positive sign. This
// is also the one script whose tint is a Scale, 0.9f, rather than None or Fixed.
static_assert(std::size(PASSES_13) == 1);

// [14] key "oldScroll"
constexpr std::uint8_t HIDDEN_14[] = {1};
// The first value is -2, so the member that holds it has to be signed, whereas a pass stores its
// mesh as an unsigned 8-bit number. The 0.7f equals the pulse base of the pass below, and script
// 41 repeats the same pair.
constexpr MeshAlpha ALPHAS_14[] = {{-2, 0.7f}};
// The first pulsing pass of the table. Depth 0.3 and base 0.7 add up to 1.0, and abs is false.
constexpr Pass PASSES_14[] = {
    scripted(UvMotion::Still(), Over::Added(), OWN, {1.0f, 1.0f, 1.0f}, 1, 0.002f, 0.3f, 0.7f, false, Tone::Tinted, false),
};
static_assert(std::size(PASSES_14) == 1);

// [15] key "devilsEye" (also as alt key)
constexpr std::uint8_t HIDDEN_15[] = {1};
constexpr Pass PASSES_15[] = {
    scripted(UvMotion::Scroll(0.0f, 0.0005f), Over::Added(), OWN, {1.0f, 1.0f, 1.0f}, 1, 0.0f, 0.0f, 1.0f, false, Tone::White, false),
};
static_assert(std::size(PASSES_15) == 1);

// [16] key "flamberge"
constexpr std::uint8_t HIDDEN_16[] = {1, 3, 4, 5};
constexpr Pass PASSES_16[] = {
    scripted(UvMotion::Still(), Over::Added(), OWN, {1.0f, 0.0f, 0.2f}, 1, 0.0f, 0.0f, 1.0f, false, Tone::White, false),
    scripted(UvMotion::Still(), Over::Chrome(), OWN, {1.0f, 1.0f, 1.0f}, 1, 0.0f, 0.0f, 1.0f, false, Tone::White, false),
    scripted(UvMotion::Still(), Over::Added(), OWN, {1.0f, 1.0f, 1.0f}, 3, 0.0f, 0.0f, 1.0f, false, Tone::White, false),
    scripted(UvMotion::Still(), Over::Added(), OWN, {1.0f, 1.0f, 1.0f}, 4, 0.0f, 0.0f, 1.0f, false, Tone::White, false),
    scripted(UvMotion::Frames(2e+01f, 1), Over::Added(), OWN, {1.0f, 1.0f, 1.0f}, 5, 0.0f, 0.0f, 1.0f, false, Tone::White, false),
};
// The last pass is one of only two in the table that use UvMotion::Frames; the other is in script
// 23, with different arguments.
static_assert(std::size(PASSES_16) == 5);

// [17] key "frostMace"
constexpr std::uint8_t HIDDEN_17[] = {1};
constexpr Pass PASSES_17[] = {
    scripted(UvMotion::Still(), Over::Added(), OWN, {1.0f, 1.0f, 1.0f}, 1, 0.0f, 0.0f, 1.0f, false, Tone::Tinted, false),
    scripted(UvMotion::Still(), Over::Added(), OWN, {1.0f, 1.0f, 1.0f}, 2, 0.0f, 0.0f, 1.0f, false, Tone::Tinted, false),
};
static_assert(std::size(PASSES_17) == 2);

// [18] key "wingOfRuin"
constexpr std::uint8_t HIDDEN_18[] = {0};
// Both passes set abs to true and run at the same speed, but their ranges differ: depth 0.3 over
// base 0.1 on mesh 0, and depth 0.8 over base 0.0 on mesh 1. Only the second names a texture.
constexpr Pass PASSES_18[] = {
    scripted(UvMotion::Still(), Over::Added(), OWN, {1.0f, 1.0f, 1.0f}, 0, 0.001f, 0.3f, 0.1f, true, Tone::White, false),
    scripted(UvMotion::Still(), Over::Added(), "Item/msword01_r.OZJ", {1.0f, 1.0f, 1.0f}, 1, 0.001f, 0.8f, 0.0f, true, Tone::White, false),
};
static_assert(std::size(PASSES_18) == 2);

// [19] key "thunderHawk"
constexpr Pass PASSES_19[] = {
    scripted(UvMotion::Still(), Over::Chrome(), "Effect/bab2.OZJ", {0.25500003f, 0.25500003f, 0.36f}, EVERY, 0.0f, 0.0f, 1.0f, false, Tone::Tinted, false),
};
// 0.25500003f is not a slip for 0.255f. The two literals give neighbouring but different floats,
// so shortening it would change the stored colour by one step.
static_assert(std::size(PASSES_19) == 1);

// [20] key "knightBlade"
constexpr Pass PASSES_20[] = {
    scripted(UvMotion::Still(), Over::Added(), OWN, {1.0f, 1.0f, 1.0f}, 2, 0.0008f, 0.7f, 0.5f, false, Tone::Tinted, false),
    scripted(UvMotion::Still(), Over::Added(), OWN, {1.0f, 1.0f, 1.0f}, 1, 0.0f, 0.0f, 1.0f, false, Tone::Tinted, false),
    scripted(UvMotion::Still(), Over::Chrome(), OWN, {1.0f, 1.0f, 1.0f}, 3, 0.0f, 0.0f, 1.0f, false, Tone::Tinted, false),
};
// The passes go in the order mesh 2, 1, 3, not sorted by mesh. The pulse belongs to the mesh 2
// pass alone; the other two are constant.
static_assert(std::size(PASSES_20) == 3);

// [21] key "dragonSpear"
constexpr std::uint8_t HIDDEN_21[] = {1};
constexpr Pass PASSES_21[] = {
    scripted(UvMotion::Scroll(0.0001f, 0.0005f), Over::Added(), OWN, {1.0f, 1.0f, 1.0f}, 1, 0.0f, 0.0f, 1.0f, false, Tone::Tinted, false),
};
static_assert(std::size(PASSES_21) == 1);

// [22] key "lordScepter"
constexpr std::uint8_t HIDDEN_22[] = {2};
constexpr Pass PASSES_22[] = {
    scripted(UvMotion::Scroll(0.0008f, 0.0f), Over::Added(), OWN, {1.0f, 1.0f, 1.0f}, 2, 0.0f, 0.0f, 1.0f, false, Tone::Tinted, false),
    scripted(UvMotion::Still(), Over::Chrome(), OWN, {1.0f, 1.0f, 1.0f}, 1, 0.0f, 0.0f, 1.0f, false, Tone::Tinted, false),
};
static_assert(std::size(PASSES_22) == 2);

// [23] key "wingOfStorm"
constexpr std::uint8_t HIDDEN_23[] = {0, 1};
// The first pass colour, {1.0f, 0.7f, 0.5f}, is also the fixed tint of this script in SCRIPTS. The
// second pass has a darker colour of its own.
constexpr Pass PASSES_23[] = {
    scripted(UvMotion::Still(), Over::Added(), OWN, {1.0f, 0.7f, 0.5f}, 0, 0.0f, 0.0f, 1.0f, false, Tone::White, false),
    scripted(UvMotion::Frames(4e+01f, 0), Over::Added(), OWN, {0.9f, 0.6f, 0.3f}, 1, 0.0f, 0.0f, 1.0f, false, Tone::White, false),
};
static_assert(std::size(PASSES_23) == 2);

// [24] key "deadlyStaff", S 0-6 or 16 and above
constexpr Pass PASSES_24[] = {
    scripted(UvMotion::Still(), Over::Added(), OWN, {1.0f, 0.5f, 0.5f}, 1, 0.0f, 0.0f, 1.0f, false, Tone::White, false),
};
// This script has two rows in SELECT, 0 to 6 and 16 to 255, because one row can only hold one
// unbroken range. An edit here therefore changes both the lowest and the highest levels of
// "deadlyStaff".
static_assert(std::size(PASSES_24) == 1);

// [25] key "deadlyStaff", S 7-8
constexpr Pass PASSES_25[] = {
    scripted(UvMotion::Still(), Over::Added(), OWN, {1.0f, 0.5f, 0.5f}, 1, 0.0f, 0.0f, 1.0f, false, Tone::White, false),
    scripted(UvMotion::Still(), Over::Chrome(), OWN, {1.0f, 1.0f, 1.0f}, 1, 0.0f, 0.0f, 1.0f, false, Tone::White, false),
};
// Repeats the pass of script 24 and adds a chrome pass on the same mesh. A change to the shared
// Added pass has to be made in scripts 24, 25 and 26 alike.
static_assert(std::size(PASSES_25) == 2);

// [26] key "deadlyStaff", S 9-15
constexpr Pass PASSES_26[] = {
    scripted(UvMotion::Still(), Over::Added(), OWN, {1.0f, 0.5f, 0.5f}, 1, 0.0f, 0.0f, 1.0f, false, Tone::White, false),
    scripted(UvMotion::Still(), Over::Metal(), OWN, {1.0f, 1.0f, 1.0f}, 1, 0.0f, 0.0f, 1.0f, false, Tone::White, false),
    scripted(UvMotion::Still(), Over::Chrome(), OWN, {1.0f, 1.0f, 1.0f}, 1, 0.0f, 0.0f, 1.0f, false, Tone::White, false),
};
// The Metal pass stands between the two passes of script 25 rather than after them. Across the
// levels the count goes 1, 2, 3 and then back to 1 from level 16.
static_assert(std::size(PASSES_26) == 3);

// [27] key "siegePotion", S 0
constexpr std::uint8_t HIDDEN_27[] = {1};
constexpr Pass PASSES_27[] = {
    scripted(UvMotion::Still(), Over::Metal(), OWN, {0.1f, 0.5f, 1.0f}, 0, 0.0f, 0.0f, 1.0f, false, Tone::White, false),
    scripted(UvMotion::Still(), Over::Chrome(), OWN, {0.1f, 0.5f, 1.0f}, 0, 0.0f, 0.0f, 1.0f, false, Tone::White, false),
};
static_assert(std::size(PASSES_27) == 2);

// [28] key "siegePotion", S 1
constexpr std::uint8_t HIDDEN_28[] = {0};
constexpr Pass PASSES_28[] = {
    scripted(UvMotion::Still(), Over::Metal(), OWN, {0.1f, 0.5f, 1.0f}, 1, 0.0f, 0.0f, 1.0f, false, Tone::White, false),
    scripted(UvMotion::Still(), Over::Chrome(), OWN, {0.1f, 0.5f, 1.0f}, 1, 0.0f, 0.0f, 1.0f, false, Tone::White, false),
};
// Apart from the swapped meshes, these passes equal those of script 27. The two differ in level
// alone, 0 or 1, and no row covers "siegePotion" from level 2 upwards, so the lookup then finds
// nothing.
static_assert(std::size(PASSES_28) == 2);

// [29] key "greatScepter"
constexpr std::uint8_t HIDDEN_29[] = {2};
constexpr Pass PASSES_29[] = {
    scripted(UvMotion::Scroll(0.0005f, 0.0005f), Over::Added(), OWN, {1.0f, 1.0f, 1.0f}, 2, 0.0f, 0.0f, 1.0f, false, Tone::Tinted, false),
};
static_assert(std::size(PASSES_29) == 1);

// [30] key "platinaStaff"
constexpr std::uint8_t HIDDEN_30[] = {1};
// Both scroll arguments are 0.0009f. Script 29 has the same form with 0.0005f and mesh 2.
constexpr Pass PASSES_30[] = {
    scripted(UvMotion::Scroll(0.0009f, 0.0009f), Over::Added(), OWN, {1.0f, 1.0f, 1.0f}, 1, 0.0f, 0.0f, 1.0f, false, Tone::Tinted, false),
};
static_assert(std::size(PASSES_30) == 1);

// [31] key "sylphWindBow", kind 0/22
constexpr Pass PASSES_31[] = {
    scripted(UvMotion::Sweep(4e+03f, 0.0004f, 0.0f, -0.7f, 0.0f), Over::Added(), "Effect/Chrome07.OZJ", {1.0f, 0.7f, 0.4f}, 0, 0.0f, 0.0f, 1.0f, false, Tone::White, false),
};
// Scripts 31 to 33 share one key and one level range, and are told apart by item kind alone. Each
// sweeps a different texture over mesh 0.
static_assert(std::size(PASSES_31) == 1);

// [32] key "sylphWindBow", kind 5/12
constexpr Pass PASSES_32[] = {
    scripted(UvMotion::Sweep(2e+03f, 0.0002f, 0.0002f, -0.3f, -0.3f), Over::Added(), "Effect/energy01.OZJ", {1.0f, 1.0f, 1.0f}, 0, 0.0f, 0.0f, 1.0f, false, Tone::Tinted, false),
};
// The first Sweep argument is 2e+03f here and 4e+03f in scripts 31 and 33. The other four
// arguments are the same as in script 33.
static_assert(std::size(PASSES_32) == 1);

// [33] key "sylphWindBow", other kinds
constexpr Pass PASSES_33[] = {
    scripted(UvMotion::Sweep(4e+03f, 0.0002f, 0.0002f, -0.3f, -0.3f), Over::Added(), "Effect/Chrome06.OZJ", {1.0f, 1.0f, 1.0f}, 0, 0.0f, 0.0f, 1.0f, false, Tone::Tinted, false),
};
// The fallback for "sylphWindBow": it is used for every kind other than 0/22 and 5/12, which
// depends on its row standing last among the three.
static_assert(std::size(PASSES_33) == 1);

// [34] key "swordBreaker"
constexpr Pass PASSES_34[] = {
    scripted(UvMotion::Still(), Over::Chrome(), OWN, {1.0f, 1.0f, 1.0f}, 1, 0.0f, 0.0f, 1.0f, false, Tone::Tinted, false),
};
static_assert(std::size(PASSES_34) == 1);

// [35] key "crimsonGlory"
constexpr Pass PASSES_35[] = {
    scripted(UvMotion::Still(), Over::Added(), OWN, {1.0f, 1.0f, 1.0f}, 1, 0.0f, 0.0f, 1.0f, false, Tone::Tinted, false),
    scripted(UvMotion::Still(), Over::Chrome(), OWN, {1.0f, 1.0f, 1.0f}, 2, 0.0f, 0.0f, 1.0f, false, Tone::Tinted, false),
};
static_assert(std::size(PASSES_35) == 2);

// [36] key "frostBarrier"
constexpr std::uint8_t HIDDEN_36[] = {1, 2};
// Mesh 1 is constant and mesh 2 pulses with depth 1.0, base 0.0 and abs set, so the whole strength
// of the second pass comes from the pulse.
constexpr Pass PASSES_36[] = {
    scripted(UvMotion::Still(), Over::Added(), OWN, {1.0f, 1.0f, 1.0f}, 1, 0.0f, 0.0f, 1.0f, false, Tone::Tinted, false),
    scripted(UvMotion::Still(), Over::Added(), OWN, {1.0f, 1.0f, 1.0f}, 2, 0.001f, 1.0f, 0.0f, true, Tone::Tinted, false),
};
static_assert(std::size(PASSES_36) == 2);

// [37] key "harmonyShine", S 0-2
constexpr Pass PASSES_37[] = {
    scripted(UvMotion::Still(), Over::Chrome2(), OWN, {2.25f, 2.25f, 2.25f}, EVERY, 0.0f, 0.0f, 1.0f, false, Tone::Tinted, false),
    scripted(UvMotion::Still(), Over::Chrome4(), OWN, {2.25f, 2.25f, 2.25f}, EVERY, 0.0f, 0.0f, 1.0f, false, Tone::Tinted, false),
};
// The colour components are 2.25, above 1, so do not assume that colours in this table stay within
// 0 to 1. The row for this key ends at level 2; "harmonyShine" at level 3 or higher selects no
// script.
static_assert(std::size(PASSES_37) == 2);

// [38] key "battleScepter"
constexpr Pass PASSES_38[] = {
    scripted(UvMotion::Still(), Over::Added(), OWN, {1.0f, 1.0f, 1.0f}, 0, 0.001f, 0.6f, 0.4f, false, Tone::Tinted, false),
};
static_assert(std::size(PASSES_38) == 1);

// [39] key "masterScepter"
constexpr Pass PASSES_39[] = {
    scripted(UvMotion::Still(), Over::Added(), OWN, {0.1f, 0.3f, 1.0f}, 0, 0.001f, 0.6f, 0.4f, false, Tone::White, false),
    scripted(UvMotion::Scroll(0.0f, 0.0003f), Over::Added(), "Effect/Chrome01.OZJ", {0.6f, 0.8f, 1.0f}, 1, 0.0f, 0.0f, 1.0f, false, Tone::White, false),
};
// The pulse on mesh 0 has the same speed, depth and base as script 38, with another colour and
// tone. Mesh 1 has no pulse but scrolls a named texture.
static_assert(std::size(PASSES_39) == 2);

// [40] key "staffOfRirevo"
constexpr Pass PASSES_40[] = {
    scripted(UvMotion::Still(), Over::Chrome(), OWN, {1.0f, 1.0f, 1.0f}, 1, 0.0f, 0.0f, 1.0f, false, Tone::Tinted, false),
    scripted(UvMotion::Still(), Over::Added(), OWN, {1.0f, 1.0f, 1.0f}, 0, 0.005f, 1.0f, 0.0f, false, Tone::Tinted, false),
    scripted(UvMotion::Still(), Over::Chrome4(), OWN, {1.0f, 1.0f, 1.0f}, 0, 0.0f, 0.0f, 1.0f, false, Tone::Tinted, false),
};
static_assert(std::size(PASSES_40) == 3);

// [41] key "scrollOfBlood"
constexpr std::uint8_t HIDDEN_41[] = {0};
// The same pair as in script 14, and the pass below also has the same pulse. The two scripts
// differ in the mesh they use: 1 there, 0 here.
constexpr MeshAlpha ALPHAS_41[] = {{-2, 0.7f}};
constexpr Pass PASSES_41[] = {
    scripted(UvMotion::Still(), Over::Added(), OWN, {1.0f, 1.0f, 1.0f}, 0, 0.002f, 0.3f, 0.7f, false, Tone::Tinted, false),
};
static_assert(std::size(PASSES_41) == 1);

// [42] key "elementalMace"
constexpr std::uint8_t HIDDEN_42[] = {2};
// The only pass of the table that both scrolls in two directions with opposite signs and pulses.
// Depth 0.5 and base 0.3 add up to 0.8, so the sum stays below 1.
constexpr Pass PASSES_42[] = {
    scripted(UvMotion::Scroll(0.001f, -0.0005f), Over::Added(), OWN, {1.0f, 1.0f, 1.0f}, 2, 0.001f, 0.5f, 0.3f, false, Tone::Tinted, false),
};
static_assert(std::size(PASSES_42) == 1);

// [43] key "imperialStaff"
constexpr Pass PASSES_43[] = {
    scripted(UvMotion::Still(), Over::Added(), OWN, {1.0f, 1.0f, 1.0f}, 1, 0.0f, 0.0f, 1.0f, false, Tone::Tinted, false),
    scripted(UvMotion::Still(), Over::Added(), "Item/soketmagic_stape02.OZJ", {1.0f, 1.0f, 1.0f}, 0, 0.001f, 1.0f, 0.1f, true, Tone::Tinted, false),
    scripted(UvMotion::Still(), Over::Added(), "Item/soketmagic_stape02.OZJ", {1.0f, 1.0f, 1.0f}, 0, 0.001f, 1.0f, 0.1f, true, Tone::Tinted, false),
    scripted(UvMotion::Still(), Over::Added(), "Item/soketmagic_stape02.OZJ", {1.0f, 1.0f, 1.0f}, 0, 0.001f, 1.0f, 0.1f, true, Tone::Tinted, false),
};
// The last three passes are identical, and the count of 4 includes each of them. Taking one out as
// a duplicate would fail this check, and the total of 94 as well.
static_assert(std::size(PASSES_43) == 4);

// [44] key "darkReignBlade"
constexpr std::uint8_t HIDDEN_44[] = {1};
// The two meshes are treated differently: mesh 0, which is not listed, gets an Added pass, and the
// listed mesh 1 gets an Opaque one.
constexpr Pass PASSES_44[] = {
    scripted(UvMotion::Scroll(0.0005f, 0.0005f), Over::Added(), OWN, {1.0f, 1.0f, 1.0f}, 0, 0.0f, 0.0f, 1.0f, false, Tone::Tinted, false),
    scripted(UvMotion::Scroll(0.0f, 0.0005f), Over::Opaque(), OWN, {1.0f, 1.0f, 1.0f}, 1, 0.0f, 0.0f, 1.0f, false, Tone::Tinted, false),
};
static_assert(std::size(PASSES_44) == 2);

// [45] key "archangelStaff"
constexpr std::uint8_t MAPPED_45[] = {0};
constexpr Pass PASSES_45[] = {
    scripted(UvMotion::Scroll(0.0f, -0.0001f), Over::Added(), "Effect/Chrome01.OZJ", {1.0f, 1.0f, 1.0f}, 0, 0.0f, 0.0f, 1.0f, false, Tone::Tinted, false),
};
static_assert(std::size(PASSES_45) == 1);

// [46] key "guardianShield"
constexpr Pass PASSES_46[] = {
    scripted(UvMotion::Still(), Over::Added(), OWN, {1.0f, 1.0f, 1.0f}, 1, 0.0f, 0.0f, 1.0f, false, Tone::Tinted, false),
};
static_assert(std::size(PASSES_46) == 1);

// [47] key "symbolOfRirevo"
constexpr std::uint8_t HIDDEN_47[] = {1, 2};
// In the second pass depth 0.495 and base 0.505 are chosen as a pair: their sum is 1.0 and their
// difference 0.01. Changing one alone moves both figures.
constexpr Pass PASSES_47[] = {
    scripted(UvMotion::Scroll(0.0f, 0.0005f), Over::Opaque(), OWN, {1.0f, 1.0f, 1.0f}, 1, 0.0f, 0.0f, 1.0f, false, Tone::White, false),
    scripted(UvMotion::Still(), Over::Added(), OWN, {1.0f, 0.5f, 0.0f}, 2, 0.00157f, 0.495f, 0.505f, false, Tone::White, false),
    scripted(UvMotion::Still(), Over::Chrome(), OWN, {0.3f, 0.3f, 0.3f}, 0, 0.0f, 0.0f, 1.0f, false, Tone::White, false),
};
static_assert(std::size(PASSES_47) == 3);

// [48] key "grandSoulShield"
constexpr std::uint8_t HIDDEN_48[] = {1, 2};
// Mesh 2 gets three of the four passes: Color, Chrome and a scrolling, pulsing Added one. The
// Jitter pass on mesh 1 stands between them, so the passes are not grouped by mesh.
constexpr Pass PASSES_48[] = {
    scripted(UvMotion::Still(), Over::Color(), OWN, {0.3f, 0.3f, 0.3f}, 2, 0.0f, 0.0f, 1.0f, false, Tone::Tinted, false),
    scripted(UvMotion::Still(), Over::Chrome(), OWN, {1.0f, 1.0f, 1.0f}, 2, 0.0f, 0.0f, 1.0f, false, Tone::Tinted, false),
    scripted(UvMotion::Jitter(), Over::Added(), OWN, {1.0f, 1.0f, 1.0f}, 1, 0.0f, 0.0f, 1.0f, false, Tone::Tinted, false),
    scripted(UvMotion::Scroll(0.0001f, 0.0005f), Over::Added(), OWN, {1.0f, 1.0f, 1.0f}, 2, 0.001f, 0.4f, 0.6f, false, Tone::Tinted, false),
};
static_assert(std::size(PASSES_48) == 4);

// [49] key "wingsOfDarkness"
constexpr Pass PASSES_49[] = {
    scripted(UvMotion::Still(), Over::Chrome(), "Effect/bab2.OZJ", {0.8f, 0.6f, 1.0f}, EVERY, 0.0f, 0.0f, 1.0f, false, Tone::White, true),
};
// The last argument, under, is true only here and in both passes of script 55. It is easy to miss
// at the end of a long row.
static_assert(std::size(PASSES_49) == 1);

// [50] key "elementalShield"
constexpr std::uint8_t HIDDEN_50[] = {2};
// Both values name a mesh directly, unlike the -2 in scripts 14 and 41. Mesh 3 also has a Jitter
// pass below, while mesh 1 has an alpha and no pass.
constexpr MeshAlpha ALPHAS_50[] = {{1, 0.8f}, {3, 0.5f}};
constexpr Pass PASSES_50[] = {
    scripted(UvMotion::Scroll(0.0005f, 0.0f), Over::Added(), OWN, {1.0f, 1.0f, 1.0f}, 2, 0.0f, 0.0f, 1.0f, false, Tone::Tinted, false),
    scripted(UvMotion::Jitter(), Over::Added(), OWN, {1.0f, 1.0f, 1.0f}, 3, 0.0f, 0.0f, 1.0f, false, Tone::Tinted, false),
};
static_assert(std::size(PASSES_50) == 2);

// [51] key "greatLordScepter"
constexpr Pass PASSES_51[] = {
    scripted(UvMotion::Still(), Over::Added(), OWN, {1.0f, 1.0f, 1.0f}, 1, 0.0f, 0.0f, 1.0f, false, Tone::Tinted, false),
    scripted(UvMotion::Still(), Over::Added(), OWN, {1.0f, 1.0f, 1.0f}, 3, 0.0f, 0.0f, 1.0f, false, Tone::Tinted, false),
};
static_assert(std::size(PASSES_51) == 2);

// [52] key "runeBastardSword"
constexpr Pass PASSES_52[] = {
    scripted(UvMotion::Still(), Over::Added(), OWN, {1.0f, 1.0f, 1.0f}, 2, 0.0f, 0.0f, 1.0f, false, Tone::Tinted, false),
    scripted(UvMotion::Still(), Over::Added(), OWN, {1.0f, 1.0f, 1.0f}, 1, 0.001f, 0.6f, 0.4f, false, Tone::Tinted, false),
};
static_assert(std::size(PASSES_52) == 2);

// [53] key "salamanderShield"
constexpr std::uint8_t HIDDEN_53[] = {1};
constexpr Pass PASSES_53[] = {
    scripted(UvMotion::Still(), Over::Added(), OWN, {1.0f, 1.0f, 1.0f}, 1, 0.0f, 0.0f, 1.0f, false, Tone::Tinted, false),
};
static_assert(std::size(PASSES_53) == 1);

// [54] key "invisibilityCloak"
constexpr std::uint8_t HIDDEN_54[] = {0};
// The pass takes EVERY, so it does not leave out the listed mesh 0. It is also the only pass with
// Tone::Normalised.
constexpr Pass PASSES_54[] = {
    scripted(UvMotion::Still(), Over::Added(), OWN, {0.8f, 0.8f, 0.8f}, EVERY, 0.002f, 0.3f, 0.7f, false, Tone::Normalised, false),
};
static_assert(std::size(PASSES_54) == 1);

// [55] key "greatReignCrossbow"
constexpr Pass PASSES_55[] = {
    scripted(UvMotion::Scroll(-0.0002f, 0.0f), Over::Added(), "Effect/Chrome01.OZJ", {0.8f, 0.0f, 0.8f}, 0, 0.0f, 0.0f, 1.0f, false, Tone::Tinted, true),
    scripted(UvMotion::Still(), Over::Chrome(), "Effect/bab2.OZJ", {1.0f, 1.0f, 1.0f}, 0, 0.0f, 0.0f, 1.0f, false, Tone::Tinted, true),
};
// Both passes are on mesh 0 and have under set; the first scrolls and the second is still.
static_assert(std::size(PASSES_55) == 2);

// [56] key "divineSwordOfArchangel"
constexpr std::uint8_t MAPPED_56[] = {0};
constexpr Pass PASSES_56[] = {
    scripted(UvMotion::Scroll(0.0f, 0.0001f), Over::Added(), "Effect/Chrome01.OZJ", {1.0f, 1.0f, 1.0f}, 0, 0.0f, 0.0f, 1.0f, false, Tone::Tinted, false),
};
static_assert(std::size(PASSES_56) == 1);

// [57] key "divineScepterOfArchangel"
constexpr Pass PASSES_57[] = {
    scripted(UvMotion::Scroll(0.0f, -0.0001f), Over::Added(), "Effect/Chrome01.OZJ", {1.0f, 1.0f, 1.0f}, 0, 0.0f, 0.0f, 1.0f, false, Tone::Tinted, false),
};
// The pass is the same as that of script 45, yet this script has no MAPPED list. They are
// therefore not interchangeable, although their passes match.
static_assert(std::size(PASSES_57) == 1);

// [58] kind 14/11 at item level 13 (whatever the key)
constexpr std::uint8_t HIDDEN_58[] = {0};
// Two passes of one colour, both on EVERY, so they are not limited to the listed mesh 0. No row of
// SELECT leads here; special_script hands this script out.
constexpr Pass PASSES_58[] = {
    scripted(UvMotion::Still(), Over::Color(), OWN, {0.4f, 0.6f, 1.0f}, EVERY, 0.0f, 0.0f, 1.0f, false, Tone::White, false),
    scripted(UvMotion::Still(), Over::Chrome(), OWN, {0.4f, 0.6f, 1.0f}, EVERY, 0.0f, 0.0f, 1.0f, false, Tone::White, false),
};
static_assert(std::size(PASSES_58) == 2);

}  // namespace

// Indexed by script number minus one.
constexpr ShineScript SCRIPTS[] = {
    {ScriptTint::None(), HIDDEN_1, {}, PASSES_1, {}},  // 1: key "brova"
    {ScriptTint::Fixed({0.0f, 0.5f, 1.0f}), {}, {}, PASSES_2, {}},  // 2: alt key "fruits", S 0
    {ScriptTint::Fixed({1.0f, 0.2f, 0.0f}), {}, {}, PASSES_3, {}},  // 3: alt key "fruits", S 1
    {ScriptTint::Fixed({1.0f, 0.8f, 0.0f}), {}, {}, PASSES_4, {}},  // 4: alt key "fruits", S 2
    {ScriptTint::Fixed({0.6f, 0.8f, 0.4f}), {}, {}, PASSES_5, {}},  // 5: alt key "fruits", S 3
    {ScriptTint::Fixed({1.0f, 1.0f, 1.0f}), {}, {}, PASSES_6, {}},  // 6: alt key "fruits", S 4 and above
    {ScriptTint::None(), HIDDEN_7, {}, PASSES_7, {}},  // 7: key "lostMap"
    {ScriptTint::None(), {}, {}, PASSES_8, {}},  // 8: key "darkHorse"
    {ScriptTint::None(), {}, {}, PASSES_9, {}},  // 9: key "darkRaven"
    {ScriptTint::None(), {}, {}, PASSES_10, {}},  // 10: key "stormCrow"
    {ScriptTint::None(), {}, {}, PASSES_11, {}},  // 11: key "hurricane"
    {ScriptTint::Fixed({1.0f, 1.0f, 1.0f}), HIDDEN_12, {}, PASSES_12, {}},  // 12: key "lifeStone"
    {ScriptTint::Scale(0.9f), {}, {}, PASSES_13, {}},  // 13: key "bloodBone"
    {ScriptTint::None(), HIDDEN_14, {}, PASSES_14, ALPHAS_14},  // 14: key "oldScroll"
    {ScriptTint::None(), HIDDEN_15, {}, PASSES_15, {}},  // 15: key "devilsEye" (also as alt key)
    {ScriptTint::None(), HIDDEN_16, {}, PASSES_16, {}},  // 16: key "flamberge"
    {ScriptTint::None(), HIDDEN_17, {}, PASSES_17, {}},  // 17: key "frostMace"
    {ScriptTint::Fixed({1.0f, 1.0f, 1.0f}), HIDDEN_18, {}, PASSES_18, {}},  // 18: key "wingOfRuin"
    {ScriptTint::None(), {}, {}, PASSES_19, {}},  // 19: key "thunderHawk"
    {ScriptTint::None(), {}, {}, PASSES_20, {}},  // 20: key "knightBlade"
    {ScriptTint::None(), HIDDEN_21, {}, PASSES_21, {}},  // 21: key "dragonSpear"
    {ScriptTint::None(), HIDDEN_22, {}, PASSES_22, {}},  // 22: key "lordScepter"
    {ScriptTint::Fixed({1.0f, 0.7f, 0.5f}), HIDDEN_23, {}, PASSES_23, {}},  // 23: key "wingOfStorm"
    {ScriptTint::None(), {}, {}, PASSES_24, {}},  // 24: key "deadlyStaff", S 0-6 or 16 and above
    {ScriptTint::None(), {}, {}, PASSES_25, {}},  // 25: key "deadlyStaff", S 7-8
    {ScriptTint::None(), {}, {}, PASSES_26, {}},  // 26: key "deadlyStaff", S 9-15
    {ScriptTint::Fixed({1.0f, 1.0f, 1.0f}), HIDDEN_27, {}, PASSES_27, {}},  // 27: key "siegePotion", S 0
    {ScriptTint::Fixed({1.0f, 1.0f, 1.0f}), HIDDEN_28, {}, PASSES_28, {}},  // 28: key "siegePotion", S 1
    {ScriptTint::None(), HIDDEN_29, {}, PASSES_29, {}},  // 29: key "greatScepter"
    {ScriptTint::None(), HIDDEN_30, {}, PASSES_30, {}},  // 30: key "platinaStaff"
    {ScriptTint::None(), {}, {}, PASSES_31, {}},  // 31: key "sylphWindBow", kind 0/22
    {ScriptTint::None(), {}, {}, PASSES_32, {}},  // 32: key "sylphWindBow", kind 5/12
    {ScriptTint::None(), {}, {}, PASSES_33, {}},  // 33: key "sylphWindBow", other kinds
    {ScriptTint::None(), {}, {}, PASSES_34, {}},  // 34: key "swordBreaker"
    {ScriptTint::None(), {}, {}, PASSES_35, {}},  // 35: key "crimsonGlory"
    {ScriptTint::None(), HIDDEN_36, {}, PASSES_36, {}},  // 36: key "frostBarrier"
    {ScriptTint::None(), {}, {}, PASSES_37, {}},  // 37: key "harmonyShine", S 0-2
    {ScriptTint::None(), {}, {}, PASSES_38, {}},  // 38: key "battleScepter"
    {ScriptTint::None(), {}, {}, PASSES_39, {}},  // 39: key "masterScepter"
    {ScriptTint::None(), {}, {}, PASSES_40, {}},  // 40: key "staffOfRirevo"
    {ScriptTint::None(), HIDDEN_41, {}, PASSES_41, ALPHAS_41},  // 41: key "scrollOfBlood"
    {ScriptTint::None(), HIDDEN_42, {}, PASSES_42, {}},  // 42: key "elementalMace"
    {ScriptTint::None(), {}, {}, PASSES_43, {}},  // 43: key "imperialStaff"
    {ScriptTint::None(), HIDDEN_44, {}, PASSES_44, {}},  // 44: key "darkReignBlade"
    {ScriptTint::None(), {}, MAPPED_45, PASSES_45, {}},  // 45: key "archangelStaff"
    {ScriptTint::None(), {}, {}, PASSES_46, {}},  // 46: key "guardianShield"
    {ScriptTint::Fixed({1.0f, 1.0f, 1.0f}), HIDDEN_47, {}, PASSES_47, {}},  // 47: key "symbolOfRirevo"
    {ScriptTint::None(), HIDDEN_48, {}, PASSES_48, {}},  // 48: key "grandSoulShield"
    {ScriptTint::Fixed({1.0f, 1.0f, 1.0f}), {}, {}, PASSES_49, {}},  // 49: key "wingsOfDarkness"
    {ScriptTint::None(), HIDDEN_50, {}, PASSES_50, ALPHAS_50},  // 50: key "elementalShield"
    {ScriptTint::None(), {}, {}, PASSES_51, {}},  // 51: key "greatLordScepter"
    {ScriptTint::None(), {}, {}, PASSES_52, {}},  // 52: key "runeBastardSword"
    {ScriptTint::None(), HIDDEN_53, {}, PASSES_53, {}},  // 53: key "salamanderShield"
    {ScriptTint::None(), HIDDEN_54, {}, PASSES_54, {}},  // 54: key "invisibilityCloak"
    {ScriptTint::None(), {}, {}, PASSES_55, {}},  // 55: key "greatReignCrossbow"
    {ScriptTint::None(), {}, MAPPED_56, PASSES_56, {}},  // 56: key "divineSwordOfArchangel"
    {ScriptTint::None(), {}, {}, PASSES_57, {}},  // 57: key "divineScepterOfArchangel"
    {ScriptTint::None(), HIDDEN_58, {}, PASSES_58, {}},  // 58: kind 14/11 at item level 13 (whatever the key)
};
// The number of a script is its position, so inserting an entry in the middle renumbers all later
// ones. The numbers in SELECT and the fixed index in special_script would then point at the wrong
// scripts, which this check on the count alone cannot tell.
static_assert(std::size(SCRIPTS) == 58, "scripts");

// Adds up the lengths of the pass lists of all entries. It runs at compile time for the check
// below, which also catches an entry in SCRIPTS that refers to the wrong PASSES array if the
// lengths differ.
constexpr std::size_t count_passes() {
    std::size_t n = 0;
    for (const auto& s : SCRIPTS) n += s.passes.size();
    return n;
}
static_assert(count_passes() == 94, "passes of all scripts");

namespace {

// A key selects a script when the shine level lies in [low, high] and, if set, the kind matches.
// First match wins, so a kind-specific row stands before its key's catch-all.
struct Select {
    // Compared as a whole and with regard to case. The view refers to a string literal, so it
    // stays valid.
    std::string_view key;
    // Both ends are inclusive. 255 is the largest value of the type, so 0 to 255 accepts every
    // level and a row with high 255 has no upper limit.
    std::uint8_t low, high;
    // Empty means that any kind will do.
    std::optional<ItemKind> kind;
    std::uint8_t script;  // number, 1-based
};

// Rows of one key may overlap only where the order settles it, as with "sylphWindBow". The split
// keys "fruits", "deadlyStaff" and "siegePotion" use ranges that do not overlap, so their rows
// could stand in any order.
constexpr Select SELECT[] = {
    {"brova", 0, 255, std::nullopt, 1},
    {"fruits", 0, 0, std::nullopt, 2},
    {"fruits", 1, 1, std::nullopt, 3},
    {"fruits", 2, 2, std::nullopt, 4},
    {"fruits", 3, 3, std::nullopt, 5},
    {"fruits", 4, 255, std::nullopt, 6},
    {"lostMap", 0, 255, std::nullopt, 7},
    {"darkHorse", 0, 255, std::nullopt, 8},
    {"darkRaven", 0, 255, std::nullopt, 9},
    {"stormCrow", 0, 255, std::nullopt, 10},
    {"hurricane", 0, 255, std::nullopt, 11},
    {"lifeStone", 0, 255, std::nullopt, 12},
    {"bloodBone", 0, 255, std::nullopt, 13},
    {"oldScroll", 0, 255, std::nullopt, 14},
    {"devilsEye", 0, 255, std::nullopt, 15},
    {"flamberge", 0, 255, std::nullopt, 16},
    {"frostMace", 0, 255, std::nullopt, 17},
    {"wingOfRuin", 0, 255, std::nullopt, 18},
    {"thunderHawk", 0, 255, std::nullopt, 19},
    {"knightBlade", 0, 255, std::nullopt, 20},
    {"dragonSpear", 0, 255, std::nullopt, 21},
    {"lordScepter", 0, 255, std::nullopt, 22},
    {"wingOfStorm", 0, 255, std::nullopt, 23},
    {"deadlyStaff", 0, 6, std::nullopt, 24},
    {"deadlyStaff", 16, 255, std::nullopt, 24},
    {"deadlyStaff", 7, 8, std::nullopt, 25},
    {"deadlyStaff", 9, 15, std::nullopt, 26},
    {"siegePotion", 0, 0, std::nullopt, 27},
    {"siegePotion", 1, 1, std::nullopt, 28},
    {"greatScepter", 0, 255, std::nullopt, 29},
    {"platinaStaff", 0, 255, std::nullopt, 30},
    {"sylphWindBow", 0, 255, ItemKind{0, 22}, 31},
    {"sylphWindBow", 0, 255, ItemKind{5, 12}, 32},
    {"sylphWindBow", 0, 255, std::nullopt, 33},
    {"swordBreaker", 0, 255, std::nullopt, 34},
    {"crimsonGlory", 0, 255, std::nullopt, 35},
    {"frostBarrier", 0, 255, std::nullopt, 36},
    {"harmonyShine", 0, 2, std::nullopt, 37},
    {"battleScepter", 0, 255, std::nullopt, 38},
    {"masterScepter", 0, 255, std::nullopt, 39},
    {"staffOfRirevo", 0, 255, std::nullopt, 40},
    {"scrollOfBlood", 0, 255, std::nullopt, 41},
    {"elementalMace", 0, 255, std::nullopt, 42},
    {"imperialStaff", 0, 255, std::nullopt, 43},
    {"darkReignBlade", 0, 255, std::nullopt, 44},
    {"archangelStaff", 0, 255, std::nullopt, 45},
    {"guardianShield", 0, 255, std::nullopt, 46},
    {"symbolOfRirevo", 0, 255, std::nullopt, 47},
    {"grandSoulShield", 0, 255, std::nullopt, 48},
    {"wingsOfDarkness", 0, 255, std::nullopt, 49},
    {"elementalShield", 0, 255, std::nullopt, 50},
    {"greatLordScepter", 0, 255, std::nullopt, 51},
    {"runeBastardSword", 0, 255, std::nullopt, 52},
    {"salamanderShield", 0, 255, std::nullopt, 53},
    {"invisibilityCloak", 0, 255, std::nullopt, 54},
    {"greatReignCrossbow", 0, 255, std::nullopt, 55},
    {"divineSwordOfArchangel", 0, 255, std::nullopt, 56},
    {"divineScepterOfArchangel", 0, 255, std::nullopt, 57},
};
// That this equals the number of scripts is a coincidence: script 24 has two rows and script 58
// has none. Adding a range or a kind to an existing key changes this number but not the other.
static_assert(std::size(SELECT) == 58, "selection rows");

}  // namespace

// Walks the rows from the top and returns the first that fits. "deadlyStaff" at level 12 fails the
// rows 0-6, 16-255 and 7-8, then fits 9-15 and gives script 26. "sylphWindBow" with kind 5/12 is
// turned down by the 0/22 row and gets script 32. The result points into the static table, so the
// caller must not free it.
const ShineScript* find_script(std::string_view key, std::uint8_t s, ItemKind kind) {
    for (const auto& row : SELECT) {
        if (row.key != key || s < row.low || s > row.high) continue;
        // The kind is compared only when the row sets one, so the optional is never read while
        // empty.
        if (row.kind && *row.kind != kind) continue;
        // Script numbers start at 1 and the array at 0. A row with script 0 would index before the
        // table, so every row must hold a number from 1 to 58.
        return &SCRIPTS[row.script - 1];
    }
    // Reached for an unknown key, and also for a known key at a level that no row covers, such as
    // "harmonyShine" at level 3. Callers have to handle the null.
    return nullptr;
}

// Index 57 is script 58. The conditions on kind and item level are not tested here, so the caller
// has to decide when it applies, and the index has to follow if the entry ever moves.
const ShineScript& special_script() { return SCRIPTS[57]; }

// A view of the table itself, not a copy. Element i is script number i + 1.
std::span<const ShineScript> all_scripts() { return SCRIPTS; }

// The reverse of the lookup: for a pointer from find_script or special_script it gives back the
// 1-based number. The pointer to SCRIPTS[30] gives 31.
std::size_t script_number(const ShineScript* script) {
    // 0 is free to mean "not in the table" because numbering starts at 1. The end pointer, one
    // past script 58, also gives 0.
    if (script < std::begin(SCRIPTS) || script >= std::end(SCRIPTS)) return 0;
    return static_cast<std::size_t>(script - std::begin(SCRIPTS)) + 1;
}

}  // namespace assets
