// The hunting helper's settings (helper::Config) in the resource helper::Setup, with their
// 257-byte server block (Config::save, Config::load, helper::send_save), the exclusive option
// groups (helper::exclusive), the cost rate (Config::rate), the mana threshold the options
// window sets (helper::set_mana_at) and the pick-up rules the fetching pet and the helper ask
// (Config::wanted, vazav_wants, names_match, rows_line). The helper's systems live in helper/.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "items/item.hpp"

namespace net {
class Net;
}

namespace helper {

// [SECTION] Settings

// One pick-up row of the settings.
struct Gear {
    bool on = false;      // the row is used
    bool skill = false;   // the item must carry its skill
    bool luck = false;    // the item must carry luck
    bool option = false;  // the item must carry an option
    std::uint8_t level = 0;  // least item level, 0..15
    friend bool operator==(const Gear&, const Gear&) = default;
};

// The pick-up rows in their order.
enum class Row : std::uint8_t { Weapons, ArmourShields, Wings, RingsPendants };
inline constexpr std::size_t ROWS = 4;

inline constexpr std::size_t MOST_NAMES = 12;  // named items the block keeps
inline constexpr std::size_t NAME_BYTES = 14;  // bytes of one name in the block

// The settings of the character in play. Thresholds count tenths (4 means 40%); slot 0 of
// the per-slot arrays is the basic skill's and has no timer or condition.
struct Config {
    std::vector<std::string> names;          // named items, used while `extra` is on; at most 12 kept
    std::array<Gear, ROWS> gear{};           // by Row
    std::uint16_t home_after = 10;           // seconds away before walking home
    std::array<std::uint16_t, 3> skills{};   // basic, activation 1 and 2; 0 none
    std::array<std::uint16_t, 3> every{0, 10, 5};  // delay of each slot, seconds
    std::array<std::uint16_t, 3> buffs{};    // own buffs; helper::defaults fills them
    std::uint16_t recast_every = 30;         // seconds between own buffs without recast_early
    std::array<std::uint16_t, 3> party_buffs{};
    std::uint16_t summon = 0;                // summon skill, 0..255 kept
    bool home = true;                        // walk back to the home tile
    bool roam = false;
    bool potion = true;                      // drink healing potions
    bool heal = true;                        // heal yourself
    std::array<bool, 3> delay{};             // the slot casts on its timer
    std::array<bool, 3> cond{};              // the slot casts on its condition
    std::array<bool, 3> cond_attacked{};     // the condition counts attackers, not monsters in range
    bool combo = false;
    bool swing = true;                       // plain swings when out of mana or AG
    bool recast_early = true;                // recast buffs before they run out
    bool spare = false;                      // carried in the block, never acted on
    bool party_heal = false;
    bool party_buff = false;
    bool ee = false;                         // party buff style EE (else AE)
    bool repair = false;
    bool pick_all = false;
    bool jewel = true;                       // jewels and gems
    bool set = true;                         // ancient items
    bool zen = true;
    bool exc = true;                         // excellent items
    bool extra = false;                      // items named in `names`
    bool buff_summon = true;
    bool auto_summon = false;
    bool follow = false;                     // follow the party leader
    bool gather = false;
    bool raven = false;                      // give the Dark Raven its orders
    std::uint8_t hunt_range = 6;             // 0..6
    std::uint8_t roam_size = 2;              // 1..5
    std::uint8_t potion_at = 4;              // tenths of life, 0..15
    std::uint8_t mana_at = 3;                // tenths of mana, 0..10
    std::uint8_t heal_at = 6;                // tenths of life, 0..15
    std::array<std::uint8_t, 3> near{};      // condition count: 0 means 2 monsters, 1 three, ...
    std::uint8_t party_heal_at = 6;          // tenths of life, 0..15
    std::uint8_t pick_range = 8;             // tiles, 1..8
    std::uint8_t stack = 5;                  // monsters to gather, 2..8
    std::uint8_t raven_mode = 0;             // 0 basic, 1 random attack, 2 with owner, 3 attack target

    friend bool operator==(const Config&, const Config&) = default;

    // The server block; `area_basic`: the basic skill is an area skill (skills::how), without
    // which the gather bit is not kept.
    std::array<std::uint8_t, 257> save(bool area_basic) const;
    // The settings a server block gives (the frame after its 4 header bytes; a short block
    // reads what it holds), normalised: the exclusive groups settled, the heal buff moved.
    static Config load(std::span<const std::uint8_t> block);
    // The cost rate in percent.
    std::uint32_t rate(bool area_basic) const;

    // Whether the settings want the drop; none is money.
    bool wanted(const std::optional<items::Item>& item) const;
    // Whether the pet that fetches drops should fetch it: money always; nothing else while the
    // pick-up choices stand as they came.
    bool vazav_wants(const std::optional<items::Item>& item) const;
    // Whether the helper itself should run for the drop: wanted, and precious or named.
    bool worth_racing(const std::optional<items::Item>& item) const;
};

// Resource: the settings and their exchange with the server. Back to these defaults on
// leaving the game.
struct Setup {
    Config config;
    std::uint32_t price = 0;  // the cost rate last sent while running
    bool settled = false;     // the server's block came, or helper::defaults chose the buffs
    bool sent = false;        // helper::send_save ran since entering; later server blocks are echoes
    // Whether the basic skill is an area skill, kept by the helper's chain from the skill
    // classes (which live above this vocabulary) for the saves made from below it.
    bool area_basic = false;
    friend bool operator==(const Setup&, const Setup&) = default;
};

// [SECTION] The block and its exchange

// A name as the block keeps it: its first 14 bytes, cut at a character boundary.
std::string_view block_name(std::string_view name);

// Sends the settings block (C2 01 05 AE and the 257 bytes) on the line when there is one
// (dropped while it is down) and marks the settings sent.
void send_save(net::Net* line, Setup& setup);

// The options window's mana-potion threshold: kept, and saved once the server's settings
// are in (before that the change stays here).
void set_mana_at(Setup& setup, net::Net* line, std::uint8_t value);

// An option of an exclusive group: kinds 0 roam, 1 return home, 2 follow party leader,
// 3 gather (the slot unused), 4 delay and 5 condition of activation slot `slot` (0..2).
struct Excl {
    std::uint8_t kind = 0;
    std::uint8_t slot = 0;
};
// When the option is on, turns the others of its group off; "{} on, {} off" when any went
// off, else none.
std::optional<std::string> exclusive(Config& config, Excl option);

// [SECTION] Pick-up rules

// The row of an item kind; arrows and bolts and kinds of no row have none.
std::optional<Row> row_of(std::uint8_t group, std::uint16_t index);
// Jewel kinds (group 12 index 15 and five of group 14).
bool jewel_kind(std::uint8_t group, std::uint16_t index);
// Whether any of `names` (white space left out, any case) is part of the item's short form,
// its name line or its built-in English name.
bool names_match(std::span<const std::string> names, const items::Item& item);
// The ancient byte is read as two nibbles; either one set makes the item ancient.
bool is_ancient(const items::Item& item);
// A jewel, an excellent or an ancient item; money never is.
bool precious(const std::optional<items::Item>& item);
// Whether the helper runs for the drop: with the Vazav worn only when worth racing (the rest
// is the pet's), without it for every precious drop.
bool races(const Config& config, bool vazav, const std::optional<items::Item>& item);
// Whether the item passes its gear row (the row test of Config::wanted).
bool row_takes(const Config& config, const items::Item& item);
// The translation key of a row's label.
std::string_view row_key(Row row);
// One log line of the pick-up settings.
std::string rows_line(const Config& config);

}  // namespace helper
