// The quest plug-in in the toolkit's headless app with a loose line, over a data folder of a
// small quest table: the server's quest frames into quest::Quests and the talk pane, replies by
// click and by number key with the set-quest requests they send, the talk's end, key T and the
// window following the character window, and the reset on leaving the game.
#include <algorithm>
#include <gtest/gtest.h>

#include <set>

#include "engine/input/input.hpp"
#include "quest/plugin.hpp"
#include "quest/quest.hpp"
#include "quest/systems.hpp"
#include "support/formats/quest.hpp"
#include "support/sandbox/log_capture.hpp"
#include "support/texts/data_env.hpp"
#include "tests/quest/logged.hpp"
#include "tests/ui/toolkit.hpp"
#include "tooltip/texts.hpp"
#include "ui/text.hpp"

namespace {

namespace tf = test_formats;
using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;
using namespace logged::quest;
using engine::input::KeyCode;

// Quests 0 and 1 of NPC 229 for every class (0: kill ten of monster 17; 1: bring three potions
// after quest 0), quest 2 of NPC 406 for elves only.
class QuestData : public ::testing::Environment {
public:
    // Runs once before the first test and lays out the data folder. The files have to be on disk
    // before VORN_DATA points at the folder and before the text, quest and page tables are first
    // asked for at the end.
    void SetUp() override {
        // The first tab's text wraps to six lines at 140 pixels: more than the three its rows hold.
        const std::vector<test_texts::Record> texts{
            {609, "Farewell."}, {699, "Proceed"}, {930, "Not taken."}, {936, "Zen"},
            {2825, "Quests of the lands you walk. Talk to the townsfolk to find them, and come back to them when the "
                   "work is done: they pay in zen, in items and in good words."}};
        const auto table = test_texts::text_table(texts);
        // The four pages belong to the stages of the act. In the tests quest 0 shows page 1 while
        // it is undefined, page 2 while it is active with kills missing, and page 3 when an answer
        // arrives with the ten kills made.
        tf::QuestAct wolves{.kind = 2, .id = 17, .count = 10, .pages = {1, 2, 3, 4}};
        tf::QuestAct potions{.kind = 1, .id = 3, .group = 14, .count = 3, .pages = {5, 6, 7, 8}};
        // The third class slot alone is set, and the hero of these tests has class code 0, so this
        // quest is not one for him.
        tf::QuestAct elves{.kind = 2, .id = 9, .count = 1, .classes = {0, 0, 1, 0, 0, 0, 0}, .pages = {1, 2, 3, 4}};
        // A quest's number is its position in this list, which is what `.after = 0` refers to. The
        // request of 100000 zen names page 9, the page shown to a hero who has less.
        const std::vector<tf::QuestRecord> quests{
            {.name = "Wolves", .npc = 229, .acts = {wolves}, .requests = {{.zen = 100000, .page = 9}}},
            {.name = "Potions", .npc = 229, .acts = {potions}, .requests = {{.after = 0, .page = 9}}},
            {.name = "Elves", .npc = 406, .acts = {elves}},
        };
        std::vector<tf::DialoguePage> pages(10);
        pages[1] = {"Wolves at the gate.", {{"I will go.", 2, 1}, {"Tell me more.", 4, 0}, {"Bye.", 0, 2}}};
        pages[2] = {"Still wolves.", {{"Bye.", 0, 2}}};
        pages[3] = {"Well done.", {{"Here.", 4, 3}}};
        pages[4] = {"Thank you.", {}};
        pages[9] = {"Not yet.", {{"Bye.", 0, 2}}};
        write("Local/Eng/Quest_eng.bmd", tf::quest_file(quests));
        write("Local/Eng/Dialog_eng.bmd", tf::dialogue_file(pages));
        write(tooltip::TEXT_TABLE_FILE, table);
        ::setenv("VORN_DATA", dir_.path().c_str(), 1);
        (void)tooltip::text_table();
        (void)quest::quests();
        (void)quest::page(0);
    }

private:
    // Makes the folders of `rel` first, since opening an output file does not create them. The
    // stream is a temporary, so the file is closed and complete when the statement ends.
    void write(const std::filesystem::path& rel, const Bytes& b) {
        const auto path = dir_.path() / rel;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    }
    // A member of the environment, which gtest keeps until the run is over, so the folder outlasts
    // the tests that use it.
    support::TempDir dir_{"quest-data"};
};
// Registered while globals are set up, ahead of RUN_ALL_TESTS. gtest owns the object from then on,
// and this pointer must not be deleted.
const auto* const DATA = ::testing::AddGlobalTestEnvironment(new QuestData);

// Puts the two-byte head before a body: 0xC1, then the length of the whole frame with the head
// counted. The body A2 01 00 04 becomes C1 06 A2 01 00 04. The length is one byte, so a body may
// have at most 253 bytes.
Bytes c1(Bytes body) {
    Bytes f(2 + body.size());
    f[0] = 0xC1;
    std::copy(body.begin(), body.end(), f.begin() + 2);
    f[1] = std::uint8_t(f.size());
    return f;
}
// Builds a kill-count frame: pairs start at byte 8, each a monster number and a count of four
// bytes, low byte first, so {17, 4} is 11 00 00 00 04 00 00 00. The 48 bytes have room for five
// pairs. Byte 5 is the number the log line ends with.
Bytes kills(std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs, std::size_t size = 48) {
    Bytes f(size, 0);
    f[0] = 0xC1, f[1] = std::uint8_t(size), f[2] = 0xA4, f[5] = 7;
    for (std::size_t k = 0; k < pairs.size(); ++k)
        for (std::size_t i = 0; i < 4; ++i) {
            // Bytes past the end are dropped, which lets a test cut the frame short, and lets a
            // pair beyond the fifth fall away without writing outside the buffer.
            if (8 + 8 * k + i < size) f[8 + 8 * k + i] = std::uint8_t(pairs[k].first >> 8 * i);
            if (12 + 8 * k + i < size) f[12 + 8 * k + i] = std::uint8_t(pairs[k].second >> 8 * i);
        }
    return f;
}
Bytes speech(std::uint16_t id, std::string_view text) {
    Bytes body{0x01, std::uint8_t(id >> 8), std::uint8_t(id)};
    body.insert(body.end(), text.begin(), text.end());
    body.push_back(0);
    return c1(body);
}

// Runs the quest plug-in with no server: feed hands it frames as if they had arrived, frame() lets
// the systems work on them, and sent() shows what the plug-in would have put on the line. The
// tests compare the quests resource, the panes, the nodes and the log with what went in.
class QuestApp : public toolkit_test::Toolkit {
protected:
    void SetUp() override {
        Toolkit::SetUp();
        toolkit_test::write_pictures(data.path(), {{"newui_exit_00.OZT", 36, 58, 200, 0, 0}});
        // Each update moves the clock by a fixed 100 ms, so the result does not hang on how fast
        // the test runs.
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(100ms));
        line.emplace(net::Net::loose());
        line->in_world->store(true);
        // Only the net half moves into the app. The fixture keeps `line` with its packet queue,
        // which sent() reads, so `line` has to stay alive, and its `net` is not to be used after
        // this.
        app.insert_resource(online::Server{std::move(line->net)});
        app.init_resource<inventory::Inventory>();
        app.init_resource<windows::Hero>();
        app.init_resource<windows::Pictures>();
        app.init_resource<chat::ChatLog>();
        app.init_resource<engine::input::ButtonInput<KeyCode>>();
        app.add_plugins(quest::QuestPlugin{});
        auto stats = w().resource_mut<hud::Stats>();
        stats->name = "Ayla";
        stats->level = 5;
        stats->class_ = 1;  // class code 0
        // One update with the hero already filled in, so the plug-in has run once before a test
        // feeds its first frame.
        frame();
    }
    // Queues the frame; nothing changes until the next frame() call. Several feeds before one
    // frame() are taken in the order they were fed.
    void feed(const Bytes& f) { w().write_message(online::NetEvent{net::Event{net::Event::Raw{f}}}); }
    const quest::Quests& qs() { return w().resource<quest::Quests>(); }
    const ui::Panes& panes() { return w().resource<ui::Panes>(); }
    windows::Open& open() { return *w().resource_mut<windows::Open>(); }
    void talking() {
        open().npc = windows::Npc{"Marlon", 10, 10};
        frame();
    }
    // Frames sent on the line since the last call.
    std::vector<Bytes> sent() {
        // Empties the queue as it reads. Tests call it and drop the result to clear away earlier
        // traffic, so that a later call holds just what the step under test sent.
        std::vector<Bytes> out;
        while (auto p = line->packets.try_recv()) out.push_back(std::move(*p));
        return out;
    }
    // A key pressed in one frame and let go in the next.
    void key_frame(KeyCode k) {
        // The character is "k" for whatever key is pressed; the plug-in has to go by the key code.
        key(engine::input::Key::character("k"), k);
        frame();
        // The release lets the same key count as a new press next time, which a test that toggles
        // a window twice with T needs.
        key(engine::input::Key::character("k"), k, engine::input::ButtonState::Released);
        frame();
    }
    std::vector<std::string> reply_texts() {
        std::vector<std::string> out;
        for (auto [t, r] : w().query<const engine::ui::Text, const quest::ReplyButton>()) out.push_back(t.text);
        return out;
    }
    // The tops of the reply labels, in order.
    std::vector<float> reply_tops() {
        std::vector<float> out;
        for (auto [v, r] : w().query<const hud::Virt, const quest::ReplyButton>()) out.push_back(v.top);
        // Sorted because a query promises no order on screen; after this the first value is the
        // topmost reply.
        std::ranges::sort(out);
        return out;
    }
    // The ids of a pane's nodes as a set. Painting again spawns new entities, so an equal set in a
    // later frame means that the pane was left alone.
    std::set<engine::ecs::Entity> nodes(std::string_view id) {
        const auto v = nodes_of(id);
        return {v.begin(), v.end()};
    }
    // Speech frames name their speaker by `id`; `kind` is the NPC number that is looked up in the
    // quest table.
    void spawn_actor(std::uint16_t id, std::optional<std::uint16_t> kind) {
        actors::Actor a;
        a.id = id;
        a.kind = kind;
        w().spawn(std::move(a));
    }

