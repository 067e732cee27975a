// The chat window model: the channel and default-tab tables, taking in lines (threads,
// banners, unread counts, scrolled views, caps), selecting, opening and closing tabs, targets,
// finding, routing, trimming and speaker label widths.
#include "vocab/chatwin/model.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>

#include "chatwin/phone/phone.hpp"
#include "support/digest/digest.hpp"

namespace {

using chatwin::Chan;
using chatwin::ChatWin;
using chatwin::Entry;

// The arguments are not in the order of Entry's fields: the partner comes last here but before the
// text there. Every line gets the time 1000 unless a test sets another.
Entry line(Chan c, std::string speaker, std::string text = "x", std::string partner = "") {
    return Entry{c, std::move(speaker), std::move(partner), std::move(text), "12:00", 1000};
}
// An incoming whisper names its sender as both speaker and partner. One written by the hero has
// the other person as partner, and is built with line() instead.
Entry whisper(std::string from, std::string text = "psst") { return line(Chan::Whisper, from, std::move(text), from); }

// Titles must match exactly. An unknown title fails the test but still returns 0, so the caller
// carries on with the first tab instead of reading out of range.
std::size_t tab_of(const ChatWin& w, std::string_view title) {
    for (std::size_t i = 0; i < w.tabs.size(); ++i)
        if (w.tabs[i].title == title) return i;
    ADD_FAILURE() << "no tab " << title;
    return 0;
}

TEST(Channels, TableRows) {
    support::TableDigest d;
    for (std::size_t i = 0; i < chatwin::CHANNELS.size(); ++i) {
        const auto& r = chatwin::CHANNELS[i];
        d.text(fmt::format("{}\t{}\t{}\t{}\t{}\t{}\n", i, r.name, r.letter, r.label, r.group, r.cap));
        // A channel's value is also its row number, so reordering the table without the values
        // breaks this.
        EXPECT_EQ(static_cast<std::size_t>(r.chan), i);
    }
    EXPECT_EQ(d.rows(), 10u);
    EXPECT_TRUE(d.check("dae56df63836270e"));
    // Codes survive the round trip in the same order. Unknown ones are skipped and do not spoil
    // the rest: of "gXwé" only g and w remain, with both bytes of the é dropped.
    EXPECT_EQ(chatwin::to_text(chatwin::from_text("gpuolbfnsw")), "gpuolbfnsw");
    EXPECT_EQ(chatwin::from_text("gXw\u00E9"), (std::vector<Chan>{Chan::General, Chan::Whisper}));
    EXPECT_EQ(Chan::from_code('q'), std::nullopt);
}

TEST(Channels, DefaultTabRows) {
    support::TableDigest d;
    for (const auto& t : chatwin::default_tabs()) {
        // The channel list is read without a check, so every default tab must have one.
        d.text(fmt::format("{}\t{}\n", t.title, chatwin::to_text(*t.chans())));
        EXPECT_EQ(t.unread, 0u);
    }
    EXPECT_EQ(d.rows(), 10u);
    EXPECT_TRUE(d.check("04cbe19efacb98fb"));
}

TEST(Hear, AWhisperFromANewPartnerOpensAThreadAndABanner) {
    ChatWin w;
    w.hear(whisper("Tarn", "one"), "Hero");
    // Ten default tabs and the new thread at the end. The selection stays on All: an incoming
    // whisper never moves it here.
    ASSERT_EQ(w.tabs.size(), 11u);
    EXPECT_EQ(w.tabs.back().title, "Tarn");
    EXPECT_EQ(w.tabs.back().unread, 1u);
    EXPECT_EQ(w.selected, 0u);
    EXPECT_EQ(w.banner, (std::pair<std::string, std::string>{"Tarn", "one"}));
    // The thread is found in any case, and the banner shows the tab's own spelling, "Tarn", not
    // the new one.
    w.hear(whisper("TARN", "two"), "Hero");
    EXPECT_EQ(w.tabs.size(), 11u) << "the same partner in another case";
    EXPECT_EQ(w.banner, (std::pair<std::string, std::string>{"Tarn", "two"}));
    EXPECT_EQ(w.banner_run, 2u);
    EXPECT_EQ(w.tabs.back().unread, 2u);
    EXPECT_EQ(w.tabs[0].unread, 0u) << "All never counts";
    EXPECT_TRUE(w.unsaved);
    EXPECT_TRUE(w.rows_changed);
}

TEST(Hear, TheThreadInViewTakesNoBannerOrUnread) {
    ChatWin w;
    // Opening a thread also selects it, which is what puts it in view. With away set, the same
    // selected thread counts unread and raises a banner again.
    const std::size_t t = w.open_thread("Tarn");
    w.hear(whisper("tarn"), "Hero");
    EXPECT_EQ(w.tabs[t].unread, 0u);
    EXPECT_FALSE(w.banner);
    w.away = true;
    w.hear(whisper("tarn"), "Hero");
    EXPECT_EQ(w.tabs[t].unread, 1u);
    EXPECT_TRUE(w.banner);
}

TEST(Hear, TheHerosOwnLines) {
    ChatWin w;
    w.hear(line(Chan::General, "Hero"), "Hero");
    EXPECT_EQ(w.tabs[tab_of(w, "General")].unread, 0u);
    // The two checks compare names differently: "HERO" is somebody else for the unread count, but
    // the hero for the banner.
    w.hear(line(Chan::General, "HERO"), "Hero");
    EXPECT_EQ(w.tabs[tab_of(w, "General")].unread, 1u) << "byte for byte for unread";
    Entry own = line(Chan::Whisper, "HERO", "hi", "Tarn");
    w.hear(own, "Hero");
    EXPECT_FALSE(w.banner) << "any case for the banner";
    w.hear(line(Chan::System, "", "sys"), "Hero");
    EXPECT_EQ(w.tabs[tab_of(w, "System")].unread, 0u);
}

TEST(Hear, CapsDropTheOldestOfTheGroupOnly) {
    ChatWin w;
    w.hear(line(Chan::Party, "P"), "");
    // One line over the cap of 300, so "0" goes and "1" becomes the oldest general line. The party
    // line is older still, yet stays at the front because its group has its own cap.
    for (int i = 0; i < 301; ++i) w.hear(line(Chan::General, "G", std::to_string(i)), "");
    EXPECT_EQ(w.entries.in_chan(Chan::General), 300u);
    EXPECT_EQ(w.entries.in_chan(Chan::Party), 1u);
    EXPECT_EQ(w.entries.front().chan, Chan::Party);
    EXPECT_EQ(w.entries[1].text, "1");

    ChatWin p;
    p.hear(line(Chan::Selling, "S", "first"), "");
    // 500 lines each of two channels and the selling line make 1001 in one group. The oldest goes,
    // whatever its channel, and the unread count of #selling falls from 1 to 0 with it.
    for (int i = 0; i < 1000; ++i) p.hear(line(i % 2 ? Chan::Global : Chan::Lfp, "x"), "");
    EXPECT_EQ(p.entries.size(), 1000u);
    EXPECT_EQ(p.entries.in_chan(Chan::Selling), 0u) << "the public channels share one cap";
    EXPECT_EQ(p.tabs[tab_of(p, "General")].unread, 0u);
    EXPECT_EQ(p.tabs[tab_of(p, "#selling")].unread, 0u) << "unread never above what the tab holds";
}

TEST(Hear, UnreadNeverAboveWhatATabHolds) {
    ChatWin w;
    w.hear(line(Chan::General, "a"), "");
    const std::size_t general = tab_of(w, "General");
    w.tabs[general].unread = 50;  // as a loaded history might say
    // The line goes to another channel, yet General's count is cut from 50 to the one line it
    // holds, so the limit reaches beyond the tab that takes the line.
    w.hear(line(Chan::Party, "b"), "");
    EXPECT_EQ(w.tabs[general].unread, 1u);

    w.hear(whisper("Tarn"), "");
    // With Tarn's there are 501 whispers. All threads share one cap, so a busy partner can push
    // out the lines of a quiet one.
    for (int i = 0; i < 500; ++i) w.hear(whisper("Mira"), "");
    EXPECT_EQ(w.tabs[*w.thread("Tarn")].unread, 0u) << "Tarn's whisper left the model";
    EXPECT_EQ(w.tabs[*w.thread("Mira")].unread, 500u);
}

TEST(Hear, ScrolledViewsKeepTheirLines) {
    ChatWin w;
    const std::size_t general = tab_of(w, "General");
    w.select(general);
    // A view scrolled back moves one further for each new line, so the same lines stay in sight
    // while unseen counts the new one.
    w.scroll = 3;
    w.hear(line(Chan::General, "a"), "");
    EXPECT_EQ(w.scroll, 4u);
    EXPECT_EQ(w.unseen, 1u);
    w.scroll = 0;
    // The view can also be off the newest line through feel.pos, with scroll at 0. Then the line
    // is noted in feel.added and scroll is left alone.
    w.feel.pos = 2;
    w.hear(line(Chan::General, "a"), "");
    EXPECT_EQ(w.feel.added, 1u);
    EXPECT_EQ(w.unseen, 2u);
    // All is not selected, so its place lives in kept_scroll as scroll and unseen. Both go up by
    // one there too.
    w.kept_scroll["All"] = {5, 0};
    w.hear(line(Chan::Party, "a"), "");
    EXPECT_EQ(w.kept_scroll["All"], (std::pair<std::size_t, std::uint32_t>{6, 1}));
}

TEST(Tabs, SelectingKeepsScrollPerTab) {
    ChatWin w;
    w.hear(line(Chan::General, "a"), "");
    const std::size_t general = tab_of(w, "General");
    w.scroll = 2;
    w.unseen = 1;
    w.select(general);
    EXPECT_EQ(w.kept_scroll["All"], (std::pair<std::size_t, std::uint32_t>{2, 1}));
    EXPECT_EQ(w.tabs[general].unread, 0u);
    EXPECT_EQ(w.scroll, 0u);
    EXPECT_EQ(w.feel.slide_dir, 1.0f);
    EXPECT_EQ(w.feel.slide_len, 96.0f);
    // A NaN never equals itself, so a plain comparison could not check this.
    EXPECT_TRUE(std::isnan(w.feel.slide_at));
    // Coming back takes the kept place out of the map, so a selected tab has its scroll in one
    // place only.
    w.select(0);
    EXPECT_EQ(w.scroll, 2u);
    EXPECT_EQ(w.unseen, 1u);
    EXPECT_EQ(w.feel.slide_dir, -1.0f);
    EXPECT_FALSE(w.kept_scroll.contains("All"));

    w.feel.slide_len = 0;
    w.tabs[0].unread = 4;
    w.select(0);
    EXPECT_EQ(w.tabs[0].unread, 0u);
    EXPECT_EQ(w.scroll, 2u) << "selecting the selected tab keeps its scroll";
    EXPECT_EQ(w.feel.slide_len, 0.0f) << "and starts no slide";
    // An index past the tabs is ignored and the selection stays.
    w.select(99);
    EXPECT_EQ(w.selected, 0u);
}

TEST(Tabs, ShutOnlyClosesThreads) {
    ChatWin w;
    w.open_thread("A");
    const std::size_t b = w.open_thread("B");
    // All is no thread, so nothing closes: ten default tabs and two threads remain.
    w.shut(0);
    EXPECT_EQ(w.tabs.size(), 12u);
    // A sits at 10 and B, selected, at 11. Closing A moves B down to 10, and the selection must
    // follow or it would point past the end.
    w.shut(b - 1);
    EXPECT_EQ(w.selected, b - 1) << "a thread left of the selection moves it left";
    w.shut(w.selected);
    EXPECT_EQ(w.selected, 0u);
    EXPECT_EQ(w.tabs.size(), 10u);
}

TEST(Tabs, OpeningAThreadClearsItsBanner) {
    ChatWin w;
    w.hear(whisper("Tarn"), "");
    const std::size_t t = w.open_thread("tArN");
    EXPECT_EQ(t, 10u);
    EXPECT_EQ(w.selected, 10u);
    EXPECT_FALSE(w.banner);
    // The total keeps counting banners that were raised; clearing one does not lower it.
    EXPECT_EQ(w.banner_total, 1u);
    EXPECT_EQ(w.thread("TARN"), 10u);
    EXPECT_EQ(w.thread("Mira"), std::nullopt);
}

TEST(Tabs, Targets) {
    ChatWin w;
    // The wrap at 7 keeps the choice within the first seven channels of the table. The channel
    // chosen here is the one used by tabs that have none of their own to write to, such as All and
    // Announcements.
    for (int i = 0; i < 3; ++i) w.target_chan = Chan::at((w.target_chan + 1) % 7);
    EXPECT_EQ(w.target(), chatwin::Target::chan(Chan::Global)) << "All";
    w.select(tab_of(w, "Announcements"));
    EXPECT_EQ(w.target(), chatwin::Target::chan(Chan::Global));
    w.select(tab_of(w, "#buying"));
    EXPECT_EQ(w.target(), chatwin::Target::chan(Chan::Buying));
    w.open_thread("Tarn");
    EXPECT_EQ(w.target(), chatwin::Target::name("Tarn"));
    EXPECT_EQ(w.target().caption(), "To Tarn");
    // Set directly because select() would refuse it. target() must fall back to the chosen channel
    // and not read past the tabs.
    w.selected = 99;
    EXPECT_EQ(w.target(), chatwin::Target::chan(Chan::Global));
    EXPECT_EQ(chatwin::Target::chan(Chan::Lfp).caption(), "#looking-for-party");
}

TEST(Tabs, FindingLines) {
    chatwin::Entries es;
    auto at = [](Entry e, std::uint64_t t) {
        e.at = t;
        return e;
    };
    es.push_back(at(line(Chan::General, "Abby", "old"), 100));
    es.push_back(at(line(Chan::General, "Bo", "fresh ABC"), 9500));
    es.push_back(at(line(Chan::Party, "Cy", "party ab"), 9900));
    const auto tabs = chatwin::default_tabs();
    const chatwin::Tab* general = &tabs[1];
    // The result points into es, so es must stay unchanged while it is read. The texts are copied
    // out to compare them simply.
    auto texts = [](const std::vector<const Entry*>& v) {
        std::vector<std::string> out;
        for (auto* e : v) out.push_back(e->text);
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(texts(chatwin::found(es, general, "  ", false, 0, 10000)), (V{"old", "fresh ABC"})) << "blanks ignore since";
    // Case is ignored, and the speaker is searched as well as the text. "Abby" matches too, but
    // her line has an age of 9900 and falls outside this choice of since; choice 2 below lets it
    // in.
    EXPECT_EQ(texts(chatwin::found(es, general, "ab", false, 0, 10000)), (V{"fresh ABC"}));
    EXPECT_EQ(texts(chatwin::found(es, general, "ab", false, 2, 10000)), (V{"old", "fresh ABC"})) << "Abby by speaker";
    EXPECT_EQ(texts(chatwin::found(es, general, "ab", true, 1, 10000)), (V{"fresh ABC", "party ab"}));
    // Without a current time no age can be worked out, so the limit is not applied.
    EXPECT_EQ(texts(chatwin::found(es, general, "ab", false, 0, std::nullopt)), (V{"old", "fresh ABC"}));
    EXPECT_EQ(texts(chatwin::found(es, nullptr, "", false, 2, 10000)), V{});
}

TEST(Routing, MutedSpeakersAndHiddenChannels) {
    const auto tabs = chatwin::default_tabs();
    const std::vector<std::string> muted{"tarn"};
    const std::vector<Chan> hidden{Chan::System};
    // Muting ignores case and keeps the line out of every tab and the box. A hidden channel is
    // milder: its lines leave the box but still reach their tabs.
    auto r = chatwin::routes(tabs, line(Chan::General, "TARN"), hidden, muted);
    EXPECT_TRUE(r.tabs.empty());
    EXPECT_FALSE(r.in_box);
    r = chatwin::routes(tabs, line(Chan::System, ""), hidden, muted);
    EXPECT_EQ(r.tabs, (std::vector<std::size_t>{0, 5}));
    EXPECT_FALSE(r.in_box);
    r = chatwin::routes(tabs, line(Chan::Lfp, "x"), hidden, muted);
    EXPECT_EQ(r.tabs, (std::vector<std::size_t>{0, 9}));
    EXPECT_TRUE(r.in_box);
}

TEST(Trimming, StalePostsAndCaps) {
    chatwin::Entries es;
    const std::uint64_t now = 200'000;
    auto at = [](Entry e, std::uint64_t t) {
        e.at = t;
        return e;
    };
    // The limit itself is still allowed: an age of 86,400 stays and 86,401 goes.
    es.push_back(at(line(Chan::Selling, "s", "stale"), now - 86'401));
    es.push_back(at(line(Chan::Selling, "s", "day old"), now - 86'400));
    // A time of 0 means unknown, not very old, so the line stays. The general line below is old by
    // its time, but the age limit does not apply to its channel.
    es.push_back(at(line(Chan::Global, "s", "no time"), 0));
    es.push_back(at(line(Chan::General, "g", "stale but general"), 1));
    // Two over the cap of 300, so "0" and "1" go. The three lines kept before them put "2" at
    // index 3.
    for (int i = 0; i < 302; ++i) es.push_back(at(line(Chan::Party, "p", std::to_string(i)), now));
    chatwin::trim(es, now);
    EXPECT_EQ(es.size(), 3u + 300u);
    EXPECT_EQ(es[0].text, "day old");
    EXPECT_EQ(es[3].text, "2") << "the oldest party lines went";
    chatwin::Entries kept = es;
    // The list is within its caps already, so this shows only that no line is dropped for its age
    // when the time is unknown.
    chatwin::trim(kept, std::nullopt);
    EXPECT_EQ(kept, es);
}

TEST(Labels, SpeakerWidths) {
    chatwin::PMsg m;
    m.speaker = "abc";
    // Letter widths are in thousandths of the font size: 1723 for "abc" gives 17.23 at size 10,
    // and about 24.89 after the 13/9 scale.
    EXPECT_NEAR(m.name_w(), (556 + 611 + 556) * 10.0f / 1000.0f * 13.0f / 9.0f, 1e-4);
    m.speaker = "i'm\u00E9";
    // The é adds one width of 556 although it is two bytes long, so the sum goes by characters.
    EXPECT_NEAR(m.name_w(), (278 + 238 + 889 + 556) * 10.0f / 1000.0f * 13.0f / 9.0f, 1e-4);
    m.speaker = "";
    EXPECT_EQ(m.name_w(), 0.0f);
    m.mine = true;
    m.speaker = "Zz";
    // For the hero's own message the label is "You", and the width of the speaker's name is not
    // used.
    EXPECT_NEAR(m.name_w(), (667 + 611 + 611) * 10.0f / 1000.0f * 13.0f / 9.0f, 1e-4) << "\"You\"";
}

TEST(Threads, AFloodOfNewPartnersKeepsTheStripBounded) {
    ChatWin w;
    const std::size_t mine = w.open_thread("Friend");
    // Each whisper comes from a new partner, so each would add a tab. Friend is the oldest thread
    // and would be first to go by age, but is spared as the selected one.
    for (int i = 0; i < 500; ++i) w.hear(whisper("p" + std::to_string(i)), "");
    std::size_t threads = 0;
    for (const auto& t : w.tabs) threads += t.is_thread();
    EXPECT_EQ(threads, chatwin::MAX_THREADS);
    // Stops the test here if the selection was not kept in step with the removed tabs, since the
    // next check indexes with it.
    ASSERT_LT(w.selected, w.tabs.size());
    EXPECT_EQ(w.tabs[w.selected].title, "Friend") << "the selected thread stays";
    EXPECT_EQ(mine, 10u);
    EXPECT_EQ(w.tabs.back().title, "p499");
}

}  // namespace
