// End to end: the client's plug-ins enter map 0 of the sample world as an elf carrying a bow,
// arrows and an Imp; the server gives the hero a week-long and a short buff and an ale. The
// buff row shows their icons (the ale's too), the corner shows the ammunition line and the
// Imp's frame, hovering an icon opens its tooltip, the long buff's run lands in
// "buff-runs.txt", and the print-screen key saves a numbered picture. The picture of the HUD is
// kept in the build folder as hud-client-<test>.png. Skipped when no GL context can be created.
#include <filesystem>
#include <memory>

#include "actors/plugin.hpp"
#include "effects/plugin.hpp"
#include "hud/buffs.hpp"
#include "hud/extras.hpp"
#include "hud/plugin.hpp"
#include "inventory/plugin.hpp"
#include "support/client/client.hpp"
#include "support/sample/sample.hpp"
#include "support/screen/screen.hpp"
#include "support/server/test_server.hpp"
#include "support/server/world.hpp"
#include "vorn/files.hpp"
#include "world/client_folder.hpp"

namespace {

using namespace std::chrono_literals;
using engine::ecs::Entity;

class Client : public world_test::ClientFolder {
protected:
    void SetUp() override {
        ClientFolder::SetUp();
        auto written = sample::write(root);
        ASSERT_TRUE(written) << written.error();
        set("VORN_CHAR", "Elwyn");
        set("VORN_BUFF_TIMER", std::nullopt);
    }

    bool enter(const testserver::Server& server) {
        if (!support::client_app(app, "hud end to end", 640, 480, server, [](engine::app::App& a) {
                a.add_plugins(actors::ActorsPlugin{});
                a.add_plugins(inventory::InventoryPlugin{});
                a.add_plugins(hud::HudPlugin{});
                a.add_plugins(effects::EffectsPlugin{});
            }))
            return false;
        return support::until_in_world(app);
    }
    std::vector<std::uint8_t> icons() {
        std::vector<std::uint8_t> out;
        for (const auto& i : app.world().query<const hud::BuffIcon>()) out.push_back(i.type);
        std::ranges::sort(out);
        return out;
    }
    Entity icon(std::uint8_t type) {
        for (auto [e, i] : app.world().query<Entity, const hud::BuffIcon>())
            if (i.type == type) return e;
        return {};
    }