    std::optional<net::Net::Loose> line;
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
};

TEST_F(QuestApp, AllStatesComeTwoBitsEachAndShortFramesPadWithUndefined) {
    // Nine states are announced, which would take three bytes, but one follows. Its pairs are read
    // from the low end: 10, 01, 10, 11 give 2, 1, 2, 3, and the five quests without bits become 0.
    feed(c1({0xA0, 9, 0b11'10'01'10}));
    frame();
    EXPECT_EQ(qs().states, (std::vector<std::uint8_t>{2, 1, 2, 3, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(log.has(STATES, "0=complete 1=active 2=complete 3=inactive 4=undefined"));
}

TEST_F(QuestApp, TheServersTalkWritesItsStateGroupAndOpensThePane) {
    talking();
    // The state byte covers the group of four that quest 6 is in, quests 4 to 7. From the low end
    // it reads 00, 10, 00, 01, so quest 5 is complete and quest 7 active, and the empty list grows
    // to eight entries.
    feed(c1({0xA1, 6, 0b01'00'10'00}));
    frame(2);
    EXPECT_EQ(qs().states, (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 2, 0, 1}));
    EXPECT_TRUE(qs().talk);
    EXPECT_EQ(qs().quest, 6);
    EXPECT_EQ(qs().highest, 6);
    EXPECT_TRUE(panes().is_open(quest::TALK));
    EXPECT_TRUE(log.has(TALK, 6, 0, "undefined")) << "no quest 6: NPC kind 0";
    // The table has just three quests, so quest 6 has no page to show and the page is -1.
    EXPECT_EQ(qs().page, std::optional<std::int16_t>(-1));
    open().npc.reset();
    frame();
    EXPECT_FALSE(panes().is_open(quest::TALK)) << "it ends with the NPC talk";
}

TEST_F(QuestApp, ASetQuestRefusalPrintsTheRedLineAndChangesNoState) {
    feed(c1({0xA0, 4, 0}));
    // The third byte is the result. It is 1 here, so the last byte must be ignored: applied, 0xFF
    // would turn all four states to 3.
    feed(c1({0xA2, 0, 1, 0xFF}));
    frame();
    EXPECT_EQ(qs().states, (std::vector<std::uint8_t>{0, 0, 0, 0}));
    EXPECT_TRUE(log.has(SET_ANSWER, 0, 1));
    // Result 0 accepts, and the last byte is the state group: bits 2 and 3 belong to quest 1 and
    // hold 01, active.
    feed(c1({0xA2, 1, 0, 0b0100}));
    frame();
    EXPECT_EQ(qs().state(1), quest::ACTIVE);
    EXPECT_EQ(qs().highest, 1);
    EXPECT_FALSE(panes().is_open(quest::TALK)) << "an answer opens no pane";
}

TEST_F(QuestApp, RewardsActOnlyForTheHero) {
    // The first frame carries the hero's id, 0x0200, and the second another id, so the points stay
    // at 5 and do not reach 12. The third is 0x8200: the top bit is not part of the id, and the
    // frame still counts as the hero's.
    feed(c1({0xA3, 0x02, 0x00, 200, 5}));
    feed(c1({0xA3, 0x00, 0x02, 200, 7}));
    feed(c1({0xA3, 0x82, 0x00, 204, 3 << 3}));
    frame();
    EXPECT_EQ(w().resource<hud::Stats>().points, 5);
    EXPECT_TRUE(log.has(REWARD, 200, 7, "someone"));
    // The class code sits above the low three bits of the value: 3 << 3 is sent and 3 is stored.
    EXPECT_EQ(w().resource<windows::Hero>().classes, (std::vector<std::pair<std::string, std::uint8_t>>{{"Ayla", 3}}));
}

TEST_F(QuestApp, KillCountsTakeTheNonZeroPairsOfWholeFrames) {
    // The pair for monster 0 is dropped though its count is 9, and the pairs after it are still
    // read.
    feed(kills({{17, 4}, {0, 9}, {18, 1}}));
    frame();
    EXPECT_EQ(qs().kills, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{17, 4}, {18, 1}}));
    EXPECT_TRUE(log.has(KILLS, "[(17, 4), (18, 1)]", 7));
    // One byte under the full size. The frame must be refused whole and logged, not read as far as
    // it goes.
    feed(kills({{19, 1}}, 47));
    Bytes other = kills({{19, 1}});
    other[3] = 1;
    feed(other);
    frame();
    EXPECT_EQ(qs().kills.size(), 2u) << "a short frame and one of another kind are skipped";
    EXPECT_TRUE(log.has(SHORT, "A4", 47, 48));
}

TEST_F(QuestApp, RefusalLinesOpenTheTalkOnlyForQuestNpcsDuringATalk) {
    spawn_actor(0x21, 229);
    spawn_actor(0x22, 230);
    frame();
    feed(speech(0x21, "I have no quests for you"));
    frame();
    EXPECT_FALSE(qs().talk) << "no NPC talk open";
    talking();
    feed(speech(0x22, "I have no quests for you"));
    frame();
    EXPECT_FALSE(qs().talk) << "NPC kind 230";
    // One letter is missing at the end, so the phrase does not match, while the last speech in
    // this test has more text after its phrase and does.
    feed(speech(0x21, "I have no quests for yo"));
    frame();
    EXPECT_FALSE(qs().talk) << "a shorter text";
    // Quest 0 is complete and quest 1 has no state yet, so the search over the quests of NPC 229
    // passes the first and stops at 1.
    w().resource_mut<quest::Quests>()->states = {2};
    feed(speech(0x21, "I have nothing to do for you, traveller"));
    frame(2);
    EXPECT_TRUE(qs().talk);
    EXPECT_TRUE(qs().refused);
    EXPECT_EQ(qs().quest, 1) << "the first candidate not complete";
    EXPECT_TRUE(log.has(REFUSED, 229, "\"I have nothing to do for you, traveller\"", 1));
}

TEST_F(QuestApp, ARefusedTalkShowsPage73AndSendsNothing) {
    spawn_actor(0x21, 229);
    talking();
    feed(speech(0x21, "I have no quests for you"));
    frame(2);
    EXPECT_EQ(qs().page, std::optional<std::int16_t>(73)) << "its offer page turned to 73";
    (void)sent();
    // Puts back the offer page by hand, because its first reply is the one with code 1 and page 73
    // has taken its place.
    w().resource_mut<quest::Quests>()->page = 1;
    frame(2);
    key_frame(KeyCode::Digit1);
    EXPECT_TRUE(sent().empty()) << "code 1 sends nothing after a refusal";
}

TEST_F(QuestApp, DigitKeysAnswerLikeClicksAndCode1SendsTheRequestUnlessARequestPageShows) {
    // Above the 100000 zen that quest 0 asks for, so that accepting is not stopped by the request.
    w().resource_mut<hud::Stats>()->zen = 200000;
    talking();
    feed(c1({0xA1, 0, 0}));
    frame(2);
    ASSERT_EQ(qs().page, std::optional<std::int16_t>(1));
    EXPECT_EQ(reply_texts(), (std::vector<std::string>{"1) I will go.", "2) Tell me more.", "3) Bye."}));
    (void)sent();
    key_frame(KeyCode::Digit4);
    EXPECT_EQ(qs().page, std::optional<std::int16_t>(1)) << "no fourth reply";
    key_frame(KeyCode::Digit2);
    EXPECT_EQ(qs().page, std::optional<std::int16_t>(4)) << "its link";
    EXPECT_TRUE(sent().empty());
    // Page 4 has no replies to go on with, so the test turns back to page 1 itself.
    w().resource_mut<quest::Quests>()->page = 1;
    frame();
    key_frame(KeyCode::Digit1);
    // A set-quest request: length 5, code 0xA2, quest 0, then 1. The page then follows the reply's
    // link to 2 without waiting for an answer.
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0xC1, 0x05, 0xA2, 0x00, 0x01}}));
    EXPECT_EQ(qs().page, std::optional<std::int16_t>(2));
    // Short of the quest's zen, accepting shows the request's page instead.
    w().resource_mut<hud::Stats>()->zen = 10;
    w().resource_mut<quest::Quests>()->page = 1;
    frame();
    key_frame(KeyCode::Digit1);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(qs().page, std::optional<std::int16_t>(9));
}

TEST_F(QuestApp, Code2ClosesThePaneAndEndsTheNpcTalk) {
    talking();
    feed(c1({0xA1, 0, 0}));
    frame(2);
    (void)sent();
    key_frame(KeyCode::Digit3);
    frame();
    EXPECT_FALSE(panes().is_open(quest::TALK));
    EXPECT_FALSE(qs().talk);
    EXPECT_FALSE(w().resource<windows::Open>().npc) << "the NPC talk ends with it";
    // Closing the talk sends this three-byte frame once, the same one the quest window sends when
    // it closes.
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0xC1, 0x03, 0x31}}));
}

