// Page addresses, the item query, the share tag and the answers of the web front.
#include <gtest/gtest.h>

#include "engine/base/env.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/wiki/logged.hpp"
#include "vocab/chat/log.hpp"
#include "wiki/open.hpp"
#include "wikisync/wikisync.hpp"

namespace {

using namespace logged::wiki;

using wiki::Thing;
using K = std::pair<std::uint8_t, std::uint16_t>;

TEST(Address, EveryVariantBelowTheBase) {
    items::Item plus7;
    plus7.group = 0, plus7.number = 3, plus7.level = 7, plus7.luck = true;
    // The short base "B" keeps the joining visible. A player has no page and gets the home
    // address. In a stall's name only the first slash becomes a colon, so "a/b/c" gives "a:b/c",
    // while each space in a letter's time becomes a T, two spaces giving "TT".
    const std::vector<std::pair<Thing, std::string>> cases = {
        {{Thing::Item{0, 3}}, "B/go.html?i=0-3"},
        {{Thing::ItemLevel{0, 3, 7}}, "B/go.html?i=0-3-7"},
        {{Thing::ItemOf{plus7}}, "B/go.html?i=0-3&lvl=7&luck=1"},
        {{Thing::Monster{44}}, "B/go.html?m=44"},
        {{Thing::Skill{12}}, "B/guide-skills.html#skill-12"},
        {{Thing::Guide{"guide-experience.html#exp"}}, "B/guide-experience.html#exp"},
        {{Thing::Map{3}}, "B/go.html?p=map3"},
        {{Thing::Player{9}}, "B/"},
        {{Thing::Profile{"tarq"}}, "B/profile.html?who=tarq"},
        {{Thing::Stall{"a/b/c"}}, "B/profile.html?who=a:b/c#showcase"},
        {{Thing::Letter{"Ayla", "2024-05-01 12:30:00"}}, "B/messages.html?from=Ayla&at=2024-05-01T12:30:00"},
        {{Thing::Letter{"Ayla", "a  b"}}, "B/messages.html?from=Ayla&at=aTTb"},
        {{Thing::Market{}}, "B/market.html"},
        {{Thing::Market{K{7, 3}}}, "B/market-item.html?i=7-3"},
        {{Thing::Home{}}, "B/"},
    };
    for (const auto& [thing, want] : cases) EXPECT_EQ(wiki::address(thing, "B"), want) << wiki::debug(thing);
}

TEST(Address, NamesFromOutsideCannotAddParametersOrFragments) {
    // Left as they are, "&" and "=" would add a parameter and "#" would start the fragment.
    // Escaped, they stay part of the name.
    EXPECT_EQ(wiki::address(Thing{Thing::Profile{"a&sync=x#y"}}, "B"), "B/profile.html?who=a%26sync%3Dx%23y");
    // Escaping works on UTF-8 bytes, so "ö" becomes the two escapes %C3%B6. A space in a name
    // turns into %20, unlike one in the letter's time.
    EXPECT_EQ(wiki::address(Thing{Thing::Letter{"Bö b", "t"}}, "B"), "B/messages.html?from=B%C3%B6%20b&at=t");
}

TEST(Address, BaseLosesEveryTrailingSlash) {
    {
        // Its own block, so that this setting ends before the same variable is set again below.
        env::Scoped base("VORN_WIKI", "https://w.example/wiki///");
        EXPECT_EQ(wiki::address(Thing{Thing::Map{0}}, wiki::base()), "https://w.example/wiki/go.html?p=map0");
    }
    // Set but empty is a base of its own and is not replaced by a default, which leaves just the
    // slash of the home address.
    env::Scoped empty("VORN_WIKI", "");
    EXPECT_EQ(wiki::address(Thing{Thing::Home{}}, wiki::base()), "/");
}

TEST(ItemThing, QueryByKindAndOptions) {
    struct Case {
        const char* name;
        items::Item item;
        std::string query;
    };
    // Builds an item from its group and number and lets the row change only the fields it is
    // about. All other fields keep their defaults.
    const auto item = [](std::uint8_t g, std::uint16_t n, auto&& change) {
        items::Item i;
        i.group = g, i.number = n;
        change(i);
        return i;
    };
    // The excellent options are listed by bit number, from bit 0 to bit 5: 0b101001 has bits 0, 3
    // and 5 set and gives "exc=0,3,5", while 0b11000000 has only bits 6 and 7 and adds nothing. In
    // group 13 the index decides, as 8 has a query and 10 has none.
    const std::vector<Case> cases = {
        {"plain +0 sword", item(0, 3, [](auto&) {}), ""},
        {"+7 with luck", item(0, 3, [](auto& i) { i.level = 7, i.luck = true; }), "lvl=7&luck=1"},
        {"skill and excellent bits in order", item(1, 0, [](auto& i) { i.skill = true, i.excellent = 0b101001; }),
         "skill=1&exc=0,3,5"},
        {"bit 6 and 7 are no excellent options", item(1, 0, [](auto& i) { i.excellent = 0b11000000; }), ""},
        {"group 4 index 7 has no query", item(4, 7, [](auto& i) { i.level = 3; }), ""},
        {"group 14 has no query", item(14, 1, [](auto& i) { i.level = 3; }), ""},
        {"group 13 index 8 has one", item(13, 8, [](auto& i) { i.luck = true; }), "luck=1"},
        {"group 13 index 10 has none", item(13, 10, [](auto& i) { i.luck = true; }), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wiki::item_query(c.item), c.query) << c.name;
        const Thing t = wiki::item_thing(c.item, false);
        // The first that applies wins: a query keeps the whole item, else a level keeps the number
        // and level, else the number is enough. The row for group 4 index 7 has level 3 but no
        // query and so becomes an ItemLevel; the one with only bits 6 and 7 set becomes a plain
        // Item.
        if (!c.query.empty()) EXPECT_TRUE(std::holds_alternative<Thing::ItemOf>(t.what)) << c.name;
        else if (c.item.level) EXPECT_TRUE(std::holds_alternative<Thing::ItemLevel>(t.what)) << c.name;
        else EXPECT_TRUE(std::holds_alternative<Thing::Item>(t.what)) << c.name;
    }
}

TEST(ItemThing, AnUnknownKindIsACashShopItemOnlyWhenSeasonsAreChecked) {
    items::Item unknown;
    unknown.group = 15, unknown.number = 4000;
    // The same unknown item leads to the shop's guide when seasons are checked, and to an address
    // made from its bare numbers when they are not.
    EXPECT_EQ(wiki::item_thing(unknown, true), (Thing{Thing::Guide{"guide-kessa-gold-shop.html"}}));
    EXPECT_EQ(wiki::item_thing(unknown, false), (Thing{Thing::Item{15, 4000}}));
}

TEST(ActorThing, SummonsHaveGuidesAndPlayersTheirKey) {
    actors::Actor player;
    // No kind is set, so the actor counts as a player and its id becomes the key.
    player.id = 77;
    EXPECT_EQ(wiki::actor_thing(player), (Thing{Thing::Player{77}}));
    EXPECT_TRUE(wiki::has_page(player));
    actors::Actor bali;
    bali.kind = 150;  // a summon even without an owner
    EXPECT_EQ(wiki::actor_thing(bali), (Thing{Thing::Guide{"summon-bali.html"}}));
    EXPECT_TRUE(wiki::has_page(bali));
    actors::Actor wild;
    wild.kind = 10;  // kind 10 without an owner is a monster
    EXPECT_EQ(wiki::actor_thing(wild), (Thing{Thing::Monster{10}}));
    // A copy that differs only in its owner, which shows that the owner alone turns kind 10 from a
    // monster into a summon with a guide.
    actors::Actor tamed = wild;
    tamed.owner = "Ayla";
    EXPECT_EQ(wiki::actor_thing(tamed), (Thing{Thing::Guide{"summon-dark-knight.html"}}));
    actors::Actor owned700;
    // An owner is not enough by itself: kind 700 has no summon guide, so it falls back to the
    // monster's page.
    owned700.kind = 700, owned700.owner = "Ayla";
    EXPECT_EQ(wiki::actor_thing(owned700), (Thing{Thing::Monster{700}}));
}

TEST(Open, OffscreenShowsTheLinkWithTheShareTagButNeverOnProfiles) {
    env::Scoped off("VORN_OFFSCREEN", "1");
    env::Scoped base("VORN_WIKI", "https://w.example");
    const std::optional<std::string> tag = "50x:Tarq";
    chat::ChatLog log;
    support::LogCapture lines;
    // The market's address has no query yet, so the tag begins one with "?". The profile already
    // has a query but must stay without the tag, though the same one is passed in.
    wiki::open(Thing{Thing::Market{}}, "", log, tag);
    wiki::open(Thing{Thing::Profile{"tarq"}}, "", log, tag);
    const auto said = log.tail(2);
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[0], "[System] Wiki: https://w.example/market.html?sync=50x:Tarq");
    EXPECT_EQ(said[1], "[System] Wiki: https://w.example/profile.html?who=tarq");
    EXPECT_TRUE(lines.has(PAGE, "Market(None)", "https://w.example/market.html?sync=50x:Tarq", "not opened"));
}

