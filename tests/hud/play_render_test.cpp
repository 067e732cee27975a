// The playing HUD drawn offscreen with synthetic pictures: the orbs filled to the hero's
// numbers, a damage number rising from a struck monster and gone after its time, the target
// bar naming the locked target with its remembered life. Skipped without a GL context; the
// pictures are kept in the build folder for a look.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "tests/hud/logged.hpp"
#include "vocab/actors/actor.hpp"
#include "assets/cache.hpp"
#include "engine/base/env.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/components.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/ui/plugin.hpp"
#include "engine/input/input.hpp"
#include "hud/buffs.hpp"
#include "hud/play.hpp"
#include "inventory/plugin.hpp"
#include "inventory/track.hpp"
#include "support/formats/formats.hpp"
#include "support/texts/texts.hpp"
#include "hud_texts.hpp"
#include "tooltip/texts.hpp"
#include "vocab/wiki/under.hpp"
#include "support/sandbox/log_capture.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/screen/capture.hpp"
#include "support/screen/screen.hpp"
#include "support/paths/paths.hpp"

namespace hud {

using namespace logged::hud;
namespace {

namespace render = engine::render;
using engine::ecs::Entity;
using Bytes = std::vector<std::uint8_t>;

struct Pic {
    const char* name;
    std::uint32_t w, h;
    std::uint8_t r, g, b;
};
// Solid pictures at three times their virtual size, each its own colour.
constexpr Pic PICTURES[] = {
    {"newui_menu01.OZJ", 768, 153, 40, 40, 40},      {"newui_menu02.OZJ", 384, 153, 40, 40, 40},
    {"partCharge1/newui_menu03.OZJ", 768, 153, 40, 40, 40},
    {"newui_menu_red.OZJ", 135, 117, 255, 0, 0},     {"newui_menu_green.OZJ", 135, 117, 0, 255, 0},
    {"newui_menu_blue.OZJ", 135, 117, 0, 0, 255},    {"newui_Exbar.OZJ", 18, 12, 255, 255, 0},
    {"FontTest.OZT", 480, 96, 255, 255, 255},        {"newui_number1.OZT", 360, 42, 255, 255, 255},
};

class PlayingHud : public support::ScreenState {
protected:
    void SetUp() override {
        ScreenState::SetUp();
        for (const Pic& p : PICTURES) {
            const auto pic = test_formats::Pic::solid(p.w, p.h, p.r, p.g, p.b);
            const std::string name = p.name;
            test_formats::write(data.path() / "Interface" / name,
                                name.ends_with(".OZJ") ? test_formats::ozj(pic) : test_formats::ozt(pic));
        }
        data_env = std::make_unique<env::Scoped>("VORN_DATA", data.path().string());
        if (!support::open_window(app, "playing hud test")) GTEST_SKIP() << "no GL context can be created here";
        app.add_plugins(engine::ui::UiPlugin{});
        app.insert_state(login::Screen::Playing);
        app.init_resource<assets::Cache>();
        app.add_plugins(HudPlugin{});
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(100)));
        auto& w = app.world();
        render::Camera cam;
        cam.clear_color = render::ClearColorConfig::custom(render::BLACK);
        cam.msaa_samples = 1;
        // Looking down at the origin from the side, as the orbit camera does.
        const render::Transform at =
            render::Transform::from_xyz(0, 600, 900).looking_at(glm::vec3(0, 100, 0), glm::vec3(0, 1, 0));
        w.spawn(std::move(cam), at, render::GlobalTransform{at.matrix()}, player::OrbitCam{});
        hero = w.spawn(player::Player{}, render::GlobalTransform{glm::translate(glm::mat4(1), glm::vec3(-200, 0, 0))});
        actors::Actor orc;
        orc.id = 40;
        orc.name = "Orc";
        orc.kind = 7;
        orc.fighter = true;
        monster = w.spawn(orc, render::GlobalTransform{glm::translate(glm::mat4(1), glm::vec3(150, 0, 0))});
        w.insert_resource(actors::Actors{{{40, monster}}});
    }
    void TearDown() override {
        data_env.reset();
        ScreenState::TearDown();
    }
    void send(Bytes f) { app.world().write_message(online::NetEvent{net::Event{net::Event::Raw{std::move(f)}}}); }
    render::Image shot(const char* file) {
        app.update();
        render::Image im = support::capture(app);
        (void)render::save_image(support::binary_dir() + "/" + file, im.width, im.height, im.rgba);
        return im;
    }
    std::size_t points() {
        std::size_t n = 0;
        for (auto p : app.world().query<const Point>()) n += !p.parts.empty();
        return n;
    }

