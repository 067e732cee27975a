// The hunting range overlay (drawn when the helper roams on this map, once per range, laid over
// the picture) and the party refresh (one party-list request every two seconds while the window
// is open and there is a party; dropped while the line is down).
#include <gtest/gtest.h>

#include "fixture.hpp"
#include "support/sandbox/log_capture.hpp"

namespace mapview_test {
namespace {

using std::chrono::milliseconds;

class Roam : public MapApp {
protected:
    mapview::MiniMap& mini() { return w().resource<mapview::MiniMap>(); }
    void helper_on(std::uint16_t home_map, bool running = true) {
        helper::Helper h;
        auto cells = std::make_shared<std::vector<bool>>(65536, false);
        (*cells)[130 * 256 + 120] = true;
        h.running = running;
        h.area = helper::Area{cells, {120, 130}, 6, home_map};
        w().insert_resource(std::move(h));
    }
    std::size_t quads() { return count<mapview::MapQuad>(); }
};

TEST_F(Roam, TheOverlayFollowsTheHelpersHomeMap) {
    support::LogCapture log;
    helper_on(3);
    open_ready();
    EXPECT_FALSE(mini().roam_key) << "the helper roams on another map";
    EXPECT_EQ(quads(), 1u);
    w().resource<world::Map>().number = 3;
    w().resource<world::Map>().info.world = 1;
    frame();
    EXPECT_EQ(mini().roam_key, (mapview::RoamKey{3, 120, 130, 6}));
    EXPECT_TRUE(log.has("mapview: roam area round [120, 130] drawn"));
    EXPECT_EQ(quads(), 2u) << "laid over the picture";
    const auto* overlay = w().resource<assets::Images>().try_get(mini().roam);
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->width, 2048u);

    close();
    open_ready();
    EXPECT_EQ(log.count("mapview: roam area round"), 1) << "the same range is not drawn again";
    w().resource<helper::Helper>().running = false;
    frame();
    EXPECT_FALSE(mini().roam_key);
    EXPECT_EQ(quads(), 1u) << "stopped: no overlay";
    EXPECT_TRUE(w().resource<assets::Images>().try_get(mini().roam)) << "the picture waits for the next range";
}

class PartyRefresh : public MapApp {
protected:
    void SetUp() override {
        MapApp::SetUp();
        line.emplace(net::Net::loose());
        line->in_world->store(true);
        app.insert_resource(online::Server{std::move(line->net)});
    }
    // The party-list requests queued since the last call.
    std::size_t requests() {
        std::size_t n = 0;
        while (auto p = line->packets.try_recv()) n += *p == std::vector<std::uint8_t>{0xC1, 0x03, 0x42};
        return n;
    }
    std::optional<net::Net::Loose> line;
};

TEST_F(PartyRefresh, EveryTwoSecondsWhileOpenWithAParty) {
    open_ready();
    step(milliseconds(3000));
    EXPECT_EQ(requests(), 0u) << "no party";
    w().insert_resource(party::Party{{member("Ayla", 0, 128, 128)}});
    frame();
    EXPECT_EQ(requests(), 1u) << "at once";
    step(milliseconds(1900));
    EXPECT_EQ(requests(), 0u);
    step(milliseconds(100));
    EXPECT_EQ(requests(), 1u) << "two seconds later";
    step(milliseconds(4000));
    EXPECT_EQ(requests(), 2u);
    line->in_world->store(false);
    step(milliseconds(2000));
    EXPECT_EQ(requests(), 0u) << "the line is down: dropped";
    line->in_world->store(true);
    step(milliseconds(2000));
    EXPECT_EQ(requests(), 1u) << "and the next one two seconds later";
    close();
    step(milliseconds(5000));
    EXPECT_EQ(requests(), 0u) << "the window is closed";
}

}  // namespace
}  // namespace mapview_test
