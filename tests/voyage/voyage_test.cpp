// The sea voyage: which changes sail, the counted time and fade, and the overlay's life.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/time/time.hpp"
#include "support/formats/formats.hpp"
#include "tests/ui/toolkit.hpp"
#include "vocab/world/map.hpp"
#include "voyage/plugin.hpp"
#include "voyage/voyage.hpp"

namespace {

namespace tf = test_formats;

TEST(Voyage, OnlyBetweenHomeAndThePromisedLand) {
    EXPECT_EQ(voyage::caption_key(0, 83), "voyage.setting_sail_for_dideredorev");
    EXPECT_EQ(voyage::caption_key(83, 0), "voyage.sailing_home_to_dodiduze");
    EXPECT_FALSE(voyage::caption_key(0, 2));
    EXPECT_FALSE(voyage::caption_key(83, 3));
    EXPECT_FLOAT_EQ(voyage::alpha_at(1.9f), 1);
    // The overlay is opaque for 2 s and then fades evenly over 0.6 s: at 2.3 s half of the fade is
    // gone.
    EXPECT_NEAR(voyage::alpha_at(2.3f), 0.5f, 1e-5);
    EXPECT_LE(voyage::alpha_at(2.6f), 0);
    EXPECT_FLOAT_EQ(voyage::aspect(1024, 512), 2);
    // A height of zero counts as 1, so a picture without a size gives no division by zero.
    EXPECT_FLOAT_EQ(voyage::aspect(300, 0), 300);
}

class Sailing : public toolkit_test::Toolkit {
protected:
    void SetUp() override {
        Toolkit::SetUp();
        // A frame is far longer than the 50 ms that the voyage counts at most, so each frame in
        // these tests adds exactly 0.05 s.
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(500)));
        app.add_plugins(voyage::VoyagePlugin{});
    }
    // Runs a frame after the change, so an overlay that the change brings up has already counted
    // its first 50 ms when this returns.
    void map(std::uint16_t n) {
        world::Map m;
        m.number = n;
        w().insert_resource(std::move(m));
        frame();
    }
    std::vector<voyage::Voyage> overlays() {
        std::vector<voyage::Voyage> out;
        for (const voyage::Voyage& v : w().query<const voyage::Voyage>()) out.push_back(v);
        return out;
    }
    std::vector<std::string> captions() {
        std::vector<std::string> out;
        for (const engine::ui::Text& t : w().query<const engine::ui::Text>()) out.push_back(t.text);
        return out;
    }
};

TEST_F(Sailing, OutAndHomeAgainButNotOnTheFirstMap) {
    map(83);
    EXPECT_TRUE(overlays().empty()) << "the first map after entering play only counts as seen";
    map(0);
    ASSERT_EQ(overlays().size(), 1u);
    EXPECT_EQ(captions(), (std::vector<std::string>{"Sailing home to Dodiduze..."}));
    // The one overlay still there is that of the voyage before, with only 0.1 s counted; a second
    // one would make two.
    map(2);
    EXPECT_EQ(overlays().size(), 1u) << "map 0 to map 2 is no voyage";
}

TEST_F(Sailing, LongFramesCountFiftyMillisecondsAndTheOverlayLands) {
    map(0);
    map(83);
    ASSERT_EQ(overlays().size(), 1u);
    EXPECT_FLOAT_EQ(overlays()[0].elapsed, 0.05f) << "a 500 ms frame counts 50 ms";
    // With the frame inside map() this makes 51 frames, or 2.55 s. The next frame reaches 2.6 s
    // and removes the overlay.
    for (int i = 0; i < 50; ++i) frame();
    ASSERT_EQ(overlays().size(), 1u);
    EXPECT_NEAR(overlays()[0].elapsed, 2.55f, 1e-4);
    frame();
    EXPECT_TRUE(overlays().empty()) << "gone once 2.6 s are counted";
}

TEST_F(Sailing, ThePictureKeepsItsProportions) {
    // The picture is twice as wide as high, and it must be on disk before the voyage starts. The
    // node's ratio of 2 can be compared exactly because a float holds it without rounding.
    tf::write(data.path() / "Interface" / "Voyage.OZJ", tf::ozj(tf::Pic::solid(64, 32, 20, 60, 120)));
    map(0);
    map(83);
    std::size_t pictures = 0;
    for (auto [node, image] : w().query<const engine::ui::Node, const engine::ui::ImageNode>()) {
        (void)image;
        if (node.aspect_ratio == 2.0f) ++pictures;
    }
    EXPECT_EQ(pictures, 1u);
}

TEST_F(Sailing, LeavingPlayForgetsTheMapSeen) {
    map(0);
    // A state set here is only entered in the next frame. Without the frame in between, the second
    // set would replace the first and play would never be left.
    w().resource<engine::app::NextState<login::Screen>>().set(login::Screen::Login);
    frame();
    w().resource<engine::app::NextState<login::Screen>>().set(login::Screen::Playing);
    // Had map 0 been remembered, this change from 0 to 83 would sail.
    map(83);  // the first map seen in play
    EXPECT_TRUE(overlays().empty());
}

}  // namespace