TEST_F(QuestApp, TheActivePaneShowsKillProgressAndTheProceedButtonOnceDone) {
    talking();
    feed(c1({0xA1, 0, 0b01}));
    feed(kills({{17, 9}}));
    frame(2);
    EXPECT_EQ(qs().page, std::optional<std::int16_t>(2));
    EXPECT_EQ(count<quest::ProceedButton>(), 0u);
    // The greyed button has no ProceedButton component, so it is found by its place, 355 from the
    // top, and known by its tint: 102 of 255 is 0.4 of full brightness.
    std::vector<engine::render::Color> greyed;
    for (auto [image, v] : w().query<const engine::ui::ImageNode, const hud::Virt>())
        if (v.top == 355) greyed.push_back(image.color);
    EXPECT_EQ(greyed, (std::vector<engine::render::Color>{engine::render::Color::linear8(102, 102, 102)})) << "the proceed button greyed";
    feed(kills({{17, 10}}));
    frame(2);
    EXPECT_EQ(count<quest::ProceedButton>(), 1u) << "every act done";
    EXPECT_EQ(qs().page, std::optional<std::int16_t>(2)) << "the page moves only with replies and answers";
    // The answer repeats that quest 0 is active. With all ten kills counted, the page is chosen
    // afresh and becomes 3.
    feed(c1({0xA2, 0, 0, 0b01}));
    frame(2);
    EXPECT_EQ(qs().page, std::optional<std::int16_t>(3));
    // The proceed button reports the quest.
    (void)sent();
    // The button's middle is taken from its laid-out edges, so the click goes where the button
    // really stands.
    std::optional<glm::vec2> at;
    for (auto [v, b] : w().query<const hud::Virt, const quest::ProceedButton>())
        (void)b, at = glm::vec2{(v.left + v.right) / 2, (v.top + v.bottom) / 2};
    ASSERT_TRUE(at);
    click(*at);
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0xC1, 0x05, 0xA2, 0x00, 0x01}}));
}

