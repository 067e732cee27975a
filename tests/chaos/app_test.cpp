// The chaos plug-in in the toolkit's headless app with a loose line: the NPC windows and
// their menus, the mix button's checks, the confirmed request, the answer held behind the
// sparkles, results and their sounds and lines, the box closed while waiting, the tax
// notice, the sparkles' countdown and sprites, and the reset on leaving the game.
#include <gtest/gtest.h>

#include "chaos/plugin.hpp"
#include "chaos/systems.hpp"
#include "support/items/item.hpp"
#include "tests/chaos/fixture.hpp"
#include "tests/ui/toolkit.hpp"
#include "vocab/windows/grids.hpp"

namespace {

using chaos::Bytes;
using support::item;
using namespace std::chrono_literals;

// The initialiser is what counts: it registers the environment before main runs, and gtest takes
// ownership of the object and deletes it. DATA itself is not read.
const auto* const DATA = ::testing::AddGlobalTestEnvironment(new chaos_test::Data);

const std::vector<toolkit_test::Picture> CHAOS_PICTURES = {
    {"newui_item_back04.OZT", 190, 64, 60, 52, 40},
    {"newui_Bt_mix.OZT", 44, 70, 150, 60, 170},
};

// Wraps a body that starts with the head code and then fills in the length, which counts the two
// leading bytes as well: c1({0x86, 1}) becomes C1 04 86 01.
Bytes c1(Bytes body) {
    Bytes f{0xC1, 0};
    f.reserve(f.size() + body.size());
    f.insert(f.end(), body.begin(), body.end());
    f[1] = std::uint8_t(f.size());
    return f;
}
// Five bytes for an item, with the group in the high half of the first byte and the number's bits
// from 8 up in the low half. BLADE gives 00 05 07 1E 00 and BLESS gives E0 0D 00 01 00.
Bytes record(const items::Item& it) { return {std::uint8_t(it.group << 4 | (it.number >> 8)), std::uint8_t(it.number), it.level, it.durability, 0}; }
Bytes result(std::uint8_t code) { return c1({0x86, code}); }
// A C2 frame has a two-byte length, high byte first, of which only the low byte is written here,
// so a list must stay under 256 bytes. An entry takes six, the slot and its record: one entry
// makes 6 + 6 = 12 bytes.
Bytes box_list(std::uint8_t type, std::vector<std::pair<std::uint8_t, items::Item>> entries) {
    Bytes f{0xC2, 0, 0, 0x31, type, std::uint8_t(entries.size())};
    for (const auto& [slot, it] : entries) {
        f.push_back(slot);
        const Bytes r = record(it);
        f.insert(f.end(), r.begin(), r.end());
    }
    f[2] = std::uint8_t(f.size());
    return f;
}

// Together these two match the Weapon Blessing recipe of the test data; BLESS alone matches
// nothing.
const items::Item BLADE = item(0, 5, 7, 30), BLESS = item(14, 13, 0, 1);

class ChaosApp : public toolkit_test::Toolkit {
protected:
    void SetUp() override {
        Toolkit::SetUp();
        toolkit_test::write_pictures(data.path(), CHAOS_PICTURES);
        // Time moves 50 ms with a frame, whatever the real clock does, so frame(10) is half a
        // second and frame(40) two seconds.
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(50ms));
        line.emplace(net::Net::loose());
        line->in_world->store(true);
        // The connection moves into the app here, while the packet queue and in_world stay with
        // the fixture, which reaches them through line.
        app.insert_resource(online::Server{std::move(line->net)});
        app.init_resource<windows::Open>();
        app.init_resource<inventory::Inventory>();
        app.init_resource<chat::ChatLog>();
        app.init_resource<menu::Menu>();
        app.add_plugins(chaos::ChaosPlugin{});
        app.add_systems(engine::app::Update, [](engine::ecs::MessageReader<audio::Sfx> sfx, engine::ecs::ResMut<Heard> heard) {
            for (const audio::Sfx& s : sfx.read()) heard->paths.push_back(s.path.str());
        });
        app.init_resource<Heard>();
        auto stats = w().resource_mut<hud::Stats>();
        stats->name = "Ayla";
        stats->level = 40;
        stats->zen = 5'000'000;
        frame();
    }
    struct Heard {
        std::vector<std::string> paths;
    };

