// The guild plug-in in the toolkit's headless app: the G key, the boxes' answers and the
// security code, the maker from the master dialog to the creation request, the member page's
// wheel, the war's targets and the reset on leaving the game.
#include <map>

#include <gtest/gtest.h>

#include "engine/base/env.hpp"
#include "engine/time/time.hpp"
#include "frames.hpp"
#include "guild/plugin.hpp"
#include "guild/systems.hpp"
#include "net/net.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/ui/toolkit.hpp"
#include "tooltip/texts.hpp"
#include "ui/text.hpp"

namespace {

using namespace guild_test;
namespace input = engine::input;
using guild::Btn;

// Runs the plug-in on the toolkit's window with a net whose far end the test holds: feed() plays
// the server and sent() reads what the plug-in answers.
class GuildApp : public toolkit_test::Toolkit {
protected:
    void SetUp() override {
        Toolkit::SetUp();
        // Each frame lasts exactly 50 ms, which the counts of frames in DemoApp depend on.
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(50)));
        line.emplace(net::Net::loose());
        // Set before the net part is moved into the app; the flag and the packets stay reachable
        // through line.
        line->in_world->store(true);
        app.insert_resource(online::Server{std::move(line->net)});
        app.init_resource<menu::Menu>();
        app.init_resource<windows::Open>();
        app.add_plugins(guild::GuildPlugin{});
        w().resource_mut<hud::Stats>()->name = "Ayla";
        frame();
    }
    void feed(const Bytes& f) { w().write_message(online::NetEvent{net::Event{net::Event::Raw{f}}}); }
    // Takes whole packets off the queue, so each call shows what was sent since the last one and
    // an equal comparison also rules out extra packets.
    std::vector<Bytes> sent() {
        std::vector<Bytes> out;
        while (auto p = line->packets.try_recv()) out.push_back(std::move(*p));
        return out;
    }
    guild::Guild& state() { return w().resource<guild::Guild>(); }
    ui::Panes& panes() { return w().resource<ui::Panes>(); }
    // Press and release take a frame each. Without the release a second call would not count as a
    // new press.
    void press_g() {
        key(input::Key::character("g"), input::KeyCode::KeyG);
        frame();
        key(input::Key::character("g"), input::KeyCode::KeyG, input::ButtonState::Released);
        frame();
    }
    // Clicks the middle of the first press area of this kind.
    bool click_btn(Btn::Kind kind) {
        for (auto [b, v] : w().query<const Btn, const hud::Virt>())
            if (b.kind == kind) {
                // Clicks and returns at once: a click may rebuild the window, and the query must
                // not be continued over nodes that are gone.
                const glm::vec2 at{(v.left + v.right) / 2, (v.top + v.bottom) / 2};
                click(at);
                return true;
            }
        return false;
    }
    // Makes the hero master of guild 1 and fills the member list directly, without frames from a
    // server. Row numbers in the tests are places in this list.
    void hero_master_with(std::vector<guild::Member> rows) {
        guild::Guild& g = state();
        g.own = guild::Place{1, guild::MASTER};
        g.known[1] = guild::Known{"Ravens", "", {}};
        g.list.members = std::move(rows);
    }

    std::optional<net::Net::Loose> line;
};

TEST_F(GuildApp, TheGKeyOpensTheMemberPageAndAsksForTheList) {
    // Set to another page first, so the 1 checked below comes from the key.
    state().tab = 0;
    press_g();
    EXPECT_TRUE(panes().is_open(guild::WINDOW));
    EXPECT_EQ(state().tab, 1);
    EXPECT_EQ(sent(), std::vector<Bytes>{guild::list_request()});
    press_g();
    EXPECT_FALSE(panes().is_open(guild::WINDOW));
    // While the chat is being typed into, the g belongs to the text.
    w().resource_mut<hud::Typing>()->chat = true;
    press_g();
    EXPECT_FALSE(panes().is_open(guild::WINDOW)) << "the chat line has the keys";
}

