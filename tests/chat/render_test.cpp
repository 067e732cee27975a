// The chat box as drawn by the engine: a few lines of different channels show on their
// coloured bands in the lower left; a speech balloon's text grows with the window. Skipped when
// no GL context can be made; the pictures are kept in the build folder for a look.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <utility>

#include "assets/cache.hpp"
#include "chat/display.hpp"
#include "chat/line_draw.hpp"
#include "chat/pictures.hpp"
#include "chat/receive.hpp"
#include "engine/base/env.hpp"
#include "support/formats/formats.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "engine/render/components.hpp"
#include "engine/render/plugin.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/ui/plugin.hpp"
#include "engine/window/native.hpp"
#include "engine/window/window.hpp"
#include "hud/hud.hpp"
#include "support/screen/capture.hpp"
#include "support/screen/screen.hpp"
#include "support/paths/paths.hpp"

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

// The near-white pixels (the line's letters and its caret) in a rectangle of the 640 x 480
// virtual screen: how many, and how many rows they span.
struct Lit {
    int count = 0, tall = 0;
};
Lit lit(const render::Image& im, float x0, float y0, float x1, float y1) {
    int n = 0, top = int(im.height), bottom = -1;
    for (auto y = std::uint32_t(y0 * im.height / 480); y < std::uint32_t(y1 * im.height / 480); ++y)
        for (auto x = std::uint32_t(x0 * im.width / 640); x < std::uint32_t(x1 * im.width / 640); ++x)
            if (const auto c = at(im, x, y); c[0] > 150 && c[1] > 150 && c[2] > 130)
                ++n, top = std::min(top, int(y)), bottom = std::max(bottom, int(y));
    return {n, bottom - top + 1};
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
    (void)render::save_image(support::binary_dir() + "/chat_log_lines.png", im.width, im.height, im.rgba);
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

// The open frame and the open line with their pictures from the game data, and a speaker's
// name in its own colour. The pictures are solid synthetic ones, so each part shows as its colour.
TEST_F(ChatDrawn, FramePicturesButtonsAndNameColours) {
    support::TempDir data("chat-pictures");
    struct Solid {
        const char* name;
        std::uint32_t w, h;
        std::uint8_t r, g, b;
    };
    const Solid pictures[] = {
        {"newui_scrollbar_up.OZT", 7, 3, 255, 0, 0},     {"newui_scrollbar_m.OZT", 7, 15, 255, 0, 0},
        {"newui_scrollbar_down.OZT", 7, 3, 255, 0, 0},   {"newui_scroll_on.OZT", 15, 30, 0, 255, 0},
        {"newui_Scrollbar_stretch.OZJ", 281, 10, 0, 0, 255}, {"newui_chat_back.OZJ", 281, 47, 255, 0, 255},
        {"newui_chat_normal_on.OZJ", 27, 26, 255, 255, 0}, {"newui_chat_party_on.OZJ", 27, 26, 255, 255, 0},
        {"newui_chat_frame_on.OZJ", 27, 26, 255, 255, 0},  {"newui_chat_btn_size.OZJ", 81, 156, 255, 255, 0},
    };
    for (const Solid& p : pictures) {
        const auto pic = test_formats::Pic::solid(p.w, p.h, p.r, p.g, p.b);
        const std::string name = p.name;
        test_formats::write(data.path() / "Interface" / name,
                            name.ends_with(".OZJ") ? test_formats::ozj(pic) : test_formats::ozt(pic));
    }
    env::Scoped data_env("VORN_DATA", data.path().string());
    app.init_resource<assets::Cache>();
    app.insert_resource(hud::Typing{.chat = true});
    app.insert_resource(gold_look::NameColors{{{"Mira", render::Color::linear(0, 1, 1)}}});
    app.init_resource<chat::Chat>();
    app.add_systems(engine::app::Startup, chat::setup_line);
    app.add_systems(engine::app::Update, chat::draw_input);
    app.add_systems(engine::app::Update, chat::pictures);
    auto log = app.world().resource_mut<chat::ChatLog>();
    log->frame_open = true;
    log->add_to(Kind::Normal, "Mira", "", "hello all, anyone for the tower?");
    log->add_to(Kind::Normal, "Oren", "", "on my way");
    render::Image im = shot();
    ASSERT_GT(im.width, 0u);
    (void)render::save_image(support::binary_dir() + "/chat_frame_line.png", im.width, im.height, im.rgba);
    const auto px = [&](float x, float y) {
        return at(im, static_cast<std::uint32_t>(x * im.width / 640), static_cast<std::uint32_t>(y * im.height / 480));
    };
    // Six rows: the frame spans 283 to 383, its strip 273 to 283.
    EXPECT_EQ(px(273.5f, 300), (std::array<int, 3>{255, 0, 0})) << "scroll track";
    EXPECT_EQ(px(273.5f, 365), (std::array<int, 3>{0, 255, 0})) << "thumb at the newest page";
    EXPECT_EQ(px(150, 278), (std::array<int, 3>{0, 0, 255})) << "top strip";
    EXPECT_EQ(px(265, 420), (std::array<int, 3>{255, 0, 255})) << "the line's background";
    EXPECT_EQ(px(13, 395), (std::array<int, 3>{255, 255, 0})) << "channel 0 is lit";
    EXPECT_EQ(px(40, 395), (std::array<int, 3>{255, 0, 255})) << "party is not: transparent";
    EXPECT_EQ(px(241, 395), (std::array<int, 3>{255, 255, 0})) << "frame size, shown with the frame open";
    // Mira's name in cyan on her row; Oren's row has none.
    auto cyan_on = [&](float y) {
        int n = 0;
        for (std::uint32_t x = 4 * im.width / 640; x < 40 * im.width / 640; ++x) {
            const auto c = at(im, x, static_cast<std::uint32_t>(y * im.height / 480));
            n += c[0] < 80 && c[1] > 150 && c[2] > 150;
        }
        return n;
    };
    int mira = 0, oren = 0;
    for (float y = 351; y < 365; y += 1) mira += cyan_on(y);
    for (float y = 366; y < 380; y += 1) oren += cyan_on(y);
    EXPECT_GT(mira, 5);
    EXPECT_EQ(oren, 0);
}

// A line longer than the message box, with the caret in its middle: the letters after the
// caret run to the box's right edge and stop there, on the line's one row.
TEST_F(ChatDrawn, ALongLineStaysOnItsRowInsideTheBox) {
    app.insert_resource(hud::Typing{.chat = true});
    chat::Chat line;
    line.text = "the quick brown fox jumBobps over the lazy dogs";
    line.text_caret.copy = line.text;
    line.text_caret.at = 26;
    app.insert_resource(std::move(line));
    app.add_systems(engine::app::Startup, chat::setup_line);
    app.add_systems(engine::app::Update, chat::draw_input);
    render::Image im = shot();
    ASSERT_GT(im.width, 0u);
    (void)render::save_image(support::binary_dir() + "/chat_long_line.png", im.width, im.height, im.rgba);
    // The message box's letters are near white; count them in the box and outside it.
    auto letters = [&](float x0, float y0, float x1, float y1) { return lit(im, x0, y0, x1, y1).count; };
    EXPECT_GT(letters(72, 413, 248, 427), 20) << "the shown part of the line";
    EXPECT_EQ(letters(0, 429, 640, 480), 0) << "letters wrapped below the line";
    EXPECT_EQ(letters(249, 405, 640, 429), 0) << "letters past the box's right edge";
}

// The open line with nothing typed: the message box has the keyboard and shows its caret bar,
// the height of the box, at its left edge; the name box has none.
TEST_F(ChatDrawn, TheCaretShowsInTheBoxThatHasTheKeyboard) {
    app.insert_resource(hud::Typing{.chat = true});
    app.init_resource<chat::Chat>();
    app.add_systems(engine::app::Startup, chat::setup_line);
    app.add_systems(engine::app::Update, chat::draw_input);
    render::Image im = shot();
    ASSERT_GT(im.width, 0u);
    (void)render::save_image(support::binary_dir() + "/chat_line_caret.png", im.width, im.height, im.rgba);
    const Lit bar = lit(im, 72, 410, 80, 430);
    EXPECT_GT(bar.count, 10) << "the message box's caret";
    EXPECT_GE(bar.tall, 12 * int(im.height) / 480) << "the caret runs the box's height";
    EXPECT_EQ(lit(im, 2, 410, 63, 430).count, 0) << "a caret in the name box, which has not the keyboard";
}

}  // namespace

