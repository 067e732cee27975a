// Starting and stopping with the server's consent: Z asks (the settings block first), the
// server's answers start, charge and stop it, refusals print their reason, the pauses of the
// player's acts and of trading windows, the map switch, teleports and leaving the game.
#include <gtest/gtest.h>

#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "helper_app.hpp"
#include "support/sandbox/log_capture.hpp"

namespace helper_test {
namespace {

using input::KeyCode;

// Plays the helper's start and stop as an exchange with the server: a key or message makes the
// client send frames, sent() hands them over and empties its store, and hand-built answers or
// notices are fed back. Pressing Z to start does not set the helper running, since that waits for
// the answer, while a stop by the player takes effect at once. Steps in one test build on the
// state left by earlier ones, so their order matters, and a sent() that goes unread would show up
// in the next check. The last cases cover the environment's overrides, first through a whole run
// and then by calling dev_obtaining directly.
class Run : public HelperApp {
protected:
    // The frame is run right after feeding, so a test can check the result on its next line.
    void answer_with(Bytes f) {
        feed_frame(std::move(f));
        frame();
    }
    void notice(std::string text) {
        feed(net::Event{net::Event::Notice{std::move(text)}});
        frame();
    }
    void teleport(std::uint16_t map, std::uint8_t x, std::uint8_t y) {
        feed(net::Event{net::Event::Moved{std::nullopt, map, x, y, false}});
        frame();
    }
};

TEST_F(Run, ZAsksWithTheSettingsFirstAndStartsOnlyOnTheServersAnswer) {
    key(KeyCode::KeyZ);
    const auto out = sent();
    ASSERT_EQ(out.size(), 2u);
    // The length is also in the header checked below: 0x0105 is 261, four header bytes and 257 of
    // settings.
    EXPECT_EQ(out[0].size(), 261u);
    EXPECT_EQ(Bytes(out[0].begin(), out[0].begin() + 4), (Bytes{0xC2, 0x01, 0x05, 0xAE}));
    // The settings have to go out before the request, so that the server has them when it decides
    // on the start.
    EXPECT_EQ(out[1], START);
    EXPECT_FALSE(h().running) << "the server has not consented yet";
    EXPECT_TRUE(chat().empty());
    answer_with(answer(0, 0, 0));
    EXPECT_TRUE(h().running);
    EXPECT_EQ(h().home, (player::Tile{100, 100}));
    EXPECT_EQ(chat(), std::vector<std::string>{"Kessa Helper started."});
    EXPECT_EQ(last_colour(), helper::SAID);
    // The same key on a running helper sends the stop alone, without the settings block.
    key(KeyCode::KeyZ);
    EXPECT_EQ(sent(), std::vector<Bytes>{STOP});
    EXPECT_FALSE(h().running) << "stopped at once";
    EXPECT_EQ(chat().back(), "Kessa Helper stopped.");
}

TEST_F(Run, TheServersAnswersAreReadFromTheirBytes) {
    struct Case {
        Bytes frame;
        std::optional<helper::Status> status;
    };
    using K = helper::Status::Kind;
    // The arguments of `answer` are a payment mark, the zen and a stop mark. A payment needs both
    // the mark and an amount: (1, 10000, 0) reads as Paid(10000), while a mark without zen or zen
    // without the mark is a plain start. The two literal frames fail for being 12 bytes instead of
    // 13 and for a different fourth byte.
    const Case cases[] = {
        {answer(0, 0, 1), helper::Status{K::Stop, 0}},
        {answer(1, 10000, 0), helper::Status{K::Paid, 10000}},
        {answer(1, 0, 0), helper::Status{K::Start, 0}},
        {answer(0, 10000, 0), helper::Status{K::Start, 0}},  // no zen without byte 4
        {Bytes{0xC1, 0x0C, 0xBF, 0x51, 1, 0, 0, 0, 1, 0, 0, 0}, std::nullopt},  // too short
        {Bytes{0xC1, 0x0D, 0xBF, 0x52, 0, 0, 0, 0, 0, 0, 0, 0, 1}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(helper::status_of(c.frame), c.status) << text::debug(c.frame);
    EXPECT_EQ(helper::to_string({K::Paid, 10000}), "Paid(10000)");
}

TEST_F(Run, AStartWhileRunningKeepsTheRunAndZenIsCountedToTheStop) {
    run();
    // The hero leaves the start tile and `away` gets a value, so a second start that reset the run
    // would move home to (105, 100) or clear the 7.
    hero_().tile = {105, 100};
    h().away = 7;
    answer_with(answer(0, 0, 0));
    EXPECT_EQ(h().home, (player::Tile{100, 100}));
    EXPECT_EQ(h().away, 7u) << "a second start changes nothing";
    // Payments add up: 480 twice makes the 960 that is reported when the run ends.
    answer_with(answer(1, 480, 0));
    answer_with(answer(1, 480, 0));
    EXPECT_EQ(h().spent, 960u);
    answer_with(answer(0, 0, 1));
    EXPECT_FALSE(h().running);
    EXPECT_TRUE(sent().empty()) << "the server stopped it: nothing to ask";
    const auto lines = chat();
    EXPECT_EQ(lines.back(), "960 Zen have been spent on the Kessa Helper.");
}

TEST_F(Run, RefusalsSayWhyAndSendNothing) {
    struct Case {
        std::uint16_t level;
        bool dead;
        const char* said;
    };
    // Level 19 is the edge, since 20 passes at the end. The dead hero is level 50, so nothing but
    // death can refuse him.
    const Case cases[] = {
        {15, false, "The Kessa Helper can be used from level 20."},
        {19, false, "The Kessa Helper can be used from level 20."},
        {50, true, "The Kessa Helper can't start while you are dead."},
    };
    for (const Case& c : cases) {
        res<hud::Stats>().level = c.level;
        hero_().dead = c.dead;
        key(KeyCode::KeyZ);
        // Not even the settings block goes out: the refusal comes before anything is sent.
        EXPECT_TRUE(sent().empty()) << c.said;
        EXPECT_EQ(chat().back(), c.said);
        EXPECT_EQ(last_colour(), helper::REFUSED);
    }
    res<hud::Stats>().level = 20;
    // The last case left the hero dead, so both conditions have to be put right before the start
    // can pass.
    hero_().dead = false;
    key(KeyCode::KeyZ);
    EXPECT_EQ(sent().size(), 2u) << "level 20 may start";
}

TEST_F(Run, GatherWantsASpotAwayFromTown) {
    setup().config.gather = true;
    setup().config.skills[0] = 9;  // an area skill
    hero_().tile = {46, 40};       // the safe square ends at 42: four tiles off
    key(KeyCode::KeyZ);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(chat().back(), "Gather needs a spot away from town.");
    // Five tiles from the safe square's edge at 42, one more than the refused 46, so the spot has
    // to be at least 5 away.
    hero_().tile = {47, 40};
    key(KeyCode::KeyZ);
    EXPECT_EQ(sent().size(), 2u);
    setup().config.skills[0] = 3;  // not an area skill: gather would not work, nor does it refuse
    // Two tiles from the edge, nearer than the refused spot. No answer was fed after the last
    // request, so the helper is not running and this Z asks again instead of stopping.
    hero_().tile = {44, 40};
    key(KeyCode::KeyZ);
    EXPECT_EQ(sent().size(), 2u);
}

TEST_F(Run, ZCountsOnlyAsAGameKey) {
    key(KeyCode::KeyZ, true);
    EXPECT_TRUE(sent().empty()) << "Shift+Z is the settings window's";
    res<hud::Typing>().chat = true;
    key(KeyCode::KeyZ);
    EXPECT_TRUE(sent().empty()) << "typed into the chat line";
    // Each block is lifted before the next is set, so a silent key can be put down to one cause.
    res<hud::Typing>().chat = false;
    res<menu::Menu>().game_open = true;
    key(KeyCode::KeyZ);
    EXPECT_TRUE(sent().empty()) << "the game menu holds the keys";
    res<menu::Menu>().game_open = false;
    w().write_message(helper::Play{});
    w().write_message(helper::Play{});
    frame();
    // Two frames are the settings and one request. Had both messages counted, there would be more.
    EXPECT_EQ(sent().size(), 2u) << "the window's message starts it, two messages ask once";
}

TEST_F(Run, TeleportsKeepTheHuntUpToTwelveTiles) {
    run();
    // From (100, 100) this is 12 tiles in x and 5 in y. It counts as 12, the larger of the two,
    // while a straight line would be 13 and would stop the helper.
    teleport(0, 112, 95);
    EXPECT_TRUE(h().running);
    EXPECT_EQ(h().home, (player::Tile{112, 95}));
    // The next jump is measured from the hero's tile, so it is moved to the new place first: 125 -
    // 112 = 13, one past the limit.
    hero_().tile = {112, 95};
    frame();
    teleport(0, 125, 95);
    EXPECT_FALSE(h().running) << "13 tiles";
    EXPECT_EQ(sent(), std::vector<Bytes>{STOP});
    run();
    teleport(3, 125, 95);
    EXPECT_FALSE(h().running) << "another map";
}

TEST_F(Run, ANewWorldStopsOnceAndClearsTheRun) {
    run();
    h().away = 5;
    w().write_message(world::MapSwitched{});
    frame();
    EXPECT_FALSE(h().running);
    EXPECT_EQ(h().away, 0u);
    EXPECT_EQ(sent(), std::vector<Bytes>{STOP});
    // The helper is already stopped, so a second switch sends no stop and prints no second line.
    w().write_message(world::MapSwitched{});
    frame();
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(std::ranges::count(chat(), std::string("Kessa Helper stopped.")), 1);
}

TEST_F(Run, TheServersZenNotices) {
    run();
    // The server has ended its helper for want of zen. The client only has to follow, and sending
    // a stop would be a request about nothing.
    notice("Kessa Helper requires 480 zen a minute");
    EXPECT_FALSE(h().running);
    EXPECT_TRUE(sent().empty()) << "the server stopped its own";
    EXPECT_EQ(chat().back(), "Out of zen: the helper stopped.");

    res<hud::Stats>().zen = 100;  // a minute at level 50 and rate 100 costs 800
    // The server's helper runs while the client's does not. The client takes the run up if the
    // hero can pay for a minute and refuses otherwise.
    notice("Kessa Helper is already running");
    EXPECT_FALSE(h().running);
    EXPECT_EQ(chat().back(), "Out of zen: the helper can't start.");
    // Exactly one minute's cost, which is enough. The tile set next becomes the home of the run.
    res<hud::Stats>().zen = 800;
    hero_().tile = {90, 91};
    // The first word differs from the notice above and the line is still recognised, so the match
    // does not rest on that word.
    notice("Vorn Helper is already running");
    EXPECT_TRUE(h().running) << "taken up";
    EXPECT_EQ(h().home, (player::Tile{90, 91}));
}

TEST_F(Run, TheServersBlockSettlesTheSettingsUntilTheClientSavesItsOwn) {
    helper::Config c;
    c.hunt_range = 2;
    c.names = {"Jewel"};
    // A name that must disappear: if the block were merged into the settings instead of replacing
    // them, "old" would remain beside "Jewel".
    setup().config.names = {"old"};
    const auto block = c.save(false);
    Bytes f{0xC2, 0x01, 0x05, 0xAE};
    f.insert(f.end(), block.begin(), block.end());
    // Cut to 248 of its bytes, the block must not be applied even in part, and the settings stay
    // unsettled so that the full one can still come.
    answer_with(Bytes(f.begin(), f.begin() + 248));
    EXPECT_FALSE(setup().settled) << "too short";
    answer_with(f);
    EXPECT_TRUE(setup().settled);
    EXPECT_EQ(setup().config.hunt_range, 2);
    EXPECT_EQ(setup().config.names, std::vector<std::string>{"Jewel"}) << "the old names dropped";
    // This sends the client's own settings. From here on a block from the server is older than
    // what the client holds and is ignored. Whatever was sent is then dropped.
    key(KeyCode::KeyZ);
    (void)sent();
    c.hunt_range = 5;
    const auto later = c.save(false);
    // The new block goes over the old one behind the four header bytes. This relies on both saves
    // being equally long.
    std::copy(later.begin(), later.end(), f.begin() + 4);
    answer_with(f);
    EXPECT_EQ(setup().config.hunt_range, 2) << "our own save is newer";
}

TEST_F(Run, ThePlayersActsPauseTheHelper) {
    run();
    auto& buttons = res<input::ButtonInput<input::MouseButton>>();
    res<windows::PointerOverUi>().over = true;
    // The button stays down through the next frames. Between the two checks only the pointer's
    // place changes, so that alone decides whether the press counts.
    buttons.press(input::MouseButton::Left);
    frame();
    EXPECT_FALSE(h().paused) << "a click on a window is not a walk";
    res<windows::PointerOverUi>().over = false;
    frame();
    EXPECT_TRUE(h().paused);
    const float until = h().paused_until;
    frame();
    EXPECT_GT(h().paused_until, until) << "held, the pause is pushed on";
    // Paused is not stopped: the run goes on, but runs() is false until the pause ends.
    EXPECT_FALSE(h().runs());
    buttons.release(input::MouseButton::Left);
    buttons.clear();
    // The press is released and the pause lifted by hand. Otherwise the check after Space would
    // pass on the mouse's pause.
    h().paused = false;
    key(KeyCode::Space);
    EXPECT_TRUE(h().paused) << "Space picks up";
}

TEST_F(Run, TradingWindowsHoldTheHelperAndStopTheWalk) {
    run();
    hero_().path = {{101, 100}, {102, 100}};
    res<windows::Open>().shop = windows::Shop{};
    res<windows::Open>().shop->name = "vault";
    // The hero had a path when the window opened, and it has to be gone once the helper is held,
    // or he would walk on while trading.
    frame(3);
    EXPECT_EQ(h().held, std::optional<std::string>("vault"));
    EXPECT_TRUE(hero_().path.empty());
    // The same window under another name lets go of the helper, so it is the name that decides.
    // `held` keeps that name.
    res<windows::Open>().shop->name = "market";
    frame(3);
    EXPECT_FALSE(h().held) << "the market does not hold it";
}

TEST_F(Run, LeavingTheGameStopsTheServersHelperAndForgetsTheSettings) {
    run();
    // The settings are moved off their defaults first, since otherwise the comparison with an
    // empty Setup would prove nothing.
    setup().config.hunt_range = 1;
    setup().settled = true;
    // This only asks for the change of screen. The frames after it carry the change out, and the
    // stop is sent as the game is left.
    w().resource_mut<engine::app::NextState<login::Screen>>()->set(login::Screen::Select);
    frame(2);
    EXPECT_EQ(sent(), std::vector<Bytes>{STOP});
    EXPECT_FALSE(h().running);
    EXPECT_EQ(setup(), helper::Setup{}) << "the next character's come from the server";
}

TEST_F(Run, DefaultBuffsFromTheKnownSkillsWhenNoSettingsCame) {
    frame();
    EXPECT_FALSE(setup().settled) << "no skills known yet";
    // Pairs of slot and skill. The result follows the candidates' order, 16, 28, 64, and not the
    // order here, in which 28 comes first. Skills 3 and 77 are not taken.
    res<skills::Skills>().known = {{0, 3}, {1, 28}, {2, 64}, {3, 16}, {4, 77}};
    frame();
    EXPECT_TRUE(setup().settled);
    EXPECT_EQ(setup().config.buffs, (std::array<std::uint16_t, 3>{16, 28, 64})) << "in the candidates' order, three";
}

TEST_F(Run, ThePriceIsSentAgainOnlyWhileRunning) {
    setup().config.repair = true;
    frame();
    // The setting changes the price, but with no run under way there is nothing to tell the
    // server.
    EXPECT_TRUE(sent().empty());
    run();
    // Repair makes the price 125 and the combo below lifts it to 150.
    EXPECT_EQ(setup().price, 125u);
    setup().config.combo = true;
    frame();
    const auto out = sent();
    // One frame, the settings block alone: a changed price does not ask for another start.
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].size(), 261u);
    EXPECT_EQ(setup().price, 150u);
    frame();
    // The price stayed the same, so the block is not repeated each frame.
    EXPECT_TRUE(sent().empty());
}

TEST_F(Run, StartOverridesOfTheEnvironment) {
    struct Case {
        std::vector<std::pair<const char*, const char*>> vars;
        std::function<bool(const helper::Config&)> holds;
        const char* what;
    };
    using C = helper::Config;
    // Numbers out of range are pulled to the nearest limit: roam 9 becomes 5, gather 1 becomes 2,
    // follow 8 becomes 6. Heal values are percentages turned into tens, so 45 gives 4, 5 is raised
    // to 1 and 300 lowered to 6. A roam value that does not read still switches roaming on and
    // keeps the size.
    const Case cases[] = {
        {{{"VORN_HELPER_ROAM", "9"}}, [](const C& c) { return c.roam && c.roam_size == 5 && !c.home; }, "roam, size 5 at most"},
        {{{"VORN_HELPER_ROAM", "x"}}, [](const C& c) { return c.roam && c.roam_size == 2; }, "roam, size as it was"},
        {{{"VORN_HELPER_GATHER", "1"}}, [](const C& c) { return c.gather && c.stack == 2 && !c.home; }, "gather, stack 2 at least"},
        {{{"VORN_HELPER_SKILL", "-3"}, {"VORN_HELPER_NO_MANA_SWING", ""}},
         [](const C& c) { return c.skills[0] == 0 && !c.swing; }, "a skill that does not read changes nothing"},
        {{{"VORN_HELPER_SKILL", "+9"}}, [](const C& c) { return c.skills[0] == 9 && c.swing; }, "basic skill 9"},
        {{{"VORN_HELPER_FOLLOW", "8"}}, [](const C& c) { return c.follow && c.hunt_range == 6 && !c.home; }, "follow"},
        {{{"VORN_HELPER_BUFFS", " 16 , x"}}, [](const C& c) { return c.buffs == std::array<std::uint16_t, 3>{16, 0, 0}; }, "buffs"},
        {{{"VORN_HELPER_EVERY", "45"}}, [](const C& c) { return !c.recast_early && c.recast_every == 45; }, "recast timer"},
        {{{"VORN_HELPER_SUMMON", "30"}}, [](const C& c) { return c.summon == 30 && c.auto_summon && !c.party_buff; }, "summon"},
        {{{"VORN_HELPER_HEAL", "45, 300"}}, [](const C& c) { return c.heal_at == 4 && c.party_heal_at == 6 && c.party_heal; }, "heal"},
        {{{"VORN_HELPER_HEAL", "5"}}, [](const C& c) { return c.heal_at == 1 && c.party_heal_at == 6; }, "heal, one entry"},
        {{{"VORN_HELPER_EE", "48,64"}, {"VORN_HELPER_AE", "27"}},
         [](const C& c) { return c.party_buff && !c.ee && !c.heal && c.party_buffs == std::array<std::uint16_t, 3>{27, 0, 0}; },
         "AE comes after EE"},
        {{{"VORN_HELPER_ACTS", "95:10, bad, 41, 7"}, {"VORN_HELPER_RAVEN", "+7"}},
         [](const C& c) {
             // An entry with a number after the colon is a timed skill, 95 every 10, and one
             // without is set by a condition. "bad" uses up no slot, so 41 lands in slot 2, and
             // the 7 finds no slot left.
             return c.skills[1] == 95 && c.delay[1] && !c.cond[1] && c.every[1] == 10 && c.skills[2] == 41 && c.cond[2] &&
                    !c.delay[2] && c.raven && c.raven_mode == 3;
         },
         "activation skills and the raven"},
    };
    for (const Case& c : cases) {
        // The variables have to stay set until run() has read them, so their scopes live to the
        // end of the loop body. They are held by pointer so that a growing vector does not move
        // them.
        std::vector<std::unique_ptr<env::Scoped>> vars;
        for (auto [k, v] : c.vars) vars.push_back(std::make_unique<env::Scoped>(k, v));
        // The overrides work on the settings in place, so each case starts from the defaults and
        // not from the result of the one before.
        setup() = helper::Setup{};
        run();
        EXPECT_TRUE(c.holds(setup().config)) << c.what;
        // Stops the run, so the next case's run() is a new start that reads the variables again.
        // The stop's frame is then dropped.
        key(KeyCode::KeyZ);
        (void)sent();
    }
}

// The developer's pick-up switches, applied when the settings come; each case starts from
// weapons and rings rows of the player's own.
TEST(DevObtaining, TheDevelopersPickUpSwitches) {
    using G = helper::Gear;
    using C = helper::Config;
    constexpr std::size_t W = 0, A = 1, WINGS = 2, R = 3;
    // The order is on, skill, luck, option, level. Both rows differ from an empty Gear, so a row
    // left alone can be told from one that was reset.
    const G weapons{true, true, true, true, 7}, rings{true, false, false, true, 0};
    struct Case {
        std::vector<std::pair<const char*, const char*>> vars;
        std::function<bool(const C&)> holds;
        const char* what;
    };
    // An entry is row:level:letters, with s for skill, l for luck and o for option. ROWS replaces
    // the whole table, so a row it does not name is switched off, and a level of 20 is cut to 15.
    const Case cases[] = {
        {{{"VORN_HELPER_ROWS", "wings:20:sl"}},
         [&](const C& c) { return c.gear[WINGS] == G{true, false, true, false, 15} && c.gear[W] == G{} && c.gear[R] == G{}; },
         "wings at 15 with luck, no skill; the rows it does not name off"},
        {{{"VORN_HELPER_ROWS", "weap:3:slo, rings:9:slo, arm:4:so, nothing:2, :5, weap:1"}},
         [&](const C& c) {
             // "weap:1" comes last and wipes the level and letters of "weap:3:slo". Rings drop the
             // 9 and keep just the option. Entries with an unknown or empty row name are passed
             // over.
             return c.gear[W] == G{true, false, false, false, 1} && c.gear[R] == G{true, false, false, true, 0} &&
                    c.gear[A] == G{true, false, false, true, 4} && c.gear[WINGS] == G{};
         },
         "a later entry replaces, rings take only the option, armour no skill"},
        {{{"VORN_HELPER_ROWS", "weap:255, arm:256"}},
         [&](const C& c) { return c.gear[W].level == 15 && c.gear[A] == G{true, false, false, false, 0}; },
         "a level past a byte is none"},
        {{{"VORN_HELPER_LEAST", "20"}},
         [&](const C& c) {
             // LEAST rewrites the whole row, not just its level: the weapons lose their skill,
             // luck and option flags along with the 7.
             return c.gear[W] == G{true, false, false, false, 15} && c.gear[WINGS] == G{true, false, false, false, 15} &&
                    c.gear[R] == rings;
         },
         "least level 15 at most, rings untouched"},
        {{{"VORN_HELPER_LEAST", "14"}}, [&](const C& c) { return c.gear[A].level == 14; }, "least level 14"},
        {{{"VORN_HELPER_LEAST", "256"}}, [&](const C& c) { return c.gear[W] == weapons && c.gear[A] == G{}; }, "not a byte"},
        {{{"VORN_HELPER_NAMES", "a, ,b,c,d,e,f,g,h,i,j,k,l,m"}},
         [&](const C& c) {
             // Thirteen names and an empty entry go in. The empty one does not count toward the
             // twelve, so "l" still fits and "m" is cut.
             return c.extra && c.names == std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"};
         },
         "named items: the first twelve, the empty one dropped"},
        {{{"VORN_HELPER_PICK_ALL", ""}}, [&](const C& c) { return c.pick_all && c.gear[W] == weapons; }, "pick all, present"},
        {{}, [&](const C& c) { return !c.pick_all && !c.extra && c.gear[W] == weapons && c.gear[R] == rings; }, "none set"},
    };
    for (const Case& k : cases) {
        std::vector<std::unique_ptr<env::Scoped>> vars;
        // All four are unset first, so a value from the developer's own shell cannot change a
        // case. The case's variables have to come after this.
        for (const char* name : {"VORN_HELPER_PICK_ALL", "VORN_HELPER_LEAST", "VORN_HELPER_ROWS", "VORN_HELPER_NAMES"})
            vars.push_back(std::make_unique<env::Scoped>(name, std::nullopt));
        for (auto [name, value] : k.vars) vars.push_back(std::make_unique<env::Scoped>(name, value));
        C c;
        c.gear[W] = weapons;
        c.gear[R] = rings;
        helper::dev_obtaining(c);
        EXPECT_TRUE(k.holds(c)) << k.what << ": " << helper::rows_line(c);
    }
}

}  // namespace
}  // namespace helper_test
