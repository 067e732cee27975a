// The game server's friend and letter frames read into the model, and what each reports:
// chat lines, boxes and the letter-read window's place.
#include <gtest/gtest.h>

#include "frames.hpp"
#include "friends/friends.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tooltip/texts.hpp"
#include "tests/friends/logged.hpp"

namespace friends_test {
namespace {

using friends::Change;
using friends::Messenger;

// Runs one frame through both halves, apply and then report, as one step. A frame that apply
// refuses gives back an empty Report, so an empty result alone can't tell a refused frame from a
// change with nothing to say; tests of refusal therefore call friends::apply themselves. The fixed
// time 12.5 is what a new letter leaves in the model's alert.
friends::Report fed(Messenger& m, const Bytes& f, bool friends_open = false) {
    const std::optional<Change> c = friends::apply(m, f);
    if (!c) return {};
    return friends::report(m, *c, 12.5f, friends_open);
}

// Keeps the list's order, so comparing the result checks which friends are listed and where,
// whatever their states.
std::vector<std::string> names(const Messenger& m) {
    std::vector<std::string> out;
    for (const auto& f : m.friends) out.push_back(f.name);
    return out;
}

TEST(FriendFrames, TheListKeepsWholeRecordsAndTheBoxSize) {
    Messenger m;
    // Seven bytes of head and three records of 11 (ten of name, one of state) make 40 bytes.
    Bytes f = init_frame(2, 20, {{"Rosk", 0}, {"Mira", 0xFC}, {"Tarn", 1}}, 3);
    f.pop_back();  // the third name without its state byte
    // The length has to follow the cut to 39, so that what is wrong is the last record and not the
    // length. After the head 32 bytes remain: two whole records and ten bytes over, which are
    // dropped although the frame still announces three friends.
    f[2] = std::uint8_t(f.size());
    const friends::Report r = fed(m, f);
    EXPECT_EQ(names(m), (std::vector<std::string>{"Rosk", "Mira"}));
    EXPECT_EQ(m.mailbox, 20);
    EXPECT_EQ(r.lines, (std::vector<std::string>{"Letters in your box: 2 of 20."}));

    Messenger only_box;
    only_box.friends = {{"Old", 1}};
    // The frame ends before the byte that announces the friends. The missing Change therefore
    // doesn't mean an untouched model: the box size is taken and the old list stays.
    EXPECT_FALSE(friends::apply(only_box, Bytes{0xC2, 0, 6, 0xC0, 1, 9}));
    EXPECT_EQ(only_box.mailbox, 9) << "a frame of six bytes sets the box size alone";
    EXPECT_EQ(names(only_box), (std::vector<std::string>{"Old"}));
}

TEST(FriendFrames, AddedDeletedAndStates) {
    Messenger m;
    m.friends = {{"Rosk", 0xFF}};
    m.asked = {"Rosk"};
    friends::Report r = fed(m, c1({0xC1, 1}, "Rosk", 10, {3}));
    EXPECT_EQ(m.friends.size(), 1u) << "a name already listed is not added again";
    EXPECT_EQ(r.lines, (std::vector<std::string>{"A friend was added."}));
    fed(m, c1({0xC1, 1}, "Mira", 10, {0xFD}));
    fed(m, c1({0xC4}, "Rosk", 10, {4}));
    EXPECT_EQ(m.friends, (std::vector<friends::Friend>{{"Rosk", 4}, {"Mira", 0xFD}}));
    EXPECT_TRUE(m.asked.empty()) << "a state answers a room asked for";
    // Row 1 is Mira, the friend about to be removed. Left standing, the selection would point past
    // the end of a list of one.
    m.friend_row = 1;
    fed(m, c1({0xC3, 1}, "Mira", 10));
    EXPECT_EQ(names(m), (std::vector<std::string>{"Rosk"}));
    EXPECT_FALSE(m.friend_row);
}

// Results whose text names nobody are read from four bytes, while those that quote the name need
// all ten bytes of it: "Zed" in a nine-byte field tells nothing. An empty list means that no box
// is shown, as for the sent letter, whose news goes to the chat lines below.
TEST(FriendFrames, RefusalsTellTheirTexts) {
    const std::vector<std::pair<Bytes, std::vector<std::string>>> cases = {
        {c1({0xC1, 0}, "Zed", 10), {"Zed is no player."}},
        {c1({0xC1, 3}), {"Your friend list is full."}},
        {c1({0xC1, 4}, "Rosk", 10), {"Rosk is your friend already."}},
        {c1({0xC1, 5}), {"Their friend list is full."}},
        {c1({0xC1, 6}), {"That is you."}},
        {c1({0xC1, 2}, "Zed", 10), {}},
        {c1({0xC1, 0}, "Zed", 9), {}},  // too short for its name
        {c1({0xC3, 0}), {"That friend could not be removed."}},
        {c1({0xC8, 0}), {"The letter could not be deleted."}},
        {c1({0xC5, 1}), {}},
        {c1({0xC5, 2}), {"No character has that name."}},
        {c1({0xC5, 7}), {"There is not enough zen for that."}},
        {c1({0xC5, 9}), {"The letter could not be sent."}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // A fresh model for each case, so no refusal can depend on an earlier one.
        Messenger m;
        EXPECT_EQ(fed(m, cases[i].first).tells, cases[i].second) << "case " << i;
    }
    Messenger m;
    const friends::Report sent = fed(m, c1({0xC5, 1}));
    EXPECT_TRUE(sent.close_write);
    EXPECT_EQ(sent.lines, (std::vector<std::string>{"Letter sent; postage 1000 zen."}));
}

TEST(FriendFrames, RequestsAskInTurnAndLeaveTheWindowClosed) {
    Messenger m;
    friends::Report r = fed(m, c1({0xC2}, "Rosk", 10));
    EXPECT_FALSE(m.by_request) << "no window opens by itself";
    ASSERT_EQ(r.asks.size(), 1u);
    EXPECT_EQ(r.asks[0], (std::pair<std::uint32_t, std::string>{0, "Rosk wants to be your friend. Agree?"}));
    // The friend window counts as open this time, and the request is still asked and queued behind
    // the first.
    r = fed(m, c1({0xC2}, "Mira", 10), true);
    EXPECT_EQ(r.asks[0].first, 1u) << "the box's code is the request's index";
    EXPECT_EQ(m.requests, (std::vector<std::string>{"Rosk", "Mira"}));
}

TEST(FriendFrames, AServerCannotGrowTheListsWithoutEnd) {
    Messenger m;
    // Every name must be new, since a friend already listed is not added twice. 300 goes past both
    // limits, 255 friends and 64 requests.
    for (int i = 0; i < 300; ++i) {
        const std::string name = "P" + std::to_string(i);
        fed(m, c1({0xC1, 1}, name, 10, {0}));
        fed(m, c1({0xC2}, name, 10), true);
    }
    EXPECT_EQ(m.friends.size(), 255u);
    EXPECT_EQ(m.requests.size(), 64u);
}

// A letter per 16-bit key would hold 65,536 letters: the box keeps what the server said it
// holds (the most a size byte says without one), a known key is still updated, and a deletion
// makes room again.
TEST(FriendFrames, TheBoxHoldsTheLettersItsSizeSays) {
    struct Case {
        std::uint8_t mailbox;
        std::size_t kept;
    } cases[] = {{3, 3}, {0, 255}};
    for (const Case& c : cases) {
        Messenger m;
        m.mailbox = c.mailbox;
        // Captures before the flood begins: of 400 letters the small box turns 397 away and the
        // large one 145, yet one line is logged.
        support::LogCapture log;
        for (std::uint16_t k = 0; k < 400; ++k) fed(m, letter_frame(k, "Rosk", "d", "s", 0));
        EXPECT_EQ(m.letters.size(), c.kept) << int(c.mailbox);
        EXPECT_EQ(log.count(logged::friends::LETTERS_CAPPED), 1) << "said once";
        // Key 1 was among the first to come, so it is kept in both cases, and a full box must not
        // block its update.
        fed(m, letter_frame(1, "Mira", "d", "again", 0));
        EXPECT_EQ(m.letters.at(1).subject, "again") << "a letter already kept is still updated";
        // The bytes after the result are the key, low byte first, here letter 0. Keys above it
        // move down, so the box of three goes from 0, 1, 2 to 0, 1 and then takes 900.
        fed(m, c1({0xC8, 1, 0, 0}));
        fed(m, letter_frame(900, "Tarn", "d", "s", 0));
        EXPECT_TRUE(m.letters.contains(900)) << "room again after a deletion";
    }
}

TEST(FriendFrames, NewLettersAlertAndWarnOfAFullBox) {
    Messenger m;
    // Two places, so the second letter is the one that fills the box and brings the warning along
    // with the news.
    m.mailbox = 2;
    friends::Report r = fed(m, letter_frame(0, "Rosk", "2026-12-19 10:00", "Wings", 0));
    EXPECT_TRUE(r.lines.empty()) << "a stored letter fills the box silently";
    EXPECT_TRUE(m.letters.at(0).read);
    r = fed(m, letter_frame(1, "Mira", "2026-12-19 11:00", "Hi", 2));
    EXPECT_EQ(r.lines, (std::vector<std::string>{"A new letter has come.", "Your letter box is full; delete letters to make room."}));
    // The alert holds the time that fed hands to report; the blink of the alert is counted from
    // it.
    EXPECT_EQ(m.alert, 12.5f);
    EXPECT_EQ(m.letters.at(1), (friends::Letter{"Mira", "2026-12-19 11:00", "Hi", false}));
}

TEST(FriendFrames, BodiesLoseTheirShownItemsMarker) {
    // The marker is the byte 1F, then "s:" and slot numbers. The last one is cut and an earlier
    // one stays as text, so "a", marker 1, " b", marker 2 keeps everything before marker 2.
    struct Case {
        std::string body, kept;
    } cases[] = {{"Hello\x1Fs:12,15", "Hello"}, {"\x1Fs:3", ""}, {"a\x1Fs:1 b\x1Fs:2", "a\x1Fs:1 b"}, {"plain", "plain"}};
    for (const Case& c : cases) {
        Messenger m;
        m.letters[4] = {"Rosk", "d", "s", false};
        // These shown items belong to letter 3 while the body that comes is for letter 4, so they
        // must not appear under it.
        m.shown = friends::ShownList{3, {}};
        fed(m, body_frame(4, c.body));
        ASSERT_TRUE(m.reading);
        EXPECT_EQ(m.reading->body, c.kept);
        EXPECT_TRUE(m.letters[4].read);
        EXPECT_FALSE(m.shown) << "the shown items of another letter go";
    }
    Messenger m;
    m.letters[4] = {};
    // The key is there but the frame ends before byte 50, where the text of a body starts. So the
    // letter is marked read and no reading begins.
    EXPECT_FALSE(friends::apply(m, Bytes{0xC4, 0, 20, 0xC7, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(m.letters[4].read) << "a short body still marks the letter read";
    EXPECT_FALSE(m.reading);
}

TEST(FriendFrames, DeletingALetterRenumbersTheOnesAbove) {
    Messenger m;
    // Each sender's name is the letter's first key, which lets the check below tell which letter
    // ended up under which key.
    for (std::uint16_t k = 1; k <= 5; ++k) m.letters[k] = {std::to_string(k), "", "", false};
    m.ticked = {2, 3, 4, 5};
    m.letter_row = 5;
    m.reading = friends::Reading{4, "four"};
    m.shown = friends::ShownList{4, {}};
    // Deleting 3 turns 4 into 3 and 5 into 4. Every key held elsewhere has to move the same way:
    // the ticks 2, 3, 4, 5 lose 3 and become 2, 3, 4, and the row goes from 5 to 4.
    fed(m, c1({0xC8, 1, 3, 0}));
    std::vector<std::pair<std::uint16_t, std::string>> keys;
    for (const auto& [k, l] : m.letters) keys.emplace_back(k, l.from);
    EXPECT_EQ(keys, (std::vector<std::pair<std::uint16_t, std::string>>{{1, "1"}, {2, "2"}, {3, "4"}, {4, "5"}}));
    EXPECT_EQ(m.ticked, (std::set<std::uint16_t>{2, 3, 4}));
    EXPECT_EQ(m.letter_row, 4);
    EXPECT_EQ(m.reading->key, 3) << "the letter being read stays open under its new key";
    EXPECT_EQ(m.shown->key, 3) << "the shown items follow their letter";
    // Key 3 now stands for the letter that began as 4, the one being read.
    fed(m, c1({0xC8, 1, 3, 0}));
    EXPECT_FALSE(m.reading) << "deleting the letter being read ends the reading";
    EXPECT_FALSE(m.shown) << "and its shown items, which no other letter may take over";
}

// The count is given apart from the entries so that a test can announce more than it sends. The
// key goes low byte first, and the single length byte covers the seven bytes of head too.
Bytes shows_frame(std::uint16_t key, std::uint8_t count, const Bytes& entries) {
    Bytes f{0xC1, 0, 0xF3, 0xE1, std::uint8_t(key), std::uint8_t(key >> 8), count};
    f.reserve(f.size() + entries.size());
    f.insert(f.end(), entries.begin(), entries.end());
    f[1] = std::uint8_t(f.size());
    return f;
}

TEST(FriendFrames, ShownItemsAreReadWholeOrNotAtAll) {
    // Slot 12 still with the sender (a five-byte item), slot 20 gone, slot 30 with a six-byte item.
    const Bytes entries{12, 1, 1, 0, 20, 0, 0, 20, 0, 30, 1, 2, 3, 30, 0, 0x01, 0};
    Messenger m;
    m.reading = friends::Reading{2, "x"};
    const friends::Report r = fed(m, shows_frame(2, 3, entries));
    ASSERT_TRUE(m.shown);
    ASSERT_EQ(m.shown->items.size(), 3u);
    // An entry whose item is gone is two bytes long, its slot and a zero. Entries differ in
    // length, so each one's start is known only after the one before it has been read.
    EXPECT_EQ(m.shown->items[1], (friends::Shown{std::nullopt, 20, false}));
    EXPECT_TRUE(m.shown->items[0].item && m.shown->items[2].item);
    // Taller than the 182 of a letter window without shown items.
    EXPECT_EQ(r.read_height, 234.0f);

    // Each frame breaks one thing: the count, the last item, the length byte (25 for 24 bytes), or
    // the missing count. No partial list may be left behind.
    const std::vector<Bytes> dropped = {
        shows_frame(2, 4, entries),                                 // a fourth entry announced
        shows_frame(2, 3, Bytes(entries.begin(), entries.end() - 1)),  // the last item cut short
        [&] { Bytes f = shows_frame(2, 3, entries); f[1] = std::uint8_t(f.size() + 1); return f; }(),
        Bytes{0xC1, 6, 0xF3, 0xE1, 2, 0},
    };
    for (std::size_t i = 0; i < dropped.size(); ++i) {
        Messenger n;
        EXPECT_FALSE(friends::apply(n, dropped[i])) << "case " << i;
        EXPECT_FALSE(n.shown) << "case " << i;
    }
}

TEST(FriendFrames, InvitationAnswersMatchTheirSerial) {
    Messenger m;
    m.invites = {{7, "chat_room0", "Rosk"}};
    // The serial is the last four bytes, highest first: 8 here, while the waiting invitation has
    // 7.
    fed(m, Bytes{0xC3, 8, 0xCB, 1, 0, 0, 0, 8});
    EXPECT_EQ(m.invites.size(), 1u) << "an unknown serial is ignored";
    fed(m, Bytes{0xC3, 8, 0xCB, 1, 0, 0, 0, 7});
    EXPECT_TRUE(m.invites.empty());
}

// The fields a frame needs must all be there before anything is changed. The letter, for one, is
// 79 bytes whole and loses its state byte at 78.
TEST(FriendFrames, ShortFramesChangeNothing) {
    const std::vector<Bytes> frames = {
        Bytes{0xC2, 0, 5, 0xC0, 1},
        c1({0xC1, 1}, "Rosk", 10),  // no state byte
        c1({0xC2}, "Rosk", 9),
        c1({0xC3, 1}, "Rosk", 9),
        c1({0xC4}, "Rosk", 10),
        [] { Bytes f = letter_frame(0, "Rosk", "d", "s", 0); f.resize(78); return f; }(),
        Bytes{0xC4, 0, 5, 0xC7, 1},
        Bytes{0xC1, 5, 0xC8, 1, 1},
        Bytes{0xC3, 35, 0xCA, 0},
        Bytes{0xC3, 7, 0xCB, 1, 0, 0, 0},
    };
    for (std::size_t i = 0; i < frames.size(); ++i) {
        Messenger m;
        // The model holds the very friend and letter that the cut deletions name, so acting on
        // half a frame would show in the counts.
        m.letters[1] = {"Rosk", "", "", false};
        m.friends = {{"Rosk", 1}};
        EXPECT_FALSE(friends::apply(m, frames[i])) << "case " << i;
        EXPECT_EQ(m.friends.size(), 1u) << "case " << i;
        EXPECT_EQ(m.letters.size(), 1u) << "case " << i;
    }
}

TEST(FriendFrames, TheReadWindowIsWiderForStaffLettersAndStaysOnScreen) {
    Messenger m;
    m.letters[0] = {"Kessa Team", "", "", false};
    m.letters[1] = {"Rosk", "", "", false};
    m.reading = friends::Reading{0, ""};
    ui::Panes panes;
    panes.open(friends::LETTER_READ, {500, 300}, {250, 182});
    friends::place_read(panes, m, 182);
    // The staff sender widens the window from 250 to 370. Opened at (500, 300) it would cross the
    // edges at 640 and 429, so it moves to 640 - 370 = 270 and 429 - 182 = 247.
    EXPECT_EQ(panes.rect(friends::LETTER_READ), (ui::Rect{270, 247, 640, 429}));
    m.reading->key = 1;
    ui::Panes fresh;
    // With no window open yet the letter goes to (100, 100), and the height passed in is used as
    // it is.
    friends::place_read(fresh, m, 234);
    EXPECT_EQ(fresh.rect(friends::LETTER_READ), (ui::Rect{100, 100, 350, 334}));
}

}  // namespace
}  // namespace friends_test
