// The phone chat's whisper banner and unread dot: the banner's slide and card width, and in a
// running headless sheet its texts, its restart on a second whisper, its leaving, a tap that
// opens the thread (and is no tap outside the open sheet); the dot's count, place and "99+".
#include <gtest/gtest.h>

#include "chatwin/phone/signals.hpp"
#include "phone_app/keys.hpp"
#include "tests/chatwin/sheet_fixture.hpp"

namespace chatwin_test {
namespace {

using engine::render::Visibility;

TEST(Banner, SlidesInOverAQuarterSecondStaysAndLeavesAfterFourAndAHalf) {
    // Both halves of the move slow down towards their end: halfway in, at 0.125 s, an eighth of
    // the 96 px is left (-12), and halfway out, 0.125 s after 4.5, seven eighths are done (-84).
    // Times after 4.75 hold the offset at -96.
    const std::pair<float, float> cases[] = {{0, -96},  {0.125f, -12}, {0.25f, 0},  {2, 0},
                                             {4.5f, 0}, {4.625f, -84}, {4.75f, -96}, {6, -96}};
    for (auto [t, y] : cases) EXPECT_NEAR(chatwin::banner_offset(t), y, 1e-3f) << t;
}

TEST(Banner, TheCardIsCentredAtMost380Wide) {
    struct Case {
        float w, left, width;
    };
    // A narrow screen leaves 12 px on each side (300 - 24 = 276); a wide one centres the 380 px
    // card ((844 - 380) / 2 = 232). At 404 the two rules meet, since 404 - 24 is 380 as well.
    for (const Case& c : {Case{300, 12, 276}, Case{844, 232, 380}, Case{404, 12, 380}}) {
        const chatwin::CardSpan s = chatwin::banner_card(c.w);
        EXPECT_FLOAT_EQ(s.left, c.left) << c.w;
        EXPECT_FLOAT_EQ(s.width, c.width) << c.w;
    }
}

TEST(Dot, CountsThreadsAndTabsOfPartyOrGuildAlone) {
    ChatWin c;
    c.open_thread("Tarn");
    c.open_thread("Mira");
    // Goes by title and does nothing when no tab has it, so a misspelt title shows up only through
    // a wrong sum below.
    auto unread = [&](std::string_view title, std::uint32_t n) {
        for (chatwin::Tab& t : c.tabs)
            if (t.title == title) t.unread = n;
    };
    unread("Tarn", 2), unread("Mira", 1), unread("Party", 3), unread("Guild", 4), unread("General", 5);
    unread("All", 6), unread("#chatting", 7);
    // A tab that mixes Party and Guild does not count, although each of the two channels counts in
    // a tab of its own; its 8 must stay out of the sum.
    c.tabs.push_back(chatwin::Tab::channels({Chan::Party, Chan::Guild}, "Friends"));
    c.tabs.back().unread = 8;
    // 2 and 1 from the threads, 3 from Party and 4 from Guild make 10; the 5, 6, 7 and 8 set above
    // are left out.
    EXPECT_EQ(chatwin::dot_count(c), 2u + 1 + 3 + 4);
    const std::pair<std::uint32_t, const char*> texts[] = {{1, "1"}, {99, "99"}, {100, "99+"}, {150, "99+"}};
    for (auto [n, t] : texts) EXPECT_EQ(chatwin::dot_text(n), t) << n;
}

// [SECTION] In the running sheet

class Signals : public PhoneSheet {
protected:
    // Not an ASSERT, because gtest allows those only in functions that return void; on failure the
    // caller goes on with an empty Entity.
    Entity root() {
        for (auto [e, b] : w().query<Entity, const chatwin::BannerNode>()) return (void)b, e;
        ADD_FAILURE() << "no banner";
        return {};
    }
    bool banner_shown() { return get<Visibility>(root()) != Visibility::Hidden; }
    // Kind 0 is the sender, 1 the tag ("whispers" or "2 new") and 2 the message. The "?" equals
    // none of the texts expected below, so a banner without that part fails the comparison.
    std::string banner_text(std::uint8_t kind) {
        for (auto [t, text] : w().query<const chatwin::BannerText, const engine::ui::Text>())
            if (t.kind == kind) return text.text;
        return "?";
    }
    void whisper(std::string from, std::string text) { hear({said(Chan::Whisper, from, std::move(text), 1000, from)}); }
    // A press and a release on the banner's card where the layout put it.
    void tap_banner(float dx = 0) {
        // The layout's box does not include the slide's translation, so tap only once the card is
        // in place; the tests wait 0.5 s for a slide of 0.25 s.
        const auto& c = get<engine::ui::ComputedNode>(root());
        click(c.position + c.size / 2.0f + glm::vec2(dx, 0));
    }
    // Empty until there has been something to count; after that the entity stays and only its
    // Visibility changes, so check for both.
    std::optional<Entity> dot() {
        for (auto [e, d] : w().query<Entity, const chatwin::ChatDot>()) return (void)d, e;
        return std::nullopt;
    }
};

TEST_F(Signals, AWhisperShowsTheBannerASecondRestartsItAndItLeaves) {
    frame();
    EXPECT_FALSE(banner_shown()) << "spawned hidden";
    // The four escaped bytes at the end must reach the card as ":D", not as they came.
    whisper("Tarn", "psst, got a minute? \xF0\x9F\x98\x80");
    frame();
    EXPECT_TRUE(banner_shown());
    EXPECT_EQ(banner_text(0), "Tarn");
    EXPECT_EQ(banner_text(1), "whispers");
    EXPECT_EQ(banner_text(2), "psst, got a minute? :D");
    const engine::ui::Node& n = get<engine::ui::Node>(root());
    // The same 232 and 380 that banner_card gives for a width of 844.
    EXPECT_EQ(n.left, engine::ui::Val::px(232));
    EXPECT_EQ(n.width, engine::ui::Val::px(380));
    EXPECT_EQ(n.top, engine::ui::Val::px(8));
    // The slide moves only the transform while top stays at 8, and the frame that first shows the
    // banner still draws it at the start of the slide.
    EXPECT_EQ(get<engine::ui::UiTransform>(root()).translation, glm::vec2(0, -96));
    wait(1);
    EXPECT_EQ(get<engine::ui::UiTransform>(root()).translation, glm::vec2(0, 0));

    // A second whisper of the same sender: the tag counts and the card slides in again.
    whisper("Tarn", "still there?");
    frame();
    EXPECT_EQ(banner_text(1), "2 new");
    EXPECT_EQ(banner_text(2), "still there?");
    EXPECT_EQ(get<engine::ui::UiTransform>(root()).translation, glm::vec2(0, -96));
    // Proves the restart: counted from the first whisper 5.7 s have gone by, past the 4.75 s at
    // which the banner leaves. Counted from the second it is 4.7 s, and the next 0.1 s takes it
    // over the end.
    wait(4.7f);
    EXPECT_TRUE(banner_shown());
    wait(0.1f);
    EXPECT_FALSE(banner_shown());
    EXPECT_FALSE(chat().banner) << "gone from the model";

    // The next whisper after it left shows it again, from the top.
    whisper("Tarn", "hello?");
    frame();
    EXPECT_TRUE(banner_shown());
    // The tag starts afresh once the banner has left the model; a count carried on would read "3
    // new".
    EXPECT_EQ(banner_text(1), "whispers");
    EXPECT_EQ(get<engine::ui::UiTransform>(root()).translation, glm::vec2(0, -96));
}

TEST_F(Signals, ATapOpensTheThreadWithTheLineFocused) {
    frame();
    whisper("Tarn", "psst");
    wait(0.5f);
    ASSERT_FALSE(pane());
    tap_banner();
    ASSERT_TRUE(pane()) << "the chat opens";
    // Guards the index used on the next line.
    ASSERT_LT(chat().selected, chat().tabs.size());
    EXPECT_EQ(chat().tabs[chat().selected].title, "Tarn");
    EXPECT_FALSE(chat().banner);
    // The model drops the banner with the tap itself, but hiding the node and focusing the line
    // take another frame.
    frame();
    EXPECT_FALSE(banner_shown());
    EXPECT_TRUE(w().resource<ui::Fields>().focused("chat_win", "line")) << "once the line is drawn";
    frame(3);
    EXPECT_TRUE(w().resource<ui::Fields>().focused("chat_win", "line")) << "and kept";
}

TEST_F(Signals, ATapOnTheBannerIsNoTapOutsideTheOpenSheet) {
    show();
    wait(1);
    whisper("Mira", "over here");
    wait(0.5f);
    // Right of the sheet, on the card.
    const ui::Rect sheet = logical();
    const auto& c = get<engine::ui::ComputedNode>(root());
    // Without this the test could pass for the wrong reason: the tapped point, 20 px inside the
    // card's right edge, has to lie outside the sheet.
    ASSERT_GT(c.position.x + c.size.x - 20, sheet.x1);
    tap_banner(c.size.x / 2 - 20);
    ASSERT_TRUE(pane()) << "the sheet stays";
    EXPECT_EQ(chat().tabs[chat().selected].title, "Mira");
}

TEST_F(Signals, TheDotCountsWhileTheChatIsClosedOverTheChatKey) {
    frame();
    EXPECT_FALSE(dot()) << "nothing to count, nothing spawned";
    hear({said(Chan::Party, "Mira", "ready?")});
    hear({said(Chan::General, "Oren", "hello all")});
    frame(2);
    ASSERT_TRUE(dot());
    EXPECT_NE(get<Visibility>(*dot()), Visibility::Hidden);
    std::vector<std::string> numbers;
    // Collects the number of every dot found, so a second dot would fail the comparison too.
    for (auto [t, d] : w().query<const engine::ui::Text, const chatwin::DotCount>()) numbers.push_back(t.text);
    EXPECT_EQ(numbers, std::vector<std::string>{"1"}) << "the party line only";
    // Over the top right corner of the Chat key.
    const auto key = phone_app::placed_keys(win(), display(), std::nullopt, &w().resource<ui::Panes>())[phone_app::CHAT];
    // The dot's size follows the screen: 390 / 402 is about 0.97, within the clamp, which makes d
    // about 21.3 px. With the offsets below, a fifth of it sticks out past the key's right edge
    // and a fifth above its top.
    const float d = 22 * std::clamp(390 / 402.0f, 0.85f, 1.6f);
    const engine::ui::Node& n = get<engine::ui::Node>(*dot());
    EXPECT_EQ(n.left, engine::ui::Val::px(key.x1 - 0.8f * d));
    EXPECT_EQ(n.top, engine::ui::Val::px(key.y0 - 0.2f * d));
    EXPECT_EQ(n.width, engine::ui::Val::px(d));
    // The chat opens: the dot goes at once.
    show();
    EXPECT_EQ(get<Visibility>(*dot()), Visibility::Hidden);
    w().resource_mut<ui::Panes>()->close("chat_win");
    // Written straight into the tab, which spares the test 150 party lines.
    chat().tabs[tab("Party")].unread = 150;
    frame(2);
    numbers.clear();
    for (auto [t, d] : w().query<const engine::ui::Text, const chatwin::DotCount>()) numbers.push_back(t.text);
    EXPECT_EQ(numbers, std::vector<std::string>{"99+"});
    EXPECT_NE(get<Visibility>(*dot()), Visibility::Hidden);
}

}  // namespace
}  // namespace chatwin_test