TEST_F(QuestApp, RepliesStandBelowTheTextOfAnActiveQuestElseAt250) {
    talking();
    feed(c1({0xA1, 0, 0}));
    frame(2);
    // Page 1: one line and three replies: y0 = (7 - 4) x 9 + 66 = 93.
    EXPECT_EQ(reply_tops(), (std::vector<float>{250, 268, 286}));
    // Sets the state directly, with no answer frame, so page 1 stays up and only the placing of
    // the replies can differ. The first now stands 18 below y0, 93 + 18 = 111, and the others
    // follow 18 apart.
    w().resource_mut<quest::Quests>()->states = {1};
    frame(2);
    EXPECT_EQ(reply_tops(), (std::vector<float>{111, 129, 147}));
}

TEST_F(QuestApp, ThePanesArePaintedAgainOnlyWhenWhatTheyShowChanges) {
    talking();
    feed(c1({0xA1, 0, 0}));
    frame(2);
    const auto talk = nodes(quest::TALK);
    ASSERT_FALSE(talk.empty());
    // Three idle frames must leave the same entities in place; painting in every frame would
    // replace them.
    frame(3);
    EXPECT_EQ(nodes(quest::TALK), talk);
    feed(kills({{17, 2}}));
    frame(2);
    EXPECT_NE(nodes(quest::TALK), talk) << "the quests changed";
    open().npc.reset();
    frame(2);
    key_frame(KeyCode::KeyT);
    const auto window = nodes(quest::PANE);
    ASSERT_FALSE(window.empty());
    frame(3);
    EXPECT_EQ(nodes(quest::PANE), window);
    key_frame(KeyCode::KeyT);
    EXPECT_TRUE(nodes(quest::PANE).empty());
}

