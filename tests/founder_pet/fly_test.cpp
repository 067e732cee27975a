// The pandas in a headless app: who gets one and when it goes, the hero's panda flying to a
// drop, asking for it at most twice 12 s apart, giving up, forgetting, the ask switch, the
// walk out of reach, the far jump, and all pandas gone on leaving the game.
#include <gtest/gtest.h>

#include <chrono>

#include "assets/cache.hpp"
#include "drops/drops.hpp"
#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/app/state.hpp"
#include "founder_pet/plugin.hpp"
#include "founder_pet/systems.hpp"
#include "support/formats/formats.hpp"
#include "support/items/item.hpp"
#include "support/sandbox/log_capture.hpp"
#include "support/sandbox/sandbox.hpp"
#include "tests/founder_pet/logged.hpp"
#include "vocab/login/screen.hpp"

namespace {

using namespace logged::founder_pet;

namespace tf = test_formats;
using engine::ecs::Entity;
using engine::render::Transform;
using founder_pet::Vazav;

// Slot 8 holding index 80 of group 13 is the combination that HeroHas in rules_test.cpp accepts as
// owning a panda; the other slots stay empty.
net::WornSet vazav() {
    net::WornSet look{};
    look[8] = net::Worn{.index = 80, .group = 13};
    return look;
}

class Pandas : public support::Sandbox {
protected:
    Pandas()
        : Sandbox("vorn-founder-pet", {"VORN_DATA", "VORN_OVERLAY", "VORN_BUNDLE_DATA", "VORN_FOUNDER", "VORN_FOUNDER_ASK",
                                       "VORN_FOUNDER_LOOK", "VORN_FOUNDER_ANGLE"}) {}
    // The folder variables are set and the model is written before the plug-in is added, so the
    // first update already finds both. Tests that set further switches do so after this, but
    // before their own first update.
    void SetUp() override {
        Sandbox::SetUp();
        set("VORN_DATA", (root / "Data").string());
        set("VORN_OVERLAY", (root / "Overlay").string());
        tf::write(root / "Data/Item/VazavPet.bmd", tf::bmd10(tf::tiny_model()));
        app.add_plugins(engine::app::HeadlessPlugins());
        // Each update moves the clock 40 ms, so 25 updates make one second. run and until turn
        // seconds into updates by that figure, and must change along with it.
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(40)));
        app.init_resource<assets::Meshes>();
        app.init_resource<assets::Materials>();
        app.init_resource<assets::Images>();
        app.init_resource<assets::Cache>();
        app.insert_state(login::Screen::Playing);
        world::Map map;
        map.root = app.world().spawn();
        app.insert_resource(std::move(map));
        app.world().spawn(player::OrbitCam{}, engine::render::GlobalTransform{});
        app.add_plugins(founder_pet::FounderPetPlugin{});
    }
    Entity hero_at(glm::ivec2 tile, net::WornSet look = vazav()) {
        player::Player p;
        p.tile = {tile.x, tile.y};
        p.look = look;
        return app.world().spawn(std::move(p), centre(tile));
    }
    // A tile is 100 units wide, so tile {105, 100} has its middle at (10550, 10050).
    static Transform centre(glm::ivec2 tile) {
        return Transform::from_translation({(tile.x + 0.5f) * 100, (tile.y + 0.5f) * 100, 0});
    }
    // Tile and transform have to move together, since the rules measure both tiles from the hero
    // and units from the owner.
    void move_hero(Entity hero, glm::ivec2 tile) {
        app.world().get_mut<player::Player>(hero)->tile = {tile.x, tile.y};
        *app.world().get_mut<Transform>(hero) = centre(tile);
    }
    // Left without an item, the drop counts as zen.
    Entity drop(std::uint16_t id, glm::ivec2 tile, std::optional<items::Item> item = std::nullopt) {
        drops::Drop d;
        d.id = id, d.tile = tile, d.item = item;
        d.pos = glm::vec2((tile.x + 0.5f) * 100, (tile.y + 0.5f) * 100);
        return app.world().spawn(d);
    }
    // Returns copies, so a test must call it again after an update to see new phases, targets or
    // tries.
    std::vector<Vazav> pandas() {
        std::vector<Vazav> out;
        for (const auto& v : app.world().query<const Vazav>()) out.push_back(v);
        return out;
    }
    // How often the first panda asked for drop `id`.
    int asks(std::uint16_t id) {
        // The -1 for no panda stays apart from the 0 for a drop not yet tried, so a missing panda
        // can't pass for one that hasn't asked.
        const auto p = pandas();
        if (p.empty()) return -1;
        const auto t = p[0].tries.find(id);
        return t == p[0].tries.end() ? 0 : t->second.asks;
    }
    void run(float secs) {
        for (int i = 0; i < int(secs * 25 + 0.5f); ++i) app.update();
    }
    // Checks after each update and stops at the first success, so secs is a limit and not a fixed
    // wait. The product is cut, not rounded: 3.5 s gives 87 updates.
    bool until(auto&& done, float secs) {
        for (int i = 0; i < int(secs * 25); ++i) {
            app.update();
            if (done()) return true;
        }
        return false;
    }

    engine::app::App app;
};

