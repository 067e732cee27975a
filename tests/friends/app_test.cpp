// The friends plug-in in the toolkit's headless app: the server's frames open windows and
// boxes, presses on the friend and letter windows send their requests, the boxes' answers
// are carried out, and leaving the game empties the model.
#include <gtest/gtest.h>

#include "engine/time/time.hpp"
#include "frames.hpp"
#include "friends/plugin.hpp"
#include "friends/systems.hpp"
#include "net/net.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/ui/toolkit.hpp"
#include "vocab/login/screen.hpp"

namespace friends_test {
namespace {

class FriendsApp : public toolkit_test::Toolkit {
protected:
    void SetUp() override {
        Toolkit::SetUp();
        toolkit_test::write_pictures(data.path(), toolkit_test::TABLE_PICTURES);
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(50)));
        line.emplace(net::Net::loose());
        line->in_world->store(true);
        app.insert_resource(online::Server{std::move(line->net)});
        app.init_resource<inventory::Inventory>();
        app.add_plugins(friends::FriendsPlugin{});
        frame();
    }
    void feed(const Bytes& f) { w().write_message(online::NetEvent{net::Event{net::Event::Raw{f}}}); }
    std::vector<Bytes> sent() {
        std::vector<Bytes> out;
        while (auto p = line->packets.try_recv()) out.push_back(std::move(*p));
        return out;
    }
    friends::Messenger& model() { return w().resource_mut<friends::Messenger>().bypass_change_detection(); }
    ui::Panes& panes() { return *w().resource_mut<ui::Panes>(); }
    std::deque<ui::Ask>& boxes() { return w().resource_mut<ui::Asks>()->queue; }
    void answer(std::string_view asker, std::uint32_t code, bool yes) {
        boxes().clear();
        w().write_message(ui::Answer{asker, code, yes});
        frame();
    }
    // A press on the window's area at (dx, dy) from its corner.
    void press(std::string_view window, float dx, float dy) {
        const ui::Rect r = *panes().rect(window);
        click({r.x0 + dx, r.y0 + dy});
    }

    std::optional<net::Net::Loose> line;
};

TEST_F(FriendsApp, AFriendRequestOpensTheWindowAndItsAnswerGoesBack) {
    feed(init_frame(0, 20, {{"Rosk", 0}, {"Mira", 0xFF}}, 2));
    feed(c1({0xC2}, "Tarn", 10));
    frame(2);
    EXPECT_EQ(panes().rect(friends::FRIENDS), (ui::Rect{390, 259, 640, 429}));
    ASSERT_FALSE(boxes().empty());
    EXPECT_EQ(boxes().front().asker, "friend_req");
    EXPECT_EQ(boxes().front().text, "Tarn wants to be your friend. Agree?");
    answer("friend_req", 0, false);
    answer("friend_req", 5, true);  // no such request
    EXPECT_EQ(sent(), (std::vector<Bytes>{friends::answer_request(false, "Tarn")}));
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
    press(friends::FRIENDS, 5 + 53 + 26, 30);  // the letters tab
    EXPECT_EQ(model().tab, 1);
    press(friends::FRIENDS, 80, 59 + 13 + 6);  // the second letter's row
    EXPECT_EQ(model().letter_row, 1);
    press(friends::FRIENDS, 58 + 25, 170 - 13);  // Read
    EXPECT_EQ(sent(), (std::vector<Bytes>{friends::read_request(1)}));
    feed(body_frame(1, "See you at the gate.\x1Fs:12"));
    frame(2);
    ASSERT_TRUE(panes().is_open(friends::LETTER_READ));
    EXPECT_EQ(model().reading->body, "See you at the gate.");
    press(friends::LETTER_READ, 58 + 25, 182 - 14);  // Delete
    ASSERT_FALSE(boxes().empty());
    EXPECT_EQ(boxes().front().asker, "letter_del_one");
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
    fields.set(friends::LETTER_WRITE, "title", "   ");
    fields.set(friends::LETTER_WRITE, "body", "hello");
    press(friends::LETTER_WRITE, 17 + 25, 268 - 14);  // Send
    EXPECT_TRUE(sent().empty());
    ASSERT_FALSE(boxes().empty());
    EXPECT_EQ(boxes().back().text, "The letter needs a subject.");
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
    w().write_message(social::Social{social::Social::Party{7}});
    frame();
    EXPECT_EQ(sent(), (std::vector<Bytes>{friends::add_request("Mira")}));
    feed(init_frame(1, 20, {{"Rosk", 0}}, 1));
    frame();
    model().serial = 4;
    model().rooms.emplace_back();
    w().resource_mut<engine::app::NextState<login::Screen>>()->set(login::Screen::Select);
    frame(2);
    const friends::Messenger& m = w().resource<friends::Messenger>();
    EXPECT_TRUE(m.friends.empty() && m.rooms.empty());
    EXPECT_EQ(m.serial, 0u) << "the next letter carries serial 1 again";
}

}  // namespace
}  // namespace friends_test