TEST(Open, ABaseThatIsNoWebAddressIsNeverHandedToTheOpener) {
    env::Scoped base("VORN_WIKI", "/etc/passwd#");
    env::Scoped off("VORN_OFFSCREEN", "1");  // tests never start the opener, even when this fails
    chat::ChatLog log;
    support::LogCapture lines;
    wiki::open(Thing{Thing::Home{}}, "", log, std::nullopt);
    EXPECT_TRUE(lines.has(NO_ADDRESS));
    // The player still gets to see the address in the chat. Only the opener is kept from it, and
    // the log says why.
    EXPECT_EQ(log.tail(1).at(0), "[System] Wiki: /etc/passwd#/");
}

TEST(ShareTag, GoesBeforeTheFragmentWithTheRightSeparator) {
    const std::optional<std::string> tag = "50x:Tarq";
    // The tag joins with "&" if there is a "?" before the fragment, and with "?" if there is none.
    // In "a#b?c" the question mark belongs to the fragment, so the tag starts the query:
    // "a?sync=50x:Tarq#b?c".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"profile.html?who=Tarq#showcase", "profile.html?who=Tarq&sync=50x:Tarq#showcase"},
        {"market.html", "market.html?sync=50x:Tarq"},
        {"a#b?c", "a?sync=50x:Tarq#b?c"},
    };
    for (const auto& [in, want] : cases) EXPECT_EQ(wikisync::with_tag(in, tag), want);
    EXPECT_EQ(wikisync::with_tag("a#b", std::nullopt), "a#b");
    // The colon between rate and name stays readable, while the space and the "&" of the name are
    // escaped.
    EXPECT_EQ(wikisync::with_tag("m.html", std::optional<std::string>("50x:A b&c")), "m.html?sync=50x:A%20b%26c");
}