TEST_F(Pandas, FollowTheirWearersAndGoWithTheItem) {
    const Entity hero = hero_at({100, 100});
    actors::Actor player, monster;
    player.look = vazav();
    monster.kind = 3;
    // The monster wears the same look as the player, so the item alone would have earned it a
    // panda.
    monster.look = vazav();
    app.world().spawn(player, centre({105, 100}));
    app.world().spawn(monster, centre({95, 100}));
    app.update();
    ASSERT_EQ(pandas().size(), 2u) << "the hero's and the player's; a monster never has one";
    EXPECT_EQ(std::ranges::count_if(pandas(), &Vazav::mine), 1);
    run(2);
    for (auto [v, t] : app.world().query<const Vazav, const Transform>()) {
        EXPECT_EQ(v.phase, 0);
        EXPECT_FLOAT_EQ(t.translation.z, 20) << "20 over its owner";
        EXPECT_LT(glm::length(glm::vec2(t.translation) - glm::vec2((v.mine ? 100.5f : 105.5f) * 100, 10050)), 120.0f)
            << "it keeps near its owner";
    }

    // Only the hero loses the item, so the one panda left is the other player's.
    app.world().get_mut<player::Player>(hero)->look = {};
    app.update();
    EXPECT_EQ(pandas().size(), 1u);
}

TEST_F(Pandas, NoneOnTheZeruzOzedarMapsOrWithoutTheirModel) {
    hero_at({100, 100});
    app.world().resource_mut<world::Map>()->number = 53;
    app.update();
    EXPECT_TRUE(pandas().empty());
    // Map 0 allows pandas, so the second empty result comes from the removed model and not from
    // the map.
    app.world().resource_mut<world::Map>()->number = 0;
    std::filesystem::remove(root / "Data/Item/VazavPet.bmd");
    app.update();
    EXPECT_TRUE(pandas().empty()) << "no model, no panda";
}

TEST_F(Pandas, TheSwitchGivesTheHeroOneAndItsLook) {
    set("VORN_FOUNDER", "1");
    set("VORN_FOUNDER_LOOK", "halo");
    // The hero wears nothing here, which leaves the switch as the only source of his panda.
    hero_at({100, 100}, {});
    app.update();
    ASSERT_EQ(pandas().size(), 1u);
    std::size_t rings = 0;
    for (const auto& t : app.world().query<const Transform, engine::ecs::With<founder_pet::Ring>>()) ++rings, (void)t;
    EXPECT_EQ(rings, 1u);
    // One sprite for each of the three glow spots; the first has the Halo colour that
    // ColoursAsWritten lists for spot 0.
    EXPECT_EQ(pandas()[0].sprites.size(), 3u);
    EXPECT_EQ(pandas()[0].sprites[0].colour, glm::vec3(1.0f, 0.85f, 0.3f));
}

