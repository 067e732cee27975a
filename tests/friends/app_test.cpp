// The friends plug-in in the toolkit's headless app: the server's frames open windows and
// boxes, presses on the friend and letter windows send their requests, the boxes' answers
// are carried out, and leaving the game empties the model.
#include <gtest/gtest.h>

#include "engine/time/time.hpp"
#include "frames.hpp"
#include "friends/plugin.hpp"
#include "friends/systems.hpp"
#include "net/net.hpp"
#include "vocab/friends/rooms.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/ui/toolkit.hpp"
#include "vocab/login/screen.hpp"

namespace friends_test {
namespace {

// Runs the friends plug-in against a loose network line whose far end the test holds. Frames go in
// as server events through feed, and requests come out through sent, so no socket or server is
// needed. Window presses go through the toolkit's clicks, while box answers are written straight
// as messages. The model, windows and boxes are then read from the app's world. Most checks depend
// on order, because sent empties the line and each test builds on the state its earlier steps
// left.
class FriendsApp : public toolkit_test::Toolkit {
protected:
    void SetUp() override {
        Toolkit::SetUp();
        toolkit_test::write_pictures(data.path(), toolkit_test::TABLE_PICTURES);
        // Each update moves the clock by a fixed 50 ms, so anything timed, such as a double press,
        // does not depend on the speed of the machine.
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(50)));
        line.emplace(net::Net::loose());
        line->in_world->store(true);
        // Only the net half moves into the app. The packets end stays in line, which must live as
        // long as the fixture for sent to read from it.
        app.insert_resource(online::Server{std::move(line->net)});
        app.init_resource<inventory::Inventory>();
        app.add_plugins(friends::FriendsPlugin{});
        frame();
    }
    void feed(const Bytes& f) { w().write_message(online::NetEvent{net::Event{net::Event::Raw{f}}}); }
    std::vector<Bytes> sent() {
        // Takes everything waiting and leaves the line empty, so each call reports just the
        // requests made since the last one.
        std::vector<Bytes> out;
        while (auto p = line->packets.try_recv()) out.push_back(std::move(*p));
        return out;
    }
    // Tests look at and edit the model through this without marking it changed, so a mere look
    // cannot trigger systems that react to changes.
    friends::Messenger& model() { return w().resource_mut<friends::Messenger>().bypass_change_detection(); }
    ui::Panes& panes() { return *w().resource_mut<ui::Panes>(); }
    std::deque<ui::Ask>& boxes() { return w().resource_mut<ui::Asks>()->queue; }
    void answer(std::string_view asker, std::uint32_t code, bool yes) {
        // The waiting boxes are dropped first, so a box seen afterwards was raised by the answer
        // or by something later. The answer itself needs no box on screen.
        boxes().clear();
        w().write_message(ui::Answer{asker, code, yes});
        frame();
    }
    // A press on the window's area at (dx, dy) from its corner.
    void press(std::string_view window, float dx, float dy) {
        // The window must be open, since the missing rectangle of a closed one would be
        // dereferenced here.
        const ui::Rect r = *panes().rect(window);
        click({r.x0 + dx, r.y0 + dy});
    }

    std::optional<net::Net::Loose> line;
};

TEST_F(FriendsApp, AFriendRequestAsksInABoxAndItsAnswerGoesBack) {
    feed(init_frame(0, 20, {{"Rosk", 0}, {"Mira", 0xFF}}, 2));
    feed(c1({0xC2}, "Tarn", 10));
    frame(2);
    EXPECT_FALSE(panes().is_open(friends::FRIENDS)) << "the list does not open by itself over what is open";
    ASSERT_FALSE(boxes().empty());
    EXPECT_EQ(boxes().front().asker, "friend_req");
    EXPECT_EQ(boxes().front().text, "Tarn wants to be your friend. Agree?");
    answer("friend_req", 0, false);
    // The code picks the request. Code 5 matches none, so even a yes sends nothing and the refusal
    // to Tarn stays the only packet.
    answer("friend_req", 5, true);  // no such request
    EXPECT_EQ(sent(), (std::vector<Bytes>{friends::answer_request(false, "Tarn")}));
    // The answers above emptied the queue, so the five boxes counted here all come from these
    // eight requests.
    for (int i = 0; i < 8; ++i) feed(c1({0xC2}, "P" + std::to_string(i), 10));
    frame();
    EXPECT_EQ(boxes().size(), 5u) << "a few boxes wait at a time";
}

