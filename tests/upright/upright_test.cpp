// The upright layout and chat view on a touch build: the game strip's camera and the world's
// share beside the split column (pure parts), the chat-layout questions of the options record,
// and the plug-in's systems turning the layout on and off as the chat opens, the window turns
// and the player leaves the world.
#include <gtest/gtest.h>

#include "engine/app/app.hpp"
#include "engine/render/plugin.hpp"
#include "engine/render/transform.hpp"
#include "engine/ui/node.hpp"
#include "vocab/hud/layout.hpp"
#include "menu/menu.hpp"
#include "support/screen/screen.hpp"
#include "ui/panes.hpp"
#include "upright/plugin.hpp"

namespace upright {
namespace {

using engine::ecs::Entity;
using engine::render::Viewport;

class Pure : public support::ScreenState {};

TEST_F(Pure, PhoneStripAtTheTopOfAnUprightWindow) {
    const Strip s = strip({1170, 2532}, {1170, 2532}, PHONE_STRIP);
    // The strip spans the window's width, and its height is nine sixteenths of that: 1170 x 9 / 16
    // = 658.1, cut to 658 whole pixels.
    EXPECT_EQ(s.viewport, (Viewport{{0, 0}, {1170, 658}, 0, 1}));
    EXPECT_EQ(s.sub_view.full_size, glm::vec2(1170, 658));
    // The view is shifted by 8 % of the strip's height: 658 x 0.08 = 52.64.
    EXPECT_NEAR(s.sub_view.offset.y, -52.64f, 1e-3);
}

// The third argument is the width of the split column and the last the height of the keyboard,
// both in window units. The result is in pixels of the image drawn into: for one 768 wide, 834 /
// 1024 x 768 = 625.5, which becomes 626.
TEST_F(Pure, WorldBesideTheSplitColumnAndAboveTheKeyboard) {
    const engine::window::Window w = window(1024, 768);
    const glm::uvec2 full{1024, 768};
    // Nothing takes room from the world, so there is no viewport at all and the camera keeps the
    // whole target.
    EXPECT_EQ(world_view(w, full, 0, 0, false, 0), std::nullopt);
    EXPECT_EQ(world_view(w, full, 190, 0, false, 0), (Viewport{{0, 0}, {834, 768}, 0, 1}));
    // The column would leave 124 of 1024. The lower bound steps in: 0.3 x 1024 = 307.2, cut to
    // 307.
    EXPECT_EQ(world_view(w, full, 900, 0, false, 0)->physical_size.x, 307u);  // never below 0.3
    // The width loses the column and the further 20, 1024 - 190 - 20 = 814, and the height loses
    // the keyboard, 768 - 268 = 500.
    EXPECT_EQ(world_view(w, full, 190, 20, true, 268), (Viewport{{0, 0}, {814, 500}, 0, 1}));
    // Drawn into a 75 % image that is enlarged to the window: the same share of the image, or
    // the world would reach under the column.
    EXPECT_EQ(world_view(w, {768, 576}, 190, 0, false, 0), (Viewport{{0, 0}, {626, 576}, 0, 1}));
}

TEST_F(Pure, TheBackdropCoversWhatTheWorldLeaves) {
    struct Row {
        std::optional<Viewport> view;
        glm::uvec2 target;
        Uncovered want;
    };
    // The result gives the shares of the target at which the bare area begins on the right and at
    // the bottom; 1 means nothing is bare. A world 544 wide on 844 leaves the part right of 0.645
    // to the backdrop. A view larger than the target is cut to 1, and a target of size 0 also
    // gives 1, so no division by zero takes place.
    const Row rows[] = {
        {std::nullopt, {844, 390}, {1, 1}},
        {Viewport{{0, 0}, {544, 390}, 0, 1}, {844, 390}, {544.0f / 844, 1}},
        {Viewport{{0, 0}, {408, 292}, 0, 1}, {633, 292}, {408.0f / 633, 1}},
        {Viewport{{0, 0}, {1170, 658}, 0, 1}, {1170, 2532}, {1, 658.0f / 2532}},  // the upright strip
        {Viewport{{0, 0}, {2000, 900}, 0, 1}, {1024, 768}, {1, 1}},              // cut to the target
        {Viewport{{0, 0}, {544, 390}, 0, 1}, {0, 0}, {1, 1}},                    // not measured yet
    };
    for (const Row& r : rows) {
        const Uncovered u = uncovered(r.view, r.target);
        EXPECT_NEAR(u.right_from, r.want.right_from, 1e-6);
        EXPECT_NEAR(u.bottom_from, r.want.bottom_from, 1e-6);
    }
}

TEST_F(Pure, ChatQuestionsOfTheOptions) {
    menu::Menu m;
    // In logical units the phone is 390 x 844 and the tablet 834 x 1194. The scale factors matter,
    // since the plain pixel widths are far closer together.
    const engine::window::Window phone = window(1170, 2532, 3), tablet = window(1668, 2388, 2);
    EXPECT_FALSE(menu::chat_view(m, phone, display)) << "not a touch build";
    touch_build(true);
    // A fresh menu has no chosen layout yet, and a touch build then uses the chat view on both
    // devices.
    EXPECT_TRUE(menu::chat_view(m, phone, display));
    EXPECT_FALSE(menu::tablet_chat(m, phone, display));
    EXPECT_TRUE(menu::tablet_chat(m, tablet, display));
    m.set_chat_layout(0);  // panel
    EXPECT_FALSE(menu::chat_view(m, phone, display));
    EXPECT_FALSE(menu::chat_view(m, tablet, display));
    m.set_chat_layout(3);  // upright
    EXPECT_TRUE(menu::chat_view(m, phone, display));
    m.set_chat_layout(1);  // split: phones keep the chat as a panel
    EXPECT_FALSE(menu::chat_view(m, phone, display));
    EXPECT_TRUE(menu::chat_view(m, tablet, display));
    // The list keeps what fits a byte: 300 is too large, -1 is negative, and "v4" and "x" are no
    // numbers. A plus sign is accepted, and 255 is the largest value that passes.
    EXPECT_EQ(menu::audio_fields("v4 1 +2 300 -1 x 255"), (std::vector<std::uint8_t>{1, 2, 255}));
}

struct Requests {
    int chat = 0;
};
// Adds one for each Chat request and nothing for other messages, as the test of the kind counts as
// 1 or 0.
void count_requests(engine::ecs::MessageReader<social::Social> r, engine::ecs::ResMut<Requests> q) {
    for (const social::Social& s : r.read()) q->chat += s.is<social::Social::Chat>();
}

// An app with the plug-in on a touch build, the player in the world, and an upright phone window
// of 390 x 844 logical units. The first frame has already run when a test begins.
class ChatView : public support::ScreenState {
protected:
    void SetUp() override {
        ScreenState::SetUp();
        touch_build(true);
        app.add_plugins(engine::render::HeadlessPlugins());
        app.insert_state(login::Screen::Playing);
        app.insert_resource(menu::Menu{});
        app.init_resource<ui::Panes>();
        app.add_message<social::Social>();
        app.init_resource<Requests>();
        // Counting in Last picks up requests written earlier in the same frame.
        app.add_systems(engine::app::Last, count_requests);
        put(app);
        app.add_plugins(UprightPlugin{});
        win = w().spawn(window(1170, 2532, 3), engine::window::PrimaryWindow{});
        camera = w().spawn(engine::render::Camera{}, player::OrbitCam{}, engine::render::Transform{},
                           engine::render::GlobalTransform{});
        app.update();
    }
    engine::ecs::World& w() { return app.world(); }
    const hud::Display& shown() { return w().resource<hud::Display>(); }
    const engine::window::Window& the_window() { return w().get<engine::window::Window>(win); }
    const engine::render::Camera& cam() { return w().get<engine::render::Camera>(camera); }