TEST_F(Pandas, FetchesMoneyAsksTwiceTwelveSecondsApartThenForgets) {
    support::LogCapture log;
    hero_at({100, 100});
    const Entity zen = drop(7, {103, 100});
    drop(8, {101, 100}, support::item(14, 3));  // untouched settings leave items to the hero
    // The item lies 1 tile away and the zen 3, so an unwanted drop must be dropped from the choice
    // before distance counts.
    ASSERT_TRUE(until([&] { return asks(7) == 1; }, 4)) << "flew there and asked";
    EXPECT_EQ(pandas()[0].target->id, 7);
    EXPECT_EQ(log.count(LEAVES_ITEM, 8, "\"Large Healing Potion\"", "(101, 100)"), 1);
    ASSERT_TRUE(until([&] { return log.has(GIVES_UP, "zen", 7, "(103, 100)", "no answer"); }, 3.5f));
    EXPECT_FALSE(pandas()[0].target);
    EXPECT_EQ(asks(7), 1) << "one ask a visit";
    // About 3 s of the 12 have passed by now, so the limit leaves room for the remaining 9 and the
    // flight.
    ASSERT_TRUE(until([&] { return asks(7) == 2; }, 12)) << "once more 12 s after the first";
    run(30);
    EXPECT_EQ(asks(7), 2) << "never a third time";
    EXPECT_EQ(log.count(LEAVES_ITEM, 8), 1) << "reported once while it lies";
    // Choosing goes by the drop's id, so a record kept after the drop is gone would count against
    // a later drop with the same id.
    app.world().despawn(zen);
    app.update();
    EXPECT_TRUE(pandas()[0].tries.empty()) << "a drop no longer lying is forgotten";
}

TEST_F(Pandas, WithoutAskingItHoversAndGivesUp) {
    set("VORN_FOUNDER_ASK", "0");
    support::LogCapture log;
    hero_at({100, 100});
    drop(7, {102, 101});
    ASSERT_TRUE(until([&] { return log.has(GIVES_UP, "zen", 7, "(102, 101)", "no answer"); }, 8));
    EXPECT_FALSE(log.has(ASKS)) << "it never asked";
    ASSERT_TRUE(until([&] { return pandas()[0].phase == 0; }, 4)) << "back at its owner";
    // The silent visit still raises the count that choose reads, although no ASKS line was logged.
    EXPECT_EQ(pandas()[0].tries.at(7).asks, 1) << "remembered as tried";
}

TEST_F(Pandas, GivesUpWhenTheHeroWalksOutOfReachOrTheDropIsTaken) {
    set("VORN_FOUNDER_ASK", "0");
    support::LogCapture log;
    const Entity hero = hero_at({100, 100});
    drop(7, {100, 106});
    // The emptiness check comes first because the vector has no element 0 until a panda exists.
    ASSERT_TRUE(until([&] { return !pandas().empty() && pandas()[0].phase == 1; }, 1));
    // The drop at y 106 was 6 tiles off and is now 9, past the reach of 8, while the panda is
    // still on its way.
    move_hero(hero, {100, 97});
    app.update();
    EXPECT_TRUE(log.has(GIVES_UP, "zen", 7, "(100, 106)", "its owner walked out of reach"));
    EXPECT_EQ(pandas()[0].phase, 3);

    move_hero(hero, {100, 100});
    // At 2 tiles this drop is nearer than drop 7 at 6, so it becomes the target.
    const Entity other = drop(9, {98, 100});
    ASSERT_TRUE(until([&] { return pandas()[0].target && pandas()[0].target->id == 9; }, 5));
    app.world().despawn(other);
    EXPECT_TRUE(until([&] { return !pandas()[0].target; }, 4)) << "someone took the zen";
}

TEST_F(Pandas, JumpsBackFromAfarAndLeavesWithTheGame) {
    const Entity hero = hero_at({100, 100});
    app.update();
    // The hero moves 40 tiles, or 4000 units, and the panda has a single update to be beside him
    // again.
    move_hero(hero, {140, 100});
    app.update();
    for (auto [v, t] : app.world().query<const Vazav, const Transform>())
        EXPECT_LE(glm::length(glm::vec2(t.translation) - glm::vec2(14050, 10050)), 50.0f + 30) << "beside its owner";
    // Takes effect in the next update, which must remove the pandas and also their sprites,
    // queried separately because they are a component of their own.
    app.world().resource_mut<engine::app::NextState<login::Screen>>()->set(login::Screen::Login);
    app.update();
    EXPECT_TRUE(pandas().empty());
    EXPECT_TRUE(app.world().query<const founder_pet::Sprite>().empty());
}

}  // namespace