namespace {

// The glyphs' spans (first to last lit column, first to last lit row) of one balloon row "hello
// world" drawn in a window of `w` x `h`; the picture is kept as chat-balloon-<w>.png. None
// without a GL context.
std::optional<std::pair<int, int>> balloon_text_size(std::uint32_t w, std::uint32_t h) {
    engine::app::App app;
    engine::window::Window win;
    win.title = "balloon test";
    win.resolution = engine::window::WindowResolution::logical(float(w), float(h));
    win.visible = false;
    app.add_plugins(render::HeadlessPlugins());
    app.add_plugins(engine::window::WindowPlugin{win});
    app.add_plugins(render::RenderPlugin{});
    if (!engine::window::gl_context_current()) return std::nullopt;
    app.add_plugins(engine::ui::UiPlugin{});
    app.add_plugins(hud::HudPlugin{});
    app.add_systems(engine::app::Update, chat::balloons);
    render::Camera cam;
    cam.clear_color = render::ClearColorConfig::custom(render::BLACK);
    cam.msaa_samples = 1;
    app.world().spawn(std::move(cam), render::Transform{}, render::GlobalTransform{});
    // A balloon held at a point of the window: the HUD places it there, as it places one over
    // its speaker.
    hud::WorldText place;
    place.anchor = hud::WorldText::Screen{{float(w) / 4, float(h) / 4}};
    place.offset = {0, -12};
    chat::Balloon b;
    b.rows = {chat::Balloon::Row{"hello world", 1000.0f}};
    b.speaker = app.world().spawn();
    const engine::ecs::Entity root = app.world().spawn(engine::ui::Node::absolute(), std::move(b), place);
    app.world().spawn(engine::ui::Node{}, engine::ui::Text{"hello world"}, engine::ui::TextFont{{}, chat::BALLOON_TEXT, {}},
                      engine::ui::TextColor{}, chat::BalloonRow{1000.0f}, engine::ecs::ChildOf{root});
    for (int i = 0; i < 3; ++i) app.update();
    const render::Image im = support::capture(app);
    (void)render::save_image(support::binary_dir() + "/chat-balloon-" + std::to_string(w) + ".png", im.width, im.height, im.rgba);
    int left = int(im.width), right = -1, top = int(im.height), bottom = -1;
    for (std::uint32_t y = 0; y < im.height; ++y)
        for (std::uint32_t x = 0; x < im.width; ++x)
            if (const auto c = at(im, x, y); c[0] > 120 && c[1] > 120 && c[2] > 100) {
                left = std::min(left, int(x)), right = std::max(right, int(x));
                top = std::min(top, int(y)), bottom = std::max(bottom, int(y));
            }
    if (right < 0) return std::pair{0, 0};
    return std::pair{right - left + 1, bottom - top + 1};
}

// Balloon text is 10 virtual pixels high, so it grows with the window as the rest of the
// screen does: twice the window, twice the words, as wide and as high.
TEST(BalloonDrawn, ItsTextGrowsWithTheWindow) {
    const auto small = balloon_text_size(640, 480);
    if (!small) GTEST_SKIP() << "no GL context can be created here";
    const auto large = balloon_text_size(1280, 960);
    ASSERT_TRUE(large);
    ASSERT_GT(small->first, 20) << "hello world drawn";
    EXPECT_NEAR(large->first, 2 * small->first, 0.1 * small->first) << small->first << " px wide at 640 x 480";
    EXPECT_NEAR(large->second, 2 * small->second, 0.15 * small->second + 1) << small->second << " px high at 640 x 480";
}

}  // namespace