// The first tab's bold text, top to bottom.
std::vector<std::string> intro(engine::ecs::World& world) {
    std::vector<std::pair<float, std::string>> rows;
    // The pane has other text as well; the band from 90 up to 160 keeps the rows of the scrolled
    // text and leaves out what stands above and below it.
    for (auto [t, v, part] : world.query<const engine::ui::Text, const hud::Virt, const ui::Part>())
        if (part.id == quest::PANE && v.top >= 90 && v.top < 160) rows.emplace_back(v.top, t.text);
    std::ranges::sort(rows);
    std::vector<std::string> out;
    for (auto& [top, text] : rows) out.push_back(text);
    return out;
}

// The first tab shows its text whole, three rows above the divider: the wheel over the
// window brings the later lines up and stops at the last; it was cut after two lines.
TEST_F(QuestApp, TheFirstTabsTextShowsWholeAndScrollsByTheWheel) {
    const auto lines = ui::wrap_px(tooltip::gt(2825), 140, true);
    // With six lines and three rows the first visible line can be 0 to 3, and the expected
    // positions below rest on that.
    ASSERT_EQ(lines.size(), 6u) << "the test's text wraps to six lines";
    key_frame(KeyCode::KeyT);
    ASSERT_TRUE(panes().is_open(quest::PANE));
    frame();
    EXPECT_EQ(intro(w()), (std::vector<std::string>{lines[0], lines[1], lines[2]}));
    const float x = panes().rect(quest::PANE)->x0;
    const auto wheel = [&](float y) {
        w().write_message(engine::input::MouseWheel{engine::input::MouseScrollUnit::Line, 0, y, window});
        frame(2);
    };
    pointer_out();
    wheel(-1);
    EXPECT_EQ(intro(w()).front(), lines[0]) << "the wheel elsewhere leaves the text";
    pointer_at({x + 90, 120});
    struct Turn {
        float y;
        std::size_t first;
    };
    // Each turn gives the wheel's movement and the line expected on top. The fourth turn would go
    // to 4 and is held at 3; the last would go from 2 to -1 and is held at 0.
    for (const Turn t : {Turn{-1, 1}, Turn{-1, 2}, Turn{-1, 3}, Turn{-1, 3}, Turn{1, 2}, Turn{3, 0}}) {
        wheel(t.y);
        EXPECT_EQ(intro(w()), (std::vector<std::string>{lines[t.first], lines[t.first + 1], lines[t.first + 2]})) << t.y;
    }
}

