// The chat rooms: where a new room window goes, which room a room answer rejoins, what a
// room's link reports, the title, hiding, showing and leaving, and the room window's layers
// and rows.
#include <gtest/gtest.h>

#include "friends/friends.hpp"
#include "support/sandbox/log_capture.hpp"
#include "friends/systems.hpp"
#include "vocab/friends/rooms.hpp"
#include "tests/friends/logged.hpp"

namespace {

using chatroom::Heard;
using friends::Messenger;

// The rooms take the windows chat_room0, chat_room1 and so on in the order given. The panes used
// here end with the call, so in a test's own Panes these rooms aren't open until it shows or joins
// them.
Messenger with_rooms(std::initializer_list<std::string_view> partners) {
    Messenger m;
    ui::Panes panes;
    for (std::string_view p : partners) (void)friends::join(m, panes, p, 1, chatroom::Link::loose(), "Ayla");
    return m;
}

TEST(ChatRooms, NewWindowsStepFromTheCornerPastTakenPlaces) {
    struct Case {
        std::vector<std::pair<int, int>> taken;
        std::optional<std::pair<int, int>> place;
    } cases[] = {
        {{}, std::pair{100, 100}},
        {{{100, 100}}, std::pair{120, 120}},
        {{{100, 100}, {120, 120}, {140, 140}}, std::pair{160, 160}},
    };
    // From (100, 100) each taken place moves the search 20 right and 20 down.
    for (const Case& c : cases) EXPECT_EQ(friends::place_room(c.taken), c.place) << c.taken.size();
    // y stops at 240 (240 + 190 > 429) while x steps on to 380 (380 + 270 > 640): stuck, the
    // search starts again at (1, 1).
    std::vector<std::pair<int, int>> corner;
    // Takes every place of that walk: eight down the diagonal to (240, 240), then six along y =
    // 240 up to x = 360.
    for (int d = 100; d <= 240; d += 20) corner.emplace_back(d, d);
    for (int x = 260; x <= 360; x += 20) corner.emplace_back(x, 240);
    EXPECT_EQ(friends::place_room(corner), (std::pair{1, 1}));
    // Leaves no place for either the first walk or the second, which shows that the search ends
    // instead of going round for ever.
    std::vector<std::pair<int, int>> all;
    for (int x = 0; x <= 400; ++x)
        for (int y = 0; y <= 260; ++y) all.emplace_back(x, y);
    EXPECT_EQ(friends::place_room(all), std::nullopt) << "gives up";

    Messenger m;
    ui::Panes panes;
    // An open letter window counts as taken as well, and its 100.7 counts as 100. Otherwise the
    // room would be put at (100, 100), almost on top of it.
    panes.open(friends::LETTER_WRITE, {100.7f, 100}, {250, 268});
    EXPECT_EQ(friends::join(m, panes, "Rosk", 3, chatroom::Link::loose(), "Ayla"), "chat_room0");
    EXPECT_EQ(m.rooms[0].rect, (friends::Rect{120, 120, 370, 290})) << "beside the open letter";
    EXPECT_EQ(panes.rect("chat_room0"), (ui::Rect{120, 120, 370, 290}));
    // A new room gets the keyboard at once, in its input line.
    EXPECT_EQ(m.focus, (std::pair<std::string_view, std::string_view>{"chat_room0", "line"}));
}

TEST(ChatRooms, ARoomAnswerRejoinsTheFriendsRoomEvenHidden) {
    Messenger m = with_rooms({"Rosk", "Mira"});
    ui::Panes panes;
    friends::hide(m, panes, "chat_room1");
    // Members and a line from before, to tell what a rejoin replaces from what it keeps. The
    // number and the members belong to the new connection, so the old members go; the talk stays.
    m.rooms[1].members = {{0, "Mira"}, {1, "Ayla"}};
    m.rooms[1].lines = {{"Mira: hi", false}};
    EXPECT_EQ(friends::join(m, panes, "Mira", 9, chatroom::Link::loose(), "Ayla"), "chat_room1");
    ASSERT_EQ(m.rooms.size(), 2u);
    EXPECT_EQ(m.rooms[1].number, 9);
    EXPECT_TRUE(m.rooms[1].members.empty());
    EXPECT_EQ(m.rooms[1].lines.size(), 1u) << "its lines stay";
    EXPECT_FALSE(m.rooms[1].hidden);
    EXPECT_TRUE(panes.is_open("chat_room1"));

    // Three members: a group room, no one's one-to-one room.
    m.rooms[0].members = {{0, "Rosk"}, {1, "Ayla"}, {2, "Tarn"}};
    EXPECT_EQ(friends::join(m, panes, "Rosk", 10, chatroom::Link::loose(), "Ayla"), "chat_room2");
}

TEST(ChatRooms, ANinthRoomGetsNoWindow) {
    Messenger m = with_rooms({"A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8"});
    ASSERT_EQ(m.rooms.size(), 8u);
    ui::Panes panes;
    // The window ids run from chat_room0 to chat_room7. With all eight in use, join answers with
    // an empty id and adds no room.
    EXPECT_EQ(friends::join(m, panes, "A9", 1, chatroom::Link::loose(), "Ayla"), "");
    EXPECT_EQ(m.rooms.size(), 8u);
}

TEST(ChatRooms, TheLinksEventsMakeMembersAndLines) {
    friends::Room room;
    room.me = "Ayla";
    room.with = "Rosk";
    // The steps share one room, so their order counts: Tarn leaves a room of three and gets a
    // line, then Rosk leaves a room of two and gets none, though he is still removed. The flag is
    // true for the room's own notices and false for what members say.
    const std::vector<std::pair<Heard, std::vector<std::pair<std::string, bool>>>> steps = {
        {Heard::Members{{{0, "Rosk"}, {1, "Ayla"}}}, {}},
        {Heard::Said{0, "hi"}, {{"Rosk: hi", false}}},
        {Heard::Said{7, "who?"}, {{": who?", false}}},  // no member has index 7
        {Heard::Joined{{2, "Tarn"}}, {{"Tarn joined the room.", true}}},
        {Heard::Left{{2, "Tarn"}}, {{"Tarn left the room.", true}}},
        {Heard::Left{{0, "Rosk"}}, {}},  // two members: no line
    };
    for (const auto& [event, lines] : steps) {
        // Lines pile up from step to step, so only those added by this event are compared.
        const std::size_t before = room.lines.size();
        friends::hear(room, event);
        EXPECT_EQ(std::vector(room.lines.begin() + std::ptrdiff_t(before), room.lines.end()), lines) << event.index();
    }
    EXPECT_EQ(room.members, (std::vector<std::pair<std::uint8_t, std::string>>{{1, "Ayla"}}));
    friends::hear(room, Heard::Closed{});
    EXPECT_TRUE(room.members.empty());
}

TEST(ChatRooms, EachFrameKeepsTheLast100LinesAndTheDraggedPlace) {
    auto [link, ends] = chatroom::Link::pair();
    Messenger m;
    ui::Panes panes;
    (void)friends::join(m, panes, "Rosk", 1, std::move(link), "Ayla");
    (void)ends.events.send(Heard::Members{{{0, "Rosk"}, {1, "Ayla"}}});
    // With the member list that makes 151 events, taken as 64, 64 and 23: three frames, and a
    // fourth finds nothing. Of the 150 lines the last 100 stay, so the first one kept is number
    // 50.
    for (int i = 0; i < 150; ++i) (void)ends.events.send(Heard::Said{0, std::to_string(i)});
    // Stands for a drag by the player. The next follow has to copy the window's place into the
    // room, or the room would keep an outdated one.
    panes.open("chat_room0", {300, 50}, {250, 170});
    for (int frame = 0; frame < 3; ++frame) EXPECT_TRUE(friends::follow(m, panes));  // 64 events a frame
    ASSERT_EQ(m.rooms[0].lines.size(), 100u);
    EXPECT_EQ(m.rooms[0].lines.front().first, "Rosk: 50");
    EXPECT_EQ(m.rooms[0].rect, (friends::Rect{300, 50, 550, 220}));
    EXPECT_FALSE(friends::follow(m, panes)) << "nothing new";
}

// A room server announcing ever-new members: each frame takes a bounded share of the events,
// and the room keeps at most ROOM_MEMBERS of them, the first turned away said once.
TEST(ChatRooms, AJoinFloodIsTakenAFewAFrameAndTheMembersAreCapped) {
    auto [link, ends] = chatroom::Link::pair();
    Messenger m;
    ui::Panes panes;
    (void)friends::join(m, panes, "Rosk", 1, std::move(link), "Ayla");
    // Far more than one frame's share, and that share is still below the 100 lines a room keeps,
    // so the count of lines shows how many events were taken.
    for (int i = 0; i < 1000; ++i) (void)ends.events.send(Heard::Said{0, "spam"});
    EXPECT_TRUE(friends::follow(m, panes));
    EXPECT_EQ(m.rooms[0].lines.size(), friends::ROOM_EVENTS) << "the rest wait for the next frames";
    for (int i = 0; i < 1000; ++i) (void)ends.events.send(Heard::Joined{{std::uint8_t(i), "P" + std::to_string(i)}});
    support::LogCapture log;
    // 936 lines and 1000 joins are waiting; at 64 a frame they take 31 frames, so 40 are enough.
    // P0 to P63 get in and P64 is the first turned away.
    for (int frame = 0; frame < 40; ++frame) (void)friends::follow(m, panes);
    EXPECT_EQ(m.rooms[0].members.size(), friends::ROOM_MEMBERS);
    EXPECT_EQ(log.count(logged::friends::MEMBERS_CAPPED, "\"P64\""), 1);
    // Handed to the room directly, not through the link, to test the limit without counting
    // frames.
    friends::hear(m.rooms[0], Heard::Left{{0, "P0"}});
    friends::hear(m.rooms[0], Heard::Joined{{9, "Tarn"}});
    EXPECT_EQ(m.rooms[0].members.back().second, "Tarn") << "one left, one may come";
}

// A room answer is only given a connection when it has a window to go to.
TEST(ChatRooms, ASeatIsFoundBeforeTheLinkIsMade) {
    Messenger m = with_rooms({"A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8"});
    ui::Panes panes;
    EXPECT_FALSE(friends::seat(m, panes, "A9", 1)) << "no free window";
    const auto again = friends::seat(m, panes, "A3", 1);
    ASSERT_TRUE(again);
    // A friend who has a room can be seated although all eight are taken. The seat points at the
    // room itself, not at a copy.
    EXPECT_EQ(again->rejoin, &m.rooms[2]);
    Messenger one;
    const auto fresh = friends::seat(one, panes, "Rosk", 1);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->window, "chat_room0");
    EXPECT_EQ(fresh->at, (std::pair{100, 100}));
    EXPECT_TRUE(one.rooms.empty()) << "finding a seat takes none";
}

