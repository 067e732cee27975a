// The update screen's hold on the login form: the form and the news window hide while an
// update holds the login and come back with Play anyway in the same frame; Escape puts off an
// offer like Later and does nothing where there is no Later or off the login screen; a face
// shows the row of its interaction.
#include "update_ui/screen.hpp"

#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/app/labels.hpp"
#include "engine/app/state.hpp"
#include "engine/ecs/ecs.hpp"
#include "login/login.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/update_ui/logged.hpp"
#include "ui/paint.hpp"

#include <gtest/gtest.h>

namespace {

using engine::render::Visibility;
using update::Phase;
using update::Updater;

struct Form : ::testing::Test {
    engine::App app;
    support::LogCapture log;
    engine::ecs::Entity field, news, other;

    void SetUp() override {
        app.add_plugins(engine::app::HeadlessPlugins());
        app.init_state<login::Screen>();
        app.add_message<engine::input::KeyboardInput>();
        app.insert_resource(Updater{"linux", true});
        app.add_systems(engine::app::Update, engine::ecs::systems(update_ui::press));
        app.add_systems(engine::app::PostUpdate, engine::ecs::systems(update_ui::hide_form));
        field = app.world().spawn(engine::ui::Node{}, login::FrontPart{});
        news = app.world().spawn(engine::ui::Node{}, ui::Part{"news"});
        other = app.world().spawn(engine::ui::Node{}, ui::Part{"chat"});
        app.update();
    }
    Updater& updater() { return app.world().resource_mut<Updater>().bypass_change_detection(); }
    Visibility shown(engine::ecs::Entity e) {
        const Visibility* v = app.world().try_get<Visibility>(e);
        return v ? *v : Visibility::Inherited;
    }
    void escape() {
        engine::input::KeyboardInput k;
        k.key_code = engine::input::KeyCode::Escape;
        app.world().resource_mut<engine::ecs::Messages<engine::input::KeyboardInput>>().bypass_change_detection().write(k);
        app.update();
    }
};

TEST_F(Form, TheFormAndTheNewsHideWhileHeldAndComeBackWithPlayAnyway) {
    EXPECT_EQ(shown(field), Visibility::Inherited);
    updater().phase.value = Phase::Failed{"bad path"};
    app.update();
    EXPECT_EQ(shown(field), Visibility::Hidden);
    EXPECT_EQ(shown(news), Visibility::Hidden);
    EXPECT_EQ(shown(other), Visibility::Inherited);
    EXPECT_TRUE(log.has(logged::update_ui::FORM, "hidden under"));
    update::act(updater(), update::Btn::Anyway);
    app.update();
    EXPECT_EQ(shown(field), Visibility::Inherited);
    EXPECT_EQ(shown(news), Visibility::Inherited);
    EXPECT_TRUE(log.has(logged::update_ui::FORM, "back without"));
    EXPECT_EQ(app.world().resource<Updater>().note, "Playing this version.");
}

TEST_F(Form, EscapePutsOffAnOfferOnlyWhereLaterIsOffered) {
    updater().phase.value = Phase::Failed{"x"};  // no Later after a failure
    escape();
    EXPECT_FALSE(app.world().resource<Updater>().later);
    updater().phase.value = Phase::Offer{0, 12};
    app.world().resource_mut<engine::app::NextState<login::Screen>>()->set(login::Screen::Select);
    app.update();
    escape();  // not on the login screen
    EXPECT_FALSE(app.world().resource<Updater>().later);
    app.world().resource_mut<engine::app::NextState<login::Screen>>()->set(login::Screen::Login);
    app.update();
    escape();
    EXPECT_EQ(app.world().resource<Updater>().later, 12u);
    EXPECT_EQ(shown(field), Visibility::Inherited);  // put off: the form is back
}

TEST(Faces, TheRowOfEachInteraction) {
    EXPECT_EQ(update_ui::face_rect(engine::ui::Interaction::None), (engine::ui::Rect{{0, 0}, {324, 87}}));
    EXPECT_EQ(update_ui::face_rect(engine::ui::Interaction::Hovered), (engine::ui::Rect{{0, 87}, {324, 174}}));
    EXPECT_EQ(update_ui::face_rect(engine::ui::Interaction::Pressed), (engine::ui::Rect{{0, 174}, {324, 261}}));
}

}  // namespace
