// The ground drops' rules and systems: fresh ids in raw frames, coins, the fall, the picks,
// and the plug-in in a headless app fed the server's drop events, Space and clicks.
#include <gtest/gtest.h>

#include <chrono>

#include "assets/animated.hpp"
#include "drops/drops.hpp"
#include "drops/plugin.hpp"
#include "drops/systems.hpp"
#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "net/net.hpp"
#include "support/items/item.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/drops/logged.hpp"
#include "vocab/hud/layout.hpp"

namespace {

using namespace logged::drops;

using Bytes = std::vector<std::uint8_t>;
namespace input = engine::input;

// [SECTION] Rules

TEST(FreshIds, RecordsAreWalkedByTheirItemLengthAndStopAtOneThatDoesNotFit) {
    // Record 2's fifth item byte has bit 7 and bit 0: one option byte, then the extra-length
    // byte 0x02 and two more bytes.
    const Bytes f = {0xC2, 0, 0, 0x20, 3,
                     0x85, 0x01, 10, 11, 0x00, 0x01, 0, 0, 0x00,
                     0x00, 0x02, 12, 13, 0x00, 0x02, 0, 0, 0x81, 0xAA, 0x02, 0xBB, 0xCC,
                     0x80, 0x03, 14, 15, 0x00, 0x03, 0, 0, 0x00};
    // The top bit of a record's id marks a fresh drop and is stripped from the result: 0x85 0x01
    // gives 0x0501 and 0x80 0x03 gives 3. Record 2 lacks the bit and is not reported, yet its 13
    // bytes must be measured right, or record 3 would be read from the wrong place.
    EXPECT_EQ(drops::fresh_items(f), (std::vector<std::uint16_t>{0x0501, 0x0003}));
    // Two bytes less leave record 3 with 7 of its 9 bytes, so its id is not reported although the
    // id itself is still whole.
    Bytes cut(f.begin(), f.end() - 2);
    EXPECT_EQ(drops::fresh_items(cut), (std::vector<std::uint16_t>{0x0501})) << "the truncated third stops the walk";
}

TEST(FreshIds, MoneyFramesNeedTheFreshByteAndSixBytes) {
    // Here the id comes low byte first, unlike in the item records: 0x34 0x92 is 0x9234, and
    // without the top bit 0x1234. The byte before it must be 1 for a fresh drop; the next frame
    // differs there and yields nothing.
    EXPECT_EQ(drops::fresh_money(Bytes{0xC1, 11, 0x2F, 1, 0x34, 0x92, 5, 6, 1, 0, 0}), 0x1234);
    EXPECT_EQ(drops::fresh_money(Bytes{0xC1, 11, 0x2F, 0, 0x34, 0x12, 5, 6, 1, 0, 0}), std::nullopt);
    EXPECT_EQ(drops::fresh_money(Bytes{0xC1, 5, 0x2F, 1, 0x34}), std::nullopt);
}

TEST(Coins, CountFollowsTheSquareRootOfTheAmount) {
    // No amount means a single copy, while even an amount of 0 makes a heap of 3. The count stops
    // at 12, and the largest 32-bit amount guards that cap against overflow.
    const std::pair<std::optional<std::uint32_t>, std::size_t> cases[] = {
        {std::nullopt, 1}, {0, 3}, {1, 3}, {100, 5}, {1'000'000, 12}, {0xFFFFFFFF, 12}};
    for (const auto& [money, n] : cases) EXPECT_EQ(drops::copies(money), n) << (money ? *money : 0);
    const auto one = drops::coin_offsets(77, 1);
    EXPECT_EQ(one[0], glm::vec2(0)) << "a single copy lies in the middle";
    EXPECT_EQ(drops::coin_offsets(77, 5), drops::coin_offsets(77, 5)) << "the same heap for the same id";
    for (const glm::vec2 o : drops::coin_offsets(77, 5)) EXPECT_LT(glm::length(o), 25.0f);
}

TEST(Fall, AFreshDropRisesFourStepsThenLandsExactlyAtRest) {
    // The drop starts at height 180 with an upward speed of 20. Rising steps of 20, 14, 8 and 2
    // add the 44 that make the top 224; the next step would be -4, the speed the second fall
    // starts with.
    drops::Fall f{180, 20, 0};
    float top = 0;
    bool landed = false;
    // The limit of 200 steps makes a drop that never lands a failed check instead of an endless
    // loop.
    for (int i = 0; i < 200 && !landed; ++i) {
        landed = drops::fall_step(f, 30, 0.04f);
        top = std::max(top, f.z);
    }
    EXPECT_TRUE(landed);
    EXPECT_FLOAT_EQ(top, 224);
    drops::Fall in_air{100, -4, 0};
    EXPECT_FALSE(drops::fall_step(in_air, 30, 0.01f)) << "less than a step simulates nothing";
    EXPECT_FLOAT_EQ(in_air.z, 100);
}

TEST(Nearest, LowestIdWithinThreeTilesNotTheClosest) {
    // Ids 40, 7 and 12 are in reach. 12 is the closest at 10, but 7 wins as the lowest id; 3 would
    // be lower still and is left out because the reach ends just short of 300.
    const std::vector<std::pair<std::uint16_t, glm::vec2>> lying = {
        {40, {100, 0}}, {7, {250, 0}}, {12, {10, 0}}, {3, {300, 0}}};
    EXPECT_EQ(drops::nearest({0, 0}, lying), 7) << "id 3 lies exactly 300 away";
    const std::vector<std::pair<std::uint16_t, glm::vec2>> edge = {{3, {299.9f, 0}}};
    EXPECT_EQ(drops::nearest({0, 0}, edge), 3);
}

TEST(UnderRay, LowestIdAmongTheBoxesHitWhateverTheirDepth) {
    // The ray straight down from height 500 meets box 9 first and box 4 behind it, and still
    // answers 4. Box 2 has the lowest id but stands 500 to the side, so it shows that only boxes
    // that are hit compete.
    const drops::RayBox boxes[] = {{9, {0, 0, 0}}, {4, {0, 0, -200}}, {2, {500, 0, 0}}};
    EXPECT_EQ(drops::under_ray({0, 0, 500}, {0, 0, -1}, boxes), 4);
    EXPECT_EQ(drops::under_ray({0, 0, 500}, {0, 0, 1}, boxes), std::nullopt) << "behind the ray's start";
    EXPECT_EQ(drops::under_ray({100, 0, 500}, {0, 0, -1}, boxes), std::nullopt);
}

TEST(InWay, CharactersInFrontOfADropTakeThePointer) {
    // The first flag tells a player from a monster, the second the living from the dead. The rows
    // rely on both: the flag for players narrows the box, and a dead actor blocks nothing.
    const drops::InWay bull{{0, 0, 0}, false, true}, corpse{{0, 0, 0}, false, false}, player{{45, 0, 0}, true, true};
    struct Row {
        const char* what;
        std::vector<drops::InWay> actors;
        glm::vec3 from;
        bool in_way;
    };
    // The player row is chosen to tell the two reaches apart: the ray passes 45 from the player at
    // x 45, outside a box reaching 40 but inside one reaching 50.
    const Row rows[] = {
        {"a monster under the ray", {bull}, {0, 0, 500}, true},
        {"a monster's box reaches 50 past it", {bull}, {49, 49, 500}, true},
        {"the dead stand aside", {corpse}, {0, 0, 500}, false},
        {"a player's box reaches only 40", {player}, {90, 0, 500}, false},
        {"nobody", {}, {0, 0, 500}, false},
    };
    for (const Row& r : rows) EXPECT_EQ(drops::actor_in_way(r.from, {0, 0, -1}, r.actors), r.in_way) << r.what;
}

TEST(Looks, MoneyItemsAndUndecodedBytes) {
    const auto zen = drops::look_of(std::nullopt, 1500);
    EXPECT_EQ(zen.name, "Zen 1500");
    EXPECT_EQ(zen.colour, glm::u8vec3(255, 204, 26));
    EXPECT_EQ(zen.model, "Item/Gold01.bmd");
    // With neither an item nor an amount the drop still gets a name and a grey label, but no
    // model, so callers must cope with the empty model.
    const auto none = drops::look_of(std::nullopt, std::nullopt);
    EXPECT_EQ(none.name, "Item");
    EXPECT_EQ(none.colour, glm::u8vec3(179, 179, 179));
    EXPECT_EQ(none.model, std::nullopt);
    EXPECT_EQ(drops::look_of(support::item(14, 13), std::nullopt).name, "Jewel of Bless");
    EXPECT_FLOAT_EQ(drops::rest_above(5), 70);
    EXPECT_FLOAT_EQ(drops::rest_above(6), 30);
}

TEST(Busy, AnAttackBeforeItsLastFrame) {
    auto model = std::make_shared<vorn::Bmd>();
    // The list must be long enough for action 40, which the animation below points at; the other
    // actions keep their defaults.
    model->actions.resize(60);
    model->actions[40].keys = 5;  // last frame 4
    assets::Animated a;
    a.model = model;
    a.looping = false;
    a.action = 40;
    a.frame = 3.5f;
    EXPECT_TRUE(drops::busy(a));
    a.frame = 4.0f;
    EXPECT_FALSE(drops::busy(a)) << "the last frame of the swing takes the click";
    a.action = 20;
    a.frame = 0;
    EXPECT_FALSE(drops::busy(a)) << "not an attack";
}

// [SECTION] The plug-in

class DropsApp : public ::testing::Test {
protected:
    engine::app::App app;
    // The test holds the far end of the connection: packets the client sends are read from
    // loose.packets, and loose.in_world sets the flag the client sees.
    net::Net::Loose loose = net::Net::loose();
    engine::ecs::Entity hero;