    engine::app::App app;
    support::TempDir data{"hud-play"};
    std::unique_ptr<env::Scoped> data_env;
    Entity hero, monster;
};

TEST_F(PlayingHud, OrbsFillToTheHerosNumbers) {
    Stats& s = app.world().resource_mut<Stats>().bypass_change_detection();
    s.life = 25;
    s.max_life = 100;
    s.mana = 0;
    s.max_mana = 0;  // no maximum: a full orb, no division
    app.update();
    const render::Image im = shot("hud_orbs.png");
    ASSERT_GT(im.width, 0u);
    const support::VirtualShot v{im};
    // The life orb (158-203 x 432-471) is red only in its lowest quarter.
    EXPECT_EQ(v.px(163, 467), (support::Rgb{255, 0, 0}));
    EXPECT_NE(v.px(163, 445), (support::Rgb{255, 0, 0}));
    // The mana orb is full.
    EXPECT_EQ(v.px(460, 436), (support::Rgb{0, 0, 255}));
    // The bar itself.
    EXPECT_EQ(v.px(300, 440)[0], v.px(300, 440)[2]);
}

TEST_F(PlayingHud, ADamageNumberRisesAndGoes) {
    Bytes hit(16, 0);
    hit[0] = 0xC1;
    hit[1] = 16;
    hit[2] = 0x11;
    hit[4] = 40;
    hit[6] = 125;  // half its life left
    hit[8] = 0x39;
    hit[9] = 0x05;  // 1337
    send(hit);
    app.update();
    ASSERT_EQ(points(), 1u);
    EXPECT_EQ(app.world().resource<TargetHealth>().life.at(40), 125);
    const render::Image first = shot("hud_damage_number.png");
    ASSERT_GT(first.width, 0u);
    // White digits over a black sky above the monster.
    const support::VirtualShot v{first};
    EXPECT_GT(v.bright(0, 0, 640, 420), 20);
    for (int i = 0; i < 15; ++i) app.update();
    EXPECT_EQ(points(), 0u) << "gone after about 1.33 s";
}

// Shrunk to its resting size far from the camera, a damage digit is still drawn at least
// POINT_LEAST virtual pixels high.
TEST_F(PlayingHud, ADamageNumberAtItsRestingSizeStaysReadable) {
    Bytes hit(16, 0);
    hit[0] = 0xC1, hit[1] = 16, hit[2] = 0x11, hit[4] = 40, hit[6] = 125, hit[8] = 0x39, hit[9] = 0x05;
    send(hit);
    for (int i = 0; i < 4; ++i) app.update();  // 10 ticks: the digits are at their resting size
    const engine::window::Window* window = nullptr;
    for (const auto& w : app.world().query<const engine::window::Window>()) window = &w;
    ASSERT_TRUE(window);
    const float least = POINT_LEAST * scale(*window, Display{}).scale;
    std::size_t digits = 0;
    for (auto p : app.world().query<const Point>())
        for (Entity part : p.parts) {
            const auto& node = app.world().get<engine::ui::Node>(part);
            ASSERT_EQ(node.display, engine::ui::Display::Flex);
            EXPECT_GE(node.height.value, least - 0.01f);
            ++digits;
        }
    EXPECT_EQ(digits, 4u) << "1337";
}

// A server that floods hits: the screen holds at most MAX_POINTS numbers, says so once, and
// shows new ones again once the old have gone.
TEST_F(PlayingHud, AFloodOfHitsShowsABoundedNumberOfNumbers) {
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
    Bytes hit(16, 0);
    hit[0] = 0xC1, hit[1] = 16, hit[2] = 0x11, hit[4] = 40, hit[6] = 125, hit[8] = 7;
    for (int i = 0; i < 2000; ++i) send(hit);
    app.update();
    app.update();
    EXPECT_EQ(points(), MAX_POINTS);
    EXPECT_EQ(log.count(NUMBERS_FULL), 1);
    for (int i = 0; i < 20; ++i) app.update();
    ASSERT_EQ(points(), 0u);
    send(hit);
    app.update();
    EXPECT_EQ(points(), 1u);
}

