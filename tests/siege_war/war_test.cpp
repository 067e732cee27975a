// The siege battle's packets, requests, sides, what each packet changes and the mini-map's
// geometry.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "siege_war/war.hpp"
#include "support/digest/digest.hpp"

namespace {

using siege_war::Bytes;
using siege_war::W;
using siege_war::War;

// Checks the battle's rules without an app: bytes are decoded into a W, apply changes a War by it
// and returns the effects to show, and press and act turn button clicks into state or a request.
// The helpers build frames with their heads, so the cases list only what follows. Most
// expectations compare the text of describe or whole values, and two tables are held by a digest
// over their rows. Time and the lookup of names are passed in, so each result depends only on the
// arguments and the War given.
Bytes c1(Bytes body, std::size_t size = 0) {
    body.insert(body.begin(), {0xC1, 0});
    // Padding comes before the length is written, so the length byte counts the added zeros too.
    if (body.size() < size) body.resize(size, 0);
    body[1] = std::uint8_t(body.size());
    return body;
}
Bytes c2(Bytes body) {
    body.insert(body.begin(), {0xC2, 0, 0});
    // Only the low byte of the two-byte length is filled, which is enough for frames below 256
    // bytes.
    body[2] = std::uint8_t(body.size());
    return body;
}
// Cuts the description at its first bracket, "Gate(true, 4660)" to "Gate", so the digest depends
// on the kind of packet and not on its values.
std::string variant(const W& w) {
    const std::string d = siege_war::describe(w);
    return d.substr(0, d.find('('));
}
// For tests in which no player is in view: every id goes without a name.
const siege_war::NameOf NOBODY = [](std::uint16_t) { return std::optional<std::string>{}; };

TEST(SiegeWarDecode, TheFramesAgreeWithTheDesign) {
    // Each frame's shortest decoded length, found by trying, and what it gives.
    struct Frame {
        const char* label;
        bool long_head;
        std::uint8_t code, sub;
    };
    const Frame frames[] = {
        {"C1/C3 B2 11", false, 0xB2, 0x11}, {"C1/C3 B2 12", false, 0xB2, 0x12}, {"C1/C3 B2 13", false, 0xB2, 0x13},
        {"C1/C3 B2 14", false, 0xB2, 0x14}, {"C1/C3 B2 15", false, 0xB2, 0x15}, {"C1/C3 B2 16", false, 0xB2, 0x16},
        {"C1/C3 B2 17", false, 0xB2, 0x17}, {"C1/C3 B2 18", false, 0xB2, 0x18}, {"C1/C3 B2 19", false, 0xB2, 0x19},
        {"C1/C3 B2 1D", false, 0xB2, 0x1D}, {"C1/C3 B2 1E", false, 0xB2, 0x1E}, {"C1/C3 B2 20", false, 0xB2, 0x20},
        {"C2/C4 B6", true, 0xB6, 0},        {"C2/C4 BB", true, 0xBB, 0},        {"C1/C3 B7 00", false, 0xB7, 0x00},
        {"C1/C3 B7 01", false, 0xB7, 0x01}, {"C1/C3 B7 02", false, 0xB7, 0x02}, {"C1/C3 B9 01", false, 0xB9, 0x01},
    };
    support::TableDigest d;
    for (const Frame& f : frames) {
        // Starts at 4 because the code and sub-code reach up to index 3. The length bytes stay
        // zero, so decoding has to go by the size of the span.
        for (std::size_t n = 4; n <= 40; ++n) {
            Bytes b(n, 0);
            b[0] = f.long_head ? 0xC2 : 0xC1;
            // A long head has one more length byte, which moves the code from index 2 to 3; these
            // frames have no sub-code.
            if (f.long_head) b[3] = f.code;
            else b[2] = f.code, b[3] = f.sub;
            if (const auto w = siege_war::decode(b)) {
                // Only the first length that decodes makes a row. A frame that never decodes up to
                // 40 bytes leaves none, and the count of 18 below fails.
                d.row(f.label, n, variant(*w));
                break;
            }
        }
    }
    EXPECT_EQ(d.rows(), 18u);
    // One digest stands for the whole table: a changed shortest length, variant name or row order
    // changes it.
    EXPECT_TRUE(d.check("8596f358b040d3ed"));
}

TEST(SiegeWarDecode, FieldsListsAndForeignFrames) {
    struct Case {
        const char* what;
        Bytes frame;
        std::string debug;  // empty: passed over
    };
    // The count takes four bytes here, so the records start at 10. The list must stop at the bytes
    // carried: (10, 20) and (30, 40) are read, the lone 50 is dropped.
    Bytes members{0xB6, 9, 0, 0, 0, 10, 20, 30, 40, 50};  // count 9, two and a half records
    // Ids are big-endian (0x12 0x34 is 4660), but the milliseconds of a seal are little-endian
    // (0x10 0x27 is 10000). A name field has eight bytes; NULs at its end are cut, one inside is
    // kept.
    const Case cases[] = {
        {"a gate", c1({0xB2, 0x13, 1, 0x12, 0x34}), "Gate(true, 4660)"},
        {"a lever", c1({0xB2, 0x11, 2, 0x01, 0x02}), "Lever(2, 258)"},
        {"an operation", c1({0xB2, 0x12, 3, 1, 0x01, 0x03}), "Operate(3, true, 259)"},
        {"a switch: both ids big-endian", c1({0xB2, 0x14, 0x01, 0x05, 0x82, 0x00, 2}), "Switch(261, 33280, 2)"},
        {"a crown", c1({0xB2, 0x16, 2}), "Crown(2)"},
        {"a side", c1({0xB2, 0x19, 3}), "Side(3)"},
        {"a guild order", c1({0xB2, 0x1D, 6, 200, 10, 2}), "Command(6, 200, 10, 2)"},
        {"the time left", c1({0xB2, 0x1E, 1, 30}), "Left(1, 30)"},
        {"a switch's state: its id big-endian, both names",
         c1({0xB2, 0x20, 0x01, 0x06, 1, 7, 'A', 'y', 'l', 'a', 0, 0, 0, 0, 'W', 'o', 'l', 'v', 'e', 's', 0, 0, 0, 0, 0}),
         "SwitchInfo(262, true, 7, \"Ayla\", \"Wolves\")"},
        {"a catapult: its id big-endian", c1({0xB7, 0x00, 1, 2, 0x01, 0x07}), "Machine(1, 2, 263)"},
        {"a shot", c1({0xB7, 0x01, 1, 0x01, 0x08, 3, 40, 50}), "Fire(1, 264, 3, 40, 50)"},
        {"a stone coming", c1({0xB7, 0x02, 1, 60, 70}), "Incoming(1, 60, 70)"},
        {"a build: its id big-endian", c1({0xB9, 0x01, 0x81, 0x09, 4}), "Build(33033, 4)"},
        {"a seal's little-endian milliseconds", c1({0xB2, 0x15, 0, 0x10, 0x27, 0, 0}), "Seal(0, 10000)"},
        {"a name with NULs inside and at its end", c1({0xB2, 0x18, 0, 'A', 0, 'B', 0, 0, 0, 0, 0}), "Process(0, \"A\\0B\")"},
        {"more members counted than carried", c2(members), "Members(2 fighters)"},
        {"no members", c2({0xB6, 0, 0, 0, 0}), "Members(0 fighters)"},
        {"a C3 frame", Bytes{0xC3, 5, 0xB2, 0x17, 1}, "Battle(true)"},
        {"the store tax is the NPC windows'", c1({0xB2, 0x1A, 2, 3}), ""},
        {"a sub-code below 11", c1({0xB2, 0x03, 1}, 20), ""},
        {"a C1 frame with code B6", c1({0xB6, 1, 0, 0, 0}), ""},
        {"too short", c1({0xB2, 0x1D, 1, 2, 3}), ""},
        {"three bytes", Bytes{0xC1, 3, 0xB2}, ""},
    };
    for (const Case& c : cases) {
        const auto w = siege_war::decode(c.frame);
        // A frame passed over becomes an empty string, so one comparison covers both the decoded
        // and the refused cases.
        EXPECT_EQ(w ? siege_war::describe(*w) : std::string{}, c.debug) << c.what;
    }
    // The lists' records, each byte a value of its own.
    const auto fighters = siege_war::decode(c2(members));
    ASSERT_TRUE(fighters);
    EXPECT_EQ(std::get<W::Members>(fighters->what).list, (std::vector<siege_war::Spot>{{10, 20}, {30, 40}}));
    // Here the count is a single byte and a record has three. Count 2 takes the six bytes 1 to 6,
    // and the 7 left over is ignored.
    const auto npcs = siege_war::decode(c2({0xBB, 2, 1, 2, 3, 4, 5, 6, 7}));
    ASSERT_TRUE(npcs);
    EXPECT_EQ(std::get<W::Npcs>(npcs->what).list, (std::vector<siege_war::BattleNpc>{{1, 2, 3}, {4, 5, 6}}));
}

TEST(SiegeWarRequests, GateCatapultAndOrder) {
    // The byte after the sub-code is 1 to open and 0 to close, then comes the gate's id, high byte
    // first.
    EXPECT_EQ(siege_war::gate(true, 0x1234), (siege_war::Request{"open the gate", {0xC1, 0x07, 0xB2, 0x12, 1, 0x12, 0x34}}));
    EXPECT_EQ(siege_war::gate(false, 0x1234).label, "close the gate");
    EXPECT_EQ(siege_war::gate(false, 0x1234).bytes[4], 0);
    EXPECT_EQ(siege_war::fire(0x0102, 3), (siege_war::Request{"fire the catapult", {0xC1, 0x07, 0xB7, 0x01, 1, 2, 3}}));
    EXPECT_EQ(siege_war::order(6, 200, 10, 2), (siege_war::Request{"guild order", {0xC1, 0x08, 0xB2, 0x1D, 6, 200, 10, 2}}));
}

// Buffs 14, 15 and 16 put a player on side 1, 2 and 3, wherever they stand in the list. The target
// is 1 for a foe, 0 for a foe hidden by buff 18 and 2 for somebody who is no foe; without a side
// of our own the answer is 2 in each case.
TEST(SiegeWarSides, SidesAndTargetsByBuff) {
    struct Case {
        std::vector<std::uint8_t> buffs;
        std::uint8_t side;
        std::uint8_t target_of_1, target_of_3, target_of_0;
    };
    // Sides 2 and 3 do not fight each other. Buff 17 changes one cell: a player with 14 is a foe
    // to side 3, but with 17 added is not, while still being on side 1.
    const Case cases[] = {
        {{}, 0, 1, 1, 2},
        {{14}, 1, 2, 1, 2},
        {{3, 15}, 2, 1, 2, 2},
        {{17, 14}, 1, 2, 2, 2},
        {{18}, 0, 0, 0, 2},
        {{18, 16}, 3, 0, 2, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(siege_war::side_of(c.buffs), c.side) << testing::PrintToString(c.buffs);
        EXPECT_EQ(siege_war::siege_target(1, c.buffs), c.target_of_1) << testing::PrintToString(c.buffs);
        EXPECT_EQ(siege_war::siege_target(3, c.buffs), c.target_of_3) << testing::PrintToString(c.buffs);
        EXPECT_EQ(siege_war::siege_target(0, c.buffs), c.target_of_0) << testing::PrintToString(c.buffs);
    }
}

TEST(SiegeWarApply, OrdersGatesBuildsAndTheBattlesEnd) {
    War war;
    for (const W& w : {W{W::Command{1, 10, 10, 0}}, W{W::Command{2, 20, 20, 1}}, W{W::Command{1, 30, 30, 2}}})
        (void)siege_war::apply(war, w, 5, NOBODY);
    // Three orders for two groups leave two entries. The first order of group 1 is gone, so group
    // 2 moves to the front.
    ASSERT_EQ(war.orders.size(), 2u);
    EXPECT_EQ(war.orders[0].group, 2) << "a new order of a group replaces the old one, last in the list";
    // The last field is the time passed to apply, 5.
    EXPECT_EQ(war.orders[1], (siege_war::Order{1, 30, 30, 2, 5}));

    EXPECT_TRUE(siege_war::apply(war, W{W::Gate{true, 7}}, 5, NOBODY).logged);
    // Servers may repeat a gate's state; only a change is worth a log line.
    EXPECT_FALSE(siege_war::apply(war, W{W::Gate{true, 7}}, 5, NOBODY).logged) << "the same state logs once";
    (void)siege_war::apply(war, W{W::Operate{2, false, 7}}, 5, NOBODY);
    // The result is 2 and the packet names the closed state, yet the gate stays open: the state in
    // the packet must not be taken over without looking at the result.
    EXPECT_TRUE(war.gates.at(7)) << "a refused operation changes nothing";
    (void)siege_war::apply(war, W{W::Build{0x8123, 4}}, 5, NOBODY);
    // The top bit of the id is dropped before it is used as a key, so 0x8123 is stored under
    // 0x0123.
    EXPECT_EQ(war.builds.at(0x0123), 4);

    (void)siege_war::apply(war, W{W::Battle{true}}, 5, NOBODY);
    (void)siege_war::apply(war, W{W::Side{2}}, 5, NOBODY);
    (void)siege_war::apply(war, W{W::Left{1, 30}}, 6, NOBODY);
    (void)siege_war::apply(war, W{W::Crown{0}}, 6, NOBODY);
    (void)siege_war::apply(war, W{W::SwitchInfo{0x0105, true, 2, "Ayla", "Wolves"}}, 6, NOBODY);
    ASSERT_EQ(war.switches.size(), 1u);
    // One hour and 30 minutes become 60 + 30 = 90, kept with the time of arrival, 6.
    EXPECT_EQ(war.left, (siege_war::Left{90, 6}));
    EXPECT_TRUE(war.crown_open);
    // The end must clear what belongs to one battle, or the next would start with old orders, an
    // old side and an open crown.
    const auto end = siege_war::apply(war, W{W::Battle{false}}, 7, NOBODY);
    EXPECT_TRUE(end.close_frame);
    EXPECT_FALSE(war.running || war.crown_open || war.left || war.side || !war.orders.empty());
    EXPECT_TRUE(war.switches.empty()) << "the crown's switches are the battle's";
    EXPECT_TRUE(war.gates.at(7)) << "the gates are kept between battles";
}

TEST(SiegeWarApply, SealsShowTheirSecondsAndStartTheirBoxEarly) {
    // The wording of data_env.cpp: 1489 "The seal is being broken", 1980 "%s (%d s)".
    struct Case {
        std::uint32_t ms;
        float back;
        const char* text;
    };
    // The text shows whole seconds and stops at 59: 59999 ms gives 59, and 70000 ms would give 70
    // but also shows 59. box_back follows the seconds only up to 30, the full time of the box, so
    // 10000 ms gives 10 and 45000 ms gives 30.
    const Case cases[] = {{10000, 10, "The seal is being broken (10 s)"},
                          {45000, 30, "The seal is being broken (45 s)"},
                          {59999, 30, "The seal is being broken (59 s)"},
                          {70000, 30, "The seal is being broken (59 s)"}};
    for (const Case& c : cases) {
        War war;
        const auto fx = siege_war::apply(war, W{W::Seal{0, c.ms}}, 100, NOBODY);
        ASSERT_TRUE(fx.box);
        EXPECT_EQ(fx.box_secs, 30);
        EXPECT_EQ(fx.box_back, c.back) << c.ms;
        EXPECT_EQ(*fx.box, std::vector<std::string>{c.text}) << c.ms;
    }

    War war;
    // The lookup knows only 0x0200, so finding Rosk for 0x8200 shows that the top bit is removed
    // before a name is asked for.
    EXPECT_EQ(siege_war::apply(war, W{W::Switch{0x0105, 0x8200, 2}}, 0, [](std::uint16_t id) {
                  return id == 0x0200 ? std::optional<std::string>("Rosk") : std::nullopt;
              }).box->size(),
              2u);
}

TEST(SiegeWarApply, EachKindOfSealCrownSwitchAndProcessHasItsWords) {
    // The wording of data_env.cpp.
    const siege_war::NameOf rosk = [](std::uint16_t id) {
        return id == 0x0200 ? std::optional<std::string>("Rosk") : std::nullopt;
    };
    struct Case {
        const char* what;
        W w;
        std::vector<std::string> box;
    };
    // Seals 1, 3 and 4 ignore their milliseconds; seal 2 prints them, with the same limit of 59.
    // For switch 2 the second id names the holder on the first line and the first id the owner on
    // the second. Each falls back to its own wording when nobody has that id: "Someone" for the
    // holder, "the castle" for the owner.
    const Case cases[] = {
        {"seal 1", W{W::Seal{1, 5000}}, {"The seal holds."}},
        {"seal 2, its seconds capped too", W{W::Seal{2, 70000}}, {"The seal is being made (59 s)"}},
        {"seal 3", W{W::Seal{3, 5000}}, {"The seal is made."}},
        {"seal 4", W{W::Seal{4, 5000}}, {"The seal does nothing."}},
        {"crown 0", W{W::Crown{0}}, {"The crown's shield falls!"}},
        {"crown 1", W{W::Crown{1}}, {"The crown's shield holds."}},
        {"crown 2", W{W::Crown{2}}, {"The crown's shield is raised."}},
        {"switch 0", W{W::Switch{0x0105, 0x8200, 0}}, {"The switch is released."}},
        {"switch 1", W{W::Switch{0x0105, 0x8200, 1}}, {"The switch is taken."}},
        {"switch 2, its holder in view", W{W::Switch{0x0105, 0x8200, 2}}, {"Rosk holds the switch", "for the castle"}},
        {"switch 2, its owner in view", W{W::Switch{0x8200, 0x0106, 2}}, {"Someone holds the switch", "for Rosk"}},
    };
    for (const Case& c : cases) {
        // A fresh War for each case, so no box depends on the state an earlier packet left.
        War war;
        const auto fx = siege_war::apply(war, c.w, 100, rosk);
        // A missing box counts as an empty list and so fails against the expected words.
        EXPECT_EQ(fx.box.value_or(std::vector<std::string>{}), c.box) << c.what;
    }
    War war;
    // Process packets fill the notice and not the box, which is why they stand outside the table.
    EXPECT_EQ(siege_war::apply(war, W{W::Process{0, "Wolves"}}, 0, NOBODY).notice, "Wolves takes the crown");
    EXPECT_EQ(siege_war::apply(war, W{W::Process{1, "Wolves"}}, 0, NOBODY).notice, "Wolves wins the castle");
}

TEST(SiegeWarFrame, ButtonsAndTheMiniMapsGeometry) {
    War war;
    std::vector<int> alphas;
    war.alpha = 100;
    // Each result is fed back in: steps of 10 down from 100, and after 50 it starts again at 100.
    for (int i = 0; i < 6; ++i) alphas.push_back(war.alpha = siege_war::next_alpha(war.alpha));
    EXPECT_EQ(alphas, (std::vector<int>{90, 80, 70, 60, 50, 100}));

    siege_war::press(war, siege_war::Ctl{siege_war::Ctl::Group{3}});
    siege_war::press(war, siege_war::Ctl{siege_war::Ctl::Order{1}});
    EXPECT_TRUE(war.group_on && war.order_pending);
    // An order waits for a click on the map. If it outlived a change of group, that click would
    // send it to a group the player had not chosen it for.
    siege_war::press(war, siege_war::Ctl{siege_war::Ctl::Group{4}});
    EXPECT_TRUE(war.group_on) << "another group";
    EXPECT_FALSE(war.order_pending) << "clears a pending order";
    siege_war::press(war, siege_war::Ctl{siege_war::Ctl::Group{4}});
    EXPECT_FALSE(war.group_on) << "the selected group again deselects it";

    // In close-up the view is 128 tiles wide with the hero in its middle, held inside the map. For
    // (10, 250) the corner would be 10 - 64 and 256 - 250 - 64, both below 0, so it is (0, 0); for
    // (200, 40) it would be (136, 152), cut to (128, 128).
    EXPECT_EQ(siege_war::view(false, 10, 250), (siege_war::View{1, 0, 0}));
    EXPECT_EQ(siege_war::view(false, 200, 40), (siege_war::View{1, 128, 128}));
    const auto whole = siege_war::view(true, 200, 40);
    // The whole map shows two tiles per pixel. 127.9 is cut to pixel 127, giving x 254; pixel row
    // 0 would give y 256, which does not fit the byte and is held at 255.
    EXPECT_EQ(siege_war::tile_at(whole, 511 + 127.9f, 262), (std::pair<std::uint8_t, std::uint8_t>{254, 255}));
    EXPECT_EQ(siege_war::tile_at(whole, 511, 262 + 127), (std::pair<std::uint8_t, std::uint8_t>{0, 2}));
    // Turns a tile back into a pixel: 254 / 2 = 127 across and (256 - 2) / 2 = 127 down.
    EXPECT_EQ(siege_war::pixel(whole, 254, 2), (std::pair<int, int>{127, 127}));
    // The close-up round (128, 128) starts at x 64, so tile x 0 lies left of it and has no pixel.
    EXPECT_FALSE(siege_war::pixel(siege_war::view(false, 128, 128), 0, 0));
}

}  // namespace

namespace {

TEST(SiegeWarTables, TheCatapultAreasAndSideMarksAgreeWithTheDesign) {
    support::TableDigest d;
    for (const siege_war::Area& a : siege_war::AREAS)
        d.row(a.gate_kind ? "1" : "other", a.area, a.dx, a.y, a.gate_button ? "gate" : "round", a.label);
    // Sides 1 to 4 must have a mark in both forms, since the values are read without a check.
    for (std::uint8_t side = 1; side <= 4; ++side) d.row(side, *siege_war::mark_kind(side, false), *siege_war::mark_kind(side, true));
    // Seven areas and four sides make 11 rows; the areas split into four for kind 1 and three for
    // another kind.
    EXPECT_EQ(d.rows(), 11u);
    EXPECT_TRUE(d.check("6de9dc4ee71e7aef"));
    EXPECT_EQ(siege_war::mark_kind(0, true), std::nullopt);
    EXPECT_EQ(siege_war::mark_kind(5, false), std::nullopt);
    EXPECT_EQ(siege_war::areas_of(1).size(), 4u);
    EXPECT_EQ(siege_war::areas_of(7).size(), 3u);
}

// act needs the window's own state, war.lever or war.machine. Without it a click sends nothing and
// leaves the chosen area alone.
TEST(SiegeWarLever, TheLeverAndCatapultButtonsAskOnlyWithTheirWindow) {
    using siege_war::Ctl;
    struct Case {
        const char* name;
        War war;
        Ctl ctl;
        std::optional<Bytes> sends;
        std::uint8_t area = 0;
    };
    War lever;
    lever.lever = 0x1234;
    War open_gate = lever;
    // Only this entry separates the two lever cases: the button asks for the opposite of the known
    // state, and with no entry it asks to open.
    open_gate.gates[0x1234] = true;
    War catapult;
    catapult.machine = siege_war::Machine{0x0102, 1};
    War aimed = catapult;
    // Area 0 means none is chosen yet, so Shoot stays silent until an area has been set.
    aimed.area = 2;
    const Case cases[] = {
        {"an unknown gate counts as shut", lever, Ctl{Ctl::Toggle{}}, Bytes{0xC1, 0x07, 0xB2, 0x12, 1, 0x12, 0x34}},
        {"an open gate is shut", open_gate, Ctl{Ctl::Toggle{}}, Bytes{0xC1, 0x07, 0xB2, 0x12, 0, 0x12, 0x34}},
        {"no lever window", War{}, Ctl{Ctl::Toggle{}}, std::nullopt},
        {"no area chosen", catapult, Ctl{Ctl::Shoot{}}, std::nullopt},
        {"area 2 fires", aimed, Ctl{Ctl::Shoot{}}, Bytes{0xC1, 0x07, 0xB7, 0x01, 0x01, 0x02, 0x02}, 2},
        {"an area is picked", catapult, Ctl{Ctl::Area{3}}, std::nullopt, 3},
        {"no catapult window", War{}, Ctl{Ctl::Area{3}}, std::nullopt, 0},
    };
    // Taken by value because act may change the War it is given, and the table is const.
    for (Case c : cases) {
        const auto r = siege_war::act(c.war, c.ctl);
        EXPECT_EQ(r ? std::optional(r->bytes) : std::nullopt, c.sends) << c.name;
        EXPECT_EQ(c.war.area, c.area) << c.name;
    }
}

}  // namespace