TEST_F(GuildApp, AKickAsksForTheCodeAndEnterSendsIt) {
    hero_master_with({{"Ayla", true, 0, guild::MASTER}, {"Dovek", false, 1, 0}});
    // The number in the answer is the row in the member list. With two members, row 5 does not
    // exist and must be ignored, since the list may have changed while the question stood.
    w().write_message(ui::Answer{"guild.kick", 5, true});
    frame();
    EXPECT_FALSE(panes().is_open(guild::CODE)) << "a row past the list does nothing";
    w().write_message(ui::Answer{"guild.kick", 1, true});
    frame(2);
    EXPECT_TRUE(panes().is_open(guild::CODE));
    EXPECT_TRUE(w().resource<ui::Fields>().focused(guild::CODE, guild::CODE_FIELD));
    // The name is kept, not the row, so the right member is kicked even if the list changes while
    // the code is typed.
    EXPECT_EQ(state().pending_name, "Dovek");
    w().resource_mut<ui::Fields>()->set(guild::CODE, guild::CODE_FIELD, "1234");
    // The message the field sends on Enter.
    w().write_message(ui::Submit{guild::CODE, guild::CODE_FIELD});
    frame();
    EXPECT_EQ(sent(), std::vector<Bytes>{guild::code_packet("Dovek", "1234")});
    EXPECT_FALSE(panes().is_open(guild::CODE));
}

TEST_F(GuildApp, AnswersGoBackAsTheServerAsked) {
    hero_master_with({{"Ayla", true, 0, guild::MASTER}, {"Mirta", true, 1, guild::ASSISTANT}, {"Dovek", false, 2, 0}});
    state().war = guild::War{"Wolves", 0, 0, false, 0};
    w().write_message(ui::Answer{"guild.war", 0, false});
    // Three values are packed into one number: 0x01 and 0x02 are the first two arguments of the
    // answer, and the low half 0x0304 is the last.
    w().write_message(ui::Answer{"guild.rel", 0x01020304, true});
    // The low byte is the row and the next byte the new role: 0x2002 is role 0x20 for row 2,
    // Dovek, and 0x4001 is role 0x40 for row 1, Mirta.
    w().write_message(ui::Answer{"guild.appoint", 0x2002, true});
    w().write_message(ui::Answer{"guild.appoint", 0x4001, true});
    // A no to dissolving sends nothing, so no packet for it appears in the list below.
    w().write_message(ui::Answer{"guild.dissolve", 1, false});
    frame();
    // The order of the packets is the order of the answers. Each appointment is followed by a new
    // request for the list. The first argument of assign is 1 for the plain member and 2 for
    // Mirta, who already had a role.
    EXPECT_EQ(sent(), (std::vector<Bytes>{guild::war_answer(false), guild::relation_answer(1, 2, true, 0x0304),
                                          guild::assign(1, 0x20, "Dovek"), guild::list_request(),
                                          guild::assign(2, 0x40, "Mirta"), guild::list_request()}));
    EXPECT_FALSE(state().war);
}

TEST_F(GuildApp, TheMakerFromTheMasterDialogToTheRequest) {
    // The maker stays open only while a talk with an npc is going on, so one has to be set before
    // the dialog arrives.
    w().resource_mut<windows::Open>()->npc = windows::Npc{"Guild Master", 130, 125};
    feed(c1({0x54}));
    frame(2);
    ASSERT_TRUE(panes().is_open(guild::MAKER));
    ASSERT_TRUE(click_btn(Btn::Kind::Create));
    EXPECT_EQ(sent(), std::vector<Bytes>{guild::master_answer(true)});
    EXPECT_EQ(w().resource<guild::Maker>().step, 2);
    frame();
    // Two letters are too short a name: Next must show a message and stay on this step.
    w().resource_mut<ui::Fields>()->set(guild::MAKER, guild::NAME_FIELD, "Ra");
    ASSERT_TRUE(click_btn(Btn::Kind::Next));
    ASSERT_FALSE(w().resource<ui::Asks>().queue.empty());
    EXPECT_EQ(w().resource<ui::Asks>().queue.back().text, tooltip::gt(390));
    w().resource_mut<ui::Asks>()->queue.clear();
    // Colour 15 from the palette (row 1, column 7), then a stroke over grid cell (2, 1); the
    // right button erases.
    const float x = panes().rect(guild::MAKER)->x0;
    // Palette fields are 20 wide and high with 8 in a row, so row 1, column 7 is colour 8 + 7 =
    // 15. The extra 5 puts the click inside the field.
    click({x + 15 + 20 * 7 + 5, 260 + 20 + 5});
    EXPECT_EQ(w().resource<guild::Maker>().colour, 15);
    // Cells of the mark are 15 wide and high, also 8 in a row: column 2 of row 1 is index 8 + 2 =
    // 10.
    click({x + 50 + 15 * 2 + 5, 100 + 15 + 5});
    EXPECT_EQ(w().resource<guild::Maker>().mark[10], 15);
    w().resource_mut<ui::Fields>()->set(guild::MAKER, guild::NAME_FIELD, "Ravens");
    ASSERT_TRUE(click_btn(Btn::Kind::Next));
    EXPECT_EQ(w().resource<guild::Maker>().step, 3);
    frame();
    ASSERT_TRUE(click_btn(Btn::Kind::Next));
    frame();
    // The expected mark is empty but for the one painted cell, so a click that spilled into others
    // would show.
    guild::Cells mark{};
    mark[10] = 15;
    EXPECT_EQ(sent(), (std::vector<Bytes>{guild::create("Ravens", mark), guild::master_answer(false)}))
        << "closing after the creation still says no";
    EXPECT_FALSE(panes().is_open(guild::MAKER));
}