    // Only queues the message. As no frame is run, several network frames can be fed and then
    // handled in the same app frame.
    void feed(const Bytes& f) { w().write_message(online::NetEvent{net::Event{net::Event::Raw{f}}}); }
    void npc_window(std::uint8_t type) {
        w().write_message(online::NetEvent{net::Event{net::Event::WindowOpened{type}}});
        frame();
    }
    std::vector<Bytes> sent() {
        std::vector<Bytes> out;
        while (auto p = line->packets.try_recv()) out.push_back(std::move(*p));
        return out;
    }
    std::vector<std::string> strip() {
        std::vector<std::string> out;
        for (const auto& l : w().resource<chat::ChatLog>().strip) out.push_back(l.text);
        return out;
    }
    bool said(std::string_view text) {
        const auto s = strip();
        return std::ranges::find(s, text) != s.end();
    }
    // Hands over the sounds so far and empties the list, so the next call tells what came after.
    // Clearing goes past change detection and does not mark the resource as changed.
    std::vector<std::string> heard() { return std::exchange(w().resource_mut<Heard>().bypass_change_detection().paths, {}); }
    windows::Open& open() { return *w().resource_mut<windows::Open>(); }
    const chaos::Mix& mix() { return w().resource<chaos::Mix>(); }
    const ui::Asks& asks() { return w().resource<ui::Asks>(); }
    const npc::Choice& choice() { return w().resource<npc::Choice>(); }
    // An empty pick stands for a menu closed without a choice.
    void choose(std::string key, std::optional<std::size_t> pick) {
        w().write_message(npc::Chosen{pick, std::move(key), 0});
        frame();
    }
    void answer(std::string_view id, std::uint32_t code, bool yes) {
        w().write_message(ui::Answer{id, code, yes});
        frame();
    }
    // The goblin's first machine with the items in its box.
    void filled(std::vector<items::Item> items) {
        // The window is opened first, since that creates the shop and its grid. Items go into
        // slots 0, 2, 4 and so on, so items one cell wide leave a free column between them. The
        // closing sent() throws away the packets of the setup.
        npc_window(3);
        auto& grid = open().shop->grids.front().items;
        for (std::size_t i = 0; i < items.size(); ++i) grid[std::uint8_t(i * 2)] = items[i];
        frame();
        (void)sent();
    }
    // Clicks the middle of the mix button.
    void press() {
        std::optional<glm::vec2> at;
        for (auto [b, v] : w().query<const chaos::MixButton, const hud::Virt>())
            at = glm::vec2{(v.left + v.right) / 2, (v.top + v.bottom) / 2};
        // A failed ASSERT leaves press() only; the calling test goes on, so callers check the
        // outcome for themselves.
        ASSERT_TRUE(at) << "no mix button";
        click(*at);
    }
    // Pressed, asked and confirmed: the request is on its way.
    void mixing() {
        press();
        ASSERT_FALSE(asks().queue.empty());
        ASSERT_EQ(asks().queue.back().asker, chaos::MIX_ASK);
        // The code is read before the queue is cleared, because the answer has to carry it back.
        // The queue is cleared by hand, as the answer is written directly and not clicked in the
        // box.
        const std::uint32_t code = asks().queue.back().code;
        w().resource_mut<ui::Asks>()->queue.clear();
        answer(chaos::MIX_ASK, code, true);
    }
    std::size_t sparkles() { return w().query<engine::ecs::Entity, const chaos::Sparkle>().count(); }

    std::optional<net::Net::Loose> line;
};

TEST_F(ChaosApp, TheGoblinOpensTheBoxAndAsksWhichMachine) {
    npc_window(3);
    ASSERT_TRUE(chaos::box_open(open()));
    const windows::Grid& g = open().shop->grids.front();
    EXPECT_EQ(std::tuple(g.kind, g.cols, g.rows, g.at.x, g.at.y), std::tuple(std::int8_t(3), 8, 4, 15.0f, 110.0f));
    EXPECT_TRUE(mix().open);
    ASSERT_TRUE(choice().box);
    EXPECT_EQ(choice().box->key, "chaos menu");
    EXPECT_EQ(choice().box->buttons(), 2u);  // no recipe of group 2: no third machine
    // Picks count from 0: the second button switches the mix to group 1 and leaves the box open.
    choose("chaos menu", 1);
    EXPECT_EQ(mix().group, 1);
    EXPECT_TRUE(chaos::box_open(open()));
    (void)sent();
    open().talk_window = 3;  // as the game windows keep it
    // Closing the menu without a pick also closes the box and the machine, and tells the server
    // with a single 0x87 request.
    choose("chaos menu", std::nullopt);
    EXPECT_FALSE(open().shop);
    EXPECT_FALSE(mix().open);
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0xC1, 0x03, 0x87}}));
}

