// The siege plug-in in the toolkit's headless app with a loose line: the talk opens the
// windows and asks for their data, answers print their lines and fill the state, the talk and
// the windows end together, and leaving the game forgets everything.
#include <gtest/gtest.h>

#include "net/net.hpp"
#include "siege/plugin.hpp"
#include "siege/systems.hpp"
#include "support/sample/internal.hpp"
#include "support/sandbox/log_capture.hpp"
#include "support/texts/data_env.hpp"
#include "tests/siege/logged.hpp"
#include "tests/ui/toolkit.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace logged::siege;

// Registered while the program's globals are set up, before any test runs. GoogleTest takes
// ownership of the environment, so it must not be deleted here; the constant only gives the call a
// place to stand.
const auto* const DATA = ::testing::AddGlobalTestEnvironment(new test_texts::DataEnv("siege", sample::internal::siege_texts()));

// Plays the server's side by hand: feed() and raw() bring events in, sent() shows what the plug-in
// answered. No socket is involved.
class SiegeApp : public toolkit_test::Toolkit {
protected:
    void SetUp() override {
        Toolkit::SetUp();
        toolkit_test::write_pictures(data.path(), {{"newui_exit_00.OZT", 36, 58, 200, 0, 0}});
        // The net moves into the app below, while in_world and packets stay with the test to
        // switch the line and read what goes out.
        line.emplace(net::Net::loose());
        // Without this, requests are only logged and no packet arrives in sent().
        line->in_world->store(true);
        app.insert_resource(online::Server{std::move(line->net)});
        app.init_resource<windows::Open>();
        app.init_resource<chat::ChatLog>();
        app.add_plugins(siege::SiegePlugin{});
        // One frame with the plug-in in place, so each test starts after its first run.
        frame();
    }
    // Runs a frame after the message, so a test can check the result at once. To get two messages
    // into one frame, write the first one directly.
    void feed(net::Event e) {
        w().write_message(online::NetEvent{std::move(e)});
        frame();
    }
    void raw(Bytes f) { feed(net::Event{net::Event::Raw{std::move(f)}}); }
    // The hero talks to an NPC and the server names its window.
    void talk(std::uint8_t kind) {
        // The NPC has to be set before the event, because the plug-in takes an empty npc as the
        // end of the talk and closes its windows.
        w().resource_mut<windows::Open>()->npc = windows::Npc{kind == siege::SENIOR_KIND ? "Senior" : "Guardsman"};
        feed(net::Event{net::Event::WindowOpened{kind}});
    }
    // Empties the queue: each call gives only the packets since the last one, and tests also call
    // it just to drop earlier packets.
    std::vector<Bytes> sent() {
        std::vector<Bytes> out;
        while (auto p = line->packets.try_recv()) out.push_back(std::move(*p));
        return out;
    }
    siege::Siege& state() { return w().resource<siege::Siege>(); }
    ui::Panes& panes() { return w().resource<ui::Panes>(); }

    // Optional because it can only be filled in SetUp; its net is moved from after that.
    std::optional<net::Net::Loose> line;
};

// A full answer of 46 bytes, the length also given in its second byte. The owner's name starts at
// byte 24, and the zeros after 'W' end it.
Bytes status_answer() {
    Bytes f{0xC1, 46, 0xB2, 0x00, 1, 2};
    f.resize(46, 0);
    f[24] = 'W';
    return f;
}

TEST_F(SiegeApp, TalkingToTheSeniorTwiceStartsFromEmptyListsAndAsksAgain) {
    talk(siege::SENIOR_KIND);
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0xC1, 0x04, 0xB3, 0x01}, {0xC1, 0x04, 0xB3, 0x02}, {0xC1, 0x04, 0xB2, 0x08}}));
    EXPECT_TRUE(panes().is_open(siege::SENIOR));
    // A C2 packet has a length of two bytes, here 0 and 36, so its code stands one byte further on
    // than in a C1 packet. The resize must match that length.
    Bytes gates{0xC2, 0, 36, 0xB3, 1, 1, 0, 0, 0, 0x15, 0x01};
    gates.resize(36, 0);
    raw(gates);
    raw({0xC1, 15, 0xB2, 0x08, 1, 3, 5, 0, 0, 0, 0, 0, 0, 0, 9});
    ASSERT_EQ(state().gates.size(), 1u);
    ASSERT_TRUE(state().taxes);

    // Another tab, one gate and the taxes make the state differ from a fresh one, so the second
    // talk has something to reset.
    state().senior_tab = 2;
    talk(siege::SENIOR_KIND);
    EXPECT_TRUE(state().gates.empty());
    EXPECT_FALSE(state().taxes) << "the taxes show as unknown until their answer";
    EXPECT_EQ(state().senior_tab, 0);
    // The first talk's packets were taken above, so these three belong to the second talk alone.
    EXPECT_EQ(sent().size(), 3u);
}

