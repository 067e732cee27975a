// The party plug-in in the toolkit's app: preferences loaded per character (own file, the
// older switch file, the developer's switch), the party key, boxes and answers, requests, a
// new party's rules, rule presses saved to the file, the reset on leaving the game, and the
// developer switches.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/base/env.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/text.hpp"
#include "party_fixture.hpp"
#include "ui/paint.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/party/logged.hpp"
#include "vocab/login/screen.hpp"
#include "vorn/files.hpp"

namespace party_test {

using namespace logged::party;
namespace {

namespace input = engine::input;
using engine::input::KeyCode;
using party::AcceptMode;

class Prefs : public PartyApp {};

TEST_F(Prefs, TheCharactersFileDecidesAndBadEntriesAreWarnedOnce) {
    // Entries are read in order and a later one replaces an earlier one, so the unreadable second
    // level turns 50 into 0 instead of leaving the 50 in place.
    write_user("party-Ayla.txt", "zen=shared\njoin=on\nrequests=friends\nlevel=50\nmax=20\nnonsense\nlevel=x\n");
    // Present as well, but passed over because the character has a file of her own; it would have
    // set requests to Anyone instead of Friends.
    write_user("party-auto-accept.txt", "on\n");
    support::LogCapture log;
    frame(2);
    const party::Settings& s = w().resource<party::Settings>();
    EXPECT_EQ(s.owner, "Ayla");
    EXPECT_TRUE(s.zen_shared && s.join_requests);
    EXPECT_EQ(s.requests, AcceptMode::Friends);
    EXPECT_EQ(s.min_level, 0) << "the later bad level reads 0";
    EXPECT_EQ(s.max_level, 20);
    // Both bad entries go into one warning, which names the file, the count, the entries and the
    // copy kept.
    EXPECT_EQ(log.count(UNREADABLE), 1);
    EXPECT_TRUE(log.has(UNREADABLE, "party-Ayla.txt", 2, "\"nonsense\", \"level=x\"", "party-Ayla.txt.broken"));
    EXPECT_TRUE(std::filesystem::exists(vorn::user_dir() / "party-Ayla.txt.broken")) << "the file as it was, before a save";
    EXPECT_EQ(said(), (std::vector<std::string>{"/partyprefs zen shared join on"}));
}

TEST_F(Prefs, TheOlderSwitchFileStandsInForAMissingOne) {
    struct Row {
        const char* old_switch;
        bool join;
        AcceptMode requests;
        std::vector<std::string> said;
    };
    // "on" turns on joining and lets anyone's requests through, and that is told to the server. "
    // off " is accepted with its blanks and equals the defaults, so nothing is said, just as with
    // no file at all.
    const Row rows[] = {
        {"on\n", true, AcceptMode::Anyone, {"/partyprefs zen picker join on"}},
        {" off ", false, AcceptMode::Ask, {}},
        {nullptr, false, AcceptMode::Ask, {}},
    };
    for (const Row& r : rows) {
        std::filesystem::remove(user_file("party-auto-accept.txt"));
        if (r.old_switch) write_user("party-auto-accept.txt", r.old_switch);
        // With the owner emptied, the next frame no longer finds the character's preferences
        // loaded and reads them again, so each row is judged by its own file and not by the one
        // before.
        w().resource_mut<party::Settings>()->owner.clear();
        frame();
        const party::Settings& s = w().resource<party::Settings>();
        EXPECT_EQ(s.join_requests, r.join) << (r.old_switch ? r.old_switch : "none");
        EXPECT_EQ(s.requests, r.requests) << (r.old_switch ? r.old_switch : "none");
        EXPECT_EQ(said(), r.said) << (r.old_switch ? r.old_switch : "none");
    }
    EXPECT_FALSE(std::filesystem::exists(user_file("party-Ayla.txt"))) << "loading never writes";
}

TEST_F(Prefs, TheDevelopersSwitchGoesOnTop) {
    // Laid over the file entry by entry: level goes from 10 to 100, while max and invites keep the
    // file's values. The unknown word changes nothing.
    env::Scoped set("VORN_PARTY_SET", "level=100 requests=anyone bogus");
    write_user("party-Ayla.txt", "level=10 max=150 invites=friends");
    frame();
    const party::Settings& s = w().resource<party::Settings>();
    EXPECT_EQ(s.min_level, 100);
    EXPECT_EQ(s.max_level, 150);
    EXPECT_EQ(s.requests, AcceptMode::Anyone);
    EXPECT_EQ(s.invites, AcceptMode::Friends);
}

TEST_F(Prefs, LeavingTheGameEmptiesThePartyAndTheNextCharacterLoadsItsOwn) {
    write_user("party-Rosk.txt", "invites=anyone");
    frame();
    // Fills the rules and the member list first, so that the reset below has something to empty.
    feed(notice("[Party] zen shared, join requests on"));
    feed(list_frame({{"Ayla", 0}, {"Rosk", 1}}));
    frame();
    ASSERT_EQ(members().count(), 2u);
    w().resource_mut<engine::app::NextState<login::Screen>>()->set(login::Screen::Select);
    // The new screen set on NextState takes effect in this frame, and the reset comes with it:
    // members, rules and preferences are all back at their defaults.
    frame();
    EXPECT_TRUE(members().members.empty());
    EXPECT_EQ(w().resource<party::Rules>(), party::Rules{});
    EXPECT_EQ(w().resource<party::Settings>(), party::Settings{});
    feed(list_frame({{"Ayla", 0}, {"Rosk", 1}}));
    frame(2);
    EXPECT_TRUE(members().members.empty()) << "party frames are not applied out of the game";
    // The name changes before the game is entered again, so the load that follows picks Rosk's
    // file. The list frame fed in between must leave no trace.
    w().resource_mut<hud::Stats>()->name = "Rosk";
    w().resource_mut<engine::app::NextState<login::Screen>>()->set(login::Screen::Playing);
    frame(2);
    EXPECT_EQ(w().resource<party::Settings>().owner, "Rosk");
    EXPECT_EQ(w().resource<party::Settings>().invites, AcceptMode::Anyone);
}

class Requests : public PartyApp {
protected:
    void press_p() {
        // Press and release come in separate frames, so the next call is a fresh press and not a
        // key still held.
        key(input::Key::character("p"), KeyCode::KeyP);
        frame();
        key(input::Key::character("p"), KeyCode::KeyP, input::ButtonState::Released);
        frame();
    }
    ui::Panes& panes() { return w().resource<ui::Panes>(); }
};

TEST_F(Requests, PTogglesTheWindowAndAsksForTheListOnOpening) {
    // Lets the start-up work run and then empties the sent packets, so the check after opening
    // sees just what the key caused.
    frame();
    (void)sent();
    w().resource_mut<hud::Typing>()->chat = true;
    press_p();
    EXPECT_FALSE(panes().is_open("party")) << "the chat line has the keyboard";
    w().resource_mut<hud::Typing>()->chat = false;
    w().resource_mut<menu::Menu>()->game_open = true;
    press_p();
    EXPECT_FALSE(panes().is_open("party")) << "the game menu holds the keys";
    w().resource_mut<menu::Menu>()->game_open = false;
    press_p();
    EXPECT_TRUE(panes().is_open("party"));
    // Opening asks the server for the member list; closing, tested below, sends nothing.
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0xC1, 3, 0x42}}));
    press_p();
    EXPECT_FALSE(panes().is_open("party"));
    EXPECT_TRUE(sent().empty());
}