TEST_F(ChaosApp, EachNpcWindowHasItsMenu) {
    npc_window(7);
    ASSERT_TRUE(choice().box);
    EXPECT_EQ(std::tuple(choice().box->key, choice().box->buttons()), std::tuple(std::string("trainer menu"), 2u));
    EXPECT_TRUE(std::ranges::any_of(choice().box->rows, [](const npc::Row& r) { return r.text == "Welcome, Ayla."; }));
    // The trainer's second button is the pet mix, group 4 in a box of kind 5; the first one mends
    // a pet.
    choose("trainer menu", 1);
    EXPECT_EQ(mix().group, 4);
    EXPECT_EQ(open().shop->grids.front().kind, 5);

    npc_window(17);
    EXPECT_EQ(choice().box->buttons(), 3u);
    // The first button puts up another box under the same key, so the next choice still goes to
    // the zodivo menu.
    choose("zodivo menu", 0);
    ASSERT_TRUE(choice().box);
    EXPECT_EQ(choice().box->rows.front().text, tooltip::gt(2198));
    choose("zodivo menu", 2);
    EXPECT_EQ(std::tuple(mix().group, open().shop->grids.front().kind), std::tuple(std::uint8_t(7), std::int8_t(6)));

    // This window asks a yes or no question, and the mix group and box kind are checked once it is
    // confirmed.
    npc_window(18);
    ASSERT_EQ(asks().queue.size(), 1u);
    EXPECT_EQ(asks().queue.front().asker, "vevozeza");
    w().resource_mut<ui::Asks>()->queue.clear();
    answer("vevozeza", 0, true);
    EXPECT_EQ(std::tuple(mix().group, open().shop->grids.front().kind), std::tuple(std::uint8_t(5), std::int8_t(7)));

    // Nothing has to be chosen or confirmed here: group and box kind are set as soon as the window
    // opens.
    npc_window(19);  // the test file has a restore recipe
    EXPECT_EQ(std::tuple(mix().group, open().shop->grids.front().kind), std::tuple(std::uint8_t(6), std::int8_t(8)));
}

TEST_F(ChaosApp, TheTrainerMendsThePetOfThePetSlotFirst) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::uint8_t, items::Item>> worn;
        std::optional<std::uint32_t> slot;
    };
    const Case cases[] = {
        {"a horse in the right hand", {{1, item(13, 4)}}, 1},
        {"the pet slot is preferred", {{1, item(13, 4)}, {8, item(13, 5)}}, 8},
        {"13/6 is no pet to mend", {{8, item(13, 6)}}, std::nullopt},
    };
    for (const Case& c : cases) {
        auto& inv = w().resource_mut<inventory::Inventory>()->items;
        inv.clear();
        for (const auto& [slot, it] : c.worn) inv[slot] = it;
        w().resource_mut<ui::Asks>()->queue.clear();
        npc_window(7);
        choose("trainer menu", 0);
        ASSERT_EQ(asks().queue.size(), 1u) << c.what;
        const ui::Ask& a = asks().queue.front();
        // The question's code carries the slot of the pet, and the answer sends it on to the
        // server as the fourth byte. When there is nothing to mend, the box has no asker, so its
        // answer belongs to no one.
        if (c.slot) {
            EXPECT_EQ(std::tuple(a.asker, a.code), std::tuple(std::string_view("trainer recover"), *c.slot)) << c.what;
        } else {
            EXPECT_TRUE(a.asker.empty()) << c.what;
        }
    }
    (void)sent();
    answer("trainer recover", 8, true);
    const auto out = sent();
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.front(), (Bytes{0xC1, 0x05, 0x34, 8, 0x00}));
}

