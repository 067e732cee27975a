// Folder fall-backs, overlay-first reading with the read log, safe user-file writes,
// both unscrambling stages with the build constants, and the pace text.
#include "vorn/files.hpp"
#include "vorn/keys.hpp"
#include "vorn/scramble.hpp"

#include "net/frames.hpp"

#include "files_fixture.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/vorn/logged.hpp"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

using namespace logged::vorn;

using Folders = vorn_test::Folders;

vorn::Bytes bytes_of(std::string_view s) { return vorn::Bytes(s.begin(), s.end()); }

TEST_F(Folders, UserFolderFallBacks) {
    EXPECT_EQ(vorn::user_dir(), fs::path(".local/share/vorn-client"));  // no home: relative
    set("HOME", "/home/p");
    EXPECT_EQ(vorn::user_dir(), fs::path("/home/p/.local/share/vorn-client"));
    set("XDG_DATA_HOME", "rel/data");  // relative values are ignored
    EXPECT_EQ(vorn::user_dir(), fs::path("/home/p/.local/share/vorn-client"));
    set("XDG_DATA_HOME", "/xdg");
    EXPECT_EQ(vorn::user_dir(), fs::path("/xdg/vorn-client"));
}

TEST_F(Folders, WithoutBundleEverythingDerivesFromTheUserFolder) {
    set("HOME", "/home/p");
    ASSERT_FALSE(vorn::data_bundle().has_value());
    const fs::path u = "/home/p/.local/share/vorn-client";
    EXPECT_EQ(vorn::data_dir(), u / "Data");
    EXPECT_EQ(vorn::originals_dir(), u / "data");
    EXPECT_EQ(vorn::hd_dir(), u / "hd");
}

TEST_F(Folders, VariablesWinAndEmptyDataIsTheWorkingFolder) {
    set("VORN_DATA", "");
    set("VORN_OVERLAY", "/o");
    EXPECT_EQ(vorn::data_dir(), fs::path(""));
    EXPECT_EQ(vorn::originals_dir(), fs::path("/o"));
}

TEST_F(Folders, BundleDataOnlyCountsWithADataFolder) {
    set("HOME", "/home/p");
    set("VORN_BUNDLE_DATA", root.string());
    EXPECT_FALSE(vorn::data_bundle().has_value());
    EXPECT_EQ(vorn::data_dir(), fs::path("/home/p/.local/share/vorn-client/Data"));

    fs::create_directories(root / "Data");
    vorn::internal::forget_folders();  // the folders are made once, not at every look-up
    ASSERT_EQ(vorn::data_bundle(), root);
    EXPECT_EQ(vorn::data_dir(), root / "Data");
    // Overlay and hd folders follow the bundle even when they do not exist.
    EXPECT_EQ(vorn::originals_dir(), root / "Overlay");
    EXPECT_EQ(vorn::hd_dir(), root / "hd");
}

// Start-up keeps the folders: an update that swaps the install folder, or anything else that
// changes the environment or the file system afterwards, leaves them as they were, and a
// look-up hands out the same kept value.
TEST_F(Folders, KeptFoldersStayAsTheyWereAtStart) {
    fs::create_directories(root / "Data");
    set("VORN_BUNDLE_DATA", root.string());
    vorn::keep_folders();
    const fs::path* kept = &vorn::data_dir();
    set("VORN_BUNDLE_DATA", std::nullopt);
    set("VORN_DATA", "/elsewhere");
    fs::remove_all(root / "Data");
    EXPECT_EQ(vorn::data_dir(), root / "Data");
    EXPECT_EQ(&vorn::data_dir(), kept) << "no new value per look-up";
    EXPECT_EQ(vorn::hd_dir(), root / "hd");
    vorn::internal::forget_folders();
    EXPECT_EQ(vorn::data_dir(), fs::path("/elsewhere")) << "followed again once forgotten";
}

// Until then they follow the environment, and a look-up of unchanged variables hands out the
// value it made before.
TEST_F(Folders, UnkeptFoldersFollowTheEnvironment) {
    set("VORN_DATA", "/a");
    const fs::path* first = &vorn::data_dir();
    EXPECT_EQ(&vorn::data_dir(), first);
    set("VORN_DATA", "/b");
    EXPECT_EQ(vorn::data_dir(), fs::path("/b"));
    EXPECT_EQ(*first, fs::path("/a")) << "an earlier reference stays valid";
}

