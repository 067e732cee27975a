// The settings and their 257-byte server block: the defaults, every stored field written where
// the layout puts it and read back with the reader's clamps, the older row byte, short and
// hostile blocks, names cut whole, the exclusive groups, the cost rate and the mana threshold.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "engine/base/text.hpp"
#include "net/net.hpp"
#include "support/digest/digest.hpp"
#include "support/sandbox/log_capture.hpp"
#include "vocab/helper/setup.hpp"

namespace {

using helper::Config;
using helper::Gear;
using Block = std::array<std::uint8_t, 257>;

// Lets the tests pass a whole block by name; the tests of short blocks call Config::load with a
// span themselves.
Config loaded(const Block& b) { return Config::load(b); }

// Every stored field away from its default, each with a value of its own.
Config busy() {
    Config c;
    c.names = {"Jewel of Bless", "Zen"};
    // A gear row is on, skill, luck, option, then level. The values keep to what the block can
    // store: the last three rows have no skill, and the last has no luck or level either, or the
    // round trip would not come back equal.
    c.gear = {Gear{true, true, true, true, 7}, Gear{true, false, true, true, 9}, Gear{true, false, true, true, 11},
              Gear{true, false, false, true, 0}};
    c.home_after = 300;
    c.skills = {9, 12, 14};
    // The first slot has no interval in the layout, which holds only the second at byte 9 and the
    // third at byte 13, so its value stays 0.
    c.every = {0, 20, 40};
    c.buffs = {16, 27, 28};
    c.recast_every = 90;
    c.party_buffs = {48, 64, 77};
    c.summon = 30;
    c.home = false;
    // Follow is on in these settings, so roam and home are off: loading keeps one movement mode at
    // most, and a second one would be lost on the way back.
    c.roam = false;
    c.potion = false;
    c.heal = false;
    c.delay = {false, true, false};
    c.cond = {false, false, true};
    c.cond_attacked = {false, true, true};
    c.combo = true;
    c.swing = false;
    c.recast_early = false;
    c.spare = true;
    c.party_heal = true;
    c.party_buff = true;
    c.ee = true;
    c.repair = true;
    c.pick_all = true;
    c.jewel = false, c.set = false, c.zen = false, c.exc = false, c.extra = true;
    c.buff_summon = false;
    c.auto_summon = true;
    c.follow = true;
    c.raven = true;
    c.hunt_range = 3;
    c.roam_size = 4;
    c.potion_at = 2;
    c.mana_at = 7;
    c.heal_at = 5;
    c.near = {0, 1, 2};
    c.party_heal_at = 8;
    c.pick_range = 5;
    c.stack = 7;
    c.raven_mode = 2;
    return c;
}

// Puts every default in the digest under its field's name. A new field of Config is covered only
// once it has a row here, and then both the row count and the digest change.
TEST(Settings, DefaultsAreTheTablesRows) {
    const Config c;
    support::TableDigest d;
    // Sums one property over the gear rows: for a flag it counts the rows that have it, and for
    // the level it adds the levels up.
    const auto on = [&](auto pick) {
        return std::accumulate(c.gear.begin(), c.gear.end(), 0, [&](int n, const Gear& g) { return n + int(pick(g)); });
    };
    // Only the number of names goes in, not their text.
    d.row("names", c.names.size());
    d.row("gear", std::array{on([](const Gear& g) { return g.on; }), on([](const Gear& g) { return g.skill; }),
                             on([](const Gear& g) { return g.luck; }), on([](const Gear& g) { return g.option; }),
                             on([](const Gear& g) { return g.level; })});
    d.row("home_after", c.home_after);
    d.row("skills", c.skills);
    d.row("every", c.every);
    d.row("buffs", c.buffs);
    d.row("recast_every", c.recast_every);
    d.row("party_buffs", c.party_buffs);
    d.row("summon", c.summon);
    for (auto [name, v] : {std::pair{"home", c.home}, {"roam", c.roam}, {"potion", c.potion}, {"heal", c.heal}})
        d.row(name, v);
    d.row("delay", c.delay);
    d.row("cond", c.cond);
    d.row("cond_attacked", c.cond_attacked);
    for (auto [name, v] :
         {std::pair{"combo", c.combo}, {"swing", c.swing}, {"recast_early", c.recast_early}, {"spare", c.spare},
          {"party_heal", c.party_heal}, {"party_buff", c.party_buff}, {"ee", c.ee}, {"repair", c.repair},
          {"pick_all", c.pick_all}, {"jewel", c.jewel}, {"set", c.set}, {"zen", c.zen}, {"exc", c.exc}, {"extra", c.extra},
          {"buff_summon", c.buff_summon}, {"auto_summon", c.auto_summon}, {"follow", c.follow}, {"gather", c.gather},
          {"raven", c.raven}})
        d.row(name, v);
    for (auto [name, v] : {std::pair{"hunt_range", c.hunt_range}, {"roam_size", c.roam_size}, {"potion_at", c.potion_at},
                           {"mana_at", c.mana_at}, {"heal_at", c.heal_at}})
        d.row(name, v);
    d.row("near", c.near);
    for (auto [name, v] : {std::pair{"party_heal_at", c.party_heal_at}, {"pick_range", c.pick_range}, {"stack", c.stack},
                           {"raven_mode", c.raven_mode}})
        d.row(name, v);
    EXPECT_EQ(d.rows(), 45u);
    EXPECT_TRUE(d.check("87be3407d4ddacab"));
}

// The table lists just the bytes that are not zero, and whole blocks are compared, so a stray bit
// anywhere else fails as well. Byte 2 shows the packing: 0x86 is hunt range 6 in the low half and
// pick range 8 in the high half.
TEST(Block, TheDefaultsSaveToTheirBytesAndLoadBack) {
    const Block b = Config{}.save(false);
    Block want{};
    for (auto [at, v] : std::initializer_list<std::pair<std::size_t, std::uint8_t>>{
             {1, 0x78}, {2, 0x86}, {3, 0x0A}, {9, 0x0A}, {13, 0x05}, {15, 0x1E}, {23, 0x64}, {24, 0x66}, {25, 0x13},
             {26, 0x04}, {27, 0x80}, {29, 0x08}, {38, 0x02}, {39, 0x05}, {40, 0x04}, {249, 0x01}})
        want[at] = v;
    EXPECT_EQ(b, want);
    // The defaults must survive a round trip, so none of them may lie outside the reader's clamps
    // or break an exclusive group.
    EXPECT_EQ(loaded(b), Config{});
}

// Where each stored field lands, read off the layout for busy().
TEST(Block, EveryStoredFieldLandsWhereTheLayoutPutsIt) {
    // The argument tells save that the basic skill is an area skill. Numbers wider than a byte are
    // stored low byte first: 300 is 0x012C, so byte 3 holds 0x2C and byte 4 holds 0x01. Byte 40
    // holds the mana level plus one, 8 for level 7. Name slots are 15 bytes apart from byte 65,
    // with 14 bytes of text and a zero, so "Jewel of Bless" just fits and "Zen" begins at 80.
    const Block b = busy().save(true);
    const std::initializer_list<std::pair<std::size_t, std::uint8_t>> want = {
        {0, 0x00},
        {1, 0x80},                // extra only
        {2, 0x53},                // hunt 3, pick 5
        {3, 0x2C}, {4, 0x01},     // home after 300
        {5, 9}, {7, 12}, {9, 20}, {11, 14}, {13, 40}, {15, 90},
        {17, 16}, {19, 27}, {21, 28},
        {23, 0x52},               // potion 2, heal 5
        {24, 0x58},               // party heal 8, heal 5 again
        {25, 0xE0},               // combo, spare, party heal
        {26, 0x6B},               // party buff, raven, delay 1, condition attacked 1, near 1
        {27, 0x76},               // condition 2, attacked 2, near 2 (two bits), repair, pick all
        {28, 2},
        {29, 0x00},               // no plain swing
        {30, 48}, {32, 64}, {34, 77},
        {36, 0x3D},               // EE, swing off, summon buff off, resummon, follow
        {37, 30}, {38, 4}, {39, 7}, {40, 8},
        {65, 'J'}, {78, 's'}, {79, 0}, {80, 'Z'},
        {245, 0},
        {246, 0x97},              // levels 7 and 9
        {247, 0xFB},              // level 11, every row on
        {248, 0xFF},
        {249, 1},
    };
    // The values are cast to int because a failed check would otherwise print bytes as characters.
    for (auto [at, v] : want) EXPECT_EQ(int(b[at]), int(v)) << "byte " << at;
    // These bytes lie at the edges of the stretches no field uses, so a field written one place
    // off would show here.
    for (std::size_t at : {41u, 64u, 250u, 256u}) EXPECT_EQ(b[at], 0) << "byte " << at;

    // The expected result starts from the same settings, so a field that was saved to the wrong
    // place or never read comes back different.
    Config back = busy();
    // The block keeps no skill flag for the last three rows, and no luck or level for the last.
    back.gear[1].skill = back.gear[2].skill = false;
    back.gear[3] = Gear{true, false, false, true, 0};
    // Follow wins over the return home the block also carries; pick all keeps the others' bits.
    EXPECT_EQ(loaded(b), back);
}

// The member pointer lets one loop check different fields, each case starting from a fresh default
// block with a single byte changed. Two fields may share that byte: 0x0F in byte 2 is hunt range
// 15, cut to 6, while 0xF0 is pick range 15, cut to 8.
TEST(Block, TheReaderClampsWhatItReads) {
    struct Case {
        std::size_t at;
        std::uint8_t byte;
        std::uint8_t Config::*field;
        std::uint8_t want;
    };
    // Zero is not always the lowest value. For the roam size, the stack and the mana level it
    // reads as the default, 2, 5 and 3, while a stack byte of 1 is raised to 2. The mana byte is
    // the level plus one, so 1 is level 0 and 11 is level 10, and larger bytes stop at 10. The
    // potion level uses its whole half byte, so 15 stays.
    const Case cases[] = {
        {2, 0x0F, &Config::hunt_range, 6}, {2, 0x00, &Config::pick_range, 1}, {2, 0xF0, &Config::pick_range, 8},
        {23, 0x0F, &Config::potion_at, 15}, {28, 7, &Config::raven_mode, 3},  {38, 0, &Config::roam_size, 2},
        {38, 9, &Config::roam_size, 5},     {39, 0, &Config::stack, 5},        {39, 1, &Config::stack, 2},
        {39, 9, &Config::stack, 8},         {40, 0, &Config::mana_at, 3},      {40, 200, &Config::mana_at, 10},
        {40, 11, &Config::mana_at, 10},     {40, 1, &Config::mana_at, 0},
    };
    for (const Case& c : cases) {
        Block b = Config{}.save(false);
        b[c.at] = c.byte;
        EXPECT_EQ(int(loaded(b).*c.field), int(c.want)) << "byte " << c.at << " = " << int(c.byte);
    }
    Block b = Config{}.save(false);
    // The three skill slots are not evenly spaced: bytes 5 and 7, then 11. Number 66 is turned
    // into 60 in each of them.
    b[5] = 66, b[7] = 66, b[11] = 66;
    EXPECT_EQ(loaded(b).skills, (std::array<std::uint16_t, 3>{60, 60, 60})) << "the old number of the skill";
    Config full;
    // The top level, 10, must be stored as 11; stored without the added one, it would load as 9.
    full.mana_at = 10;
    EXPECT_EQ(full.save(false)[40], 11);
}

// The top two bits of byte 27 hold the pick choice as a pair: 0x40 means pick all, and the
// defaults save 0x80. Zero is written by neither, which is how the reader can tell an older block
// and leave every single choice off.
TEST(Block, PickAllAndTheOlderBlocksWithoutIt) {
    Config all;
    all.pick_all = true;
    const Block b = all.save(false);
    EXPECT_EQ(b[27] & 0xC0, 0x40);
    Block old = Config{}.save(false);
    old[27] &= 0x3F;
    const Config c = loaded(old);
    EXPECT_FALSE(c.jewel || c.set || c.zen || c.exc || c.extra) << "a block from before the pair chose nothing";
}

TEST(Block, LoadingSettlesTheExclusiveGroupsAndTheHealBuff) {
    // Gather depends on what save is told, not only on the setting: without an area basic skill it
    // is not kept. With one it also turns off the return home, which is on by default.
    Config gather;
    gather.gather = true;
    EXPECT_FALSE(loaded(gather.save(false)).gather) << "gather is kept only with an area basic skill";
    EXPECT_TRUE(loaded(gather.save(true)).gather);
    EXPECT_FALSE(loaded(gather.save(true)).home) << "gather wins over the return home";

    Block b = Config{}.save(false);
    b[36] |= 0x22;  // roam and follow
    // Roam, follow and the default return home are all on in this block. Follow wins and the other
    // two are dropped, so just one movement mode is left.
    const Config both = loaded(b);
    EXPECT_TRUE(both.follow);
    EXPECT_FALSE(both.roam || both.home);

    b = Config{}.save(false);
    // Delay and condition exclude each other within a slot, and when a block carries both the
    // delay is kept.
    b[26] |= 0x18;  // delay and condition of slot 1
    EXPECT_TRUE(loaded(b).delay[1]);
    EXPECT_FALSE(loaded(b).cond[1]);

    Config heal;
    heal.heal = false;
    // Skill 26 among the buffs becomes the heal setting: loading clears its slot and turns heal
    // on, although the block says heal is off. Only the first one is taken, so the 26 in the last
    // slot stays.
    heal.buffs = {26, 27, 26};
    EXPECT_EQ(loaded(heal.save(false)).buffs, (std::array<std::uint16_t, 3>{0, 27, 26}));
    EXPECT_TRUE(loaded(heal.save(false)).heal);
}

TEST(Block, NamesAreCutWholeAndReadWithReplacement) {
    Config c;
    // Thirteen names are one more than the block has slots for, and the last is dropped: index 11,
    // "item11", is the final name to come back.
    for (int i = 0; i < 13; ++i) c.names.push_back("item" + std::to_string(i));
    c.names[1] = "abcdefghijklmnopqrst";  // 20 bytes
    // One byte for the a and two for each é: six of them end at byte 13, and a seventh would need
    // bytes 14 and 15. The cut therefore gives up the 14th byte and does not leave half a
    // character behind.
    c.names[3] = "aéééééééé";               // 17 bytes; byte 14 is the first half of the seventh é
    const Config back = loaded(c.save(false));
    ASSERT_EQ(back.names.size(), 12u) << "the block keeps 12";
    EXPECT_EQ(back.names[1], "abcdefghijklmn");
    EXPECT_EQ(back.names[3], "aéééééé") << "cut before the character the 14th byte would split";
    for (const std::string& n : back.names) EXPECT_TRUE(text::is_utf8(n)) << n;
    EXPECT_EQ(back.names[11], "item11");

    Block b = Config{}.save(false);
    b[65] = 'a', b[66] = 0xFF, b[67] = 'b';  // not UTF-8
    b[80] = 0;                               // an empty slot is skipped
    b[95] = 'z';
    const Config odd = loaded(b);
    // The bad byte becomes the three bytes of U+FFFD, and the name after the empty slot moves up
    // to index 1. The literal is written in two pieces because a b right after \xBD would be read
    // as another hex digit.
    EXPECT_EQ(odd.names, (std::vector<std::string>{"a\xEF\xBF\xBD" "b", "z"}));
}

TEST(Block, TheOlderRowByteAndShortBlocks) {
    Block b = Config{}.save(false);
    // Byte 249 marks which form the gear rows are in. With it at zero the reader uses the single
    // byte 245 and ignores the newer row bytes, so the rows come from the value set next.
    b[249] = 0;
    b[245] = 0x55;  // level 5, bit 4 and bit 6
    Config c = loaded(b);
    EXPECT_EQ(c.gear[0], (Gear{true, true, false, false, 5}));
    EXPECT_EQ(c.gear[1], Gear{});
    EXPECT_EQ(c.gear[2], Gear{});
    EXPECT_EQ(c.gear[3], Gear{});
    // The low four bits are the level, 0x20 is luck and 0x40 switches the rows on. Bit 0x10
    // chooses which rows: set, as in 0x55, it gives only the first row; clear, as in 0x65, it
    // gives the second and third.
    b[245] = 0x65;  // level 5, luck, bit 6, bit 4 clear
    c = loaded(b);
    EXPECT_EQ(c.gear[1], (Gear{true, false, true, false, 5}));
    EXPECT_EQ(c.gear[2], (Gear{true, false, true, false, 5}));
    b[245] = 0x25;  // bit 6 clear: no rows
    EXPECT_EQ(loaded(b).gear[0], Gear{});

    // A frame of 249 bytes: the block ends before its row bytes.
    Config rows;
    rows.gear[0] = Gear{true, false, false, false, 3};
    const Block full = rows.save(false);
    // The first 245 bytes are numbers 0 to 244, so neither the older row byte nor the newer ones
    // are there. Fields before them still load, such as the hunt range of 6.
    const Config cut = Config::load(std::span(full).first(245));
    EXPECT_EQ(cut.gear[0], Gear{}) << "no row bytes, no rows";
    EXPECT_EQ(cut.hunt_range, 6);
    // With 250 bytes the mark at 249 is just included, and the rows load as they would from the
    // whole block.
    EXPECT_EQ(Config::load(std::span(full).first(250)).gear[0], rows.gear[0]) << "the newer mark is at 249";
    EXPECT_EQ(Config::load({}).pick_range, 1) << "an empty block reads as zeros with the reader's clamps";
}

// Whatever the server sends, the settings stay within their ranges.
TEST(Block, AnyBytesLoadWithinTheRanges) {
    // The seed is fixed, so every run tries the same bytes and a failure can be repeated.
    std::uint32_t seed = 0x9E3779B9u;
    // Lengths go up in sevens, so the block ends at many different places, in the middle of fields
    // as well as between them. Each length is tried with three kinds of content.
    for (std::size_t n = 0; n <= 257; n += 7)
        for (int fill = 0; fill < 3; ++fill) {
            std::vector<std::uint8_t> b(n);
            for (auto& x : b) {
                seed = seed * 1664525u + 1013904223u;
                // The first fill sets every bit, which drives each field to its largest value. The
                // second is arbitrary bytes, taken from the top of the seed. The third sets the
                // high bit of every byte, so the names hold no plain ASCII and the repair to UTF-8
                // has work to do.
                x = fill == 0 ? 0xFF : fill == 1 ? std::uint8_t(seed >> 24) : std::uint8_t(0x80 | (seed >> 25));
            }
            const Config c = Config::load(b);
            EXPECT_LE(c.hunt_range, 6);
            EXPECT_TRUE(c.pick_range >= 1 && c.pick_range <= 8);
            EXPECT_TRUE(c.roam_size >= 1 && c.roam_size <= 5);
            EXPECT_TRUE(c.stack >= 2 && c.stack <= 8);
            EXPECT_LE(c.mana_at, 10);
            EXPECT_LE(c.raven_mode, 3);
            EXPECT_LE(c.near[2], 3);
            EXPECT_LE(c.names.size(), 12u);
            for (const std::string& name : c.names) EXPECT_TRUE(text::is_utf8(name));
            // The four flags are added as 0 or 1, so a sum above 1 means the exclusive modes were
            // not settled.
            const int moves = c.roam + c.home + c.follow + c.gather;
            EXPECT_LE(moves, 1) << "one movement mode at most";
        }
}

// The cases share one Config and run in order, so each sees what the ones before it changed. An
// option first names its kind and then its slot.
TEST(Exclusive, TurnsTheOthersOfItsGroupOffAndSaysSo) {
    struct Case {
        helper::Excl option;
        std::optional<std::string> said;
    };
    Config c;
    c.roam = c.follow = c.gather = true;  // and home, as it starts
    c.delay[2] = c.cond[2] = true;
    // Home is on and turns three others off, which the message lists. Roam is asked for next but
    // was just turned off, and an option that is off changes nothing and says nothing. In the same
    // way the condition of slot 2 clears that slot's delay, so asking for the delay afterwards
    // gives nullopt.
    const Case cases[] = {
        {{1, 0}, "return home on, roam, follow party leader, gather off"},
        {{0, 0}, std::nullopt},  // roam is off now
        {{5, 2}, "condition on, delay off"},
        {{4, 2}, std::nullopt},
        {{4, 1}, std::nullopt},
    };
    for (const Case& k : cases) EXPECT_EQ(helper::exclusive(c, k.option), k.said) << int(k.option.kind);
    // The option that was asked for stays on, and only the others in its group are cleared.
    EXPECT_TRUE(c.home && !c.roam && !c.follow && !c.gather && c.cond[2] && !c.delay[2]);
}

// A default setup costs 100. The extras fit steps of 25: two further skills, pick all, repair and
// combo are five steps, 100 + 125 = 225, and the four added in the last setup bring it to 325.
// Roaming at size 3 raises the rate to 600. Gather costs more only together with an area skill;
// without one it stays at 100.
TEST(Rate, CountsTheAreaAndTheExtras) {
    struct Case {
        Config c;
        bool area;
        std::uint32_t rate;
    };
    Config roam;
    roam.roam = true;
    roam.roam_size = 3;
    Config gather;
    gather.gather = true;
    Config extras;
    extras.skills = {0, 5, 6};
    extras.pick_all = extras.repair = extras.combo = true;
    Config all = extras;
    all.extra = all.party_heal = all.party_buff = all.auto_summon = true;
    const Case cases[] = {
        {Config{}, false, 100}, {roam, false, 600}, {gather, true, 200}, {gather, false, 100},
        {extras, false, 225},   {all, false, 325},
    };
    for (const Case& k : cases) EXPECT_EQ(k.c.rate(k.area), k.rate);
}

// Saving before the server's settings have come in would write the local defaults over them. Until
// settled is set, the new level is therefore kept here and logged, and no packet leaves.
TEST(SetManaAt, SavesOnlyOnceTheServersSettingsAreIn) {
    support::LogCapture log;
    // The loose net comes with the receiving end of its packets, so the test can see what would
    // have been sent. It is marked as in the world before the first call.
    net::Net::Loose loose = net::Net::loose();
    loose.in_world->store(true);
    helper::Setup s;
    helper::set_mana_at(s, loose.net.get(), 5);
    EXPECT_EQ(s.config.mana_at, 5);
    EXPECT_FALSE(loose.packets.try_recv()) << "nothing to save over yet";
    EXPECT_TRUE(log.has("helper: mana potion level 50% (here only: the server's settings not in yet)"));
    s.settled = true;
    helper::set_mana_at(s, loose.net.get(), 7);
    const auto p = loose.packets.try_recv();
    ASSERT_TRUE(p);
    // The packet is 4 bytes of head and the 257-byte block. Block byte 40 is therefore at 4 + 40,
    // and level 7 is stored there as 8.
    EXPECT_EQ(p->size(), 261u);
    EXPECT_EQ((*p)[4 + 40], 8);
    EXPECT_TRUE(s.sent);
    EXPECT_TRUE(log.has("helper: settings saved (C2 AE, 261 bytes)"));
    EXPECT_TRUE(log.has("helper: mana potion level 70%"));
    helper::send_save(nullptr, s);
    EXPECT_TRUE(s.sent) << "a save without a line is dropped and still counts";
}

}  // namespace