TEST_F(Requests, AnInvitationIsAskedAndTheAnswerGoesBack) {
    actors::Actor rosk;
    rosk.id = 0x123;
    rosk.name = "Rosk";
    rosk.class_ = 3;
    // The request carries just a number. The name and class in the box come from this actor, so it
    // has to be in the world before the request arrives.
    w().spawn(rosk);
    frame();
    feed(invite_request(0x123));
    frame();
    const ui::Asks& asks = w().resource<ui::Asks>();
    ASSERT_EQ(asks.queue.size(), 1u);
    EXPECT_EQ(asks.queue.front().asker, "party");
    EXPECT_EQ(asks.queue.front().code, 0x123u);
    EXPECT_EQ(asks.queue.front().text, "Rosk (Elf)\nrequests you to join their party.");
    w().write_message(ui::Answer{"trade", 0x123, true});
    // The code is wider than an id: 0x10123 is cut to 0x0123 and sent high byte first as 01 23.
    // The answer to "trade" has the same id but another asker, so it must send nothing.
    w().write_message(ui::Answer{"party", 0x10123, true});
    frame();
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0xC1, 6, 0x41, 1, 0x01, 0x23}})) << "only the party's answer, its low 16 bits";
}

// A promoted asker is named by his promoted class.
TEST_F(Requests, TheBoxNamesAPromotedClass) {
    const struct {
        std::uint8_t step;
        std::string_view box;
    } cases[] = {{2, "Rosk (Elf II)\n"}, {3, "Rosk (Elf III)\n"}};
    std::uint16_t id = 0x130;
    for (const auto& c : cases) {
        actors::Actor rosk;
        // A new number for each case, since a player gets one box at a time. The first box is
        // still queued in the second round, which is why the check looks at the back of the queue.
        rosk.id = ++id;
        rosk.name = "Rosk";
        rosk.class_ = 3;
        rosk.step = c.step;
        w().spawn(rosk);
        frame();
        feed(invite_request(id));
        frame();
        const ui::Asks& asks = w().resource<ui::Asks>();
        ASSERT_FALSE(asks.queue.empty());
        EXPECT_TRUE(asks.queue.back().text.starts_with(c.box)) << asks.queue.back().text;
    }
}

