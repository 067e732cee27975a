// The small world's post answered without a line: the box and list on entering, the answers
// to letters and friend requests, deletions that move the letters above down, and the box
// that outlives a connection.
#include <gtest/gtest.h>

#include "support/server/friends_world.hpp"

namespace {

using namespace testserver;

// Builds request frames by hand and compares the first frame of each reply. A FriendsPlay stands
// for one connection, while the ServerPost it shares holds the boxes by account, so a second
// FriendsPlay on the same post sees what the first left. Requests within a test run in order on
// that state.
Bytes c1(std::initializer_list<std::uint8_t> head, std::string_view name = {}) {
    Bytes f{0xC1, 0};
    f.insert(f.end(), head);
    // A name takes exactly ten bytes, zero-padded or cut: "Zed" adds three letters and seven
    // zeros. No name adds no bytes at all.
    for (std::size_t i = 0; i < (name.empty() ? 0 : 10); ++i) f.push_back(i < name.size() ? std::uint8_t(name[i]) : 0);
    f[1] = std::uint8_t(f.size());
    return f;
}
Bytes letter_to(std::string_view to, std::string_view text) {
    Bytes f{0xC4, 0, 0, 0xC5, 1, 0, 0, 0};
    // The recipient stands in the first ten of these 70 bytes, then a lone 'S' at byte 10 and
    // zeros.
    for (std::size_t i = 0; i < 70; ++i) f.push_back(i < to.size() ? std::uint8_t(to[i]) : i == 10 ? 'S' : 0);
    f.insert(f.end(), {0x8F, 0x02, std::uint8_t(text.size()), 0});
    f.insert(f.end(), text.begin(), text.end());
    f[1] = std::uint8_t(f.size() >> 8), f[2] = std::uint8_t(f.size());
    return f;
}
// No answer and an answer without frames both give empty bytes, so a comparison fails instead of
// reading past the end.
Bytes first(const std::optional<Answer>& a) { return a && !a->frames.empty() ? a->frames.front() : Bytes{}; }

TEST(Post, AnswersAsAGameServerWould) {
    auto post = std::make_shared<ServerPost>();
    FriendsPlay play(post, "acc", "Knight", {});
    ASSERT_EQ(play.enter().size(), 3u) << "the list and two letters";
    const std::vector<std::pair<Bytes, Bytes>> cases = {
        {c1({0xC1}, "Knight"), frame(0xC1, {0xC1, 6})},
        {c1({0xC1}, "Zed"), c1({0xC1, 0}, "Zed")},
        {letter_to("Zed", "hi"), frame(0xC1, {0xC5, 2})},
        {letter_to("Rosk", "hi"), frame(0xC1, {0xC5, 1})},
        {c1({0xC8, 0, 9, 0}), frame(0xC1, {0xC8, 0})},
        {c1({0xC3}, "Nobody"), frame(0xC1, {0xC3, 0})},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(first(play.answer(cases[i].first)), cases[i].second) << "case " << i;
    EXPECT_FALSE(play.answer(frame(0xC1, {0xD4, 1, 2, 3})));
    EXPECT_EQ(first(play.answer(c1({0xC1}, "Rosk"))), c1({0xC1, 4}, "Rosk")) << "a friend already";
}

TEST(Post, LettersToOneselfStayForTheNextConnection) {
    auto post = std::make_shared<ServerPost>();
    {
        FriendsPlay play(post, "acc", "Knight", {});
        (void)play.enter();
        // Deleting letter 0 moves the other one down to 0, so the note sent next becomes number 1.
        EXPECT_EQ(first(play.answer(c1({0xC8, 0, 0, 0}))), frame(0xC1, {0xC8, 1, 0, 0}));
        const std::optional<Answer> a = play.answer(letter_to("Knight", "note"));
        ASSERT_TRUE(a);
        ASSERT_EQ(a->frames.size(), 2u) << "sent, and in the box at once";
    }
    FriendsPlay again(post, "acc", "Knight", {});
    const std::vector<Bytes> entered = again.enter();
    ASSERT_EQ(entered.size(), 3u) << "the staff letter, moved down, and the note";
    EXPECT_EQ(first(again.answer(c1({0xC7, 0, 1, 0}))), letter_body_frame(1, "note"));
    FriendsPlay other(post, "other", "Ayla", {});
    EXPECT_EQ(other.enter().size(), 3u) << "every account has its own box";
}

}  // namespace