TEST(Sync, RateModeAndBody) {
    // The step lies exactly at 1000: 999 still belongs to "50x".
    EXPECT_EQ(wikisync::rate(999), "50x");
    EXPECT_EQ(wikisync::rate(1000), "1x");
    // Only the exact words "on" and "off" count. Another spelling, an empty value or no value at
    // all falls back to "status", which asks without changing anything.
    const std::vector<std::pair<std::optional<std::string_view>, std::string_view>> modes = {
        {std::nullopt, "status"}, {"on", "on"}, {"off", "off"}, {"On", "status"}, {"", "status"}};
    for (const auto& [v, want] : modes) {
        env::Scoped m("VORN_WIKISYNC", v);
        EXPECT_EQ(wikisync::mode(), want);
    }
    // Five fields in a fixed order, separated by line feeds, with none after the last.
    EXPECT_EQ(wikisync::body("acc", "pw", "50x", "Tarq", "on"), "acc\npw\n50x\nTarq\non");
}

TEST(Sync, AnswersOfTheWebFront) {
    using R = wikisync::Answer::Reply;
    struct Case {
        const char* name;
        wikisync::Answer answer;
        bool counts;
        // Two layers: the outer one says whether the answer changes the stored state at all, the
        // inner one what to store. An outer nullopt leaves the state as it was.
        std::optional<std::optional<bool>> shared;
        bool failed_line, shared_line;
    };
    // White space around the word is dropped, but its case and the status 200 matter. The chat
    // lines belong to an explicit "on": the same bad answer to "status" stays silent, and a good
    // one prints nothing either.
    const std::vector<Case> cases = {
        {"on with a line feed", {"Tarq", "status", R{200, "on\n"}}, true, std::optional<bool>(true), false, false},
        {"on asked for on prints the line", {"Tarq", "on", R{200, "on"}}, true, std::optional<bool>(true), false, true},
        {"off", {"Tarq", "off", R{200, " off "}}, true, std::optional<bool>(false), false, false},
        {"ON is no answer", {"Tarq", "on", R{200, "ON"}}, true, std::nullopt, true, false},
        {"201 is no answer", {"Tarq", "status", R{201, "on"}}, true, std::nullopt, false, false},
        {"a transport failure is only logged", {"Tarq", "on", std::unexpected("no front service")}, true, std::nullopt,
         false, false},
        {"an earlier character's answer", {"Old", "on", R{200, "on"}}, false, std::nullopt, false, false},
    };
    for (const Case& c : cases) {
        // "Tarq" is the character being played when the answer arrives. An answer asked for by
        // "Old" must not count, or it would set the sharing of the wrong character.
        const wikisync::Taken t = wikisync::take(c.answer, "Tarq", 0);
        EXPECT_EQ(t.counts, c.counts) << c.name;
        EXPECT_EQ(t.shared, c.shared) << c.name;
        EXPECT_EQ(t.say_failed, c.failed_line) << c.name;
        EXPECT_EQ(t.say_shared, c.shared_line) << c.name;
    }
    // The tag has the same two layers as the shared state. A rate of 1200 is at or above 1000, so
    // it reads "1x", and with the name the tag is "1x:Tarq".
    EXPECT_EQ(wikisync::take({"Tarq", "status", R{200, "on"}}, "Tarq", 1200).tag,
              std::optional<std::optional<std::string>>(std::optional<std::string>("1x:Tarq")));
}

}  // namespace
