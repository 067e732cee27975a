// Support casts of the tick: Heal before a waiting party buff, a party member healed in the
// second after the hero's own Heal, the summon's buff before the hero's own, the own buffs'
// recast rules, summoning again and the mana potion Heal needs.
#include <gtest/gtest.h>

#include "helper/support.hpp"
#include "helper_app.hpp"
#include "vocab/hud/buffs.hpp"

namespace helper_test {
namespace {

using skills::Aim;
using Cast = std::optional<std::pair<std::uint32_t, Aim>>;

class SupportCasts : public HelperApp {
protected:
    void SetUp() override {
        HelperApp::SetUp();
        app.init_resource<hud::BuffClock>();
        app.init_resource<hud::Summon>();
        knows({26, 27, 28, 30});
        setup().settled = true;  // no default buffs
        helper::Config& c = setup().config;
        c.buffs = {};
        c.heal = true;
        c.heal_at = 6;
    }
    // Rosk, a party member in view two tiles off, at `share` tenths of his life.
    void party_with_rosk(std::uint8_t share) {
        res<party::Party>().members = {party::Member{.name = "Ayla", .max_life = 100, .share = 10},
                                       party::Member{.name = "Rosk", .max_life = 200, .share = share}};
        player(0x0040, "Rosk", {102, 100});
    }
};

TEST_F(SupportCasts, HealTakesOverFromAWaitingPartyBuff) {
    setup().config.party_buff = true;
    setup().config.party_buffs = {27, 0, 0};
    party_with_rosk(10);
    run();
    tick();
    EXPECT_EQ(asked_cast(), Cast(std::pair{27u, Aim::player(0x0040)})) << "the party buff goes out first";
    EXPECT_TRUE(h().casting_support);
    res<hud::Stats>().life = 30;
    tick();
    EXPECT_EQ(asked_cast(), Cast(std::pair{26u, Aim::me()})) << "the queued buff gave way";
    EXPECT_FALSE(h().casting_support);
}

TEST_F(SupportCasts, AMemberIsHealedInTheSecondAfterTheHerosOwnHeal) {
    setup().config.party_heal = true;
    setup().config.party_heal_at = 6;
    party_with_rosk(2);
    run();
    res<hud::Stats>().life = 50;
    tick();
    EXPECT_EQ(asked_cast(), Cast(std::pair{26u, Aim::me()}));
    cast_done();
    tick();
    EXPECT_EQ(asked_cast(), Cast(std::pair{26u, Aim::player(0x0040)})) << "the hero's need waits a second";
    int runs_to_hero = 0;
    for (bool again = false; !again && runs_to_hero < 10; ++runs_to_hero) {
        cast_done();
        tick();
        again = asked_cast() == Cast(std::pair{26u, Aim::me()});
    }
    EXPECT_EQ(runs_to_hero, 4) << "a second after his Heal (runs 0.24 s apart) the hero comes first again";
}

TEST_F(SupportCasts, TheSummonGetsItsBuffBeforeTheHeroAndTheRecastWaitsTwoSeconds) {
    helper::Config& c = setup().config;
    c.heal = false;
    c.buffs = {27, 0, 0};
    c.buff_summon = true;
    res<hud::Summon>().list = {{0x0777, "Goblin"}};
    run();
    tick();
    EXPECT_EQ(asked_cast(), Cast(std::pair{27u, Aim::player(0x0777)})) << "27 is a buff aimed at a chosen player";
    const float first = h().last_cast;
    cast_done();
    int runs = 0;
    while (!(asked_cast() && asked_cast()->second == Aim::me()) && runs < 30) {
        tick();
        ++runs;
    }
    EXPECT_EQ(asked_cast(), Cast(std::pair{27u, Aim::me()}));
    EXPECT_GE(h().last_cast - first, 2.0f);
}

TEST_F(SupportCasts, SummonsAgainWhenNoneIsOut) {
    helper::Config& c = setup().config;
    c.heal = false;
    c.auto_summon = true;
    c.summon = 30;
    run();
    res<hud::Stats>().mana = 100;
    tick(9);  // the first runs come within 2 s of the start's last_cast
    EXPECT_EQ(asked_cast(), Cast(std::pair{30u, Aim::me()}));
    cast_done();
    res<hud::Summon>().list = {{0x0777, "Goblin"}};
    tick(15);
    EXPECT_FALSE(asked_cast()) << "one is out";
}

TEST(OwnDue, MissingNearItsEndOrOnTheTimer) {
    struct Case {
        bool early;
        std::uint16_t every;
        std::optional<double> started;  // none: the hero does not carry the buff
        std::optional<std::uint32_t> secs;
        std::optional<float> cast;  // the helper's own cast of it
        float now;
        std::optional<std::string_view> due;
    };
    const Case cases[] = {
        {true, 30, std::nullopt, 60, std::nullopt, 100, "missing"},
        {true, 30, 40.0, 60, std::nullopt, 97.5f, "before it runs out"},
        {true, 30, 40.0, 60, std::nullopt, 96.5f, std::nullopt},
        {true, 30, 40.0, std::nullopt, std::nullopt, 500, std::nullopt},  // no length: only when missing
        {false, 30, 40.0, 600, std::nullopt, 70, "on the timer"},
        {false, 30, 40.0, 600, std::nullopt, 69.5f, std::nullopt},
        {false, 30, 40.0, 600, 55.0f, 80, std::nullopt},  // the later of the start and the cast counts
        {false, 30, 40.0, 600, 55.0f, 85, "on the timer"},
        {false, 0, 40.0, 600, std::nullopt, 900, std::nullopt},
    };
    for (const Case& k : cases) {
        helper::Config c;
        c.recast_early = k.early;
        c.recast_every = k.every;
        helper::Helper h;
        if (k.cast) h.buff_timers[{27, helper::HERO}] = {*k.cast, 60.0f};
        hud::BuffClock clock;
        if (k.started) clock.clocks[2] = hud::BuffTime{*k.started, k.secs};  // skill 27 gives buff 2
        EXPECT_EQ(helper::own_due(c, h, &clock, 27, k.now), k.due) << k.early << " at " << k.now;
    }
    EXPECT_FALSE(helper::own_due(helper::Config{}, helper::Helper{}, nullptr, 3, 0)) << "a skill without a buff";
}

TEST_F(SupportCasts, AManaPotionPaysForHeal) {
    carry(20, 14, 4, 3);
    res<hud::Stats>().mana = 10;
    setup().config.mana_at = 0;
    run();
    drinks_rested();
    tick();
    const auto out = sent();
    EXPECT_TRUE(std::ranges::any_of(out, [](const Bytes& b) { return b.size() > 3 && b[2] == 0x26 && b[3] == 20; }));
    EXPECT_FALSE(asked_cast()) << "Heal cannot be paid yet";
}

}  // namespace
}  // namespace helper_test
