// Tests of the content pack downloads: sources and names, "files.txt", one file from the
// sources in order (hashed and plain, passing over, wrong lengths, a wrong SHA-256) and
// pack_get's set of files against a loopback pack source.
#include "web/pack.hpp"

#include "support/http/test_http.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/web/logged.hpp"

#include <gtest/gtest.h>

namespace {

using testhttp::Reply;
using testhttp::Request;

const std::string A = "first file\n";
// Computed from A when the program starts, so it has to stay below A: globals in one file are
// initialised in the order they are declared.
const std::string A_SUM = web::sha256_hex(A);

TEST(PackNames, SourcesAndEscapes) {
    // Spaces around a source and empty entries are dropped. The prefix "hash:" is cut off and sets
    // the flag for a source asked by hash.
    EXPECT_EQ(web::parse_sources(" hash:http://a/pack , ,http://b/pack"),
              (std::vector<web::Source>{{"http://a/pack", true}, {"http://b/pack", false}}));
    // Escaping works on bytes: the letter ä is two bytes in UTF-8 and becomes %C3%A4, while the
    // slash stays, as it parts folders.
    EXPECT_EQ(web::escape_name("Data/My Map/ä_1.-x"), "Data/My%20Map/%C3%A4_1.-x");
    // A part that is just dots is refused, but dots within a longer part, as in "a..b", are an
    // ordinary name.
    for (auto [name, ok] : std::vector<std::pair<std::string, bool>>{
             {"Data/a.txt", true}, {"Data/../x", false}, {"./x", false}, {"/etc/x", false}, {"", false}, {"a..b", true}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(web::safe_name(name), ok);
    }
    EXPECT_TRUE(web::sha256_text(A_SUM));
    EXPECT_FALSE(web::sha256_text("../../etc/passwd"));
}

TEST(PackNames, FilesListIgnoresLinesWithoutATab) {
    // The first tab ends the name and the rest of the line is the hash, trimmed at its ends, so a
    // second tab stays inside it.
    EXPECT_EQ(web::parse_files("a\t h1 \r\nno tab\nb c\th2\tmore\n"),
              (std::vector<web::Listed>{{"a", "h1"}, {"b c", "h2\tmore"}}));
}

// A source that answers by path and records what it was asked.
std::unique_ptr<testhttp::Server> source(std::map<std::string, Reply> answers) {
    // The answers are captured by value because the handler outlives this call. A path without an
    // answer gives 404.
    return testhttp::Server::start([answers](const Request& r) {
               auto it = answers.find(r.path);
               return it == answers.end() ? Reply{404, ""} : it->second;
           })
        .value();
}

std::string base(const testhttp::Server& s) { return "http://" + s.host_port() + "/pack"; }

// A list of tiny lines keeps no more entries than a pack lists; a list past its size is
// refused as it comes, so nothing it names can be fetched as checked.
TEST(PackNames, AListBombIsHeldToWhatAPackCanList) {
    std::string bomb;
    for (std::size_t i = 0; i < web::MOST_LISTED + 5000; ++i) bomb += "a\tb\n";
    support::LogCapture log;
    const auto listed = web::parse_files(bomb);
    EXPECT_EQ(listed.size(), web::MOST_LISTED);
    EXPECT_TRUE(log.has(logged::web::PACK_LIST_CUT, web::MOST_LISTED, 5000));

    // The list itself swollen: read up to its own cap, not a pack file's whole allowance.
    struct Case { std::uint64_t size; bool read; };
    // The log is shared by all the cases, so the one that expects no failure line has to come
    // first.
    const Case cases[] = {{web::MOST_LIST, true}, {web::MOST_LIST + 1, false}, {web::MOST_LIST * 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        std::string list = "a.txt\t" + A_SUM + "\n";
        // The filler and its line break bring the list to exactly c.size bytes. The entry for
        // a.txt stands at the front, so a list cut at the cap would still name it: the failure
        // shows that a list too long is refused whole.
        list += std::string(c.size - list.size() - 1, 'x') + "\n";  // one long line without a tab
        auto src = source({{"/pack/files.txt", Reply{200, list}}, {"/pack/a.txt", Reply{200, A}}});
        web::Packs p({{"http://" + src->host_port() + "/pack", false}});
        const web::GetSummary s = web::pack_get(p, "a.txt");
        EXPECT_EQ(s.ok, c.read ? 1u : 0u);
        EXPECT_EQ(log.has(logged::web::PACK_GET_FAILED, "\"a.txt\"", "not listed in files.txt, so it cannot be checked"), !c.read);
    }
}

TEST(PackGet, HashedSourceTakesKnownHashesAndPlainOneTheRest) {
    // A hashed source is asked for "h/" and the SHA-256, a plain one for the escaped name.
    auto hashed = source({{"/pack/h/" + A_SUM, Reply{200, A}}});
    auto plain = source({{"/pack/Data/a%20b.txt", Reply{200, "plain"}}});
    web::Packs p({{base(*hashed), true}, {base(*plain), false}});
    auto got = p.get("Data/a.txt", A_SUM, {});
    ASSERT_TRUE(got) << got.error();
    EXPECT_EQ(*got, A);
    auto other = p.get("Data/a b.txt", std::nullopt, {});
    ASSERT_TRUE(other) << other.error();
    EXPECT_EQ(*other, "plain");
    EXPECT_EQ(hashed->requests().size(), 1u) << "no hash: the hashed source is not asked";
}

TEST(PackGet, AWrongHashOrLengthMovesOnAndOnlyNoAnswerIsPassedOver) {
    auto liar = source({{"/pack/a.txt", Reply{200, "tampered"}}});
    Reply cut{200, std::string(100, 'x')};
    // The reply announces 100 bytes and ends after 40.
    cut.cut = 40;
    auto broken = source({{"/pack/a.txt", cut}});
    auto good = source({{"/pack/a.txt", Reply{200, A}}});
    // A port nothing listens on: the source gives no answer.
    const std::string dead = "http://127.0.0.1:9/pack";
    // The good source stands last, so get has to move past no answer, a wrong hash and a short
    // body to reach it.
    web::Packs p({{dead, false}, {base(*liar), false}, {base(*broken), false}, {base(*good), false}});
    std::vector<std::uint64_t> progress;
    auto got = p.get("a.txt", A_SUM, [&](std::uint64_t n) { progress.push_back(n); });
    ASSERT_TRUE(got) << got.error();
    EXPECT_EQ(*got, A) << "the tampered copy is never handed on";
    ASSERT_FALSE(progress.empty());
    // Progress may also tell of bytes from failed tries, so just the last report is compared with
    // the file's length.
    EXPECT_EQ(progress.back(), A.size());
    auto none = p.get("b.txt", std::nullopt, {});
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().find(dead), std::string::npos) << "the dead source is passed over for a minute";
    EXPECT_NE(none.error().find(base(*liar) + "/b.txt: 404, 0 of 0 bytes"), std::string::npos) << none.error();
    // One request was for a.txt, one for b.txt: a wrong hash costs a source that file, not its
    // turn at the next.
    EXPECT_EQ(liar->requests().size(), 2u) << "a source that answered is asked again";

    // No hash is given here, so the length alone gives the cut body away.
    web::Packs q({{base(*broken), false}});
    auto short_body = q.get("a.txt", std::nullopt, {});
    ASSERT_FALSE(short_body);
    EXPECT_NE(short_body.error().find("200, 40 of 100 bytes"), std::string::npos) << short_body.error();

    web::Packs only_dead({{dead, false}});
    // The first try finds the source dead. The second, within the minute, has no source left to
    // ask and fails with the fixed text.
    ASSERT_FALSE(only_dead.get("a.txt", std::nullopt, {}));
    auto again = only_dead.get("a.txt", std::nullopt, {});
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error(), web::PASSED_OVER);
}

TEST(PackGet, FolderPrefixesExpandFromTheListAndUnlistedFilesAreRefused) {
    const std::string b = "second\n";
    // The list gives b.txt the hash of other bytes than the source sends, names a file outside
    // Data/ and one whose path climbs out of the pack.
    const std::string list = "Data/a.txt\t" + A_SUM + "\nData/b.txt\t" + web::sha256_hex(b) + "\nMusic/c.txt\t" +
                             web::sha256_hex("c") + "\nData/x/../../y\t" + A_SUM + "\n";
    auto src = source({{"/pack/files.txt", Reply{200, list}},
                       {"/pack/Data/a.txt", Reply{200, A}},
                       {"/pack/Data/b.txt", Reply{200, "not the listed bytes"}},
                       {"/pack/extra.bin", Reply{200, "unlisted"}}});
    web::Packs p({{base(*src), false}});
    support::LogCapture log;
    const web::GetSummary s = web::pack_get(p, "Data/,extra.bin");
    // "Data/" expands to the three listed names that begin with it, and extra.bin makes four. Just
    // a.txt arrives: b.txt fails its hash, and the other two are refused before any request.
    EXPECT_EQ(s.entries, 4u) << "files.txt is not counted";
    EXPECT_EQ(s.ok, 1u);
    EXPECT_EQ(s.bytes, A.size());
    // The 11 bytes of a.txt show as 0 KB. Time and speed differ from run to run, so any text will
    // do.
    EXPECT_TRUE(log.has(logged::web::PACK_GET, 1, 4, 0, support::any_text, support::any_text));
    EXPECT_TRUE(log.has(logged::web::PACK_GET_FAILED, "\"extra.bin\"", "not listed in files.txt, so it cannot be checked"));
    EXPECT_TRUE(log.has(logged::web::PACK_GET_FAILED, "\"Data/x/../../y\"", "a name that leaves its pack"));
    for (const Request& r : src->requests()) {
        EXPECT_NE(r.path, "/pack/extra.bin") << "an unlisted file is not even fetched";
        EXPECT_EQ(r.path.find(".."), std::string::npos);
    }
}

}  // namespace