TEST_F(SiegeApp, TheGuardsmansWindowOpensWithTheStatusAnswer) {
    talk(siege::GUARD_KIND);
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0xC1, 0x04, 0xB2, 0x00}}));
    // Until the answer comes, asking is the only sign of the talk; the answer clears it, opens the
    // window and sends the next request.
    EXPECT_TRUE(state().asking);
    EXPECT_FALSE(panes().is_open(siege::GUARD));
    raw(status_answer());
    EXPECT_TRUE(panes().is_open(siege::GUARD));
    EXPECT_FALSE(state().asking);
    ASSERT_TRUE(state().status);
    EXPECT_EQ(state().status->owner, "W");
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0xC1, 0x04, 0xB2, 0x03}}));
    frame();
    EXPECT_FALSE(nodes_of(siege::GUARD).empty()) << "the window is drawn";
}

TEST_F(SiegeApp, TalkingWhileTheLineIsDownLogsTheRequestAndSendsNothing) {
    // The line goes down after SetUp, so the plug-in is already running when it has nowhere to
    // send.
    line->in_world->store(false);
    support::LogCapture log;
    talk(siege::GUARD_KIND);
    EXPECT_TRUE(log.has(SENT, "status", "[C1, 04, B2, 00]"));
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(state().asking);
    EXPECT_FALSE(panes().is_open(siege::GUARD));
}

TEST_F(SiegeApp, ResultsPrintTheirLineInTheirColour) {
    support::LogCapture log;
    raw({0xC1, 5, 0xB2, 0x01, 1});
    EXPECT_TRUE(log.has(SYSTEM_LINE, "\"Your guild signed up for the siege.\""));
    // Only a success asks for the list again. This has to be read before the failure is fed, or
    // the packet could belong to either.
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0xC1, 0x04, 0xB2, 0x03}}));
    // The last byte is the result: 1 is the success above, and 9 gives the red line.
    raw({0xC1, 5, 0xB2, 0x01, 9});
    const auto& strip = w().resource<chat::ChatLog>().strip;
    ASSERT_EQ(strip.size(), 2u);
    EXPECT_EQ(strip[0].text, "Your guild signed up for the siege.");
    EXPECT_GT(strip[0].colour.b, 0.9f) << "blue";
    EXPECT_EQ(strip[1].text, "Your guild could not sign up.");
    EXPECT_GT(strip[1].colour.r, 0.9f) << "red";
    EXPECT_LT(strip[1].colour.b, 0.1f);
}

TEST_F(SiegeApp, AShortAnswerIsLoggedOnceAndTheNextIsRead) {
    support::LogCapture log;
    Bytes cut = status_answer();
    // One byte is gone, but the length byte still says 46, so the check has to go by the bytes
    // that really came: 45 of 46.
    cut.pop_back();
    // Written without a frame of its own, so raw() below delivers both answers in the same frame.
    // The short one must not keep the next from being read.
    w().write_message(online::NetEvent{net::Event{net::Event::Raw{cut}}});
    raw({0xC1, 6, 0xB2, 0x1A, 2, 3});
    EXPECT_EQ(log.count(SHORT_ANSWER, "B2 00", 45, 46), 1);
    EXPECT_FALSE(state().status);
    EXPECT_TRUE(log.has(STORE_TAX, 2, 3));
    EXPECT_EQ(w().resource<siege_war::Siege>().store_tax, 3) << "the NPC store reads it";
}

