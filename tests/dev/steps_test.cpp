// Developer steps on the windows, the skills and the UI: their switches' grammar, the cell put
// on the pointer at its time, the purchase that waits for a shop, casts on the hero's own
// summon, the census line, and the windows' record of an NPC talk's answers.
#include <gtest/gtest.h>

#include <memory>

#include "dev/dev.hpp"
#include "dev/plugin.hpp"
#include "dev_app.hpp"
#include "dev/steps.hpp"
#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/base/env.hpp"
#include "dev/switches.hpp"
#include "engine/time/time.hpp"
#include "engine/window/window.hpp"
#include "support/digest/digest.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/dev/logged.hpp"
#include "windows/windows.hpp"
#include "skills/skills.hpp"

namespace dev {

using namespace logged::dev;
namespace {

// Each row pairs a raw value with the parsed result or an empty optional, so refusals are tested
// in the same loop as successes.
TEST(Steps, SwitchGrammar) {
    struct Buy {
        const char* text;
        std::optional<std::uint8_t> slot;
    };
    // The slot has to fit a std::uint8_t: 255 is the last one taken, and 256 is refused rather
    // than wrapped round to 0. A leading plus is allowed, a minus is not.
    for (const Buy& c : {Buy{"3", 3}, Buy{"+7", 7}, Buy{"255", 255}, Buy{"256", {}}, Buy{"word", {}}, Buy{"", {}},
                         Buy{"-1", {}}})
        EXPECT_EQ(buy_slot(c.text), c.slot) << c.text;

    using HoldWant = std::optional<std::tuple<float, std::uint8_t, std::uint8_t>>;
    // The form is a time, a blank, then two cells split by a comma, with blanks allowed around the
    // numbers. "0,12" has no time and "5 12" no comma, so both give nothing; 256 is refused here
    // as it is for the buy slot.
    const std::pair<const char*, HoldWant> holds[] = {
        {"5 0,12", std::tuple(5.0f, 0, 12)}, {"2.5  +3 , 200 ", std::tuple(2.5f, 3, 200)},
        {"5 0,256", {}}, {"0,12", {}}, {"x 1,2", {}}, {"5 12", {}}, {"5 a,1", {}}};
    for (const auto& [text, want] : holds) {
        const auto h = hold_step(text);
        // Both sides become an optional tuple, so a refused text compares as nullopt and h is read
        // only when it holds a value.
        EXPECT_EQ(h ? HoldWant(std::tuple(h->at, h->x, h->y)) : std::nullopt, want) << text;
    }

    using CastWant = std::optional<std::pair<float, std::uint16_t>>;
    // Words after the skill number are ignored, but the number itself must be there and fit 16
    // bits: 65535 passes and 65536 gives nothing.
    const std::pair<const char*, CastWant> casts[] = {
        {"10 17", std::pair(10.0f, 17)}, {"1.5 +65535 more words", std::pair(1.5f, 65535)},
        {"12 x", {}}, {"12", {}}, {"1 65536", {}}, {"soon 17", {}}};
    for (const auto& [text, want] : casts) {
        const auto c = summon_cast(text);
        EXPECT_EQ(c ? CastWant(std::pair(c->at, c->skill)) : std::nullopt, want) << text;
    }
}

// Every listed column of every row goes into the digest, so a change of wording alone fails the
// test. After an intended change of the table, the row count and the digest here have to be
// brought up to date with it.
TEST(Switches, TableOfEverySwitch) {
    support::TableDigest digest;
    for (const Switch& s : SWITCHES) digest.row(s.name, s.features, s.format, s.unset, s.effect, int(s.reads), s.words);
    EXPECT_EQ(digest.rows(), 225u);
    EXPECT_TRUE(digest.check("344a8e23dc4fe39e"));
}

TEST(Switches, TheValueCheckReadsEachFormAsLooselyAsTheFeatures) {
    struct Case {
        Reads reads;
        std::string_view words, value;
        bool readable;
    };
    // The words column counts for Reads::word only: | parts the choices and # lets any number
    // through, so "smooth|#" takes "4". Letter case is ignored for words ("WARN" passes) but not
    // for the x of a size ("800X600" fails). An empty value passes only as Reads::any.
    const Case cases[] = {
        {Reads::number, "", "2.5", true},      {Reads::number, "", " +4 ", true},   {Reads::number, "", "-1e3", true},
        {Reads::number, "", "abc", false},     {Reads::number, "", "12abc", false}, {Reads::number, "", "", false},
        {Reads::number, "", "inf", false},     {Reads::whole, "", "7", true},       {Reads::whole, "", "+07", true},
        {Reads::whole, "", "1.5", false},      {Reads::whole, "", "-1", false},     {Reads::whole, "", "", false},
        {Reads::word, "error|warn", "warn", true}, {Reads::word, "error|warn", "WARN", true},
        {Reads::word, "error|warn", "chatty", false}, {Reads::word, "error|warn", "", false},
        {Reads::word, "smooth|#", "4", true},  {Reads::word, "smooth|#", "smooth", true},
        {Reads::word, "smooth|#", "fast", false}, {Reads::size, "", "800x600", true},
        {Reads::size, "", "800X600", false},   {Reads::size, "", "800", false},     {Reads::size, "", "x600", false},
        {Reads::any, "", "", true},            {Reads::any, "", "anything", true},
    };
    for (const Case& c : cases) {
        // The check is given just a form and its words; the descriptive columns stay blank because
        // no case depends on them.
        const Switch s{"VORN_X", "", "", "", "", c.reads, c.words};
        EXPECT_EQ(!unreadable(s, c.value), c.readable) << int(c.reads) << " " << c.words << " \"" << c.value << "\"";
    }
}

TEST(Steps, CensusLineListsZIndicesInOrder) {
    // The pairs are written as 21, -2, 5 and must come out as -2, 5, 21. That is order by number;
    // as text, "21" would stand before "5".
    EXPECT_EQ(census_line(12, "cell_tint=0", {{21, 1}, {-2, 3}, {5, 8}}),
              "12 nodes, windows left: cell_tint=0 [z-2=3 z5=8 z21=1]");
    // With no z-indices the brackets stay, empty, so the line keeps its shape.
    EXPECT_EQ(census_line(0, "x", {}), "0 nodes, windows left: x []");
}

// An app with the developer plug-in and the switches it is given.
struct DevRun {
    engine::App app;
    // Held by pointer, so that growth of the vector never moves or copies a Scoped, and kept for
    // as long as the run lives.
    std::vector<std::unique_ptr<env::Scoped>> vars;
    support::LogCapture log;

