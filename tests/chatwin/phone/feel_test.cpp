// The phone sheet's finger handling over plain values: a scripted finger presses, moves and
// lifts on a sheet of 360 x 400 px at scale 1, and the model's motion fields, selections,
// menus and logs are read back. Coasting and the rubber band are checked on their own.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "chatwin/phone/feel.hpp"
#include "chatwin/phone/strip.hpp"

namespace {

using chatwin::ChatWin;
using chatwin::feel_step;
using Area = chatwin::Gesture::Area;
using Phase = chatwin::Gesture::Phase;

constexpr float DT = 1.0f / 60;

class Finger : public ::testing::Test {
protected:
    void SetUp() override {
        panes.open("chat_win", ui::Box{0, 0, 360, 400});
        chat.tabs.push_back(chatwin::Tab::thread("Bruno"));
        chat.select(1);  // General
        chat.feel.reveal_selected = false;
        chat.feel.slide_at = 0;
    }
    void frame(std::optional<glm::vec2> touch, float dt = DT) {
        now += dt;
        in.now = now;
        in.dt = dt;
        in.pointer.touch = touch;
        feel_step(in, panes, chat, fields, asks);
    }
    void tap(glm::vec2 p) {
        frame(p);
        frame(std::nullopt);
    }
    // Down at `from`, moved to `to` in `steps` frames, and lifted after `rest` still frames.
    void stroke(glm::vec2 from, glm::vec2 to, int steps, int rest = 0) {
        frame(from);
        for (int i = 1; i <= steps; ++i) frame(from + (to - from) * (float(i) / float(steps)));
        for (int i = 0; i < rest; ++i) frame(to);
        frame(std::nullopt);
    }
    void settle(int frames = 120) {
        for (int i = 0; i < frames; ++i) frame(std::nullopt);
    }
    // A point on a tab's pill (its middle, or `from_right` px left of its right end), the
    // strip scrolled to show the pill first.
    glm::vec2 pill_of(std::size_t tab, float from_right = -1) {
        const auto pills = chatwin::phone_pills(chat.tabs);
        const auto spans = chatwin::pill_spans(pills, chat.selected);
        for (std::size_t i = 0; i < pills.size(); ++i)
            if (pills[i].tab == tab) {
                chat.feel.strip_scroll = spans[i].left - 24;
                const float x = from_right < 0 ? spans[i].left + spans[i].width / 2 : spans[i].left + spans[i].width - from_right;
                return {x - chat.feel.strip_scroll, 28};
            }
        ADD_FAILURE() << "no pill for tab " << tab;
        return {};
    }

