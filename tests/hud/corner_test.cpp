// The HUD's smaller playing parts: the bar tips' texts and places, the corner column's
// ammunition line, pet lines and summons, the ale light's reading of events, the disconnect
// box and the screenshots' names.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/app/app.hpp"
#include "hud/extras.hpp"
#include "hud/play.hpp"
#include "net/event.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "ui/ui.hpp"
#include "vorn/files.hpp"

namespace hud {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Unnamed fields keep their defaults. The tests below read durability back as different things:
// the arrows in a stack, or the value shown on a pet's line.
items::Item kind(std::uint8_t group, std::uint16_t number, std::uint8_t durability = 0) {
    items::Item i;
    i.group = group;
    i.number = number;
    i.durability = durability;
    return i;
}

// [SECTION] Bar tips

TEST(BarTips, TextsAndPlaces) {
    Stats s;
    s.life = 150;
    s.max_life = 300;
    s.ag = 5;
    s.max_ag = 9;
    s.level = 2;
    s.experience = 0;  // below the level's start after a death
    EXPECT_EQ(tip_text({Tip::Kind::Life, {}}, s), "Life: 150/300");
    EXPECT_EQ(tip_text({Tip::Kind::Ag, {}}, s), "AG: 5/9");
    // At level 2 the line runs from exp_need(1) to exp_need(2). The hero's 0 lies under that
    // start, so the tip shows the start itself and never a figure below it.
    EXPECT_EQ(tip_text({Tip::Kind::Experience, {}}, s), fmt::format("EXP:{} / {}", exp_need(1), exp_need(2)));
    EXPECT_EQ(tip_text({Tip::Kind::Text, "Menu (U)"}, s), "Menu (U)");

    struct Case {
        Tip::Kind kind;
        Virt rect;
        float width, left;
    };
    // Virtual coordinates run 640 across. The 204 wide text over the last button would pass the
    // right edge, so it moves left until 436 + 204 = 640. The 700 wide text cannot fit: ending at
    // 640 would put it at -60, and the left edge wins with 0.
    const Case cases[] = {
        {Tip::Kind::Life, {158, 432, 203, 471}, 69, 156},
        {Tip::Kind::Ag, {10, 431, 26, 470}, 34, 0},       // 10 - 22, clamped
        {Tip::Kind::Text, {620, 429, 640, 470}, 204, 436},  // a 40-byte text ends at 640
        {Tip::Kind::Experience, {2, 471, 631, 479}, 100, 278},
        {Tip::Kind::Text, {300, 429, 330, 470}, 700, 0},  // wider than the screen
    };
    for (const Case& c : cases) EXPECT_EQ(tip_left(c.kind, c.rect, c.width), c.left) << int(c.kind) << " " << c.width;
}

// [SECTION] The corner column

TEST(Column, AmmunitionLine) {
    Stats elf;
    elf.class_ = 3;
    struct Case {
        const char* what;
        std::vector<std::pair<std::uint8_t, items::Item>> items;
        std::optional<std::string> want;
    };
    // The key of each pair is the slot: 0 and 1 are the hands, 12 and up the bag. The number in
    // brackets counts stacks, not arrows, so bag stacks of 30 and 9 give (2). A launcher with no
    // ammunition at all gives no line, while one with a stack in the bag still shows 0 in hand.
    const std::vector<Case> cases = {
        {"a bow, arrows in hand and two stacks in the bag",
         {{1, kind(4, 0)}, {0, kind(4, 15, 120)}, {12, kind(4, 15, 30)}, {40, kind(4, 15, 9)}},
         "Arrows 120 (2)"},
        {"a bow and no arrows", {{1, kind(4, 3)}}, std::nullopt},
        {"a crossbow with bolts in the bag only", {{0, kind(4, 8)}, {20, kind(4, 7, 50)}}, "Bolts 0 (1)"},
        {"no launcher", {{0, kind(0, 1)}, {12, kind(4, 15, 30)}}, std::nullopt},
    };
    for (const Case& c : cases) {
        // A fresh inventory for each row, since items left from the row before would change the
        // counts.
        inventory::Inventory inv;
        for (const auto& [slot, item] : c.items) inv.items[slot] = item;
        EXPECT_EQ(ammo_line(elf, inv), c.want) << c.what;
        // The same items on another class give no line, so the class decides before the launcher
        // does.
        Stats knight = elf;
        knight.class_ = 2;
        EXPECT_EQ(ammo_line(knight, inv), std::nullopt) << c.what;
    }
}

// Slot 8 carries the Imp and slot 1 the raven. Lines come in a fixed order, worn pet, then raven,
// then summons, and the comparison of whole vectors checks that order too.
TEST(Column, PetLinesAndTheirPlaces) {
    Stats lord;
    lord.class_ = 5;
    inventory::Inventory inv;
    inv.items[8] = kind(13, 1, 200);
    inv.items[1] = kind(13, 5, 90);
    Summon summon{{{70, "Goblin"}}};
    TargetHealth health;
    EXPECT_EQ(pet_lines(lord, inv, summon, health),
              (std::vector<PetLine>{{"Imp", 200, false}, {"Dark Raven", 90, false}}))
        << "only an elf's summons are listed";
    Stats elf;
    elf.class_ = 3;
    // Appended straight to the list, because add_summon would replace the Goblin instead of
    // keeping three side by side.
    summon.list.emplace_back(71, "Wolf");
    summon.list.emplace_back(72, "Dead");
    // A summon's line takes its value from the health memory: 125 is rescaled to 127, the Wolf has
    // no entry and stands at 255, and a known 0 drops the line. The raven is still in slot 1, but
    // an elf gets no line for it.
    health.life[70] = 125;
    health.life[72] = 0;
    EXPECT_EQ(pet_lines(elf, inv, summon, health),
              (std::vector<PetLine>{{"Imp", 200, false}, {"Goblin", 127, true}, {"Wolf", 255, true}}));

    // The ammunition line pushes the column down by 14, from 25 to 39. Pet lines start 2 below
    // that and are 23 apart, so the second one without ammunition has its top at 25 + 2 + 23 = 50.
    // With three pets the last line ends at 41 + 3 x 23 = 110 and the column 2 lower, at 112.
    EXPECT_EQ(column_line(true, 0), (Virt{2, 41, 59, 64}));
    EXPECT_EQ(column_line(false, 1), (Virt{2, 50, 59, 73}));
    EXPECT_EQ(column_bottom(true, 0), 39);
    EXPECT_EQ(column_bottom(false, 0), 25);
    EXPECT_EQ(column_bottom(true, 3), 112);
}

// Builds a viewport frame with one record. The size goes into a single byte, so it must stay below
// 256. Count and size can be set apart from the content to make frames that summon_of has to
// refuse.
Bytes summon_frame(std::uint16_t id, std::uint16_t kind_, std::string_view owner, std::uint8_t count = 1, std::size_t size = 25) {
    Bytes f(size, 0);
    f[0] = 0xC2;
    f[2] = std::uint8_t(size);
    f[3] = 0x1F;
    f[4] = count;
    // The id is written high byte first with its top bit set. summon_of must strip that bit, or 70
    // would come back as 32838.
    f[5] = std::uint8_t(id >> 8 | 0x80);
    f[6] = std::uint8_t(id);
    f[7] = std::uint8_t(kind_ >> 8);
    f[8] = std::uint8_t(kind_);
    // The owner's name takes up to 10 bytes from offset 14, zero padded, so a whole record ends at
    // byte 24. The bounds test keeps a shortened frame from being written past its end.
    for (std::size_t i = 0; i < owner.size() && 14 + i < f.size() && i < 10; ++i) f[14 + i] = std::uint8_t(owner[i]);
    return f;
}

TEST(Column, SummonRecords) {
    using P = std::optional<std::pair<std::uint16_t, std::uint16_t>>;
    EXPECT_EQ(summon_of(summon_frame(70, 26, "Ayla"), "Ayla"), (P{{70, 26}}));
    EXPECT_EQ(summon_of(summon_frame(70, 26, "Rosk"), "Ayla"), P{}) << "another player's";
    EXPECT_EQ(summon_of(summon_frame(70, 700, "Ayla"), "Ayla"), P{}) << "kinds 700 and 701 are no summons";
    EXPECT_EQ(summon_of(summon_frame(70, 26, "Ayla", 0), "Ayla"), P{});
    // At 23 bytes the name field lacks its last byte. "Ayla" itself still fits, so it is the
    // length that refuses the frame, not a wrong owner.
    EXPECT_EQ(summon_of(summon_frame(70, 26, "Ayla", 1, 23), "Ayla"), P{});
    EXPECT_EQ(summon_of(summon_frame(70, 26, "Ayla"), ""), P{}) << "before the hero's name is known";

    Summon s;
    add_summon(s, 70, "Goblin");
    add_summon(s, 71, "Wolf");
    EXPECT_EQ(s.list, (std::vector<std::pair<std::uint16_t, std::string>>{{71, "Wolf"}})) << "a second ordinary kind replaces";
}

// The box behind the readout (depth 1) and the readout (depth 3) as setup spawns them.
TEST(Column, ThePositionBoxStandsOverTheMarketAndUnderTheTwoPanels) {
    // A docked shop on the left together with the bag: its column reaches under the box, so box
    // and readout must be raised to stay visible.
    windows::Open market;
    market.inventory = true;
    market.shop = windows::Shop{};
    market.shop->name = "market";  // its side column from x 70
    windows::Open panels;
    panels.inventory = true;
    panels.panes = {windows::Pane::of(windows::Pane::Kind::Equip), windows::Pane::of(windows::Pane::Kind::Bag)};
    panels.opt = windows::TwoPanel{{windows::Rect{60, 0, 348, 429}, windows::Rect{352, 0, 640, 429}}, {}, 34};
    struct Case {
        const char* what;
        windows::Open open;
        std::int32_t lift;
    };
    const Case cases[] = {
        {"nothing docked", windows::Open{}, 0},
        {"the Grand Market beside the bag", market, ui::STACK_STEP},
        // The left panel's tabs run along the top edge under the box: "Equip" stays readable.
        {"the two panels", panels, 0},
    };
    for (const Case& c : cases) {
        // Each case gets its own app, so no depth raised by an earlier case is carried over.
        engine::app::App app;
        app.world().insert_resource(c.open);
        app.init_resource<ui::Panes>();
        const auto box = app.world().spawn(PositionBox{1}, engine::ui::GlobalZIndex{1});
        const auto readout = app.world().spawn(PositionBox{3}, engine::ui::GlobalZIndex{3});
        app.add_systems(engine::app::Update, position_over_windows);
        app.update();
        // The lift is added to each part's own depth, 1 and 3, so the readout stays above its box
        // whether they are raised or not.
        EXPECT_EQ(app.world().get<engine::ui::GlobalZIndex>(box).value, 1 + c.lift) << c.what;
        EXPECT_EQ(app.world().get<engine::ui::GlobalZIndex>(readout).value, 3 + c.lift) << c.what;
    }
}

// [SECTION] Ale

TEST(Ale, DrinksFromTheEvents) {
    // Wraps plain events as the session delivers them, so each call below stands for one frame's
    // events, with the time in seconds as the last argument.
    const auto events = [](std::initializer_list<net::Event> es) {
        std::vector<online::NetEvent> out;
        for (const auto& e : es) out.push_back({e});
        return out;
    };
    // One Ale runs through all the steps and remembers the last speeds and stacks, so the steps
    // depend on their order. A drink noticed from speeds or stacks lasts 80 seconds from that
    // moment: seen at 2, it ends at 82.
    Ale ale;
    ale_events(ale, events({net::Event::Ability{100, 100}}), 1);
    EXPECT_EQ(ale.until, 0) << "the first report never counts";
    ale_events(ale, events({net::Event::Ability{120, 120}}), 2);
    EXPECT_EQ(ale.until, 82);
    ale.slots = {{20, 3}};
    // The slot is in the low byte and its new value in the high byte: slot 20 goes from 3 to 2.
    ale_events(ale, events({net::Event::SlotValue{std::uint16_t(20 | 2 << 8)}}), 10);
    EXPECT_EQ(ale.until, 90) << "the stack shrank: drunk again";
    ale_events(ale, events({net::Event::Ability{100, 100}}), 11);
    EXPECT_EQ(ale.until, 0) << "the speeds fell back";
    ale_events(ale, events({net::Event::Ability{120, 125}}), 12);
    EXPECT_EQ(ale.until, 0) << "25 is no ale";
    // Here the frame itself names the time left: state 0 with 30 seconds, read at 20, ends at 50
    // and not at 20 + 80.
    ale_events(ale, events({net::Event::Raw{Bytes{0xC1, 6, 0x29, 0, 30, 0}}}), 20);
    EXPECT_EQ(ale.until, 50);
    ale_events(ale, events({net::Event::Raw{Bytes{0xC1, 6, 0x29, 1, 90, 0}}, net::Event::Raw{Bytes{0xC1, 5, 0x29, 0, 90}}}), 21);
    EXPECT_EQ(ale.until, 50) << "another state and a short frame change nothing";
    ale_events(ale, events({net::Event::SlotCleared{20}}), 30);
    EXPECT_EQ(ale.until, 110) << "the last ale of the stack drunk";
}

// [SECTION] Disconnect box and screenshots

class Lost : public ::testing::Test {
protected:
    // A bare app with just the resource and the messages this system works with, so the tests play
    // both the session and the player's answer.
    void SetUp() override {
        app.init_resource<ui::Asks>();
        app.add_message<online::NetEvent>();
        app.add_message<ui::Answer>();
        app.add_message<login::ToServerList>();
        app.add_systems(engine::app::Update, lost);
    }
    std::size_t back_to_servers() {
        std::size_t n = 0;
        for (const auto& m : app.world().resource<engine::ecs::Messages<login::ToServerList>>().newer()) {
            (void)m;
            ++n;
        }
        return n;
    }
    engine::app::App app;
};

TEST_F(Lost, ABoxThenTheServerList) {
    app.world().write_message(online::NetEvent{net::Event::Status{"offline: timed out"}});
    app.update();
    ASSERT_EQ(app.world().resource<ui::Asks>().queue.size(), 1u);
    EXPECT_EQ(app.world().resource<ui::Asks>().queue.front().asker, "lost");
    EXPECT_EQ(back_to_servers(), 0u);
    // The answer carries the same asker name as the queued box. That name is what ties it to the
    // lost connection, and the return to the server list waits for it.
    app.world().write_message(ui::Answer{"lost", 0, true});
    app.update();
    EXPECT_EQ(back_to_servers(), 1u);
}

TEST_F(Lost, AfterARestartNoticeStraightBack) {
    const std::uint64_t now = vorn::unix_now().secs;
    struct Case {
        std::uint64_t back;
        bool box;
    };
    // The two moments lie one second either side of 600. At 599 seconds the notice still explains
    // the loss and no box is queued; at 601 it is too old and the box comes back.
    for (const Case c : {Case{now - 599, false}, Case{now - 601, true}}) {
        app.world().insert_resource(login::RestartBack{c.back});
        app.world().resource_mut<ui::Asks>()->queue.clear();
        app.world().write_message(online::NetEvent{net::Event::Status{"offline"}});
        app.update();
        EXPECT_EQ(app.world().resource<ui::Asks>().queue.size(), c.box ? 1u : 0u) << now - c.back;
    }
}

TEST(Screenshots, NamesAndSequence) {
    // The name uses month, day, hour and minute, each padded to two digits. The year is left out.
    const Ymd when{2026, 3, 7, 9, 5};
    EXPECT_EQ(shot_name(when, 0), "Screen(03_07-09_05)-0000.jpg");
    support::TempDir dir{"hud-shots"};
    auto [first, next] = next_shot(dir.path(), when, 0);
    EXPECT_EQ(first, "Screen(03_07-09_05)-0000.jpg");
    EXPECT_EQ(next, 1u);
    std::ofstream(dir.path() / "Screen(03_07-09_05)-0001.jpg") << "x";
    std::ofstream(dir.path() / "Screen(03_07-09_05)-0002.jpg") << "x";
    // Asked to start at 1, the search passes the files 0001 and 0002 and takes 0003. The second
    // value is where the next search starts, one past the name taken.
    auto [taken, after] = next_shot(dir.path(), when, next);
    EXPECT_EQ(taken, "Screen(03_07-09_05)-0003.jpg");
    EXPECT_EQ(after, 4u);
    EXPECT_EQ(next_shot(dir.path(), when, 9999).second, 0u) << "the sequence wraps";
}

}  // namespace
}  // namespace hud