TEST_F(ChaosApp, TheButtonChecksBeforeItAsks) {
    struct Case {
        const char* what;
        std::vector<items::Item> box;
        std::uint32_t zen;
        std::uint16_t level;
        std::optional<std::string> refusal;  // none: the confirmation box
    };
    const std::string no_zen = "Not enough zen for this mix.";
    // The mix costs 100,000 here and the tax of 3 percent adds 3,000. 102,999 is therefore refused
    // and 103,000 is just enough.
    const Case cases[] = {
        {"nothing matches", {BLESS}, 5'000'000, 40, "These items make no Chaos Mix."},
        {"zen one short of cost and tax", {BLADE, BLESS}, 102'999, 40, no_zen},
        {"zen exactly cost and tax", {BLADE, BLESS}, 103'000, 40, std::nullopt},
        {"level below the recipe's", {BLADE, BLESS}, 5'000'000, 0, "Level 1 is needed for Weapon Blessing."},
    };
    for (const Case& c : cases) {
        w().resource_mut<chat::ChatLog>()->strip.clear();
        w().resource_mut<ui::Asks>()->queue.clear();
        filled(c.box);
        feed(c1({0xB2, 0x1A, 0x01, 3}));
        frame();
        w().resource_mut<hud::Stats>()->zen = c.zen;
        w().resource_mut<hud::Stats>()->level = c.level;
        press();
        if (c.refusal) {
            EXPECT_TRUE(said(*c.refusal)) << c.what;
            EXPECT_TRUE(asks().queue.empty()) << c.what;
        } else {
            ASSERT_EQ(asks().queue.size(), 1u) << c.what;
            EXPECT_EQ(asks().queue.front().text, "Weapon Blessing\nMix these items?") << c.what;
        }
    }
    EXPECT_EQ(mix().tax, 3u);
    // Asking sends nothing; the request goes out after the confirmation.
    EXPECT_TRUE(sent().empty());
}

TEST_F(ChaosApp, ASuccessIsShownOnlyAfterTheSparkles) {
    filled({BLADE, BLESS});
    mixing();
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0xC1, 0x05, 0x86, 0x01, 0x00}}));
    EXPECT_TRUE(mix().busy);
    EXPECT_TRUE(open().mixing);
    EXPECT_EQ(heard(), (std::vector<std::string>{"Sound/iButtonClick.wav"}));
    frame(10);  // half a second later the answer comes
    items::Item better = BLADE;
    better.level = 8;
    feed(result(1));
    // The result code comes first and the box's new contents follow in a second frame. Both wait
    // in held while the sparkles run, so neither the line nor the changed item gives the outcome
    // away early.
    feed(box_list(3, {{0, better}}));
    frame();
    EXPECT_TRUE(mix().busy);
    EXPECT_EQ(mix().held.size(), 2u);
    EXPECT_FALSE(said("The mix succeeded!"));
    frame(40);
    EXPECT_TRUE(said("The mix succeeded!"));
    EXPECT_FALSE(mix().busy);
    EXPECT_FALSE(open().mixing);
    EXPECT_EQ(heard(), (std::vector<std::string>{"Sound/eMix.wav", "Sound/eGem.wav"}));
    EXPECT_EQ(open().shop->grids.front().items, (std::map<std::uint8_t, items::Item>{{0, better}}));
    ASSERT_TRUE(mix().result);
    EXPECT_EQ(*mix().result, std::vector{better});
    // With the enhanced effects on, a second burst of 1.2 s follows the success.
    EXPECT_GT(mix().sparkle, 0.5f);
    EXPECT_LT(mix().sparkle, 1.2f);
}

TEST_F(ChaosApp, AFloodOfAnswersIsHeldOnlyInPart) {
    filled({BLADE, BLESS});
    mixing();
    for (int i = 0; i < 40; ++i) feed(result(1));
    frame();
    // held stops at 16, so 24 of the 40 answers are not kept, and the 16 are worked off once the
    // sparkles end.
    EXPECT_EQ(mix().held.size(), 16u);
    frame(45);
    EXPECT_TRUE(mix().held.empty());
}

