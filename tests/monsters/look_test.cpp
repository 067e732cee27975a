// Monster look table: numbers without a look, named bodies and parts, the event-set scale
// bonus, the gate names and the run-time choices of the clerk and the glacier colossus.
#include "monsters/look.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The list holds gaps between used numbers as well as the top of the 16-bit range, 65535. A number
// without a look gives an empty optional, so callers have to test it before use.
TEST(MonsterLook, NumbersWithoutALookGiveNone) {
    const std::vector<int> none = {42, 55, 56, 68, 104, 107, 108, 109, 110, 159, 198, 199, 201,
                                   202, 203, 210, 215, 225, 227, 228, 234, 252, 258, 276, 279,
                                   282, 284, 285, 289, 296, 303, 318, 330, 339, 1174, 1175,
                                   65535};
    for (int n : none) EXPECT_FALSE(monsters::look(static_cast<std::uint16_t>(n))) << n;
}

// One expected look. The scale is the final one that look returns, with any bonus already in it.
struct Named {
    std::uint16_t number;
    const char* name;
    const char* model;
    float scale;
};

// Names and bodies are not unique: 162, 163 and 1173 share a name but use three bodies, while 0
// and 364 share Monster01.bmd at scales 0.8 and 0.2. Neither can stand in for the number as a key.
TEST(MonsterLook, NamedRows) {
    const Named rows[] = {
        {0, "Bull Fighter", "Monster/Monster01.bmd", 0.8f},
        {14, "Skeleton Warrior", "Player/player.bmd", 0.95f},
        {145, "Death Centurion", "Monster/monster68.bmd", 1.5f},
        {162, "Zeruz Ozedar", "Monster/Monster71.bmd", 0.9f},
        {163, "Zeruz Ozedar", "Monster/Monster72.bmd", 0.9f},
        {275, "Illusion of Rirevo", "Monster/monster65.bmd", 2.0f},
        {351, "Splinter Wolf", "Monster/monster108.bmd", 0.8f},
        {364, "Zodo", "Monster/Monster01.bmd", 0.2f},
        {428, "Chief Skeleton Warrior", "Monster/Monster48.bmd", 1.1f},
        {450, "Cherry Blossom Spirit", "NPC/cherryblossom/cherry_blossom.bmd", 1.0f},
        {547, "Market Union Member Julia", "NPC/UnitedMarkedPlace_julia.bmd", 1.0f},
        {704, "Yeti King", "Monster/YetiKing.bmd", 3.5f},
        {750, "Messenger of Archangel", "NPC/BloodCastle02.bmd", 1.0f},
        {761, "Rirevo's Vigil", "Monster/RirevoVigil.bmd", 1.8f},
        {1173, "Zeruz Ozedar", "Monster/Monster73.bmd", 0.9f},
    };
    for (const auto& r : rows) {
        const auto l = monsters::look(r.number);
        // This has to be an ASSERT, since the lines below dereference the optional. The first
        // missing number therefore ends the test and later rows are not tried.
        ASSERT_TRUE(l) << r.number;
        EXPECT_EQ(l->name, r.name) << r.number;
        EXPECT_EQ(l->model, r.model) << r.number;
        EXPECT_FLOAT_EQ(l->scale, r.scale) << r.number;
    }
}

// These are final scales, not the bonus by itself. EXPECT_FLOAT_EQ allows a few units in the last
// place, so a scale reached by arithmetic still equals its literal. Row 428 repeats the 1.1 that
// NamedRows expects.
TEST(MonsterLook, EventSetScaleBonus) {
    const std::pair<std::uint16_t, float> rows[] = {
        {84, 1.1f}, {89, 1.2f}, {90, 1.15f}, {96, 1.15f}, {111, 1.24f}, {118, 1.25f},
        {119, 1.2f}, {130, 1.3f}, {131, 0.8f}, {137, 1.2f}, {138, 1.2f}, {143, 1.3f},
        {428, 1.1f}, {433, 1.2f},
    };
    for (auto [n, scale] : rows) EXPECT_FLOAT_EQ(monsters::look(n)->scale, scale) << n;
}

