// What each act of the chat window does to the model, the chat log, the placement and the
// requests it sends, and which of a frame's presses is carried out.
#include <gtest/gtest.h>

#include "chatwin/clicks.hpp"
#include "support/sandbox/temp_user_dir.hpp"
#include "vorn/files.hpp"

namespace {

using chatwin::Act;
using chatwin::Chan;
using chatwin::ChatWin;
using chatwin::Tab;

// The state is shared by each act a test runs, so a second run starts from what the first one
// left; every test gets a new fixture.
struct Clicks : ::testing::Test {
    ChatWin chat;
    chat::ChatLog log;
    chatwin::Place place;
    ui::Panes panes;
    hud::Display display;
    float now = 5;

    // A new context for each act, so the requests read from the returned one (social, submit)
    // belong to that act alone, while chat, log and place keep its changes.
    chatwin::ClickCtx run(const Act& act) {
        chatwin::ClickCtx ctx{chat, log, place, &panes, &display, now, [](std::string_view n) -> std::optional<std::uint16_t> {
                                  // The one name in view is Mira, in whatever case same_name
                                  // accepts, and her key is 77; any other name is not found.
                                  if (chatwin::same_name(n, "Mira")) return 77;
                                  return std::nullopt;
                              }};
        chatwin::carry(act, ctx);
        return ctx;
    }
    std::size_t tab(std::string_view title) {
        // A missing title marks the test as failed but does not stop it: it goes on with tab 0.
        for (std::size_t i = 0; i < chat.tabs.size(); ++i)
            if (chat.tabs[i].title == title) return i;
        ADD_FAILURE() << "no tab " << title;
        return 0;
    }
    void entries(int n) {
        for (int i = 0; i < n; ++i) chat.hear(chatwin::Entry{Chan::General, "Tarn", "", "x", "12:00", 10}, "");
        // Cleared after filling, so that a flag seen later was raised by the act under test.
        chat.rows_changed = false;
    }
};

TEST_F(Clicks, OpacityStepsRoundAndSavesEachTime) {
    panes.open("chat_win", ui::Box{10, 20, 300, 200});
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        // Without this a file left by an earlier press would pass the check below.
        std::filesystem::remove(vorn::user_dir() / "chat_window.txt");
        run(Act::Opacity{});
        seen.push_back(place.opacity);
        EXPECT_TRUE(std::filesystem::exists(vorn::user_dir() / "chat_window.txt")) << "saved at press " << i;
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 0}));
    // No act here sets the rectangle directly: it is the open pane's box, taken over along with
    // the opacity.
    EXPECT_EQ(place.rect, (std::array<float, 4>{10, 20, 300, 200}));
}

TEST_F(Clicks, BottomChatShowsAndHidesAChannel) {
    log.hidden = {Chan::System, Chan::Party, Chan::System};
    run(Act::BottomChat{Chan::System});
    EXPECT_EQ(log.hidden, std::vector<Chan>{Chan::Party}) << "every occurrence goes";
    // Global is not in the list, so the same act that removed System now appends.
    run(Act::BottomChat{Chan::Global});
    EXPECT_EQ(log.hidden, (std::vector<Chan>{Chan::Party, Chan::Global}));
    EXPECT_TRUE(chat.unsaved);
}

TEST_F(Clicks, ScrollingIsKeptToTheShownEntries) {
    // Offsets count back from the newest entry at 0, so five entries allow 0 to 4; rebuilt is what
    // rows_changed must say.
    struct Case {
        const char* what;
        int entries;
        std::size_t from;
        Act act;
        std::size_t to;
        bool rebuilt;
    };
    // A step that changes nothing asks for no rebuild: 4 + 1 is held at 4 of five entries. In the
    // empty list the stale offset 3 drops straight to 0, not to 2, and that is a change.
    const Case cases[] = {
        {"one back", 5, 0, Act::Scroll{+1}, 1, true},
        {"not past the oldest", 5, 4, Act::Scroll{+1}, 4, false},
        {"a list of one", 1, 0, Act::Scroll{+1}, 0, false},
        {"an empty list", 0, 3, Act::Scroll{-1}, 0, true},
        {"forward", 5, 2, Act::Scroll{-1}, 1, true},
        {"to the newest", 5, 3, Act::ToNewest{}, 0, true},
        {"already there", 5, 0, Act::ToNewest{}, 0, false},
    };
    for (const Case& c : cases) {
        chat = ChatWin{};
        entries(c.entries);
        chat.scroll = c.from;
        chat.unseen = 2;
        run(c.act);
        EXPECT_EQ(chat.scroll, c.to) << c.what;
        EXPECT_EQ(chat.rows_changed, c.rebuilt) << c.what;
        // Being at the newest entry clears the unseen count even when the act did not move the
        // list, as in the last case.
        EXPECT_EQ(chat.unseen, c.to == 0 ? 0u : 2u) << c.what;
    }
    chat.scroll = 3;
    run(Act::FindAll{});
    EXPECT_TRUE(chat.search_all);
    EXPECT_EQ(chat.scroll, 0u);
    for (std::uint8_t want : {0, 1, 2, 0}) {
        run(Act::TimeFilter{});
        EXPECT_EQ(chat.since, want);
    }
}