TEST_F(FriendsApp, ALetterIsPickedReadAndDeleted) {
    feed(init_frame(2, 20, {{"Rosk", 0}}, 1));
    feed(letter_frame(0, "Rosk", "2026-12-19 10:00", "Wings", 1));
    feed(letter_frame(1, "Mira", "2026-12-19 11:00", "Meet", 2));
    frame();
    panes().open(friends::FRIENDS, {390, 259}, {250, 170});
    frame();
    // Tabs are 53 wide and start 5 from the left edge, so adding 26 lands in the middle of the
    // second one.
    press(friends::FRIENDS, 5 + 53 + 26, 30);  // the letters tab
    EXPECT_EQ(model().tab, 1);
    // Rows start 59 down and are 13 high. 59 + 13 + 6 = 78 is the middle of the second row, which
    // is row 1 counted from zero.
    press(friends::FRIENDS, 80, 59 + 13 + 6);  // the second letter's row
    EXPECT_EQ(model().letter_row, 1);
    press(friends::FRIENDS, 58 + 25, 170 - 13);  // Read
    EXPECT_EQ(sent(), (std::vector<Bytes>{friends::read_request(1)}));
    // The part after the 0x1F byte is not text to read, and the body checked below stops before
    // it. The s may follow the escape directly because it is not a hex digit.
    feed(body_frame(1, "See you at the gate.\x1Fs:12"));
    frame(2);
    ASSERT_TRUE(panes().is_open(friends::LETTER_READ));
    EXPECT_EQ(model().reading->body, "See you at the gate.");
    press(friends::LETTER_READ, 58 + 25, 182 - 14);  // Delete
    ASSERT_FALSE(boxes().empty());
    EXPECT_EQ(boxes().front().asker, "letter_del_one");
    // The code is 0 but letter 1 is deleted: the letter comes from the one being read, not from
    // the answer. Its window closes at once, without waiting for a server frame.
    answer("letter_del_one", 0, true);
    EXPECT_EQ(sent(), (std::vector<Bytes>{friends::delete_letter_request(1)}));
    EXPECT_FALSE(panes().is_open(friends::LETTER_READ));
}

TEST_F(FriendsApp, ALetterIsWrittenAndSentOnlyWhenWhole) {
    panes().open(friends::FRIENDS, {390, 259}, {250, 170});
    frame();
    press(friends::FRIENDS, 160 + 25, 170 - 13);  // Write
    ASSERT_TRUE(panes().is_open(friends::LETTER_WRITE));
    auto& fields = w().resource_mut<ui::Fields>().bypass_change_detection();
    fields.set(friends::LETTER_WRITE, "to", "Rosk");
    // A subject of blanks counts as missing. The other two fields are filled, so the complaint can
    // only be about this one.
    fields.set(friends::LETTER_WRITE, "title", "   ");
    fields.set(friends::LETTER_WRITE, "body", "hello");
    press(friends::LETTER_WRITE, 17 + 25, 268 - 14);  // Send
    EXPECT_TRUE(sent().empty());
    ASSERT_FALSE(boxes().empty());
    EXPECT_EQ(boxes().back().text, "The letter needs a subject.");
    // A letter that was turned away uses up no serial, which is why the one sent below carries 1.
    EXPECT_EQ(model().serial, 0u);
    boxes().clear();
    frame();
    w().resource_mut<ui::Fields>()->set(friends::LETTER_WRITE, "title", "Wings");
    press(friends::LETTER_WRITE, 17 + 25, 268 - 14);
    EXPECT_EQ(sent(), (std::vector<Bytes>{friends::letter(1, "Rosk", "Wings", "hello", {})}));
    feed(c1({0xC5, 1}));
    frame();
    EXPECT_FALSE(panes().is_open(friends::LETTER_WRITE)) << "the server's word closes it";
}

