// Creature voices, player cries, weapon swings and ground sounds: which file each case plays,
// and that every draw is one step of the module's xorshift.
#include <gtest/gtest.h>

#include "audio/audio.hpp"
#include "support/digest/digest.hpp"

namespace audio {
namespace {

// Steps x in place and returns the new value, so state and output are the same number. The tests
// rely on this when they compare rng.state with a draw. From 1: the left shift by 13 gives 0x2001,
// the right shift by 17 adds nothing, and the left shift by 5 gives 0x42021.
std::uint32_t xorshift(std::uint32_t& x) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}

TEST(Rng, SeededSequenceIsTheXorshift) {
    Rng rng;
    // The state a default-built Rng must start from; any other would fail on the first pass.
    std::uint32_t x = 0x2545F491;
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(rng.next(), xorshift(x)) << i;
    rng.state = 1;
    EXPECT_EQ(rng.next(), 0x42021u);
    EXPECT_EQ(rng.next(), 0x4080601u);
}

TEST(VoiceTable, RowsAndDigest) {
    support::TableDigest d;
    // The colon and semicolon mark where model and names end, so text moved from one row to the
    // next still changes what is digested.
    for (const VoiceRow& r : VOICE_TABLE) d.text(std::to_string(r.model) + ":" + std::string(r.names) + ";");
    EXPECT_EQ(d.rows(), 73u);
    EXPECT_TRUE(d.check("f70bdb1f7e887349"));
}

TEST(Voice, OfModel) {
    // Names are positional: two idle cries, two attacks, then the death cry. The yeti below
    // repeats its one attack, and the ice monster attacks with its first idle cry.
    const Voice bull{Voice::Kind::Monster, {"mBull1", "mBull2", "mBullAttack1", "mBullAttack2", "mBullDie"}};
    const Voice ghost{Voice::Kind::Monster, {"mGhost1", "mGhost2", "mGhostAttack1", "mGhostAttack2", "mGhostDie"}};
    const Voice yeti{Voice::Kind::Monster, {"mYeti1", "mYeti2", "mYetiAttack1", "mYetiAttack1", "mYetiDie"}};
    const Voice ice{Voice::Kind::Monster,
                    {"mIceMonster1", "mIceMonster2", "mIceMonster1", "mIceMonster1", "mIceMonsterDie"}};
    struct Row {
        std::string_view model;
        std::size_t parts;
        std::optional<Voice> want;
    };
    // The number after "Monster" may have a leading zero or a plus, and the case of the word does
    // not matter. A minus, a bare plus, zero, a number too big for 32 bits or another extension
    // gives no voice. Some models are matched by name instead, and player.bmd speaks as bones only
    // when it comes with parts.
    const Row rows[] = {
        {"Monster/Monster01.bmd", 0, bull},
        {"Monster/Monster08.bmd", 0, ghost},
        {"Monster/monster+8.bmd", 0, ghost},
        {"Monster/Monster-8.bmd", 0, std::nullopt},
        {"Monster/Monster+.bmd", 0, std::nullopt},
        {"Monster/Monster0.bmd", 0, std::nullopt},
        {"Monster/Monster39.bmd", 0, std::nullopt},  // no row
        {"Monster/Monster99999999999.bmd", 0, std::nullopt},
        {"Monster/Monster01.smd", 0, std::nullopt},
        {"Monster/YetiKing.bmd", 0, yeti},
        {"Monster/GlacierColossus.bmd", 0, ice},
        {"Player/player.bmd", 2, Voice{Voice::Kind::Bones, {}}},
        {"Player/player.bmd", 0, std::nullopt},
        {"NPC/Smith01.bmd", 0, Voice{Voice::Kind::Smith, {}}},
        {"NPC/MixNpc01.bmd", 0, Voice{Voice::Kind::Mixer, {}}},
        {"NPC/ElfWizard01.bmd", 0, Voice{Voice::Kind::Harper, {}}},
    };
    for (const Row& r : rows) EXPECT_EQ(voice_of_model(r.model, r.parts), r.want) << r.model;
    // Empty names: row 15 has no idle cries, row 58 no second attack.
    auto v15 = voice_of_model("Monster/Monster15.bmd", 0);
    // Stops the test here if there is no voice, since the next lines dereference the optional.
    ASSERT_TRUE(v15);
    EXPECT_TRUE(v15->names[IDLE1].empty() && v15->names[IDLE2].empty());
    EXPECT_EQ(v15->names[ATTACK1], "mAssassinAttack1");
    auto v58 = voice_of_model("Monster/Monster58.bmd", 0);
    ASSERT_TRUE(v58);
    EXPECT_EQ(v58->names[ATTACK1], "mRedSkullAttack");
    EXPECT_TRUE(v58->names[ATTACK2].empty());
    EXPECT_EQ(v58->names[DEATH], "mRedSkullDie");
}

TEST(Voice, Remap) {
    struct Row {
        std::uint16_t kind, id, want;
    };
    // Kinds 721 to 723 map to fixed voices. For 163 the id decides: id 1 gives 1 * 40503 = 0x9E37,
    // where bit 15 is set, so the voice is 163 + 1000; id 0 gives 0 and keeps 163.
    const Row rows[] = {{721, 5, 19}, {722, 5, 23}, {723, 5, 20}, {163, 0, 163}, {163, 1, 1163}, {2, 7, 2}};
    for (const Row& r : rows) EXPECT_EQ(remap(r.kind, r.id), r.want) << r.kind;
    // The first id whose product sets bit 15 speaks with the other voice.
    std::uint16_t id = 0;
    while ((std::uint16_t(id * 40503u) & 0x8000) == 0) ++id;
    // The cast above keeps the low 16 bits of the product. The loop already stops at id 1, so 171
    // becomes 1171.
    EXPECT_EQ(remap(171, id), 1171);
}

TEST(Cries, ClassVoices) {
    net::WornSet none{};
    struct Row {
        std::uint32_t class_;
        std::uint32_t seed;
        bool dying;
        std::vector<std::string_view> want;
    };
    // Seed 1 draws 0x42021 (odd, mod 3 = 0, mod 5 = 3, mod 4 = 1).
    const Row rows[] = {
        {3, 1, true, {"Sound/pFemaleScream2.wav"}},
        {3, 1, false, {"Sound/pFemaleScream2.wav"}},
        {5, 1, true, {"Sound/pDarkDeath.wav"}},
        {5, 1, false, {"Sound/pDarkPain.wav"}},
        {1, 1, true, {"Sound/pMaleDie.wav"}},
        {2, 1, false, {"Sound/pMaleScream1.wav"}},
    };
    for (const Row& r : rows) {
        // A new generator for each row, so every case sees the same first draw whatever the rows
        // before it used.
        Rng rng{r.seed};
        EXPECT_EQ(cries(r.class_, none, rng, r.dying), r.want) << r.class_ << " " << r.dying;
    }
    // 0x42021 is 270369 = 3 * 90123; the remainder 0 is what leads to pMaleScream1 in the last
    // row.
    EXPECT_EQ(0x42021u % 3, 0u);
}

TEST(Cries, DarkLordScreamsOneTimeInFive) {
    // Find a state whose first draw is a multiple of 5: then a second draw picks the scream.
    Rng probe{1};
    // Trails one step behind the probe: when the loop ends the probe has already made the matching
    // draw, while this still holds the state that produces it.
    std::uint32_t before = probe.state;
    while (probe.next() % 5 != 0) before = probe.state;
    Rng rng{before};
    std::uint32_t x = before;
    // Mirrors the one-in-five draw, whose value is not needed again; the next step picks scream 1,
    // 2 or 3.
    xorshift(x);
    std::uint32_t n = xorshift(x) % 3 + 1;
    EXPECT_EQ(voice_of(5, rng, false), "Sound/pMaleScream" + std::to_string(n) + ".wav");
}

TEST(Cries, WolfMount) {
    net::WornSet wolf{};
    // The mount is recognised by slot 8 together with group 13 and index 37.
    wolf[8] = net::Worn{.index = 37, .group = 13};
    Rng rng{1};
    // The order counts in this comparison: the rider's death cry comes first, then the wolf's.
    EXPECT_EQ(cries(2, wolf, rng, true), (std::vector<std::string_view>{"Sound/pMaleDie.wav", "Sound/pWdeath.wav"}));
    // Not dying: one draw mod 3; on 0 one more for the pain cry. Seed 1's first draw is 0 mod 3.
    Rng hurt{1};
    std::uint32_t x = 1;
    xorshift(x);
    // The second draw from seed 1 is 0x4080601, which is odd, so the wolf's pain cry is number 2.
    std::string want = "Sound/pWpain" + std::to_string((xorshift(x) & 1) + 1) + ".wav";
    auto got = cries(2, wolf, hurt, false);
    // A hurt rider stays silent on the wolf; only the mount's cry is returned.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], want);
    // A state whose first draw is not a multiple of 3: silent.
    Rng quiet{1};
    quiet.next();
    // The state is also the last draw, so assigning a draw to st moves one step on. Here st is
    // 0x42021 and its next draw, 0x4080601, leaves 1 mod 3, so the loop ends at once.
    std::uint32_t st = quiet.state;
    while (Rng{st}.next() % 3 == 0) st = Rng{st}.next();
    Rng q{st};
    EXPECT_TRUE(cries(2, wolf, q, false).empty());
}

TEST(Swing, ByHands) {
    using W = std::optional<net::Worn>;
    // Takes the group first and the index second, the reverse of the field order in Worn.
    auto item = [](std::uint8_t g, std::uint16_t i) { return W(net::Worn{.index = i, .group = g}); };
    // Seed 1 draws an odd number: the generic swing is the second.
    struct Row {
        W right, left;
        std::string_view want;
    };
    // In group 4, indices 7 and 15 are ammunition and do not choose the sound; the weapon in the
    // other hand does. With ammunition in both hands the generic swing is left.
    const Row rows[] = {
        {std::nullopt, item(4, 0), "Sound/eBow.wav"},
        {item(4, 15), item(4, 1), "Sound/eBow.wav"},
        {item(4, 3), item(4, 7), "Sound/eCrossbow.wav"},    // arrows in the left: by the right
        {item(4, 15), item(4, 7), "Sound/eSwingWeapon2.wav"},  // bolts and arrows
        {item(0, 10), std::nullopt, "Sound/eSwingLightSword.wav"},
        {item(3, 0), std::nullopt, "Sound/eSwingLightSword.wav"},
        {item(0, 1), std::nullopt, "Sound/eSwingWeapon2.wav"},
        {std::nullopt, item(6, 1), "Sound/eSwingWeapon2.wav"},  // a shield alone
        {std::nullopt, std::nullopt, ""},
    };
    for (const Row& r : rows) {
        Rng rng{1};
        EXPECT_EQ(swing(r.right, r.left, rng), r.want);
        // The draw is made even for bows and empty hands, which do not use it, so later draws do
        // not depend on what was held.
        EXPECT_EQ(rng.state, 0x42021u) << "one draw always";
    }
}

TEST(Footsteps, GroundSounds) {
    struct Row {
        std::uint16_t map;
        std::uint8_t texture;
        bool safe;
        std::string_view want;
    };
    // On maps 0, 2 and 3 the texture decides, on map 7 the safe flag turns swimming into walking,
    // and maps not singled out fall back to soil.
    const Row rows[] = {
        {0, 0, false, "Sound/pWalk(Grass).wav"}, {3, 0, false, "Sound/pWalk(Grass).wav"},
        {3, 2, false, "Sound/pWalk(Soil).wav"},  {2, 0, false, "Sound/pWalk(Snow).wav"},
        {2, 3, false, "Sound/pWalk(Soil).wav"},
        {2, 10, false, "Sound/pWalk(Soil).wav"}, {7, 0, true, "Sound/pWalk(Soil).wav"},
        {7, 0, false, "Sound/pSwim.wav"},        {36, 5, false, "Sound/pSwim.wav"},
        {24, 0, false, "Sound/pSwim.wav"},       {29, 0, false, "Sound/pSwim.wav"},
        {30, 0, false, "Sound/pWalk(Soil).wav"}, {1, 0, false, "Sound/pWalk(Soil).wav"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ground_sound(r.map, r.texture, r.safe), r.want) << r.map << " " << int(r.texture);
}

TEST(Footsteps, StepActionsAndFalls) {
    for (std::size_t a : {15u, 25u, 33u, 36u, 37u, 143u, 144u}) EXPECT_TRUE(step_action(a)) << a;
    // Mostly the direct neighbours of the accepted actions, to catch a range that is one too wide.
    for (std::size_t a : {0u, 14u, 34u, 35u, 38u, 142u, 145u}) EXPECT_FALSE(step_action(a)) << a;
    // A foot lands when the animation passes frame 1.5 or 4.5. The mark counts if it lies after
    // the old frame and at or before the new one, so landing exactly on 1.5 sounds now and
    // starting from 1.5 does not sound again.
    EXPECT_TRUE(footfall(1.0f, 1.5f));
    EXPECT_TRUE(footfall(1.0f, 5.0f));
    EXPECT_TRUE(footfall(4.4f, 4.5f));
    EXPECT_FALSE(footfall(1.5f, 4.4f));
    EXPECT_FALSE(footfall(4.5f, 7.0f));
}

}  // namespace
}  // namespace audio
