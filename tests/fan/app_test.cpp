// The fan menu in phone mode, drawn offscreen over the toolkit's app: the fan key's tap unfolds
// the six keys, a held Chat key opens the chat rows and a lift on a row picks it, a tap while
// the wiki look-up is armed disarms it; on a desktop run nothing of the fan runs. The pictures
// are kept in the build folder for a look. Skipped when no GL context can be made.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/base/env.hpp"
#include "engine/render/screenshot.hpp"
#include "fan/plugin.hpp"
#include "fan/systems.hpp"
#include "phone_app/keys.hpp"
#include "support/screen/capture.hpp"
#include "tests/ui/toolkit.hpp"
#include "support/paths/paths.hpp"

namespace {

using namespace std::chrono_literals;

class FanApp : public toolkit_test::DrawnData {
protected:
    FanApp() : DrawnData("fan-render") {}
    void start(bool phone) {
        if (phone) phone_env.emplace("VORN_PHONE", "1");
        if (!open("fan test")) GTEST_SKIP() << "no GL context can be created here";
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(50ms));
        app.init_resource<wiki::Lookup>().init_resource<cmdwin::Armed>().init_resource<chat::ChatLog>();
        app.add_plugins(fan::FanPlugin{});
        app.update();
    }
    fan::Fan& state() { return app.world().resource<fan::Fan>(); }
    std::size_t count_of(auto tag) {
        return app.world().query<engine::ecs::Entity, engine::ecs::With<decltype(tag)>>().count();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) app.update();
    }
    engine::render::Image kept(const char* name) {
        const engine::render::Image im = shot();
        (void)engine::render::save_image(support::binary_dir() + "/" + name, im.width, im.height, im.rgba);
        return im;
    }
    std::pair<ui::Rect, ui::Rect> keys() {
        for (const engine::window::Window& w : app.world().query<const engine::window::Window>()) {
            const auto k = phone_app::placed_keys(w, app.world().resource<hud::Display>(), std::nullopt, nullptr);
            return {k[phone_app::CHAT], k[phone_app::MORE]};
        }
        return {};
    }
    std::optional<env::Scoped> phone_env;
};

TEST_F(FanApp, TapUnfoldsTheKeysAndAHeldChatKeyPicksARow) {
    start(true);
    app.world().write_message(fan::Press{false});
    frames(8);
    EXPECT_TRUE(state().open);
    EXPECT_FLOAT_EQ(state().unfold, fan::LANDED);
    EXPECT_EQ(count_of(fan::FanKey{}), 6u);
    EXPECT_EQ(count_of(fan::FanLabel{}), 6u);
    ASSERT_EQ(state().targets.size(), 6u);
    EXPECT_EQ(app.world().resource<fan::Face>(), (fan::Face{"more", true}));
    const engine::render::Image open = kept("fan_open.png");
    ASSERT_GT(open.width, 0u);
    int lit = 0;
    for (const fan::FanTarget& t : state().targets) {
        const std::size_t at = (std::size_t(t.pos.y) * open.width + std::size_t(t.pos.x)) * 4;
        lit += open.rgba[at] + open.rgba[at + 1] + open.rgba[at + 2] > 60;
    }
    EXPECT_EQ(lit, 6) << "every key is drawn at its place";
    // Keys stand 24 degrees apart on the arc, 38 s across: the ground shows between two of them.
    const glm::vec2 between = (state().targets[2].pos + state().targets[3].pos) / 2.0f;
    const std::size_t gap = (std::size_t(between.y) * open.width + std::size_t(between.x)) * 4;
    EXPECT_LT(open.rgba[gap] + open.rgba[gap + 1] + open.rgba[gap + 2], 60) << "the keys are drawn at their own size";

    // Holding the Chat key: the keys fold, the rows stand; lifting on "Guild" picks it.
    const auto [chat, more] = keys();
    app.world().write_message(fan::Held{{chat.x0 + 2, chat.y0 + 2}});
    frames(1);
    EXPECT_TRUE(state().chat_open && !state().open && state().armed);
    frames(8);
    EXPECT_EQ(count_of(fan::FanKey{}), 0u) << "folded keys are gone";
    EXPECT_EQ(count_of(fan::MenuRow{}), 5u);
    (void)kept("fan_chat.png");
    ASSERT_EQ(state().targets.size(), 5u);
    app.world().write_message(fan::Lifted{state().targets[2].pos});
    frames(2);
    std::vector<chat::SayTo> said;
    const auto& says = app.world().resource<engine::ecs::Messages<chat::SayTo>>();
    for (const auto& m : says.older()) said.push_back(m.value);
    for (const auto& m : says.newer()) said.push_back(m.value);
    EXPECT_EQ(said, std::vector{chat::SayTo::Guild}) << "the chat turns to the guild";
    EXPECT_FALSE(state().chat_open);

    // A tap while the wiki look-up is armed disarms it and leaves the fan folded.
    app.world().resource<wiki::Lookup>().armed = true;
    frames(1);
    EXPECT_EQ(app.world().resource<fan::Face>(), (fan::Face{"look", true}));
    app.world().write_message(fan::Press{false});
    frames(1);
    EXPECT_FALSE(app.world().resource<wiki::Lookup>().armed);
    EXPECT_FALSE(state().open);
    (void)more;
}

TEST_F(FanApp, LabelsUseTheTouchHudFont) {
    start(true);
    // The touch HUD's own pictures and font, as its plug-in would load them.
    touch_hud::Icons& icons = app.world().resource<touch_hud::Icons>();
    icons.font = engine::asset::Handle<engine::asset::Font>{7, 1};
    app.world().write_message(fan::Press{false});
    frames(8);
    std::size_t labels = 0;
    for (const engine::ui::TextFont& font : app.world().query<const engine::ui::TextFont, engine::ecs::With<fan::FanLabel>>()) {
        EXPECT_EQ(font.font, icons.font);
        ++labels;
    }
    EXPECT_EQ(labels, 6u);
}

TEST_F(FanApp, PickingMapSendsTabForOneFrame) {
    start(true);
    app.world().write_message(fan::Do::pick(fan::Item::Map));
    frames(1);
    auto& input = app.world().resource<engine::input::ButtonInput<engine::input::KeyCode>>();
    frames(1);
    EXPECT_TRUE(input.just_pressed(engine::input::KeyCode::Tab));
    frames(1);
    EXPECT_TRUE(input.just_released(engine::input::KeyCode::Tab));
}

TEST_F(FanApp, AMessageBoxDoesNotHoldTheFanBackButTheChatLineDoes) {
    start(true);
    app.init_resource<hud::Typing>();
    app.world().resource<hud::Typing>().held = true;  // a message box is up
    app.world().write_message(fan::Press{false});
    frames(1);
    EXPECT_TRUE(state().open);
    app.world().resource<hud::Typing>().chat = true;
    frames(1);
    EXPECT_FALSE(state().open) << "the chat line taking the keyboard folds it";
}

TEST_F(FanApp, NothingRunsOnTheDesktop) {
    start(false);
    app.world().write_message(fan::Press{false});
    frames(3);
    EXPECT_FALSE(state().open);
    EXPECT_EQ(app.world().resource<fan::Face>(), fan::Face{});
}

}  // namespace