TEST_F(QuestApp, KeyTTogglesTheWindowAndItsClosingTellsTheServer) {
    (void)sent();
    key_frame(KeyCode::KeyT);
    ASSERT_TRUE(panes().is_open(quest::PANE));
    EXPECT_EQ(panes().rect(quest::PANE)->x0, 450) << "a side pane";
    open().character = true;
    frame();
    // The quest window keeps its width of 190 and moves left, so that it ends at 450, where it
    // began when it stood alone.
    EXPECT_EQ(*panes().rect(quest::PANE), (ui::Rect{260, 0, 450, 429})) << "docked beside the character window";
    open().character = false;
    frame(2);
    EXPECT_FALSE(panes().is_open(quest::PANE)) << "closed with the character window";
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0xC1, 0x03, 0x31}}));
    EXPECT_TRUE(log.has(CLOSED));
    // While the chat line has the keyboard, T is a letter to type and must not open the window.
    w().resource_mut<hud::Typing>()->chat = true;
    key_frame(KeyCode::KeyT);
    EXPECT_FALSE(panes().is_open(quest::PANE)) << "typing in the chat line";
}

TEST_F(QuestApp, LeavingTheGameKeepsOnlyTheQuestNumber) {
    feed(c1({0xA1, 2, 0xFF}));
    feed(kills({{17, 1}}));
    frame(2);
    w().resource_mut<engine::app::NextState<login::Screen>>()->set(login::Screen::Select);
    frame(2);
    // The comparison takes in the whole resource, so the states, kills, talk, page and highest
    // quest must all be back at their defaults; the two frames fed above had changed them.
    quest::Quests want;
    want.quest = 2;
    EXPECT_EQ(qs(), want);
}

}  // namespace
