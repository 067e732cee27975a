// End to end: the client's plug-ins with an offscreen window enter map 0 on the test server's
// small world. The player holds the left button on the Bull until it falls; it leaves a Jewel
// of Bless and a heap of zen beside its corpse; their names show with the toggle; a click on
// the jewel walks the hero there and picks it up into the bag, and Space then takes the zen.
// A drop the server refuses to give is said so on the screen. Skipped when no GL context exists.
#include <memory>

#include "actors/plugin.hpp"
#include "combat/plugin.hpp"
#include "drops/drops.hpp"
#include "drops/plugin.hpp"
#include "engine/input/input.hpp"
#include "hud/plugin.hpp"
#include "inventory/plugin.hpp"
#include "items/kinds.hpp"
#include "monsters/look.hpp"
#include "support/client/client.hpp"
#include "support/client/strike.hpp"
#include "support/items/item.hpp"
#include "support/sandbox/log_capture.hpp"
#include "support/server/drops_world.hpp"
#include "support/server/small_server.hpp"
#include "support/server/world.hpp"
#include "tests/drops/logged.hpp"
#include "tests/hud/logged.hpp"
#include "ui/plugin.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/chat/log.hpp"
#include "world/client_folder.hpp"
#include "world/small_world_models.hpp"

namespace {

using namespace logged::drops;

using namespace world_test;
using namespace std::chrono_literals;
namespace input = engine::input;

constexpr float W = 640, H = 480;

class Client : public ClientFolder {
protected:
    void SetUp() override {
        ClientFolder::SetUp();
        write_grass_world();
        ASSERT_TRUE(write_bull(data()));
        ASSERT_TRUE(write_loot(data()));
    }

    bool enter(const testserver::Server& server) {
        if (!support::client_app(app, "drops end to end", W, H, server, [](engine::app::App& a) {
                a.add_plugins(actors::ActorsPlugin{});
                a.add_plugins(combat::CombatPlugin{});
                a.add_plugins(drops::DropsPlugin{});
                a.add_plugins(inventory::InventoryPlugin{});
                a.add_plugins(hud::HudPlugin{});
                a.add_plugins(ui::UiPlugin{});
            }))
            return false;
        return support::until_in_world(app);
    }
    void button(input::ButtonState s) {
        support::left_button(app, s);
        app.update();
    }
    const drops::Drops& lying() { return app.world().resource<drops::Drops>(); }
    std::optional<drops::Drop> drop_of(bool money) {
        for (const auto& d : app.world().query<const drops::Drop>())
            if (d.item.has_value() != money) return d;
        return std::nullopt;
    }

    engine::app::App app;
};

TEST_F(Client, AStruckDownMonsterLeavesLootThatAClickAndSpacePickUp) {
    testserver::WorldOptions world;
    world.appear_after = 300ms;
    world.walk_every = 0ms;
    auto server = testserver::start_small_world(world);
    ENTERED_OR_SKIP(enter(*server));
    const std::uint16_t bull = testserver::WORLD_DWELLERS[0].id;
    ASSERT_TRUE(support::until(app, [&] { return app.world().resource<actors::Actors>().try_get(bull).has_value(); }));

    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
    ASSERT_TRUE(support::strike_down(app, bull)) << "the pointer on the Bull and the button held struck it down";
    ASSERT_TRUE(support::until(app, [&] { return lying().by_id.size() == 2; })) << "the Bull's death left two drops";
    EXPECT_TRUE(log.has(FALLING_IN)) << "both came marked as just dropped";
    const auto jewel = drop_of(false), zen = drop_of(true);
    ASSERT_TRUE(jewel && zen);
    EXPECT_EQ(jewel->tile, glm::ivec2(134, 123));
    EXPECT_EQ(app.world().get<engine::ui::Text>(lying().by_id.at(zen->id).first).text, "Zen 1500") << "the heap's label";

    // Names on, the models landed: a look at the loot.
    app.world().resource<drops::ShowNames>().on = true;
    for (int i = 0; i < 40; ++i) app.update();
    const auto shot = support::capture_kept(app, "drops-client");
    std::size_t gold = 0;
    for (std::size_t i = 0; i < shot.rgba.size(); i += 4)
        gold += shot.rgba[i] > 200 && shot.rgba[i + 1] > 160 && shot.rgba[i + 1] < 230 && shot.rgba[i + 2] < 80;
    EXPECT_GT(gold, 10u) << "the zen's golden name shows";

    const auto at = support::on_screen(app, glm::vec3(jewel->pos, jewel->z));
    ASSERT_TRUE(at);
    support::point(app, *at);
    ASSERT_TRUE(support::until(app, [&] { return app.world().resource<drops::HoveredDrop>().at.has_value(); }, 2s));
    EXPECT_EQ(app.world().resource<drops::HoveredDrop>().at->id, jewel->id);
    button(input::ButtonState::Pressed);
    button(input::ButtonState::Released);
    ASSERT_TRUE(support::until(app, [&] { return !lying().by_id.contains(jewel->id); }))
        << "the hero walked up to the jewel and the server gave it";
    const auto& bag = app.world().resource<inventory::Inventory>();
    EXPECT_TRUE(std::ranges::any_of(bag.items, [&](const auto& s) {
        return s.second.group == jewel->item->group && s.second.number == jewel->item->number;
    })) << "the jewel is in the bag";

    support::press(app, {.key_code = input::KeyCode::Space, .logical_key = input::Key::of(input::NamedKey::Space)});
    ASSERT_TRUE(support::until(app, [&] { return lying().by_id.empty(); })) << "Space took the zen beside the hero";
    EXPECT_TRUE(support::until(app, [&] {
        return app.world().resource<hud::Stats>().zen == testserver::WORLD_ZEN + testserver::WORLD_LOOT[0].zen;
    })) << "the hero carries the heap's zen";
    EXPECT_TRUE(support::until(app, [&] { return log.has(logged::hud::PICKED_UP, testserver::WORLD_LOOT[0].zen); }, 2s))
        << "the heap the hero asked for is reported as loot";
}

TEST_F(Client, APickUpTheServerRefusesIsSaidOnTheScreen) {
    // A jewel at the hero's feet that the server's ground does not hold (taken by someone
    // first): it refuses the pick-up.
    constexpr std::uint16_t GONE = 0x0321;
    testserver::WorldOptions world;
    world.appear_after = 24h;
    world.script.push_back({500ms, testserver::frame(0xC2, {0x20, 1, GONE >> 8, GONE & 0xFF, testserver::WORLD_START_X,
                                                             testserver::WORLD_START_Y, 14 << 4, 13, 0, 1, 0})});
    auto server = testserver::start_small_world(world);
    ENTERED_OR_SKIP(enter(*server));
    ASSERT_TRUE(support::until(app, [&] { return lying().by_id.contains(GONE); })) << "the jewel in view";
    support::LogCapture log;
    support::press(app, {.key_code = input::KeyCode::Space, .logical_key = input::Key::of(input::NamedKey::Space)});
    const auto said = [&] {
        return std::ranges::any_of(app.world().resource<chat::ChatLog>().strip,
                                   [](const chat::StripLine& l) { return l.text == "That item cannot be picked up."; });
    };
    EXPECT_TRUE(support::until(app, said)) << "the refusal is on the screen";
    EXPECT_TRUE(log.has(PICK_REFUSED));
    EXPECT_TRUE(lying().by_id.contains(GONE)) << "the jewel still lies there";
    (void)support::capture_kept(app, "drops-client-refused");
}

}  // namespace
