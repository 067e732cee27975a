// The sample game-data folder: everything the client reads on its way from the login screen
// into map 0, made from code (plain frames, buttons, boxes and tones), laid out as an install
// bundle: <dir>/Data, <dir>/maps (server walk maps) and <dir>/hd, for VORN_BUNDLE_DATA=<dir>.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

namespace sample {

struct Written {
    std::size_t files = 0;
    std::uintmax_t bytes = 0;
    std::vector<std::string> twice;  // files written again with other bytes: the later replaced the earlier
};

// Writes the whole folder under `dir` (created when missing; files already there are
// replaced). The error names the file that could not be written and why.
[[nodiscard]] std::expected<Written, std::string> write(const std::filesystem::path& dir);

// Writes the touch HUD's 47 pictures, "<name>.png" each, into `dir`: the client builds them
// in from the repository's touch_pictures folder, which this makes anew (vorn-sample
// --touch-pictures). The game data holds none of them.
[[nodiscard]] std::expected<Written, std::string> write_touch_pictures(const std::filesystem::path& dir);

// The sample's ground and objects are laid out around this tile of map 0 (where the test
// server puts new characters).
inline constexpr std::uint8_t HOME_X = 130, HOME_Y = 125;

// Writes the small world folder of map `map` into a folder `write` made (or any bundle), for a
// test server that enters the hero there: rolling ground round (x, y), safe tiles (attribute
// 1) up to SAFE_RADIUS tiles from it, the edge walled off, a few trees and stones and the
// server walk map; files already there are replaced. The error says why: a map without a
// world record, or the file that could not be written.
[[nodiscard]] std::expected<Written, std::string> write_map(const std::filesystem::path& dir, std::uint16_t map,
                                                            std::uint8_t x = HOME_X, std::uint8_t y = HOME_Y);
inline constexpr int SAFE_RADIUS = 3;

// The safe square of map 0 (attribute 1), round the market clerk a few tiles south of the
// start, where the cash shop opens; the rest of the home map is open ground.
inline constexpr std::uint8_t SHOP_X = 134, SHOP_Y = 131;
inline constexpr int SHOP_RADIUS = 2;

// Monster numbers whose models the sample carries (plain monsters, the attacking knight of the
// small world, and the town's NPCs).
inline constexpr std::array<std::uint16_t, 9> MONSTERS{0, 1, 2, 3, 6, 7, 12, 26, 63};
// Zeruz Ozedar's warded Illusion (its wards shatter) and Dizizi gate (zeruz.cpp).
inline constexpr std::uint16_t WARDED_MONSTER = 161, SAMPLE_GATE = 152;
inline constexpr std::array<std::uint16_t, 16> NPCS{223, 224, 233, 235, 238, 240, 241, 242, 243, 244, 247, 251, 253, 254, 255, 708};
// The sample's quest: Sevina (NPC 235) asks the hero to drive off two Hounds (monster 1).
inline constexpr std::int16_t SAMPLE_QUEST_NPC = 235;
inline constexpr std::uint16_t SAMPLE_QUEST_MONSTER = 1;
inline constexpr std::uint8_t SAMPLE_QUEST_KILLS = 2;
// The monster drawn as a figure of realistic size and detail (several meshes, dozens of bones,
// thousands of corners), for crowds: the Dark Knight, sword in hand.
inline constexpr std::uint16_t CROWD = 10;

// Item kinds whose models the sample carries (beside what its monsters hold and its NPCs
// wear): a weapon of every kind, arrows, one armour set, wings, a pet, jewels and potions,
// what the cash shop and the market offer (so their pictures are drawn), and what the test
// server's hero carries besides: a ring, the tower's pendant and the three events' tickets.
struct ItemKind {
    std::uint8_t group;
    std::uint16_t index;
};
inline constexpr std::array<ItemKind, 33> ITEMS{{
    {0, 0}, {0, 1}, {0, 5},                   // swords
    {1, 0}, {2, 0}, {3, 0},                   // axe, mace, spear
    {4, 0}, {4, 15}, {5, 0}, {6, 0},          // bow, arrows, staff, shield
    {7, 0}, {8, 0}, {9, 0}, {10, 0}, {11, 0},  // the first armour set
    {12, 0}, {12, 15}, {13, 0},               // wings, Jewel of Chaos, guardian pet
    {14, 0}, {14, 1}, {14, 4},                // apple, healing and mana potions
    {14, 13}, {14, 14}, {14, 16},             // jewels
    {14, 3}, {14, 72}, {14, 163}, {13, 44},   // large healing potions, a scroll, a certificate, a seal
    {13, 8}, {13, 38},                        // the Ring of Ice, the tower's pendant
    {14, 19}, {13, 18}, {13, 29},             // the tickets of Vadur Uvuror, Zuzid Ezazod, Zeruz Ozedar
}};

// The colours the sample draws with, for tests that look for them on screen.
struct Rgb {
    std::uint8_t r, g, b;
};
inline constexpr Rgb GRASS{70, 130, 60};
inline constexpr Rgb OBJECT{150, 110, 70};    // wood of houses, trees and fences
inline constexpr Rgb MONSTER{240, 130, 30};   // every monster's hide: warm
inline constexpr Rgb NPC{50, 165, 170};       // every NPC's clothes: cool, as the heroes' armour
inline constexpr Rgb HERO{60, 140, 230};      // the heroes' armour

}  // namespace sample