// The number in the name is the monster number less 151: 152 gives 1, 155 gives 4 and 158 gives 7.
TEST(MonsterLook, GatesToDiziziAreNumbered) {
    EXPECT_EQ(monsters::look(152)->name, "Gate to Dizizi 1");
    EXPECT_EQ(monsters::look(155)->name, "Gate to Dizizi 4");
    EXPECT_EQ(monsters::look(155)->model, "Skill/hellgate.bmd");
    EXPECT_EQ(monsters::look(158)->name, "Gate to Dizizi 7");
}

// Order matters as well as content. The size is asserted before an element is indexed, because
// reading wizard[4] from a shorter list would be out of range.
TEST(MonsterLook, PartsInListedOrder) {
    EXPECT_TRUE(monsters::look(0)->parts.empty());
    const auto skeleton = monsters::look(236)->parts;
    ASSERT_EQ(skeleton.size(), 1u);
    EXPECT_EQ(skeleton[0], "Skill/Skeleton02.bmd");
    const auto hermit = monsters::look(705)->parts;
    const std::vector<std::string_view> want = {"NPC/ManHead02.bmd", "NPC/ManUpper02.bmd",
                                                "NPC/ManGloves02.bmd", "NPC/ManBoots02.bmd"};
    // Copying into a vector gives both sides one type, so length, order and text are compared in a
    // single step.
    EXPECT_EQ(std::vector<std::string_view>(hermit.begin(), hermit.end()), want);
    const auto wizard = monsters::look(34)->parts;
    ASSERT_EQ(wizard.size(), 5u);
    EXPECT_EQ(wizard[0], "Player/HelmMale04.bmd");
    EXPECT_EQ(wizard[4], "Player/BootMale04.bmd");
    EXPECT_EQ(monsters::look(371)->parts.size(), 5u);
}

// An empty pick stands for an unset variable, which is not the same input as a variable set to "".
struct ClerkCase {
    std::optional<std::string_view> pick;
    bool have_file;
    const char* model;
    float scale;
};

// An exact name wins whether or not the clerk file exists: "trader" with the file present still
// gives the trader at 0.9. Other values, including "" and the capitalised "Supplier", count as no
// pick, and have_file then decides between MarketClerk.bmd at 1.0 and NpcSenatus.bmd at 1.1.
TEST(MonsterLook, ClerkChoice) {
    const ClerkCase rows[] = {
        {"supplier", false, "NPC/npcpharmercy1.bmd", 1.0f},
        {"trader", true, "NPC/DeviasTrader01.bmd", 0.9f},
        {"senior", true, "NPC/NpcSenatus.bmd", 1.1f},
        {"Supplier", true, "NPC/MarketClerk.bmd", 1.0f},  // case-sensitive
        {"Supplier", false, "NPC/NpcSenatus.bmd", 1.1f},
        {std::nullopt, true, "NPC/MarketClerk.bmd", 1.0f},
        {std::nullopt, false, "NPC/NpcSenatus.bmd", 1.1f},
        {"", false, "NPC/NpcSenatus.bmd", 1.1f},
    };
    for (const auto& r : rows) {
        // clerk_from takes the pick and the file test as arguments, so all rows can run in one
        // process. Going through clerk_look would not work here, as it keeps the first choice it
        // reads from the environment.
        const auto l = monsters::internal::clerk_from(r.pick, r.have_file);
        EXPECT_EQ(l.name, "Market Clerk");
        EXPECT_EQ(l.model, r.model) << r.pick.value_or("(unset)");
        EXPECT_FLOAT_EQ(l.scale, r.scale);
        EXPECT_TRUE(l.parts.empty());
    }
}

// Both outcomes are tested through glacier_from. The body of 706 is compared with glacier_model()
// and not with a literal, because it depends on the data folder of the machine; name and scale are
// fixed.
TEST(MonsterLook, GlacierChoice) {
    EXPECT_EQ(monsters::internal::glacier_from(true), "Monster/GlacierGiant.bmd");
    EXPECT_EQ(monsters::internal::glacier_from(false), "Monster/GlacierColossus.bmd");
    const auto l = monsters::look(706);
    EXPECT_EQ(l->name, "Glacier Colossus");
    EXPECT_EQ(l->model, monsters::glacier_model());
    EXPECT_FLOAT_EQ(l->scale, 3.0f);
}

}  // namespace
