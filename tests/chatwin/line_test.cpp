// The message line's budget and cut, who else may hold the keyboard, and on the phone the
// sheet's frame with the nodes the line's systems keep up to date (placeholder, find row, the
// end of a long line).
#include "window.hpp"

#include "chatwin/line.hpp"
#include "engine/ecs/hierarchy.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/chatwin/logged.hpp"

namespace chatwin_test {

using namespace logged::chatwin;
namespace {

using chatwin::Target;

TEST(Line, BudgetsByTarget) {
    struct Case {
        Target target;
        std::size_t bytes;
    };
    const Case cases[] = {
        {Target::chan(Chan::General), 60}, {Target::chan(Chan::Party), 59},   {Target::chan(Chan::Guild), 59},
        {Target::chan(Chan::Global), 54},  {Target::chan(Chan::Selling), 43}, {Target::name("Bruno"), 60},
    };
    for (const Case& c : cases) EXPECT_EQ(chatwin::line_budget(c.target), c.bytes) << c.target.caption();
}

TEST(Line, CutsWholeCharacters) {
    EXPECT_EQ(chatwin::kept_to("abc", 5), "abc");
    EXPECT_EQ(chatwin::kept_to("abcdef", 4), "abcd");
    // "é" is two bytes and the snowman three: a budget between their bytes drops them whole.
    EXPECT_EQ(chatwin::kept_to("ab\xC3\xA9", 3), "ab");
    EXPECT_EQ(chatwin::kept_to("a\xE2\x98\x83", 3), "a");
    EXPECT_EQ(chatwin::kept_to("a\xE2\x98\x83", 4), "a\xE2\x98\x83");
    EXPECT_EQ(chatwin::kept_to("\xC3\xA9", 0), "");
}

TEST(Line, WhoElseHoldsTheKeyboard) {
    struct Case {
        const char* what;
        hud::Typing typing;
        bool menu_open;
        bool enter, y;
    };
    const Case cases[] = {
        {"nobody", {}, false, true, true},
        {"the game's chat line", {true, false, false, false}, false, false, false},
        {"a text field", {false, true, false, false}, false, false, false},
        {"a message box", {false, false, true, false}, false, false, true},
        {"an NPC window", {.npc = true}, false, true, false},
        {"the game menu", {}, true, false, false},
    };
    for (const Case& c : cases) {
        menu::Menu m;
        m.game_open = c.menu_open;
        EXPECT_EQ(chatwin::enter_free(&c.typing, &m), c.enter) << c.what;
        EXPECT_EQ(chatwin::hotkey_free(&c.typing, &m), c.y) << c.what;
    }
    EXPECT_TRUE(chatwin::enter_free(nullptr, nullptr));
}

class Phone : public Window {
protected:
    void SetUp() override {
        Window::SetUp();
        w().resource_mut<hud::Display>()->touch_build = true;
    }
    template <class M>
    std::vector<Entity> marked() {
        std::vector<Entity> out;
        for (Entity e : w().query<Entity, engine::ecs::With<M>>()) out.push_back(e);
        return out;
    }
    bool hidden(Entity e) {
        auto* v = w().try_get<engine::render::Visibility>(e);
        return v && *v == engine::render::Visibility::Hidden;
    }
};

TEST_F(Phone, TheSheetFrameStartsWithItsRowPartsHidden) {
    support::LogCapture logs;
    chatwin::show(w().resource_mut<ui::Panes>().bypass_change_detection(), std::nullopt, true);
    frame();
    // The sheet places itself before the frame is drawn; the open row's parts show.
    EXPECT_TRUE(logs.has(SHEET_FRAME_DRAWN, 1, "64,4 320x421", "1.00"));
    ASSERT_FALSE(marked<chatwin::RowPart>().empty());
    for (Entity e : marked<chatwin::RowPart>())
        EXPECT_EQ(hidden(e), get<chatwin::RowPart>(e).kind >= 2) << "kind " << int(get<chatwin::RowPart>(e).kind);
    for (Entity e : marked<chatwin::SearchPart>()) EXPECT_TRUE(hidden(e));
    for (Entity e : marked<chatwin::Toast>()) EXPECT_TRUE(hidden(e));
    // The placeholder follows the empty, unfocused line at once.
    const Entity hint = marked<chatwin::Placeholder>().at(0);
    EXPECT_FALSE(hidden(hint));
    EXPECT_EQ(get<engine::ui::Text>(hint).text, "Message General");
    w().resource_mut<ui::Fields>()->focus = ui::FieldKey{"chat_win", "line"};
    frame();
    EXPECT_TRUE(hidden(hint)) << "hidden while the line has the keyboard";
    // The upright layout redraws the sheet at the same place.
    w().resource_mut<hud::Display>()->upright = true;
    frame();
    EXPECT_TRUE(logs.has(SHEET_FRAME_DRAWN, 2));
    EXPECT_FALSE(logs.has(FRAME_DRAWN)) << "never the desktop frame";
}

TEST_F(Phone, FindRowLineEndAndPlainEmoji) {
    chatwin::show(w().resource_mut<ui::Panes>().bypass_change_detection(), std::nullopt, true);
    frame();
    chat().search_open = true;
    frame();
    for (Entity e : marked<chatwin::SearchPart>())
        EXPECT_EQ(hidden(e), false) << "open, with its hint while nothing is typed";
    EXPECT_EQ(get<engine::ui::Text>(marked<chatwin::FindHint>().at(0)).text, "Search All");
    chat().search_all = true;
    frame();
    EXPECT_EQ(get<engine::ui::Text>(marked<chatwin::FindScope>().at(0)).text, "Every channel");
    EXPECT_EQ(get<engine::ui::Text>(marked<chatwin::FindHint>().at(0)).text, "Search every channel");

    // A smile typed into the line becomes ":)"; a long line shows its end.
    w().resource_mut<ui::Fields>()->set("chat_win", "line", "hi \xF0\x9F\x99\x82");
    frame();
    EXPECT_EQ(w().resource<ui::Fields>().get("chat_win", "line"), "hi :)");
    EXPECT_EQ(chat().line_bytes, 5u);
    const Entity field = marked<chatwin::LineField>().at(0);
    EXPECT_EQ(get<engine::ui::Node>(field).justify_content, engine::ui::JustifyContent::Start);
    w().resource_mut<ui::Fields>()->set("chat_win", "line", std::string(59, 'w'));
    frame();
    EXPECT_EQ(get<engine::ui::Node>(field).justify_content, engine::ui::JustifyContent::End);
    for (Entity child : get<engine::ecs::Children>(field))
        if (auto* layout = w().try_get<engine::ui::TextLayout>(child)) {
            EXPECT_EQ(layout->linebreak, engine::ui::LineBreak::NoWrap);
        }
}

}  // namespace
}  // namespace chatwin_test