TEST_F(Requests, AcceptedOnThePlayersBehalfWithoutABox) {
    // Lets the character's preferences load first; a load after the next line would overwrite the
    // choice made there.
    frame();
    w().resource_mut<party::Settings>()->invites = AcceptMode::Anyone;
    feed(invite_request(0x44));
    frame();
    EXPECT_TRUE(w().resource<ui::Asks>().queue.empty());
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0xC1, 6, 0x41, 1, 0x00, 0x44}}));
}

TEST_F(Requests, InvitesAndJoinsBecomeTheirFrameAndCommand) {
    frame();
    w().write_message(social::Social{social::Social::Party{0x77}});
    w().write_message(social::Social{social::Social::Join{"Rosk"}});
    w().write_message(social::Social{social::Social::Trade{0x77}});
    frame();
    // An invitation goes out as a frame with the id high byte first, while a join by name becomes
    // a chat command. The trade message is not the party's and leaves no trace in either list.
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0xC1, 5, 0x40, 0x00, 0x77}}));
    EXPECT_EQ(said(), (std::vector<std::string>{"/partyjoin Rosk"}));
}

TEST_F(Requests, ANewPartyGetsTheLeadersRulesAfterTwoSeconds) {
    frame();
    w().resource_mut<party::Settings>()->zen_shared = true;
    (void)said();
    feed(list_frame({{"Ayla", 0}, {"Rosk", 1}}));
    // The two seconds end between frame 39 and frame 42, so the command is still missing here and
    // there after three more. The 60 frames that follow would show a repeat.
    frame(39);
    EXPECT_TRUE(said().empty());
    frame(3);
    EXPECT_EQ(said(), (std::vector<std::string>{"/partyrules zen shared"}));
    frame(60);
    EXPECT_TRUE(said().empty()) << "once";
    // Leaving ends the first party, so the next list counts as a new one. The notice before it
    // already reports shared zen and joining off, the same as the preferences, so the leader has
    // nothing to send.
    feed(left_frame(0));
    frame();
    feed(notice("[Party] zen shared, join requests off"));
    feed(list_frame({{"Ayla", 0}, {"Rosk", 1}}));
    frame(60);
    EXPECT_TRUE(said().empty()) << "rules equal to the preferences need nothing";
}

