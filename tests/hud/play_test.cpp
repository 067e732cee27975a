// The playing HUD's rules: the hero's numbers from events and frames, zen pick-ups matched
// with zen gains, the experience formulas, orb fill, damage number looks and layers, and
// the life memory of the target bar.
#include <gtest/gtest.h>

#include "hud/play.hpp"
#include "net/event.hpp"
#include "engine/ecs/ecs.hpp"

namespace hud {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes v lowest byte first, so 1000 becomes E8 03 00 00. The frame must already hold at + 4
// bytes; nothing here grows it or checks the offset.
void put32(Bytes& f, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) f[at + i] = std::uint8_t(v >> (8 * i));
}

// Gives a zeroed frame with its first four bytes set, so size must be at least 4. Byte 1 holds the
// length, which fits only up to 255.
Bytes frame(std::uint8_t head, std::uint8_t sub, std::size_t size, std::uint8_t header = 0xC1) {
    Bytes f(size, 0);
    f[0] = header;
    f[1] = std::uint8_t(size);
    f[2] = head;
    f[3] = sub;
    return f;
}

// [SECTION] The hero's numbers

TEST(HeroNumbers, TypedEventsSetTheirFields) {
    Stats s;
    net::Event::EnteredWorld w;
    w.name = "Hero";
    w.level = 12;
    w.class_ = 3;
    w.exp = 5000;
    w.value = 777;
    note(s, w);
    note(s, net::Event::LifeManaMax{300, 120});
    note(s, net::Event::LifeMana{250, 100});
    note(s, net::Event::Ability{11, 22});
    // This event lands in ag and max_ag. The missing first value leaves the maximum alone; in the
    // next event the all-ones second value leaves ag at 40 while the maximum becomes 90.
    note(s, net::Event::Shield{std::nullopt, 40});
    note(s, net::Event::Shield{90, 0xFFFF'FFFFu});
    note(s, net::Event::ExpGained{25});
    note(s, net::Event::Stats{{1, 2, 3, 4, 5}, 9});
    // Raises stat 1 by 4464, from 2 to 4466. That is more than the 9 points left, so they stop at
    // 0.
    note(s, net::Event::StatRaised{70000 & 0xFFFF, 1});
    note(s, net::Event::StatRaised{3, 5});  // no stat 5: only the points fall
    EXPECT_EQ(s.points, 0) << "points never fall below 0";
    // Must come after the check above, as it sets the points anew: the low 16 bits give level 51,
    // the high 16 bits give 5 points.
    note(s, net::Event::LevelUp{51u | 5u << 16});  // the level, and above it the points left
    note(s, net::Event::Money{100});  // a fall is taken too
    note(s, net::Event::Notice{"hi"});
    EXPECT_EQ(s.name, "Hero");
    EXPECT_EQ(s.class_, 3u);
    EXPECT_EQ(s.experience, 5025u);
    EXPECT_EQ(s.zen, 100u);
    EXPECT_EQ(s.life, 250u);
    EXPECT_EQ(s.max_life, 300u);
    EXPECT_EQ(s.mana, 100u);
    EXPECT_EQ(s.max_mana, 120u);
    EXPECT_EQ(s.attack_speed, 11);
    EXPECT_EQ(s.magic_speed, 22);
    EXPECT_EQ(s.ag, 40u);
    EXPECT_EQ(s.max_ag, 90u);
    EXPECT_EQ(s.stats, (std::array<std::uint16_t, 5>{1, std::uint16_t(2 + (70000 & 0xFFFF)), 3, 4, 5}));
    EXPECT_EQ(s.points, 5);
    EXPECT_EQ(s.level, 51);
}

TEST(HeroNumbers, StatRaiseSaturates) {
    Stats s;
    s.stats[0] = 65000;
    s.points = 10;
    // 65000 + 1000 is 66000, which would wrap to 464 in 16 bits; the stat stops at 65535 instead.
    // The 10 points likewise stop at 0.
    note(s, net::Event::StatRaised{1000, 0});
    EXPECT_EQ(s.stats[0], 65535);
    EXPECT_EQ(s.points, 0);
}

TEST(HeroNumbers, ShieldAndBaseStatFrames) {
    Stats s;
    Bytes info = frame(0xF3, 0x03, 90);
    put32(info, 52, 300);
    put32(info, 56, 400);
    EXPECT_TRUE(note_frame(s, info));
    EXPECT_EQ(s.sd, 300u);
    EXPECT_EQ(s.max_sd, 400u);

    Bytes hit = frame(0x11, 0, 16);
    hit[4] = 0x00;
    hit[5] = 0x82;  // object 512 with the top bit set
    put32(hit, 12, 1000);
    // The target is read low byte first: 0x8200 without its top bit is 0x0200, or 512. The 1000 at
    // offset 12 is taken from the 300 SD set above.
    EXPECT_TRUE(note_frame(s, hit));
    EXPECT_EQ(s.sd, 0u) << "a shield hit never drives SD below 0";

    Bytes stats = frame(0xF3, 0x32, 24);
    put32(stats, 4, 70000);
    put32(stats, 20, 12);
    // False does not mean the frame was ignored: the stats are taken all the same, with 70000 held
    // at 65535 rather than wrapped to 4464.
    EXPECT_FALSE(note_frame(s, stats));
    EXPECT_EQ(s.stats[0], 65535);
    EXPECT_EQ(s.stats[4], 12);

    struct Case {
        Bytes frame;
        std::uint32_t sd, max_sd;
    };
    // The maximum at offset 56 ends at byte 59, so 60 bytes are needed. One byte less and neither
    // number is taken: SD stays 0, not 1.
    Bytes short_info = frame(0xF3, 0x03, 59);
    put32(short_info, 52, 1);
    Bytes life = frame(0x26, 0xFF, 24);
    put32(life, 8, 77);
    Bytes max = frame(0x26, 0xFE, 20);
    put32(max, 8, 88);
    Bytes respawn = frame(0xF3, 0x04, 20, 0xC3);
    put32(respawn, 16, 55);
    // The cases share one Stats and build on each other, so their order matters: the second keeps
    // the maximum of 400 from the first info frame, and the third keeps the 77 from the second.
    const Case cases[] = {{short_info, 0, 400}, {life, 77, 400}, {max, 77, 88}, {respawn, 55, 88}};
    for (const Case& c : cases) {
        note_frame(s, c.frame);
        EXPECT_EQ(s.sd, c.sd);
        EXPECT_EQ(s.max_sd, c.max_sd);
    }
}

// [SECTION] Zen pick-ups

TEST(ZenPickups, AGainWaitsForItsPileAndAPileForItsGain) {
    Coins c;
    c.zen_piles[7] = {100, 100};
    c.zen_piles[8] = {100, 100};
    c.take_asked({7, 8});
    EXPECT_TRUE(c.zen(50, 1.0f, false).empty()) << "no pile gone yet: pending";
    // The hero stands 5 tiles off on both axes, which is still near enough for the vanished pile
    // to release the waiting 50.
    EXPECT_EQ(c.gone({7}, glm::ivec2(95, 105), 1.5f), (std::vector<std::uint32_t>{50}));
    EXPECT_TRUE(c.gone({8}, glm::ivec2(95, 105), 2.0f).empty()) << "no gain yet: the time waits";
    EXPECT_EQ(c.zen(20, 2.5f, false), (std::vector<std::uint32_t>{20}));

    c.zen(30, 3.0f, false);
    c.age(5.0f);
    EXPECT_TRUE(c.pending.empty()) << "two seconds later the gain is dropped";
}

TEST(ZenPickups, FarPilesUnaskedPilesAndTheAskedLimit) {
    Coins c;
    c.zen_piles[1] = {110, 100};
    c.zen_piles[2] = {100, 100};
    c.take_asked({1});
    // This gain stays pending through both checks below, so an empty result means the pile was
    // refused, not that there was no gain to match.
    c.zen(10, 0, false);
    EXPECT_TRUE(c.gone({1}, glm::ivec2(100, 100), 0).empty()) << "10 tiles away";
    EXPECT_TRUE(c.gone({2}, glm::ivec2(100, 100), 0).empty()) << "never asked for";
    EXPECT_EQ(c.zen(5, 0, true), (std::vector<std::uint32_t>{5})) << "shared zen counts at once";

    std::vector<std::uint16_t> many;
    for (std::uint16_t i = 0; i < 40; ++i) many.push_back(i);
    // With a limit of 32, ids 0 to 7 drop out and 8 to 39 stay; the 1 asked for earlier goes too.
    c.take_asked(many);
    ASSERT_EQ(c.asked.size(), 32u);
    EXPECT_EQ(c.asked.front(), 8) << "the oldest are forgotten";
}

// [SECTION] Experience and orbs

TEST(Experience, LevelSpansAndTenths) {
    EXPECT_EQ(exp_need(1), 100u);
    // Up to level 255 the need is 10 * L * L * (L + 9). Above it a second term is added from the
    // levels past 255: at 300 that is 45 * 45 * 1000 * (45 + 9).
    EXPECT_EQ(exp_need(300), 10ull * 300 * 300 * 309 + 45ull * 45 * 54000);
    EXPECT_EQ(exp_need(299), 10ull * 299 * 299 * 308 + 44ull * 44 * 53000);
    struct Case {
        std::uint64_t experience;
        std::uint16_t level;
        float tenths;
    };
    // Level 2 spans 100 to 440, so 270 is 170 of 340, or 5 tenths. Experience below the span gives
    // 0, and a full span stops at 9.999, short of a tenth step.
    const Case cases[] = {
        {50, 1, 5.0f}, {55, 1, 5.5f}, {100, 1, 9.999f}, {50, 2, 0.0f}, {0, 0, 0.0f}, {270, 2, 5.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(exp_tenths(c.experience, c.level), c.tenths, 1e-4f) << c.experience;
}

TEST(Orbs, EmptyShareFromTheTop) {
    EXPECT_EQ(orb_empty(50, 0), 0.0f) << "a maximum of 0 shows full, no division";
    EXPECT_EQ(orb_empty(150, 100), 0.0f);
    EXPECT_FLOAT_EQ(orb_empty(25, 100), 0.75f);
    EXPECT_EQ(orb_empty(0, 100), 1.0f);
}

// [SECTION] Damage numbers

TEST(DamageNumbers, HitFramesLooksAndLayers) {
    Bytes f = frame(0x11, 0xC1, 16);  // kind 1, triple (bit 7), double (bit 6)
    f[4] = 0x34;
    f[5] = 0x92;
    f[6] = 125;
    put32(f, 8, 1234);
    const auto hit = HitFrame::read(f);
    ASSERT_TRUE(hit);
    // Bytes 4 and 5 read as 0x9234, and dropping the top bit leaves 0x1234.
    EXPECT_EQ(hit->target, 0x1234);
    EXPECT_EQ(hit->kind(), 1);
    EXPECT_EQ(hit->life, 125);
    EXPECT_FALSE(HitFrame::read(frame(0x11, 0, 15)));
    EXPECT_FALSE(HitFrame::read(frame(0x11, 0, 16, 0xC3)));

    const auto layers = hit_layers(*hit);
    ASSERT_EQ(layers.size(), 4u) << "triple wins over double";
    EXPECT_EQ(layers[2].rise, 20);
    EXPECT_EQ(layers[2].grow, 10);
    EXPECT_EQ(layers[0].darken, 0.4f);

    struct Case {
        std::uint8_t flags;
        std::uint16_t target;
        std::uint32_t damage;
        glm::vec3 colour;
        float size;
        std::size_t layers;
    };
    // A plain hit is red on target 512 and orange on others. Zero damage is white on 512 and grey
    // on 40, and keeps one layer at size 15 even with the triple bit set; the same flags with 9
    // damage give four layers at size 50. In 0x46 the kind is 6 and bit 6 adds the double's
    // layers, three in all.
    const Case cases[] = {
        {0x00, 512, 10, {1, 0, 0}, 15, 1},        {0x00, 40, 10, {1, 0.6f, 0}, 15, 1},
        {0x03, 40, 10, {0, 0.6f, 1}, 50, 1},      {0x46, 40, 10, {0.7f, 0.4f, 1}, 15, 3},
        {0x09, 40, 10, {1, 1, 1}, 15, 1},         {0x80, 40, 0, {0.5f, 0.5f, 0.5f}, 15, 1}, {0x80, 40, 9, {1, 0.6f, 0}, 50, 4},
        {0x00, 512, 0, {1, 1, 1}, 15, 1},
    };
    for (const Case& c : cases) {
        HitFrame h;
        h.flags = c.flags;
        h.target = c.target;
        h.damage = c.damage;
        const Look look = hit_look(h);
        EXPECT_EQ(look.colour, c.colour) << int(c.flags);
        EXPECT_EQ(look.size, c.size) << int(c.flags);
        EXPECT_EQ(hit_layers(h).size(), c.layers) << int(c.flags);
    }
}

}  // namespace
}  // namespace hud

namespace hud {
namespace {

// The life and shield numbers stand 36 pixels apart: five-digit values must not run into each
// other, and the usual ones keep their full size.
TEST(BarNumbers, FiveDigitsStayInTheirRoom) {
    engine::ecs::World world;
    engine::ecs::internal::CommandQueue queue;
    engine::ecs::Commands commands(world, queue);
    const Sheets sheets;
    const auto span = [&](std::uint32_t value, float centre) {
        const std::vector<engine::ecs::Entity> digits = number(commands, sheets, value, centre, 462);
        // The digits are spawned through deferred commands, so the queue must be applied before
        // their Virt can be read from the world.
        queue.apply(world);
        return std::pair{world.get<Virt>(digits.front()), world.get<Virt>(digits.back())};
    };
    // The centres are 36 apart, while five digits side by side at the full width of 8.4 would take
    // 42, so they have to be set tighter than that.
    const auto [life_first, life_last] = span(65535, 183);
    const auto [shield_first, shield_last] = span(65535, 219);
    EXPECT_LT(life_last.right, shield_first.left);
    const auto [small, _] = span(120, 467);
    EXPECT_NEAR(small.right - small.left, 8.4f, 1e-4f);
    EXPECT_NEAR(small.bottom - small.top, 11.2f, 1e-4f);
}

}  // namespace
}  // namespace hud