// No npc is set here, so the dialog's maker is closed again by itself, and the server still gets
// its no.
TEST_F(GuildApp, TheMakerClosesWhenTheTalkEnds) {
    feed(c1({0x54}));
    frame(2);
    EXPECT_FALSE(panes().is_open(guild::MAKER));
    EXPECT_EQ(sent(), std::vector<Bytes>{guild::master_answer(false)});
}

// The switch is read when the maker's systems first run.
class DemoApp : public GuildApp {
protected:
    // The variable is set before the base SetUp because that already runs a frame, in which the
    // switch would be read.
    void SetUp() override {
        maker_env = std::make_unique<env::Scoped>("VORN_GUILD_MAKER", "Ravens");
        GuildApp::SetUp();
    }
    // In reverse order: the app is taken down first while the variable still stands.
    void TearDown() override {
        GuildApp::TearDown();
        maker_env.reset();
    }
    std::unique_ptr<env::Scoped> maker_env;
};

TEST_F(DemoApp, TheDeveloperMakerShowsItsMarkAndSendsNothing) {
    // 90 frames of 50 ms are 4.5 s; the 15 more bring it to 5.25 s, past the five seconds.
    frame(90);
    EXPECT_FALSE(panes().is_open(guild::MAKER)) << "not before five seconds";
    frame(15);
    ASSERT_TRUE(panes().is_open(guild::MAKER));
    const guild::Maker& m = w().resource<guild::Maker>();
    EXPECT_TRUE(m.demo && m.step == 3 && m.picture);
    EXPECT_EQ(m.mark[16], 14);
    // On step 3 this button sends the creation in a normal maker, and closing sends the no. In the
    // demo both must stay silent.
    ASSERT_TRUE(click_btn(Btn::Kind::Next));
    panes().close(guild::MAKER);
    frame(2);
    EXPECT_TRUE(sent().empty()) << "no creation and no answer";
}

TEST_F(GuildApp, TheWheelMovesTheMemberPageOneRowAStep) {
    std::vector<guild::Member> rows;
    for (int i = 0; i < 25; ++i) rows.push_back({"m" + std::to_string(i), false, 0, 0});
    hero_master_with(rows);
    press_g();
    pointer_at({520, 200});
    // The size of a turn does not matter, just its direction: -1 and -120 move one row each, which
    // gives 2.
    for (float y : {-1.0f, -120.0f}) w().write_message(input::MouseWheel{input::MouseScrollUnit::Line, 0, y, window});
    frame();
    EXPECT_EQ(state().scroll, 2u);
    for (int i = 0; i < 10; ++i) w().write_message(input::MouseWheel{input::MouseScrollUnit::Pixel, 0, -3, window});
    frame();
    // With 25 members and a last top of 7, a full page has 25 - 7 = 18 rows.
    EXPECT_EQ(state().scroll, 7u) << "no further than the last full page";
}

// An alliance row's box starts at 130 + 13 i and its texts stand 3 below, as the member rows'.
TEST_F(GuildApp, AllianceRowsTextStandsThreeBelowTheRowTop) {
    hero_master_with({{"Ayla", true, 0, guild::MASTER}});
    state().known[1].alliance = "Ravens";
    state().allies = {{1, {}, "Ravens"}, {9, {}, "Owls"}};
    press_g();
    // Set after the key, because G opens the member page.
    w().resource_mut<guild::Guild>()->tab = 2;
    frame();
    // Row number to top edge, taken from the press areas.
    std::map<std::uint32_t, float> rows;
    for (auto [b, v] : w().query<const Btn, const hud::Virt>())
        if (b.kind == Btn::Kind::AllyRow) rows[b.value] = v.top;
    EXPECT_EQ(rows, (std::map<std::uint32_t, float>{{0, 130}, {1, 143}}));
    // The texts of row 1 alone: the row begins at 143, so both must stand at 146.
    std::map<std::string, float> texts;
    for (auto [t, v] : w().query<const engine::ui::Text, const hud::Virt>())
        if (t.text == "Owls" || t.text == "9") texts[t.text] = v.top;
    EXPECT_EQ(texts, (std::map<std::string, float>{{"9", 146}, {"Owls", 146}}));
}