class Rules : public PartyApp {
protected:
    void SetUp() override {
        PartyApp::SetUp();
        frame();
        w().resource_mut<ui::Panes>()->side("party");
        frame(2);
        // The window has a rectangle to ask for only once it has been opened and laid out, hence
        // the frames before this. press_rules() measures its click from this edge.
        left = w().resource<ui::Panes>().rect("party")->x0;
    }
    void press_rules() {
        click({left + 120, 405});
        frame();
    }
    float left = 0;
};

TEST_F(Rules, TheRulesButtonOpensTheWindowBesideAndAPressSavesAndTells) {
    press_rules();
    ASSERT_TRUE(w().resource<ui::Panes>().is_open("party_rules"));
    const float x = w().resource<ui::Panes>().rect("party_rules")->x0;
    EXPECT_EQ(x, left - 190);
    // Its texts stand on layer 6 with the frame's title, two over the frame's ground (layer 4).
    std::set<std::int32_t> texts;
    // Starts at the largest value so that the first part found replaces it and the minimum is the
    // window's lowest layer.
    std::int32_t ground = INT32_MAX;
    for (auto [part, z, text] : w().query<const ui::Part, const engine::ui::GlobalZIndex, engine::ecs::Opt<const engine::ui::Text>>())
        if (part.id == std::string_view("party_rules")) {
            // A set keeps each layer once, so comparing it with a single value proves that all the
            // window's texts share that layer.
            if (text) texts.insert(z.value);
            ground = std::min(ground, z.value);
        }
    EXPECT_EQ(texts, (std::set<std::int32_t>{ground + 2}));
    (void)said();
    click({x + 130, 58});  // the Zen value
    frame();
    // One press writes the whole file, with the untouched preferences at their defaults, and not
    // just the changed line.
    EXPECT_EQ(read_user("party-Ayla.txt"), "zen=shared\njoin=off\nrequests=ask\ninvites=ask\nlevel=0\nmax=0\n");
    EXPECT_EQ(said(), (std::vector<std::string>{"/partyprefs zen shared join off"}));
    // The level goes from 0 to 50 and is saved, but the command to the server names just zen and
    // joining, so none is sent.
    click({x + 100, 185});  // the lowest level
    frame();
    EXPECT_EQ(w().resource<party::Settings>().min_level, 50);
    EXPECT_TRUE(said().empty()) << "a level changes no rule";
    EXPECT_NE(read_user("party-Ayla.txt").find("level=50\n"), std::string::npos);
}

TEST_F(Rules, AFailedSaveKeepsTheOldFileAndThePreferenceInMemory) {
    // A directory that is not empty stands under the file's name, so the save can neither write to
    // it nor replace it. SetUp has loaded the preferences before this, so just the save runs into
    // it.
    std::filesystem::create_directories(user_file("party-Ayla.txt") / "in-the-way");
    press_rules();
    support::LogCapture log;
    const float x = w().resource<ui::Panes>().rect("party_rules")->x0;
    click({x + 130, 58});
    frame();
    EXPECT_TRUE(log.has(NOT_SAVED));
    // The press counts for the running game although nothing was written.
    EXPECT_TRUE(w().resource<party::Settings>().zen_shared);
    EXPECT_TRUE(std::filesystem::exists(user_file("party-Ayla.txt") / "in-the-way"));
}

TEST_F(Rules, TheRulesWindowClosesWithItsNeighbour) {
    press_rules();
    ASSERT_TRUE(w().resource<ui::Panes>().is_open("party_rules"));
    w().resource_mut<ui::Panes>()->close("party");
    frame();
    EXPECT_FALSE(w().resource<ui::Panes>().is_open("party_rules"));
}

class Dev : public PartyApp {};