    engine::app::App app;
    Entity win, camera;
};

TEST_F(ChatView, OpeningTheChatUprightShowsTheGameStripOnTop) {
    // A part of the chat and one that is not, to show that pinning chooses by the part's name.
    const Entity body = w().spawn(ui::Part{"chat_body"});
    const Entity other = w().spawn(ui::Part{"inventory"});
    w().resource_mut<ui::Panes>()->open("chat_win", {0, 0}, {300, 200});
    app.update();
    EXPECT_TRUE(shown().stay);
    EXPECT_TRUE(shown().upright);
    EXPECT_FALSE(shown().upright_tablet);
    EXPECT_FLOAT_EQ(shown().chat_factor, PHONE_STRIP);
    // The window's factor of 3 is scaled by nine sixteenths: 3 x 0.5625 = 1.6875. The logical
    // width grows to match, 1170 / 1.6875 = 693.33, so more fits beside each other in the chat.
    EXPECT_NEAR(*the_window().resolution.scale_override, 1.6875f, 1e-5);
    EXPECT_NEAR(the_window().width(), 693.33f, 0.01);
    EXPECT_EQ(cam().viewport, (Viewport{{0, 0}, {1170, 658}, 0, 1}));
    EXPECT_TRUE(w().has<Pinned>(body) && w().has<hud::PinTop>(body));
    EXPECT_FALSE(w().has<Pinned>(other));
    EXPECT_EQ(w().resource<Upright>().want, Upright::Want::Upright);

    // A chat node spawned later is pinned in its first frame.
    const Entity tray = w().spawn(ui::Part{"chat_tray"});
    // The layout is already on here, so pinning cannot be tied to the moment it is switched on.
    app.update();
    EXPECT_TRUE(w().has<Pinned>(tray));

    // Turned sideways: the layout goes off, the override and the camera return.
    w().get_mut<engine::window::Window>(win)->resolution = window(2532, 1170, 3).resolution;
    app.update();
    EXPECT_FALSE(shown().upright);
    EXPECT_FALSE(the_window().resolution.scale_override);
    EXPECT_FALSE(cam().viewport);
    EXPECT_FALSE(w().has<Pinned>(body) || w().has<hud::PinTop>(body));
    EXPECT_TRUE(shown().stay) << "the chat view stays";
}

TEST_F(ChatView, ClosedByOtherMeansTheChatReopensUntilItsXLeaves) {
    w().resource_mut<ui::Panes>()->open("chat_win", {0, 0}, {300, 200});
    app.update();
    // Closes the pane without leave(), so the wish to stay in the chat view remains and the chat
    // is asked for again.
    w().resource_mut<ui::Panes>()->close("chat_win");
    for (int i = 0; i < 9; ++i) app.update();
    // Nothing answers the requests here, so the pane stays closed. The first comes in frame 1 and
    // the next 8 frames later, in frame 9, which makes two in nine frames.
    EXPECT_EQ(w().resource<Requests>().chat, 2) << "asked again every 8 frames";
    // Ends the wish to stay, and the layout goes with it in the next frame.
    leave(*w().resource_mut<hud::Display>());
    app.update();
    EXPECT_FALSE(shown().stay);
    EXPECT_FALSE(shown().upright);
}

TEST_F(ChatView, LeavingTheWorldEndsTheChatViewAndTheLayout) {
    w().resource_mut<ui::Panes>()->open("chat_win", {0, 0}, {300, 200});
    app.update();
    // Makes sure that the layout was really on, or the checks after the change would prove
    // nothing.
    ASSERT_TRUE(shown().upright);
    w().resource<engine::app::NextState<login::Screen>>().set(login::Screen::Select);
    app.update();
    EXPECT_FALSE(shown().stay);
    EXPECT_FALSE(shown().upright);
    EXPECT_FALSE(the_window().resolution.scale_override);
}

TEST_F(ChatView, SquareWindowIsNotUprightAndTabletsUseTheWiderStrip) {
    // Width and height are equal, and upright needs the height to be greater. The chat view itself
    // does not depend on the shape, so it stays on.
    w().get_mut<engine::window::Window>(win)->resolution = window(1500, 1500, 3).resolution;
    w().resource_mut<ui::Panes>()->open("chat_win", {0, 0}, {300, 200});
    app.update();
    EXPECT_TRUE(shown().stay);
    EXPECT_FALSE(shown().upright);
    // The chat is still open: a new window size is enough to switch the layout on and to choose
    // the tablet's strip.
    w().get_mut<engine::window::Window>(win)->resolution = window(1668, 2388, 2).resolution;  // 834 x 1194
    app.update();
    EXPECT_TRUE(shown().upright);
    EXPECT_TRUE(shown().upright_tablet);
    EXPECT_FLOAT_EQ(shown().chat_factor, TABLET_STRIP);
}

TEST_F(ChatView, SplitColumnKeepsTheWorldLeftOfItOnABlackBackdrop) {
    w().get_mut<engine::window::Window>(win)->resolution = window(1024, 768).resolution;
    // Sets the column's width directly, without a chat layout that would produce it.
    w().resource_mut<hud::Display>()->safe.split = 190;
    app.update();
    EXPECT_EQ(cam().viewport, (Viewport{{0, 0}, {834, 768}, 0, 1}));
    app.update();
    // Hides the fixture's shown() within this test. It lists the backdrop panels that are
    // displayed, each with the edge where it begins: top for the one below the world, left for the
    // one beside it.
    const auto shown = [&] {
        std::vector<std::pair<bool, engine::ui::Val>> out;
        for (auto [side, node] : w().query<const Backdrop, const engine::ui::Node>())
            if (node.display != engine::ui::Display::None) out.emplace_back(side.bottom, side.bottom ? node.top : node.left);
        return out;
    };
    ASSERT_EQ(shown().size(), 1u) << "right of the world only";
    EXPECT_FALSE(shown()[0].first);
    // The panel starts where the world ends, as a percentage of the width: 834 / 1024 = 81.4 %.
    EXPECT_NEAR(shown()[0].second.value, 100.0f * 834 / 1024, 1e-3);
    w().resource_mut<hud::Display>()->safe.split = 0;
    app.update();
    app.update();
    EXPECT_FALSE(cam().viewport);
    EXPECT_TRUE(shown().empty()) << "the world has the whole screen again";
}

// Builds its own app, because the ChatView fixture switches the touch build on.
TEST_F(Pure, WithoutATouchBuildNothingRunsAndNothingHolds) {
    engine::app::App app;
    app.add_plugins(engine::render::HeadlessPlugins());
    app.insert_state(login::Screen::Playing);
    app.insert_resource(menu::Menu{});
    app.init_resource<ui::Panes>();
    app.add_message<social::Social>();
    put(app);
    app.add_plugins(UprightPlugin{});
    // The record exists even here, so code that reads it needs no check for a touch build.
    EXPECT_TRUE(app.world().has_resource<Upright>());
    app.world().spawn(window(1170, 2532, 3), engine::window::PrimaryWindow{});
    // The same window and the same opened chat switch the layout on in a touch build.
    app.world().resource_mut<ui::Panes>()->open("chat_win", {0, 0}, {300, 200});
    app.update();
    app.update();
    const hud::Display& shown = app.world().resource<hud::Display>();
    EXPECT_FALSE(shown.upright);
    EXPECT_FALSE(shown.stay);
    // A copy with "stay" forced on: both questions must still say no, because they ask for the
    // touch build and do not rely on the record alone.
    hud::Display kept = shown;
    kept.stay = true;
    EXPECT_FALSE(in_view(kept));
    EXPECT_FALSE(clean(kept));
}

}  // namespace
}  // namespace upright
