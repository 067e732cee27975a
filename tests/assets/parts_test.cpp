// Skinned figures built by the loader from synthetic model files: one child per drawn mesh and
// per shine pass, hidden meshes keeping their index, the +15 blades, static models, monster
// part lists with riders and weapons, monster wings and preloading.
#include <gtest/gtest.h>

#include "assets/parts.hpp"
#include "figures.hpp"
#include "items/kinds.hpp"
#include "monsters/gear.hpp"
#include "monsters/look.hpp"

namespace tf = test_formats;
using engine::ecs::Entity;

namespace {

// Tests write their files through model_file before the loader call that reads them. The models
// from plain are small enough for their expected positions to be worked out by hand.
class Parts : public figures::App {
protected:
    // Writes `m` as a model file under the data folder.
    void model_file(const std::string& relative, const tf::Model& m) { tf::write(root / "Data" / relative, tf::bmd10(m)); }
    // The skeleton helper supplies bones 0 and 1, so the loop starts at 2: plain(10) adds eight
    // bones and plain() none.
    tf::Model plain(std::size_t bones = 2) {
        tf::Model m;
        figures::skeleton(m);
        for (std::size_t b = 2; b < bones; ++b) {
            tf::Bone extra;
            extra.parent = 0;
            // One action with two equal keys, so the bone never moves. Bone 9, for example, stays
            // 9 units above bone 0.
            extra.keys = {{{{0, 0, float(b)}, {0, 0, 0}}, {{0, 0, float(b)}, {0, 0, 0}}}};
            m.bones.push_back(extra);
        }
        m.meshes = {figures::triangle(0, 10, {0, 0, 1}, "blade.jpg")};
        return m;
    }
};

TEST_F(Parts, OneChildPerDrawnMeshPosedAtRest) {
    // The first part brings two meshes and the gear one, which gives the three children expected
    // below.
    const Entity e = spawn({part(model), part(figures::gear())});
    const auto& a = animated(e);
    EXPECT_EQ(a.speed, 7.0f);
    EXPECT_TRUE(a.looping);
    EXPECT_EQ(a.frame, 0.0f);
    EXPECT_EQ(a.action, 0u);
    ASSERT_EQ(a.parts.size(), 2u);
    ASSERT_EQ(a.entities.size(), 3u);
    ASSERT_EQ(a.shadow_pieces.size(), 2u);
    EXPECT_TRUE(a.overlays.empty());
    // The expected pose is computed apart from the spawned figure: action 0 at frame 0, with no
    // earlier action, turn or bend.
    const auto rest = model->pose_bent(std::nullopt, 0, std::nullopt, {}, 0.0f);
    EXPECT_EQ(drawn(e, 0, 1).positions, vorn::skin(model->meshes[1], rest).positions);
    for (const Entity child : a.entities) {
        EXPECT_EQ(app.world().get<engine::ecs::ChildOf>(child).parent, e);
        EXPECT_TRUE(app.world().has<engine::render::NoFrustumCulling>(child)) << "posed vertices leave the bounds";
    }
    // Children follow part order, then mesh order, so the third child belongs to the first mesh of
    // the second part.
    EXPECT_EQ(app.world().get<engine::render::Mesh3d>(a.entities[2]).mesh, *a.parts[1].meshes[0]);
}

// The hidden mesh comes first on purpose. If it were dropped from the list, the skin would slide
// to index 0 and anything addressing meshes by index would hit the wrong one.
TEST_F(Parts, HiddenMeshKeepsItsIndexWithoutAHandle) {
    tf::Model m;
    figures::skeleton(m);
    m.meshes = {figures::triangle(0, 10, {0, 0, 1}, "hide_me.jpg"), figures::triangle(1, 10, {0, 0, 1}, "skin.jpg")};
    const Entity e = spawn({part(figures::parse(m))});
    const auto& a = animated(e);
    ASSERT_EQ(a.parts[0].meshes.size(), 2u);
    EXPECT_FALSE(a.parts[0].meshes[0]);
    EXPECT_TRUE(a.parts[0].meshes[1]);
    EXPECT_EQ(a.entities.size(), 1u);
    // Shadow pieces run parallel to the meshes, so the hidden one still takes up a slot although
    // it has no child.
    EXPECT_EQ(a.shadow_pieces[0].size(), 2u);
}

TEST_F(Parts, CutOutTexturesBecomeShadowPiecesAndScriptAlphaTranslucent) {
    // Must be on disk before the spawn below. The mesh asks for leaf.tga, and the loader finds it
    // as leaf.OZT.
    tf::write(root / "Data" / "Player" / "leaf.OZT", tf::ozt(tf::Pic::solid(2, 2, 255, 255, 255, 100)));
    tf::Model m;
    figures::skeleton(m);
    m.meshes = {figures::triangle(0, 10, {0, 0, 1}, "leaf.tga"), figures::triangle(0, 10, {0, 0, 1}, "skin.jpg")};
    const Entity e = spawn({part(figures::parse(m))});
    const auto& a = animated(e);
    EXPECT_TRUE(a.shadow_pieces[0][0]) << "coverage texture";
    EXPECT_FALSE(a.shadow_pieces[0][1]) << "opaque texture";
}

TEST_F(Parts, LevelPassesGetAChildAndAnOverlayEach) {
    const Entity e = spawn({part(figures::gear(), assets::Shine::make(0, 0, 9, false, false))});
    const auto& a = animated(e);
    ASSERT_EQ(a.overlays.size(), 2u) << "level 9: chrome and shiny";
    EXPECT_EQ(a.overlays[0].pass.kind, assets::Pass::Kind::LevelChrome);
    EXPECT_EQ(a.overlays[1].pass.kind, assets::Pass::Kind::LevelShiny);
    // One child for the gear's single mesh plus one for each of the two passes.
    EXPECT_EQ(a.entities.size(), 3u);
    // A frame has to run before the overlay's colours and positions are compared.
    app.update();
    const auto& chrome = mesh(a.overlays[0].mesh);
    EXPECT_EQ(chrome.colors[0], glm::vec4(1.0f, 0.5f, 0.0f, 1.0f)) << "the level colour";
    EXPECT_EQ(chrome.positions, drawn(e, 0, 0).positions) << "drawn over the mesh";
}

TEST(Grade15, TableAsWritten) {
    const auto rows = assets::Loader::grade15();
    ASSERT_EQ(rows.size(), 9u);
    std::string all;
    // Joining the rows into one string lets a single comparison cover their order and the values
    // printed. Each row reads group, name, bone, angles, offset.
    for (const auto& b : rows)
        all += fmt::format("{} {} {} {},{},{} {},{},{};", b.group, b.name, b.bone, b.angles[0], b.angles[1], b.angles[2],
                           b.offset[0], b.offset[1], b.offset[2]);
    EXPECT_EQ(all,
              "7 head 20 180,-90,0 28,20,0;8 bodyleft 35 0,-90,0 5,-20,0;8 bodyright 26 0,-90,0 5,-20,0;"
              "9 pantleft 3 0,90,180 25,5,-5;9 pantright 10 0,90,180 25,5,5;10 armleft 36 0,-90,0 30,0,20;"
              "10 armright 27 0,-90,0 30,0,-20;11 bootleft 4 0,90,180 20,15,-10;11 bootright 11 0,90,180 20,15,10;");
    // Rotation first about X, then Y, then Z; then the offset.
    const glm::mat4 o = assets::blade_offset(rows[0]);
    // The last column is the translation. It holds the table's 28 unturned, which shows that the
    // offset comes after the rotation.
    EXPECT_NEAR(o[3].x, 28.0f, 1e-5f);
    // The w of 0 leaves the offset out. For angles 180, -90, 0 the X axis survives the first turn
    // and the second takes it to +Z. With Y before X it would end at -Z, so the sign checks the
    // order.
    const glm::vec3 x = glm::vec3(o * glm::vec4(1, 0, 0, 0));
    EXPECT_NEAR(x.z, 1.0f, 1e-5f) << "X turned by -90 about Y points up";
}

TEST_F(Parts, ArmourAtFifteenWearsItsBlades) {
    model_file("Item/class15_bodyleft.bmd", plain());
    model_file("Item/class15_bodyright.bmd", plain());
    const auto armour = [&](std::uint8_t group) { return part(figures::gear(), assets::Shine::make(group, 0, 15, false, false)); };
    const Entity e = spawn({armour(8)});
    const auto& a = animated(e);
    ASSERT_EQ(a.parts.size(), 3u);
    EXPECT_EQ(a.parts[1].part.bone, 35u);
    EXPECT_EQ(a.parts[2].part.bone, 26u);
    // Row 0 is the head, so the two body blades are rows 1 and 2 of the table.
    EXPECT_EQ(a.parts[1].part.offset, assets::blade_offset(assets::Loader::grade15()[1]));
    EXPECT_FALSE(a.parts[1].meshes[0]) << "the blade's mesh shows only through its passes";
    // Counts the overlays of the first blade only. The comparison adds 1 for a match and 0
    // otherwise.
    std::size_t blade_overlays = 0;
    for (const auto& ov : a.overlays) blade_overlays += ov.part == 1;
    EXPECT_EQ(blade_overlays, 3u);

    EXPECT_EQ(animated(spawn({armour(12)})).parts.size(), 1u) << "not armour";
    // Same group and level as the armour that got blades. Only the bone differs, and that alone
    // keeps them off.
    auto hung = armour(8);
    hung.bone = 5;
    EXPECT_EQ(animated(spawn({hung})).parts.size(), 1u) << "a part on a bone";
    // Group 9 is in the table, but its files were never written. The armour itself still spawns,
    // without blades.
    EXPECT_EQ(animated(spawn({armour(9)})).parts.size(), 1u) << "blade files missing";
}

TEST_F(Parts, StaticModelAndDefaultParts) {
    auto l = loader();
    // Frame 1 instead of 0, so the comparison depends on the pose handed in.
    const auto rest = model->pose_bent(std::nullopt, 0, std::nullopt, {}, 1.0f);
    const auto out = l.model(*model, rest, root / "Data" / "Player");
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(mesh(out[1].first).positions, vorn::skin(model->meshes[1], rest).positions);
    EXPECT_EQ(out[0].second, out[1].second) << "one material per texture";

    auto& w = app.world();
    engine::ecs::internal::CommandQueue queue;
    engine::ecs::Commands cmd(w, queue);
    const Entity e = w.spawn();
    const std::pair<std::shared_ptr<const vorn::Bmd>, std::filesystem::path> models[] = {
        {model, root / "Data" / "Player"}, {figures::gear(), root / "Data" / "Player"}};
    const auto a = loader().skinned(cmd, e, model, models);
    // The spawning was only recorded in the queue; applying it carries the commands out in the
    // world.
    queue.apply(w);
    ASSERT_EQ(a.parts.size(), 2u);
    EXPECT_FALSE(a.parts[1].part.bone);
    EXPECT_FALSE(a.parts[1].part.own_skeleton);
    EXPECT_EQ(a.entities.size(), 3u);
}

TEST_F(Parts, MonsterPartsBodyRiderAndWeapons) {
    EXPECT_TRUE(loader().monster_parts(9999).empty()) << "no look";
    EXPECT_TRUE(loader().monster_parts(1).empty()) << "its model is missing";
    const auto look = monsters::look(0);
    ASSERT_TRUE(look);
    model_file(std::string(look->model), plain());
    // The look of monster 0 carries this item, so its file must exist before the parts are asked
    // for.
    const auto weapon = items::item(1, 6);
    ASSERT_TRUE(weapon);
    model_file(std::string(weapon->model), plain());
    const auto parts = loader().monster_parts(0);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_FALSE(parts[0].bone);
    EXPECT_EQ(parts[0].folder, root / "Data" / "Monster");
    EXPECT_EQ(parts[1].bone, monsters::link_bones(look->model).first) << "first weapon on the first linked bone";
    EXPECT_EQ(parts[1].shine.kind, (assets::ItemKind{1, 6}));

    model_file(std::string(monsters::look(77)->model), plain());
    model_file("Monster/Monster57.bmd", plain());
    const auto rider = loader().monster_parts(77);
    // Only a lower bound, because the checks concern just the rider, which comes right after the
    // body.
    ASSERT_GE(rider.size(), 2u);
    EXPECT_TRUE(rider[1].own_skeleton);
    EXPECT_FALSE(rider[1].bone);
}

TEST_F(Parts, MonsterWingsNeedThePlayerSkeletonAndTheBone) {
    const auto wing = items::item(12, 0);
    ASSERT_TRUE(wing);
    model_file(std::string(wing->model), plain());
    // The player skeleton is deliberately too short. The test settles that 10 bones are refused
    // and 48 accepted, not where the limit lies.
    model_file("Player/player.bmd", plain(10));
    const auto owner = model;  // two bones
    EXPECT_FALSE(loader().monster_wings(*owner, 1, {0, 0, 0}, 12, 0, 0.0f, 1.0f)) << "player model of 10 bones";
    // The model cache keeps the first answer per path: a fresh data folder for the full skeleton.
    assets::Cache fresh;
    assets::Loader l{app.world().resource<assets::Meshes>(), app.world().resource<assets::Materials>(),
                     app.world().resource<assets::Images>(), fresh};
    model_file("Player/player.bmd", plain(48));
    // A two-bone owner has bones 0 and 1, so 2 is the first index out of range.
    EXPECT_FALSE(l.monster_wings(*owner, 2, {0, 0, 0}, 12, 0, 0.0f, 1.0f)) << "bone 2 of a two-bone owner";
    const auto p = l.monster_wings(*owner, 1, {0, 0, 10}, 12, 0, 90.0f, 2.0f);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->bone, 1u);
    EXPECT_TRUE(p->own_skeleton);
    EXPECT_TRUE(p->shine.wing);
    // Bone 1 rests at height 50: the wing hangs from (0, 0, 60), 15 units out along its own axis, doubled.
    const glm::vec3 at = glm::vec3((owner->pose_bent(std::nullopt, 0, std::nullopt, {}, 0)[1] * p->offset)[3]);
    // The height is 50 + 10. The doubling leaves the 10 alone, and the push along the wing's axis
    // stays level.
    EXPECT_NEAR(at.z, 60.0f, 1e-3f);
    // The 15 units doubled give 30, so the scale does reach this distance.
    EXPECT_NEAR(glm::length(at - glm::vec3(0, 0, 60)), 30.0f, 1e-3f);
}

TEST_F(Parts, PreloadModelsWithTheirTexturesOrPictures) {
    auto m = plain();
    m.meshes[0].texture = "skin.jpg";
    model_file("Player/ready.bmd", m);
    model_file("Player/upper.BMD", m);
    // The files above are already written, so changing the model now affects only the next one.
    m.meshes[0].texture = "absent.jpg";
    // The model itself can be read, yet preload must answer false because its texture is absent.
    model_file("Player/lacking.bmd", m);
    const struct {
        const char* path;
        bool ready;
    } rows[] = {
        {"Player/ready.bmd", true}, {"Player/upper.BMD", true}, {"Player/lacking.bmd", false}, {"Player/none.bmd", false},
        {"Player/skin.OZJ", true},  {"Player/none.OZJ", false},
    };
    for (const auto& r : rows) EXPECT_EQ(loader().preload(r.path), r.ready) << r.path;
}

}  // namespace