// Your own name is left out of the title, so a room with nobody else in it still waits. Three
// names are shown at most, and a fourth partner turns into the dots.
TEST(ChatRooms, Titles) {
    friends::Room room;
    room.me = "Ayla";
    room.with = "Rosk";
    EXPECT_EQ(friends::room_title(room), "Chat: Rosk (waiting)");
    room.members = {{0, "Ayla"}};
    EXPECT_EQ(friends::room_title(room), "Chat: Rosk (waiting)");
    room.members = {{0, "Rosk"}, {1, "Ayla"}, {2, "Tarn"}, {3, "Mira"}};
    EXPECT_EQ(friends::room_title(room), "Chat: Rosk, Tarn, Mira");
    room.members.emplace_back(4, "Veyla");
    EXPECT_EQ(friends::room_title(room), "Chat: Rosk, Tarn, Mira...");
}

TEST(ChatRooms, LeavingHidingAndShowingHandTheKeyboardOn) {
    Messenger m = with_rooms({"A1", "A2", "A3", "A4"});
    ui::Panes panes;
    // chat_room0 is left closed on purpose: it exists as a room but must not be handed the
    // keyboard further down.
    for (std::string_view id : {"chat_room3", "chat_room1", "chat_room2"}) friends::show(m, panes, id);
    panes.open("chat_room1", {0, 0}, {250, 170});  // now on top
    m.invites = {{1, "chat_room3", "Tarn"}, {2, "chat_room1", "Mira"}};
    m.room_row = "chat_room3";
    // Whatever refers to the room has to go with it: its window, its invitations and the selected
    // row. The keyboard passes to the topmost room still open, chat_room1, which was opened last.
    friends::leave(m, panes, "chat_room3");
    EXPECT_EQ(m.rooms.size(), 3u);
    EXPECT_FALSE(panes.is_open("chat_room3"));
    EXPECT_EQ(m.invites, (std::vector<friends::Invite>{{2, "chat_room1", "Mira"}}));
    EXPECT_EQ(m.room_row, std::nullopt);
    EXPECT_EQ(m.focus, (std::pair<std::string_view, std::string_view>{"chat_room1", "line"}));

    friends::hide(m, panes, "chat_room1");
    EXPECT_EQ(m.focus, (std::pair<std::string_view, std::string_view>{"chat_room2", "line"}));
    // Hiding saves the window's place in the room, because a closed pane no longer has one. The
    // last check shows the room again at this same place.
    EXPECT_EQ(m.rooms[1].rect, (friends::Rect{0, 0, 250, 170})) << "kept for showing again";
    friends::hide(m, panes, "chat_room2");
    EXPECT_EQ(m.focus, std::nullopt);
    friends::show(m, panes, "chat_room7");
    EXPECT_EQ(m.focus, std::nullopt) << "no such room";
    EXPECT_FALSE(panes.is_open("chat_room7"));
    friends::show(m, panes, "chat_room1");
    EXPECT_EQ(panes.rect("chat_room1"), (ui::Rect{0, 0, 250, 170}));
}

