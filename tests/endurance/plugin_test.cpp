// The warning's picture nodes in a headless app with a 640 x 480 window: a worn item at or
// below half shows its piece at the right edge with its tint, a repaired one hides it again,
// leaving the playing screen hides them all; pointing at a piece shows the item's tooltip and
// names the durability guide to the wiki look-up.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "endurance/endurance.hpp"
#include "tests/endurance/logged.hpp"
#include "endurance/plugin.hpp"
#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/app/state.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/transform.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "items/item_info/info.hpp"
#include "support/sandbox/log_capture.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/wiki/under.hpp"
#include "vocab/windows/windows.hpp"

namespace {

using namespace logged::endurance;

using engine::render::Visibility;

// Each test changes plain resources (the inventory, the next login state, the open windows) or the
// window's cursor, runs a frame, and then reads the outcome back from the entities the plug-in
// made. The helpers find those entities by their marker components. Nothing is visible in the
// entities until an update has run, so every change needs one before it is checked. The window
// entity is kept because the pointer is set on it.
struct Pieces : ::testing::Test {
    engine::App app;
    void SetUp() override {
        app.add_plugins(engine::app::HeadlessPlugins());
        app.init_state<login::Screen>();
        app.init_resource<inventory::Inventory>();
        app.add_plugins(endurance::EndurancePlugin{});
        engine::window::Window win;
        // A logical size of 640 x 480 fixes the right edge the expected rectangles are measured
        // from.
        win.resolution = engine::window::WindowResolution::logical(640, 480);
        window = app.world().spawn(std::move(win), engine::window::PrimaryWindow{});
        app.update();
    }
    // Only stores the position; the tooltip and the wiki entry follow at the next update. An empty
    // value means that the pointer is not over the window.
    void pointer_at(std::optional<glm::vec2> p) { app.world().get_mut<engine::window::Window>(window)->physical_cursor = p; }
    bool tip_shown() {
        // Returns from the first match, so the lines after the loop are reached only when no box
        // exists at all. A hidden box is a plain false, a missing one a test failure.
        for (auto vis : app.world().query<const Visibility, engine::ecs::With<endurance::Tip>>()) return vis == Visibility::Visible;
        ADD_FAILURE() << "no tooltip box";
        return false;
    }
    // Reads the text whether or not the box is visible; a test that cares about that asks
    // tip_shown as well.
    std::pair<std::string, engine::render::Color> tip_text() {
        for (auto [t, c] : app.world().query<const engine::ui::Text, const engine::ui::TextColor, engine::ecs::With<endurance::TipText>>())
            return {t.text, c.color};
        ADD_FAILURE() << "no tooltip text";
        return {};
    }
    // Null while nothing is named under this key. The pointer leads into the resource, so look it
    // up again after each update.
    const wiki::Entry* wiki_entry() { return app.world().resource<wiki::Under>().try_get("endurance"); }
    engine::ecs::Entity window;
    // Runs the frame itself: the state transition comes before Update, so the new screen already
    // holds for that frame's systems.
    void to(login::Screen s) {
        app.world().resource_mut<engine::app::NextState<login::Screen>>()->set(s);
        app.update();
    }
    // (visible, rectangle) of piece i
    std::pair<bool, hud::Virt> piece(std::uint8_t i) {
        for (auto [p, v, vis] : app.world().query<const endurance::Piece, const hud::Virt, const Visibility>())
            if (p.index == i) return {vis == Visibility::Visible, v};
        // The default result says "hidden", which would satisfy an EXPECT_FALSE; the recorded
        // failure keeps a missing piece from passing as a hidden one.
        ADD_FAILURE() << "no piece " << int(i);
        return {};
    }
    float tint_alpha(std::uint8_t i, std::uint8_t kind) {
        for (auto [t, bg] : app.world().query<const endurance::PieceTint, const engine::ui::BackgroundColor>())
            if (t.piece == i && t.kind == kind) return bg.color.a;
        // No real alpha is negative, so a missing tint node fails the comparisons with 0 as well
        // as those with a positive value.
        return -1;
    }
};

TEST_F(Pieces, FollowWornGear) {
    items::Item sword;
    sword.group = 0;
    sword.number = 0;
    sword.durability = 0;
    app.world().resource_mut<inventory::Inventory>()->items[0] = sword;
    to(login::Screen::Playing);
    app.update();
    auto [shown, at] = piece(0);
    EXPECT_TRUE(shown);
    // 640 - 25 = 615 is the left side; the picture is 23 wide and high, which gives 638 and 163.
    EXPECT_EQ(at, (hud::Virt{615, 140, 638, 163}));
    // A worn-out item's tint is 0x80FF0000, whose alpha byte 0x80 is 128 of 255.
    EXPECT_NEAR(tint_alpha(0, 0), 128 / 255.0f, 1e-3);
    // Kind 0 tints the whole picture; the left-half tint, kind 1, must stay fully transparent for
    // a weapon.
    EXPECT_EQ(tint_alpha(0, 1), 0);
    EXPECT_FALSE(piece(1).first);

    app.world().resource_mut<inventory::Inventory>()->items[0].durability = endurance::max_of(sword);
    app.update();
    EXPECT_FALSE(piece(0).first);

    app.world().resource_mut<inventory::Inventory>()->items[0].durability = 0;
    app.update();
    EXPECT_TRUE(piece(0).first);
    // The item is still at durability 0, so only the change of screen can hide the picture.
    to(login::Screen::Select);
    EXPECT_FALSE(piece(0).first);
}

// The pictures stand left of the windows docked at the right, and an open trade hides them.
TEST_F(Pieces, StandLeftOfTheDockedWindowsAndHideInATrade) {
    items::Item sword;
    sword.durability = 0;
    app.world().resource_mut<inventory::Inventory>()->items[0] = sword;
    windows::Open open;
    open.inventory = true;
    const std::optional<float> left = open.left_edge();
    ASSERT_TRUE(left);
    // Without an edge inside the window the position check below could not tell a docked window
    // from none.
    ASSERT_LT(*left, 640.0f);
    app.insert_resource(std::move(open));
    to(login::Screen::Playing);
    app.update();
    // The same distance of 25 as with no window open, now measured from the window's left edge
    // instead of 640.
    EXPECT_EQ(piece(0).second.left, *left - 25);
    windows::Shop trade;
    trade.name = "trade";
    // The inventory window stays open, so the trade alone accounts for the hiding.
    app.world().resource_mut<windows::Open>()->shop = trade;
    app.update();
    EXPECT_FALSE(piece(0).first) << "a trade is open";
    app.world().resource_mut<windows::Open>()->shop.reset();
    app.update();
    EXPECT_TRUE(piece(0).first);
}

TEST_F(Pieces, PointingAtAPictureShowsTheItemAndNamesTheGuide) {
    items::Item sword;
    sword.group = 0;
    sword.number = 0;
    const std::uint16_t m = endurance::max_of(sword);
    // Integer division rounds down: a full value of 22 would give 5, about 23 %, which lies in the
    // band above 20 % and up to 30 %.
    sword.durability = std::uint8_t(m / 4);  // at or below 30 %: orange text
    app.world().resource_mut<inventory::Inventory>()->items[0] = sword;
    to(login::Screen::Playing);
    const std::string want = fmt::format("{} ({}/{})", item_info::info(0, 0)->name, m / 4, m);

    // Starts before the pointer arrives, so the first hover's line is among those counted.
    support::LogCapture log;
    pointer_at(glm::vec2{620, 150});  // over the picture at (615, 140)
    // Two frames with the pointer at rest: the second must not log the tooltip again.
    app.update();
    app.update();
    EXPECT_TRUE(tip_shown());
    const auto [text, colour] = tip_text();
    EXPECT_EQ(text, want);
    EXPECT_EQ(colour, engine::render::Color::srgb(1, 168 / 255.0f, 0));
    EXPECT_EQ(log.count(TOOLTIP, want), 1) << "logged once while the slot stays";
    const wiki::Entry* entry = wiki_entry();
    ASSERT_TRUE(entry);
    EXPECT_EQ(*entry, (wiki::Entry{{wiki::Thing::Guide{"guide-durability-and-repair.html#worn-gear-gets-weaker"}},
                                   "Worn gear",
                                   {615, 140, 638, 163}}));

    // The tooltip's area ends just short of 638 and 163 while the wiki's square includes them, so
    // here the guide stays named with no tooltip shown.
    pointer_at(glm::vec2{638, 163});  // the square's far corner: the wiki's, not the tooltip's
    app.update();
    EXPECT_FALSE(tip_shown());
    EXPECT_TRUE(wiki_entry());

    pointer_at(std::nullopt);
    app.update();
    EXPECT_FALSE(tip_shown());
    EXPECT_FALSE(wiki_entry());

    pointer_at(glm::vec2{620, 150});
    app.update();
    EXPECT_TRUE(tip_shown());
    // The capture keeps the earlier line, so the total is two.
    EXPECT_EQ(log.count(TOOLTIP, want), 2) << "a new hover logs again";
    // The pointer still rests on the picture; leaving the playing screen must clear both by
    // itself.
    to(login::Screen::Select);
    EXPECT_FALSE(tip_shown());
    EXPECT_FALSE(wiki_entry());
}

TEST_F(Pieces, TextColourFollowsTheWear) {
    items::Item sword;
    sword.group = 0;
    sword.number = 0;
    const std::uint16_t m = endurance::max_of(sword);
    // Above 10, a single point is less than a tenth of the full value and so lies well inside the
    // lowest band that is not empty.
    ASSERT_GT(m, 10);
    struct Row { std::uint8_t d; float green; };
    // With a full value of 20 the rows would be 10, 5, 1 and 0 points: 50, 25, 5 and 0 %, one for
    // each colour.
    const Row rows[] = {{std::uint8_t(m / 2), 1}, {std::uint8_t(m / 4), 168 / 255.0f}, {1, 83 / 255.0f}, {0, 0}};
    to(login::Screen::Playing);
    pointer_at(glm::vec2{620, 150});
    // The pointer never moves, so the colour has to change within one hover and not only when a
    // hover begins.
    for (const Row& r : rows) {
        sword.durability = r.d;
        app.world().resource_mut<inventory::Inventory>()->items[0] = sword;
        app.update();
        EXPECT_EQ(tip_text().second, engine::render::Color::srgb(1, r.green, 0)) << int(r.d);
    }
}

}  // namespace