TEST_F(SiegeApp, ClosingTheWindowEndsTheTalkOnce) {
    talk(siege::SENIOR_KIND);
    (void)sent();
    // One more frame before the window's place is read and clicked.
    frame();
    support::LogCapture log;
    const auto rect = panes().rect(siege::SENIOR);
    ASSERT_TRUE(rect);
    // The middle of the exit button: it starts 13 from the window's left edge and its picture is
    // 36 wide, so 18 more. The height is given from the top of the screen, not of the window.
    click({rect->x0 + 13 + 18, 392 + 14});
    frame();
    EXPECT_FALSE(panes().is_open(siege::SENIOR));
    EXPECT_EQ(log.count(WINDOW_CLOSED), 1);
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0xC1, 0x03, 0x31}}));
    EXPECT_FALSE(w().resource<windows::Open>().npc);
    // Further frames with the talk over must not send the end packet a second time.
    frame(3);
    EXPECT_TRUE(sent().empty());
}

TEST_F(SiegeApp, ATalkEndedElsewhereClosesTheWindowsAndForgetsTheHunt) {
    talk(siege::GUARD_KIND);
    // The fee is stored with its low byte first: 0x88, 0x13 is 0x1388, or 5000.
    raw({0xC1, 18, 0xB9, 0x03, 1, 1, 0x88, 0x13, 0, 0, 10, 0, 0, 0, 1, 0, 0, 0});
    ASSERT_TRUE(panes().is_open(siege::TRIALS));
    ASSERT_TRUE(state().hunt);
    EXPECT_EQ(state().hunt->fee, 5000u);
    (void)sent();
    support::LogCapture log;
    // Stands in for another part of the client ending the talk. The plug-in must then close its
    // windows without sending C1 03 31, which it sends when the player closes the window.
    w().resource_mut<windows::Open>()->npc.reset();
    frame();
    EXPECT_TRUE(log.has(TALK_ENDED));
    EXPECT_FALSE(panes().is_open(siege::TRIALS));
    EXPECT_FALSE(state().hunt);
    EXPECT_TRUE(sent().empty()) << "the talk was ended elsewhere";
}

// A player must read every line of the hunting ground's window: in each of its role layouts
// the Enter button stands clear of the texts.
TEST_F(SiegeApp, TheTrialsEnterButtonCoversNoLineOfText) {
    // The picture's size, 53 by 23, is also how the loop below tells buttons from the window's
    // other nodes.
    toolkit_test::write_pictures(data.path(), {{"newui_btn_empty_very_small.OZT", 53, 23, 90, 90, 90}});
    struct Case {
        const char* name;
        std::uint8_t role, open;
    };
    for (const Case& c : {Case{"role 1, public", 1, 1}, Case{"role 1, closed", 1, 0}, Case{"role 2", 2, 0},
                          Case{"the owner", 3, 1}}) {
        talk(siege::GUARD_KIND);
        raw({0xC1, 18, 0xB9, 0x03, c.role, c.open, 0x88, 0x13, 0, 0, 10, 0, 0, 0, 1, 0, 0, 0});
        frame();
        std::vector<hud::Virt> buttons;
        std::vector<std::pair<std::string, hud::Virt>> lines;
        // Texts and buttons are separate nodes with places on the screen, so both are collected
        // first and matched by place afterwards.
        for (engine::ecs::Entity e : nodes_of(siege::TRIALS)) {
            const auto* v = w().try_get<hud::Virt>(e);
            if (!v) continue;
            if (const auto* t = w().try_get<engine::ui::Text>(e)) lines.emplace_back(t->text, *v);
            else if (v->width() == 53 && v->height() == 23) buttons.push_back(*v);
        }
        const auto inside = [](const hud::Virt& in, const hud::Virt& out) {
            return in.left >= out.left && in.right <= out.right && in.top >= out.top && in.bottom <= out.bottom;
        };
        // The Enter button is the one whose rectangle holds the text "Enter". It stays empty if
        // the label sticks out of its button, and the test then stops.
        std::optional<hud::Virt> enter;
        for (const auto& [text, v] : lines)
            for (const hud::Virt& b : buttons)
                if (text == "Enter" && inside(v, b)) enter = b;
        ASSERT_TRUE(enter) << c.name;
        for (const auto& [text, v] : lines) {
            if (inside(v, *enter)) continue;  // its own label
            // Two rectangles are apart when one ends before the other begins on either axis;
            // touching edges still pass.
            const bool apart = v.bottom <= enter->top || v.top >= enter->bottom || v.right <= enter->left ||
                               v.left >= enter->right;
            EXPECT_TRUE(apart) << c.name << ": \"" << text << "\" " << v.top << "-" << v.bottom << " under the button at "
                               << enter->top << "-" << enter->bottom;
        }
        // Ends the talk so that the next role starts with closed windows and no hunt.
        w().resource_mut<windows::Open>()->npc.reset();
        frame();
    }
}

