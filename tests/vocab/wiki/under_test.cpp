// The pointer registry's order rules and the debug form of things.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "vocab/wiki/under.hpp"

namespace {

using wiki::Entry;
using wiki::Thing;

// The label is fixed, so two calls with the same page and rectangle give equal entries, and a
// repeated set then counts as the same report.
Entry guide(std::string page, hud::Virt rect = {0, 0, 10, 10}) { return {Thing{Thing::Guide{std::move(page)}}, "L", rect}; }

// Keeps the sources in the sequence in which entries stores them and drops the entries, so a case
// that replaces an entry's content shows only through its position.
std::vector<std::string> order(const wiki::Under& u) {
    std::vector<std::string> out;
    for (const auto& [source, e] : u.entries) out.push_back(source);
    return out;
}

TEST(Under, ChangedReportsMoveLastAndUnchangedOnesStay) {
    struct Case {
        const char* name;
        std::function<void(wiki::Under&)> then;
        std::vector<std::string> want;
    };
    const std::vector<Case> cases = {
        {"same report again stays in place", [](auto& u) { u.set("item", guide("a")); }, {"item", "bar", "zone"}},
        {"-0 equals 0 in a rectangle", [](auto& u) { u.set("item", guide("a", {-0.0f, 0, 10, 10})); }, {"item", "bar", "zone"}},
        {"new label moves last", [](auto& u) { u.set("item", Entry{Thing{Thing::Guide{"a"}}, "other", {0, 0, 10, 10}}); },
         {"bar", "zone", "item"}},
        {"new rectangle moves last", [](auto& u) { u.set("item", guide("a", {0, 0, 10, 11})); }, {"bar", "zone", "item"}},
        {"a NaN rectangle never counts as unchanged",
         [](auto& u) {
             // Traced from item, bar, zone: the first NaN report gives bar, zone, item, and the
             // changed zone gives bar, item, zone. The repeated NaN report must move item last
             // again, since NaN is unequal even to itself. Without the middle step a move and a
             // stay would look alike.
             u.set("item", guide("a", {NAN, 0, 10, 10}));
             u.set("zone", guide("c2"));
             u.set("item", guide("a", {NAN, 0, 10, 10}));
         },
         {"bar", "zone", "item"}},
        {"clearing the middle keeps the others' order", [](auto& u) { u.set("bar", std::nullopt); }, {"item", "zone"}},
        {"clearing a source without entry changes nothing", [](auto& u) { u.set("party", std::nullopt); },
         {"item", "bar", "zone"}},
    };
    for (const Case& c : cases) {
        wiki::Under u;
        u.set("item", guide("a"));
        u.set("bar", guide("b"));
        u.set("zone", guide("c"));
        c.then(u);
        EXPECT_EQ(order(u), c.want) << c.name;
    }
}

TEST(Thing, DebugFormNamesTheVariantAndQuotesTexts) {
    EXPECT_EQ(wiki::debug(Thing{Thing::Home{}}), "Home");
    EXPECT_EQ(wiki::debug(Thing{Thing::Letter{"Ayla", "2024-05-01 12:30"}}), "Letter(\"Ayla\", \"2024-05-01 12:30\")");
    EXPECT_EQ(wiki::debug(Thing{Thing::Market{}}), "Market(None)");
    // The 7 is a std::uint8_t, which a stream would print as a character unless converted to a
    // wider integer first.
    EXPECT_EQ(wiki::debug(Thing{Thing::Market{std::pair<std::uint8_t, std::uint16_t>{7, 3}}}), "Market(Some((7, 3)))");
}

TEST(Thing, MarketsAreEqualOnlyWithTheSameKind) {
    using K = std::pair<std::uint8_t, std::uint16_t>;
    EXPECT_EQ((Thing{Thing::Market{}}), (Thing{Thing::Market{}}));
    EXPECT_NE((Thing{Thing::Market{}}), (Thing{Thing::Market{K{0, 1}}}));
    // The first numbers agree, so the second alone must decide. The outer parentheses keep the
    // preprocessor from splitting the macro's arguments at the commas inside the braces.
    EXPECT_NE((Thing{Thing::Market{K{0, 2}}}), (Thing{Thing::Market{K{0, 1}}}));
}

}  // namespace