TEST(ChatRooms, OnlyTheEightSlotsAreRooms) {
    // The id must match exactly, with small letters and one digit from 0 to 7, so "chat_room10"
    // doesn't pass as chat_room1 with something after it.
    for (std::string_view id : {"chat_room0", "chat_room7"}) EXPECT_TRUE(friends::is_room(id)) << id;
    for (std::string_view id : {"chat_room8", "chat_room", "Chat_room1", "CHAT_ROOM1", "chat_room10"})
        EXPECT_FALSE(friends::is_room(id)) << id;
}

TEST(ChatRoomWindow, LayersFromTheTopDown) {
    ui::Panes panes;
    for (std::string_view id : {"chat_room4", "chat_room0", "chat_room1", "friends", "chat_room2", "chat_room3"})
        panes.open(id, {0, 0}, {250, 170});
    // The last one opened is on top at 33, and each room below it is 6 lower, down to 15, which
    // chat_room0 and chat_room4 share. The friends window lies between two rooms but takes no step
    // of its own: chat_room2 has 27 and chat_room1 has 21.
    const std::pair<std::string_view, std::int32_t> layers[] = {
        {"chat_room3", 33}, {"chat_room2", 27}, {"chat_room1", 21}, {"chat_room0", 15}, {"chat_room4", 15}};
    for (const auto& [id, b] : layers) EXPECT_EQ(friends::room_layer(panes, id), b) << id;
}

TEST(ChatRoomWindow, RowsAreTheNewestPiecesLastPieceLowest) {
    friends::Room room;
    room.lines = {{"old", false}, {"one two three four five six seven eight nine ten", false}, {"new", true}};
    // Rows come newest first, to be drawn from the bottom up. A wrapped line therefore gives its
    // last piece first, so that it reads downwards on screen. The limit counts rows and not lines:
    // at width 60 four rows are filled, while at 1000 each line fits in one row and only three
    // exist.
    const std::vector<std::string> rows = friends::room_rows(room, 60, 4);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], "new");
    EXPECT_NE(rows[1].find("ten"), std::string::npos) << "the long line's last piece comes next";
    EXPECT_EQ(friends::room_rows(room, 1000, 10).size(), 3u);
}

}  // namespace
