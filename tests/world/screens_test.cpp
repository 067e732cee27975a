// The loading screen shown and gone, its fitting to the window, the keys it swallows, the fetch
// bar, and the arrival fade of a map switch, in a headless app on a hand-driven clock.
#include "world/plugin.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/window/window.hpp"
#include "fixture.hpp"
#include "world/load.hpp"
#include "world/systems.hpp"

namespace {

using namespace world_test;
using engine::ecs::Entity;
using engine::ui::Val;

TEST(Timelines, LoadingScreenAndArrival) {
    EXPECT_EQ(world::loading_alpha(0.0f), 1.0f);
    EXPECT_EQ(world::loading_alpha(0.3f), 1.0f);
    // The alpha holds at 1 up to 0.3 s, then falls in a straight line to 0 at 0.75 s: at 0.525 s
    // half of those 0.45 s is over. The arrival fade is as long but starts at 0.15 s.
    EXPECT_FLOAT_EQ(world::loading_alpha(0.525f), 0.5f);
    EXPECT_LE(world::loading_alpha(0.75f), 0.0f);
    EXPECT_EQ(world::arrival_alpha(0.15f), 1.0f);
    EXPECT_FLOAT_EQ(world::arrival_alpha(0.375f), 0.5f);
    EXPECT_LE(world::arrival_alpha(0.6f), 0.0f);
}

TEST(Timelines, PicturesFitTheWindow) {
    // The scales are taken against 800 by 600: 1600 / 800 = 2 and 900 / 600 = 1.5. cover is the
    // larger, so that the picture leaves no gap, and fit the smaller, so that nothing is cut off.
    const auto wide = world::picture_scales(1600, 900);
    EXPECT_EQ(wide.cover, 2.0f);
    EXPECT_EQ(wide.fit, 1.5f);
    // The caption is 13 times the fit scale, held between 11 and 22: 0.8 would give 10.4 and 3
    // would give 39.
    EXPECT_EQ(world::caption_size(wide.fit), 19.5f);
    const auto small = world::picture_scales(640, 480);
    EXPECT_FLOAT_EQ(small.fit, 0.8f);
    EXPECT_EQ(world::caption_size(small.fit), 11.0f);
    EXPECT_EQ(world::caption_size(3.0f), 22.0f);
}

class Screens : public DataFolder {
protected:
    void SetUp() override {
        DataFolder::SetUp();
        for (int i = 1; i <= 4; ++i) write_tile(data() / "Interface" / fmt::format("LSBg0{}.OZJ", i), 200, 180, 120, 8);
        app.add_plugins(engine::render::HeadlessPlugins());
        step(0.05);
        app.add_plugins(assets::AssetsPlugin{});
        app.add_plugins(world::WorldPlugin{});
        app.insert_state(login::Screen::Select);
        app.update();
    }
    void step(double secs) {
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(
            std::chrono::duration_cast<engine::time::Duration>(std::chrono::duration<double>(secs))));
    }
    // Runs `f(commands, loader)` as if inside a system.
    template <class F>
    auto with_commands(F f) {
        engine::ecs::internal::CommandQueue queue;
        engine::ecs::Commands commands(app.world(), queue);
        auto loader = loader_of(app);
        auto out = f(commands, loader);
        // What f asks of the commands waits in the queue, so the entities it returns are ready for
        // use once the queue is applied here. f must return a value, as out cannot be void.
        queue.apply(app.world());
        return out;
    }
    std::optional<Entity> screen() {
        for (auto e : app.world().query<Entity, engine::ecs::With<world::Loading>>()) return e;
        return std::nullopt;
    }
    float backdrop_alpha() { return app.world().get<engine::ui::BackgroundColor>(*screen()).color.a; }
    void play() {
        // This asks for the state but does not enter it; the change comes with a later update, so
        // the first frame after play() goes into entering it.
        app.world().resource<engine::app::NextState<login::Screen>>().set(login::Screen::Playing);
    }

    engine::app::App app;
};