TEST_F(Folders, BundleIsTheInstallShareFolder) {
    fs::create_directories(root / "share" / "vorn-client" / "Data");
    EXPECT_EQ(vorn::internal::bundle_of(root / "bin" / "vorn-client"), root / "share" / "vorn-client");
    EXPECT_EQ(vorn::internal::bundle_of(root / "elsewhere" / "bin" / "vorn-client"), std::nullopt);
    EXPECT_EQ(vorn::internal::bundle_of("/vorn-client"), std::nullopt);  // no two parents
    EXPECT_EQ(vorn::internal::bundle_of("vorn-client"), std::nullopt);
}

TEST_F(Folders, BelowComparesWholeComponents) {
    struct Case { const char* path; const char* base; std::optional<const char*> rest; };
    const Case cases[] = {
        {"/d/Data/Object1/a.bmd", "/d/Data", "Object1/a.bmd"},
        {"/d/Data/Object1/a.bmd", "/d/Data/", "Object1/a.bmd"},
        {"/d//Data/./x", "/d/Data", "x"},
        {"/d/DataX/x", "/d/Data", std::nullopt},
        {"/e/x", "/d", std::nullopt},
        {"Data/x", "/d", std::nullopt},
        {"Data/x", "", "Data/x"},
        {"/abs/x", "", std::nullopt},
    };
    for (auto& c : cases) {
        auto got = vorn::internal::below(c.path, c.base);
        if (c.rest) {
            ASSERT_TRUE(got.has_value()) << c.path << " under " << c.base;
            EXPECT_EQ(*got, fs::path(*c.rest)) << c.path;
        } else {
            EXPECT_FALSE(got.has_value()) << c.path << " under " << c.base;
        }
    }
}

TEST_F(Folders, OverlayFirstAndTheReadLogNamesDataFiles) {
    const fs::path data = root / "game" / "Data", over = root / "over", home = root / "home";
    put(data / "Object1" / "a.bmd", "data-a");
    put(over / "Object1" / "a.bmd", "over-a");
    put(data / "Object1" / "b.bmd", "data-b");
    put(root / "elsewhere.txt", "x");
    put(home / ".local/share/vorn-client/server.txt", "host");
    set("HOME", home.string());
    set("VORN_DATA", data.string());
    set("VORN_OVERLAY", over.string());
    set("VORN_READS", (root / "reads.txt").string());
    vorn::internal::reset_read_log();

    EXPECT_EQ(vorn::read(data / "Object1" / "a.bmd"), bytes_of("over-a"));
    EXPECT_EQ(vorn::read(data / "Object1" / "b.bmd"), bytes_of("data-b"));
    EXPECT_EQ(vorn::read(root / "elsewhere.txt"), bytes_of("x"));  // read, never logged
    EXPECT_EQ(vorn::read_user_file("server.txt"), bytes_of("host"));
    auto missing = vorn::read(data / "Object1" / "none.bmd");
    ASSERT_FALSE(missing.has_value());
    EXPECT_NE(missing.error().find("none.bmd"), std::string::npos);
    EXPECT_FALSE(vorn::read(data).has_value());  // a folder is no file

    EXPECT_EQ(slurp(root / "reads.txt"), "Data/Object1/a.bmd\nData/Object1/b.bmd\nserver.txt\n");
    vorn::internal::reset_read_log();
}

TEST_F(Folders, ReadLogLinesFromManyThreadsNeverInterleave) {
    const fs::path data = root / "Data";
    put(data / "Interface" / "a-rather-long-file-name-for-the-log.ozj", "x");
    set("VORN_DATA", data.string());
    set("VORN_READS", (root / "reads.txt").string());
    vorn::internal::reset_read_log();
    std::vector<std::thread> ts;
    for (int t = 0; t < 4; ++t)
        ts.emplace_back([&] {
            for (int i = 0; i < 200; ++i) (void)vorn::read(data / "Interface" / "a-rather-long-file-name-for-the-log.ozj");
        });
    for (auto& t : ts) t.join();
    std::istringstream log(slurp(root / "reads.txt"));
    int lines = 0;
    for (std::string l; std::getline(log, l); ++lines) ASSERT_EQ(l, "Data/Interface/a-rather-long-file-name-for-the-log.ozj");
    EXPECT_EQ(lines, 800);
    vorn::internal::reset_read_log();
}