TEST_F(ChaosApp, AFailureSoundsWhenTheBoxListComes) {
    w().resource_mut<menu::Menu>()->enhanced_effects = false;
    filled({BLADE, BLESS});
    mixing();
    (void)heard();
    // 45 frames are 2.25 s, longer than the sparkles last, so the answer is handled in the next
    // frame without being held.
    frame(45);  // the sparkles are over
    feed(result(0));
    frame();
    EXPECT_TRUE(said("The mix failed."));
    // The result sets failed, and the list that follows clears it and plays the break sound, so
    // the sound comes together with the emptied box.
    EXPECT_TRUE(mix().failed);
    EXPECT_TRUE(heard().empty());
    feed(box_list(3, {}));
    frame();
    EXPECT_EQ(heard(), (std::vector<std::string>{"Sound/eMix.wav", "Sound/eBreak.wav"}));
    EXPECT_FALSE(mix().failed);
    EXPECT_TRUE(open().shop->grids.front().items.empty());
}

TEST_F(ChaosApp, ClosingTheBoxWhileWaitingEndsTheWait) {
    npc_window(7);
    choose("trainer menu", 1);  // the pet mix, which prints no result line while open
    open().shop->grids.front().items[0] = item(13, 4);
    frame();
    mixing();
    ASSERT_TRUE(mix().busy);
    // Closing the box drops the wait and stops the sparkles. An answer that comes later is not
    // held but handled at once, and with no box to put the items into, they are still kept in
    // result.
    open().shop.reset();
    frame(2);
    EXPECT_FALSE(mix().busy);
    EXPECT_EQ(mix().sparkle, 0.0f);
    feed(result(1));
    feed(box_list(5, {{0, item(13, 5)}}));
    frame();
    EXPECT_TRUE(said("The mix succeeded!"));  // the plain line, whatever the group
    EXPECT_TRUE(said("The pet mix failed."));  // a list of type 5 is a failure notice
    ASSERT_TRUE(mix().result);
    EXPECT_EQ(*mix().result, std::vector{item(13, 5)});
}

TEST_F(ChaosApp, BadFramesAreIgnored) {
    filled({BLADE});
    // The third frame announces nine entries and ends three bytes into the first, which would need
    // six. An entry is taken over only when it is whole, so this list counts as empty.
    const Bytes frames[] = {
        {0xC1, 0x03, 0x86},                                     // no result code
        {0xC2, 0x00, 0x05, 0x31},                               // no list type
        {0xC2, 0x00, 0x0C, 0x31, 0x03, 0x09, 0x00, 0x05, 0x00},  // an entry cut short, more announced
        {0xC1, 0x05, 0xB2, 0x1A, 0x01},                         // no tax byte
    };
    for (const Bytes& f : frames) feed(f);
    frame();
    EXPECT_EQ(mix().tax, 0u);
    EXPECT_TRUE(open().shop->grids.front().items.empty());  // the list of no whole entry emptied the box
    EXPECT_FALSE(mix().shown);
}

TEST_F(ChaosApp, TheWindowHidesItsLinesWhileTheResultIsOnShow) {
    filled({BLADE, BLESS});
    const auto texts = [&] {
        std::vector<std::string> out;
        for (auto [part, text] : w().query<const ui::Part, const engine::ui::Text>())
            if (part.id == chaos::WINDOW) out.push_back(text.text);
        return out;
    };
    const auto has = [&](std::string_view t) {
        const auto all = texts();
        return std::ranges::find(all, t) != all.end();
    };
    EXPECT_TRUE(has("Weapon Blessing"));
    EXPECT_TRUE(has("Chaos Machine"));
    EXPECT_TRUE(has("Tax: 0%"));
    EXPECT_EQ((w().query<engine::ecs::Entity, const chaos::MixButton>().count()), 1u);
    w().resource_mut<menu::Menu>()->enhanced_effects = false;
    frame();
    mixing();
    frame(45);
    feed(result(1));
    feed(box_list(3, {{0, BLADE}}));
    frame(2);
    // The box still holds just what the mix made, and so the recipe lines stay hidden.
    EXPECT_FALSE(has("Weapon Blessing"));
    open().shop->grids.front().items[5] = BLESS;  // something else in the box: the lines are back
    frame(2);
    EXPECT_TRUE(has("Weapon Blessing"));
}

