// The self-update's shared pieces: the version text, manifests, which paths a manifest may
// name, the release folders (release number, installed candidates, program modes) and the
// signed-release check.
#include "update/release.hpp"
#include "update/fetch.hpp"
#include "update/verify.hpp"

#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "support/release/release.hpp"
#include "support/sandbox/temp_dir.hpp"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

// A SHA-256 written in hex is 64 digits long, and this one is already in lower case.
const std::string HASH_A(64, 'a');
// Sixty-three capital letters and one small one, 64 digits in all, so a part read from it shows
// that the parser stores digests in lower case.
const std::string HASH_B = std::string(63, 'B') + "c";

// Creates the folders on the way and replaces what an existing file held. The spoiling cases rely
// on that: writing "xx" over "x" leaves two bytes, not three.
void put(const fs::path& file, std::string_view bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

TEST(VersionText, NewestOfAKey) {
    struct Case {
        const char* text;
        std::optional<std::uint64_t> want;
    };
    // The first line of the key with a readable number wins, not the largest: 1900 stands before
    // 1901 and is the answer, while "x" is passed over and 1901 is taken. A tab must part key and
    // value; blanks around them and a carriage return are dropped. The key must match whole, so
    // "linuxish" gives nothing. 18446744073709551616 is 2^64, one more than 64 bits hold, and
    // counts as no number.
    const Case cases[] = {
        {"linux\t1900\nlinux\t1901\n", 1900},
        {"linux\tx\nlinux\t1901\n", 1901},
        {"linux 1900\n", std::nullopt},
        {"  linux\t 1902 \r\n", 1902},
        {"linux\t\nlinux\n", std::nullopt},
        {"linuxish\t5\nmacos\t7\n", std::nullopt},
        {"linux\t+12", 12},
        {"linux\t18446744073709551616\n", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(update::newest("linux", c.text), c.want) << c.text;
}

TEST(Manifest, BrokenHeads) {
    // A readable release number on the very first line is the one thing a manifest cannot do
    // without. An empty line or a blank before it, a capital letter or a missing number gives no
    // manifest at all, and so do twenty nines, which pass the 64-bit limit of about 1.8e19.
    for (std::string_view text : {"", "\nrelease 3\n", " release 3\n", "release\n", "release x\n", "Release 3\n",
                                  "release 99999999999999999999\n"})
        EXPECT_FALSE(update::parse(text)) << text;
    // A plus sign, a trailing blank and a carriage return are tolerated, so a manifest with CRLF
    // line ends reads the same.
    auto m = update::parse("release +5 \r\nbuild 1907\r\n");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->release, 5u);
    EXPECT_EQ(m->build, 1907u);
    // The build is optional: a value that is no number leaves it empty and does not cost the
    // manifest its release.
    auto nobuild = update::parse("release 5\nbuild soon\n");
    ASSERT_TRUE(nobuild);
    EXPECT_EQ(nobuild->build, std::nullopt);
}

TEST(Manifest, PartLinesKeepTheGoodAndDropTheRest) {
    // Good and bad part lines share one text to show that a bad line is dropped alone and the
    // lines after it still count. A part is digest, tab, size, tab, path; digests of 63 or 65
    // digits, a missing tab and an empty or unreadable size each cost the line.
    const std::string text = "release 4\n" + HASH_A + "\t10\tbin/vorn-client\n" +  // replaced below
                             HASH_B + "\t+3\tshare/vorn-client/with\ttab\n" +
                             std::string(63, 'a') + "\t1\tshort\n" + std::string(65, 'a') + "\t1\tlong\n" +
                             HASH_A + "\t1 missing-tab\n" + HASH_A + "\t\tno-size\n" + HASH_A + "\tx\tbad-size\n" +
                             HASH_A + "\t1\t/abs\n" + HASH_A + "\t1\t./dot\n" + HASH_A + "\t1\ta/../b\n" +
                             HASH_A + "\t1\tshare/vorn-client/Data/x.ozj\n" + HASH_A + "\t1\tshare/vorn-client//Data/y\n" +
                             HASH_A + "\t1\tshare/vorn-client/manifest.txt\n" + HASH_A + "\t1\tshare/vorn-client/manifest.txt.sig\n" +
                             HASH_B + "\t20\tbin/vorn-client\n" + HASH_A + "\t2\tbin//./kessa-onlain\n";
    auto m = update::parse(text);
    ASSERT_TRUE(m);
    // The second bin/vorn-client line replaces the first, so size 20 and the other digest remain.
    // Just the first two tabs part the fields, which is why a later tab stays in the path. Paths
    // are stored normalised: "bin//./kessa-onlain" becomes "bin/kessa-onlain".
    const std::map<std::string, update::Part> want = {
        {"bin/vorn-client", {std::string(63, 'b') + "c", 20}},
        {"share/vorn-client/with\ttab", {std::string(63, 'b') + "c", 3}},
        {"bin/kessa-onlain", {HASH_A, 2}},
    };
    EXPECT_EQ(m->parts, want);
}

TEST(Manifest, ManagedPaths) {
    struct Case {
        std::string_view path;
        bool ok;
    };
    // A leading "./" is refused but a "." further in is not. The check for the Data folder sees
    // the normalised path, so "share/vorn-client/./Data/a" is caught, and compares whole names, so
    // "Datafile" passes. The manifest and its signature cannot list themselves. The path with a
    // zero byte gets its length of 7 spelled out, because a plain literal would end at "bin/a".
    const Case cases[] = {
        {"bin/vorn-client", true},        {"share/vorn-client/Interface/x.png", true},
        {"", false},                      {"/etc/passwd", false},
        {"./bin/x", false},               {"bin/../../x", false},
        {"..", false},                    {"share/vorn-client/Data", false},
        {"share/vorn-client/Data/a", false}, {"share/vorn-client/./Data/a", false},
        {"share/vorn-client/Datafile", true}, {"share/vorn-client/manifest.txt", false},
        {"share/vorn-client/manifest.txt.sig", false}, {"bin/./x", true},
        {std::string_view("bin/a\0b", 7), false},
    };
    for (const Case& c : cases) EXPECT_EQ(update::managed(c.path), c.ok) << c.path;
}

TEST(ReleaseFolders, ReleaseNumberIsZeroWithoutAUsableManifest) {
    support::TempDir dir;
    EXPECT_EQ(update::release(dir.path()), 0u);
    // The misspelt key makes the first line unusable, which counts the same as having no manifest.
    put(dir / update::MANIFEST, "relase 3\n");
    EXPECT_EQ(update::release(dir.path()), 0u);
    // The byte 0xff never occurs in UTF-8. It spoils the whole file, even though the release line
    // before it is readable.
    put(dir / update::MANIFEST, "release 3\n\xff\n");  // not text
    EXPECT_EQ(update::release(dir.path()), 0u);
    put(dir / update::MANIFEST, "release 3\n");
    EXPECT_EQ(update::release(dir.path()), 3u);
}

TEST(ReleaseFolders, RunnableSetsTheProgramsModesAndFollowsNoLink) {
    support::TempDir dir;
    // Missing programs are no failure: the answer is true for an empty folder.
    EXPECT_TRUE(update::runnable(dir.path()));  // neither program: nothing to do
    put(dir / update::PROGRAM, "x");
    ::chmod((dir / update::PROGRAM).c_str(), 0600);
    put(dir / "elsewhere", "y");
    ::chmod((dir / "elsewhere").c_str(), 0600);
    // The second program is a link to a file with mode 0600. Changing modes through the link would
    // turn that file into 0755, which the last check would notice.
    fs::create_symlink(dir / "elsewhere", dir / update::SECOND_PROGRAM);
    // The link is passed over without failing the call, and the real program still gets its mode.
    ASSERT_TRUE(update::runnable(dir.path()));
    EXPECT_EQ(fs::status(dir / update::PROGRAM).permissions(), fs::perms(0755));
    EXPECT_EQ(fs::status(dir / "elsewhere").permissions(), fs::perms(0600));
}

// Points the user's data folder and home into a temporary folder and clears VORN_ORIGIN, so an
// installation on the test machine cannot answer for the test. The temporary folder is declared
// first because the other members build their paths from it.
struct Installed : ::testing::Test {
    support::TempDir dir;
    env::Scoped xdg{"XDG_DATA_HOME", (dir / "user").string()};
    env::Scoped home{"HOME", (dir / "home").string()};
    env::Scoped origin{"VORN_ORIGIN", std::nullopt};

    // Makes the root look like a release by writing a minimal manifest, and hands the path back so
    // that the call can stand inside an expression.
    fs::path release_at(const fs::path& root) {
        put(root / update::MANIFEST, "release 2\n");
        return root;
    }
};

TEST_F(Installed, CandidatesMustBeTheClientsOwnWritableFolders) {
    EXPECT_TRUE(update::installable(release_at(dir / "opt/vorn-client")));
    EXPECT_FALSE(fs::exists(dir / "opt/vorn-client.probe"));  // the probe is cleared
    // This folder has a manifest and is writable; its name alone rules it out.
    EXPECT_FALSE(update::installable(release_at(dir / "usr")));            // not a folder of its own
    EXPECT_FALSE(update::installable(dir / "none/vorn-client"));          // no manifest
    // Name and manifest are both right here, but the path lies below XDG_DATA_HOME/vorn-client,
    // where no origin may be.
    EXPECT_FALSE(update::installable(release_at(dir / "user/vorn-client/vorn-client")));  // in the user folder
    EXPECT_FALSE(update::installable(fs::path("opt/vorn-client")));        // relative
    fs::path locked = release_at(dir / "locked/vorn-client");
    // Without write permission the folder cannot be replaced by an update, whatever its name and
    // manifest say.
    fs::permissions(locked, fs::perms(0555));
    EXPECT_FALSE(update::installable(locked));
    // Gives the write permission back, so that the temporary folder can be cleared away.
    fs::permissions(locked, fs::perms(0755));
}

TEST_F(Installed, OriginTakesVornOriginOnlyWhenItPasses) {
    // Not run from a release folder, and nothing at /opt/vorn-client in the test machine.
    if (update::installable(fs::path(update::SYSTEM_INSTALL))) GTEST_SKIP() << "/opt/vorn-client is installed here";
    EXPECT_EQ(update::origin(), std::nullopt);
    env::Scoped o{"VORN_ORIGIN", (dir / "etc").string()};  // named otherwise: never touched
    // The manifest is added so that nothing but the name can be the reason for the refusal.
    release_at(dir / "etc");
    EXPECT_EQ(update::origin(), std::nullopt);
    // Each new setting covers the one before it, and the scopes end in reverse order, so the
    // earlier values come back one by one.
    env::Scoped o2{"VORN_ORIGIN", release_at(dir / "opt/vorn-client").string()};
    EXPECT_EQ(update::origin(), dir / "opt/vorn-client");
    // With the variable gone, the search goes on to the install folder below HOME.
    env::Scoped o3{"VORN_ORIGIN", std::nullopt};
    release_at(dir / "home" / update::HOME_INSTALL);
    EXPECT_EQ(update::origin(), dir / "home" / update::HOME_INSTALL);
}

TEST(Siblings, KindIsAddedAsAnExtension) {
    EXPECT_EQ(update::sibling("/opt/vorn-client", "next"), fs::path("/opt/vorn-client.next"));
    // The trailing slash must go first. Otherwise ".old" would name an entry inside the folder
    // instead of a folder beside it.
    EXPECT_EQ(update::sibling("/opt/vorn-client/", "old"), fs::path("/opt/vorn-client.old"));
}

// A small release of two files and the key that signs it. Member order matters: the public line is
// taken from the key and the root from the temporary folder, so both must exist before them.
struct Signed : ::testing::Test {
    support::TempDir dir;
    support::ReleaseKey key;
    std::string pub = key.public_line();
    fs::path root = dir / "vorn-client";
    support::ReleaseSpec spec{.release = 8, .files = {{"bin/vorn-client", "#!program\n"}, {"share/vorn-client/x.txt", "x"}}};
};

TEST_F(Signed, AnIntactReleasePasses) {
    support::write_release(root, spec, key);
    // Written after the signing, so it cannot be in the manifest.
    put(root / update::UPDATE_TXT, "https://releases.test/\n");  // unlisted but allowed
    auto m = update::verified(root, pub);
    ASSERT_TRUE(m) << m.error();
    EXPECT_EQ(m->release, 8u);
}

TEST_F(Signed, AnyChangeIsRefused) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> spoil;
        std::string_view error;
    };
    // Each case breaks one thing and names a piece of the error it must give. "#!Program\n" has
    // the same 10 bytes as the original, so the size fits and the digest has to catch it; "xx" is
    // 2 bytes instead of 1 and is caught by size.
    const Case cases[] = {
        {"a changed byte", [](const fs::path& r) { put(r / "bin/vorn-client", "#!Program\n"); }, "does not match its SHA-256"},
        {"a longer file", [](const fs::path& r) { put(r / "share/vorn-client/x.txt", "xx"); }, "wrong size"},
        {"a missing file", [](const fs::path& r) { fs::remove(r / "share/vorn-client/x.txt"); }, "missing"},
        {"an extra file", [](const fs::path& r) { put(r / "bin/helper", "evil"); }, "not in the manifest"},
        {"an extra link", [](const fs::path& r) { fs::create_symlink("/bin/sh", r / "bin/sh"); }, "not in the manifest"},
        {"a part made a link", [](const fs::path& r) {
             // The content stays reachable through the link and would still match size and digest;
             // the part is refused for being a link.
             fs::rename(r / "share/vorn-client/x.txt", r / "x.txt");
             fs::create_symlink(r / "x.txt", r / "share/vorn-client/x.txt");
         }, "no plain file"},
        {"an edited manifest", [](const fs::path& r) {
             std::string m = support::slurp(r / update::MANIFEST);
             // Swaps the first nine characters, "release 8", for "release 9". The text stays well
             // formed, so the signature is what no longer fits.
             put(r / update::MANIFEST, m.replace(0, 9, "release 9"));
         }, "signature"},
        {"no signature", [](const fs::path& r) { fs::remove(r / update::SIGNATURE); }, "no file"},
        {"a signature of other text", [this](const fs::path& r) { put(r / update::SIGNATURE, key.sign("release 8\n")); }, "signature is wrong"},
        {"a signature of another namespace", [this](const fs::path& r) {
             // The right key signs the right bytes, but for the namespace "file". A signature made
             // for another purpose does not count for a release.
             put(r / update::SIGNATURE, key.sign(support::slurp(r / update::MANIFEST), "file"));
         }, "signature is wrong"},
        {"a signature that is no signature", [](const fs::path& r) { put(r / update::SIGNATURE, "zz"); }, "signature is wrong"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from an empty folder, because a leftover such as bin/helper would make the next
        // case fail for the wrong reason.
        fs::remove_all(root);
        support::write_release(root, spec, key);
        c.spoil(root);
        auto m = update::verified(root, pub);
        ASSERT_FALSE(m);
        EXPECT_NE(m.error().find(c.error), std::string::npos) << m.error();
    }
}

TEST_F(Signed, AnotherKeyOrNoProgramIsRefused) {
    support::write_release(root, spec, key);
    support::ReleaseKey other;
    auto theirs = update::verified(root, other.public_line());
    ASSERT_FALSE(theirs);
    // The text in the bracket varies, so the check stops at its opening.
    EXPECT_TRUE(theirs.error().starts_with("the manifest's signature is wrong (")) << theirs.error();
    fs::remove_all(root);
    // Properly signed with the expected key, so the refusal comes from the content: no listed part
    // is a program.
    support::write_release(root, {.release = 8, .files = {{"share/vorn-client/x.txt", "x"}}}, key);
    auto m = update::verified(root, pub);
    ASSERT_FALSE(m);
    EXPECT_EQ(m.error(), "the manifest lists no program");
}

// The signer of the environment counts only in a developer run; a line that could add more
// to the allowed-signers file is no signer.
TEST(Signer, TheSettingOnlyInDeveloperRuns) {
    support::ReleaseKey key;
    // Both variables are cleared so that values from the tester's own shell cannot turn this into
    // a developer run.
    env::Scoped off{"VORN_OFFSCREEN", std::nullopt}, user{"VORN_USER", std::nullopt};
    env::Scoped k{"VORN_UPDATE_SIGNER", key.public_line()};
    auto plain = update::signer();
    ASSERT_TRUE(plain) << plain.error();  // the build's own
    EXPECT_NE(plain->line, key.public_line());
    // The setting is not dropped silently: the result says that one was there and was not used.
    EXPECT_TRUE(plain->env_ignored);
    env::Scoped dev{"VORN_USER", "hero"};
    auto developer = update::signer();
    ASSERT_TRUE(developer) << developer.error();
    EXPECT_EQ(developer->line, key.public_line());
    EXPECT_TRUE(developer->from_env);
    struct Case {
        const char* what;
        std::string line;
    };
    // ";" is outside the base64 alphabet. The second line would be a further entry in the
    // allowed-signers file.
    const Case bad[] = {
        {"short", "12ab"},
        {"another type", "ssh-rsa AAAAB3NzaC1yc2EAAAADAQABAAABAQ kessa"},
        {"a second line", key.public_line() + "\nkessa " + key.public_line()},
        {"a control byte", key.public_line() + "\x1b[2J"},
        {"no base64", "ssh-ed25519 AAAA;AAAAAAAAAAAAAAAAAAAA kessa"},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.what);
        env::Scoped b{"VORN_UPDATE_SIGNER", c.line};
        // VORN_USER is still set, so the setting does count here. A bad line is an error and does
        // not fall back to the build's own signer.
        EXPECT_FALSE(update::signer());
    }
}

