// The chat window's files: a history written and read back, broken histories set aside and
// never written over, names that try to leave the folder, the placement file, and when the
// save step writes.
#include "chatwin/files.hpp"

#include <gtest/gtest.h>

#include <set>

#include <filesystem>
#include <fstream>

#include "tests/chatwin/logged.hpp"
#include "vocab/chat/log.hpp"
#include "support/sandbox/log_capture.hpp"
#include "support/sandbox/sandbox.hpp"
#include "support/sandbox/temp_user_dir.hpp"
#include "vorn/files.hpp"

namespace {

using namespace logged::chatwin;

namespace fs = std::filesystem;
using chatwin::Chan;
using chatwin::ChatWin;
using chatwin::Entry;

using support::put_file;
using support::read_file;

struct Files : ::testing::Test {
    // Every test starts without a user folder, so histories, copies set aside and placement files
    // from an earlier test cannot change what it finds. Removing a folder that does not exist is
    // no error.
    void SetUp() override { fs::remove_all(vorn::user_dir()); }
};

// Three lines chosen for their edges: a text holding both separators of the file format, a whisper
// with a partner and a non-ASCII letter, and a system line with no speaker, no clock time and 0
// seconds. The selected view is Bob's thread, tab 10.
ChatWin sample() {
    ChatWin w;
    w.owner = "Hero";
    w.tabs.push_back(chatwin::Tab::thread("Bob"));
    w.selected = w.tabs.size() - 1;
    w.entries.push_back(Entry{Chan::General, "Tarn", "", "a\tb\nc", "09:05", 1700000000});
    w.entries.push_back(Entry{Chan::Whisper, "Bob", "Bob", "héllo", "09:06", 1700000060});
    w.entries.push_back(Entry{Chan::System, "", "", "You died.", "", 0});
    return w;
}

TEST_F(Files, HistoryRoundTrip) {
    const ChatWin w = sample();
    const std::vector<std::string> muted{"Spam\tBot"};
    const std::vector<Chan> hidden{Chan::General, Chan::System};
    ASSERT_TRUE(chatwin::write_history(w, muted, hidden));
    const std::string text = read_file(chatwin::history_path("Hero"));
    // One record per line, its fields parted by tabs: T a thread with its title and a t before the
    // partner, A the selected view, O the letters of the hidden channels, M a muted name, L a chat
    // line with channel, speaker, partner, text, clock time and seconds. The ten default views are
    // not written. Tabs and line breaks inside a value become blanks, since they would otherwise
    // split the record.
    EXPECT_EQ(text,
              "T\tBob\ttBob\nA\t10\nO\tgs\nM\tSpam Bot\n"
              "L\tg\tTarn\t\ta b c\t09:05\t1700000000\nL\tw\tBob\tBob\théllo\t09:06\t1700000060\nL\ts\t\t\tYou died.\t\t0\n");

    const chatwin::Saved s = chatwin::load_history("Hero");
    // The file names Bob's thread alone; the reader puts the ten default views in front of it,
    // which is why the stored index 10 still fits.
    EXPECT_EQ(s.tabs, w.tabs);
    EXPECT_EQ(s.selected, 10u);
    EXPECT_EQ(s.hidden, hidden);
    EXPECT_EQ(s.muted, std::vector<std::string>{"Spam Bot"});
    ASSERT_EQ(s.entries.size(), 3u);
    EXPECT_EQ(s.entries[0].text, "a b c") << "separators come back as blanks";
    // Whole entries are compared for the second and third lines; the first comes back with a
    // changed text.
    EXPECT_EQ(s.entries[1], w.entries[1]);
    EXPECT_EQ(s.entries[2], w.entries[2]);
}

TEST_F(Files, MissingHistoryIsEmpty) {
    const chatwin::Saved s = chatwin::load_history("Nobody");
    EXPECT_EQ(s.tabs, chatwin::default_tabs());
    EXPECT_EQ(s.hidden, std::vector<Chan>{Chan::System});
    EXPECT_TRUE(s.entries.empty());
    // Having no file is not damage: the history stays writable, so a new character's first save
    // can go ahead.
    EXPECT_TRUE(s.writable);
}

// Damaged files: unreadable lines are skipped one by one and the rest is used; the file as it
// was is copied aside before the next save drops those lines.
TEST_F(Files, DamagedHistoryKeepsItsReadableLinesAndACopyAside) {
    const std::string good = "A\t0\nL\tg\tTarn\t\thi\t10:00\t5\n";
    struct Case {
        const char* what;
        std::string body;
        std::vector<std::string> texts;  // of the entries read back
    };
    // A bad byte inside a text does not cost the line: each of the two becomes U+FFFD, yet the
    // file still counts as damaged. The zero-byte body is built with its length of 23, because a
    // string made from the bare literal would end after 12 characters, at the first zero.
    const Case cases[] = {
        {"cut in the middle of a line", good + "L\tg\tTar", {"hi"}},
        {"not UTF-8", good + "L\tg\tTarn\t\t\xff\xfe\t10:00\t5\n", {"hi", "\uFFFD\uFFFD"}},
        {"zero bytes", std::string("L\tg\tTarn\t\thi\0\0\t10:00\t5\n", 23) + good, {"hi"}},
        {"an unknown record", good + "Q\tgarbage\n" + "L\tp\tMo\t\tlater\t10:01\t6\n", {"hi", "later"}},
        {"a broken line record", "L\tx\tBob\t\thi\t10:00\t5\n" + good, {"hi"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy left by the previous case would already hold the name ending in .broken, and this
        // case's copy would get a numbered name instead.
        fs::remove_all(vorn::user_dir());
        const fs::path file = chatwin::history_path("Hero");
        put_file(file, c.body);
        // Has to exist before the load, whose message it is meant to catch.
        support::LogCapture logs;
        const chatwin::Saved s = chatwin::load_history("Hero");
        std::vector<std::string> texts;
        for (const auto& e : s.entries) texts.push_back(e.text);
        EXPECT_EQ(texts, c.texts);
        EXPECT_TRUE(s.writable);
        EXPECT_TRUE(logs.has(HISTORY_UNREADABLE_LINES, "Hero"));
        const fs::path aside = fs::path(file.string() + ".broken");
        ASSERT_TRUE(fs::exists(aside));
        // The copy is the file byte for byte, including what the reader skipped, so nothing is
        // lost when the next save rewrites the history.
        EXPECT_EQ(read_file(aside), c.body);

        // The next save writes the readable lines; the copy aside stays as it was.
        ChatWin w;
        w.owner = "Hero";
        w.entries.assign(s.entries);
        ASSERT_TRUE(chatwin::write_history(w, {}, std::vector<Chan>{Chan::System}));
        // Reads the rewritten file, which now holds the lines that could be read, so the count
        // matches the expected texts.
        EXPECT_EQ(chatwin::load_history("Hero").entries.size(), c.texts.size());
        EXPECT_EQ(read_file(aside), c.body);
        // A second damaged file does not replace the first copy.
        put_file(file, c.body + "x");
        (void)chatwin::load_history("Hero");
        EXPECT_EQ(read_file(aside), c.body);
        // With .broken taken, the next copy gets the suffix -1, so the earliest damaged file
        // survives later damage.
        EXPECT_EQ(read_file(fs::path(file.string() + ".broken-1")), c.body + "x");
    }
}

TEST_F(Files, UnreadableHistoryIsSetAsideWhole) {
    const fs::path file = chatwin::history_path("Hero");
    fs::create_directories(file);  // a folder where the file should be cannot be read as one
    support::LogCapture logs;
    const chatwin::Saved s = chatwin::load_history("Hero");
    EXPECT_TRUE(s.entries.empty());
    EXPECT_TRUE(logs.has(HISTORY_KEPT_ASIDE, "Hero", "Hero.txt.broken"));
    // Unlike a damaged file, which is copied, this one is moved: its old path is free again for
    // the next save, and the folder itself stands under the .broken name.
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(fs::is_directory(fs::path(file.string() + ".broken")));
}

TEST_F(Files, ReadingRules) {
    struct Case {
        std::string body;
        std::size_t entries, tabs, selected;
        std::vector<Chan> hidden;
    };
    // A missing or unreadable time does not cost the line. Selecting view 99 of 12 gives the last,
    // 11. In gzs the unknown z is skipped and g and s count. An O record with no letters hides
    // nothing, while a file without one hides System. A carriage return at the line's end is
    // ignored, and of two A records the later wins.
    const Case cases[] = {
        {"L\tg\tBob\t\thello\n", 1, 10, 0, {Chan::System}},
        {"L\tg\tBob\t\thi\t10:00\tsoon\n", 1, 10, 0, {Chan::System}},
        {"T\tBob\ttBob\nT\tCid\ttCid\nA\t99\n", 0, 12, 11, {Chan::System}},
        {"O\tgzs\n", 0, 10, 0, {Chan::General, Chan::System}},
        {"O\t\n", 0, 10, 0, {}},
        {"A\t1\r\nA\t3\r\n", 0, 10, 3, {Chan::System}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const chatwin::ReadBack r = chatwin::read_history(c.body);
        EXPECT_EQ(r.saved.entries.size(), c.entries);
        EXPECT_EQ(r.saved.tabs.size(), c.tabs);
        EXPECT_EQ(r.saved.selected, c.selected);
        EXPECT_EQ(r.saved.hidden, c.hidden);
    }
    auto e = chatwin::entry_of("L\tg\tBob\t\thello");
    ASSERT_TRUE(e);
    // The two fields left off the end come back as an empty clock time and 0 seconds.
    EXPECT_EQ(*e, (Entry{Chan::General, "Bob", "", "hello", "", 0}));
    // An unknown channel letter rejects the line, and so does a record that ends before its text.
    EXPECT_FALSE(chatwin::entry_of("L\tx\tBob\t\thi\t10:00\t5"));
    EXPECT_FALSE(chatwin::entry_of("L\tg\tBob"));
    // The third field needs the t in front of the partner; a T record without it marks the file as
    // damaged.
    EXPECT_FALSE(chatwin::read_history("T\tBob\tBob\n").clean);
}

// A name never takes the file outside the "chat" folder, and two names never share a file:
// ASCII letters, digits and "_" stay, every other byte is escaped.
TEST_F(Files, NamesStayInTheFolderAndApart) {
    struct Case {
        std::string_view name, file;
    };
    // Two names of 100 bytes that differ in the last one alone. Both are cut long before it, so
    // the hash has to cover the whole name to keep their files apart.
    const std::string long_a(100, '.'), long_b = std::string(99, '.') + "/";
    const Case cases[] = {
        {"Kai-Lo 2", "Kai-2dLo-202.txt"},
        {"Kai.Lo2", "Kai-2eLo2.txt"},
        {"KaiLo2", "KaiLo2.txt"},
        {"../../etc/passwd", "-2e-2e-2f-2e-2e-2fetc-2fpasswd.txt"},
        {"/", "-2f.txt"},
        {"..", "-2e-2e.txt"},
        {"....", "-2e-2e-2e-2e.txt"},
        {"a/b/c", "a-2fb-2fc.txt"},
        {"abc", "abc.txt"},
        {"", "-.txt"},
        {"\xc3\x9cn\xc3\xaf_\xc3\xb6", "-c3-9cn-c3-af_-c3-b6.txt"},
        {"purged", "purged-.txt"},
        {"PURGED", "PURGED-.txt"},
        {"C:\\x", "C-3a-5cx.txt"},
        {long_a, ""},  // cut, told apart by a hash
        {long_b, ""},
    };
    std::set<std::string> files;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The dash is escaped too, as -2d, so a name that spells out an escape cannot meet the
        // name it stands for. The word purged, in either case shown, gets a single closing dash,
        // which no escape produces because an escape has two hex digits after it.
        const std::string file = chatwin::history_file(c.name);
        if (!c.file.empty()) {
            EXPECT_EQ(file, c.file);
        }
        // A cut name keeps 60 escapes of three characters, 180 in all; two dashes and .txt bring
        // it to 186, which leaves at most 16 characters for the hash.
        EXPECT_LE(file.size(), 202u);
        EXPECT_TRUE(files.insert(file).second) << "shared with another name: " << file;
        if (c.name.empty()) continue;  // nobody's history is written
        const fs::path p = chatwin::history_path(c.name);
        EXPECT_EQ(p.parent_path(), vorn::user_dir() / "chat");
        ChatWin w;
        w.owner = std::string(c.name);
        w.entries.push_back(Entry{Chan::General, "x", "", "y", "", 1});
        ASSERT_TRUE(chatwin::write_history(w, {}, {}));
        EXPECT_TRUE(fs::exists(p));
        EXPECT_EQ(chatwin::load_history(c.name).entries.size(), 1u);
    }
    // From the chat folder, ../../etc would lead to the user folder's parent, so that is where an
    // unescaped name would have left something.
    EXPECT_FALSE(fs::exists(vorn::user_dir().parent_path() / "etc"));
    std::string escaped_dots;
    for (int i = 0; i < 60; ++i) escaped_dots += "-2e";
    EXPECT_TRUE(chatwin::history_file(long_a).starts_with(escaped_dots + "--"));
}

TEST_F(Files, Placement) {
    struct Case {
        std::string_view text;
        bool phone;
        std::optional<std::array<float, 4>> rect;
        std::uint8_t step;
    };
    using R = std::array<float, 4>;
    // The numbers are x, y, width, height and opacity step, then a sixth. On the desktop a text of
    // four or five numbers has its size raised to at least 480 by 340; with six, or on a phone,
    // the size is taken as it is. Words that are not numbers are dropped before counting, so "1 2
    // x 3 4 5 6" has six and passes. The step loses its fraction and is held to 0 to 3: 2.9 gives
    // 2, 9 gives 3 and -1 gives 0.
    const Case cases[] = {
        {"12 40.5 500 300 2 1", false, R{12, 40.5f, 500, 300}, 2},
        {"12 40 100 100", false, R{12, 40, 480, 340}, 0},
        {"12 40 100 100", true, R{12, 40, 100, 100}, 0},
        {"12 40 100 100 9", false, R{12, 40, 480, 340}, 3},
        {"12 40 100 100 -1", false, R{12, 40, 480, 340}, 0},
        {"12 40 100 100 2.9", false, R{12, 40, 480, 340}, 2},
        {"1 2 x 3 4 5 6", false, R{1, 2, 3, 4}, 3},
        {"1 2 3", false, std::nullopt, 0},
        {"1 2 3 4 5 6 7", false, std::nullopt, 0},
        {"", false, std::nullopt, 0},
        // Out of any screen's range: the default place.
        {"nan nan nan nan 1 1", false, std::nullopt, 0},
        {"1e38 0 480 340 0 1", false, std::nullopt, 0},
        {"0 0 -480 340 0 1", false, std::nullopt, 0},
        {"0 0 480 0 0 1", false, std::nullopt, 0},
        {"0 0 inf 340", false, std::nullopt, 0},
        {"-50 -20 480 340 0 1", false, R{-50, -20, 480, 340}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const chatwin::Place p = chatwin::place_of(c.text, c.phone);
        EXPECT_EQ(p.rect, c.rect);
        EXPECT_EQ(p.opacity, c.step);
    }
    chatwin::save_place(chatwin::Place{});
    EXPECT_FALSE(fs::exists(chatwin::layout_path())) << "no rectangle, nothing written";
    chatwin::save_place(chatwin::Place{R{8, 50, 480, 340.5f}, 1});
    // The closing 1 makes six numbers, so a place written by the client is read back without the
    // desktop's minimum size. Whole values carry no decimals.
    EXPECT_EQ(read_file(chatwin::layout_path()), "8 50 480 340.5 1 1");
    EXPECT_EQ(chatwin::place_of(read_file(chatwin::layout_path()), false), (chatwin::Place{R{8, 50, 480, 340.5f}, 1}));
}

TEST_F(Files, SystemLinesWaitFiveSecondsBetweenWrites) {
    ChatWin w;
    w.owner = "Hero";
    w.unsaved = true;
    w.entries.push_back(Entry{Chan::System, "", "", "a", "", 1});
    // The arguments are the time now and the time of the last write. With system lines alone the
    // wait is five seconds and its end counts: 5 - 0 and 10 - 5 are due, 7 - 5 is not.
    EXPECT_TRUE(chatwin::save_due(w, 5.0f, 0.0f));
    EXPECT_FALSE(chatwin::save_due(w, 7.0f, 5.0f));
    EXPECT_TRUE(chatwin::save_due(w, 10.0f, 5.0f));
    w.entries.push_back(Entry{Chan::Whisper, "Bob", "Bob", "hi", "", 1});
    // The same two seconds that were too short for a system line are enough now. The whisper
    // lowers the wait to one second, so 5.5 is still too early after 5 and 6 is due.
    EXPECT_TRUE(chatwin::save_due(w, 7.0f, 5.0f)) << "a whisper is written at once";
    EXPECT_TRUE(chatwin::save_due(w, 0.1f, std::nullopt)) << "the first write waits for nothing";
    EXPECT_FALSE(chatwin::save_due(w, 5.5f, 5.0f)) << "a flood is written once a second";
    EXPECT_TRUE(chatwin::save_due(w, 6.0f, 5.0f));
    w.owner.clear();
    // Without an owner there is no character to file the lines under, so no amount of waiting
    // makes a save due, and a direct write reports failure.
    EXPECT_FALSE(chatwin::save_due(w, 100.0f, 0.0f));
    EXPECT_FALSE(chatwin::write_history(w, {}, {}));
}

}  // namespace
