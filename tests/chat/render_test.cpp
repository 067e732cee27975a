// The chat box as drawn by the engine: a few lines of different channels show on their
// coloured bands in the lower left. Skipped when no GL context can be made; the picture is
// kept in the build folder for a look.
#include <gtest/gtest.h>

#include <map>

#include "chat/display.hpp"
#include "engine/render/components.hpp"
#include "engine/render/plugin.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/ui/plugin.hpp"
#include "engine/window/native.hpp"
#include "engine/window/window.hpp"
#include "hud/hud.hpp"
#include "support/screen/capture.hpp"
#include "support/screen/screen.hpp"

namespace {

namespace render = engine::render;
using chat::Kind;

class ChatDrawn : public support::ScreenState {
protected:
    void SetUp() override {
        ScreenState::SetUp();
        if (!support::open_window(app, "chat test")) GTEST_SKIP() << "no GL context can be created here";
        app.add_plugins(engine::ui::UiPlugin{});
        app.add_plugins(hud::HudPlugin{});
        app.init_resource<chat::ChatLog>();
        app.add_systems(engine::app::Startup, chat::setup);
        app.add_systems(engine::app::Update, chat::draw_log);
        render::Camera cam;
        cam.clear_color = render::ClearColorConfig::custom(render::BLACK);
        cam.msaa_samples = 1;
        app.world().spawn(std::move(cam), render::Transform{}, render::GlobalTransform{});
    }
    render::Image shot() {
        app.update();
        app.update();
        render::Image image;
        auto s = app.world().spawn(render::Screenshot::primary_window());
        app.world().observe(s, [&image](engine::ecs::Trigger<render::ScreenshotCaptured> t) { image = t->image; });
        app.update();
        return image;
    }
    engine::app::App app;
};

std::array<int, 3> at(const render::Image& im, std::uint32_t x, std::uint32_t y) {
    const std::uint8_t* p = &im.rgba[(std::size_t(y) * im.width + x) * 4];
    return {p[0], p[1], p[2]};
}

// The most common colour on row y between x0 and x1.
std::array<int, 3> dominant(const render::Image& im, std::uint32_t y, std::uint32_t x0, std::uint32_t x1) {
    std::map<std::array<int, 3>, int> seen;
    for (std::uint32_t x = x0; x < x1; ++x) ++seen[at(im, x, y)];
    return std::max_element(seen.begin(), seen.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
}

TEST_F(ChatDrawn, LinesOfDifferentChannelsInTheirColours) {
    auto log = app.world().resource_mut<chat::ChatLog>();
    log->add_to(Kind::Normal, "Mira", "", "hello all, anyone for the tower?");
    log->add_to(Kind::Whisper, "Tarn", "Ayla", "meet me at the gate");
    log->add_to(Kind::Party, "Oren", "", "pull the next group");
    log->add_to(Kind::Guild, "Sela", "", "raid at nine tonight");
    log->add_to(Kind::Gm, "GM", "", "the server restarts soon");
    render::Image im = shot();
    ASSERT_GT(im.width, 0u);
    (void)render::save_image(VORN_BINARY_DIR "/chat_log_lines.png", im.width, im.height, im.rgba);
    // The band behind each line (its most common colour): whisper orange-yellow, party blue,
    // guild green, and the normal line's light text somewhere on its row.
    auto band = [&](std::uint32_t y) { return dominant(im, y * im.height / 480, 4 * im.width / 640, 110 * im.width / 640); };
    const auto whisper = band(325), party = band(340), guild = band(355), gm = band(370);
    EXPECT_TRUE(whisper[0] > whisper[1] && whisper[1] > whisper[2] && whisper[0] > 100) << whisper[0];
    EXPECT_TRUE(party[2] > party[1] && party[1] > party[0] && party[2] > 100) << party[2];
    EXPECT_TRUE(guild[1] > guild[2] && guild[2] > guild[0] && guild[1] > 100) << guild[1];
    EXPECT_TRUE(gm[0] < 90 && gm[0] == gm[1] && gm[1] == gm[2]) << gm[0];  // dark grey
    int light = 0;  // the normal line's text
    for (std::uint32_t x = 0; x < im.width / 3; ++x) light += at(im, x, 310 * im.height / 480)[2] > 150;
    EXPECT_GT(light, 5);
    // Nothing above the log box.
    int lit_above = 0;
    for (std::uint32_t y = 0; y < im.height * 280 / 480; ++y)
        for (std::uint32_t x = 0; x < im.width; ++x) lit_above += im.rgba[(std::size_t(y) * im.width + x) * 4] > 20;
    EXPECT_EQ(lit_above, 0);
}

}  // namespace