    ui::Panes panes;
    ChatWin chat;
    ui::Fields fields;
    phone_app::Asks asks;
    chatwin::FeelIn in;
    float now = 10;
};

TEST(Coast, GlideFlingAndSpringBack) {
    struct Case {
        const char* what;
        float value, velocity;
        std::optional<float> glide, bound;
        float want_value, want_velocity;
        bool glide_left;
    };
    const Case cases[] = {
        {"a glide eases towards its target", 0, 500, 100.0f, std::nullopt, 100 * (1 - std::exp(-14 * 0.1f)), 0, true},
        {"a glide within half a px lands", 99.7f, 0, 100.0f, std::nullopt, 100, 0, false},
        {"a fling moves and slows", 50, 1000, std::nullopt, 1000.0f, 150, 1000 * std::exp(-0.4f), false},
        {"below 0 it springs back", -40, 0, std::nullopt, 1000.0f, -40 * std::exp(-1.6f), 0, false},
        {"a slow speed stops", 10, 3, std::nullopt, 100.0f, 10.3f, 0, false},
        {"no bound: unbounded above", 5000, 0, std::nullopt, std::nullopt, 5000, 0, false},
    };
    for (const Case& c : cases) {
        float v = c.value, vel = c.velocity;
        std::optional<float> glide = c.glide;
        chatwin::coast(v, vel, glide, c.bound, 0.1f);
        EXPECT_NEAR(v, c.want_value, 0.01f) << c.what;
        EXPECT_NEAR(vel, c.want_velocity, 0.01f) << c.what;
        EXPECT_EQ(glide.has_value(), c.glide_left) << c.what;
    }
}

TEST(Coast, RubberBandGivesAtMost80Px) {
    EXPECT_FLOAT_EQ(chatwin::rubber(50, 100.0f), 50);
    EXPECT_NEAR(chatwin::rubber(-10000, 100.0f), -80, 0.01f);
    EXPECT_NEAR(chatwin::rubber(10100, 100.0f), 180, 0.01f);
    EXPECT_NEAR(chatwin::rubber(-240, 100.0f), -80 * (1 - std::exp(-1.0f)), 0.01f);
    EXPECT_FLOAT_EQ(chatwin::rubber(1e6f, std::nullopt), 1e6f) << "no bound above";
}

TEST_F(Finger, PressesThatStartNoGesture) {
    chat.hit_back = {{"Rook", 100}};
    chat.hit_back_secs = {30};
    struct Case {
        const char* what;
        glm::vec2 at;
        bool tray, find;
    };
    const Case cases[] = {
        {"the strip's buttons", {300, 20}, false, false},
        {"the self-defence banner", {100, 70}, false, false},
        {"the rows while the tray is open", {100, 200}, true, false},
        {"the strip while the find row is open", {100, 20}, false, true},
        {"outside the sheet", {380, 200}, false, false},
    };
    for (const Case& c : cases) {
        chat.tray_open = c.tray;
        chat.search_open = c.find;
        frame(c.at);
        EXPECT_FALSE(chat.feel.gesture) << c.what;
        frame(std::nullopt);
    }
    chat.tray_open = chat.search_open = false;
    frame(glm::vec2{100, 200});
    ASSERT_TRUE(chat.feel.gesture);
    EXPECT_EQ(chat.feel.gesture->area, Area::OnRows) << "under the banner the rows take it";
}

TEST_F(Finger, ATapWhispersAndAHoldOpensTheMenu) {
    // Tarn's bubble: 12 px in, its bottom 8 px up from the rows' bottom (y 336), 60 px high.
    chat.feel.name_areas = {{"Tarn", 12, 8, 200, 60}};
    tap({50, 300});
    ASSERT_TRUE(chat.thread("Tarn"));
    EXPECT_EQ(chat.selected, *chat.thread("Tarn"));
    EXPECT_TRUE(fields.focused("chat_win", "line"));
    EXPECT_EQ(asks.raise, std::optional<std::string_view>("a name tapped: its whisper"));

    // Back on a channel: a finger resting 0.5 s opens the menu, and its release does nothing.
    chat.select(1);
    const std::size_t tabs = chat.tabs.size();
    frame(glm::vec2{50, 300});
    for (int i = 0; i < 30; ++i) frame(glm::vec2{52, 301});
    EXPECT_EQ(chat.menu_for, std::optional<std::string>("Tarn"));
    EXPECT_FALSE(chat.feel.gesture) << "the hold dropped its gesture";
    EXPECT_NEAR(chat.menu_at[0], 12, 0.01f);
    EXPECT_NEAR(chat.menu_at[1], 336 - 8, 0.01f) << "at the area's lower left corner";
    frame(std::nullopt);
    EXPECT_EQ(chat.selected, 1u);
    EXPECT_EQ(chat.tabs.size(), tabs);

    // A tap on no name puts the line's keyboard away.
    chat.menu_for.reset();
    in.menu_was_open = false;
    fields.focus = ui::FieldKey{"chat_win", "line"};
    tap({300, 100});
    EXPECT_FALSE(fields.focus);
    EXPECT_EQ(asks.lower, std::optional<std::string_view>("a tap on the lines"));
}

TEST_F(Finger, SwipesSwitchTabsOrSpringBack) {
    // General is the seventh pill of eleven: a leftward swipe goes to the next, Announcements.
    stroke({250, 200}, {100, 200}, 6);
    ASSERT_TRUE(chat.feel.swipe);
    EXPECT_EQ(chat.feel.swipe->tab, 2u);
    EXPECT_EQ(chat.feel.swipe->dir, 1.0f);
    tap({100, 200});
    EXPECT_NE(chat.selected, 2u) << "a swipe under way blocks new presses";
    settle(10);
    EXPECT_EQ(chat.selected, 2u);
    EXPECT_FLOAT_EQ(chat.feel.slide_dir, 1);
    EXPECT_FLOAT_EQ(chat.feel.slide_len, 0.6f * 360);

    // A slow swipe right on the first pill (#chatting) moves the rows 40 px at most and back.
    chat.select(6);
    settle();
    frame(glm::vec2{50, 200});
    for (int i = 1; i <= 30; ++i) frame(glm::vec2{50 + 8.0f * i, 200});
    EXPECT_GT(chat.feel.drag, 0);
    EXPECT_LE(chat.feel.drag, 40);
    for (int i = 0; i < 10; ++i) frame(glm::vec2{290, 200});
    frame(std::nullopt);
    EXPECT_FALSE(chat.feel.swipe);
    settle();
    EXPECT_EQ(chat.feel.drag, 0) << "springs back";
    EXPECT_EQ(chat.selected, 6u);
}

TEST_F(Finger, AShortFastSwipeCountsOnlyWithItsDirection) {
    // 40 px in three frames: well under 0.28 W, but fast.
    stroke({200, 200}, {160, 200}, 3);
    ASSERT_TRUE(chat.feel.swipe) << "fast in the direction of the drag";
    settle(10);
    EXPECT_EQ(chat.selected, 2u);
    settle();
    // Dragged left and flicked back right at the end: the speed is against the drag.
    frame(glm::vec2{200, 200});
    for (int i = 1; i <= 10; ++i) frame(glm::vec2{200 - 6.0f * i, 200});
    for (int i = 1; i <= 2; ++i) frame(glm::vec2{140 + 15.0f * i, 200});
    frame(std::nullopt);
    EXPECT_FALSE(chat.feel.swipe);
}

TEST_F(Finger, PullingTheStripDownClosesTheSheet) {
    // 60 px, slowly: it springs back.
    frame(glm::vec2{100, 20});
    for (int i = 1; i <= 30; ++i) frame(glm::vec2{100, 20 + 2.0f * i});
    for (int i = 0; i < 10; ++i) frame(glm::vec2{100, 80});
    frame(std::nullopt);
    EXPECT_FALSE(chat.closing_since);
    settle();
    EXPECT_LT(chat.feel.drag_y, 0.5f);
    // In the kept upright chat view even a long pull stays.
    in.kept_view = true;
    stroke({100, 20}, {100, 200}, 10, 10);
    EXPECT_FALSE(chat.closing_since);
    in.kept_view = false;
    settle();
    // 120 px: closing, and 0.18 s later the pane is gone.
    fields.focus = ui::FieldKey{"chat_win", "line"};
    stroke({100, 20}, {100, 140}, 10, 10);
    ASSERT_TRUE(chat.closing_since);
    EXPECT_TRUE(panes.is_open("chat_win"));
    settle(12);
    EXPECT_FALSE(panes.is_open("chat_win"));
    EXPECT_FALSE(fields.focus);
    EXPECT_EQ(asks.lower, std::optional<std::string_view>("the chat closed"));
}

TEST_F(Finger, PillTapsSelectAndCloseThreads) {
    const std::size_t bruno = *chat.thread("Bruno");
    tap(pill_of(bruno));
    EXPECT_EQ(chat.selected, bruno);
    EXPECT_TRUE(chat.unsaved);
    settle();
    tap(pill_of(bruno, 50));
    EXPECT_TRUE(chat.thread("Bruno")) << "outside the close mark's 40 px";
    tap(pill_of(bruno, 20));
    EXPECT_FALSE(chat.thread("Bruno"));
}

TEST_F(Finger, RowsOvershootAtMost80PxAndSpringBack) {
    chat.feel.list_content = 1000;  // 1000 px of messages: 720 px to read back
    stroke({100, 300}, {100, 100}, 10, 5);  // dragging up scrolls towards the newest
    frame(glm::vec2{100, 300});
    EXPECT_GE(chat.feel.pos, -80) << "past the newest, with resistance";
    frame(std::nullopt);
    for (int i = 1; i <= 20; ++i) frame(glm::vec2{100, 100 + 50.0f * i});
    ASSERT_TRUE(chat.feel.list_max);
    EXPECT_LE(chat.feel.pos, *chat.feel.list_max + 80);
    for (int i = 0; i < 10; ++i) frame(glm::vec2{100, 1100});
    frame(std::nullopt);
    settle(240);
    EXPECT_FLOAT_EQ(chat.feel.pos, *chat.feel.list_max);
    EXPECT_EQ(chat.feel.vel, 0);
}

TEST_F(Finger, BackAtTheNewestLineTheUnseenCountClears) {
    chat.unseen = 3;
    chat.feel.pos = 0.5f;
    chat.rows_changed = false;
    frame(glm::vec2{100, 200});
    EXPECT_EQ(chat.unseen, 3u) << "not while a finger is down";
    frame(std::nullopt);
    EXPECT_EQ(chat.unseen, 0u);
    EXPECT_TRUE(chat.rows_changed);
}

TEST_F(Finger, WheelStepsGlide66PxWithinTheList) {
    in.pointer.cursor = glm::vec2{100, 200};
    chat.feel.list_content = 400;  // 120 px to read back
    in.pointer.wheel = 1;
    frame(std::nullopt);
    EXPECT_EQ(chat.feel.glide, std::optional<float>(66));
    frame(std::nullopt);
    EXPECT_EQ(chat.feel.glide, std::optional<float>(120)) << "not above the list's end";
    in.pointer.wheel = -1;
    settle(60);
    EXPECT_FLOAT_EQ(chat.feel.pos, 0) << "and not below the newest";
    // Outside the rows the wheel does nothing; once a touch was seen it never does.
    in.pointer.wheel = 1;
    in.pointer.cursor = glm::vec2{100, 20};
    frame(std::nullopt);
    EXPECT_FALSE(chat.feel.glide);
    in.pointer.cursor = glm::vec2{100, 200};
    tap({380, 380});
    frame(std::nullopt);
    EXPECT_FALSE(chat.feel.glide) << "the mouse is ignored after a touch";
}

TEST_F(Finger, WithoutTheSheetNothingIsKept) {
    frame(glm::vec2{100, 200});
    chat.closing_since = now;
    chat.feel.swipe = chatwin::Swipe{now, 1, 2};
    panes.close("chat_win");
    frame(glm::vec2{100, 210});
    EXPECT_FALSE(chat.feel.gesture);
    EXPECT_FALSE(chat.closing_since);
    EXPECT_FALSE(chat.feel.swipe);
}

}  // namespace