TEST_F(Folders, UnopenableReadLogNeverStopsReading) {
    put(root / "f", "ok");
    set("VORN_READS", (root / "no-such-folder" / "reads.txt").string());
    vorn::internal::reset_read_log();
    EXPECT_EQ(vorn::read(root / "f"), bytes_of("ok"));
    vorn::internal::reset_read_log();
}

TEST_F(Folders, ExistsReadsMetadata) {
    put(root / "f", "");
    EXPECT_TRUE(vorn::exists(root / "f"));
    EXPECT_TRUE(vorn::exists(root));
    EXPECT_FALSE(vorn::exists(root / "g"));
}

// What is not a plain file of a sane size is read as missing, with one warning: a pipe must not
// wait for a writer, a link to a device must not be read forever.
TEST_F(Folders, ReadRefusesWhatIsNotAPlainFileOfItsSize) {
    put(root / "big.txt", std::string(17, 'x'));
    put(root / "fits.txt", std::string(16, 'x'));
    ASSERT_EQ(::mkfifo((root / "pipe").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", root / "zero");
    fs::create_directories(root / "folder");
    struct Case {
        const char* name;
        std::uint64_t limit;
        const char* why;  // empty: read fine
    };
    const Case cases[] = {
        {"pipe", vorn::DATA_LIMIT, "not a regular file"},
        {"zero", vorn::DATA_LIMIT, "not a regular file"},
        {"folder", vorn::DATA_LIMIT, "not a regular file"},
        {"big.txt", 16, "larger than 16 bytes"},
        {"fits.txt", 16, ""},
    };
    for (const Case& c : cases) {
        support::LogCapture log;
        auto got = vorn::read(root / c.name, c.limit);
        if (!*c.why) {
            EXPECT_TRUE(got) << c.name;
            EXPECT_EQ(log.count(ANY), 0) << c.name;
            continue;
        }
        ASSERT_FALSE(got) << c.name;
        EXPECT_NE(got.error().find(c.why), std::string::npos) << got.error();
        EXPECT_EQ(log.count(READ_AS_MISSING, support::any_text, c.why), 1) << c.name;
    }
}

TEST_F(Folders, UserFilesAreReadUpToTheSettingsLimit) {
    set("XDG_DATA_HOME", (root / "xdg").string());
    ASSERT_TRUE(vorn::write_user_file("options.txt", std::string(vorn::SETTINGS_LIMIT + 1, 'x')).has_value());
    EXPECT_FALSE(vorn::read_user_file("options.txt"));
    EXPECT_TRUE(vorn::read_user_file("options.txt", vorn::HISTORY_LIMIT));
}

// A write past the process's file-size limit fails like a full disk: the process lives on,
// the old file stays and no temporary is left.
TEST_F(Folders, WritePastTheFileSizeLimitKeepsTheOldFile) {
    const fs::path dir = root / "limited";
    put(dir / "history.txt", "old");
    const auto write_limited = [&] {
        rlimit small{};
        small.rlim_cur = small.rlim_max = 4096;
        ::setrlimit(RLIMIT_FSIZE, &small);
        std::exit(vorn::write_file(dir / "history.txt", std::string(8192, 'n')) ? 1 : 0);
    };
    EXPECT_EXIT(write_limited(), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(slurp(dir / "history.txt"), "old");
    int files = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir)) ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(Folders, WriteUserFileCreatesTheFolderAndReplacesWhole) {
    set("XDG_DATA_HOME", (root / "xdg").string());
    ASSERT_TRUE(vorn::write_user_file("chat/history.txt", "first version, long").has_value());
    ASSERT_TRUE(vorn::write_user_file("chat/history.txt", "second").has_value());
    const fs::path dir = root / "xdg" / "vorn-client" / "chat";
    EXPECT_EQ(slurp(dir / "history.txt"), "second");
    int files = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir)) ++files;
    EXPECT_EQ(files, 1);  // no temporary left behind
}

