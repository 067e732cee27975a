// The item help window's system in the toolkit's app: it appears when the kind and the pane
// are there, is rebuilt only when the kind or the screen's scale changes, goes when either
// goes (with one log line), and closes the pane at once for a kind without a window.
#include "item_help/window.hpp"

#include <gtest/gtest.h>

#include "engine/ecs/hierarchy.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/text.hpp"
#include "help_fixture.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/item_help/logged.hpp"
#include "tests/ui/toolkit.hpp"
#include "ui/veil.hpp"
#include "vocab/login/screen.hpp"

namespace {

using namespace logged::item_help;

using engine::ecs::Entity;
using tooltip::ITEM_HELP;
namespace eui = engine::ui;

// Runs the real window system in the toolkit's app under the same Playing condition. The tests
// change only the kind, the pane, the screen state or the window size, step frames, and then look
// at the entities left behind.
class HelpWindow : public toolkit_test::Toolkit {
protected:
    void SetUp() override {
        Toolkit::SetUp();
        // Has to come before anything asks for a text, since the table stays as it was first read.
        help_test::write_help_texts(data.path());
        app.init_resource<tooltip::ItemHelp>();
        app.add_systems(engine::app::Update, engine::ecs::systems(tooltip::item_help_window)
                                                 .run_if(engine::app::in_state(login::Screen::Playing)));
        frame();
    }
    // What the chat's item help command does.
    void ask(std::uint8_t group, std::uint16_t index) {
        // Kind and pane are both set before the frame, so the system meets them together; one
        // frame is enough for the window to appear or be refused.
        w().resource_mut<tooltip::ItemHelp>()->kind = tooltip::ItemKind{group, index};
        w().resource_mut<ui::Panes>()->open(ITEM_HELP, glm::vec2(0), glm::vec2(0));
        frame();
    }
    std::vector<Entity> nodes() { return nodes_of(ITEM_HELP); }
    // The box: the window's node without a parent and without a text.
    std::optional<Entity> box() {
        // Rows drop out by their parent and text cells by their text. The entity also serves as
        // the window's identity: a different one from a later call means that the window was
        // rebuilt.
        for (Entity e : nodes())
            if (!w().try_get<engine::ecs::ChildOf>(e) && !w().try_get<eui::Text>(e)) return e;
        return std::nullopt;
    }
};

TEST_F(HelpWindow, ShowsTheKindsTable) {
    ask(0, 0);
    const auto b = box();
    ASSERT_TRUE(b);
    // The table's half width of 90 gives 2 x 90 + 4 = 184.
    EXPECT_EQ(get<eui::Node>(*b).width, eui::Val::px(184)) << "at scale 1";
    EXPECT_EQ(get<eui::Node>(*b).top, eui::Val::px(1));
    // Its painted depths; on the top camera the stacking lifts it above every window.
    EXPECT_EQ(get<ui::Stacked>(*b).depth, 57);
    EXPECT_GT(get<eui::GlobalZIndex>(*b).value, ui::STACK_STEP);
    EXPECT_EQ(get<eui::BackgroundColor>(*b).color, ui::veil(0.8f)) << "black as dark on screen as alpha 0.8";
    EXPECT_TRUE(w().try_get<windows::OnTop>(*b));
    EXPECT_EQ(w().get<engine::ecs::Children>(*b).size(), 24u) << "one row per line";
    std::size_t cells = 0;
    for (Entity e : nodes()) {
        // Only the table's cells carry a Virt; the box and its rows are skipped. The cells lie one
        // depth above the box, 58 over 57, so that its dark ground does not cover them.
        if (!w().try_get<hud::Virt>(e)) continue;
        ++cells;
        EXPECT_EQ(get<ui::Stacked>(e).depth, 58);
        EXPECT_FLOAT_EQ(get<hud::Virt>(e).width(), 60);
    }
    // Four headers and 16 rows of six cells, as in the Kris's table.
    EXPECT_EQ(cells, 100u);
    for (Entity row : w().get<engine::ecs::Children>(*b)) EXPECT_TRUE(w().try_get<ui::Part>(row)) << "rows are the window's too";
}

TEST_F(HelpWindow, RebuildsOnlyWhenTheKindOrTheScaleChanges) {
    ask(0, 0);
    const auto first = box();
    // This writes an equal kind into the resource again, so a system that rebuilt on every write,
    // without comparing values, would give a new box here.
    ask(0, 0);
    EXPECT_EQ(box(), first) << "the same kind again rebuilds nothing";
    frame(3);
    EXPECT_EQ(box(), first);
    ask(5, 0);
    const auto staff = box();
    ASSERT_TRUE(staff);
    EXPECT_NE(staff, first);
    // The old box must be despawned, or two tables would lie on top of each other.
    EXPECT_FALSE(w().alive(*first));
    // Twice 640 x 480 in both directions, which makes the scale 2; the staff's box then measures
    // 416 pixels.
    w().get_mut<engine::window::Window>(window)->resolution = engine::window::WindowResolution::logical(1280, 960);
    frame();
    ASSERT_TRUE(box());
    EXPECT_NE(box(), staff) << "a new scale rebuilds the window";
    EXPECT_EQ(get<eui::Node>(*box()).width, eui::Val::px(2 * 208)) << "the staff's 208 at scale 2";
}

// Pane and kind are each needed, so each is taken away in turn while the other stays.
TEST_F(HelpWindow, GoesWithThePaneOrTheKind) {
    ask(0, 0);
    w().resource_mut<ui::Panes>()->close(ITEM_HELP);
    frame();
    EXPECT_TRUE(nodes().empty());
    frame(3);
    // The kind and the scale are the same as before the close. The window must still come back, so
    // what was last built may not count as shown once it is gone.
    ask(0, 0);
    EXPECT_FALSE(nodes().empty());
    w().resource_mut<tooltip::ItemHelp>()->kind.reset();
    frame();
    EXPECT_TRUE(nodes().empty()) << "an empty item help with the pane still open";
}

TEST_F(HelpWindow, AKindWithoutAWindowClosesThePane) {
    // Must exist before ask(), whose frame writes the line.
    support::LogCapture logs;
    ask(13, 4);
    EXPECT_FALSE(w().resource<ui::Panes>().is_open(ITEM_HELP));
    EXPECT_TRUE(nodes().empty());
    EXPECT_TRUE(logs.has(NO_WINDOW, "13/4"));
    EXPECT_EQ(w().resource<tooltip::ItemHelp>().kind, (tooltip::ItemKind{13, 4})) << "the kind stays";
    // The kind is still set in these frames, so the count below shows that the refusal is logged
    // once and not per frame.
    frame(2);
    EXPECT_EQ(logs.count(NO_WINDOW), 1);
}

TEST_F(HelpWindow, OnlyWhilePlaying) {
    ask(0, 0);
    EXPECT_FALSE(nodes().empty());
    w().resource_mut<engine::app::NextState<login::Screen>>()->set(login::Screen::Login);
    // The new state is only requested above and takes effect while frames run, so the test steps
    // two before looking.
    frame(2);
    EXPECT_TRUE(nodes().empty()) << "the toolkit clears every window on leaving the game";
    // Kind and pane are set again by hand because leaving the game cleared the window. With both
    // conditions met, the Playing condition on the system is what keeps the window away.
    w().resource_mut<tooltip::ItemHelp>()->kind = tooltip::ItemKind{0, 0};
    w().resource_mut<ui::Panes>()->open(ITEM_HELP, glm::vec2(0), glm::vec2(0));
    frame(2);
    EXPECT_TRUE(nodes().empty()) << "nothing is drawn outside the game";
}

}  // namespace
