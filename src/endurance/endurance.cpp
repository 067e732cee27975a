// Full durability and the worn-gear warning's icons, colours, summary and tooltip.
#include "endurance/endurance.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "vocab/inventory/inventory.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/hud/layout.hpp"
#include "items/item_info/info.hpp"

namespace endurance {

namespace {

// Works out an item's full durability from its kind, level and bonuses, and compares the current
// durability with it to choose a warning colour. The icons function walks the worn slots through
// both steps and lays the results out as a list of pictures. The summary, hit tests and wiki
// square all read that list, so position and tint order set there decide what the pointer finds.
// Nothing is kept between calls.
struct NoBonus {
    std::uint8_t group;
    std::uint16_t number;
};
// Kinds that never get the excellent bonus.
constexpr NoBonus NO_BONUS[] = {
    {0, 19}, {2, 13}, {4, 18}, {5, 10}, {5, 36}, {12, 3}, {12, 4}, {12, 5}, {12, 6}, {12, 36}, {12, 37},
    {12, 38}, {12, 39}, {12, 40}, {12, 42}, {12, 43}, {12, 49}, {12, 50}, {13, 30},
};
static_assert(std::size(NO_BONUS) == 19);

bool no_bonus(const items::Item& it) {
    return std::ranges::any_of(NO_BONUS, [&](const NoBonus& k) { return k.group == it.group && k.number == it.number; });
}

// Durability added by level steps 1 to `level`.
std::uint32_t steps(std::uint32_t level) {
    // Steps 1 to 4 add 1 each, 5 to 9 add 2, 10 to 14 add 3 to 7, and later ones 8. Level 9 gives
    // 4 + 10 = 14, level 10 gives 17 and level 15 gives 14 + 25 + 8 = 47.
    std::uint32_t d = 0;
    for (std::uint32_t l = 1; l <= level; ++l) d += l <= 4 ? 1 : l <= 9 ? 2 : l <= 14 ? l - 7 : 8;
    return d;
}

// Indexed by worn slot. The empty name belongs to slot 8, which icons skips, and slots 10 and 11
// share one picture.
constexpr std::string_view PICTURES[12] = {"weapon", "shield", "cap", "upper", "lower", "gloves",
                                           "boots",  "wing",   "",    "necklace", "ring", "ring"};

}  // namespace

std::uint16_t max_of(const items::Item& it) {
    const auto def = item_info::info(it.group, it.number);
    if (!def) return 0;
    std::uint32_t base = def->durability;
    if (it.group == 5 && def->magic_durability != 0) base = def->magic_durability;
    // Other kinds keep their level out of the sum, since steps(0) is 0.
    const bool counts = it.group <= 12 || (it.group == 13 && it.number <= 50);
    std::uint32_t d = std::min<std::uint32_t>(base + steps(counts ? it.level : 0), 255);
    // The two bonuses do not add up: an ancient item gets 20 even when it also has excellent bits.
    // A base of 50 at level 9 gives 64, or 84 when ancient.
    if (it.ancient != 0) d += 20;
    else if ((it.excellent & 0x3F) != 0 && !no_bonus(it)) d += 15;
    return std::uint16_t(std::min<std::uint32_t>(d, 255));
}

std::optional<std::uint32_t> tint_of(std::uint8_t d, std::uint16_t m) {
    // The half is a whole-number division: with a full value of 45 the warning starts at 22, not
    // 23. A full value of 0 never warns, which also covers kinds without a definition.
    if (m == 0 || d > m / 2) return std::nullopt;
    if (d == 0) return 0x80FF0000u;
    // The tests run from worst to best, so the first match wins. Of 100, 1 to 20 falls here, 21 to
    // 30 in the next band and 31 to 50 in the last.
    if (float(d) <= float(m) * 0.2f) return 0x80FF3300u;
    if (float(d) <= float(m) * 0.3f) return 0x80FF8000u;
    return 0x80FFFF00u;
}

std::vector<Icon> icons(const inventory::Inventory& inv, float edge) {
    std::vector<Icon> out;
    // Places fill downward, then leftward: with an edge of 640 the first three pictures stand at
    // (615, 140), (615, 165) and (590, 140).
    float x = edge - 25, y = 140;
    bool down = true;  // the next advance moves down a row
    std::optional<std::size_t> ring;
    for (std::uint8_t slot = 0; slot < 12; ++slot) {
        const auto it = inv.items.find(slot);
        if (it == inv.items.end() || slot == 8) continue;
        const items::Item& item = it->second;
        // These exceptions are left out before any picture is made, so they leave no gap in the
        // grid.
        if (slot == 0 && item.group == 4 && item.number == 15) continue;
        if (slot == 1 && item.group == 4 && item.number == 7) continue;
        if (slot >= 10 && item.group == 13 && item.number == 20 && (item.level == 1 || item.level == 2)) continue;
        const auto colour = tint_of(item.durability, max_of(item));
        if (!colour) continue;
        // When slot 10 already warns, slot 11 only adds its right half to that picture. Alone, it
        // gets a picture of its own with just the right half tinted.
        if (slot == 11 && ring) {
            out[*ring].tints.push_back({2, slot, *colour});
            continue;
        }
        const std::uint8_t kind = slot == 10 ? 1 : slot == 11 ? 2 : 0;
        out.push_back({{{kind, slot, *colour}}, PICTURES[slot], {x, y}});
        if (slot == 10) ring = out.size() - 1;  // the last picture: no advance needed
        else {
            if (down) y = 165;
            else x -= 25, y = 140;
            down = !down;
        }
    }
    return out;
}

std::string summary(const std::vector<Icon>& icons) {
    std::string s;
    for (const Icon& i : icons)
        for (const Tint& t : i.tints) {
            if (!s.empty()) s += ' ';
            s += fmt::format("{}:{:08X}", t.slot, t.colour);
        }
    return s;
}

std::optional<std::uint8_t> hovered(const std::vector<Icon>& icons, float px, float py) {
    for (const Icon& i : icons) {
        const auto [x, y] = i.position;
        // The bounds are half open, so the two ring halves meet at x + 11.5 without sharing a
        // point. An untinted half finds nothing.
        if (py < y || py >= y + 23) continue;
        for (const Tint& t : i.tints) {
            const float lo = t.kind == 2 ? x + 11.5f : x, hi = t.kind == 1 ? x + 11.5f : x + 23;
            if (px >= lo && px < hi) return t.slot;
        }
    }
    return std::nullopt;
}

std::pair<std::string, std::uint8_t> tip(const items::Item& item) {
    const std::uint16_t m = max_of(item);
    const std::uint8_t d = item.durability;
    const auto def = item_info::info(item.group, item.number);
    const std::string_view name = def ? def->name : std::string_view{};
    const std::uint8_t g = d == 0 ? 0 : float(d) <= float(m) * 0.2f ? 83 : float(d) <= float(m) * 0.3f ? 168 : 255;
    return {fmt::format("{} ({}/{})", name, d, m), g};
}

std::optional<std::size_t> icon_at(const std::vector<Icon>& icons, float px, float py) {
    for (std::size_t i = 0; i < icons.size(); ++i) {
        const auto [x, y] = icons[i].position;
        // The whole square counts here, tinted or not, so the bare half of a ring picture finds an
        // icon although hovered returns no slot.
        if (px >= x && px <= x + 23 && py >= y && py <= y + 23) return i;
    }
    return std::nullopt;
}

std::array<float, 2> tip_place(float x, float y, float width, float edge) {
    // With x 600, a width of 100 and an edge of 640, the centre moves to 590 and the box ends
    // exactly at 640.
    return {std::min(x, edge - width / 2), y - 10};
}

}  // namespace endurance