    // The tests call this before start(), so the variables are set by the time the plug-in is
    // added.
    void set(const char* name, const char* value) { vars.push_back(std::make_unique<env::Scoped>(name, value)); }
    void start() {
        dev_test::headless_inputs(app);
        app.init_resource<windows::Open>();
        app.init_resource<hud::Stats>();
        app.add_plugins(DevPlugin{});
    }
    // The target is a time on the app's clock, not a duration: run_to(1.5f) after run_to(0.8f)
    // adds about 0.7 s, and a time already reached runs no frame. The small tolerance keeps a
    // rounded sum of frame times just under the target from costing one frame more.
    void run_to(float secs) {
        while (app.world().resource<engine::time::Time<>>().elapsed_secs() < secs - 1e-4f) app.update();
    }
    // Goes round change detection, so that a test which looks at or edits the windows does not
    // itself mark them as changed.
    windows::Open& open() { return app.world().resource_mut<windows::Open>().bypass_change_detection(); }
};
// Gives a TEST_F the members of DevRun directly. Tests that need a fresh app for each case build a
// DevRun of their own in the loop.
struct StepApp : ::testing::Test, DevRun {};

windows::Shop shop_of(std::string title) {
    windows::Shop shop;
    shop.title = std::move(title);
    shop.name = "shop";
    return shop;
}

TEST(Input, TurnSwapsTheWindowUnlessTheWindowManagerIsAsked) {
    for (const char* by : {"", "wm"}) {
        SCOPED_TRACE(by);
        // A new app for each pass, so the clock starts again and the scripted step at 0.2 s can
        // fire a second time.
        DevRun run;
        run.set("VORN_INPUT", "0.2 turn");
        // The empty pass leaves the variable unset instead of setting it to an empty text.
        if (*by) run.set("VORN_TURN_BY", by);
        run.start();
        engine::window::Window win;
        win.resolution = engine::window::WindowResolution::logical(1024, 768);
        // The window is spawned after start() but before the first frame, so it is there when the
        // step comes due.
        const auto e = run.app.world().spawn(std::move(win), engine::window::PrimaryWindow{});
        run.run_to(0.5f);
        const auto& res = run.app.world().get<engine::window::Window>(e).resolution;
        if (*by) {
            // Asking only logs the swapped size, 768 x 1024; the window's own resolution must stay
            // as it was.
            EXPECT_EQ(std::pair(res.physical_width, res.physical_height), std::pair(1024u, 768u));
            EXPECT_TRUE(run.log.has(TURN_ASKS, 768, 1024));
        } else {
            EXPECT_EQ(std::pair(res.physical_width, res.physical_height), std::pair(768u, 1024u));
            EXPECT_TRUE(run.log.has(TURN_RESIZED, 1024, 768, 768, 1024));
        }
    }
}

TEST_F(StepApp, HoldPutsTheCellOnThePointerAtItsTime) {
    set("VORN_HOLD", "1 0,12");
    start();
    // Stops short of the one second in the switch, to show that nothing is held early.
    run_to(0.8f);
    EXPECT_FALSE(open().held);
    run_to(1.5f);
    EXPECT_EQ(open().held, (windows::Held{0, 12}));
    // Empties the pointer after the step has fired. A step that fired again would fill it before
    // 2.5 s.
    open().held.reset();
    run_to(2.5f);
    EXPECT_FALSE(open().held) << "once only";
}

TEST_F(StepApp, OpeningWindowsDropsAnItemTakenFromAHiddenBag) {
    set("VORN_OPEN", "inv");
    start();
    // Held before the first frame, so the same update that opens the inventory must also let the
    // item go.
    open().held = windows::Held{0, 80};
    app.update();
    EXPECT_TRUE(open().inventory);
    EXPECT_FALSE(open().expanded);
    EXPECT_FALSE(open().held);
}

TEST_F(StepApp, BuyWaitsForAShopAndActsOnce) {
    set("VORN_BUY", "3");
    start();
    run_to(1.0f);
    // One second without a shop must neither buy nor use up the purchase, which is still due when
    // a shop opens.
    EXPECT_EQ(log.count(BUY), 0) << "no shop open";
    open().shop = shop_of("Hana");
    run_to(1.5f);
    // Closing the shop for half a second makes the next one a new opening, which would set off a
    // purchase that was not limited to once.
    open().shop.reset();
    run_to(2.0f);
    open().shop = shop_of("Hana");
    run_to(2.5f);
    EXPECT_EQ(log.count(BUY_NO_LINE, 3), 1) << "a second shop buys nothing";
}

TEST_F(StepApp, CastsOnTheHerosOwnSummonAtTheirTimes) {
    set("VORN_CAST_SUMMON", "0.5 17; 0.6 x; 1.0 17; 1.5 9");
    start();
    app.init_resource<skills::Skills>();
    // The hero's name is what an actor's owner is matched against, so it must be set before the
    // first cast at 0.5 s.
    app.world().resource_mut<hud::Stats>()->name = "Tarn";
    // Same name and kind as the hero's summon and spawned first; only the owner tells them apart,
    // so a search by name or kind could pick 40.
    actors::Actor stranger;
    stranger.id = 40;
    stranger.name = "Spirit";
    stranger.owner = "Other";
    stranger.kind = 300;
    app.world().spawn(std::move(stranger));
    actors::Actor ours;
    ours.id = 41;
    ours.name = "Spirit";
    ours.owner = "Tarn";
    ours.kind = 300;
    const auto summon = app.world().spawn(std::move(ours));
    run_to(0.7f);
    const auto& sk = app.world().resource<skills::Skills>();
    EXPECT_EQ(sk.request, (std::pair<std::uint32_t, skills::Aim>{17, skills::Aim::monster(41)})) << "the skills cast it";
    EXPECT_EQ(sk.aim, skills::Aim::monster(41));
    // Cleared so that the check after 1.2 s can be met only by the cast at 1.0 s, not by what the
    // first one left.
    app.world().resource_mut<skills::Skills>()->aim.reset();
    run_to(1.2f);
    EXPECT_EQ(log.count(CAST_ON_SUMMON, 17, 41), 2) << "the malformed entry is skipped";
    EXPECT_EQ(app.world().resource<skills::Skills>().aim, skills::Aim::monster(41));
    // Marked dead but not despawned: the cast of skill 9 at 1.5 s must pass over it and report no
    // summon.
    app.world().get_mut<actors::Actor>(summon)->dead = true;
    run_to(2.0f);
    EXPECT_EQ(log.count(CAST_NO_SUMMON, 9), 1);
}

TEST(Windows, TalkAnswersOpenTheShopOnlyDuringATalk) {
    engine::App app;
    app.add_plugins(engine::app::HeadlessPlugins());
    app.init_resource<windows::Open>();
    app.add_message<online::NetEvent>();
    app.add_systems(engine::app::Update, windows::npc_window);
    // Writes one message and runs one frame, so npc_window has handled each event before the next
    // is sent. The order of the calls below is therefore the order of the talk.
    auto send = [&](net::Event e) {
        app.world().write_message(online::NetEvent{std::move(e)});
        app.update();
    };
    const net::Event::WindowItems list{{{0, {1, 2}}, {5, {3}}, {0, {4}}}};
    // No NPC is set yet, so a list of items on its own must not open a shop.
    send(list);
    EXPECT_FALSE(app.world().resource<windows::Open>().shop);

    app.world().resource_mut<windows::Open>()->npc = windows::Npc{"Hana", 120, 130};
    app.world().resource_mut<windows::Open>()->npc_kind = 243;
    // The window number comes before its items and decides what they fill: 0 gives the shop, 2
    // further down gives the vault.
    send(net::Event::WindowOpened{0});
    send(list);
    const windows::Open& open = app.world().resource<windows::Open>();
    ASSERT_TRUE(open.shop);
    EXPECT_EQ(open.shop->name, "shop");
    EXPECT_EQ(open.shop->title, "Hana");
    EXPECT_TRUE(open.shop->repairs);
    EXPECT_TRUE(open.inventory);
    // Every record is cut short: none decodes, so all three are hidden.
    for (const windows::Grid& g : open.shop->grids) EXPECT_TRUE(g.items.empty());

    // The NPC and its kind are unchanged from the shop above, so the new name and the loss of
    // repairs come from window number 2 alone.
    send(net::Event::WindowOpened{2});
    send(list);
    EXPECT_EQ(app.world().resource<windows::Open>().shop->name, "vault");
    EXPECT_FALSE(app.world().resource<windows::Open>().shop->repairs);
}

}  // namespace
}  // namespace dev