// The release tool signs a folder the way the hand-over checks it, and refuses what no
// release may hold.
TEST(ReleaseTool, SignsAFolderTheHandOverTrusts) {
    support::TempDir dir;
    const fs::path key = dir / "key", root = dir / "vorn-client";
    auto pub = update::run({VORN_RELEASE_TOOL, {"key", key.string()}});
    ASSERT_TRUE(pub) << pub.error();
    EXPECT_EQ(fs::status(key).permissions(), fs::perms(0600));
    EXPECT_FALSE(update::run({VORN_RELEASE_TOOL, {"key", key.string()}}));  // never overwrites a key
    put(root / update::PROGRAM, "program");
    put(root / "share/vorn-client/Interface/a.png", "picture");
    put(root / "share/vorn-client/Data/big.map", "data, never listed");
    ASSERT_TRUE(update::run({VORN_RELEASE_TOOL, {"sign", root.string(), "4", key.string()}}));
    // The tool prints the public line on its output when it makes the key; the line end has to go
    // before it can serve as a signer.
    auto m = update::verified(root, text::trim(*pub));
    ASSERT_TRUE(m) << m.error();
    EXPECT_EQ(m->release, 4u);
    // Three files lie in the folder but two are listed. The one below Data is left out by the tool
    // and tolerated by the check.
    EXPECT_EQ(m->parts.size(), 2u);
    // Added after release 4 was signed, so the next signing has to refuse the folder and name the
    // path.
    fs::create_symlink("/etc/passwd", root / "bin/passwd");
    auto linked = update::run({VORN_RELEASE_TOOL, {"sign", root.string(), "5", key.string()}});
    ASSERT_FALSE(linked);
    EXPECT_NE(linked.error().find("\"bin/passwd\" cannot be part of a release"), std::string::npos) << linked.error();
    EXPECT_FALSE(update::run({VORN_RELEASE_TOOL, {"sign", root.string(), "0", key.string()}}));
}

}  // namespace
