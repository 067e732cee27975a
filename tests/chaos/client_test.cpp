// End to end against the goblin of the sample world, among all its dwellers: the player
// clicks on him, the hero walks up and talks to him, picks his first machine, puts the Blade +7 and the Jewel of Bless in the box by right clicks, presses the
// mix button and says yes; the sparkles play, then the success shows the Blade +8 in the box.
// The next mix fails and empties the box. The pictures are kept as chaos-client-*.png in the
// build folder. Skipped when no GL context can be made.
#include "actors/plugin.hpp"
#include "chaos/plugin.hpp"
#include "chaos/systems.hpp"
#include "chat/plugin.hpp"
#include "combat/plugin.hpp"
#include "engine/ui/text.hpp"
#include "engine/input/input.hpp"
#include "hud/plugin.hpp"
#include "inventory/plugin.hpp"
#include "npc/plugin.hpp"
#include "npc/systems.hpp"
#include "support/client/client.hpp"
#include "support/client/pointer.hpp"
#include "support/client/strike.hpp"
#include "support/sample/internal.hpp"
#include "support/sandbox/log_capture.hpp"
#include "support/server/cards_world.hpp"
#include "support/server/chaos_world.hpp"
#include "support/server/guild.hpp"
#include "support/server/sample_options.hpp"
#include "support/server/small_server.hpp"
#include "support/server/world.hpp"
#include "tests/chaos/logged.hpp"
#include "ui/plugin.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/windows/grids.hpp"
#include "vocab/windows/windows.hpp"
#include "windows/plugin.hpp"
#include "world/client_folder.hpp"

namespace {

using namespace logged::chaos;

using namespace world_test;
using namespace std::chrono_literals;
using engine::input::ButtonState;
using engine::input::MouseButton;

constexpr std::uint8_t BLADE_SLOT = 16, BLESS_SLOT = 14;  // of the world's items
constexpr std::uint8_t SECOND_BLESS = 15;

class ChaosClient : public ClientFolder {
protected:
    void SetUp() override {
        ClientFolder::SetUp();
        write_grass_world();
        sample::internal::Sink sink(data().parent_path());
        sample::internal::interface(sink);
        sample::internal::figures(sink);  // the dwellers, to be seen and clicked
        sample::internal::item_models(sink);
        sample::internal::effect_sprites(sink);  // the sparkles
        ASSERT_FALSE(sink.error()) << *sink.error();
    }

