// Message boxes: the size of a box by its lines, the buttons of each kind of box, answers by
// click, Enter and Escape with the asker's id and question code, withdrawing, and the keyboard
// held while a box waits.
#include "toolkit.hpp"

#include "vocab/windows/on_top.hpp"
#include "windows/plugin.hpp"
#include "tests/ui/logged.hpp"
#include "ui/stacking.hpp"

namespace toolkit_test {
namespace {

struct Answers {
    std::vector<ui::Answer> got;
};
void read_answers(engine::ecs::MessageReader<ui::Answer> r, engine::ecs::ResMut<Answers> a) {
    for (const ui::Answer& m : r.read()) a->got.push_back(m);
}

// The boxes among the game windows, added before the toolkit as the client adds them: a
// click reaches the windows' own click step before the box's buttons in the same frame.
class Boxes : public Toolkit {
protected:
    void plugins_before_hud() override { app.add_plugins(windows::WindowsPlugin{}); }
    void SetUp() override {
        Toolkit::SetUp();
        app.init_resource<Answers>();
        app.add_systems(engine::app::Update, read_answers);
        frame();
    }
    engine::ecs::Mut<ui::Asks> asks() { return w().resource_mut<ui::Asks>(); }
    std::vector<ui::Answer>& answers() { return w().resource<Answers>().got; }
    // The box's answering buttons: (x, y, yes) of each.
    std::vector<std::tuple<float, float, bool>> buttons() {
        std::vector<std::tuple<float, float, bool>> out;
        for (auto [e, b, v] : w().query<Entity, const ui::AskButton, const hud::Virt>()) out.emplace_back(v.left, v.top, b.yes);
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(Boxes, HeightGrowsByFifteenForEachMiddlePiece) {
    EXPECT_EQ(ui::box_size(1).height, 117);
    EXPECT_EQ(ui::box_size(2).height, 117);
    EXPECT_EQ(ui::box_size(3).height, 132);
    EXPECT_EQ(ui::box_size(3).middles, 1);
    EXPECT_EQ(ui::box_size(10).middles, 9);
}

TEST_F(Boxes, YesNoBoxAnswersItsAskerWithEnterAndEscape) {
    asks()->ask("trade", 7, "Trade with Ash?");
    asks()->ask("party", 3, "Join the party of Ash?");
    frame();
    EXPECT_EQ(buttons(), (std::vector<std::tuple<float, float, bool>>{{235, 167, true}, {350, 167, false}}));
    for (Entity e : nodes_of("msgbox")) EXPECT_TRUE(w().has<windows::OnTop>(e));
    EXPECT_TRUE(w().resource<hud::Typing>().held) << "the UI holds the keyboard while a box waits";

    named(input::NamedKey::Escape, input::KeyCode::Escape);
    frame();
    ASSERT_EQ(answers().size(), 1u);
    EXPECT_EQ(answers()[0].id, "trade");
    EXPECT_EQ(answers()[0].code, 7u);
    EXPECT_FALSE(answers()[0].yes);
    EXPECT_FALSE(w().resource<input::ButtonInput<input::KeyCode>>().just_pressed(input::KeyCode::Escape))
        << "the game does not see the answering key";

    named(input::NamedKey::Enter, input::KeyCode::Enter);
    frame();
    ASSERT_EQ(answers().size(), 2u);
    EXPECT_EQ(answers()[1].id, "party");
    EXPECT_TRUE(answers()[1].yes);
    frame();
    EXPECT_TRUE(nodes_of("msgbox").empty());
    EXPECT_FALSE(w().resource<hud::Typing>().held);
}

TEST_F(Boxes, TwoEntersInOneFrameAnswerTwoBoxes) {
    asks()->ask("a", 1, "one");
    asks()->ask("b", 2, "two");
    asks()->ask("c", 3, "three");
    named(input::NamedKey::Enter, input::KeyCode::Enter);
    named(input::NamedKey::Enter, input::KeyCode::Enter);
    frame();
    ASSERT_EQ(answers().size(), 2u);
    EXPECT_EQ(w().resource<ui::Asks>().queue.front().asker, "c");
}

TEST_F(Boxes, ClickOnYesAnswersAndSwallowsThePress) {
    asks()->ask("trade", 7, "Trade with Ash?");
    frame();
    pointer_at({250, 180});  // the yes picture at (235, 167)
    mouse(input::ButtonState::Pressed);
    frame();
    ASSERT_EQ(answers().size(), 1u);
    EXPECT_TRUE(answers()[0].yes);
    EXPECT_TRUE(w().resource<ui::Asks>().swallow);
    mouse(input::ButtonState::Released);
    frame(2);
    EXPECT_FALSE(w().resource<ui::Asks>().swallow) << "cleared once the button is up";
}

// A server repeating a frame that asks or tells: a box like one already waiting is not queued
// again, each kind keeps a few waiting (its first drop said once), other kinds still queue,
// and a few presses of Enter clear the pile.
TEST_F(Boxes, ServerDrivenBoxesCannotPileUp) {
    support::LogCapture log;
    for (int i = 0; i < 8000; ++i) asks()->tell("Your friend list is full.");
    for (int i = 0; i < 50; ++i) asks()->ask("guild_join", std::uint32_t(i), "Join the guild of P" + std::to_string(i) + "?");
    for (int i = 0; i < 50; ++i) asks()->tell("Mix result " + std::to_string(i));
    asks()->ask("trade", 1, "Trade with Ash?");
    const auto& queue = w().resource<ui::Asks>().queue;
    EXPECT_EQ(queue.size(), 2 * ui::MAX_WAITING + 1);
    EXPECT_EQ(std::ranges::count(queue, std::string_view("guild_join"), &ui::Ask::asker), std::ptrdiff_t(ui::MAX_WAITING));
    EXPECT_EQ(queue.back().asker, "trade");
    EXPECT_EQ(log.count(logged::ui::BOXES_WAIT, "guild_join"), 1);
    EXPECT_EQ(log.count(logged::ui::BOXES_WAIT_DROPPED, "notices", "\"Mix result 4\""), 1);
    for (std::size_t i = 0; i < queue.size() + 1; ++i) named(input::NamedKey::Enter, input::KeyCode::Enter);
    frame();
    EXPECT_TRUE(w().resource<ui::Asks>().queue.empty());
    asks()->ask("guild_join", 99, "Join?");
    EXPECT_EQ(w().resource<ui::Asks>().queue.size(), 1u) << "room again once answered";
}

TEST_F(Boxes, TellHasOneOkButtonWhoseAnswerGoesNowhere) {
    asks()->tell("Connection lost.\nTry again later, please, when the server is back.");
    frame();
    EXPECT_EQ(buttons(), (std::vector<std::tuple<float, float, bool>>{{293, 167 + 15, true}}));
    click({300, 190});
    EXPECT_TRUE(answers().empty());
    EXPECT_TRUE(w().resource<ui::Asks>().queue.empty());
}

TEST_F(Boxes, LabelledButtons) {
    asks()->notice("event", "The gate opens in 5 minutes.", "Enter");
    frame();
    EXPECT_EQ(buttons(), (std::vector<std::tuple<float, float, bool>>{{267, 167, true}}));
    asks()->queue.clear();
    asks()->choose("duel", "Fight Ash?", "Fight", "Flee");
    frame();
    EXPECT_EQ(buttons(), (std::vector<std::tuple<float, float, bool>>{{213, 167, true}, {319, 167, false}}));
    std::vector<std::string> labels;
    for (auto [t, child] : w().query<const eui::Text, const engine::ecs::ChildOf>()) labels.push_back(t.text);
    std::sort(labels.begin(), labels.end());
    EXPECT_EQ(labels, (std::vector<std::string>{"Fight", "Flee"}));
}

TEST_F(Boxes, DimmedYesCannotBePressedButEnterStillAnswersYes) {
    ui::Ask a{"Not enough zen.", ui::Styles{{{engine::render::Color::linear(1, 0, 0), true}}, 120, true}, "shop",
              std::nullopt, std::nullopt, 4, true};
    asks()->queue.push_back(a);
    frame();
    EXPECT_EQ(buttons(), (std::vector<std::tuple<float, float, bool>>{{350, 187, false}}));
    bool bold_red = false;
    for (auto [t, font, colour] : w().query<const eui::Text, const eui::TextFont, const eui::TextColor>())
        if (t.text == "Not enough zen.") bold_red = font.font == w().resource<hud::BoldFont>().font && colour.color.g == 0;
    EXPECT_TRUE(bold_red);
    named(input::NamedKey::Enter, input::KeyCode::Enter);
    frame();
    ASSERT_EQ(answers().size(), 1u);
    EXPECT_TRUE(answers()[0].yes);
}

// Another player's request takes no Enter, and Escape declines it only while nothing is typed
// into: at each moment the keys go where they belong.
TEST_F(Boxes, AnInvitationTakesNoEnterAndEscapeOnlyWhileNothingIsTyped) {
    asks()->invite("party", 1, "Rosk invites you");
    frame();
    named(input::NamedKey::Enter, input::KeyCode::Enter);
    frame();
    EXPECT_TRUE(answers().empty()) << "Enter stays the chat line's";
    w().resource_mut<hud::Typing>()->chat = true;
    named(input::NamedKey::Escape, input::KeyCode::Escape);
    frame();
    EXPECT_TRUE(answers().empty()) << "Escape ends the typing, not the request";
    w().resource_mut<hud::Typing>()->chat = false;
    named(input::NamedKey::Escape, input::KeyCode::Escape);
    frame();
    ASSERT_EQ(answers().size(), 1u);
    EXPECT_EQ(answers()[0].id, "party");
    EXPECT_FALSE(answers()[0].yes);
    EXPECT_FALSE(w().resource<input::ButtonInput<input::KeyCode>>().just_pressed(input::KeyCode::Escape))
        << "the game does not see the Escape that declined";
}

TEST_F(Boxes, WithdrawShowsTheNextAskersBoxWithoutAnswering) {
    asks()->ask("trade", 1, "first");
    asks()->ask("party", 2, "second");
    asks()->ask("trade", 3, "third");
    frame();
    asks()->withdraw("trade");
    frame();
    EXPECT_TRUE(answers().empty());
    ASSERT_EQ(w().resource<ui::Asks>().queue.size(), 1u);
    bool shows_second = false;
    for (auto [e, t] : w().query<Entity, const eui::Text>()) shows_second = shows_second || t.text == "second";
    EXPECT_TRUE(shows_second);
}

// A box that arrives while a duel's result is up stands below it (else above it), so that
// neither hides the other; other windows do not move it.
TEST(ClearTop, TheBoxKeepsClearOfAnOpenDuelResult) {
    const struct {
        const char* what;
        std::vector<ui::Pane> open;
        float height, want;
    } cases[] = {
        {"nothing open", {}, 117, 100},
        {"the bag beside it", {{"inventory", {450, 0, 640, 429}}}, 117, 100},
        {"the duel result", {{"duel_result", {205, 70, 435, 292}}}, 117, 296},
        {"a result low down: above it", {{"duel_result", {205, 200, 435, 422}}}, 117, 79},
        {"a box too tall for either side", {{"duel_result", {205, 70, 435, 292}}}, 200, 100},
    };
    for (const auto& c : cases) {
        ui::Panes panes;
        panes.entries = c.open;
        EXPECT_EQ(ui::clear_top(panes, 100, c.height), c.want) << c.what;
    }
}

TEST_F(Boxes, TheShownBoxMovesBelowADuelResultThatOpensUnderIt) {
    asks()->invite("party", 1, "Rosk invites you");
    frame();
    const auto tops = [&] {
        std::vector<float> out;
        for (auto [b, v] : w().query<const ui::AskButton, const hud::Virt>()) {
            (void)b;
            out.push_back(v.top);
        }
        return out;
    };
    ASSERT_FALSE(tops().empty());
    EXPECT_EQ(tops().front(), 100 + 117 - 50);
    w().resource_mut<ui::Panes>()->open("duel_result", ui::Box{205, 70, 230, 222});
    frame();
    ASSERT_FALSE(tops().empty());
    EXPECT_EQ(tops().front(), 296 + 117 - 50) << "the box moved below the result";
}

}  // namespace
}  // namespace toolkit_test
