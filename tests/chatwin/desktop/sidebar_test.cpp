// The tab sidebar's rows (sections, online partners and friends first), how it draws its
// badges, dots and close marks, and the touch build's wrapping tab strip.
#include <gtest/gtest.h>

#include "chatwin/desktop/sidebar.hpp"
#include "ui/toolkit.hpp"

namespace {

using chatwin::Chan;
using chatwin::Row;
using chatwin::Tab;
using friends::Friend;

// A row as text: "# Heading", "tab 3", "tab 3 online", "friend Bob", "friend Bob online".
std::vector<std::string> shown(const std::vector<Row>& rows) {
    // The chain covers three kinds of row, and the last branch takes a friend for granted:
    // std::get throws on any other alternative, so a fourth kind would fail the test instead of
    // printing as a friend.
    std::vector<std::string> out;
    for (const Row& r : rows) {
        if (auto* h = std::get_if<Row::Heading>(&r)) out.push_back("# " + h->text);
        else if (auto* t = std::get_if<Row::TabRow>(&r)) out.push_back("tab " + std::to_string(t->tab) + (t->online ? " online" : ""));
        else {
            const auto& f = std::get<Row::FriendRow>(r);
            out.push_back("friend " + f.name + (f.online ? " online" : ""));
        }
    }
    return out;
}

using Texts = std::vector<std::string>;

TEST(Sidebar, SectionsInTheirOrder) {
    std::vector<Tab> tabs = chatwin::default_tabs();  // All, General, Announcements, Party, Guild, System, 4 public
    EXPECT_EQ(shown(chatwin::sidebar(tabs, {})),
              (Texts{"# Channels", "tab 0", "tab 1", "tab 2", "tab 3", "tab 4", "tab 5", "# Global", "tab 6", "tab 7",
                     "tab 8", "tab 9"}))
        << "no threads, no friends: only Channels and Global";

    // The ten default tabs hold indexes 0 to 9, so these threads become tabs 10, 11 and 12.
    tabs.push_back(Tab::thread("Corra"));
    tabs.push_back(Tab::thread("Bruno"));
    tabs.push_back(Tab::thread("Elin"));
    // Bruno is the one partner online, since 0 is below 252; his friend entry is spelled BRUNO, so
    // the match with the thread has to ignore case. Corra is a friend but offline, and Elin is no
    // friend, so both count as not online.
    const std::vector<Friend> friends{{"corra", friends::OFFLINE}, {"Dagny", 200}, {"BRUNO", 0}, {"Fenn", 255}};
    const Texts rows = shown(chatwin::sidebar(tabs, friends));
    // The Channels heading and its six tabs fill rows 0 to 6, so the Whispers heading is row 7 and
    // the three threads end at row 10; the end iterator is one past that.
    const Texts whispers(rows.begin() + 7, rows.begin() + 11);
    EXPECT_EQ(whispers, (Texts{"# Whispers", "tab 11 online", "tab 10", "tab 12"}))
        << "an online friend's thread first, whatever its case; tab order otherwise";
    // One heading and four friends close the list. A friend whose thread is already open above,
    // such as Bruno, is still listed here.
    const Texts friend_rows(rows.end() - 5, rows.end());
    EXPECT_EQ(friend_rows, (Texts{"# Friends", "friend Dagny online", "friend BRUNO online", "friend corra",
                                  "friend Fenn"}))
        << "online first (state below 252), list order within each group";
}

TEST(TabStrip, ItemsFlowAndRows) {
    std::vector<Tab> tabs = chatwin::default_tabs();
    tabs.push_back(Tab::thread("Bruno"));
    tabs.push_back(Tab::thread("Corra"));
    tabs[11].unread = 3;
    tabs[10].unread = 2;
    const auto items = chatwin::tab_items(tabs);
    // Six channel tabs, one item standing for both threads and four public tabs make 11. The test
    // stops here on another count, because the indexes below would be out of range.
    ASSERT_EQ(items.size(), 11u);
    EXPECT_EQ(items[6].label, "Whispers") << "after six channel items";
    // Tab order decides, not the larger count: tab 10 has 2 unread lines and tab 11 has 3, and
    // their sum is the 5 on the item.
    EXPECT_EQ(items[6].tab, 10u) << "the first thread with unread lines";
    EXPECT_EQ(items[6].unread, 5u);
    EXPECT_EQ(items[0].colour, chatwin::PARCHMENT) << "All: several channels";
    EXPECT_EQ(items[1].colour, chatwin::CHAN_COLOURS[Chan::General].colour);

    // The badge adds 16 to the second item, 27 to 43. Together the two take at least 70 of the
    // 100, so the 80 letters move to a second row and are then held to the full width.
    const std::vector<chatwin::TabItem> three{{"ab", 0, {}, 0}, {"ab", 1, {}, 1}, {std::string(80, 'W'), 2, {}, 0}};
    const auto flow = chatwin::tab_flow(three, 100);
    EXPECT_FLOAT_EQ(flow[0].w, 27) << "ceil(8.896 + 18)";
    EXPECT_FLOAT_EQ(flow[1].w, 43) << "room for its badge";
    EXPECT_EQ(flow[1].row, 0u);
    EXPECT_EQ(flow[2].row, 1u) << "too wide for what is left";
    EXPECT_FLOAT_EQ(flow[2].w, 100) << "kept within the width";

    chatwin::ChatWin chat;
    EXPECT_EQ(chatwin::tab_rows(chat, 300, false), 0u) << "the desktop uses the sidebar";
    EXPECT_GE(chatwin::tab_rows(chat, 300, true), 2u);
    chat.tabs.push_back(Tab::thread("Bruno"));
    chat.select(chat.tabs.size() - 1);
    EXPECT_EQ(chatwin::tab_rows(chat, 300, true), 0u) << "a thread has no strip";
}

class SidebarDrawn : public toolkit_test::Toolkit {
protected:
    std::vector<std::string> draw(const chatwin::ChatWin& chat, std::vector<Friend> friends, ui::Box at) {
        paint([&](ui::Canvas& c) {
            ui::Paint p = c.paint("chat_body");
            chatwin::draw_sidebar(p, {at, chat, friends});
        });
        // Top to bottom, left to right.
        std::vector<std::pair<std::pair<float, float>, std::string>> found;
        // Positions are collected with the texts because the query's own order is not relied on;
        // pairs compare by top, then left, then the text itself.
        for (auto [v, t] : w().query<const hud::Virt, const engine::ui::Text>())
            found.push_back({{v.top, v.left}, t.text});
        std::sort(found.begin(), found.end());
        std::vector<std::string> out;
        for (auto& [i, t] : found) out.push_back(t);
        return out;
    }
};

TEST_F(SidebarDrawn, BadgesCloseMarksAndTheRowsThatFit) {
    chatwin::ChatWin chat;
    chat.tabs[1].unread = 120;  // General
    chat.tabs[3].unread = 4;    // Party, selected below
    chat.tabs.push_back(Tab::thread("Bruno"));
    chat.select(3);
    // Set again after the selection, so the check does not depend on what selecting a tab does to
    // its count.
    chat.tabs[3].unread = 4;  // a count on the selected tab is not shown
    const auto texts = draw(chat, {{"Dagny", 0}}, {0, 0, 480, 400});
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "99+"), 1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "4"), 0);
    std::size_t closes = 0, opens = 0, friend_hits = 0;
    for (const chatwin::Hit& h : w().query<const chatwin::Hit>()) {
        // Acts compare by kind and payload, so this counts the marks that close tab 10, Bruno's
        // thread, while the next line counts open hits for any tab.
        closes += h.act == chatwin::Act(chatwin::Act::CloseTab{10});
        opens += h.act.is<chatwin::Act::OpenTab>();
        friend_hits += h.act == chatwin::Act(chatwin::Act::FriendThread{"Dagny"});
    }
    EXPECT_EQ(closes, 1u) << "only the thread has a close mark";
    // Ten default tabs and one thread.
    EXPECT_EQ(opens, 11u);
    EXPECT_EQ(friend_hits, 1u);
    // A short window draws the rows that fit whole; scrolled, it starts further down.
    chat.tab_scroll = 2;
    // Without this General would still draw its 99+ and the list below would gain a text. Party's
    // 4 stays hidden because the tab is still selected.
    chat.tabs[1].unread = 0;
    // The scroll of 2 passes over the Channels heading and the first tab, All, so headings count
    // as rows too. The height of 81 then has room for three rows.
    const auto short_texts = draw(chat, {}, {0, 0, 480, 42 + 13 * 3});
    EXPECT_EQ(short_texts, (std::vector<std::string>{"General", "Announcements", "Party"}));
}

}  // namespace