    void SetUp() override {
        app.add_plugins(engine::app::HeadlessPlugins());
        // Each update advances the clock by exactly 40 ms, so nothing here depends on how fast the
        // machine runs.
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(40)));
        world::Map map;
        map.terrain.attr.assign(256 * 256, 0);
        map.root = app.world().spawn(engine::render::Transform{});
        app.insert_resource(std::move(map));
        app.init_resource<inventory::Inventory>();
        app.init_resource<hud::Typing>();
        app.init_resource<windows::Open>();
        app.init_resource<input::ButtonInput<input::KeyCode>>();
        app.init_resource<input::ButtonInput<input::MouseButton>>();
        loose.in_world->store(true);
        // Only the net part is moved into the app. The packets and the in_world flag stay with the
        // fixture, and pickups() reads from them throughout the tests.
        app.insert_resource(online::Server{std::move(loose.net)});
        app.add_plugins(drops::DropsPlugin{});
        player::Player p;
        p.tile = {50, 50};
        // Distances in the tests are counted from this tile, with tiles 100 apart: a drop on (52,
        // 50) lies 200 away, one on (54, 50) lies 400 away.
        hero = app.world().spawn(std::move(p), engine::render::Transform::from_translation(player::tile_centre(50, 50, 0)));
        app.update();
    }
    // This only queues the message. The drop systems see it in the next app.update(), so several
    // reports can be fed into one frame.
    void feed(net::Event e) { app.world().write_message(online::NetEvent{std::move(e)}); }
    void item_at(std::uint16_t id, std::uint8_t x, std::uint8_t y, std::uint8_t group = 14, std::uint16_t number = 13) {
        // The first item byte holds the group in its high four bits and the number's upper bits
        // below, the second the number's low byte. The default group 14, number 13 gives 0xE0
        // 0x0D, a Jewel of Bless.
        feed(net::Event::OnGround{Bytes{std::uint8_t(group << 4 | number >> 8), std::uint8_t(number), 0, 1, 0}, std::nullopt, id, x, y});
    }
    void money_at(std::uint16_t id, std::uint8_t x, std::uint8_t y) {
        feed(net::Event::OnGround{std::nullopt, 100, id, x, y});
    }
    std::vector<Bytes> pickups() {
        std::vector<Bytes> out;
        // Reading drains the queue, including packets with other codes, which are thrown away.
        // Tests therefore call this once before acting, so that what they read later comes from
        // the action alone.
        while (auto p = loose.packets.try_recv())
            if (p->size() >= 3 && (*p)[2] == 0x22) out.push_back(std::move(*p));
        return out;
    }
    player::Player& me() { return *app.world().get_mut<player::Player>(hero); }
    const drops::Drops& lying() { return app.world().resource<drops::Drops>(); }
    void key(input::KeyCode k) {
        auto& keys = app.world().resource<input::ButtonInput<input::KeyCode>>();
        keys.press(k);
        app.update();
        keys.release(k);
        // Both one-frame marks are cleared by hand; otherwise the next update would still find the
        // key just pressed and a single tap could count twice.
        keys.clear_just_pressed(k);
        keys.clear_just_released(k);
    }
    // A full 8 x 8 bag.
    void fill_bag() {
        auto& bag = app.world().resource<inventory::Inventory>();
        // Slots 12 to 75 are the 64 cells of the bag; the slots below 12 are left as they are.
        for (std::uint8_t s = 12; s < 76; ++s) bag.items[s] = support::item(14, 13, 0, 1);
    }
};

