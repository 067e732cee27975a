// End to end: the client's plug-ins with an offscreen window enter map 0 on the test server's
// small world. The server's skill list and empty stored bar arrive: the hero knows its three
// skills, and they go on keys 1 to 3. A cast of a known skill at the Bull in view goes to the
// server, is echoed and hits him. A bar the server kept comes back with its main skill, a
// moved key is kept again, and the bar, the open list, a cooldown and a tooltip are drawn.
// Skipped when no GL context can be created.
#include <memory>

#include "actors/plugin.hpp"
#include "combat/arrow.hpp"
#include "combat/plugin.hpp"
#include "hud/plugin.hpp"
#include "monsters/look.hpp"
#include "skills/bar.hpp"
#include "skills/book.hpp"
#include "skills/plugin.hpp"
#include "skills/skills.hpp"
#include "support/client/client.hpp"
#include "support/sample/internal.hpp"
#include "support/server/test_server.hpp"
#include "support/texts/texts.hpp"
#include "support/server/small_server.hpp"
#include "support/server/world.hpp"
#include "ui/plugin.hpp"
#include "vocab/actors/actor.hpp"
#include "world/client_folder.hpp"
#include "world/small_world_models.hpp"

namespace {

using namespace world_test;
using namespace std::chrono_literals;

class Client : public ClientFolder {
protected:
    void SetUp() override {
        ClientFolder::SetUp();
        write_grass_world();
        sample::internal::Sink sink(data().parent_path());
        sample::internal::interface(sink);  // the skill book among the pictures
        ASSERT_FALSE(sink.error()) << *sink.error();
        // The Bull in view needs a model to be shown.
        ASSERT_TRUE(write_bull(data()));
    }

    bool enter(const testserver::Server& server, float width = 320, float height = 240) {
        if (!support::client_app(app, "skills end to end", width, height, server, [](engine::app::App& a) {
                a.add_plugins(actors::ActorsPlugin{});
                a.add_plugins(combat::CombatPlugin{});
                a.add_plugins(skills::SkillsPlugin{});
                a.add_plugins(hud::HudPlugin{});
                a.add_plugins(ui::UiPlugin{});
            }))
            return false;
        return support::until_in_world(app);
    }
    skills::Skills& sk() { return app.world().resource<skills::Skills>(); }
    bool hit(std::uint16_t id) {
        const auto& hits = app.world().resource<combat::Landed>().hits;
        return std::ranges::any_of(hits, [&](const auto& h) { return h.first == id; });
    }

