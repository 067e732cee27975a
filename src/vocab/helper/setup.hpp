// The hunting helper's settings as far as other modules use them: helper::Setup with the
// mana-potion threshold (set through helper::set_mana_at by the options window) and the
// pick-up choices, whose rules (helper::Config::wanted, vazav_wants) the fetching pet asks.
// The helper itself (its settings block, the server's copy, the helper tick) comes later.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "items/item.hpp"

namespace helper {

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

// The settings record; only the fields other modules read so far.
struct Config {
    std::vector<std::string> names;  // named items, used while `extra` is on
    std::array<Gear, 4> gear{};      // by Row
    std::uint8_t mana_at = 3;        // tenths of mana under which a mana potion is drunk, 0..10
    bool pick_all = false;
    bool jewel = true;   // jewels and gems
    bool set = true;     // ancient items
    bool zen = true;
    bool exc = true;     // excellent items
    bool extra = false;  // items named in `names`

    // Whether the settings want the drop; none is money.
    bool wanted(const std::optional<items::Item>& item) const;
    // Whether the pet that fetches drops should fetch it: money always; nothing else while the
    // pick-up choices stand as they came.
    bool vazav_wants(const std::optional<items::Item>& item) const;
};

// Resource: the settings and whether the server's copy has arrived (`settled`).
struct Setup {
    Config config;
    bool settled = false;  // the server sent its copy; until then changes stay here
};

// The row of an item kind; arrows and bolts and kinds of no row have none.
std::optional<Row> row_of(std::uint8_t group, std::uint16_t index);
// Jewel kinds (group 12 index 15 and five of group 14).
bool jewel_kind(std::uint8_t group, std::uint16_t index);
// Whether any of `names` (white space left out, any case) is part of the item's short form,
// its name line or its built-in English name.
bool names_match(std::span<const std::string> names, const items::Item& item);

// Sets the mana-potion threshold and logs it. The server keeps the helper's settings; until
// its copy has arrived (always so while the helper is not built) the change stays here.
void set_mana_at(Setup& setup, std::uint8_t value);

}  // namespace helper