TEST_F(DropsApp, ReportsAreKeptReplacedAndForgotten) {
    item_at(5, 50, 52);
    money_at(6, 51, 50);
    app.update();
    ASSERT_EQ(lying().by_id.size(), 2u);
    // The label's entity is copied before the second report, since that report despawns it and the
    // map then names another one.
    const auto first = lying().by_id.at(5).first;
    item_at(5, 50, 53);
    app.update();
    EXPECT_NE(lying().by_id.at(5).first, first) << "a repeated report replaces the label";
    EXPECT_FALSE(app.world().alive(first));
    EXPECT_EQ(app.world().get<drops::Drop>(lying().by_id.at(5).first).tile, glm::ivec2(50, 53));
    // Id 99 never lay on the ground, so it must be ignored while 5 goes; drop 6 stays for the
    // teleport below to clear.
    feed(net::Event::GroundGone{{5, 99}});
    app.update();
    EXPECT_EQ(lying().by_id.size(), 1u);
    feed(net::Event::Raw{Bytes{0xC3, 9, 0x1C, 0x0F, 0x01, 0, 0, 1, 2}});
    app.update();
    EXPECT_TRUE(lying().by_id.empty()) << "the teleport cleared the view";
    money_at(7, 51, 50);
    app.update();
    app.world().write_message(world::MapSwitched{});
    app.update();
    EXPECT_TRUE(lying().by_id.empty());
}