TEST_F(Screens, LoadingScreenShownThenGoneAfterPlayBegins) {
    auto [root, fitted] = with_commands([](auto& c, auto& l) { return world::show_loading(c, l); });
    std::size_t tiles = 0;
    for (auto [image, dim] : app.world().query<const engine::ui::ImageNode, const world::Dim>()) {
        ++tiles;
        EXPECT_TRUE(dim.value == 0.35f || dim.value == 1.0f);
    }
    EXPECT_EQ(tiles, 8u) << "four tiles in each of the two layers";
    EXPECT_EQ(app.world().get<engine::ecs::ChildOf>(fitted).parent, root);
    EXPECT_EQ(app.world().get<engine::ui::GlobalZIndex>(root).value, world::LOADING_Z);

    for (int i = 0; i < 40; ++i) app.update();  // two seconds at the login screens
    ASSERT_TRUE(screen());
    EXPECT_EQ(backdrop_alpha(), 1.0f);
    play();
    int frames = 0;
    // 15 frames of 0.05 s make the 0.75 s; the slack of 0.11 s allows two frames either way. The
    // limit of 100 keeps a screen that stays up from hanging the test.
    while (screen() && frames < 100) {
        app.update();
        ++frames;
        if (screen() && frames == 5) {
            EXPECT_EQ(backdrop_alpha(), 1.0f) << "opaque for 0.3 s of play";
        }
    }
    EXPECT_FALSE(screen());
    EXPECT_NEAR(frames * 0.05, 0.75, 0.11);
    EXPECT_FALSE(app.world().alive(fitted));
}

TEST_F(Screens, HalfWayThroughTheFadeThePicturesFadeToo) {
    with_commands([](auto& c, auto& l) { return world::show_loading(c, l); });
    play();
    // With 0.5 to 0.55 s counted the alpha is between 0.56 and 0.44, well inside the bounds below.
    for (int i = 0; i < 11; ++i) app.update();  // 0.55 s, the first frame enters the state
    ASSERT_TRUE(screen());
    const float a = backdrop_alpha();
    EXPECT_GT(a, 0.2f);
    EXPECT_LT(a, 0.8f);
    for (auto [image, dim] : app.world().query<const engine::ui::ImageNode, const world::Dim>())
        EXPECT_EQ(image.color, engine::render::Color::srgb(dim.value, dim.value, dim.value, a));
    // A fading screen must no longer catch the pointer, so that clicks can reach what lies under
    // it.
    EXPECT_FALSE(app.world().has<engine::ui::Interaction>(*screen()));
    EXPECT_EQ(app.world().get<engine::ui::FocusPolicy>(*screen()), engine::ui::FocusPolicy::Pass);
}

TEST_F(Screens, NeverReachingPlayLiftsAfterFifteenSeconds) {
    with_commands([](auto& c, auto& l) { return world::show_loading(c, l); });
    // 299 frames are 14.95 s, just short of the limit. Two more reach 15.05 s, so rounding in the
    // summed time does not decide the result.
    for (int i = 0; i < 299; ++i) app.update();
    EXPECT_TRUE(screen());
    app.update();
    app.update();
    EXPECT_FALSE(screen());
}

TEST_F(Screens, FetchingHoldsTheScreenAndShowsTheBar) {
    with_commands([](auto& c, auto& l) { return world::show_loading(c, l); });
    app.world().resource<world::Fetching>() = world::Fetching{true, 3};
    play();
    // 400 frames are 20 s, past both the 0.75 s fade and the 15 s limit, so it is the fetch that
    // keeps the screen up, with shown_for held at 0.
    for (int i = 0; i < 400; ++i) app.update();
    EXPECT_TRUE(screen());
    EXPECT_EQ(app.world().get<world::Loading>(*screen()).shown_for, 0.0f);
    bool caption = false;
    for (const auto& text : app.world().query<const engine::ui::Text, engine::ecs::With<world::FetchBar>>())
        caption = text.text == "Downloading the map";
    EXPECT_TRUE(caption) << "no files for map 3: the map's name is not known";
    for (auto node : app.world().query<const engine::ui::Node, engine::ecs::With<world::FetchFill>>())
        EXPECT_EQ(node.width, Val::percent(100));
    app.world().resource<world::Fetching>().on = false;
    app.update();
    EXPECT_EQ((app.world().query<Entity, engine::ecs::With<world::FetchBar>>().try_single()), std::nullopt);
    // 20 frames are 1 s, longer than the whole 0.75 s, which is counted from 0 once the fetch is
    // off.
    for (int i = 0; i < 20; ++i) app.update();
    EXPECT_FALSE(screen()) << "once nothing holds it, it fades as usual";
}

