// Look-up in the item kind table and the model files that a few kinds choose by level.
#include "items/kinds.hpp"

#include <algorithm>

#include "items/kinds_table.hpp"

namespace items {
namespace {

// Finds an item's table entry by group and number, and picks its model file. The item function
// does a binary search over the kind rows; model calls it first, so a kind absent from that table
// gets no model even if a level row exists for it. Level rows then override the kind's own model,
// with both level bounds inclusive.
struct LevelModel {
    std::uint8_t group;
    std::uint16_t number;
    std::uint8_t level_min;
    std::uint8_t level_max;
    std::string_view model;
};

// The level ranges of one kind do not overlap, so row order does not affect the result. For kind
// 14, 11, level 14 gives MagicBox03, while levels 0, 4 and 7 match no row and fall back to the
// kind's default model.
constexpr LevelModel LEVEL_MODELS[] = {
    {13, 11, 1, 1, "Item/LifestoneItem.bmd"},
    {13, 14, 1, 1, "Item/DarkLordSleeve.bmd"},
    {13, 19, 1, 1, "Item/Sword20.bmd"},
    {13, 19, 2, 2, "Item/Bow19.bmd"},
    {13, 20, 1, 3, "Item/RingOfLordEvent00.bmd"},
    {14, 9, 1, 1, "Item/Beer02.bmd"},
    {14, 11, 1, 1, "Item/MagicBox02.bmd"},
    {14, 11, 2, 2, "Item/MagicBox03.bmd"},
    {14, 11, 14, 15, "Item/MagicBox03.bmd"},
    {14, 11, 3, 3, "Item/MagicBox05.bmd"},
    {14, 11, 13, 13, "Item/MagicBox05.bmd"},
    {14, 11, 5, 5, "Item/MagicBox06.bmd"},
    {14, 11, 6, 6, "Item/MagicBox07.bmd"},
    {14, 11, 8, 12, "Item/MagicBox08.bmd"},
    {14, 21, 1, 2, "Item/EventBloodCastle03.bmd"},
    {14, 23, 1, 1, "Item/QuestItem3rd00.bmd"},
    {14, 24, 1, 1, "Item/QuestItem3rd01.bmd"},
    {14, 32, 1, 1, "Item/p03box.bmd"},
    {14, 33, 1, 1, "Item/obox02.bmd"},
    {14, 34, 1, 1, "Item/blue01.bmd"},
};

}  // namespace

std::optional<Kind> item(std::uint8_t group, std::uint16_t number) {
    const auto rows = internal::kind_rows();
    // Needs the rows sorted by group, then number, the order this comparison uses; an unsorted row
    // could be missed.
    auto it = std::lower_bound(rows.begin(), rows.end(), std::pair{group, number},
                               [](const internal::KindRow& r, std::pair<std::uint8_t, std::uint16_t> k) {
                                   return r.group < k.first || (r.group == k.first && r.number < k.second);
                               });
    // The search returns the first row not below the key, which may be a different kind or the
    // end, so equality must be checked.
    if (it == rows.end() || it->group != group || it->number != number) return std::nullopt;
    return Kind{it->model, it->width, it->height};
}

std::optional<std::string_view> model(const Item& it) {
    auto kind = item(it.group, it.number);
    if (!kind) return std::nullopt;
    for (const auto& m : LEVEL_MODELS)
        if (m.group == it.group && m.number == it.number && it.level >= m.level_min && it.level <= m.level_max)
            return m.model;
    return kind->model;
}

}  // namespace items
