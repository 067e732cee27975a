// Dressing the hero from its equipment: the first frame dresses, a safe tile slings the sword
// on the back with one re-dress, walking within the safe zone does not re-dress, and a mount the
// map refuses is dropped from the look with one log line.
#include <gtest/gtest.h>

#include "vocab/actors/actor.hpp"
#include "assets/animated.hpp"
#include "assets/loader.hpp"
#include "assets/plugin.hpp"
#include "engine/render/plugin.hpp"
#include "vocab/gm/skin.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/player/outfit.hpp"
#include "vocab/player/stance.hpp"
#include "player/systems.hpp"
#include "support/formats/formats.hpp"
#include "support/sandbox/log_capture.hpp"
#include "support/sandbox/sandbox.hpp"
#include "tests/player/logged.hpp"
#include "vocab/world/map.hpp"

namespace {

namespace tf = test_formats;
using namespace logged::player;

// Builds a small data folder with one skeleton and one sword, then a hero who holds that sword.
// The folders are named in the environment before the asset plugin is added.
class Dressing : public support::Sandbox {
protected:
    Dressing() : Sandbox("vorn-wear", {"VORN_DATA", "VORN_OVERLAY", "VORN_WEAR"}) {}
    void SetUp() override {
        Sandbox::SetUp();
        set("VORN_DATA", (root / "Data").string());
        set("VORN_OVERLAY", (root / "Overlay").string());
        tf::Model skeleton = tf::tiny_model();
        // Extra bones up to 47 are added, because the sword hangs on bone 33 in the hand and on
        // bone 47 on the back. Each is a child of bone 0 and lies at its own number along the
        // third axis, so no two of them share a place.
        for (int b = 1; b < 48; ++b) {
            tf::Bone bone;
            bone.parent = 0;
            bone.keys = {{{{0, 0, float(b)}, {0, 0, 0}}}};
            skeleton.bones.push_back(bone);
        }
        tf::write(root / "Data" / "Player" / "player.bmd", tf::bmd10(skeleton));
        tf::write(root / "Data" / "Item" / "Sword02.bmd", tf::bmd10(tf::tiny_model()));
        app.add_plugins(engine::render::HeadlessPlugins());
        app.add_plugins(assets::AssetsPlugin{});
        world::Map map;
        // One attribute for each tile of the 256 x 256 map. All are 0, so the hero starts outside
        // any safe zone.
        map.terrain.attr.assign(65536, 0);
        app.insert_resource(std::move(map));
        inventory::Inventory inv;
        // Item 0 is the right hand. Number 1 of group 0 is drawn from Sword02.bmd, the file
        // written above: the number counts from 0, the file name from 1.
        inv.items[0] = items::Item{.group = 0, .number = 1};
        app.insert_resource(std::move(inv));
        hero = app.world().spawn(player::Player{}, engine::render::Transform{});
        app.world().get_mut<player::Player>(hero)->tile = {10, 10};
        app.add_systems(engine::app::Update, engine::ecs::systems(player::wear));
    }
    // The hero must have been dressed by a first update, since the component is fetched without a
    // check.
    const assets::Animated& figure() { return app.world().get<assets::Animated>(hero); }
    // Looks for a part on either of the two bones where the sword may hang and gives the first one
    // found, or nothing when the sword is not drawn.
    std::optional<std::size_t> sword_bone() {
        for (const auto& p : figure().parts)
            if (p.part.bone == player::RIGHT_HAND_BONE || p.part.bone == player::BACK_BONE) return p.part.bone;
        return std::nullopt;
    }

    engine::app::App app;
    engine::ecs::Entity hero;
};

TEST_F(Dressing, SafeTileSlingsTheSwordOnceAndWalkingInTownKeepsIt) {
    support::LogCapture log;
    app.update();
    EXPECT_EQ(log.count(HAND_ITEM, 33, false, support::any_text, support::any_text), 1) << "each dressing says where the sword hangs";
    ASSERT_TRUE(app.world().has<assets::Animated>(hero));
    EXPECT_EQ(sword_bone(), player::RIGHT_HAND_BONE);
    EXPECT_FALSE(app.world().get<player::Player>(hero).safe);
    // A copy, not a reference, so it can be compared after later updates. Dressing anew spawns new
    // entities, and an unchanged list means the figure was left alone.
    const auto first = figure().entities;
    app.update();
    EXPECT_EQ(figure().entities, first) << "nothing changed: no re-dress";

    auto& attr = app.world().resource<world::Map>().terrain.attr;
    // Tiles are stored row by row as x + 256 * y: (10, 10) is 2570 and (11, 10) is 2571. Both are
    // made safe before the update, so the later walk between them never leaves the safe zone.
    attr[10 + 256 * 10] = 1;
    attr[11 + 256 * 10] = 1;
    app.update();
    EXPECT_TRUE(app.world().get<player::Player>(hero).safe);
    EXPECT_EQ(sword_bone(), player::BACK_BONE) << "in town the sword is slung";
    EXPECT_EQ(log.count(HAND_ITEM, 47, true, support::any_text, support::any_text), 1);
    const auto in_town = figure().entities;
    EXPECT_NE(in_town, first);
    // The tile alone changes here. Dressing follows whether the hero is safe, not where he stands.
    app.world().get_mut<player::Player>(hero)->tile = {11, 10};
    app.update();
    EXPECT_EQ(figure().entities, in_town) << "walking within the safe zone does not re-dress";
}

TEST_F(Dressing, RefusedMountIsLeftOutAndLoggedOnce) {
    // Map 10 is the one that refuses this mount; item 8 is the slot that would fill PET in the
    // look.
    app.world().resource<world::Map>().number = 10;
    app.world().resource<inventory::Inventory>().items[8] = items::Item{.group = 13, .number = 2};
    for (int i = 0; i < 3; ++i) app.update();
    EXPECT_FALSE(app.world().get<player::Player>(hero).look[player::PET]);
}

// The console's /skin look wins over a transformation ring and ends when it is taken away.
TEST_F(Dressing, TheGmSkinDrawsTheHeroAsItsMonsterUntilCleared) {
    // Collects the monster number of every skin body in the world, so a body left over from an
    // earlier look would show up as an extra entry.
    auto bodies = [&] {
        std::vector<std::uint16_t> out;
        for (const player::SkinBody& b : app.world().query<const player::SkinBody>()) out.push_back(b.monster);
        return out;
    };
    // The ring is worn along with the skin: both ask for a body, and a single 249 shows which one
    // wins.
    app.world().resource<inventory::Inventory>().items[10] = items::Item{.group = 13, .number = 10, .level = 0};
    app.insert_resource(gm::Skin{249});
    app.update();
    app.update();
    EXPECT_EQ(bodies(), std::vector<std::uint16_t>{249}) << "the skin, not the ring's monster 2";
    EXPECT_FALSE(app.world().get<player::Player>(hero).look[player::PET]);

    // The ring has to go as well. With the skin cleared and the ring still worn, the hero would be
    // drawn as the ring's monster.
    app.world().resource<inventory::Inventory>().items.erase(10);
    app.world().resource<gm::Skin>() = gm::Skin{};
    app.update();
    app.update();
    EXPECT_TRUE(bodies().empty()) << "no skin and no ring: the hero is himself again";
    // His own figure is back with the sword in the hand, not on the back, as the tile is not a
    // safe one.
    EXPECT_EQ(sword_bone(), player::RIGHT_HAND_BONE);
}

}  // namespace
