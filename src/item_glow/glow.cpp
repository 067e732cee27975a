// The built-in glow table of item kinds, one row per (group, index) pair that differs from
// the default record. Rows are stored once each and reached through a dense per-group index,
// so a lookup is two array reads. Written out by hand; pinned by
// GlowTable.EveryRowMatchesTheDesignTable's digest.
#include "item_glow/glow.hpp"

namespace item_glow {
namespace {

using M = Meshes;
using L = Level;

// [SECTION] Mesh lists
constexpr std::uint8_t M_0[] = {0};
constexpr std::uint8_t M_0_1[] = {0, 1};
constexpr std::uint8_t M_1[] = {1};
constexpr std::uint8_t M_2[] = {2};

// [SECTION] Distinct rows (record 0 is the default)
constexpr Glow RECORDS[] = {
    {},
    {.bare_meshes = M_1},  // 1: first at 0/10
    {.level_colour = {0.0f, 0.5f, 1.0f}, .chrome_colour = {0.0f, 0.5f, 1.0f}},  // 2: first at 0/14
    {.key = "divineSwordOfArchangel"},  // 3: first at 0/19
    {.key = "knightBlade", .level_meshes = M::Except(1), .chrome_meshes = M::Except(1), .level_colour = {0.75f, 0.65f, 0.5f}},  // 4: first at 0/20
    {.key = "darkReignBlade", .level_meshes = M::Except(0), .chrome_meshes = M::Except(0), .level_colour = {1.0f, 1.0f, 1.0f}},  // 5: first at 0/21
    {.key = "sylphWindBow", .level_colour = {0.5f, 0.4f, 0.3f}},  // 6: first at 0/22
    {.key = "explosionBlade", .level_colour = {0.3f, 0.3f, 0.45f}},  // 7: first at 0/23
    {.level_colour = {0.6f, 0.5f, 0.2f}},  // 8: first at 0/24
    {.key = "swordDancer", .level_colour = {0.5f, 0.6f, 0.7f}},  // 9: first at 0/25
    {.key = "flamberge", .level_meshes = M::Except(5), .chrome_meshes = M::Except(5)},  // 10: first at 0/26
    {.key = "swordBreaker", .level_meshes = M::Only(M_0)},  // 11: first at 0/27
    {.key = "runeBastardSword", .level_meshes = M::Only(M_2), .level_colour = {0.8f, 0.8f, 1.0f}},  // 12: first at 0/28
    {.key = "runeBlade", .level_meshes = M::Except(2), .level_colour = {0.75f, 0.65f, 0.5f}},  // 13: first at 0/31
    {.key = "textured", .level_colour = {0.8f, 0.46f, 0.25f}},  // 14: first at 0/32
    {.key = "textured", .level_colour = {0.8f, 0.4f, 0.0f}},  // 15: first at 0/33
    {.key = "textured", .level_colour = {0.5f, 0.4f, 0.3f}},  // 16: first at 0/34
    {.key = "phoenixSoulStar", .level_colour = {0.5f, 0.8f, 0.9f}},  // 17: first at 0/35
    {.key = "elementalMace", .level_meshes = M::Except(2)},  // 18: first at 2/7
    {.key = "battleScepter", .level_colour = {0.5f, 0.5f, 0.8f}},  // 19: first at 2/8
    {.key = "masterScepter", .level_colour = {0.75f, 0.65f, 0.5f}},  // 20: first at 2/9
    {.key = "greatScepter", .level_colour = {0.47f, 0.67f, 0.6f}},  // 21: first at 2/10
    {.key = "lordScepter"},  // 22: first at 2/11
    {.key = "greatLordScepter", .level_colour = {0.8f, 0.46f, 0.25f}},  // 23: first at 2/12
    {.key = "divineScepterOfArchangel"},  // 24: first at 2/13
    {.key = "sylphWindBow", .level_colour = {0.45f, 0.45f, 0.23f}},  // 25: first at 2/14
    {.level_colour = {0.45f, 0.45f, 0.23f}},  // 26: first at 2/15
    {.key = "frostMace"},  // 27: first at 2/16
    {.level_colour = {0.7f, 0.2f, 0.2f}},  // 28: first at 2/17
    {.key = "strikerScepter", .level_meshes = M::Only(M_0), .level_colour = {1.0f, 1.0f, 1.0f}},  // 29: first at 2/18
    {.alt_key = "billOfBalrog", .level_colour = {1.0f, 0.2f, 0.0f}},  // 30: first at 3/9
    {.key = "dragonSpear", .level_meshes = M::Except(1), .level_colour = {0.5f, 0.5f, 0.8f}},  // 31: first at 3/10
    {.key = "brova", .level_meshes = M::Only(M_0_1), .level_colour = {0.3f, 0.7f, 0.3f}},  // 32: first at 3/11
    {.key = "monsterBattleBow"},  // 33: first at 4/3
    {.level_colour = {1.0f, 1.0f, 1.0f}, .chrome_colour = {0.0f, 0.5f, 1.0f}},  // 34: first at 4/5
    {.key = "ammunition", .shine_level = L::ByLevel({0, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31})},  // 35: first at 4/7
    {.level_colour = {0.5f, 0.5f, 0.8f}},  // 36: first at 4/17
    {.key = "archangelStaff", .level_colour = {0.75f, 0.65f, 0.5f}},  // 37: first at 4/18
    {.key = "greatReignCrossbow", .level_colour = {0.5f, 0.5f, 0.8f}},  // 38: first at 4/19
    {.key = "arrowViperBow", .level_colour = {0.8f, 0.46f, 0.25f}},  // 39: first at 4/20
    {.key = "sylphWindBow", .level_colour = {0.3f, 0.7f, 0.3f}},  // 40: first at 4/21
    {.key = "albatrossBow", .level_colour = {0.3f, 0.7f, 0.3f}},  // 41: first at 4/22
    {.level_colour = {0.7f, 0.4f, 0.4f}},  // 42: first at 4/23
    {.level_meshes = M::Only(M_0), .level_colour = {0.5f, 0.5f, 0.7f}},  // 43: first at 4/24
    {.level_meshes = M::Except(1), .chrome_meshes = M::Except(1), .level_colour = {0.0f, 0.5f, 1.0f}, .chrome_colour = {0.0f, 0.5f, 1.0f}},  // 44: first at 5/5
    {.bare_meshes = M_2},  // 45: first at 5/6
    {.level_colour = {1.0f, 1.0f, 1.0f}},  // 46: first at 5/9
    {.key = "archangelStaff"},  // 47: first at 5/10
    {.key = "staffOfRirevo", .alt_key = "staffOfRirevo", .level_colour = {0.65f, 0.45f, 0.3f}},  // 48: first at 5/11
    {.key = "sylphWindBow", .level_colour = {0.37f, 0.37f, 1.0f}},  // 49: first at 5/12
    {.key = "platinaStaff", .level_colour = {0.6f, 0.6f, 0.6f}},  // 50: first at 5/13
    {.level_colour = {0.2f, 0.3f, 0.6f}},  // 51: first at 5/15
    {.level_colour = {1.0f, 0.2f, 0.0f}},  // 52: first at 5/16
    {.level_colour = {0.0f, 0.5f, 1.0f}},  // 53: first at 5/17
    {.key = "demonicStick", .level_colour = {0.7f, 0.3f, 0.3f}},  // 54: first at 5/18
    {.key = "stormBlitzStick", .level_colour = {0.5f, 0.4f, 1.0f}},  // 55: first at 5/19
    {.key = "deadlyStaff", .level_colour = {1.0f, 0.2f, 0.0f}},  // 56: first at 5/30
    {.key = "imperialStaff", .level_colour = {0.37f, 0.37f, 1.0f}},  // 57: first at 5/31
    {.key = "staff32", .level_meshes = M::Only(M_1)},  // 58: first at 5/32
    {.level_meshes = M::Only(M_0), .level_colour = {0.8f, 0.6f, 0.2f}},  // 59: first at 5/33
    {.level_meshes = M::Only(M_0), .level_colour = {1.0f, 1.0f, 1.0f}},  // 60: first at 5/34
    {.key = "grandSoulShield"},  // 61: first at 6/15
    {.key = "elementalShield", .level_meshes = M::Except(2), .level_colour = {0.6f, 0.8f, 0.4f}},  // 62: first at 6/16
    {.key = "crimsonGlory"},  // 63: first at 6/17
    {.key = "salamanderShield"},  // 64: first at 6/18
    {.key = "frostBarrier", .level_meshes = M::Only(M_0), .chrome_meshes = M::Only(M_0), .level_colour = {0.2f, 0.7f, 0.3f}},  // 65: first at 6/19
    {.key = "guardianShield", .level_meshes = M::Only(M_0), .level_colour = {0.5f, 0.5f, 0.7f}},  // 66: first at 6/20
    {.key = "crossShield", .level_meshes = M::Only(M_0), .level_colour = {0.7f, 0.3f, 0.3f}},  // 67: first at 6/21
    {.level_colour = {0.0f, 0.5f, 1.0f}, .ancient_colour = {1.0f, 0.7f, 0.2f}},  // 68: first at 7/3
    {.level_colour = {1.0f, 1.0f, 1.0f}, .chrome_colour = {1.0f, 0.5f, 0.0f}},  // 69: first at 7/4
    {.level_colour = {0.6f, 0.8f, 0.4f}},  // 70: first at 7/6
    {.key = "helperNpcPlate", .level_colour = {0.0f, 0.5f, 1.0f}, .ancient_colour = {1.0f, 0.7f, 0.2f}},  // 71: first at 7/9
    {.level_colour = {0.0f, 0.8f, 0.4f}},  // 72: first at 7/13
    {.level_colour = {0.75f, 0.65f, 0.5f}},  // 73: first at 7/16
    {.level_colour = {0.5f, 0.5f, 0.8f}, .chrome_colour = {1.0f, 0.5f, 0.0f}, .ancient_colour = {1.0f, 0.7f, 0.2f}},  // 74: first at 7/17
    {.alt_key = "divineSet", .level_colour = {0.5f, 0.5f, 0.8f}},  // 75: first at 7/19
    {.level_colour = {0.8f, 0.46f, 0.25f}, .white_chrome = true},  // 76: first at 7/21
    {.level_colour = {0.65f, 0.45f, 0.3f}},  // 77: first at 7/22
    {.alt_key = "redSpirit", .level_colour = {0.8f, 0.46f, 0.25f}},  // 78: first at 7/24
    {.level_colour = {0.35f, 0.35f, 0.6f}},  // 79: first at 7/25
    {.level_colour = {0.47f, 0.67f, 0.6f}},  // 80: first at 7/26
    {.level_colour = {0.5f, 0.4f, 0.3f}},  // 81: first at 7/29
    {.level_colour = {0.37f, 0.37f, 1.0f}},  // 82: first at 7/30
    {.level_colour = {0.3f, 0.7f, 0.3f}},  // 83: first at 7/31
    {.level_colour = {0.6f, 0.6f, 0.6f}},  // 84: first at 7/35
    {.key = "violentWindToEternalWingHelm", .level_colour = {0.2f, 0.7f, 0.3f}, .chrome_colour = {1.0f, 0.5f, 0.0f}, .alone_excellent_mesh = 2},  // 85: first at 7/39
    {.key = "violentWindToEternalWingHelm", .level_colour = {0.7f, 0.3f, 0.3f}, .chrome_colour = {1.0f, 0.5f, 0.0f}, .alone_excellent_mesh = 1},  // 86: first at 7/40
    {.key = "violentWindToEternalWingHelm", .level_colour = {0.7f, 0.5f, 0.3f}, .chrome_colour = {1.0f, 0.5f, 0.0f}, .alone_excellent_mesh = 0},  // 87: first at 7/41
    {.key = "violentWindToEternalWingHelm", .level_colour = {0.5f, 0.2f, 0.7f}, .chrome_colour = {1.0f, 0.5f, 0.0f}, .alone_excellent_mesh = 2},  // 88: first at 7/42
    {.key = "violentWindToEternalWingHelm", .level_colour = {0.8f, 0.4f, 0.6f}, .chrome_colour = {0.0f, 0.5f, 1.0f}, .alone_excellent_mesh = 1},  // 89: first at 7/43
    {.key = "violentWindToEternalWingHelm", .level_colour = {0.6f, 0.4f, 0.8f}, .alone_excellent_mesh = 2, .white_chrome = true},  // 90: first at 7/44
    {.level_colour = {0.5f, 0.5f, 0.7f}},  // 91: first at 7/45
    {.level_colour = {0.8f, 0.4f, 0.0f}},  // 92: first at 7/46
    {.key = "onlyMesh0WithoutSkin", .level_meshes = M::Only(M_0), .chrome_meshes = M::Only(M_0), .level_colour = {0.7f, 0.4f, 0.4f}},  // 93: first at 7/49
    {.key = "onlyMesh1WithoutSkin", .level_meshes = M::Only(M_1), .chrome_meshes = M::Only(M_1), .level_colour = {0.3f, 0.6f, 0.4f}},  // 94: first at 7/50
    {.key = "onlyMesh2WithoutSkin", .level_meshes = M::Only(M_2), .chrome_meshes = M::Only(M_2), .level_colour = {0.7f, 0.2f, 0.7f}},  // 95: first at 7/53
    {.key = "onlyMesh1WithoutSkin", .level_meshes = M::Only(M_1), .chrome_meshes = M::Only(M_1), .level_colour = {0.8f, 0.46f, 0.25f}, .excellent_mesh = 1},  // 96: first at 7/59
    {.key = "onlyMesh1WithoutSkin", .level_meshes = M::Only(M_1), .chrome_meshes = M::Only(M_1), .level_colour = {0.8f, 0.4f, 0.0f}, .excellent_mesh = 1},  // 97: first at 7/60
    {.key = "onlyMesh0WithoutSkin", .level_meshes = M::Only(M_0), .chrome_meshes = M::Only(M_0), .level_colour = {0.5f, 0.4f, 0.3f}, .excellent_mesh = 0},  // 98: first at 7/61
    {.key = "luckyItem"},  // 99: first at 7/62
    {.key = "phoenixSoulHelmet", .level_meshes = M::Only(M_0), .chrome_meshes = M::Only(M_0), .level_colour = {0.5f, 0.8f, 0.9f}, .excellent_mesh = 0},  // 100: first at 7/73
    {.key = "stormCrow", .level_colour = {0.9f, 0.8f, 1.0f}, .chrome_colour = {1.0f, 0.5f, 0.0f}},  // 101: first at 8/15
    {.key = "thunderHawk", .level_colour = {0.5f, 0.5f, 0.8f}},  // 102: first at 8/20
    {.key = "hurricane", .level_colour = {0.35f, 0.35f, 0.6f}},  // 103: first at 8/23
    {.level_colour = {0.8f, 0.46f, 0.25f}},  // 104: first at 8/24
    {.key = "sylphidRay", .level_colour = {0.3f, 0.7f, 0.3f}},  // 105: first at 8/31
    {.level_colour = {0.5f, 0.4f, 1.0f}},  // 106: first at 8/32
    {.key = "onlyMesh2WithoutSkin", .level_colour = {0.3f, 0.7f, 0.3f}},  // 107: first at 8/36
    {.level_colour = {0.5f, 0.6f, 0.7f}},  // 108: first at 8/37
    {.key = "violentWindToEternalWingArmor", .level_colour = {0.2f, 0.7f, 0.3f}, .chrome_colour = {1.0f, 0.5f, 0.0f}},  // 109: first at 8/39
    {.key = "violentWindToEternalWingArmor", .level_colour = {0.7f, 0.3f, 0.3f}, .chrome_colour = {1.0f, 0.5f, 0.0f}},  // 110: first at 8/40
    {.key = "violentWindToEternalWingArmor", .level_colour = {0.7f, 0.5f, 0.3f}, .chrome_colour = {1.0f, 0.5f, 0.0f}},  // 111: first at 8/41
    {.key = "violentWindToEternalWingArmor", .level_colour = {0.5f, 0.2f, 0.7f}, .chrome_colour = {1.0f, 0.5f, 0.0f}},  // 112: first at 8/42
    {.key = "violentWindToEternalWingArmor", .level_colour = {0.8f, 0.4f, 0.6f}, .chrome_colour = {0.0f, 0.5f, 1.0f}},  // 113: first at 8/43
    {.key = "violentWindToEternalWingArmor", .level_colour = {0.6f, 0.4f, 0.8f}, .white_chrome = true},  // 114: first at 8/44
    {.level_colour = {0.7f, 0.5f, 0.7f}},  // 115: first at 8/47
    {.key = "onlyMesh2WithoutSkin", .level_colour = {0.7f, 0.4f, 0.4f}},  // 116: first at 8/49
    {.key = "divineAndSuccubusSkin", .level_colour = {0.3f, 0.6f, 0.4f}},  // 117: first at 8/50
    {.key = "divineAndSuccubusSkin", .level_colour = {0.7f, 0.2f, 0.7f}},  // 118: first at 8/53
    {.level_meshes = M::Only(M_1), .chrome_meshes = M::Only(M_1), .level_colour = {0.8f, 0.46f, 0.25f}, .excellent_mesh = 1},  // 119: first at 8/59
    {.level_meshes = M::Only(M_1), .chrome_meshes = M::Only(M_1), .level_colour = {0.8f, 0.4f, 0.0f}, .excellent_mesh = 1},  // 120: first at 8/60
    {.level_meshes = M::Only(M_0), .chrome_meshes = M::Only(M_0), .level_colour = {0.5f, 0.4f, 0.3f}, .excellent_mesh = 0},  // 121: first at 8/61
    {.key = "phoenixSoulArmor", .level_meshes = M::Only(M_2), .chrome_meshes = M::Only(M_2), .level_colour = {0.5f, 0.8f, 0.9f}, .excellent_mesh = 2},  // 122: first at 8/73
    {.key = "onlyMesh0WithoutSkin", .level_colour = {0.3f, 0.7f, 0.3f}},  // 123: first at 9/36
    {.key = "violentWindToEternalWingPants", .level_colour = {0.2f, 0.7f, 0.3f}, .chrome_colour = {1.0f, 0.5f, 0.0f}},  // 124: first at 9/39
    {.key = "violentWindToEternalWingPants", .level_colour = {0.7f, 0.3f, 0.3f}, .chrome_colour = {1.0f, 0.5f, 0.0f}},  // 125: first at 9/40
    {.key = "violentWindToEternalWingPants", .level_colour = {0.7f, 0.5f, 0.3f}, .chrome_colour = {1.0f, 0.5f, 0.0f}},  // 126: first at 9/41
    {.key = "violentWindToEternalWingPants", .level_colour = {0.5f, 0.2f, 0.7f}, .chrome_colour = {1.0f, 0.5f, 0.0f}},  // 127: first at 9/42
    {.key = "violentWindToEternalWingPants", .level_colour = {0.8f, 0.4f, 0.6f}, .chrome_colour = {0.0f, 0.5f, 1.0f}},  // 128: first at 9/43
    {.key = "violentWindToEternalWingPants", .level_colour = {0.6f, 0.4f, 0.8f}, .white_chrome = true},  // 129: first at 9/44
    {.level_colour = {0.5f, 0.8f, 0.9f}},  // 130: first at 9/73
    {.level_colour = {0.2f, 0.7f, 0.3f}, .chrome_colour = {1.0f, 0.5f, 0.0f}},  // 131: first at 10/39
    {.level_colour = {0.7f, 0.3f, 0.3f}, .chrome_colour = {1.0f, 0.5f, 0.0f}},  // 132: first at 10/40
    {.level_colour = {0.7f, 0.5f, 0.3f}, .chrome_colour = {1.0f, 0.5f, 0.0f}},  // 133: first at 10/41
    {.level_colour = {0.5f, 0.2f, 0.7f}, .chrome_colour = {1.0f, 0.5f, 0.0f}},  // 134: first at 10/42
    {.level_colour = {0.8f, 0.4f, 0.6f}, .chrome_colour = {0.0f, 0.5f, 1.0f}},  // 135: first at 10/43
    {.key = "onlyMesh0WithoutSkin", .level_colour = {0.6f, 0.4f, 0.8f}, .white_chrome = true},  // 136: first at 10/44
    {.level_colour = {0.3f, 0.6f, 0.4f}},  // 137: first at 10/50
    {.level_colour = {0.7f, 0.2f, 0.7f}},  // 138: first at 10/53
    {.level_colour = {0.6f, 0.4f, 0.8f}, .white_chrome = true},  // 139: first at 11/44
    {.key = "phoenixSoulBoots", .level_meshes = M::Only(M_0), .chrome_meshes = M::Only(M_0), .level_colour = {0.5f, 0.8f, 0.9f}, .excellent_mesh = 0},  // 140: first at 11/73
    {.shine_level = L::Fixed(0), .excellent = false},  // 141: first at 12/0
    {.alt_key = "wingsOfSoul", .shine_level = L::Fixed(0), .excellent = false},  // 142: first at 12/4
    {.alt_key = "wingsOfDragon", .shine_level = L::Fixed(0), .excellent = false},  // 143: first at 12/5
    {.key = "wingsOfDarkness", .alt_key = "wingsOfDarkness", .shine_level = L::Fixed(0), .excellent = false},  // 144: first at 12/6
    {.shine_level = L::Fixed(9)},  // 145: first at 12/7
    {.shine_level = L::Fixed(0)},  // 146: first at 12/11
    {.level_colour = {0.0f, 0.5f, 1.0f}, .shine_level = L::Fixed(9)},  // 147: first at 12/14
    {.shine_level = L::Fixed(8)},  // 148: first at 12/15
    {.alt_key = "darkLordScroll"},  // 149: first at 12/21
    {.key = "wingOfStorm", .alt_key = "wingOfStorm", .shine_level = L::Fixed(0), .excellent = false},  // 150: first at 12/36
    {.alt_key = "wingOfEternal", .shine_level = L::Fixed(0), .excellent = false},  // 151: first at 12/37
    {.alt_key = "wingOfIllusion", .shine_level = L::Fixed(0), .excellent = false},  // 152: first at 12/38
    {.key = "wingOfRuin", .alt_key = "wingOfRuin", .shine_level = L::Fixed(0), .excellent = false},  // 153: first at 12/39
    {.key = "capeOfEmperor", .shine_level = L::Fixed(0), .excellent = false},  // 154: first at 12/40
    {.key = "wingsOfDespair", .shine_level = L::Fixed(0), .excellent = false},  // 155: first at 12/42
    {.key = "wingOfDimension", .alt_key = "wingOfDimension", .shine_level = L::Fixed(0), .excellent = false},  // 156: first at 12/43
    {.key = "socketSeed", .shine_level = L::Fixed(0)},  // 157: first at 12/60
    {.key = "socketSeedSphere", .shine_level = L::Fixed(0)},  // 158: first at 12/100
    {.key = "smallCapeOfLord", .excellent = false},  // 159: first at 12/130
    {.excellent = false},  // 160: first at 12/131
    {.key = "darkHorse"},  // 161: first at 13/4
    {.key = "darkRaven"},  // 162: first at 13/5
    {.key = "contractSummon", .alt_key = "hiddenMeshByLevel"},  // 163: first at 13/7
    {.key = "lifeStone", .alt_key = "hideMesh1"},  // 164: first at 13/11
    {.alt_key = "fruits"},  // 165: first at 13/15
    {.key = "bloodBone"},  // 166: first at 13/17
    {.key = "invisibilityCloak"},  // 167: first at 13/18
    {.alt_key = "spirit"},  // 168: first at 13/31
    {.key = "harmonyShine"},  // 169: first at 13/38
    {.shine_level = L::Fixed(13)},  // 170: first at 13/39
    {.key = "sealOfAscension"},  // 171: first at 13/43
    {.key = "sealOfWealth"},  // 172: first at 13/44
    {.key = "sealOfSustenance"},  // 173: first at 13/45
    {.key = "eventTicket"},  // 174: first at 13/46
    {.key = "oldScroll"},  // 175: first at 13/49
    {.key = "illusionSorcererCovenant", .chrome_meshes = M::Except(1)},  // 176: first at 13/50
    {.key = "scrollOfBlood"},  // 177: first at 13/51
    {.key = "condorFlame", .shine_level = L::Fixed(0)},  // 178: first at 13/52
    {.key = "condorFeather", .shine_level = L::Fixed(0)},  // 179: first at 13/53
    {.key = "textured"},  // 180: first at 13/54
    {.key = "invitationToSantaVillage"},  // 181: first at 13/66
    {.key = "talismanOfResurrection"},  // 182: first at 13/69
    {.key = "talismanOfMobility"},  // 183: first at 13/70
    {.key = "gambleItem"},  // 184: first at 13/71
    {.key = "talismanOfGuardian"},  // 185: first at 13/81
    {.key = "talismanOfItemProtection"},  // 186: first at 13/82
    {.key = "characterCard"},  // 187: first at 13/97
    {.key = "boostAura"},  // 188: first at 13/104
    {.key = "chromeMesh1"},  // 189: first at 13/107
    {.key = "skeletonTransformationRing"},  // 190: first at 13/122
    {.key = "openAccessTicketToDoppelganger"},  // 191: first at 13/125
    {.key = "openAccessTicketToDuvoz"},  // 192: first at 13/126
    {.key = "openAccessTicketToDuvoz7"},  // 193: first at 13/127
    {.alt_key = "potion"},  // 194: first at 14/0
    {.key = "siegePotion", .alt_key = "hiddenMeshByLevel"},  // 195: first at 14/7
    {.alt_key = "devilsEye", .shine_level = L::ByLevel({0, 1, 2, 3, 4, 5, 6, 13, 13, 13, 13, 13, 13, 13, 13, 13})},  // 196: first at 14/17
    {.alt_key = "devilsKey", .shine_level = L::ByLevel({0, 1, 2, 3, 4, 5, 6, 13, 13, 13, 13, 13, 13, 13, 13, 13})},  // 197: first at 14/18
    {.alt_key = "devilsInvitation", .shine_level = L::ByLevel({0, 1, 2, 3, 4, 5, 6, 13, 13, 13, 13, 13, 13, 13, 13, 13})},  // 198: first at 14/19
    {.alt_key = "rena"},  // 199: first at 14/21
    {.level_colour = {0.0f, 0.5f, 1.0f}, .shine_level = L::Fixed(8)},  // 200: first at 14/25
    {.alt_key = "meshesPerLevel"},  // 201: first at 14/27
    {.key = "lostMap"},  // 202: first at 14/28
    {.key = "symbolOfRirevo"},  // 203: first at 14/29
    {.key = "harmonyShine", .shine_level = L::Fixed(0)},  // 204: first at 14/42
    {.key = "pumpkinOfLuck"},  // 205: first at 14/45
    {.alt_key = "gmGift"},  // 206: first at 14/52
    {.key = "talismanOfLuck"},  // 207: first at 14/53
    {.key = "chaosCard"},  // 208: first at 14/54
    {.key = "rareItemTicket1"},  // 209: first at 14/58
    {.key = "rareItemTicket2"},  // 210: first at 14/59
    {.key = "rareItemTicket3"},  // 211: first at 14/60
    {.key = "rareItemTicket4"},  // 212: first at 14/61
    {.key = "rareItemTicket"},  // 213: first at 14/62
    {.alt_key = "firecracker"},  // 214: first at 14/63
    {.key = "cursedCastleWater", .chrome_meshes = M::Except(0), .shine_level = L::Fixed(0)},  // 215: first at 14/64
    {.key = "deathBeamKnightFlame"},  // 216: first at 14/65
    {.key = "hellMinerHorn"},  // 217: first at 14/66
    {.key = "darkPhoenixFeather"},  // 218: first at 14/67
    {.key = "abyssalEye"},  // 219: first at 14/68
    {.key = "elitePotion"},  // 220: first at 14/70
    {.key = "texturedAllMeshes"},  // 221: first at 14/84
    {.key = "summonerCharacterCard"},  // 222: first at 14/91
    {.key = "chaosCardGold"},  // 223: first at 14/92
    {.key = "chaosCardRare"},  // 224: first at 14/93
    {.key = "chaosCardMini"},  // 225: first at 14/95
    {.key = "luckyCoin"},  // 226: first at 14/100
    {.key = "chromeMesh0"},  // 227: first at 14/112
    {.key = "accountServiceItem"},  // 228: first at 14/114
    {.key = "sealedBox"},  // 229: first at 14/121
    {.key = "goldenOrSilverBox"},  // 230: first at 14/123
    {.key = "dayPass"},  // 231: first at 14/126
    {.key = "hourPass"},  // 232: first at 14/130
    {.key = "packageBoxA"},  // 233: first at 14/134
    {.key = "packageBoxB"},  // 234: first at 14/135
    {.key = "packageBoxC"},  // 235: first at 14/136
    {.key = "packageBoxD"},  // 236: first at 14/137
    {.key = "packageBoxE"},  // 237: first at 14/138
    {.key = "packageBoxF"},  // 238: first at 14/139
    {.key = "jewelryCase"},  // 239: first at 14/141
    {.key = "rareItemTicket7"},  // 240: first at 14/145
    {.key = "rareItemTicket8"},  // 241: first at 14/146
    {.key = "rareItemTicket9"},  // 242: first at 14/147
    {.key = "rareItemTicket10"},  // 243: first at 14/148
    {.key = "rareItemTicket11"},  // 244: first at 14/149
    {.key = "rareItemTicket12"},  // 245: first at 14/150
    {.key = "skillParchment"},  // 246: first at 15/19
};
static_assert(std::size(RECORDS) == 247, "distinct rows plus the default record");

// [SECTION] Dense index per group: entry i is the record of index i, 0 for the default
constexpr std::uint16_t GROUP_0[] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0,  // 0-15
    0, 0, 0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 0, 13,  // 16-31
    14, 15, 16, 17,  // 32-35
};
constexpr std::uint16_t GROUP_2[] = {
    0, 0, 0, 0, 0, 0, 1, 18, 19, 20, 21, 22, 23, 24, 25, 26,  // 0-15
    27, 28, 29,  // 16-18
};
constexpr std::uint16_t GROUP_3[] = {
    1, 0, 0, 0, 0, 0, 0, 0, 0, 30, 31, 32,  // 0-11
};
constexpr std::uint16_t GROUP_4[] = {
    0, 0, 0, 33, 0, 34, 0, 35, 0, 0, 0, 0, 0, 34, 0, 35,  // 0-15
    0, 36, 37, 38, 39, 40, 41, 42, 43,  // 16-24
};
constexpr std::uint16_t GROUP_5[] = {
    0, 0, 0, 0, 0, 44, 45, 0, 0, 46, 47, 48, 49, 50, 8, 51,  // 0-15
    52, 53, 54, 55, 46, 0, 52, 0, 0, 0, 0, 0, 0, 0, 56, 57,  // 16-31
    58, 59, 60,  // 32-34
};
constexpr std::uint16_t GROUP_6[] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 61,  // 0-15
    62, 63, 64, 65, 66, 67,  // 16-21
};
constexpr std::uint16_t GROUP_7[] = {
    0, 52, 0, 68, 69, 0, 70, 0, 0, 71, 0, 0, 53, 72, 69, 0,  // 0-15
    73, 74, 34, 75, 0, 76, 77, 0, 78, 79, 80, 73, 51, 81, 82, 83,  // 16-31
    0, 26, 8, 84, 83, 0, 26, 85, 86, 87, 88, 89, 90, 91, 92, 0,  // 32-47
    0, 93, 94, 28, 91, 95, 0, 0, 0, 0, 0, 96, 97, 98, 99, 99,  // 48-63
    99, 99, 99, 99, 99, 99, 99, 0, 99, 100,  // 64-73
};
constexpr std::uint16_t GROUP_8[] = {
    0, 52, 0, 68, 69, 0, 70, 0, 0, 71, 0, 0, 53, 72, 69, 101,  // 0-15
    73, 74, 34, 36, 102, 76, 77, 103, 104, 79, 80, 73, 51, 81, 82, 105,  // 16-31
    106, 26, 8, 84, 107, 108, 26, 109, 110, 111, 112, 113, 114, 91, 92, 115,  // 32-47
    52, 116, 117, 28, 91, 118, 0, 0, 0, 0, 0, 119, 120, 121, 99, 99,  // 48-63
    99, 99, 99, 99, 99, 99, 99, 99, 99, 122,  // 64-73
};
constexpr std::uint16_t GROUP_9[] = {
    0, 52, 0, 68, 69, 0, 70, 0, 0, 71, 0, 0, 53, 72, 69, 101,  // 0-15
    73, 74, 34, 36, 102, 76, 77, 103, 78, 79, 80, 73, 51, 81, 82, 105,  // 16-31
    106, 26, 8, 84, 123, 108, 26, 124, 125, 126, 127, 128, 129, 91, 92, 115,  // 32-47
    52, 42, 117, 28, 91, 118, 0, 0, 0, 0, 0, 104, 92, 81, 99, 99,  // 48-63
    99, 99, 99, 99, 99, 99, 99, 99, 99, 130,  // 64-73
};
constexpr std::uint16_t GROUP_10[] = {
    0, 52, 0, 68, 69, 0, 70, 0, 0, 71, 0, 0, 53, 72, 69, 101,  // 0-15
    73, 74, 34, 75, 102, 76, 77, 103, 104, 79, 80, 73, 51, 81, 82, 83,  // 16-31
    106, 26, 8, 84, 123, 108, 26, 131, 132, 133, 134, 135, 136, 91, 92, 115,  // 32-47
    52, 42, 137, 28, 91, 138,  // 48-53
};
constexpr std::uint16_t GROUP_11[] = {
    0, 52, 0, 68, 69, 0, 70, 0, 0, 71, 0, 0, 53, 72, 69, 101,  // 0-15
    73, 74, 34, 75, 102, 76, 77, 103, 104, 79, 80, 73, 51, 81, 82, 83,  // 16-31
    106, 26, 8, 84, 83, 108, 26, 131, 132, 133, 134, 135, 139, 91, 92, 115,  // 32-47
    52, 42, 137, 28, 91, 138, 0, 0, 0, 0, 0, 104, 92, 81, 0, 0,  // 48-63
    0, 0, 0, 0, 0, 0, 0, 0, 0, 140,  // 64-73
};
constexpr std::uint16_t GROUP_12[] = {
    141, 141, 141, 141, 142, 143, 144, 145, 0, 0, 0, 146, 145, 145, 147, 148,  // 0-15
    145, 145, 145, 145, 0, 149, 149, 149, 149, 0, 0, 0, 0, 0, 148, 148,  // 16-31
    0, 0, 0, 149, 150, 151, 152, 153, 154, 141, 155, 156, 145, 145, 145, 145,  // 32-47
    149, 141, 154, 0, 0, 0, 0, 0, 0, 0, 0, 0, 157, 157, 157, 157,  // 48-63
    157, 157, 0, 0, 0, 0, 146, 146, 146, 0, 0, 0, 0, 0, 0, 0,  // 64-79
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 80-95
    0, 0, 0, 0, 158, 158, 158, 158, 158, 158, 158, 158, 158, 158, 158, 158,  // 96-111
    158, 158, 158, 158, 158, 158, 158, 158, 158, 158, 158, 158, 158, 158, 158, 158,  // 112-127
    158, 158, 159, 160, 160, 160, 160, 160, 148, 148, 148, 146, 146, 148, 146, 146,  // 128-143
};
constexpr std::uint16_t GROUP_13[] = {
    0, 0, 0, 148, 161, 162, 0, 163, 0, 0, 148, 164, 0, 0, 0, 165,  // 0-15
    0, 166, 167, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 141, 168,  // 16-31
    0, 0, 0, 0, 0, 0, 169, 170, 170, 170, 170, 171, 172, 173, 174, 174,  // 32-47
    174, 175, 176, 177, 178, 179, 180, 180, 180, 180, 180, 180, 180, 174, 180, 180,  // 48-63
    180, 180, 181, 0, 0, 182, 183, 184, 184, 184, 184, 184, 0, 0, 0, 0,  // 64-79
    0, 185, 186, 180, 180, 180, 180, 180, 180, 180, 180, 180, 180, 171, 172, 0,  // 80-95
    0, 187, 187, 0, 0, 0, 0, 0, 188, 188, 0, 189, 0, 189, 189, 189,  // 96-111
    189, 189, 189, 189, 172, 0, 0, 0, 0, 174, 190, 0, 0, 191, 192, 193,  // 112-127
};
constexpr std::uint16_t GROUP_14[] = {
    194, 194, 194, 194, 194, 194, 194, 195, 0, 0, 0, 0, 148, 148, 148, 146,  // 0-15
    148, 196, 197, 198, 145, 199, 148, 0, 0, 200, 200, 201, 202, 203, 0, 148,  // 16-31
    0, 0, 0, 0, 0, 0, 0, 0, 0, 146, 204, 146, 146, 205, 0, 0,  // 32-47
    0, 0, 0, 170, 206, 207, 208, 0, 0, 0, 209, 210, 211, 212, 213, 214,  // 48-63
    215, 216, 217, 218, 219, 0, 220, 220, 180, 180, 180, 180, 180, 180, 180, 180,  // 64-79
    180, 180, 180, 213, 221, 221, 221, 221, 221, 221, 221, 222, 223, 224, 221, 225,  // 80-95
    180, 180, 180, 0, 226, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 96-111
    227, 227, 228, 228, 228, 228, 228, 228, 227, 229, 229, 230, 230, 0, 231, 231,  // 112-127
    231, 231, 232, 232, 232, 0, 233, 234, 235, 236, 237, 238, 0, 239, 239, 239,  // 128-143
    239, 240, 241, 242, 243, 244, 245,  // 144-150
};
constexpr std::uint16_t GROUP_15[] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 0-15
    0, 0, 0, 246, 246, 246, 246, 246, 246, 246, 246, 246, 0, 0, 246, 246,  // 16-31
    246, 246, 246, 246, 246,  // 32-36
};

