// The table digest's failure messages: the first row that differs from the kept row tags, a
// row added or dropped at the end, and every row listed when no tags are kept for the digest.
#include "support/digest/digest.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

using Rows = std::vector<std::vector<int>>;

support::TableDigest digest(const Rows& rows) {
    support::TableDigest d;
    for (const auto& r : rows) d.row(r);
    return d;
}

// A rows.txt holding the tags of `pinned`.
std::string kept(const support::TableDigest& pinned) {
    return "# a comment\n" + pinned.hex() + " " + std::to_string(pinned.rows()) + " " + pinned.tags() + "\n";
}

TEST(TableDigest, AFailureNamesTheFirstRowThatDiffers) {
    const Rows table = {{1, 10}, {2, 20}, {3, 30}, {4, 40}};
    const support::TableDigest pinned = digest(table);
    struct Case {
        const char* what;
        Rows now;
        std::string says;
    } cases[] = {
        {"a changed row", {{1, 10}, {2, 20}, {3, 31}, {4, 40}}, "the first row that differs is row 2: 3,31"},
        {"a row put in", {{1, 10}, {9, 90}, {2, 20}, {3, 30}, {4, 40}}, "the first row that differs is row 1: 9,90"},
        {"a row added at the end", {{1, 10}, {2, 20}, {3, 30}, {4, 40}, {5, 50}},
         "4 rows were pinned and the first 4 agree; row 4 is new: 5,50"},
        {"the last row gone", {{1, 10}, {2, 20}, {3, 30}}, "4 rows were pinned and the first 3 agree; the table ends early"},
    };
    for (const Case& c : cases) {
        std::istringstream rows(kept(pinned));
        const ::testing::AssertionResult r = digest(c.now).check(pinned.hex(), rows);
        EXPECT_FALSE(r) << c.what;
        EXPECT_NE(std::string(r.message()).find(c.says), std::string::npos) << c.what << ": " << r.message();
    }
}

TEST(TableDigest, WithoutKeptTagsEveryRowIsListed) {
    const support::TableDigest now = digest({{1, 10}, {2, 20}});
    std::istringstream none("# nothing kept\n0123456789abcdef 1 00\n");
    const ::testing::AssertionResult r = now.check("00000000deadbeef", none);
    EXPECT_FALSE(r);
    const std::string m = r.message();
    EXPECT_NE(m.find("rows.txt keeps no rows for it"), std::string::npos) << m;
    EXPECT_NE(m.find("\n  0: 1,10\n  1: 2,20"), std::string::npos) << m;
    std::istringstream unused;
    EXPECT_TRUE(now.check(now.hex(), unused));
}

}  // namespace
