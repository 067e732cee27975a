// The start-up hand-over on real release folders: a stand-in program copied into an installed
// folder and a user copy, started as a player would start the client, really replaced by the
// newer copy (exec), refusing a tampered one, and the swap that puts folders back on failure.
#include "update/plugin.hpp"
#include "update/fetch.hpp"
#include "update/release.hpp"

#include "engine/base/env.hpp"
#include "support/release/release.hpp"
#include "support/sandbox/temp_dir.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

// Missing parent folders are made first, since ofstream creates only the file itself. The stream
// is a temporary, so it is flushed and closed at the end of the statement and a program started
// next reads the whole file. An existing file is cut to zero and rewritten, which keeps its
// permission bits.
void put(const fs::path& file, std::string_view bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// Each search starts one character after the last match, so overlapping matches count too: "aa" is
// in "aaa" twice. "update: " cannot overlap itself, so for it this is the plain number of
// occurrences.
std::size_t count(const std::string& text, std::string_view what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Members are initialised in the order they stand here: dir and key must stay above the
// environment settings and paths built from them.
struct HandOver : ::testing::Test {
    support::TempDir dir;
    support::ReleaseKey key;
    env::Scoped xdg{"XDG_DATA_HOME", (dir / "user").string()};
    env::Scoped home{"HOME", (dir / "home").string()};
    env::Scoped origin{"VORN_ORIGIN", std::nullopt};
    env::Scoped pub{"VORN_UPDATE_SIGNER", key.public_line()};
    env::Scoped developer{"VORN_USER", "hero"};  // the signer of the environment counts only so
    const fs::path installed = dir / "opt/vorn-client";
    // Must stay below the folder given as XDG_DATA_HOME.
    const fs::path copy = dir / "user/vorn-client/release";
    const std::string stub = support::slurp(UPDATE_STUB);

    // A failed assertion here skips the test body. The tampering test changes the middle byte of
    // stub, so it needs at least one.
    void SetUp() override { ASSERT_FALSE(stub.empty()); }

    void make(const fs::path& root, std::uint64_t release, bool data) {
        support::write_release(root, {.release = release, .files = {{"bin/vorn-client", stub}}, .data = data}, key);
    }
    // Starts the installed program with two arguments; its standard output and error.
    std::string start() {
        // With sh -c, the first word after the script becomes $0 and the rest "$@", so the program
        // path is exec'd with both arguments intact. The quotes keep "two words" one argument,
        // which the stub shows as args=--one|two words.
        auto out = update::run({"/bin/sh", {"-c", "exec \"$0\" \"$@\" 2>&1", (installed / "bin/vorn-client").string(), "--one", "two words"}});
        EXPECT_TRUE(out) << out.error();
        return out.value_or("");
    }
};

TEST_F(HandOver, ANewerSignedCopyTakesOverWhenTheInstallCannotBeWritten) {
    make(installed, 7, true);
    make(copy, 8, false);
    fs::permissions(installed, fs::perms(0555));
    const std::string out = start();
    // Entries of a folder can't be removed without write permission on it, so it comes back before
    // dir is cleaned up.
    fs::permissions(installed, fs::perms(0755));
    EXPECT_NE(out.find("update: handing over to release 8 in " + copy.string()), std::string::npos) << out;
    EXPECT_NE(out.find("stub: release 8 in " + copy.string() + " origin=" + installed.string() + " args=--one|two words"),
              std::string::npos) << out;
    // read_symlink gives the link's own text and throws if the path is no link, so a copied data
    // folder would fail here too.
    EXPECT_EQ(fs::read_symlink(copy / update::DATA), installed / update::DATA);
}

TEST_F(HandOver, ANewerCopyMovesIntoAWritableInstallAndIsClearedAway) {
    make(installed, 7, true);
    make(copy, 8, false);
    const std::string out = start();
    EXPECT_NE(out.find("update: release 8 moved into " + installed.string()), std::string::npos) << out;
    // "Older" includes equal: once the install is at release 8, the copy at 8 has nothing newer to
    // offer.
    EXPECT_NE(out.find("update: " + copy.string() + " is older than this app, removed"), std::string::npos) << out;
    EXPECT_NE(out.find("stub: release 8 in " + installed.string() + " origin=- args=--one|two words"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_EQ(support::slurp(installed / "share/vorn-client/Data/readme.txt"), "the game data\n");  // moved, not lost
    EXPECT_FALSE(fs::exists(update::sibling(installed, "old")));
    EXPECT_FALSE(fs::exists(update::sibling(installed, "next")));
}

TEST_F(HandOver, ATamperedCopyIsLeftAloneAndTheInstallRuns) {
    make(installed, 7, true);
    make(copy, 8, false);
    std::string bad = stub;
    // Flipping the lowest bit always changes the byte but keeps the file's length, so a size check
    // alone would not notice it.
    bad[bad.size() / 2] ^= 1;
    put(copy / "bin/vorn-client", bad);
    const std::string out = start();
    // Exactly the two lines checked next: a hand-over, a move or a removal would add a third.
    EXPECT_EQ(count(out, "update: "), 2u) << out;
    EXPECT_NE(out.find("update: the release signer comes from VORN_UPDATE_SIGNER (a developer run)"), std::string::npos) << out;
    EXPECT_NE(out.find("update: release 8 in " + copy.string() + " is not the signed release"), std::string::npos) << out;
    EXPECT_NE(out.find("stub: release 7 in " + installed.string()), std::string::npos) << out;
    EXPECT_TRUE(fs::exists(copy / "bin/vorn-client"));
    EXPECT_EQ(update::release(installed), 7u);
}

TEST_F(HandOver, CopiesThatAreNotNewerAreRemoved) {
    make(installed, 7, true);
    make(copy, 7, false);
    // A manifest that doesn't parse gives this folder no release number, yet it is cleared like
    // the copy with the equal number 7.
    put(dir / "user/vorn-client/app/share/vorn-client/manifest.txt", "broken\n");
    const std::string out = start();
    EXPECT_NE(out.find("update: " + (dir / "user/vorn-client/app").string() + " is older than this app, removed"), std::string::npos) << out;
    EXPECT_NE(out.find("update: " + copy.string() + " is older than this app, removed"), std::string::npos) << out;
    EXPECT_NE(out.find("stub: release 7 in " + installed.string()), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_FALSE(fs::exists(dir / "user/vorn-client/app"));
}

TEST_F(HandOver, AnUnsignedInstallNeitherRemovesNorStartsAnything) {
    make(installed, 7, true);
    // The stub then reports release 0. Taken as a real number, 0 would make the copy at 8 newer
    // and start it, so a missing number has to stop the comparison altogether.
    fs::remove(installed / update::MANIFEST);  // no release number: nothing to compare with
    make(copy, 8, false);
    const std::string out = start();
    EXPECT_EQ(count(out, "update: "), 0u) << out;
    EXPECT_NE(out.find("stub: release 0 in " + installed.string()), std::string::npos) << out;
    EXPECT_TRUE(fs::exists(copy));
}

// Plain folders without manifest or signature are enough here. Both lie side by side in one
// temporary folder, so they can be renamed into each other's place, and only target holds game
// data.
struct Swap : ::testing::Test {
    support::TempDir dir;
    fs::path target = dir / "vorn-client", next = dir / "vorn-client.next";
    void SetUp() override {
        put(target / "bin/vorn-client", "old program");
        put(target / "share/vorn-client/Data/map.ozj", "data");
        put(next / "bin/vorn-client", "new program");
    }
    // Reading through target also shows that it has its own name back: a folder left under
    // vorn-client.old would give neither text.
    void expect_untouched() {
        EXPECT_EQ(support::slurp(target / "bin/vorn-client"), "old program");
        EXPECT_EQ(support::slurp(target / "share/vorn-client/Data/map.ozj"), "data");
        EXPECT_FALSE(fs::exists(dir / "vorn-client.old"));
    }
};

TEST_F(Swap, ReplacesTheFolderAndKeepsItsData) {
    fs::create_directories(next / "share/vorn-client");
    // The link's target doesn't exist, so a check that follows links would see nothing there. A
    // folder can't be renamed onto a link, so the link has to go before the data moves in.
    fs::create_directory_symlink("/nowhere", next / update::DATA);  // a link in its place is replaced
    ASSERT_TRUE(update::swap_in_place(target, next));
    EXPECT_EQ(support::slurp(target / "bin/vorn-client"), "new program");
    EXPECT_EQ(support::slurp(target / "share/vorn-client/Data/map.ozj"), "data");
    EXPECT_FALSE(fs::exists(next));
    EXPECT_FALSE(fs::exists(dir / "vorn-client.old"));
}

TEST_F(Swap, AFailedRenamePutsEverythingBack) {
    // The new folder is missing: the second rename fails.
    fs::remove_all(next);
    // By the time the second rename fails, the old folder has already left its name, so the first
    // rename has to be undone.
    auto r = update::swap_in_place(target, next);
    ASSERT_FALSE(r);
    expect_untouched();
}

TEST_F(Swap, DataThatCannotMoveRollsBack) {
    // A non-empty folder where the data goes: the data rename fails.
    put(next / "share/vorn-client/Data/stray", "x");
    // A rename can replace an empty folder but not one with entries, which is why the stray file
    // is needed.
    auto r = update::swap_in_place(target, next);
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().starts_with("the game data didn't move: ")) << r.error();
    expect_untouched();
    // The rollback has to restore both sides: the new release is whole under next again, not lost
    // with the failed swap.
    EXPECT_EQ(support::slurp(next / "bin/vorn-client"), "new program");
}

}  // namespace
