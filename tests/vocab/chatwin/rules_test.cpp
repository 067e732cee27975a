// Posting rules and the shared text rules of the chat window: posts, tags, what each kind of
// tab sends, relayed posts read back, the wait between posts, emoji, mutes and the readers of
// self-defence and party notices.
#include "vocab/chatwin/rules.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/base/env.hpp"
#include "support/digest/digest.hpp"

namespace {

using chatwin::Chan;
using chatwin::Target;

// The command word counts in either case, but it must end where the text ends or at white space. A
// tab and the no-break space U+00A0 both end it, while "/posting" runs on and "/pos" stops short.
TEST(Posts, WhatIsAPost) {
    struct Case {
        std::string_view text;
        bool post;
    };
    const Case cases[] = {
        {"/post", true},         {"/POST", true},      {"/post hello", true}, {"/post\tx", true},
        {"/post\u00A0x", true},  {"/posting", false},  {"/pos", false},       {"post hi", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(chatwin::is_post(c.text), c.post) << c.text;
}

TEST(Posts, TaggingTheShortForm) {
    struct Case {
        std::string_view typed, sent;
    };
    // Only a known short tag after "/post " is rewritten. "/Post   #LFP   need healer" shows three
    // changes at once: the command goes to lower case, the tag takes its long bracketed form and
    // the runs of spaces shrink to one. "#chat" and "#chatting" vanish, because a plain post
    // already goes to that channel. An unknown tag, a lone "#" or a tab after the command leaves
    // the text exactly as typed.
    const Case cases[] = {
        {"/post #sell bow +9", "/post [#selling] bow +9"},
        {"/Post   #LFP   need healer", "/post [#looking-for-party] need healer"},
        {"/post #chat hi", "/post hi"},
        {"/post #chatting", "/post "},
        {"/post #Looking-For-Party go", "/post [#looking-for-party] go"},
        {"/post #buy", "/post [#buying] "},
        {"/post #trade x", "/post #trade x"},
        {"/post hello", "/post hello"},
        {"/postal #sell", "/postal #sell"},
        {"/post #", "/post #"},
        {"/post #  x", "/post #  x"},
        {"/post ", "/post "},
        {"/post\t#sell x", "/post\t#sell x"},
    };
    for (const Case& c : cases) EXPECT_EQ(chatwin::tag_post(c.typed), c.sent) << c.typed;
}

TEST(Posts, WhatEachTabSends) {
    using chatwin::Outgoing;
    // The second half of the wanted value is the receiver's name, which is empty unless the text
    // goes out as a whisper.
    struct Case {
        Target target;
        std::string_view text;
        Outgoing want;
    };
    // The tab's prefix is added even to empty text, but not to text that brings its own: "@guild
    // talk" typed in the Party tab stays a guild line instead of becoming "~@guild talk". In a
    // named thread "/trade" loses the receiver, so a command is not whispered to Tarn. Notice and
    // Whisper add nothing.
    const Case cases[] = {
        {Target::chan(Chan::General), "hello", {"hello", {}}},
        {Target::chan(Chan::Party), "hello", {"~hello", {}}},
        {Target::chan(Chan::Party), "", {"~", {}}},
        {Target::chan(Chan::Party), "@guild talk", {"@guild talk", {}}},
        {Target::chan(Chan::Guild), "hi", {"@hi", {}}},
        {Target::chan(Chan::Global), "hi", {"/post hi", {}}},
        {Target::chan(Chan::Global), "", {"/post ", {}}},
        {Target::chan(Chan::Selling), "bow", {"/post [#selling] bow", {}}},
        {Target::chan(Chan::Buying), "need bow", {"/post [#buying] need bow", {}}},
        {Target::chan(Chan::Lfp), "healer", {"/post [#looking-for-party] healer", {}}},
        {Target::chan(Chan::Notice), "x", {"x", {}}},
        {Target::chan(Chan::Whisper), "~x", {"~x", {}}},
        {Target::name("Tarn"), "hi", {"hi", "Tarn"}},
        {Target::name("Tarn"), "", {"", "Tarn"}},
        {Target::name("Tarn"), "/trade", {"/trade", {}}},
    };
    for (const Case& c : cases) EXPECT_EQ(chatwin::outgoing(c.target, c.text), c.want) << c.text;
}

TEST(Posts, ReadingARelayedPostBack) {
    using chatwin::Post;
    struct Case {
        std::string_view text;
        Post want;
    };
    // A sender is taken only when a single word stands before the colon. "Dark Lord: hi" has a
    // space there, so the sender falls back to "[POST]" and the whole text is kept as the body. A
    // tag leaves the body only if it is known and closed: "[#BUYING]   jewels" gives Buying and
    // "jewels", while "[#trade] x" and "[#selling x" stay whole and count as Global.
    const Case cases[] = {
        {"Lyra2: [#selling] bow +9", {"Lyra2", Chan::Selling, "bow +9"}},
        {"Dark Lord: hi", {"[POST]", Chan::Global, "Dark Lord: hi"}},
        {"Tarn: [#trade] x", {"Tarn", Chan::Global, "[#trade] x"}},
        {"[#buying] x", {"[POST]", Chan::Buying, "x"}},
        {"Oda: [#BUYING]   jewels", {"Oda", Chan::Buying, "jewels"}},
        {": hi", {"[POST]", Chan::Global, ": hi"}},
        {"Ana: [#looking-for-party] tank", {"Ana", Chan::Lfp, "tank"}},
        {"Ana: [#chatting] yo", {"Ana", Chan::Global, "yo"}},
        {"Ana: [#selling x", {"Ana", Chan::Global, "[#selling x"}},
        {"", {"[POST]", Chan::Global, ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(chatwin::parse_post(c.text), c.want) << c.text;
}

// The wait lasts 10 from the last post and what is left is rounded up: at 104.2 there is 5.8 to
// go, reported as 6, and at 109.5 the last half still reads 1. Once it has run out the answer is
// nullopt, not 0, and the same holds when there was no earlier post.
TEST(Posts, WaitBetweenPosts) {
    EXPECT_EQ(chatwin::post_wait(100.0f, 100.0f, false), 10u);
    EXPECT_EQ(chatwin::post_wait(100.0f, 104.2f, false), 6u);
    EXPECT_EQ(chatwin::post_wait(100.0f, 109.5f, false), 1u);
    EXPECT_EQ(chatwin::post_wait(100.0f, 110.0f, false), std::nullopt);
    EXPECT_EQ(chatwin::post_wait(std::nullopt, 0.0f, false), std::nullopt);
    EXPECT_EQ(chatwin::post_wait(100.0f, 100.0f, true), std::nullopt);
    // The calls above pass the switch themselves, but the two-argument call below takes it from
    // the environment. The variable's presence is what counts, so an empty value lifts the wait
    // too.
    env::Scoped nowait("VORN_POST_NOWAIT", "");
    EXPECT_EQ(chatwin::post_wait(100.0f, 100.0f), std::nullopt) << "present with an empty value";
}

TEST(Posts, PostingStateOfEachTab) {
    using chatwin::PostState;
    // One window serves all the cases, so each one has to select its own tab before the state is
    // read.
    chatwin::ChatWin w;
    struct Case {
        std::string_view title;
        std::uint16_t level;
        PostState want;
    };
    const Case cases[] = {
        {"General", 1, PostState::Open},         {"Party", 1, PostState::Open},
        {"Guild", 1, PostState::Open},           {"#chatting", 9, PostState::Shut},
        {"#chatting", 10, PostState::Open},      {"#selling", 9, PostState::Shut},
        {"#buying", 9, PostState::Shut},         {"#looking-for-party", 9, PostState::Shut},
        {"Announcements", 1, PostState::ReadOnly}, {"Announcements", 99, PostState::ReadOnly},
        {"System", 99, PostState::ReadOnly},     {"All", 1, PostState::Open},
    };
    for (const Case& c : cases) {
        // Tabs are found by title, so a row's title must match one of the window's tabs exactly.
        // With no match the selection of the row before would stay and be tested again.
        for (std::size_t i = 0; i < w.tabs.size(); ++i)
            if (w.tabs[i].title == c.title) w.select(i);
        EXPECT_EQ(chatwin::post_state(w, c.level), c.want) << c.title << " at level " << c.level;
    }
    // The state follows where the text would go, not which tab shows. All was open at level 1 in
    // the table with the window's initial target; with Global as the target it falls under the
    // level 10 rule and is shut at 9.
    w.target_chan = Chan::Global;
    w.select(0);
    EXPECT_EQ(chatwin::post_state(w, 9), PostState::Shut) << "All posting to #chatting";
    // Opening the thread also makes it the current one: the same window now answers Open at level
    // 1, as whispers have no level limit.
    w.open_thread("Tarn");
    EXPECT_EQ(chatwin::post_state(w, 1), PostState::Open);
    EXPECT_EQ(chatwin::post_state_word(PostState::Shut), "shut: posting opens at level 10");
}

// The words for "obtained" and for the currency are passed in by the caller. An item name before
// the first word makes a match, while an amount of Zen or the word alone does not. An empty word
// turns the match off, otherwise it would fit every text.
TEST(Texts, ClassicLootNotices) {
    EXPECT_TRUE(chatwin::vanilla_flood("Jewel of Bless obtained", "obtained", "Zen"));
    EXPECT_FALSE(chatwin::vanilla_flood("5000 Zen obtained", "obtained", "Zen"));
    EXPECT_FALSE(chatwin::vanilla_flood("obtained", "obtained", "Zen"));
    EXPECT_FALSE(chatwin::vanilla_flood("x obtained", "", "Zen"));
}

TEST(Texts, EmojiForTheUiFont) {
    EXPECT_EQ(chatwin::plain_emoji("no emoji here"), "no emoji here");
    // U+1F3FD is a skin tone that follows the thumb; it is dropped with no text of its own, so the
    // pair gives one "(y)".
    EXPECT_EQ(chatwin::plain_emoji("ok \U0001F44D\U0001F3FD"), "ok (y)");
    // An emoji with no ASCII form is removed, leaving nothing in its place.
    EXPECT_EQ(chatwin::plain_emoji("\u2B50"), "");
    // U+FE0F, the variation selector after the heart, and U+200D, the zero-width joiner in the
    // next check, are invisible and must go as well, while the spaces and letters around them
    // stay.
    EXPECT_EQ(chatwin::plain_emoji("I \u2764\uFE0F you"), "I <3 you");
    EXPECT_EQ(chatwin::plain_emoji("a\u200Db \U0001F602"), "ab xD");
}

TEST(Texts, SmileyTableRows) {
    support::TableDigest d;
    // The layout of a row is part of what is digested: ASCII form, tab, code point in upper-case
    // hex, newline. Changing this format alters the digest just as an edit to the table does.
    for (const auto& s : chatwin::SMILEYS) d.text(fmt::format("{}\t{:X}\n", s.ascii, static_cast<std::uint32_t>(s.c)));
    EXPECT_EQ(d.rows(), 27u);
    EXPECT_TRUE(d.check("aa5222dad249fa79"));
}

// Names compare without regard to case but otherwise whole, so "Tarn " with a trailing space is
// another name. An empty name is not muted.
TEST(Texts, MuteList) {
    const std::vector<std::string> list{"Tarn"};
    EXPECT_TRUE(chatwin::muted(list, "TARN"));
    EXPECT_FALSE(chatwin::muted(list, "Tarn "));
    EXPECT_FALSE(chatwin::muted(list, ""));
    EXPECT_FALSE(chatwin::muted({}, "Tarn"));
}

TEST(Texts, SelfDefenceNotices) {
    using chatwin::DefenseBegins;
    using chatwin::DefenseEnds;
    // The names are cut out from between the fixed words, attacker first and attacked second. The
    // closing "!" is part of the pattern, so the same sentence without it is refused in the next
    // check.
    EXPECT_EQ(chatwin::self_defense("Self defense is initiated by A's attack to B!"), chatwin::Defense(DefenseBegins{"A", "B"}));
    EXPECT_EQ(chatwin::self_defense("Self defense is initiated by A's attack to B"), std::nullopt);
    // The ending notice has its own type and its own order: the defender comes first, then the one
    // defended against.
    EXPECT_EQ(chatwin::self_defense("Self defense of Bob against Al diminishes."), chatwin::Defense(DefenseEnds{"Bob", "Al"}));
    // The opening words and the "!" fit, but without "'s attack to" there are no two names to
    // split.
    EXPECT_EQ(chatwin::self_defense("Self defense is initiated by nobody!"), std::nullopt);
}

// The result pairs the speaker's name with the text to show, the "[Party] " mark removed. The
// first word is taken as the name, even "picked" when no name comes before it. A pick-up line with
// a name gains a full stop, a spoken line is left alone, and "Rules:" is a heading that names
// nobody. Without the full mark the answer is nullopt, which differs from the pair of empty
// strings for a marked but empty line.
TEST(Texts, PartyLines) {
    using P = std::pair<std::string, std::string>;
    EXPECT_EQ(chatwin::party_line("[Party] Tarn picked up Jewel of Bless"), P("Tarn", "Tarn picked up Jewel of Bless."));
    EXPECT_EQ(chatwin::party_line("[Party] Mira: go left"), P("Mira", "Mira: go left"));
    EXPECT_EQ(chatwin::party_line("[Party] Rules: free for all"), P("", "Rules: free for all"));
    EXPECT_EQ(chatwin::party_line("[Party] "), P("", ""));
    EXPECT_EQ(chatwin::party_line("[Party] picked up x"), P("picked", "picked up x"));
    EXPECT_EQ(chatwin::party_line("Party] x"), std::nullopt);
}

}  // namespace