TEST_F(Dev, AFakePartyIsPlayedInAndItsLifeMoves) {
    env::Scoped fake("VORN_FAKE_PARTY", "3");
    frame(2);
    // The 3 includes the player's own character at index 0; the partners are numbered from 1,
    // which makes index 2 Partner2.
    ASSERT_EQ(members().count(), 3u);
    EXPECT_EQ(members().members[0].name, "Ayla");
    EXPECT_EQ(members().members[2].name, "Partner2");
    EXPECT_EQ(members().members[1].share, 7);
    // Long enough for the first partner's share to fall by one, from 7 to 6.
    frame(41);
    EXPECT_EQ(members().members[1].share, 6);
    EXPECT_EQ(members().members[2].share, 3);
}

TEST_F(Dev, TheInviteWaitsForAPlayerAndTheLeaveComesOnce) {
    env::Scoped invite("VORN_PARTY_INVITE", "0");
    env::Scoped leave("VORN_PARTY_LEAVE", "0.5");
    player::Player hero;
    hero.tile = {100, 100};
    w().spawn(hero);
    // In view from the start but of a monster's kind, so the invitation must pass it over and go
    // on waiting.
    actors::Actor monster;
    monster.id = 5;
    monster.kind = 3;
    w().spawn(monster);
    frame(3);
    EXPECT_TRUE(sent().empty()) << "no player in view yet";
    // Player 7 stands 10 tiles from the hero and player 8 stands 3 away, so 8 is invited although
    // 7 was spawned first.
    for (auto [id, x] : {std::pair{7, 110}, std::pair{8, 103}}) {
        actors::Actor a;
        a.id = std::uint16_t(id);
        a.tile = {x, 100};
        w().spawn(a);
    }
    frame(2);
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0xC1, 5, 0x40, 0x00, 0x08}})) << "the nearer player, once";
    // Takes the clock past the half second at which the leave is due. There is no party at that
    // time, so the switch is used up, and the party that comes afterwards is kept.
    frame(12);
    feed(list_frame({{"Ayla", 4}, {"Rosk", 1}}));
    frame(20);
    EXPECT_TRUE(sent().empty()) << "no party at its time: it never leaves later";
}

}  // namespace
}  // namespace party_test

namespace party_test {
namespace {

TEST_F(Requests, RepeatedRequestsPileNoBoxesUp) {
    frame();
    // 27 requests from nine players arrive before a single frame. The first five players get a box
    // in order of arrival, the other four get none, and the later rounds add nothing.
    for (int round = 0; round < 3; ++round)
        for (std::uint16_t id = 1; id <= 9; ++id) feed(invite_request(id));
    frame();
    const auto& q = w().resource<ui::Asks>().queue;
    ASSERT_EQ(q.size(), 5u) << "one box a player, five at most";
    for (std::size_t i = 0; i < q.size(); ++i) EXPECT_EQ(q[i].code, i + 1);
}

}  // namespace
}  // namespace party_test

namespace party_test {
namespace {

TEST_F(Rules, TheLeaderHandsOnTheLeadFromButtonsUnderTheRules) {
    feed(list_frame({{"Ayla", 0}, {"Rosk", 1}, {"Mira", 2}}));
    frame();
    press_rules();
    std::vector<std::pair<std::string, float>> leads;
    // Each member but the leader gets a button, one row 30 lower than the last, in the order of
    // the member list.
    for (auto [rule, v] : w().query<const party::RuleBtn, const hud::Virt>())
        if (rule.kind == party::RuleBtn::Kind::Lead) leads.emplace_back(rule.name, v.top);
    EXPECT_EQ(leads, (std::vector<std::pair<std::string, float>>{{"Rosk", 252}, {"Mira", 282}}));
    (void)said();
    const float x = w().resource<ui::Panes>().rect("party_rules")->x0;
    // Height 265 lies between the first button's top at 252 and the second's at 282, so the press
    // is Rosk's.
    click({x + 90, 265});
    frame();
    EXPECT_EQ(said(), (std::vector<std::string>{"/partylead Rosk"}));
}

}  // namespace
}  // namespace party_test