TEST_F(FriendsApp, FriendRequestsFromElsewhereAndTheResetOnLeaving) {
    w().write_message(social::Social{social::Social::Friend{"Mira"}});
    // The party request travels in the same message type, but the friends plug-in must leave it
    // alone. The single packet below shows that it does.
    w().write_message(social::Social{social::Social::Party{7}});
    frame();
    EXPECT_EQ(sent(), (std::vector<Bytes>{friends::add_request("Mira")}));
    feed(init_frame(1, 20, {{"Rosk", 0}}, 1));
    frame();
    // The serial and a room are set by hand so that the reset has something to clear besides the
    // friend list.
    model().serial = 4;
    model().rooms.emplace_back();
    w().resource_mut<engine::app::NextState<login::Screen>>()->set(login::Screen::Select);
    frame(2);
    const friends::Messenger& m = w().resource<friends::Messenger>();
    EXPECT_TRUE(m.friends.empty() && m.rooms.empty());
    EXPECT_EQ(m.serial, 0u) << "the next letter carries serial 1 again";
}


// A room of the hero with Rosk, fed by the test's own ends of its link.
chatroom::Link::Ends room_with(friends::Messenger& m, ui::Panes& panes, std::size_t members, std::string_view with = "Rosk") {
    // The caller must keep the returned ends, which are the far side of the room's link. A member
    // count of 1 leaves the hero alone, 2 adds the friend and 3 adds Tarn; more would read past
    // the array.
    auto [link, ends] = chatroom::Link::pair();
    (void)friends::join(m, panes, with, 7, std::move(link), "Ayla");
    const std::pair<std::uint8_t, std::string> all[] = {{1, "Ayla"}, {0, std::string(with)}, {2, "Tarn"}};
    for (std::size_t i = 0; i < members; ++i) m.rooms.back().members.push_back(all[i]);
    // ends is a structured binding, which a return statement does not move from by itself, so the
    // move is spelled out.
    return std::move(ends);
}

TEST_F(FriendsApp, ADoublePressOnAFriendAsksForARoomOnce) {
    feed(init_frame(0, 20, {{"Rosk", 0}, {"Mira", 0xFC}, {"Tarn", 0xFD}}, 3));
    panes().open(friends::FRIENDS, {390, 259}, {250, 170});
    frame();
    press(friends::FRIENDS, 80, 59 + 6);
    // This press ends no double press, because the one before was on another row, but it counts as
    // the first half for the press that follows.
    press(friends::FRIENDS, 80, 59 + 13 + 6);  // another row: only selects
    EXPECT_TRUE(sent().empty());
    press(friends::FRIENDS, 80, 59 + 13 + 6);
    EXPECT_EQ(sent(), (std::vector<Bytes>{friends::room_request("Mira")})) << "0xFC still asks";
    EXPECT_EQ(model().asked, (std::vector<std::string>{"Mira"}));
    press(friends::FRIENDS, 80, 59 + 13 + 6);
    EXPECT_TRUE(sent().empty()) << "asked already";
    press(friends::FRIENDS, 80, 59 + 26 + 6);
    press(friends::FRIENDS, 80, 59 + 26 + 6);
    EXPECT_TRUE(sent().empty()) << "0xFD refuses";
    // The length byte says 36, and the parts add up to it: 3 header bytes, 15 for the address,
    // zeros up to 25, 10 for the name and 1 for the result. The name has to match the one in the
    // asked list for the refusal to clear it.
    Bytes refused{0xC3, 36, 0xCA};
    put_field(refused, "1.2.3.4", 15);
    refused.resize(25, 0);
    put_field(refused, "Mira", 10);
    refused.push_back(2);
    feed(refused);
    frame();
    EXPECT_TRUE(model().asked.empty());
    ASSERT_FALSE(boxes().empty());
    EXPECT_EQ(boxes().back().text, "That friend is not online.");
    EXPECT_TRUE(model().rooms.empty());
}