    engine::app::App app;
};

TEST_F(Client, TheHeroKnowsTheServersSkillsAndCastsOneAtAMonster) {
    testserver::WorldOptions world;
    world.appear_after = 300ms;
    world.walk_every = 0ms;
    auto server = testserver::start_small_world(world);
    ENTERED_OR_SKIP(enter(*server));
    ASSERT_TRUE(support::until(app, [&] { return sk().known.size() == testserver::WORLD_SKILLS.size(); }));
    EXPECT_EQ(sk().listed(), (std::vector<std::uint16_t>{1, 3, 17}));
    EXPECT_EQ(sk().current, 1);
    const skills::Bar keys{1, 3, 17};
    EXPECT_EQ(sk().bar, keys) << "the empty stored bar takes the known skills";
    EXPECT_EQ(app.world().resource<skills::SkillBook>().log_name(3), "Storm Bolt");

    const std::uint16_t bull = testserver::WORLD_DWELLERS[0].id;
    ASSERT_TRUE(support::until(app, [&] { return app.world().resource<actors::Actors>().try_get(bull).has_value(); }));
    sk().current = 3;
    sk().aim = skills::Aim::monster(bull);
    ASSERT_TRUE(support::until(app, [&] { return hit(bull); })) << "the cast reached the server and hit";
    EXPECT_EQ(sk().aim, std::nullopt);
    EXPECT_TRUE(sk().cooling(3, app.world().resource<engine::time::Time<>>().elapsed_secs())) << "Storm Bolt cools 1 s";
}

// The frame the server keeps: keys 1 to 3 hold Storm Bolt, Venom Cloud and Spark Orb, main Storm Bolt.
std::vector<std::uint8_t> kept_bar() {
    std::vector<std::uint8_t> f{0xC1, 0x25, 0xF3, 0x30, 0xFF, 0xFF, 0x00, 0x03, 0x00, 0x01, 0x00, 0x11};
    f.resize(24, 0xFF);
    f.push_back(0x01);
    f.resize(34, 0x00);
    f.insert(f.end(), {77, 0x00, 0x03});
    return f;
}

TEST_F(Client, TheServerKeepsTheBarAndTheBarListCooldownAndTooltipShow) {
    testserver::WorldOptions world;
    world.appear_after = 60s;
    ASSERT_TRUE(world.bars->store("Knight", kept_bar()));
    // Spark Orb needs more energy than the hero has: it is greyed.
    std::vector<test_texts::SkillRecord> book(18);
    book[1] = {.name = "Venom Cloud", .damage = 17, .mana = 10, .range = 6};
    book[3] = {.name = "Storm Bolt", .damage = 30, .mana = 15, .range = 6, .delay = 1000};
    book[17] = {.name = "Spark Orb", .damage = 8, .mana = 5, .range = 6, .energy = 900};
    tf::write(data() / "Local" / "Eng" / "skill_eng.bmd", test_texts::skill_book(book));
    auto server = testserver::start_small_world(world);
    ENTERED_OR_SKIP(enter(*server, 640, 480));
    const skills::Bar keys{3, 1, 17};
    ASSERT_TRUE(support::until(app, [&] { return sk().bar == keys && sk().known.size() == 3; }));
    EXPECT_EQ(sk().current, 3) << "the kept main skill is the current one";
    ASSERT_TRUE(support::until(app, [&] { return sk().greyed == std::vector<std::uint16_t>{17}; }));

    // A key moved on the bar is kept at once: key 5 now holds Venom Cloud.
    sk().bar[4] = 1;
    sk().bar[1].reset();
    ASSERT_TRUE(support::until(app, [&] {
        const auto k = world.bars->kept("Knight");
        return k && (*k)[14] == 0x00 && (*k)[15] == 0x01 && (*k)[8] == 0xFF && (*k)[9] == 0xFF;
    })) << "the moved key reached the server";

    // The list open, Storm Bolt cooling, the pointer on key 1.
    sk().list_open = true;
    sk().cool_until[3] = app.world().resource<engine::time::Time<>>().elapsed_secs() + 0.8f;
    for (auto w : app.world().query<engine::ecs::Mut<engine::window::Window>>()) w->physical_cursor = glm::vec2(236, 450);
    ASSERT_TRUE(support::until(app, [&] {
        for (const auto& node : app.world().query<const engine::ui::Node, engine::ecs::With<skills::SkillTip>>())
            return node.display == engine::ui::Display::Flex;
        return false;
    })) << "the tooltip of key 1 shows";
    std::size_t listed = 0;
    for (auto e : app.world().query<engine::ecs::Entity, engine::ecs::With<skills::ListedSkill>>()) (void)e, ++listed;
    EXPECT_EQ(listed, 3u) << "one box per known skill";
    const engine::render::Image shot = support::capture_kept(app, "skills");
    const support::VirtualShot v{shot};
    EXPECT_NE(v.px(238, 445), v.px(238, 400)) << "key 1's icon is drawn on the bar";
}

// Key 2 makes Storm Bolt the current skill, and the window is closed within its 3 s wait: the
// new main skill reaches the server before the logout that the close sends.
TEST_F(Client, AMainSkillChosenJustBeforeTheWindowClosesIsKept) {
    testserver::WorldOptions world;
    world.appear_after = 60s;
    auto server = testserver::start_small_world(world);
    ENTERED_OR_SKIP(enter(*server));
    const auto kept_main = [&]() -> std::optional<std::uint16_t> {
        const auto k = world.bars->kept("Knight");
        if (!k || k->size() < 37) return std::nullopt;
        return std::uint16_t((*k)[35] << 8 | (*k)[36]);
    };
    ASSERT_TRUE(support::until(app, [&] { return kept_main() && sk().bar == skills::Bar{1, 3, 17}; }))
        << "the filled bar is kept";
    ASSERT_NE(kept_main(), 3);
    support::press(app, {.key_code = engine::input::KeyCode::Digit2, .logical_key = engine::input::Key::character("2"), .text = "2"});
    ASSERT_EQ(sk().current, 3);
    for (auto [e, w] : app.world().query<engine::ecs::Entity, const engine::window::Window>())
        (void)w, app.world().write_message(engine::window::WindowCloseRequested{e});
    app.update();
    EXPECT_TRUE(support::until(app, [&] { return kept_main() == 3; }, 2s)) << "Storm Bolt is kept";
}

}  // namespace
