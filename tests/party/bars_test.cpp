// Life bars over party members in a headless app with an orthographic camera looking down -z:
// world x and y map straight onto the 640 x 480 window, so a point 220 up from the origin
// lands 20 pixels from the top.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "party/plugin.hpp"
#include "party/systems.hpp"
#include "vocab/login/screen.hpp"

namespace party_test {
namespace {

using engine::ecs::Entity;
using engine::render::Visibility;
namespace eui = engine::ui;

// Puts party data straight into the app's resources, runs frames and reads the resulting life bars
// back from the UI entities. A test calls members(), then app.update(), and only then looks: the
// readers see what the last frame left behind. bar() finds a bar's entity by member name; node()
// reads its layout, while lit() and tip() search its children through ChildOf. A new bar is
// spawned undisplayed and placed a frame later, so position checks need two updates. The hero
// stands at the origin, pixel (320, 240), and Rosk 100 units to the right.
struct Bars : ::testing::Test {
    engine::App app;
    Entity window, hero, rosk;

    void SetUp() override {
        app.add_plugins(engine::app::HeadlessPlugins());
        app.insert_state(login::Screen::Playing);
        app.add_plugins(party::PartyPlugin{});
        auto& w = app.world();
        w.init_resource<hud::Stats>();
        // The hero's entity has no Actor and so no name of its own; this one ties the party record
        // "Ayla" to the player.
        w.resource_mut<hud::Stats>()->name = "Ayla";
        engine::window::Window win;
        win.resolution = engine::window::WindowResolution::logical(640, 480);
        window = w.spawn(std::move(win), engine::window::PrimaryWindow{});
        engine::render::Camera cam;
        cam.computed_viewport_size = {640, 480};
        cam.computed_projection = glm::ortho(-320.0f, 320.0f, -240.0f, 240.0f, -1000.0f, 1000.0f);
        w.spawn(cam, engine::render::GlobalTransform{}, player::OrbitCam{});
        hero = w.spawn(player::Player{}, engine::render::GlobalTransform{});
        actors::Actor a;
        a.id = 7;
        a.name = "Rosk";
        rosk = w.spawn(a, engine::render::GlobalTransform{glm::translate(glm::mat4(1), glm::vec3(100, 0, 0))});
    }
    // Replaces the whole Party resource, so a name left out is a member gone. The share is the
    // eighth value of a positional initializer and depends on the field order of the member type.
    void members(std::vector<std::pair<std::string, std::uint8_t>> shares) {
        party::Party p;
        for (auto& [name, share] : shares) p.members.push_back({name, 0, 0, 0, 0, 0, 0, share});
        app.world().insert_resource(p);
    }
    std::optional<Entity> bar(std::string_view name) {
        for (auto [e, b] : app.world().query<Entity, const party::Bar>())
            if (b.name == name) return e;
        return std::nullopt;
    }
    // The bar must exist, since the optional is dereferenced unchecked; a bar that is merely not
    // displayed still counts.
    const eui::Node& node(std::string_view name) { return app.world().get<eui::Node>(*bar(name)); }
    // Counts the segments under this bar that are not Hidden, which gives the life steps on show.
    std::size_t lit(std::string_view name) {
        std::size_t n = 0;
        for (auto [parent, seg, vis] : app.world().query<const engine::ecs::ChildOf, const party::Seg, const Visibility>())
            if (parent.parent == *bar(name) && vis != Visibility::Hidden) ++n;
        return n;
    }
    // The text is returned even while the tip is hidden, so both can be checked apart. With no tip
    // found, the pair is value-initialized and its text empty.
    std::pair<Visibility, std::string> tip(std::string_view name) {
        for (auto [parent, vis, text] :
             app.world().query<const engine::ecs::ChildOf, const Visibility, const eui::Text, engine::ecs::With<party::BarTip>>())
            if (parent.parent == *bar(name)) return {vis, text.text};
        return {};
    }
};

TEST_F(Bars, OneBarPerMemberInViewWithItsLife) {
    members({{"Ayla", 10}, {"Rosk", 3}, {"Lin", 5}});
    app.update();
    ASSERT_TRUE(bar("Ayla") && bar("Rosk") && bar("Lin"));
    EXPECT_EQ(node("Ayla").display, eui::Display::None) << "placed from the next frame on";
    app.update();
    EXPECT_EQ(node("Ayla").display, eui::Display::Flex);
    // The hero's x of 0 lands on pixel 320 and the bar starts 19 to the left; Rosk's 100 gives 420
    // - 19 = 401.
    EXPECT_EQ(node("Ayla").left, eui::Val::px(301));
    EXPECT_EQ(node("Ayla").top, eui::Val::px(20));
    EXPECT_EQ(node("Ayla").width, eui::Val::px(43));
    EXPECT_EQ(node("Rosk").left, eui::Val::px(401));
    EXPECT_EQ(node("Lin").display, eui::Display::None) << "out of view";
    EXPECT_EQ(lit("Ayla"), 10u);
    EXPECT_EQ(lit("Rosk"), 3u);
    EXPECT_EQ(tip("Rosk"), (std::pair<Visibility, std::string>{Visibility::Hidden, "HP : 30%"}));
}

TEST_F(Bars, LifeChangesMoveNoBarAndMembersChangeThemAll) {
    members({{"Ayla", 10}, {"Rosk", 3}});
    app.update();
    const Entity before = *bar("Rosk");
    // Same names in the same order, only the shares differ. 12 lies above the ten segments: the
    // lit count stops at 10 while the text keeps the raw number.
    members({{"Ayla", 0}, {"Rosk", 12}});
    app.update();
    EXPECT_EQ(*bar("Rosk"), before) << "a life change keeps the bars";
    EXPECT_EQ(lit("Ayla"), 0u);
    EXPECT_EQ(tip("Ayla").second, "HP : 00%");
    EXPECT_EQ(lit("Rosk"), 10u);
    EXPECT_EQ(tip("Rosk").second, "HP : 120%") << "the raw share";
    members({{"Ayla", 10}});
    app.update();
    EXPECT_FALSE(bar("Rosk"));
    members({});
    app.update();
    EXPECT_FALSE(bar("Ayla"));
}

TEST_F(Bars, DeadMembersLoseTheirBarAndTextsOverHeadsPushItUp) {
    members({{"Ayla", 10}, {"Rosk", 3}});
    app.update();
    app.world().get_mut<actors::Actor>(rosk)->dead = true;
    app.world().init_resource<hud::Overhead>();
    app.world().resource_mut<hud::Overhead>()->tops = {{hero, 25}};
    app.update();
    // A dead member's bar is hidden, not despawned, or node() would have nothing to read.
    EXPECT_EQ(node("Rosk").display, eui::Display::None);
    EXPECT_EQ(node("Ayla").top, eui::Val::px(17)) << "2 units above the name over the head";
}

TEST_F(Bars, PointingAtABarShowsItsPercentage) {
    members({{"Ayla", 7}});
    app.update();
    struct Row {
        glm::vec2 at;
        bool shown;
    };
    // The points straddle the edges of the area that reacts: the right one lies between x 338.5
    // and 339.5, short of the drawn end at 301 + 43 = 344, and the upper one between y 17.5 and
    // 18.5, above the drawn top at 20.
    const Row rows[] = {{{302, 22}, true}, {{338.5f, 22}, true}, {{339.5f, 22}, false}, {{320, 18.5f}, true},
                        {{320, 17.5f}, false}, {{320, 26.5f}, false}};
    for (const Row& r : rows) {
        app.world().get_mut<engine::window::Window>(window)->physical_cursor = r.at;
        app.update();
        EXPECT_EQ(tip("Ayla").first, r.shown ? Visibility::Inherited : Visibility::Hidden) << r.at.x << "," << r.at.y;
        EXPECT_EQ(tip("Ayla").second, "HP : 70%");
    }
}

}  // namespace
}  // namespace party_test
