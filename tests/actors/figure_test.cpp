// Player figures built from a synthetic data folder: arrows and bolts shine with the gold pass
// whatever their level, the wings and the Imp play their own action, carried weapons get their
// records beside the parts, and redressing a figure takes the records away with the parts.
#include <gtest/gtest.h>

#include <algorithm>

#include "assets/animated.hpp"
#include "vocab/effects/effects.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/plugin.hpp"
#include "items/kinds.hpp"
#include "actors/outfit.hpp"
#include "vocab/player/outfit.hpp"
#include "vocab/player/stance.hpp"
#include "tests/world/fixture.hpp"

namespace {

using namespace world_test;

struct Figure : DataFolder {
    static constexpr std::int16_t KEYS = 8;  // every part's own action
    void SetUp() override {
        DataFolder::SetUp();
        app.add_plugins(engine::render::HeadlessPlugins());
        app.add_plugins(assets::AssetsPlugin{});
        tf::write(data() / "Player" / "player.bmd", tf::bmd10(tf::tiny_model()));
        for (auto [g, i] : {std::pair{4, 15}, {4, 7}, {0, 5}, {0, 0}, {12, 0}, {13, 1}}) {
            auto kind = items::item(std::uint8_t(g), std::uint16_t(i));
            ASSERT_TRUE(kind && !kind->model.empty());
            tf::write(data() / std::string(kind->model), tf::bmd10(tf::tiny_model(KEYS)));
        }
    }
    std::optional<assets::Animated> dress(const net::WornSet& look) {
        auto& w = app.world();
        engine::ecs::internal::CommandQueue queue;
        engine::ecs::Commands cmd(w, queue);
        const auto parent = w.spawn();
        auto loader = loader_of(app);
        auto figure = actors::outfit(cmd, loader, parent, 2, 1, look, false);
        queue.apply(w);
        return figure;
    }
    engine::app::App app;
};

net::Worn item(std::uint8_t group, std::uint16_t index, std::uint8_t level = 0) {
    net::Worn w;
    w.group = group;
    w.index = index;
    w.level = level;
    return w;
}

TEST_F(Figure, AmmunitionShinesGoldAtAnyLevel) {
    for (auto [index, level] : {std::pair{15, 0}, {15, 9}, {7, 0}}) {
        net::WornSet look{};
        look[1] = item(4, std::uint16_t(index), std::uint8_t(level));
        const auto figure = dress(look);
        ASSERT_TRUE(figure);
        ASSERT_EQ(figure->parts.size(), 1u) << "the quiver alone (no bare parts in this folder)";
        const auto passes = figure->parts[0].part.shine.passes();
        ASSERT_FALSE(passes.empty());
        const assets::Pass& gold = passes.back();
        EXPECT_EQ(gold.kind, assets::Pass::Kind::Scripted);
        EXPECT_EQ(gold.layer.colour, (assets::Rgb{1.0f, 0.8f, 0.2f}));
    }
}

// The wings and the Imp play their own action as time goes by, the Imp at 12.5 frames a second
// and the wings at 6.25; a sword in the hand keeps its rest pose. Posed with the owner's frame
// or not at all, the Imp would hang still by the shoulder.
TEST_F(Figure, TheWingsAndTheImpPlayTheirOwnActionWhileTheHandItemHoldsStill) {
    net::WornSet look{};
    look[player::RIGHT] = item(0, 0);
    look[player::WINGS] = item(12, 0);
    look[player::PET] = item(13, 1);
    const auto figure = dress(look);
    ASSERT_TRUE(figure);
    const struct {
        std::size_t bone;
        float frame;  // 0.2 s on
    } cases[] = {{player::RIGHT_HAND_BONE, 0.0f}, {player::BACK_BONE, 1.25f}, {player::IMP_BONE, 2.5f}};
    for (const auto& c : cases) {
        const auto part = std::ranges::find_if(figure->parts, [&](const auto& p) { return p.part.bone == c.bone; });
        ASSERT_NE(part, figure->parts.end()) << "bone " << c.bone;
        const assets::ActionFrame at = part->part.own_pose(*figure, 0.2f);
        EXPECT_EQ(at.action, 0u) << "bone " << c.bone;
        EXPECT_FLOAT_EQ(at.frame, c.frame) << "bone " << c.bone;
    }
}

TEST_F(Figure, CarriedWeaponsGetTheirRecords) {
    net::WornSet look{};
    look[0] = item(0, 5, 7);  // carries a record
    look[1] = item(0, 0);     // does not
    const auto figure = dress(look);
    ASSERT_TRUE(figure);
    std::size_t records = 0;
    for (auto e : figure->entities)
        if (const auto* held = app.world().try_get<effects::Held>(e)) {
            ++records;
            EXPECT_EQ(held->bone, player::RIGHT_HAND_BONE);
            EXPECT_EQ(held->group, 0);
            EXPECT_EQ(held->index, 5);
            EXPECT_EQ(held->level, 7);
            EXPECT_FALSE(held->rest.empty());
        }
    EXPECT_EQ(records, 1u);
}

}  // namespace