    engine::app::App app;
};

TEST_F(Client, TheElfsBuffsArrowsAndPetShowOnTheHud) {
    auto accounts = std::make_shared<testserver::Accounts>("Ayla");
    ASSERT_TRUE(accounts->create("hero", "Elwyn", testserver::WORLD_ELF));
    testserver::WorldOptions world;
    world.appear_after = 300ms;
    world.walk_every = 0ms;
    world.buffs_after = 300ms;
    world.pet = true;
    testserver::Config cfg;
    cfg.game = testserver::small_world(accounts, world);
    auto server = testserver::Server::start(std::move(cfg)).value();
    ENTERED_OR_SKIP(enter(*server));
    // Golden Member (41), the short buff (8) and the ale (11).
    ASSERT_TRUE(support::until(app, [&] { return icons() == std::vector<std::uint8_t>{8, 11, 41}; }, 10s)) << icons().size();
    const auto& clock = app.world().resource<hud::BuffClock>();
    EXPECT_EQ(clock.clocks.at(8).secs, 90u);
    EXPECT_EQ(clock.clocks.at(11).secs, std::uint32_t(testserver::WORLD_ALE_SECS));
    ASSERT_TRUE(support::until(app, [&] {
        for (auto [frame, node] : app.world().query<const hud::PetFrame, const engine::ui::Node>())
            if (frame.index == 0 && node.display == engine::ui::Display::Flex) return true;
        return false;
    }));
    // The week-long buff's run is kept on disk.
    const auto runs = vorn::read_user_file(hud::RUNS_FILE);
    ASSERT_TRUE(runs);
    const std::string text(runs->begin(), runs->end());
    EXPECT_NE(text.find("\tElwyn\t41\t"), std::string::npos) << text;

    for (int i = 0; i < 3; ++i) app.update();
    const auto im = support::capture_kept(app, "hud-client");
    const support::VirtualShot v{im};
    // The ammunition line in the corner: orange letters on the dark strip.
    std::size_t orange = 0;
    for (float x = 3; x < 120; x += 0.5f)
        for (float y = 27; y < 38; y += 0.5f) {
            const auto p = v.px(x, y);
            orange += p[0] > 180 && p[1] > 60 && p[1] < 200 && p[2] < 80;
        }
    EXPECT_GT(orange, 10u) << "the ammunition line";
    // The Imp's life bar: red across most of its frame's foot.
    std::size_t red = 0;
    for (float x = 4; x < 56; x += 1)
        for (float y = 56; y < 62; y += 0.5f) {
            const auto p = v.px(x, y);
            red += p[0] > 180 && p[0] > p[1] + 60 && p[0] > p[2] + 60;
        }
    EXPECT_GT(red, 20u) << "the Imp's life bar";

    // The pointer over the ale's icon opens its tooltip.
    const auto* placed = app.world().try_get<engine::ui::ComputedNode>(icon(11));
    ASSERT_TRUE(placed);
    const glm::vec2 centre = (placed->position + placed->size * 0.5f) * placed->scale_factor;
    for (auto w : app.world().query<engine::ecs::Mut<engine::window::Window>>()) w->physical_cursor = centre;
    ASSERT_TRUE(support::until(app, [&] {
        for (auto [e, node] : app.world().query<Entity, const engine::ui::Node, engine::ecs::With<hud::BuffTip>>()) {
            const auto* kids = app.world().try_get<engine::ecs::Children>(e);
            if (node.display == engine::ui::Display::Flex && kids && !kids->empty()) return true;
        }
        return false;
    }, 3s)) << "the ale's tooltip";
    for (int i = 0; i < 2; ++i) app.update();
    support::capture_kept(app, "hud-client-tip");
    EXPECT_TRUE(app.world().resource<wiki::Under>().try_get("buff")) << "the ale's wiki page";

    // Print screen: a numbered picture in the user folder.
    support::press(app, engine::input::NamedKey::PrintScreen, engine::input::KeyCode::PrintScreen);
    for (int i = 0; i < 3; ++i) app.update();
    const auto folder = vorn::user_dir() / "screenshots";
    std::size_t shots = 0;
    std::error_code ec;
    for (const auto& f : std::filesystem::directory_iterator(folder, ec)) shots += f.path().extension() == ".jpg";
    EXPECT_EQ(shots, 1u);
}

// After Switch character the buff icons stayed on the selection screen: they are HUD parts
// that the HUD hides with the rest when the world is left.
TEST_F(Client, BuffIconsGoWithTheHudWhenTheWorldIsLeft) {
    auto accounts = std::make_shared<testserver::Accounts>("Ayla");
    ASSERT_TRUE(accounts->create("hero", "Elwyn", testserver::WORLD_ELF));
    testserver::WorldOptions world;
    world.appear_after = 300ms;
    world.walk_every = 0ms;
    world.buffs_after = 300ms;
    testserver::Config cfg;
    cfg.game = testserver::small_world(accounts, world);
    auto server = testserver::Server::start(std::move(cfg)).value();
    ENTERED_OR_SKIP(enter(*server));
    ASSERT_TRUE(support::until(app, [&] { return icons().size() >= 2; }, 10s)) << icons().size();
    app.world().resource_mut<engine::app::NextState<login::Screen>>()->set(login::Screen::Select);
    for (int i = 0; i < 3; ++i) app.update();
    ASSERT_FALSE(icons().empty()) << "kept for a return to the world";
    for (auto [e, i] : app.world().query<Entity, const hud::BuffIcon>()) {
        const auto* v = app.world().try_get<engine::render::Visibility>(e);
        EXPECT_TRUE(v && *v == engine::render::Visibility::Hidden) << "buff " << int(i.type);
    }
}

}  // namespace
