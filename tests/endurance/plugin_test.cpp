// The warning's picture nodes in a headless app: a worn item at or below half shows its piece
// at the right edge with its tint, a repaired one hides it again, and leaving the playing
// screen hides them all.
#include <gtest/gtest.h>

#include "endurance/endurance.hpp"
#include "endurance/plugin.hpp"
#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/app/state.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/transform.hpp"
#include "engine/ui/components.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/login/screen.hpp"

namespace {

using engine::render::Visibility;

struct Pieces : ::testing::Test {
    engine::App app;
    void SetUp() override {
        app.add_plugins(engine::app::HeadlessPlugins());
        app.init_state<login::Screen>();
        app.init_resource<inventory::Inventory>();
        app.add_plugins(endurance::EndurancePlugin{});
        app.update();
    }
    void to(login::Screen s) {
        app.world().resource_mut<engine::app::NextState<login::Screen>>()->set(s);
        app.update();
    }
    // (visible, rectangle) of piece i
    std::pair<bool, hud::Virt> piece(std::uint8_t i) {
        for (auto [p, v, vis] : app.world().query<const endurance::Piece, const hud::Virt, const Visibility>())
            if (p.index == i) return {vis == Visibility::Visible, v};
        ADD_FAILURE() << "no piece " << int(i);
        return {};
    }
    float tint_alpha(std::uint8_t i, std::uint8_t kind) {
        for (auto [t, bg] : app.world().query<const endurance::PieceTint, const engine::ui::BackgroundColor>())
            if (t.piece == i && t.kind == kind) return bg.color.a;
        return -1;
    }
};

TEST_F(Pieces, FollowWornGear) {
    items::Item sword;
    sword.group = 0;
    sword.number = 0;
    sword.durability = 0;
    app.world().resource_mut<inventory::Inventory>()->items[0] = sword;
    to(login::Screen::Playing);
    app.update();
    auto [shown, at] = piece(0);
    EXPECT_TRUE(shown);
    EXPECT_EQ(at, (hud::Virt{615, 140, 638, 163}));
    EXPECT_NEAR(tint_alpha(0, 0), 128 / 255.0f, 1e-3);
    EXPECT_EQ(tint_alpha(0, 1), 0);
    EXPECT_FALSE(piece(1).first);

    app.world().resource_mut<inventory::Inventory>()->items[0].durability = endurance::max_of(sword);
    app.update();
    EXPECT_FALSE(piece(0).first);

    app.world().resource_mut<inventory::Inventory>()->items[0].durability = 0;
    app.update();
    EXPECT_TRUE(piece(0).first);
    to(login::Screen::Select);
    EXPECT_FALSE(piece(0).first);
}

}  // namespace