TEST_F(Folders, WriteUserFileRefusesPathsOutsideTheUserFolder) {
    set("XDG_DATA_HOME", (root / "xdg").string());
    for (const char* bad : {"../escape.txt", "/tmp/abs.txt", "a/../../b", ""})
        EXPECT_FALSE(vorn::write_user_file(bad, "x").has_value()) << bad;
    EXPECT_FALSE(fs::exists(root / "xdg" / "escape.txt"));
}

TEST_F(Folders, WriteFailureIsReturnedAndKeepsTheOldFile) {
    set("XDG_DATA_HOME", (root / "xdg").string());
    ASSERT_TRUE(vorn::write_user_file("options.txt", "keep").has_value());
    // The target is now a folder that cannot be replaced by a file.
    fs::create_directories(root / "xdg" / "vorn-client" / "maps" / "inner");
    auto r = vorn::write_user_file("maps", "x");
    ASSERT_FALSE(r.has_value());
    EXPECT_NE(r.error().find("maps"), std::string::npos);
    EXPECT_EQ(slurp(root / "xdg" / "vorn-client" / "options.txt"), "keep");
    // The user folder itself is a plain file: nothing can be created below it.
    put(root / "file-home", "");
    set("XDG_DATA_HOME", (root / "file-home").string());
    EXPECT_FALSE(vorn::write_user_file("options.txt", "x").has_value());
}

TEST(Scramble, StageAKnownAnswerAndRoundTrip) {
    // First byte: (0 ^ T[0]) - R0; the running byte then comes from the scrambled 0.
    const vorn::Bytes zeros(2, 0);
    const vorn::Bytes expect = {
        static_cast<std::uint8_t>(vorn::keys::DECRYPT_TABLE[0] - vorn::keys::DECRYPT_START),
        static_cast<std::uint8_t>(vorn::keys::DECRYPT_TABLE[1] - vorn::keys::DECRYPT_ADD),
    };
    EXPECT_EQ(vorn::decrypt(zeros), expect);
    EXPECT_TRUE(vorn::decrypt({}).empty());
    for (std::size_t n : {1u, 15u, 16u, 17u, 300u}) {
        vorn::Bytes plain(n);
        for (std::size_t i = 0; i < n; ++i) plain[i] = static_cast<std::uint8_t>(i * 37 + 11);
        auto scrambled = vorn::encrypt(plain);
        EXPECT_EQ(scrambled.size(), n);
        EXPECT_NE(scrambled, plain);
        EXPECT_EQ(vorn::decrypt(scrambled), plain) << n;
    }
}

TEST(Scramble, StageARestartsForEverySpan) {
    vorn::Bytes plain(40, 0x5A);
    auto whole = vorn::encrypt(plain);
    // A body scrambled on its own decodes on its own; the running byte does not carry over.
    vorn::Bytes second(plain.begin() + 20, plain.end());
    EXPECT_EQ(vorn::decrypt(vorn::encrypt(second)), second);
    EXPECT_NE(vorn::decrypt(vorn::Bytes(whole.begin() + 20, whole.end())), second);
}

TEST(Scramble, StageBKeyCyclesAndRoundTrips) {
    const auto& k = vorn::keys::XOR3_KEY;
    EXPECT_EQ(vorn::xor3(vorn::Bytes(4, 0)), (vorn::Bytes{k[0], k[1], k[2], k[0]}));
    vorn::Bytes plain = bytes_of("account name");
    EXPECT_EQ(vorn::xor3(vorn::xor3(plain)), plain);
    // Records of 5 bytes: the key restarts at each record, unlike one pass over both.
    vorn::Bytes rec(10, 0);
    vorn::xor3_in_place(std::span(rec).subspan(0, 5));
    vorn::xor3_in_place(std::span(rec).subspan(5, 5));
    EXPECT_EQ(rec[5], k[0]);
    EXPECT_NE(vorn::xor3(vorn::Bytes(10, 0)), rec);
}

TEST(Scramble, StageBKeyIsTheLoginCredentialsKey) {
    // One key serves data files and the login packet: changing one alone breaks the other.
    const std::string text = "abcdef";
    EXPECT_EQ(vorn::xor3(bytes_of(text)), net::xor3(text, text.size()));
}

