// The party's shared state: preference text read and written, preference file names, the
// leader test and the card-to-target rule that skill aiming uses.
#include <gtest/gtest.h>

#include <set>

#include "vocab/party/party.hpp"

namespace {

using party::AcceptMode;
using party::Settings;

TEST(Preferences, TextReadsAsItShould) {
    struct Row {
        const char* text;
        std::uint16_t min, max;
        AcceptMode requests, invites;
        bool zen, join;
        std::vector<std::string> bad;
    };
    // A maximum below the minimum is raised to it, whichever comes first: "max=50 level=100" gives
    // 100 and 100, but a maximum of 0 is left at 0. Values must match exactly, case included, and
    // fit 16 bits, so 70000 is refused and the default stays. A word without "=" is reported as
    // bad, while an unknown key such as "later=1" is passed over silently.
    const Row rows[] = {
        {"max=50 level=100", 100, 100, AcceptMode::Ask, AcceptMode::Ask, false, false, {}},
        {"level=100 max=0", 100, 0, AcceptMode::Ask, AcceptMode::Ask, false, false, {}},
        {"requests=Anyone invites=friends", 0, 0, AcceptMode::Ask, AcceptMode::Friends, false, false, {"requests=Anyone"}},
        {"level=+7", 7, 0, AcceptMode::Ask, AcceptMode::Ask, false, false, {}},
        {"level=70000 max=-1", 0, 0, AcceptMode::Ask, AcceptMode::Ask, false, false, {"level=70000", "max=-1"}},
        {"zen=shared\r\njoin=on\r\nrequests=anyone\r\n", 0, 0, AcceptMode::Anyone, AcceptMode::Ask, true, true, {}},
        {"zen=SHARED join=yes", 0, 0, AcceptMode::Ask, AcceptMode::Ask, false, false, {"zen=SHARED", "join=yes"}},
        {"junk later=1 =x  level", 0, 0, AcceptMode::Ask, AcceptMode::Ask, false, false, {"junk", "level"}},
        {"", 0, 0, AcceptMode::Ask, AcceptMode::Ask, false, false, {}},
    };
    for (const Row& r : rows) {
        // Fresh settings for each row, since reading changes only the keys it finds and would
        // carry values over.
        Settings s;
        const std::vector<std::string> bad = s.read(r.text);
        EXPECT_EQ(s.min_level, r.min) << r.text;
        EXPECT_EQ(s.max_level, r.max) << r.text;
        EXPECT_EQ(s.requests, r.requests) << r.text;
        EXPECT_EQ(s.invites, r.invites) << r.text;
        EXPECT_EQ(s.zen_shared, r.zen) << r.text;
        EXPECT_EQ(s.join_requests, r.join) << r.text;
        EXPECT_EQ(bad, r.bad) << r.text;
    }
}

TEST(Preferences, OnlyNamedKeysChange) {
    Settings s;
    s.owner = "Ayla";
    s.zen_shared = true;
    s.invites = AcceptMode::Friends;
    (void)s.read("level=50");
    EXPECT_EQ(s.owner, "Ayla");
    EXPECT_TRUE(s.zen_shared);
    EXPECT_EQ(s.invites, AcceptMode::Friends);
    EXPECT_EQ(s.min_level, 50);
}

// The file form and the one-line form hold the same pairs in the same order, one split by newlines
// and the other by spaces. Every key is written, defaults included, so reading a file back sets
// all of them.
TEST(Preferences, FileTextReadsBackTheSame) {
    Settings initial;
    EXPECT_EQ(initial.file_text(), "zen=picker\njoin=off\nrequests=ask\ninvites=ask\nlevel=0\nmax=0\n");
    Settings s;
    s.zen_shared = true;
    s.join_requests = true;
    s.requests = AcceptMode::Friends;
    s.invites = AcceptMode::Anyone;
    s.min_level = 150;
    s.max_level = 400;
    Settings back;
    EXPECT_TRUE(back.read(s.file_text()).empty());
    EXPECT_EQ(back, s);
    EXPECT_EQ(s.pairs(), "zen=shared join=on requests=friends invites=anyone level=150 max=400");
}

TEST(Preferences, FileNamesStayInTheFolderAndApart) {
    EXPECT_EQ(Settings::file_name("Ayla"), "party-Ayla.txt");
    EXPECT_EQ(Settings::file_name("Dark_Lord9"), "party-Dark_Lord9.txt");
    // Each byte outside letters, digits and the underscore becomes "-" and two hex digits, so "."
    // is "-2e" and "/" is "-2f". No path separator is left to lead out of the folder.
    EXPECT_EQ(Settings::file_name("../x"), "party--2e-2e-2fx.txt");
    EXPECT_EQ(Settings::file_name(""), "party-.txt");
    // "a/b" is written as "a-2fb", so the real name "a-2fb" must come out differently; that is why
    // the hyphen is escaped too. "auto-accept" depends on the same rule.
    const std::vector<std::string> names = {"ab", "a-b", "a/b", "a.b", "a-2fb", "auto-accept", "a\nb", "\xC3\xA9", "A"};
    std::set<std::string> files;
    for (const std::string& n : names) {
        const std::string f = Settings::file_name(n);
        EXPECT_EQ(f.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-."), std::string::npos) << f;
        EXPECT_NE(f, "party-auto-accept.txt") << "the older switch file is never a character's";
        files.insert(f);
    }
    EXPECT_EQ(files.size(), names.size()) << "two names never share a file";
}

// Setting a kind is what makes the actor a monster here; players keep the initial value.
actors::Actor actor(std::uint16_t id, std::string name, bool monster = false, bool dead = false) {
    actors::Actor a;
    a.id = id;
    a.name = std::move(name);
    if (monster) a.kind = 7;
    a.dead = dead;
    return a;
}

TEST(CardTarget, ByCardAndWhoIsInSight) {
    party::Party p;
    for (const char* n : {"Ayla", "Rosk", "Mira", "Tarn"}) p.members.push_back({n});
    // Mira's name is borne only by a monster, and the dead Tarn stands before the living one, so a
    // search that stopped at the first matching name would go wrong.
    const std::vector<actors::Actor> view = {actor(7, "Rosk"), actor(8, "Mira", true), actor(9, "Tarn", false, true),
                                             actor(10, "Tarn")};
    struct Row {
        std::optional<std::size_t> card;
        party::CardTarget want;
    };
    // The card is an index into the members. No card or index 4, past the end, gives NoCard; card
    // 0 is the player's own and gives 512, with no need to be in view. Mira is out of sight
    // because a monster does not count, and Tarn resolves to 10, skipping the dead 9.
    const Row rows[] = {
        {std::nullopt, party::NoCard{}}, {4, party::NoCard{}},     {0, std::uint16_t(512)},
        {1, std::uint16_t(7)},           {2, party::OutOfSight{}}, {3, std::uint16_t(10)},
    };
    for (const Row& r : rows) EXPECT_EQ(party::card_target(r.card, p, "Ayla", view), r.want) << r.card.value_or(99);
    // The first member leads. An empty party has no leader, and an empty name must not pass for
    // one.
    EXPECT_TRUE(p.led_by("Ayla"));
    EXPECT_FALSE(p.led_by("Rosk"));
    EXPECT_FALSE(party::Party{}.led_by(""));
}

}  // namespace