    bool enter() {
        testserver::WorldOptions world = testserver::sample_options(true, false);
        world.items.push_back({SECOND_BLESS, 14, 13, 0, 1});  // for a second mix
        world.appear_after = 200ms;
        // As the sample world plays it: old enough for the goblin, who turns away heroes below level 10.
        world.script.push_back({500ms, testserver::level_up_frame(testserver::DUEL_LEVEL)});
        server = testserver::start_small_world(world);
        if (!support::client_app(app, "chaos end to end", 640, 480, *server, [](engine::app::App& a) {
                a.add_plugins(actors::ActorsPlugin{});
                a.add_plugins(combat::CombatPlugin{});
                a.add_plugins(ui::UiPlugin{});
                a.add_plugins(inventory::InventoryPlugin{});
                a.add_plugins(hud::HudPlugin{});
                a.add_plugins(chat::ChatPlugin{});
                a.add_plugins(npc::NpcPlugin{});
                a.add_plugins(windows::WindowsPlugin{});
                a.add_plugins(chaos::ChaosPlugin{});
            }))
            return false;
        return support::until(app, [&] { return support::playing(app) && !support::loading(app) && inv().items.contains(BLADE_SLOT); },
                              30s);
    }
    const inventory::Inventory& inv() { return app.world().resource<inventory::Inventory>(); }
    const windows::Open& open() { return app.world().resource<windows::Open>(); }
    const chaos::Mix& mix() { return app.world().resource<chaos::Mix>(); }
    engine::ecs::Entity window() { return support::primary_window(app); }
    void click(glm::vec2 virt, MouseButton b = MouseButton::Left) { support::click_at(app, virt, b); }
    template <class Marker>
    std::optional<glm::vec2> centre_of(auto&& pick) {
        for (auto [m, v] : app.world().query<const Marker, const hud::Virt>())
            if (pick(m)) return glm::vec2{(v.left + v.right) / 2, (v.top + v.bottom) / 2};
        return std::nullopt;
    }
    bool into_box(std::uint8_t slot) {
        const std::size_t before = boxed();
        const auto r = windows::slot_rect(windows::docks(open()), slot, &inv().items.at(slot));
        if (!r) return false;
        click({(r->x0 + r->x1) / 2, (r->y0 + r->y1) / 2}, MouseButton::Right);
        return support::until(app, [&] { return boxed() == before + 1; });
    }
    std::size_t boxed() { return chaos::boxed(open()).value_or(std::vector<items::Item>{}).size(); }
    // Whether a text on the screen holds `part`, or is exactly `whole`.
    bool shows(std::string_view part) {
        for (const engine::ui::Text& t : app.world().query<const engine::ui::Text>())
            if (t.text.find(part) != std::string::npos) return true;
        return false;
    }
    bool shows_exactly(std::string_view whole) {
        for (const engine::ui::Text& t : app.world().query<const engine::ui::Text>())
            if (t.text == whole) return true;
        return false;
    }
    bool mix_and_confirm() {
        const auto button = centre_of<chaos::MixButton>([](const auto&) { return true; });
        if (!button) return false;
        click(*button);
        if (!support::until(app, [&] {
                const auto& q = app.world().resource<ui::Asks>().queue;
                return !q.empty() && q.front().asker == chaos::MIX_ASK;
            }, 5s))
            return false;
        support::press(app, engine::input::NamedKey::Enter, engine::input::KeyCode::Enter);
        app.update();
        return support::until(app, [&] { return mix().busy; }, 5s);
    }

    engine::app::App app;
    std::unique_ptr<testserver::Server> server;
};

TEST_F(ChaosClient, TheGoblinsMachineMixesAndShowsItsResults) {
    const std::uint16_t goblin = testserver::WORLD_GOBLIN.id;
    if (goblin == testserver::WORLD_GUILD_MASTER_ID || goblin == testserver::DUELLIST_ID)
        GTEST_SKIP() << "the goblin shares object id " << goblin
                     << " with the guild master and Veyla, so one of them replaces him in view";
    if (!enter()) {
        if (!engine::window::gl_context_current()) GTEST_SKIP() << "no GL context can be created here";
        FAIL() << "the hero did not get into the world with his items";
    }
    support::LogCapture log;
    // A click on the goblin: the hero walks up to him and asks to talk.
    ASSERT_TRUE(support::until(app, [&] { return app.world().resource<hud::Stats>().level >= 10; })) << "the level-up";
    ASSERT_TRUE(support::until(app, [&] { return support::living(app, goblin) != nullptr; })) << "the goblin in view";
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(support::point_at_actor(app, goblin)) << "the goblin on the screen";
        app.update();
    }
    support::left_button(app, ButtonState::Pressed);
    app.update();
    support::left_button(app, ButtonState::Released);
    ASSERT_TRUE(support::until(app, [&] { return app.world().resource<npc::Choice>().box.has_value() && chaos::box_open(open()); }))
        << "the goblin's menu and his box";
    EXPECT_TRUE(support::until(app, [&] { return mix().tax == testserver::WORLD_CHAOS_TAX; }));
    const auto first_row = [&] { return centre_of<npc::ChoiceButton>([](const npc::ChoiceButton& b) { return b.answer == std::size_t(0); }); };
    ASSERT_TRUE(support::until(app, [&] { return first_row().has_value(); })) << "the first machine's row";
    (void)support::capture_kept(app, "chaos-client-menu");
    for (int i = 0; i < 2; ++i) app.update();
    EXPECT_TRUE(shows("Weapon Blessing")) << "his menu says what his first machine makes";
    EXPECT_FALSE(shows_exactly("Horn")) << "no kind of item stands alone on a line of his menu";
    const auto first = first_row();
    click(*first);
    ASSERT_TRUE(support::until(app, [&] { return !app.world().resource<npc::Choice>().box; }));
    EXPECT_EQ(mix().group, 0);