// Every object id on the ground took gigabytes: the view keeps MAX_DROPS, says the first one
// turned away once, still replaces a known id, and takes new ones once some are gone.
TEST_F(DropsApp, AGroundFloodIsBounded) {
    support::LogCapture log;
    // The ids are spread over 200 columns and 10 rows, so no two drops share a tile: id 1999 falls
    // on (199, 9).
    for (std::uint16_t id = 0; id < 2000; ++id) money_at(id, std::uint8_t(id % 200), std::uint8_t(id / 200));
    app.update();
    EXPECT_EQ(lying().by_id.size(), drops::MAX_DROPS);
    EXPECT_EQ(log.count(DROPS_CAPPED), 1);
    EXPECT_EQ(app.world().query<const drops::Drop>().count(), drops::MAX_DROPS) << "no label of a dropped one";
    // Id 3 is already in the full view, so its report replaces the label without needing room.
    // Removing id 4 then frees the one place that 1999, turned away before, takes in the next
    // update.
    item_at(3, 10, 10);
    feed(net::Event::GroundGone{{4}});
    app.update();
    item_at(1999, 10, 11);
    app.update();
    EXPECT_EQ(app.world().get<drops::Drop>(lying().by_id.at(3).first).tile, glm::ivec2(10, 10));
    EXPECT_TRUE(lying().by_id.contains(1999)) << "room again";
}

TEST_F(DropsApp, SpaceAsksForTheLowestIdNearbyAndAFullBagHops) {
    item_at(40, 51, 50);
    item_at(7, 52, 50);
    item_at(3, 54, 50);  // 400 away
    app.update();
    (void)pickups();
    key(input::KeyCode::Space);
    // The id travels high byte first in the last two bytes, so 0, 7 asks for drop 7. It beats 40,
    // which is closer, and 3, which is out of reach.
    EXPECT_EQ(pickups(), (std::vector<Bytes>{{0xC3, 5, 0x22, 0, 7}}));
    app.world().resource<hud::Typing>().chat = true;
    key(input::KeyCode::Space);
    EXPECT_TRUE(pickups().empty()) << "the chat line has the keyboard";
    app.world().resource<hud::Typing>().chat = false;

    fill_bag();
    support::LogCapture log;
    key(input::KeyCode::Space);
    app.update();
    EXPECT_TRUE(pickups().empty());
    EXPECT_TRUE(log.has(HOPS, "Jewel of Bless"));
    // Money needs no free slot, and its id 1 is also the lowest in reach, so it is chosen before
    // the jewels that would only hop.
    money_at(1, 50, 51);
    app.update();
    key(input::KeyCode::Space);
    EXPECT_EQ(pickups(), (std::vector<Bytes>{{0xC3, 5, 0x22, 0, 1}})) << "money is asked for with a full bag";
}