TEST_F(PlayingHud, TargetBarNamesTheLockedTarget) {
    app.world().get_mut<player::Player>(hero)->attack = 40;
    app.world().resource_mut<TargetHealth>()->life[40] = 125;
    app.update();
    app.update();
    bool shown = false;
    for (auto [node, name] : app.world().query<const engine::ui::Node, engine::ecs::Has<TargetName>>())
        shown = shown || (name && node.display == engine::ui::Display::Flex);
    EXPECT_TRUE(shown);
    std::vector<std::string> texts;
    for (auto [part, text] : app.world().query<const BarPart, const engine::ui::Text>()) texts.push_back(text.text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_TRUE(texts[0].starts_with("Orc")) << "[" << texts[0] << "]";
    for (auto [part, node] : app.world().query<const BarPart, const engine::ui::Node>())
        if (part.kind == 1) { EXPECT_EQ(node.width, engine::ui::Val::percent(50)); }
    (void)shot("hud_target_bar.png");

    app.world().get_mut<player::Player>(hero)->attack.reset();
    app.update();
    for (auto [node, name] : app.world().query<const engine::ui::Node, engine::ecs::Has<TargetName>>())
        if (name) { EXPECT_EQ(node.display, engine::ui::Display::None); }
}

// The pointer over the life orb: the bar's tip box names life and its maximum just left of the
// orb, and the wiki's "bar" source names the orb's guide page; off the bar both go.
TEST_F(PlayingHud, TheLifeOrbsTipAndItsWikiPage) {
    test_formats::write(data.path() / std::string(tooltip::TEXT_TABLE_FILE), test_texts::text_table(hud_test::TEXTS));
    Stats& s = app.world().resource_mut<Stats>().bypass_change_detection();
    s.life = 150;
    s.max_life = 300;
    app.update();
    const auto pointer = [&](glm::vec2 v) {
        for (auto w : app.world().query<engine::ecs::Mut<engine::window::Window>>()) {
            const Transform t = bar_scale(w.read(), app.world().resource<Display>());
            w->physical_cursor = t.to_window(v) * w.read().scale_factor();
        }
        app.update();
        app.update();
    };
    pointer({180, 466});  // on the orb's lower half, which holds the life left
    std::vector<std::pair<Virt, std::string>> boxes;
    for (auto [node, virt, kids] : app.world().query<const engine::ui::Node, const Virt, const engine::ecs::Children,
                                                     engine::ecs::With<TipBox>>())
        if (node.display == engine::ui::Display::Flex)
            boxes.emplace_back(virt, app.world().get<engine::ui::Text>(kids[0]).text);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].second, "Life: 150/300");
    EXPECT_EQ(boxes[0].first, (Virt{156, 415, 156 + 13 * 5 + 4, 430}));
    const wiki::Entry* e = app.world().resource<wiki::Under>().try_get("bar");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->thing, (wiki::Thing{wiki::Thing::Guide{"guide-health-mana-and-ag.html"}}));
    (void)shot("hud_life_tip.png");

    pointer({320, 200});
    for (const auto& node : app.world().query<const engine::ui::Node, engine::ecs::With<TipBox>>())
        EXPECT_EQ(node.display, engine::ui::Display::None);
    EXPECT_FALSE(app.world().resource<wiki::Under>().try_get("bar"));
}

// Ten buffs of the built-in texts: eight icons a row from the corner frame's end, the ninth
// on a second row 33 x 1.25 lower; the ale, with a quarter of its time left, is shaded three
// quarters down (the long buffs have no timer), and a steady row is not rebuilt.
TEST_F(PlayingHud, BuffRowWrapsAndShadesItsIcons) {
    effects::Buffs buffs;
    const std::vector<std::uint8_t> list{41, 121, 11, 89, 90, 91, 92, 93, 94, 97};
    buffs.lists[effects::HERO] = list;
    app.world().insert_resource(std::move(buffs));
    app.world().resource_mut<BuffClock>()->clocks[11] = {-75.1, 100};  // a quarter of 100 s left
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
    app.update();
    std::map<std::uint8_t, Virt> at;
    for (auto [icon, virt] : app.world().query<const BuffIcon, const Virt>()) at[icon.type] = virt;
    ASSERT_EQ(at.size(), 10u);
    // Kind-0 buffs come out in reverse: 97 first, 41 last.
    const float x0 = at[97].left;
    EXPECT_FLOAT_EQ(at[97].top, 2);
    EXPECT_FLOAT_EQ(at[90].left, x0 + 5 * 25 * 1.25f);
    EXPECT_FLOAT_EQ(at[11].left, x0 + 7 * 25 * 1.25f);
    EXPECT_FLOAT_EQ(at[121].left, x0);
    EXPECT_FLOAT_EQ(at[121].top, 2 + 33 * 1.25f);
    EXPECT_FLOAT_EQ(at[121].width(), 25);
    for (auto [part, node] : app.world().query<const BuffPart, const engine::ui::Node>())
        if (part.kind == BuffPart::Kind::Shade) {
            EXPECT_EQ(node.display, part.type == 11 ? engine::ui::Display::Flex : engine::ui::Display::None)
                << "only the timed buff: " << int(part.type);
            if (part.type == 11) { EXPECT_EQ(node.height, engine::ui::Val::percent(75)); }
        }
    (void)shot("hud_buff_row.png");
    EXPECT_EQ(log.count(BUFF_ROW), 1) << "a steady row is built once";
}