    ASSERT_TRUE(into_box(BLADE_SLOT)) << "the blade in the box";
    ASSERT_TRUE(into_box(BLESS_SLOT)) << "the jewel in the box";
    (void)support::capture_kept(app, "chaos-client-window");
    EXPECT_TRUE(shows("Weapon +4~15")) << "the recipe's first ingredient, which the blade is";
    EXPECT_FALSE(shows("Staff")) << "the box holds a blade";
    ASSERT_TRUE(mix_and_confirm());
    for (int i = 0; i < 3; ++i) app.update();
    (void)support::capture_kept(app, "chaos-client-sparkles");
    EXPECT_EQ((app.world().query<engine::ecs::Entity, engine::ecs::With<chaos::Sparkle>>().count()), 16u)
        << "sparkles over the 1 x 3 blade and the jewel";
    ASSERT_TRUE(support::until(app, [&] { return !mix().busy && mix().shown; }, 10s)) << "the result after the sparkles";
    ASSERT_TRUE(support::until(app, [&] { return boxed() == 1; }));
    const auto box = chaos::boxed(open()).value();
    EXPECT_EQ(std::tuple(box[0].group, box[0].number, box[0].level), std::tuple(std::uint8_t(0), std::uint16_t(5), std::uint8_t(8)));
    // The Blade +8 stands drawn in its cells, not an empty-looking box: bright pixels of its
    // model inside the grid's first column (cells of 20 at 275, 110 on the 640 x 480 screen).
    const engine::render::Image result = support::capture_kept(app, "chaos-client-result");
    std::size_t bright = 0;
    for (int y = 110; y < 170; ++y)
        for (int x = 275; x < 295; ++x) {
            const std::uint8_t* p = &result.rgba[(std::size_t(y) * result.width + std::size_t(x)) * 4];
            bright += p[0] > 180 && p[1] > 160;
        }
    EXPECT_GT(bright, 30u) << "the result's picture in the box";
    // Esc with the blade in the box: the bag stays, and the player reads why.
    support::press(app, engine::input::NamedKey::Escape, engine::input::KeyCode::Escape);
    app.update();
    EXPECT_TRUE(open().inventory) << "the close is refused while the box holds the blade";
    EXPECT_TRUE(std::ranges::any_of(app.world().resource<chat::ChatLog>().strip,
                                    [](const chat::StripLine& l) { return !l.text.empty() && l.text.find("mix box") != std::string::npos; }))
        << "the refusal is said on the screen";
    (void)support::capture_kept(app, "chaos-client-refused");
    // ... and so is a click on the bag's X.
    const auto said = [&] {
        return std::ranges::count_if(app.world().resource<chat::ChatLog>().strip,
                                     [](const chat::StripLine& l) { return l.text.find("mix box") != std::string::npos; });
    };
    const auto before = said();
    const auto x = centre_of<windows::ExitButton>([](const windows::ExitButton& b) { return b.code == windows::ExitButton::Code::Inventory; });
    ASSERT_TRUE(x) << "the bag's X";
    click(*x);
    for (int i = 0; i < 2; ++i) app.update();
    EXPECT_TRUE(open().inventory) << "the X is refused too";
    EXPECT_EQ(said(), before + 1) << "the X's refusal is said on the screen";

    // The second mix, with the other jewel, fails: the box empties.
    ASSERT_TRUE(into_box(SECOND_BLESS));
    ASSERT_TRUE(mix_and_confirm());
    ASSERT_TRUE(support::until(app, [&] { return !mix().busy && boxed() == 0; }, 10s)) << "the failure and the empty box";
    EXPECT_TRUE(log.has(SOUND, "eBreak.wav", "mix failed"));
    (void)support::capture_kept(app, "chaos-client-failed");

}

}  // namespace
