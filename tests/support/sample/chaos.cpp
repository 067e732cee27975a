// The sample's chaos machine: its recipe file (a weapon blessing and a jewel fusion at the
// goblin's first machine, a wings mix at his second), the mix button's picture and the
// sample's own wording of the machine's numbered texts.
#include <fmt/format.h>

#include "support/formats/mix.hpp"
#include "support/sample/internal.hpp"

namespace sample::internal {

namespace {

constexpr std::uint16_t code(std::uint16_t group, std::uint16_t index) { return std::uint16_t(group * 512 + index); }

std::vector<std::vector<tf::MixRecipe>> recipes() {
    tf::MixRecipe bless;
    bless.kind = 1;
    bless.names = {3650, 0, 0};
    bless.descriptions = {3652, 0, 0};
    bless.advice = {3653, 0, 0};
    bless.width = 1, bless.height = 3;
    bless.zen = 100'000;
    bless.tokens = {{0, 40.0f}, {1, 0.0f}, {64, 0.0f}};
    bless.max_rate = 80;
    bless.sources = {{.code_lo = code(0, 0), .code_hi = code(5, 511), .level_lo = 4, .level_hi = 15, .count_lo = 1, .count_hi = 1},
                     {.code_lo = code(14, 13), .code_hi = code(14, 13), .count_lo = 1, .count_hi = 3}};
    tf::MixRecipe fusion;
    fusion.kind = 2;
    fusion.names = {3651, 0, 0};
    fusion.advice = {3654, 0, 0};
    fusion.zen_letter = 'B';
    fusion.zen = 1000;
    fusion.tokens = {{7, 0}, {5, 0}, {33, 0}, {4, 0}, {0, 20000.0f}, {6, 0}};
    fusion.sources = {{.code_lo = code(14, 13), .code_hi = code(14, 13), .count_lo = 2, .count_hi = 10},
                      {.code_lo = code(14, 14), .code_hi = code(14, 14), .count_lo = 0, .count_hi = 10}};
    tf::MixRecipe wings;
    wings.kind = 3;
    wings.names = {3655, 0, 0};
    wings.advice = {3656, 0, 0};
    wings.width = 3, wings.height = 2;
    wings.zen = 500'000;
    wings.sources = {{.code_lo = code(12, 0), .code_hi = code(12, 2), .count_lo = 1, .count_hi = 1},
                     {.code_lo = code(12, 15), .code_hi = code(12, 15), .count_lo = 1, .count_hi = 1}};
    return {{bless, fusion}, {wings}};
}

}  // namespace

void chaos_pictures(Sink& out) {
    out.put("Data/Interface/newui_Bt_mix.OZT", tf::ozt(buttons(44, 35, 2, {150, 60, 170})));
    out.put("Data/Local/mix.bmd", tf::mix_groups(recipes()));
}

std::vector<test_texts::Record> chaos_texts() {
    return {{238, "Cost: %d zen"},
            {539, "Mix these items?"},
            {580, "These items make no %s."},
            {581, "Make room in the bag first."},
            {583, "Chaos Machine"},
            {584, "%s success rate: %d%%"},
            {591, "Chaos Mix"},
            {594, "The mix failed."},
            {595, "The mix succeeded!"},
            {596, "Not enough zen for this mix."},
            {601, "No recipe matches these items."},
            {620, "Excellent"},
            {649, "The machine is busy."},
            {689, "That item cannot be mixed."},
            {734, "Devaz Ododov"},
            {735, "Chaos Machine"},
            {736, "Wings Mix"},
            {870, "Old wings and a Jewel of Chaos"},
            {871, "make new ones."},
            {872, "Put items in my machine"},
            {873, "and try your luck."},
            {1089, "Ancient"},
            {1202, "Your pet looks tired."},
            {1203, "Welcome, %s."},
            {1204, "Heal my pet"},
            {1205, "Pet Mix"},
            {1208, "The pet mix failed."},
            {1212, "Pet Mix"},
            {1213, "No %s recipe"},
            {1227, "Pet Trainer"},
            {1550, "Harmony"},
            {1554, "Repair it?"},  // shared by the pet trainer and the castle's Senior
            {1622, "Cost: %s zen (%s zen before tax)"},
            {1636, "Cost: %s zen (%s zen and more)"},
            // Not the three kinds the full game lists here (the sample hides two of them, and the
            // goblin makes none): what his first machine does with the bag's blade and jewel.
            {1680, "Weapon Blessing: a weapon +4 or more and a Jewel of Bless."},
            {2193, "Special Mix"},
            {2194, "Special recipes"},
            {2334, "Recipe: %s"},
            {2335, "Level-380 item"},
            {2336, "Accessory"},
            {2337, "Weapon"},  // any kind of groups 0 to 5: blades, axes, maces, spears, bows, staffs
            {2338, "Armour piece"},
            {2339, "First wings"},
            {2340, "Chaos weapon"},
            {2341, "or more"},
            {2342, "or less"},
            {2343, "Option"},
            {2344, "any number"},
            {2345, "pieces"},
            {2346, "Put the items to mix in the box."},
            {2347, "Level %d is needed for %s."},
            {3650, "Weapon Blessing"},
            {3651, "Jewel Fusion"},
            {3652, "The weapon rises one level; on failure it is lost."},
            {3653, "A weapon of +4 or more and one to three Jewels of Bless."},
            {3654, "Two to ten Jewels of Bless, Jewels of Soul if you like."},
            {3655, "Wings Renewal"},
            {3656, "First wings and a Jewel of Chaos."}};
}

}  // namespace sample::internal