TEST_F(Screens, KeysAndButtonsAreSwallowedWhileItIsUp) {
    using engine::input::ButtonInput;
    using engine::input::KeyCode;
    using engine::input::MouseButton;
    with_commands([](auto& c, auto& l) { return world::show_loading(c, l); });
    app.update();
    const auto key = KeyCode(10);
    const auto enter = engine::input::Key::of(engine::input::NamedKey::Enter);
    app.world().resource<ButtonInput<KeyCode>>().press(key);
    app.world().resource<ButtonInput<engine::input::Key>>().press(enter);
    app.world().resource<ButtonInput<MouseButton>>().press(MouseButton::Left);
    // The presses are set by hand and PreUpdate is run alone, so the checks fall right after that
    // schedule. The state is still Select: the swallowing does not wait for play.
    app.world().run_schedule(engine::app::PreUpdate);
    EXPECT_FALSE(app.world().resource<ButtonInput<KeyCode>>().pressed(key));
    EXPECT_FALSE(app.world().resource<ButtonInput<engine::input::Key>>().pressed(enter)) << "the logical keys too";
    EXPECT_FALSE(app.world().resource<ButtonInput<MouseButton>>().just_pressed(MouseButton::Left));
}

TEST_F(Screens, PicturesAreLaidOverTheWindow) {
    engine::window::Window w;
    w.resolution.physical_width = 1600;
    w.resolution.physical_height = 900;
    app.world().spawn(w, engine::window::PrimaryWindow{});
    const auto [root, fitted] = with_commands([](auto& c, auto& l) { return world::show_loading(c, l); });
    const auto bar = with_commands([root](auto& c, auto& l) { return world::loading_bar(c, l, root, 92); });
    app.update();
    const auto& fit = app.world().get<engine::ui::Node>(fitted);
    // The fit scale is 1.5, so the picture is 800 * 1.5 = 1200 wide and starts (1600 - 1200) / 2 =
    // 200 from the left.
    EXPECT_EQ(fit.left, Val::px(200));
    EXPECT_EQ(fit.top, Val::px(0));
    EXPECT_EQ(fit.width, Val::px(1200));
    for (auto [node, f] : app.world().query<const engine::ui::Node, const world::Fit>()) {
        if (!f.cover) continue;
        // The cover scale is 2: the picture is 600 * 2 = 1200 tall in a window of 900, so it
        // starts at (900 - 1200) / 2 = -150 and hangs over as much at the bottom.
        EXPECT_EQ(node.top, Val::px(-150));
        EXPECT_EQ(node.height, Val::px(1200));
    }
    EXPECT_EQ(app.world().get<engine::ui::TextFont>(bar.caption).font_size, 19.5f);
    EXPECT_EQ(app.world().get<engine::ui::GlobalZIndex>(bar.fill).value, 92);
}

TEST_F(Screens, ArrivalFadeClearsAndGoes) {
    step(1.0 / 60.0);
    const Entity fade = with_commands([](auto& c, auto&) { return world::spawn_arrival(c); });
    // 23 frames of 1/60 s are 0.383 s, next to the half-way point at 0.375 s. The count below goes
    // on from 23 to about 36, which is 0.6 s.
    for (int i = 0; i < 23; ++i) app.update();
    EXPECT_NEAR(app.world().get<engine::ui::BackgroundColor>(fade).color.a, 0.5f, 0.02f);
    int frames = 23;
    while (app.world().alive(fade) && frames < 60) {
        app.update();
        ++frames;
    }
    EXPECT_FALSE(app.world().alive(fade));
    EXPECT_NEAR(frames, 36, 1);
}

}  // namespace