TEST_F(ChaosApp, TheTwoPanelLayoutDrawsTheMachineInItsDockPane) {
    filled({BLADE, BLESS});
    windows::TwoPanel geo;
    // The machine goes into the first pane, 100 to 340, whose middle is 220; a button 44 wide then
    // starts at 220 - 22 = 198.
    geo.panels = {windows::Rect{100, 0, 340, 433}, windows::Rect{340, 0, 580, 433}};
    geo.pads = {8, 8};
    geo.cell = 28;
    open().opt = geo;
    frame(2);
    std::optional<hud::Virt> button;
    for (auto [b, v] : w().query<const chaos::MixButton, const hud::Virt>()) button = v;
    ASSERT_TRUE(button);
    EXPECT_EQ(std::tuple(button->left, button->top), std::tuple(198.0f, 393.5f));  // centred on the pane
    // The lower bars move with the pane's cells: 201 becomes 121 + 4 x 28.
    EXPECT_EQ(chaos::panel_y(201, 28), 233);
    EXPECT_EQ(chaos::panel_y(365, 28), 376);  // the last place, 164 lower, shrunk to the pane
    // The first ingredient line stands 11 under the box's grid, whose cells stop at 30 on wide panes.
    for (const float cell : {28.0f, 43.0f}) {
        geo.cell = cell;
        open().opt = geo;
        frame(2);
        // own_grid returns the cell size in use, not the one asked for: 43 comes back as 30, and
        // the four rows then take 120 instead of 172.
        const auto [c, top] = windows::own_grid(windows::OWN_MIX, cell, 0);
        // Hides the fixture's line inside this loop. It stays empty when the ingredient is not
        // drawn, which the ASSERT catches before the value is read.
        std::optional<float> line;
        for (auto [part, text, v] : w().query<const ui::Part, const engine::ui::Text, const hud::Virt>())
            if (part.id == chaos::WINDOW && text.text.starts_with("Weapon +4")) line = v.top;
        ASSERT_TRUE(line) << cell;
        EXPECT_EQ(*line + 1, top + 4 * c + 11) << "cell " << cell;
    }
}

TEST_F(ChaosApp, SparklesCoverEveryCellAndCountDownInSteps) {
    for (const char* name : {"Shiny01.OZJ", "Shiny02.OZJ", "flare01.OZJ"})
        test_formats::write(data.path() / "Effect" / name, test_formats::ozj(test_formats::Pic::solid(8, 8, 200, 200, 200)));
    filled({BLADE, BLESS});  // a 1 x 3 blade and a 1 x 1 jewel: four cells
    mixing();
    frame(2);
    // There are four sparkles to a cell, so the four covered cells make 16; the empty cells of the
    // box get none.
    EXPECT_EQ(sparkles(), 16u);
    // A long frame counts as a quarter of a second only.
    const float before = mix().sparkle;
    // Without the limit one slow frame could use up the rest of the sparkles and show the answer
    // too early. The step goes back to 50 ms right after, so that the later frames count normally.
    app.insert_resource(engine::time::TimeUpdateStrategy::manual(1000ms));
    frame();
    app.insert_resource(engine::time::TimeUpdateStrategy::manual(50ms));
    EXPECT_NEAR(before - mix().sparkle, 0.25f, 1e-4f);
    // Leaving the game takes the sprites and the machine's state with it.
    w().resource_mut<engine::app::NextState<login::Screen>>()->set(login::Screen::Select);
    frame(2);
    EXPECT_EQ(sparkles(), 0u);
    EXPECT_FALSE(mix().busy);
    EXPECT_EQ(mix().sparkle, 0.0f);
}

TEST_F(ChaosApp, MissingSparkleTexturesStillLetTheAnswerThrough) {
    w().resource_mut<menu::Menu>()->enhanced_effects = false;
    filled({BLADE, BLESS});
    mixing();
    feed(result(1));
    // The countdown does not depend on the sprites: with no textures there is nothing to draw, but
    // the answer is still held for a while and then released.
    frame(3);
    EXPECT_EQ(sparkles(), 0u);
    EXPECT_FALSE(said("The mix succeeded!"));
    frame(45);
    EXPECT_TRUE(said("The mix succeeded!"));
}

}  // namespace
