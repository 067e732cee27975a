// Shine settings of monsters, one row per listed setting, in the listed order; numbers that
// share settings share a row. Also the Gateway Machine's built-in script. Written out by hand;
// pinned by MonsterTables.ShineMatchesTheDesignTable's digest.
#include <iterator>

#include "monsters/keyed.hpp"
#include "assets/monster_shine.hpp"

namespace assets {

namespace {

using monsters::internal::index_rows;
using monsters::internal::indexed;
using monsters::internal::numbers_in;

// The span only points at its numbers, so the arrays below are constants of the whole program and
// not temporaries.
struct ShineRow {
    std::span<const std::uint16_t> numbers;
    MonsterShine settings;
};

// Every mesh is written in three ways in this table. Texture overrides hold signed mesh numbers
// and use this -2, layers use ALL, and the blend_mesh and hidden_mesh fields use EVERY_MESH (254),
// which to_shine turns into -2.
constexpr std::int8_t EVERY_MESH_I8 = -2;
// For the mesh argument of body() only: a layer without a mesh number covers the whole model.
constexpr std::optional<std::uint8_t> ALL = std::nullopt;

// Puts the arguments in Layer's field order and lets the texture, which few layers name, come
// last. body(Over::Chrome(), colour, 1) is a layer on mesh 1 with no texture of its own.
constexpr Layer body(Over over, Rgb colour, std::optional<std::uint8_t> mesh,
                             std::optional<std::string_view> texture = std::nullopt) {
    return Layer{over, texture, colour, mesh};
}

// [SECTION] Gateway Machine: two passes on each of meshes 1 to 3. Texture-less passes add
// the mesh's own texture; the chrome file is swept like chrome.
constexpr Pass scripted(Over over, std::uint8_t mesh,
                                std::optional<std::string_view> texture) {
    // Value-initialised, so every field of the pass not set below keeps its default. The colour is
    // fixed at white, which leaves the texture's own colours as they are.
    Pass p{};
    p.kind = Pass::Kind::Scripted;
    p.layer = body(over, {1.0f, 1.0f, 1.0f}, mesh, texture);
    return p;
}

// The passes are listed mesh by mesh. Meshes 1 and 2 first add their own texture and then a file;
// mesh 3 has no pass with its own texture and takes the chrome file first.
constexpr Pass GATEWAY_PASSES[] = {
    scripted(Over::Added(), 1, std::nullopt),
    scripted(Over::Added(), 1, "NPC/khs_kan2gate004.OZJ"),
    scripted(Over::Added(), 2, std::nullopt),
    scripted(Over::Added(), 2, "NPC/khs_kan2gate003.OZJ"),
    scripted(Over::Chrome(), 3, "Effect/Chrome01.OZJ"),
    scripted(Over::Added(), 3, "NPC/khs_kan2gate001.OZJ"),
};
static_assert(std::size(GATEWAY_PASSES) == 6, "two passes for each of meshes 1 to 3");

// Only the passes are filled in; there is no tint and the other lists are empty. The row for
// number 367 stores this object's address, so it has to live as long as the table.
constexpr ShineScript GATEWAY_SCRIPT{
    ScriptTint::None(), {}, {}, GATEWAY_PASSES, {},
};

// [SECTION] Shine rows (generated)

constexpr std::uint16_t N0[] = {0, 1};
constexpr std::uint16_t N1[] = {5, 64};
// All numbers of a row get the very same settings object, so a change for one of them means moving
// that number to a new row. The index is built from these lists, and their order within a row does
// not matter.
constexpr std::uint16_t N2[] = {18, 28, 35, 147, 177, 185, 193, 238, 242, 263, 271, 301, 331, 496};
constexpr std::uint16_t N3[] = {22, 47, 69, 145, 148, 175, 178, 183, 186, 191, 194, 261, 264, 269, 272, 332, 336};
constexpr std::uint16_t N4[] = {25};
constexpr std::uint16_t N5[] = {38};
constexpr Layer BODY5[] = {
    body(Over::Chrome(), {1.0f, 0.2f, 0.0f}, ALL),
};
constexpr std::uint16_t N6[] = {40};
constexpr std::uint16_t N7[] = {43, 78, 79, 80, 81, 83, 701};
// Layers are drawn in the order listed, so here the metal pass comes before the chrome one. Each
// covers the whole model in the same orange.
constexpr Layer BODY7[] = {
    body(Over::Metal(), {1.0f, 0.5f, 0.0f}, ALL),
    body(Over::Chrome(), {1.0f, 0.5f, 0.0f}, ALL),
};
// The blended mesh 5 starts from brightness 0 and has the rising flag, so its light comes from
// attacking. That is why blend_light is written out as 0 and not left unset, which would mean no
// constant brightness was listed.
constexpr std::uint16_t N8[] = {49};
// The first layer brings its own file for mesh 0 and the second uses none on mesh 3. Neither
// touches mesh 5, which the row blends.
constexpr Layer BODY8[] = {
    body(Over::Breathe(), {1.0f, 1.0f, 1.0f}, 0, "Monster/bbbb.OZJ"),
    body(Over::LitChrome(), {1.0f, 1.0f, 1.0f}, 3),
};
constexpr std::uint16_t N9[] = {52};
constexpr Layer BODY9[] = {
    body(Over::Chrome(), {1.0f, 1.0f, 1.0f}, ALL),
};
constexpr std::uint16_t N10[] = {53};
constexpr Layer BODY10[] = {
    body(Over::Shiny02(), {1.0f, 0.5f, 0.0f}, ALL),
    body(Over::Gild(), {1.0f, 0.8f, 0.35f}, ALL),
};
constexpr std::uint16_t N11[] = {54};
// The same two layers as BODY10. The rows stay separate because number 53 also blends mesh 2 and
// number 54 does not.
constexpr Layer BODY11[] = {
    body(Over::Shiny02(), {1.0f, 0.5f, 0.0f}, ALL),
    body(Over::Gild(), {1.0f, 0.8f, 0.35f}, ALL),
};
constexpr std::uint16_t N12[] = {58, 89, 112, 200};
constexpr std::uint16_t N13[] = {59};
// The digits in the file names run against the mesh numbers: mesh 0 takes bv02_2 and mesh 1 takes
// bv01_2.
constexpr MeshPath TEX13[] = {{0, "Monster/bv02_2.OZJ"}, {1, "Monster/bv01_2.OZJ"}};
constexpr Layer BODY13[] = {
    body(Over::Chrome(), {0.5f, 0.25f, 0.0f}, ALL),
};
constexpr std::uint16_t N14[] = {63, 70};
constexpr std::uint16_t N15[] = {65, 750};
constexpr std::uint16_t N16[] = {67};
constexpr Layer BODY16[] = {
    body(Over::Chrome(), {0.8f, 0.8f, 1.0f}, ALL),
};
constexpr std::uint16_t N17[] = {71};
constexpr std::uint16_t N18[] = {72};
// The chrome pass names its own texture here, where most chrome layers of the table leave it out.
constexpr Layer BODY18[] = {
    body(Over::Chrome(), {0.27f, 0.24f, 0.3f}, ALL, "Effect/bab2.OZJ"),
};
constexpr std::uint16_t N19[] = {73};
// Both meshes get the Chrome pass before either gets Chrome2. Mesh 0 has no layer, so ALL would
// not give the same look.
constexpr Layer BODY19[] = {
    body(Over::Chrome(), {0.2f, 0.2f, 0.8f}, 1),
    body(Over::Chrome(), {0.2f, 0.2f, 0.8f}, 2),
    body(Over::Chrome2(), {1.0f, 1.0f, 1.0f}, 1),
    body(Over::Chrome2(), {1.0f, 1.0f, 1.0f}, 2),
};
constexpr std::uint16_t N20[] = {74};
constexpr std::uint16_t N21[] = {75};
// The row hides mesh 1, and this entry is what keeps it drawn, in red light. to_shine passes the
// hidden mesh on as a colour gate, so without the entry mesh 1 would lose its base drawing and
// keep only the chrome layer.
constexpr MeshColour OWN21[] = {{1, {1.0f, 0.1f, 0.1f}}};
constexpr Layer BODY21[] = {
    body(Over::Chrome(), {1.0f, 0.1f, 0.1f}, 1),
    body(Over::Chrome(), {1.0f, 0.1f, 0.1f}, 2),
};
constexpr std::uint16_t N22[] = {77};
// The two Shell layers differ only in their argument, 1.2 and then 1.4.
constexpr Layer BODY22[] = {
    body(Over::Pulse(), {1.0f, 0.5f, 0.0f}, ALL),
    body(Over::Shell(1.2f), {1.0f, 1.0f, 1.0f}, ALL),
    body(Over::Shell(1.4f), {1.0f, 1.0f, 1.0f}, ALL),
};
constexpr std::uint16_t N23[] = {82};
// Equal to BODY7, but number 82 needs a row of its own because it also blends mesh 2.
constexpr Layer BODY23[] = {
    body(Over::Metal(), {1.0f, 0.5f, 0.0f}, ALL),
    body(Over::Chrome(), {1.0f, 0.5f, 0.0f}, ALL),
};
constexpr std::uint16_t N24[] = {92, 93, 94, 115, 116, 117};
constexpr std::uint16_t N25[] = {95, 118};
// The only row that sets pulse_rate, at 0.002. The other pulsing rows, N34 to N36, leave it absent
// and so run at the default 0.001, half as fast.
constexpr std::uint16_t N26[] = {105};
// The row hides every mesh and lists no own-light colours, so the gate has nothing to let through
// and the body is not drawn.
constexpr std::uint16_t N27[] = {106, 205, 206, 207, 208, 209, 364};
constexpr std::uint16_t N28[] = {121, 122, 123, 127, 128, 129, 138, 139, 140, 141, 142};
constexpr std::uint16_t N29[] = {124, 130, 143};
constexpr std::uint16_t N30[] = {132, 133, 134};
// The Metal pass is given the chrome file in place of a texture of its own choosing, so both
// layers cover the whole model but with different textures and tints.
constexpr Layer BODY30[] = {
    body(Over::Chrome(), {1.0f, 1.0f, 1.0f}, ALL),
    body(Over::Metal(), {0.3f, 0.3f, 1.0f}, ALL, "Effect/Chrome01.OZJ"),
};
constexpr std::uint16_t N31[] = {135};
// One entry with -2 replaces the texture of every mesh, so no list by mesh is needed.
constexpr MeshPath TEX31[] = {{EVERY_MESH_I8, "Monster/King11.OZJ"}};
constexpr std::uint16_t N32[] = {136};
// Mesh 2 has no override because the row hides it.
constexpr MeshPath TEX32[] = {{0, "Monster/Kni011.OZJ"}, {1, "Monster/Kni000.OZJ"}};
constexpr std::uint16_t N33[] = {137};
// Mesh 1 is skipped because the row hides it; the entries are matched by their mesh number and not
// by their place in the list.
constexpr MeshPath TEX33[] = {{0, "Monster/Kni000.OZJ"}, {2, "Monster/Kni022.OZJ"}};
constexpr std::uint16_t N34[] = {144, 174, 182, 190, 260, 268, 334};
constexpr std::uint16_t N35[] = {149, 179, 187, 195, 265, 273, 335};
constexpr std::uint16_t N36[] = {152, 153, 154, 155, 156, 157, 158};
constexpr std::uint16_t N37[] = {204};
// The row also sets statue_look, which to_shine does not copy, so these two layers are all that
// reaches the shine record.
constexpr Layer BODY37[] = {
    body(Over::Chrome(), {1.0f, 1.0f, 1.0f}, ALL),
    body(Over::Chrome2(), {1.0f, 1.0f, 1.0f}, ALL),
};
// The level 8 stands in two places: to_shine copies this one into the record, while archer_glow
// fixes its own shine level at 8. Any value but 0 here brings in that orange glow.
constexpr std::uint16_t N38[] = {236};
constexpr std::uint16_t N39[] = {251};
constexpr std::uint16_t N40[] = {259};
constexpr std::uint16_t N41[] = {275};
// Meshes 1 to 6 are named one by one because mesh 0 stays without chrome; ALL would cover it too.
constexpr Layer BODY41[] = {
    body(Over::Chrome(), {0.4f, 0.4f, 0.3f}, 1),
    body(Over::Chrome(), {0.4f, 0.4f, 0.3f}, 2),
    body(Over::Chrome(), {0.4f, 0.4f, 0.3f}, 3),
    body(Over::Chrome(), {0.4f, 0.4f, 0.3f}, 4),
    body(Over::Chrome(), {0.4f, 0.4f, 0.3f}, 5),
    body(Over::Chrome(), {0.4f, 0.4f, 0.3f}, 6),
};
constexpr std::uint16_t N42[] = {278};
constexpr std::uint16_t N43[] = {290};
// No mesh is hidden in this row, so to_shine sets no colour gate and the entry only gives mesh 1
// its own light.
constexpr MeshColour OWN43[] = {{1, {0.6f, 0.4f, 0.4f}}};
constexpr std::uint16_t N44[] = {291};
// The layer adds to mesh 0, the same mesh whose texture the row scrolls. Number 293 pairs its
// scroll and layer in the same way on mesh 1.
constexpr Layer BODY44[] = {
    body(Over::Added(), {1.0f, 1.0f, 1.0f}, 0),
};
constexpr std::uint16_t N45[] = {292};
constexpr MeshColour OWN45[] = {{0, {1.0f, 1.0f, 1.0f}}};
constexpr Layer BODY45[] = {
    body(Over::Chrome(), {0.8f, 0.6f, 1.0f}, 0),
};
constexpr std::uint16_t N46[] = {293};
constexpr Layer BODY46[] = {
    body(Over::Added(), {0.1f, 1.0f, 0.1f}, 1),
};
constexpr std::uint16_t N47[] = {294};
constexpr MeshColour OWN47[] = {{1, {0.5f, 0.8f, 0.6f}}};
constexpr std::uint16_t N48[] = {295};
// Mesh 4 comes first with a stronger orange, then 0, 1 and 3 share a paler one. Mesh 2 gets no
// layer.
constexpr Layer BODY48[] = {
    body(Over::Chrome(), {1.0f, 0.5f, 0.0f}, 4),
    body(Over::Chrome(), {0.75f, 0.65f, 0.5f}, 0),
    body(Over::Chrome(), {0.75f, 0.65f, 0.5f}, 1),
    body(Over::Chrome(), {0.75f, 0.65f, 0.5f}, 3),
};
constexpr std::uint16_t N49[] = {305, 551};
constexpr Layer BODY49[] = {
    body(Over::Chrome(), {0.9f, 0.9f, 0.9f}, 0),
};
constexpr std::uint16_t N50[] = {306, 550};
constexpr Layer BODY50[] = {
    body(Over::Chrome(), {0.9f, 0.9f, 0.9f}, 3),
};
constexpr std::uint16_t N51[] = {309};
// Two strengths of red, full on mesh 0 and half on mesh 2; mesh 1 has no layer.
constexpr Layer BODY51[] = {
    body(Over::Chrome(), {1.0f, 0.0f, 0.0f}, 0),
    body(Over::Chrome(), {0.5f, 0.0f, 0.0f}, 2),
};
constexpr std::uint16_t N52[] = {314};
constexpr Layer BODY52[] = {
    body(Over::Chrome(), {0.5f, 0.5f, 0.6f}, ALL),
};
constexpr std::uint16_t N53[] = {315, 407};
constexpr Layer BODY53[] = {
    body(Over::Chrome(), {0.5f, 0.5f, 0.8f}, ALL),
};
constexpr std::uint16_t N54[] = {350, 435, 553};
// Each mesh has its own file, so the layers cannot be merged into one with ALL.
constexpr Layer BODY54[] = {
    body(Over::Added(), {1.0f, 1.0f, 1.0f}, 0, "Monster/buserbody_r.OZJ"),
    body(Over::Added(), {1.0f, 1.0f, 1.0f}, 1, "Monster/busersword_r.OZJ"),
};
constexpr std::uint16_t N55[] = {354};
constexpr Layer BODY55[] = {
    body(Over::Added(), {1.0f, 1.0f, 1.0f}, 0, "Monster/bladeeff2_r.OZJ"),
};
constexpr std::uint16_t N56[] = {355, 554};
// Both passes lie on mesh 1: the added one first, then Chrome2 over it.
constexpr Layer BODY56[] = {
    body(Over::Added(), {1.0f, 1.0f, 1.0f}, 1),
    body(Over::Chrome2(), {1.0f, 1.0f, 1.0f}, 1),
};
constexpr std::uint16_t N57[] = {356, 434, 555};
constexpr Layer BODY57[] = {
    body(Over::Added(), {1.0f, 1.0f, 1.0f}, 1),
};
constexpr std::uint16_t N58[] = {367};
constexpr std::uint16_t N59[] = {368};
constexpr std::uint16_t N60[] = {700};
// The same layers as BODY7, kept apart because number 700 also hides mesh 0.
constexpr Layer BODY60[] = {
    body(Over::Metal(), {1.0f, 0.5f, 0.0f}, ALL),
    body(Over::Chrome(), {1.0f, 0.5f, 0.0f}, ALL),
};
constexpr std::uint16_t N61[] = {702};
// Chrome comes before Metal here, the other way round from BODY7, and the two have different
// colours.
constexpr Layer BODY61[] = {
    body(Over::Chrome(), {1.0f, 0.35f, 0.8f}, ALL),
    body(Over::Metal(), {0.25f, 0.6f, 1.0f}, ALL),
};
constexpr std::uint16_t N62[] = {703};
// Three passes over the whole model, the Flat one last and darkest.
constexpr Layer BODY62[] = {
    body(Over::Chrome(), {0.25f, 0.55f, 1.0f}, ALL),
    body(Over::Metal(), {0.2f, 0.45f, 1.0f}, ALL),
    body(Over::Flat(), {0.15f, 0.3f, 0.6f}, ALL),
};
constexpr std::uint16_t N63[] = {704};
constexpr Layer BODY63[] = {
    body(Over::Chrome(), {0.1f, 0.18f, 0.32f}, ALL),
};
constexpr std::uint16_t N64[] = {706};
// All three passes stay on mesh 1, each with a dimmer tint than most layers above, so together
// they add only a little light.
constexpr Layer BODY64[] = {
    body(Over::Chrome(), {0.13f, 0.25f, 0.45f}, 1),
    body(Over::Breathe(), {0.17f, 0.27f, 0.4f}, 1),
    body(Over::Metal(), {0.07f, 0.1f, 0.15f}, 1),
};
constexpr std::uint16_t N65[] = {732};
constexpr Layer BODY65[] = {
    body(Over::Chrome(), {0.22f, 0.48f, 0.85f}, ALL),
    body(Over::Added(), {0.24f, 0.38f, 0.52f}, ALL),
};
constexpr std::uint16_t N66[] = {760};
// Breathe comes first and is the stronger of the two. BODY67 has the same build in violet.
constexpr Layer BODY66[] = {
    body(Over::Breathe(), {0.75f, 0.12f, 0.06f}, ALL),
    body(Over::Chrome(), {0.32f, 0.04f, 0.03f}, ALL),
};
constexpr std::uint16_t N67[] = {761};
constexpr Layer BODY67[] = {
    body(Over::Breathe(), {0.42f, 0.16f, 0.75f}, ALL),
    body(Over::Chrome(), {0.22f, 0.08f, 0.4f}, ALL),
};

// The initialisers must follow the field order of MonsterShine, or the row does not compile; a
// field left out keeps the plain default. Number 63, for example, lists blend_mesh = EVERY_MESH
// and brightness 1, which to_shine turns into glow mesh -2 at brightness 1, with nothing else set.
// Textures, own lights and layers are spans over the arrays above.
constexpr ShineRow SHINE_ROWS[] = {
    {N0, {.hidden_mesh = 0}},  // 0, 1: "Bull Fighter", "Hound"
    {N1, {.hidden_mesh = 1}},  // 5, 64: "Hell Hound", "Orc Archer"
    {N2, {.blend_mesh = 1, .blend_light = 1.0f}},  // 18, 28, 35, 147, 177, 185, 193, 238, 242, 263, 271, 301, 331, 496: "Gorgon", "Beetle Monster", "Death Gorgon", "Aegis", "Devaz Ododov", "Elf Lala", numbers without a look row
    {N3, {.blend_mesh = 0, .blend_light = 1.0f}},  // 22, 47, 69, 145, 148, 175, 178, 183, 186, 191, 194, 261, 264, 269, 272, 332, 336: "Ice Monster", "Valkyrie", "Zudodazi", "Death Centurion", "Rogue Centurion"
    {N4, {.blend_mesh = 2, .blend_light = 1.0f, .flat = true}},  // 25: "Vud Ovuva"
    {N5, {.bodies = BODY5}},  // 38: "Balrog"
    {N6, {.blend_mesh = 3, .blend_light = 1.0f, .scroll = UvScroll{3, 0.0f, 0.001f}}},  // 40: "Death Knight"
    {N7, {.bodies = BODY7}},  // 43, 78, 79, 80, 81, 83, 701: "Golden Budge Dragon", "Golden Goblin", "Golden Dragon", "Golden Lizard King", "Golden Vepar", "Golden Wheel", "Elite Golden Kessa"
    {N8, {.blend_mesh = 5, .blend_light = 0.0f, .rising = true, .bodies = BODY8}},  // 49: "Hydra"
    {N9, {.bodies = BODY9}},  // 52: "Silver Valkyrie"
    {N10, {.blend_mesh = 2, .blend_light = 1.0f, .bodies = BODY10}},  // 53: "Golden Titan"
    {N11, {.bodies = BODY11}},  // 54: "Golden Soldier"
    {N12, {.blend_mesh = 2, .blend_light = 1.0f}},  // 58, 89, 112, 200: "Tantallos", "Magic Skeleton", "Soccer Ball"
    {N13, {.blend_mesh = EVERY_MESH, .blend_light = 1.0f, .textures = TEX13, .bodies = BODY13}},  // 59: "Zaikan"
    {N14, {.blend_mesh = EVERY_MESH, .blend_light = 1.0f}},  // 63, 70: "Death Beam Knight", "Queen Rainer"
    {N15, {.hidden_mesh = 2}},  // 65, 750: "Elite Orc", "Messenger of Archangel"
    {N16, {.bodies = BODY16}},  // 67: "Metal Balrog"
    {N17, {.blend_mesh = 1, .blend_light = 1.0f, .tint = Rgb{0.5f, 0.5f, 0.5f}}},  // 71: "Mega Crust"
    {N18, {.tint = Rgb{1.0f, 1.0f, 1.0f}, .bodies = BODY18}},  // 72: "Phantom Knight"
    {N19, {.bodies = BODY19}},  // 73: "Drakan"
    {N20, {.blend_mesh = 1, .blend_light = 1.0f, .tint = Rgb{0.1f, 1.0f, 0.8f}}},  // 74: "Alpha Crust"
    {N21, {.tint = Rgb{0.1f, 0.1f, 0.1f}, .hidden_mesh = 1, .own_light = OWN21, .bodies = BODY21}},  // 75: "Great Drakan"
    {N22, {.tint = Rgb{0.6f, 0.6f, 0.6f}, .scroll = UvScroll{0, 0.0f, -0.0001f}, .bodies = BODY22}},  // 77: "Dark Phoenix"
    {N23, {.blend_mesh = 2, .blend_light = 1.0f, .bodies = BODY23}},  // 82: "Golden Tantallos"
    {N24, {.tint = Rgb{0.5f, 0.1f, 0.1f}}},  // 92, 93, 94, 115, 116, 117: "Dark Skull Soldier", "Giant Ogre", "Red Skeleton Knight"
    {N25, {.blend_mesh = 2, .blend_light = 1.0f, .tint = Rgb{0.5f, 0.1f, 0.1f}}},  // 95, 118: "Magic Skeleton"
    {N26, {.blend_mesh = 2, .blend_light = 0.5f, .pulse = Breath{0.5f, 0.5f}, .pulse_rate = 0.002f}},  // 105: "Canon Trap"
    {N27, {.hidden_mesh = EVERY_MESH}},  // 106, 205, 206, 207, 208, 209, 364: "Laser Trap", "Wolf Altar 1", "Wolf Altar 2", "Wolf Altar 3", "Wolf Altar 4", "Wolf Altar 5", "Zodo"
    {N28, {.tint = Rgb{1.0f, 0.1f, 0.1f}}},  // 121, 122, 123, 127, 128, 129, 138, 139, 140, 141, 142: "Dark Skull Soldier", "Giant Ogre", "Red Skeleton Knight", "Chief Skeleton Warrior", "Chief Skeleton Archer"
    {N29, {.blend_mesh = 2, .blend_light = 1.0f, .tint = Rgb{1.0f, 0.1f, 0.1f}}},  // 124, 130, 143: "Magic Skeleton"
    {N30, {.bodies = BODY30}},  // 132, 133, 134: "Statue of Saint"
    {N31, {.tint = Rgb{1.0f, 1.0f, 1.0f}, .hidden_mesh = 1, .textures = TEX31}},  // 135: "White Wizard"
    {N32, {.tint = Rgb{1.0f, 1.0f, 1.0f}, .hidden_mesh = 2, .textures = TEX32}},  // 136: "Destructive Ogre Soldier"
    {N33, {.tint = Rgb{1.0f, 1.0f, 1.0f}, .hidden_mesh = 1, .textures = TEX33}},  // 137: "Destructive Ogre Archer"
    {N34, {.blend_mesh = 1, .blend_light = 1.0f, .pulse = Breath{0.7f, 0.3f}}},  // 144, 174, 182, 190, 260, 268, 334: "Death Angel"
    {N35, {.blend_mesh = 3, .blend_light = 1.0f, .pulse = Breath{0.7f, 0.3f}}},  // 149, 179, 187, 195, 265, 273, 335: "Necron"
    {N36, {.blend_mesh = 1, .blend_light = 0.5f, .pulse = Breath{0.5f, 0.5f}, .tint = Rgb{1.0f, 1.0f, 1.0f}}},  // 152, 153, 154, 155, 156, 157, 158: Gate to Dizizi 1-7
    {N37, {.bodies = BODY37, .statue_look = true}},  // 204: "Wolf Statue"
    {N38, {.glow_level = 8}},  // 236: "Golden Archer"
    {N39, {.blend_mesh = 4, .blend_light = 1.0f, .flicker = true}},  // 251: "Hanzo The Blacksmith"
    {N40, {.tint = Rgb{1.0f, 1.0f, 1.0f}}},  // 259: "Oracle Layla"
    {N41, {.bodies = BODY41}},  // 275: "Illusion of Rirevo"
    {N42, {.blend_mesh = 3, .blend_light = 1.0f}},  // 278: "Life Stone"
    {N43, {.own_light = OWN43}},  // 290: "Lizard Warrior"
    {N44, {.scroll = UvScroll{0, -0.0002f, -0.0002f}, .bodies = BODY44}},  // 291: "Fire Golem"
    {N45, {.own_light = OWN45, .bodies = BODY45}},  // 292: "Queen Bee"
    {N46, {.scroll = UvScroll{1, -0.0002f, -0.0002f}, .bodies = BODY46}},  // 293: "Poison Golem"
    {N47, {.own_light = OWN47}},  // 294: "Axe Warrior"
    {N48, {.bodies = BODY48}},  // 295: "Erohim"
    {N49, {.tint = Rgb{0.9f, 0.9f, 0.9f}, .scroll = UvScroll{0, 0.0003f, 0.0003f}, .bodies = BODY49}},  // 305, 551: "Blue Golem", "Bloody Golem"
    {N50, {.tint = Rgb{0.9f, 0.9f, 0.9f}, .scroll = UvScroll{3, 0.0006f, 0.0006f}, .bodies = BODY50}},  // 306, 550: "Death Rider", "Bloody Death Rider"
    {N51, {.tint = Rgb{1.0f, 1.0f, 1.0f}, .scroll = UvScroll{0, 0.0f, 0.0f}, .bodies = BODY51}},  // 309: "Hell Maine"
    {N52, {.tint = Rgb{0.5f, 0.5f, 0.6f}, .bodies = BODY52}},  // 314: "Scout(Hero)"
    {N53, {.tint = Rgb{0.5f, 0.5f, 0.8f}, .bodies = BODY53}},  // 315, 407: "Werewolf(Hero)", "Werewolf Quarrel"
    {N54, {.bodies = BODY54}},  // 350, 435, 553: "Berserker", "Berserk", "Berserker Warrior"
    {N55, {.bodies = BODY55}},  // 354: "Blade Hunter"
    {N56, {.tint = Rgb{1.0f, 1.0f, 1.0f}, .bodies = BODY56}},  // 355, 554: "Kentauros", "Kentauros Warrior"
    {N57, {.bodies = BODY57}},  // 356, 434, 555: "Gigantis", "Gigantis Warrior"
    {N58, {.script = &GATEWAY_SCRIPT}},  // 367: "Gateway Machine"
    {N59, {.blend_mesh = 3, .blend_light = 1.0f, .tint = Rgb{1.0f, 1.0f, 1.0f}}},  // 368: "Zodivo"
    {N60, {.hidden_mesh = 0, .bodies = BODY60}},  // 700: "Golden Kessa"
    {N61, {.blend_mesh = 2, .blend_light = 1.0f, .bodies = BODY61}},  // 702: "Aurora Queen"
    {N62, {.bodies = BODY62}},  // 703: "Frost Dragon"
    {N63, {.bodies = BODY63}},  // 704: "Yeti King"
    {N64, {.tint = Rgb{0.82f, 0.88f, 0.98f}, .bodies = BODY64}},  // 706: "Glacier Colossus"
    {N65, {.tint = Rgb{0.75f, 0.9f, 1.0f}, .bodies = BODY65}},  // 732: "Ice Elemental"
    {N66, {.tint = Rgb{0.95f, 0.78f, 0.78f}, .bodies = BODY66}},  // 760: "Rirevo's Hunger"
    {N67, {.tint = Rgb{0.85f, 0.78f, 0.98f}, .bodies = BODY67}},  // 761: "Rirevo's Vigil"
};
static_assert(std::size(SHINE_ROWS) == 68, "one row per listed shine");
// Counts the numbers over all rows, so a number added or dropped by accident stops the build. A
// wanted change alters this count and the one below together.
static_assert(numbers_in(SHINE_ROWS) == 162);
// Built while compiling, so a lookup needs no search through the rows and no set-up at run time.
constexpr auto SHINE_INDEX = index_rows(SHINE_ROWS);
// A number listed in two rows counts twice in the total above but can fill only one place in the
// index, so the two counts would differ.
static_assert(indexed(SHINE_INDEX) == 162, "no number has two shine rows");

}  // namespace

// The pointer goes into the constant table: it stays valid for the whole run and the caller does
// not free it. Numbers 0 and 1 give the same address; number 2 has no row and gives null, which
// monster_shine turns into the plain record.
const MonsterShine* monster_shine_settings(std::uint16_t number) {
    const auto row = monsters::internal::at(SHINE_INDEX, number);
    return row ? &SHINE_ROWS[*row].settings : nullptr;
}

}  // namespace assets