TEST_F(SiegeApp, LeavingTheGameForgetsTheCastle) {
    talk(siege::GUARD_KIND);
    raw(status_answer());
    // Fills the store tax too, which lives in a resource of its own and has to be reset along with
    // the state.
    raw({0xC1, 6, 0xB2, 0x1A, 2, 3});
    ASSERT_TRUE(state().status);
    w().resource_mut<engine::app::NextState<login::Screen>>()->set(login::Screen::Select);
    frame();
    EXPECT_EQ(state(), siege::Siege{});
    EXPECT_EQ(w().resource<siege_war::Siege>().store_tax, 0);
    w().resource_mut<engine::app::NextState<login::Screen>>()->set(login::Screen::Playing);
    frame();
    talk(siege::GUARD_KIND);
    // No answer was fed since the return, so a status here could only be left over from before.
    EXPECT_FALSE(state().status) << "a new talk starts from an empty state";
}

}  // namespace

namespace {

// The throne follows the guild record: it seats the master of a guild with no alliance or at
// its head and anyone of a guild under another's alliance, logs only a change, and waits for
// the record to change.
TEST_F(SiegeApp, TheThroneSeatsByGuildAndAllianceAndFollowsTheRecord) {
    support::LogCapture log;
    // Only this test adds the guild record; the others run the plug-in without one.
    app.init_resource<guild::Guild>();
    frame();
    struct Step {
        const char* name;
        std::optional<guild::Place> own;
        std::string guild, alliance;
        bool seats;
    };
    // Place holds the guild's key, here 1 as in known[1], and the role, where 128 is the master.
    // The order matters for the log counts: seats goes true, true, false, true, true, true, false.
    const Step steps[] = {
        {"a master without an alliance", guild::Place{1, 128}, "Hawks", "", true},
        {"a new member list changes nothing", guild::Place{1, 128}, "Hawks", "", true},
        {"a member of the alliance's own guild", guild::Place{1, 0}, "Hawks", "Hawks", false},
        {"a member under another guild's alliance", guild::Place{1, 0}, "Hawks", "Wolves", true},
        {"the master under another guild's alliance", guild::Place{1, 128}, "Hawks", "Wolves", true},
        {"the master at the alliance's head", guild::Place{1, 128}, "Hawks", "Hawks", true},
        {"leaving the guild", std::nullopt, "", "", false},
    };
    for (const Step& s : steps) {
        auto g = w().resource_mut<guild::Guild>();
        g->own = s.own;
        g->known[1] = guild::Known{s.guild, s.alliance};
        g->tab = std::uint8_t(g->tab + 1);  // some change in every step
        frame();
        EXPECT_EQ(w().resource<siege_war::Throne>().seats, s.seats) << s.name;
    }
    // The throne starts out refusing, so the seven steps hold four changes: to seats at the first
    // and fourth, to refuses at the third and last.
    EXPECT_EQ(log.count(THRONE, "seats"), 2);
    EXPECT_EQ(log.count(THRONE, "refuses"), 2);

    // Without a change of the record nothing is worked out again.
    w().resource_mut<guild::Guild>().bypass_change_detection().own = guild::Place{1, 128};
    w().resource_mut<guild::Guild>().bypass_change_detection().known[1] = guild::Known{"Hawks", ""};
    frame();
    EXPECT_FALSE(w().resource<siege_war::Throne>().seats);
}

}  // namespace