// A notice as long as a master writes one stays on its own row, cut to the row's width, so
// the six rows never run into each other or out of the window.
TEST_F(GuildApp, EachNoticeKeepsToItsRow) {
    hero_master_with({{"Ayla", true, 0, guild::MASTER}});
    const std::string long_one = "Meet at the castle gate tonight at nine, bring potions and your best bow";
    state().notices = {"short", long_one};
    press_g();
    w().resource_mut<guild::Guild>()->tab = 0;
    frame();
    // Collects texts by height within the notice area, six rows of 13 from 264 to 342. A notice
    // broken into lines would add a third entry.
    std::map<float, std::string> rows;
    for (auto [t, v] : w().query<const engine::ui::Text, const hud::Virt>())
        if (v.top >= 264 && v.top < 342 && v.left > 400) rows[v.top] = t.text;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows.begin()->first, 264);
    EXPECT_EQ(rows.begin()->second, "short");
    EXPECT_EQ(rows.rbegin()->first, 277);
    const std::string& cut = rows.rbegin()->second;
    EXPECT_TRUE(cut.ends_with("...")) << cut;
    // Measured in drawn width and not in letters, with the dots included.
    EXPECT_LE(ui::text_width(cut, false), 150.0f) << cut;
}

TEST_F(GuildApp, WarTargetsFollowTheWar) {
    const auto foe = w().spawn(actors::Actor{.id = 20, .name = "Vex"});
    const auto ball = w().spawn(actors::Actor{.id = 21, .name = "Soccer Ball", .kind = 200});
    const auto other = w().spawn(actors::Actor{.id = 22, .name = "Bo"});
    guild::Guild& g = state();
    g.own = guild::Place{1, 0};
    g.known[3] = guild::Known{"Wolves", "", {}};
    // Maps an actor id to its guild: 20 belongs to the enemy guild 3 and 22 to guild 4, which has
    // no part in the war.
    g.assigned = {{20, {3, 0}}, {22, {4, 0}}};
    g.war = guild::War{"Wolves", 0, 0, true, 0};
    // Actor 22 is no target of this war, so its flag must survive both the start and the end of
    // it.
    w().get_mut<actors::Actor>(other)->war_target = true;  // set by someone else
    frame();
    EXPECT_TRUE(w().get<actors::Actor>(foe).war_target);
    // The ball has no guild assigned and is still a target in this war.
    EXPECT_TRUE(w().get<actors::Actor>(ball).war_target);
    // Ending the war clears the flags on the two actors the plug-in had marked, and no others.
    state().war.reset();
    frame();
    EXPECT_FALSE(w().get<actors::Actor>(foe).war_target);
    EXPECT_FALSE(w().get<actors::Actor>(ball).war_target);
    EXPECT_TRUE(w().get<actors::Actor>(other).war_target) << "flags it did not set stay";
}

TEST_F(GuildApp, RepeatedInfosAndNoticesDoNotPileUp) {
    auto images = [&] { return w().resource<assets::Images>().len(); };
    feed(info(7, "Wolves", ""));
    frame();
    const std::size_t one = images();
    // Each info carries another last value, so the guild's mark is replaced each time. All twenty
    // arrive within one frame.
    for (int i = 0; i < 20; ++i) feed(info(7, "Wolves", "", std::uint8_t(i)));
    frame();
    EXPECT_EQ(images(), one) << "a replaced mark leaves the store";
    // The length byte 15 is the four bytes here and the 11 that follow.
    Bytes notice{0xC1, 15, 0x0D, 2};
    notice.insert(notice.end(), 11, 'n');
    for (int i = 0; i < 500; ++i) feed(notice);
    frame();
    // The oldest or newest may go, but the list must stay bounded however many notices arrive in
    // one frame.
    EXPECT_LE(state().notices.size(), 64u);
}

TEST_F(GuildApp, LeavingTheGameForgetsEverything) {
    // The id 512 is the hero, so the first entry sets his own place; 0x10 is another player of the
    // same guild.
    feed(assignments({{7, 0, 512}, {7, 0, 0x10}}));
    frame();
    EXPECT_TRUE(state().own);
    w().resource_mut<engine::app::NextState<login::Screen>>()->set(login::Screen::Select);
    frame(2);
    // Compared as a whole with a fresh Guild, so a member added later is covered too if it takes
    // part in the comparison.
    EXPECT_EQ(state(), guild::Guild{});
}

}  // namespace
