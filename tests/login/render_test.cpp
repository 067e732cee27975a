// The login and select screens as the engine draws them offscreen: the account form's box and
// fields with their texts, the select frame, the side panels and the status line. Skipped when
// no GL context can be made; the pictures are kept in the build folder for a look.
#include "screens.hpp"

#include "engine/render/components.hpp"
#include "engine/render/screenshot.hpp"
#include "support/screen/capture.hpp"
#include "support/paths/paths.hpp"

namespace {

using namespace screens_test;

// Opens a real window with a camera, runs the login screens in it and reads colours back from the
// captured picture. The tests ask for rough hues and counts of matching points, not exact pixels,
// so small differences in text drawing don't fail them.
class Drawn : public support::ScreenState, public Screens {
protected:
    // Base classes are initialised before members, so own is not yet constructed here: the base
    // may keep the reference but must not use the app in its constructor.
    Drawn() : Screens(own) {}
    void SetUp() override {
        ScreenState::SetUp();
        write_pictures(data.path());
        // The skip leaves SetUp at once, and the test body is then not run, so nothing below may
        // be needed for cleaning up.
        if (!support::open_window(app, "login test")) GTEST_SKIP() << "no GL context can be created here";
        add_login_screens(app);
        engine::render::Camera cam;
        cam.clear_color = engine::render::ClearColorConfig::custom(engine::render::BLACK);
        // One sample per pixel, so edges are not blended by multisampling before the colours are
        // tested.
        cam.msaa_samples = 1;
        w().spawn(std::move(cam), engine::render::Transform{}, engine::render::GlobalTransform{});
        for (auto [e, win] : w().query<engine::ecs::Entity, const engine::window::Window>()) primary = e;
        app.world().insert_resource(net::World{});
    }
    // Runs three frames first, so changes to the Front reach the picture. Saving is a convenience
    // and its result is ignored; an empty capture is not saved, and callers check the width
    // themselves.
    engine::render::Image shot(const char* name) {
        frame(3);
        engine::render::Image image = support::capture(app);
        if (image.width > 0)
            (void)engine::render::save_image(support::binary_dir() + "/" + name, image.width, image.height, image.rgba);
        return image;
    }