// Beside two windows (the bag and the character window) the buff row leaves the corner to them
// and stands under the position box; with a pet frame in the corner it stands 3 units under
// the frame, never over it, its icons small enough to end above the system-message box.
TEST_F(PlayingHud, BesideTwoWindowsTheBuffRowKeepsClearOfThePetFrame) {
    effects::Buffs buffs;
    buffs.lists[effects::HERO] = {41, 89, 90};
    app.world().insert_resource(std::move(buffs));
    windows::Open open;
    open.inventory = open.character = true;
    app.world().insert_resource(open);
    const struct {
        const char* what;
        bool pet;
        float top;
    } cases[] = {{"nothing in the corner", false, 28}, {"the Imp's frame down to 49", true, 52}};
    for (const auto& c : cases) {
        inventory::Inventory inv;
        if (c.pet) inv.items[8] = items::Item{.group = 13, .number = 1, .durability = 200};
        app.world().insert_resource(std::move(inv));
        app.update();
        app.update();
        std::vector<Virt> frames;
        for (auto [frame, node, virt] : app.world().query<const PetFrame, const engine::ui::Node, const Virt>())
            if (node.display == engine::ui::Display::Flex) frames.push_back(virt);
        ASSERT_EQ(frames.size(), c.pet ? 1u : 0u) << c.what;
        std::size_t icons = 0;
        for (auto [icon, virt] : app.world().query<const BuffIcon, const Virt>()) {
            ++icons;
            EXPECT_FLOAT_EQ(virt.top, c.top) << c.what;
            EXPECT_LE(virt.bottom, hud::SYSTEM_BOX_TOP) << c.what << ": into the system-message box";
            for (const Virt& f : frames)
                EXPECT_TRUE(virt.left >= f.right || virt.top >= f.bottom + 3) << c.what << ": an icon from " << virt.left << ", "
                                                                            << virt.top << " over the frame";
        }
        EXPECT_EQ(icons, 3u) << c.what;
    }
    (void)shot("hud_buff_row_beside_windows.png");
}

// The quick boxes with the inventory's potion rules: a healing potion on Q, nothing on W.
class LockedPotions : public PlayingHud {
protected:
    void SetUp() override {
        PlayingHud::SetUp();
        if (IsSkipped()) return;
        app.init_resource<engine::input::ButtonInput<engine::input::KeyCode>>();
        app.add_plugins(inventory::InventoryPlugin{});
        items::Item potion;
        potion.group = 14;
        potion.number = 3;
        potion.durability = 5;
        app.world().resource_mut<inventory::Inventory>()->items[12] = potion;
    }
    void lock(std::uint16_t ms) { send({0xC1, 6, 0x7A, 0, std::uint8_t(ms & 0xFF), std::uint8_t(ms >> 8)}); }
    static bool red(support::Rgb c) { return c[0] > c[1] + 60; }
};

TEST_F(LockedPotions, CoolBarShrinksRedOverTheHealingBoxDuringALock) {
    app.update();
    const render::Image before = shot("hud_potion_cool_before.png");
    ASSERT_GT(before.width, 0u);
    const support::VirtualShot b{before};
    EXPECT_FALSE(red(b.px(15, 455))) << "no lock, no bar";

    lock(3000);
    const render::Image during = shot("hud_potion_cool_during.png");
    const support::VirtualShot d{during};
    EXPECT_TRUE(red(d.px(15, 447)));
    EXPECT_TRUE(red(d.px(25, 460)));
    EXPECT_FALSE(red(d.px(53, 455))) << "W holds no healing potion";
    EXPECT_FALSE(red(d.px(35, 455))) << "only over the box";

    for (int i = 0; i < 15; ++i) app.update();  // 1.5 of the 3 s
    const render::Image later = shot("hud_potion_cool_half.png");
    const support::VirtualShot h{later};
    EXPECT_FALSE(red(h.px(15, 449))) << "the bar shrinks from the top";
    EXPECT_TRUE(red(h.px(15, 460)));

    for (int i = 0; i < 20; ++i) app.update();
    const render::Image gone = shot("hud_potion_cool_after.png");
    EXPECT_FALSE(red(support::VirtualShot{gone}.px(15, 460))) << "gone when the lock ends";
}

}  // namespace
}  // namespace hud