constexpr std::span<const std::uint16_t> GROUPS[16] = {
    GROUP_0,
    {},
    GROUP_2,
    GROUP_3,
    GROUP_4,
    GROUP_5,
    GROUP_6,
    GROUP_7,
    GROUP_8,
    GROUP_9,
    GROUP_10,
    GROUP_11,
    GROUP_12,
    GROUP_13,
    GROUP_14,
    GROUP_15,
};

constexpr std::size_t count_rows() {
    std::size_t n = 0;
    for (auto g : GROUPS)
        for (auto r : g) n += r != 0;
    return n;
}
static_assert(count_rows() == 648, "every listed (group, index) pair has its row");

constexpr std::size_t count_keyed(std::string_view key) {
    std::size_t n = 0;
    for (auto g : GROUPS)
        for (auto r : g) n += r != 0 && RECORDS[r].key == key;
    return n;
}
static_assert(count_keyed("luckyItem") == 32);
static_assert(count_keyed("textured") == 38);

constexpr std::size_t count_keyed_rows() {
    std::size_t n = 0;
    for (auto g : GROUPS)
        for (auto r : g) n += r != 0 && RECORDS[r].key.has_value();
    return n;
}
static_assert(count_keyed_rows() == 350, "rows with a key");

constexpr std::size_t count_distinct_keys() {
    std::size_t n = 0;
    for (std::size_t i = 1; i < std::size(RECORDS); ++i) {
        if (!RECORDS[i].key) continue;
        bool seen = false;
        for (std::size_t j = 1; j < i; ++j) seen = seen || RECORDS[j].key == RECORDS[i].key;
        n += !seen;
    }
    return n;
}
static_assert(count_distinct_keys() == 140, "distinct keys");

constexpr std::size_t count_rows_where(bool (*pred)(const Glow&)) {
    std::size_t n = 0;
    for (auto g : GROUPS)
        for (auto r : g) n += r != 0 && pred(RECORDS[r]);
    return n;
}
static_assert(count_rows_where([](const Glow& g) { return g.alt_key.has_value(); }) == 40);
static_assert(count_rows_where([](const Glow& g) { return g.shine_level.kind != Level::Kind::ItemLevel; }) == 110);
static_assert(count_rows_where([](const Glow& g) { return g.white_chrome; }) == 10);
static_assert(count_rows_where([](const Glow& g) { return !g.excellent; }) == 24);
static_assert(count_rows_where([](const Glow& g) { return g.excellent_mesh.has_value(); }) == 9);
static_assert(count_rows_where([](const Glow& g) { return g.alone_excellent_mesh.has_value(); }) == 6);

}  // namespace

Glow glow(std::uint8_t group, std::uint16_t index) {
    if (group >= std::size(GROUPS)) return RECORDS[0];
    const auto rows = GROUPS[group];
    if (index >= rows.size()) return RECORDS[0];
    return RECORDS[rows[index]];
}

}  // namespace item_glow