    engine::app::App own;
    support::TempDir data{"login-drawn"};
    // Declared after data because it takes its path from there. As a member it is set before SetUp
    // runs, so the screens look for their pictures in the temporary folder.
    env::Scoped data_var{"VORN_DATA", data.path().string()};
};

TEST_F(Drawn, LoginScreenShowsTheFormWithItsTexts) {
    front().form_open = true;
    front().box_slide = 1;  // the box already up
    front().user = "hero";
    front().pass = "secret";
    front().focus = login::Field::Pass;
    front().message = "Enter your account and password.";
    front().dirty = true;
    frame();
    // Set again after the first frame, so that the box is at rest in the picture whatever that
    // frame did to the slide.
    front().box_slide = 1;
    auto image = shot("login_screen.png");
    ASSERT_GT(image.width, 0u);
    support::VirtualShot v{image};
    // The box (brown), a field's frame (dark), the OK (green) and Cancel (red) buttons.
    const auto box = v.px(200, 300);
    EXPECT_GT(box[0], box[2]) << "the box picture";
    // Button places are given in the box's own units, scaled by 0.75 and moved a little inward:
    // 196.625 + 112.5 + 20 = 329.125 across and 212.125 + 133.5 + 10 = 355.625 down.
    EXPECT_EQ(support::hue(v.px(196.625f + 150 * 0.75f + 20, 212.125f + 178 * 0.75f + 10)), "green");
    EXPECT_EQ(support::hue(v.px(196.625f + 211 * 0.75f + 20, 212.125f + 178 * 0.75f + 10)), "red");
    // Texts: the field labels and the status line under the box.
    EXPECT_GT(v.bright(196, 290, 260, 300), 3) << "the Account label";
    const float status_y = 212.125f + 250 * 0.75f;
    // The loops step by half a unit, so the counts are sample points and not letters or pixels.
    // Gold is told from white or grey by red lying well above blue.
    int gold = 0;
    for (float x = 160; x < 480; x += 0.5f)
        for (float y = status_y; y < status_y + 10; y += 0.5f)
            if (auto c = v.px(x, y); c[0] > 120 && c[0] > c[2] + 30) ++gold;
    EXPECT_GT(gold, 10) << "the gold status line";
    // Grey means three equal channels; the lower bound of 60 keeps the dark ground from being
    // counted.
    int grey = 0;
    for (float x = 170; x < 470; x += 0.5f)
        for (float y = 469; y < 478; y += 0.5f)
            if (auto c = v.px(x, y); c[0] > 60 && c[0] == c[1] && c[1] == c[2]) ++grey;
    EXPECT_GT(grey, 10) << "the grey version line";
}

TEST_F(Drawn, SelectScreenShowsFrameSidePanelsAndStatus) {
    front().chars.resize(2);
    front().chars[0].name = "Knight";
    front().chars[1].name = "Mage1";
    front().chosen = true;
    front().hands = 1;
    front().message = "The gates are closed.";
    w().resource<engine::app::NextState<login::Screen>>().set(login::Screen::Select);
    frame(2);
    auto image = shot("select_screen.png");
    ASSERT_GT(image.width, 0u);
    support::VirtualShot v{image};
    EXPECT_EQ(support::hue(v.px(20, 300)), "red") << "the frame's left column";
    EXPECT_EQ(support::hue(v.px(620, 300)), "red") << "the right column";
    EXPECT_EQ(support::hue(v.px(320, 20)), "red") << "the top piece";
    // "other" is a colour outside the named hues. As black has a name of its own, this still
    // proves that something was drawn here.
    EXPECT_EQ(support::hue(v.px(300, 100)), "other") << "the create card (teal)";
    EXPECT_EQ(support::hue(v.px(50, 150)), "other") << "the Delete panel (purple)";
    EXPECT_EQ(support::hue(v.px(590, 150)), "green") << "the OK panel";
    int text = 0;
    for (float x = 200; x < 440; x += 0.5f)
        for (float y = 445; y < 455; y += 0.5f)
            if (auto c = v.px(x, y); c[0] > 200 && c[1] > 150) ++text;
    EXPECT_GT(text, 10) << "the status line";
}

TEST_F(Drawn, DeletionPromptShowsTheBoxTextAndBoldPhrase) {
    front().chars.resize(1);
    front().chars[0].name = "Knight";
    front().chosen = true;
    front().deleting = {login::DeleteStep::Kind::Phrase, {}};
    w().resource<engine::app::NextState<login::Screen>>().set(login::Screen::Select);
    frame(2);
    auto image = shot("select_delete_box.png");
    ASSERT_GT(image.width, 0u);
    support::VirtualShot v{image};
    EXPECT_GT(v.bright(215, 180, 425, 192), 10) << "the prompt and its quoted phrase";
    EXPECT_EQ(support::hue(v.px(380, 215)), "black") << "the phrase field's ground";
    EXPECT_EQ(support::hue(v.px(300, 245)), "yellow") << "the OK button";

    // A refusal doesn't change the step: the kind stays Phrase and only the text is filled in, so
    // the red line has to appear in addition to the prompt.
    front().deleting.text = "That's not the phrase: type it exactly as shown.";
    // Changing the text alone asks for no rebuild; the flag does, and the frames inside shot carry
    // it out.
    front().dirty = true;
    auto refused = shot("select_delete_box_refused.png");
    support::VirtualShot r{refused};
    int red = 0;
    for (float x = 215; x < 425; x += 0.5f)
        for (float y = 164; y < 176; y += 0.5f)
            if (auto c = r.px(x, y); c[0] > 200 && c[0] - c[1] > 60) ++red;
    EXPECT_GT(red, 10) << "the refusal in red above the prompt";
    EXPECT_GT(r.bright(215, 180, 425, 192), 10) << "the prompt stays";
}

TEST_F(Drawn, CreatePanelOverADimmedSelectScreen) {
    front().create_open = true;
    front().create_slide = 1;
    front().class_ = 4;
    front().new_name = "Mage";
    front().message = "That name is taken or not allowed.";
    w().resource<engine::app::NextState<login::Screen>>().set(login::Screen::Select);
    frame(2);
    front().create_slide = 1;
    auto image = shot("select_create_panel.png");
    ASSERT_GT(image.width, 0u);
    support::VirtualShot v{image};
    EXPECT_EQ(support::hue(v.px(20, 300)), "red") << "the frame stays above the dimming";
    // Counts nearly white points in a rectangle. The bounds are tight around one text each, so the
    // typed name and the class name can't stand in for one another.
    auto light = [&](float x0, float y0, float x1, float y1) {
        int n = 0;
        for (float x = x0; x < x1; x += 0.5f)
            for (float y = y0; y < y1; y += 0.5f)
                if (auto c = v.px(x, y); c[0] > 150 && c[1] > 150 && c[2] > 150) ++n;
        return n;
    };
    EXPECT_GT(light(282, 241, 358, 253), 5) << "the typed name";
    EXPECT_GT(light(290, 274, 350, 283), 5) << "the class name";
    EXPECT_EQ(support::hue(v.px(230, 200)), "other") << "the panel";
    int red = 0;
    for (float x = 200; x < 440; x += 0.5f)
        for (float y = 336; y < 348; y += 0.5f)
            if (auto c = v.px(x, y); c[0] > 150 && c[1] < 120) ++red;
    EXPECT_GT(red, 10) << "the refusal in red inside the panel";
    // Searches a wider strip than the red count, with lower limits than the select screen's status
    // check, so even a faint or shifted copy of the refusal would be found.
    int gold = 0;
    for (float x = 120; x < 520; x += 0.5f)
        for (float y = 444; y < 456; y += 0.5f)
            if (auto c = v.px(x, y); c[0] > 150 && c[1] > 120) ++gold;
    EXPECT_EQ(gold, 0) << "and not again on the status line";
}

}  // namespace