// A space typed into the selection screen's delete field went on to pick up beside the hero.
TEST_F(DropsApp, SpacePicksUpOnlyInTheWorld) {
    // The fixture has no screen state, so the other tests run without one; here it is added to
    // show that Space then depends on it.
    app.init_state<login::Screen>();
    item_at(7, 52, 50);
    app.update();
    (void)pickups();
    for (login::Screen screen : {login::Screen::Select, login::Screen::Login}) {
        app.world().resource_mut<engine::app::NextState<login::Screen>>()->set(screen);
        // The new screen only takes effect in an update, so one must run before the key is
        // pressed.
        app.update();
        key(input::KeyCode::Space);
        EXPECT_TRUE(pickups().empty()) << int(screen);
    }
    app.world().resource_mut<engine::app::NextState<login::Screen>>()->set(login::Screen::Playing);
    app.update();
    key(input::KeyCode::Space);
    EXPECT_EQ(pickups(), (std::vector<Bytes>{{0xC3, 5, 0x22, 0, 7}}));
}

TEST_F(DropsApp, SpaceWaitsWhileAnNpcTradeMixOrMarketDialogIsOpen) {
    item_at(7, 52, 50);
    app.update();
    (void)pickups();
    const auto shop = [](const char* name) {
        windows::Open o;
        o.shop = windows::Shop{};
        o.shop->name = name;
        return o;
    };
    // These two hold Space without any shop being set, so the check cannot rest on the shop's name
    // alone.
    windows::Open npc, mixing;
    npc.npc = windows::Npc{};
    mixing.mixing = true;
    const std::pair<const char*, windows::Open> held[] = {{"an NPC", npc},           {"a trade", shop("trade")},
                                                          {"the mix box", shop("chaos")}, {"a mix awaited", mixing},
                                                          {"the market", shop("market")}};
    for (const auto& [what, open] : held) {
        // Inserting replaces the whole resource, so nothing of the previous dialog stays open and
        // each row is tested alone.
        app.world().insert_resource(open);
        key(input::KeyCode::Space);
        EXPECT_TRUE(pickups().empty()) << what;
    }
    // The same drop still lies there and is now asked for, which shows that the dialogs, not a
    // missing drop, kept Space quiet before.
    app.world().insert_resource(shop("vault"));
    key(input::KeyCode::Space);
    EXPECT_EQ(pickups(), (std::vector<Bytes>{{0xC3, 5, 0x22, 0, 7}})) << "the vault does not hold Space";
}

TEST_F(DropsApp, APickUpOrderAsksWithinReachElseWalksFirst) {
    // Tile (51, 50) is 100 away, (52, 50) is 200 away.
    item_at(9, 51, 50);
    item_at(8, 52, 50);
    app.update();
    (void)pickups();
    // The click that gives the order is driven end to end; here the order itself.
    me().pick = std::pair{std::uint16_t(9), player::Tile{51, 50}};
    app.update();
    EXPECT_EQ(pickups(), (std::vector<Bytes>{{0xC3, 5, 0x22, 0, 9}}));
    // The order is used up once the packet is sent, so the next update does not ask again.
    EXPECT_FALSE(me().pick);
    me().pick = std::pair{std::uint16_t(8), player::Tile{52, 50}};
    app.update();
    EXPECT_TRUE(pickups().empty());
    EXPECT_EQ(me().goal, (player::Tile{52, 50}));
    EXPECT_FALSE(me().path.empty()) << "the hero walks there first";
    // The hero is put on the drop's tile by hand instead of walking the path. The order given
    // before is still pending, and the next update carries it out without being told again.
    app.world().get_mut<engine::render::Transform>(hero)->translation = player::tile_centre(52, 50, 0);
    app.update();
    EXPECT_EQ(pickups(), (std::vector<Bytes>{{0xC3, 5, 0x22, 0, 8}}));
}

}  // namespace