TEST_F(FriendsApp, EnterSaysARoomLineOnceAndOnlyWithSomeoneThere) {
    chatroom::Link::Ends ends = room_with(model(), panes(), 1);
    auto& fields = w().resource_mut<ui::Fields>().bypass_change_detection();
    // The field is emptied on every Enter, also when nothing goes out, so the check sits inside
    // the helper and covers the refused lines too.
    const auto enter = [&](std::string_view text) {
        fields.set("chat_room0", "line", std::string(text));
        w().write_message(ui::Submit{"chat_room0", "line"});
        frame();
        EXPECT_EQ(fields.get("chat_room0", "line"), "") << text;
    };
    enter("alone?");
    model().rooms[0].members.emplace_back(0, "Rosk");
    enter("   ");
    enter("hi");
    // The same line twice in a row goes out once. It is compared with the last line said, so hi
    // again passes and becomes the new one to compare with.
    enter("hi");
    enter("hi again");
    std::vector<Bytes> lines;
    while (auto f = ends.frames.try_recv()) lines.push_back(std::move(*f));
    EXPECT_EQ(lines, (std::vector<Bytes>{chatroom::line_frame("hi"), chatroom::line_frame("hi again")}));
    EXPECT_EQ(model().rooms[0].said, "hi again");
}

TEST_F(FriendsApp, InvitationsNeedAFriendPickedAndSomeoneInTheRoom) {
    feed(init_frame(0, 20, {{"Rosk", 0}, {"Tarn", 1}}, 2));
    frame();
    chatroom::Link::Ends ends = room_with(model(), panes(), 1);
    panes().open("chat_room0", {540, 100}, {100, 170});
    frame();
    // Buttons are placed from the right edge, so their offsets use the current width: 100 here and
    // 180 once the panel is open. Growing in place would reach 540 + 180 = 720, so the window
    // moves left to 460 and still ends at 640.
    press("chat_room0", 100 - 59 + 20, 170 - 13);  // the invite panel's button
    EXPECT_EQ(panes().rect("chat_room0"), (ui::Rect{460, 100, 640, 270})) << "wider, kept on the screen";
    EXPECT_TRUE(model().rooms[0].inviting);
    press("chat_room0", 180 - 79 + 30, 170 - 13);  // send the invitation (no one picked)
    EXPECT_TRUE(sent().empty());
    // Index 1 in the friend list is Tarn. Now only the empty room stands in the way, and neither
    // failed try uses a serial.
    model().rooms[0].invitee = 1;
    press("chat_room0", 180 - 79 + 30, 170 - 13);
    EXPECT_TRUE(sent().empty()) << "the hero alone in the room";
    EXPECT_EQ(model().serial, 0u);
    model().rooms[0].members.emplace_back(0, "Rosk");
    press("chat_room0", 180 - 79 + 30, 170 - 13);
    // 7 is the room number given by room_with, and 1 is the first serial used.
    EXPECT_EQ(sent(), (std::vector<Bytes>{friends::invite_request("Tarn", 7, 1)}));
    EXPECT_EQ(w().resource<ui::Fields>().focus, (ui::FieldKey{"chat_room0", "line"})) << "the line takes the keyboard";
    EXPECT_EQ(model().invites, (std::vector<friends::Invite>{{1, "chat_room0", "Tarn"}}));
    // The reply carries no name. Tarn and the room to write in come from the invite remembered
    // under serial 1.
    feed(Bytes{0xC3, 8, 0xCB, 1, 0, 0, 0, 1});
    frame();
    EXPECT_EQ(model().rooms[0].lines.back(), (std::pair<std::string, bool>{"Tarn was invited.", true}));
}