TEST_F(Clicks, TabsOpenAndClose) {
    chat.tabs.push_back(Tab::thread("Bruno"));
    chat.tabs.push_back(Tab::thread("Corra"));
    // The ten default tabs take 0 to 9, so Bruno is 10 and Corra 11. Closing 10 shifts Corra down,
    // and the selection must follow from 11 to 10.
    chat.select(11);  // Corra
    run(Act::CloseTab{10});
    EXPECT_EQ(chat.tabs[chat.selected].title, "Corra") << "a thread left of the selection keeps it";
    run(Act::CloseTab{chat.selected});
    EXPECT_EQ(chat.selected, 0u) << "the selected thread closed: the first tab";
    EXPECT_EQ(chat.tabs.size(), 10u);
    for (std::size_t i : {std::size_t{1}, std::size_t{99}}) run(Act::CloseTab{i});
    EXPECT_EQ(chat.tabs.size(), 10u) << "a channel tab or a missing one is never closed";
    run(Act::OpenTab{42});
    EXPECT_EQ(chat.selected, 0u);
    run(Act::OpenTab{3});
    EXPECT_EQ(chat.selected, 3u);
    run(Act::FriendThread{"Dagny"});
    EXPECT_EQ(chat.tabs[chat.selected].title, "Dagny");
}

TEST_F(Clicks, SpeakerMenuItems) {
    run(Act::SpeakerMenu{"Tarn", 10, 20});
    EXPECT_EQ(chat.menu_for, std::optional<std::string>("Tarn"));
    EXPECT_EQ(chat.menu_at, (std::array<float, 2>{10, 20}));

    log.muted = {"foo", "Bar", "FOO"};
    run(Act::MenuItem{2, "Foo"});
    EXPECT_EQ(log.muted, std::vector<std::string>{"Bar"}) << "every case of it unmuted";
    EXPECT_FALSE(chat.menu_for);
    // Foo was just unmuted, so the same item now mutes it, added in the spelling given.
    run(Act::MenuItem{2, "Foo"});
    EXPECT_EQ(log.muted, (std::vector<std::string>{"Bar", "Foo"}));

    auto friend_ask = run(Act::MenuItem{1, "Tarn"});
    ASSERT_EQ(friend_ask.social.size(), 1u);
    EXPECT_EQ(std::get<social::Social::Friend>(friend_ask.social[0]).name, "Tarn");
    // The lower-case name still finds Mira, and the request carries her key rather than her name.
    auto invite = run(Act::MenuItem{3, "mira"});
    ASSERT_EQ(invite.social.size(), 1u);
    EXPECT_EQ(std::get<social::Social::Party>(invite.social[0]).key, 77);
    auto away = run(Act::MenuItem{7, "Tarn"});
    EXPECT_TRUE(away.social.empty()) << "nobody of that name in view: nothing is sent";
    EXPECT_EQ(log.strip.back().text, "Tarn is not in view.");
    run(Act::MenuItem{0, "Tarn"});
    EXPECT_EQ(chat.tabs[chat.selected].title, "Tarn");
}

TEST_F(Clicks, NextTargetStepsTheTabsOrTheTargetChannel) {
    chat.select(tab("#looking-for-party"));
    run(Act::NextTarget{});
    EXPECT_EQ(chat.tabs[chat.selected].title, "General") << "after Lfp comes General";
    // With a tab of several channels the selection stays and only the target channel moves on.
    chat.select(0);  // All: several channels
    run(Act::NextTarget{});
    EXPECT_EQ(chat.selected, 0u);
    EXPECT_EQ(chat.target_chan, Chan::Party);
    chat.target_chan = Chan::Notice;
    run(Act::NextTarget{});
    EXPECT_EQ(chat.target_chan, Chan::General) << "anything beyond the seven goes to General";
    chat.open_thread("Bruno");
    run(Act::NextTarget{});
    EXPECT_EQ(chat.selected, 0u);
    EXPECT_EQ(chatwin::next_postable(Chan::Buying), Chan::Lfp);
}

TEST_F(Clicks, SendCloseAndWhichPressCounts) {
    EXPECT_TRUE(run(Act::Send{}).submit);
    display.stay = true;
    run(Act::Close{});
    EXPECT_EQ(chat.closing_since, std::optional<float>(5));
    EXPECT_FALSE(display.stay) << "the upright chat view leaves";
    // A later clock makes a restarted slide visible: closing_since would then read 9.
    now = 9;
    run(Act::Close{});
    EXPECT_EQ(chat.closing_since, std::optional<float>(5)) << "a second close while sliding is ignored";

    using Acts = std::vector<Act>;
    EXPECT_EQ(chatwin::chosen(Acts{}), nullptr);
    // A Catch counts only when nothing else was pressed: it is passed over here, and of the other
    // two the earlier wins.
    const Acts pressed{Act::Catch{}, Act::OpenTab{2}, Act::Settings{}};
    EXPECT_EQ(*chatwin::chosen(pressed), Act(Act::OpenTab{2}));
    const Acts catches{Act::Catch{}, Act::Catch{}};
    // The result points into the caller's own list, so that list must outlive it.
    EXPECT_EQ(chatwin::chosen(catches), &catches[0]);
}

}  // namespace