namespace dev {
namespace {

// The cast bot aims the chosen skill at its prey through the skills, and with no skill chosen
// drops the aim again rather than wait for a cast that never comes.
TEST_F(StepApp, TheCastBotAimsItsSkillAtThePrey) {
    struct Case {
        std::optional<std::uint16_t> current;
        std::optional<skills::Aim> aim;
    } cases[] = {{1, skills::Aim::monster(77)}, {std::nullopt, std::nullopt}};
    for (const Case& c : cases) {
        // Each case has its own app, log and clock, so neither an aim nor a log line of the first
        // can count for the second.
        DevRun run;
        run.set("VORN_BOT", "cast");
        run.start();
        run.app.init_resource<world::Map>();
        run.app.init_resource<skills::Skills>();
        run.app.world().resource_mut<skills::Skills>()->current = c.current;
        player::Player hero;
        hero.tile = {50, 50};
        run.app.world().spawn(std::move(hero));
        actors::Actor prey;
        prey.id = 77;
        prey.name = "Bull";
        prey.kind = 3;
        prey.fighter = true;
        // Ten tiles from the hero along x, on a map left as init_resource makes it.
        prey.tile = {60, 50};
        run.app.world().spawn(std::move(prey));
        run.run_to(1.2f);
        EXPECT_EQ(run.app.world().resource<skills::Skills>().aim, c.aim) << c.current.has_value();
        // Without a skill the line must appear exactly once, although the bot runs on for many
        // frames until 1.2 s.
        EXPECT_EQ(run.log.count(BOT_NO_SKILL, 77), c.current ? 0 : 1);
    }
}

}  // namespace
}  // namespace dev