TEST_F(FriendsApp, AnswersDeleteTickedLettersFromTheTopAndRefusingChatLeavesEveryRoom) {
    // The ticks are out of order on purpose. Letters above a deleted one move down, so deleting 3
    // first would turn 5 into 4 and 7 into 6. Going 7, 5, 3 keeps the remaining numbers right.
    model().ticked = {3, 7, 5};
    answer("letter_del", 0, false);
    EXPECT_EQ(model().ticked.size(), 3u);
    answer("letter_del", 0, true);
    EXPECT_EQ(sent(), (std::vector<Bytes>{friends::delete_letter_request(7), friends::delete_letter_request(5),
                                          friends::delete_letter_request(3)}));
    EXPECT_TRUE(model().ticked.empty());
    answer("letter_del_one", 0, true);
    EXPECT_TRUE(sent().empty()) << "no letter being read";

    chatroom::Link::Ends a = room_with(model(), panes(), 2);
    chatroom::Link::Ends b = room_with(model(), panes(), 2, "Mira");
    ASSERT_EQ(model().rooms.size(), 2u);
    answer("refuse_chat", 0, true);
    EXPECT_EQ(sent(), (std::vector<Bytes>{friends::refuse_request(0)}));
    EXPECT_TRUE(model().rooms.empty());
    EXPECT_TRUE(model().refuse_chat);
    EXPECT_FALSE(panes().is_open("chat_room0"));
    // A zero timeout returns at once, and disconnected rather than a timeout shows that the room's
    // end of the link is gone. This works only because the test still holds its own end.
    EXPECT_EQ(a.frames.recv_timeout(std::chrono::milliseconds(0)).error(), engine::sync::RecvError::disconnected)
        << "the link went, so its connection leaves";
}

TEST_F(FriendsApp, TheLetterBodyTakesLineBreaksUpTo999Characters) {
    auto& fields = w().resource_mut<ui::Fields>().bypass_change_detection();
    // At 998 characters the break still fits and makes 999. At 999 the body is full and stays as
    // it is.
    for (const auto& [n, grows] : {std::pair{998, true}, std::pair{999, false}}) {
        fields.set(friends::LETTER_WRITE, "body", std::string(std::size_t(n), 'a'));
        w().write_message(ui::Submit{friends::LETTER_WRITE, "body"});
        frame();
        EXPECT_EQ(fields.get(friends::LETTER_WRITE, "body").size(), std::size_t(n + (grows ? 1 : 0))) << n;
    }
    // Enter in a single-line field adds nothing and moves the keyboard on, here from the name to
    // the subject.
    w().write_message(ui::Submit{friends::LETTER_WRITE, "to"});
    frame();
    EXPECT_EQ(fields.focus, (ui::FieldKey{friends::LETTER_WRITE, "title"}));
}

TEST_F(FriendsApp, FOpensAndClosesAndLowHeroesAreTurnedAway) {
    // The key is released and a frame run after each press, so that the next call counts as a new
    // press and not as a key still held.
    const auto f_key = [&] {
        key(engine::input::Key::character("f"), engine::input::KeyCode::KeyF);
        frame();
        key(engine::input::Key::character("f"), engine::input::KeyCode::KeyF, engine::input::ButtonState::Released);
        frame();
    };
    f_key();
    EXPECT_TRUE(panes().is_open(friends::FRIENDS)) << "no hero figures yet: no gate";
    f_key();
    EXPECT_FALSE(panes().is_open(friends::FRIENDS));
    // Level 3 is below the required 6. The chat log is added too, because the refusal is told on
    // its strip.
    w().insert_resource(hud::Stats{.level = 3});
    w().init_resource<chat::ChatLog>();
    f_key();
    EXPECT_FALSE(panes().is_open(friends::FRIENDS));
    const auto& strip = w().resource<chat::ChatLog>().strip;
    ASSERT_FALSE(strip.empty());
    EXPECT_EQ(strip.back().text, "Friends come at level 6.");
    feed(c1({0xC2}, "Tarn", 10));
    frame(3);
    EXPECT_FALSE(panes().is_open(friends::FRIENDS)) << "a request asks in its box and opens nothing";
}

}  // namespace
}  // namespace friends_test