TEST(Pace, Table) {
    struct Case { std::uint64_t left; double rate; const char* out; };
    const Case cases[] = {
        {0, 1000.0, ""},
        {5000, 999.0, ""},
        {0, 1600.0, " \u00B7 2 KB/s \u00B7 1 s"},
        {10, 2000.0, " \u00B7 2 KB/s \u00B7 1 s"},
        {0, 2'500'000.0, " \u00B7 2.5 MB/s \u00B7 1 s"},
        {178'000, 2000.0, " \u00B7 2 KB/s \u00B7 89 s"},
        {180'000, 2000.0, " \u00B7 2 KB/s \u00B7 2 min"},     // 90 s: 1.5 min rounds to 2
        {7'200'000, 2000.0, " \u00B7 2 KB/s \u00B7 60 min"},
        {178'001, 2000.0, " \u00B7 2 KB/s \u00B7 2 min"},     // 89.0005 s rounds up to 90
        {300'000, 2000.0, " \u00B7 2 KB/s \u00B7 3 min"},     // 2.5 min: halves away from zero
        {0, 2500.0, " \u00B7 3 KB/s \u00B7 1 s"},
        {0, 2'450'000.0, " \u00B7 2.5 MB/s \u00B7 1 s"},
    };
    for (auto& c : cases) EXPECT_EQ(vorn::pace(c.left, c.rate), c.out) << c.left << " @ " << c.rate;
}

TEST(JoinBelow, JoinsAsTheFileSystemDoesInTheRoomItIsGiven) {
    struct Case { const char* folder; const char* relative; const char* out; };
    const Case cases[] = {
        {"Data", "Player/Armor01.bmd", "Data/Player/Armor01.bmd"},
        {"Data/", "a.bmd", "Data/a.bmd"},      // no second separator
        {"Data//", "a.bmd", "Data//a.bmd"},    // the folder as it is given
        {"/", "a.bmd", "/a.bmd"},
        {"", "a.bmd", "a.bmd"},                // empty folder: the working folder
        {"Data", "/abs/a.bmd", "/abs/a.bmd"},  // an absolute path stands alone
        {"Data", "", "Data/"},
        {"", "", ""},
    };
    std::string kept;
    kept.reserve(64);
    const char* kept_room = kept.data();
    for (const Case& c : cases) {
        EXPECT_EQ((fs::path(c.folder) / c.relative).native(), c.out) << "the file system's own join";
        std::array<char, 64> room;
        const std::optional<std::string_view> joined = vorn::join_below(room, c.folder, c.relative);
        ASSERT_TRUE(joined) << c.folder << " + " << c.relative;
        EXPECT_EQ(*joined, c.out);
        EXPECT_EQ(room[joined->size()], '\0') << "terminated for the system's calls";
        vorn::join_below(kept, c.folder, c.relative);
        EXPECT_EQ(kept, c.out);
        EXPECT_EQ(kept.data(), kept_room) << "the kept string reuses its room";
    }
}

TEST(JoinBelow, ARoomTooSmallIsRefusedAndNothingWrittenPastIt) {
    // "ab/cd" and its NUL take 6 characters.
    struct Case { std::size_t room; bool fits; };
    const Case cases[] = {{0, false}, {5, false}, {6, true}, {7, true}};
    for (const Case& c : cases) {
        std::array<char, 16> buffer;
        buffer.fill('#');
        const std::optional<std::string_view> joined = vorn::join_below(std::span(buffer.data(), c.room), "ab", "cd");
        EXPECT_EQ(joined.has_value(), c.fits) << c.room;
        if (joined) {
            EXPECT_EQ(*joined, "ab/cd");
        }
        const std::size_t untouched = c.fits ? 6 : 0;
        EXPECT_EQ(std::count(buffer.begin() + untouched, buffer.end(), '#'), std::ptrdiff_t(buffer.size() - untouched)) << c.room;
    }
}

TEST(UnixNow, IsAfterTheEpoch) {
    auto t = vorn::unix_now();
    EXPECT_GT(t.secs, 1'600'000'000u);
    EXPECT_LT(t.nanos, 1'000'000'000u);
}

}  // namespace
