// The fortress HUD's plug-in in the toolkit's headless app: the panel, notices and result nodes
// come and go with the event's state, the hero list opens once when the banner has slid out, and
// a state report that clears the result while the banner shows removes it and opens nothing.
#include <gtest/gtest.h>

#include "support/sandbox/log_capture.hpp"
#include "tests/ui/toolkit.hpp"
#include "tests/voveved_hud/logged.hpp"
#include "voveved/plugin.hpp"
#include "voveved_hud/hud.hpp"
#include "voveved_hud/plugin.hpp"

namespace {

using namespace std::chrono_literals;
using namespace logged::voveved_hud;

class HudApp : public toolkit_test::Toolkit {
protected:
    void SetUp() override {
        Toolkit::SetUp();
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(100ms));
        world::Map m;
        m.number = voveved::MAP;
        m.terrain.attr.assign(65536, 0);
        app.insert_resource(std::move(m));
        app.insert_resource(voveved::Voveved{});
        app.add_plugins(voveved::VovevedPlugin{});
        app.add_plugins(voveved_hud::VovevedHudPlugin{});
        frame();
    }
    voveved::Voveved& v() { return *w().resource_mut<voveved::Voveved>(); }
    float now() { return w().resource<engine::time::Time<>>().elapsed_secs(); }
    std::size_t nodes(std::string_view id) {
        std::size_t n = 0;
        for (auto [e, p] : w().query<engine::ecs::Entity, const ui::Part>()) n += p.id == id;
        return n;
    }
    std::size_t boxes() { return w().resource<ui::Asks>().queue.size(); }
};

TEST_F(HudApp, ThePanelAndNoticesShowWhileTheBattleIsReadied) {
    support::LogCapture log;
    v().state = 3;
    frame();
    EXPECT_GT(nodes(voveved_hud::PANEL), 0u);
    EXPECT_GT(nodes(voveved_hud::NOTICES), 0u);
    EXPECT_TRUE(log.has(PANEL, "shown"));
    v().state = 4;
    frame();
    EXPECT_EQ(nodes(voveved_hud::NOTICES), 0u) << "the notices go in the same frame";
    EXPECT_GT(nodes(voveved_hud::PANEL), 0u);
    v().state = 5;
    frame();
    EXPECT_EQ(nodes(voveved_hud::PANEL), 0u);
    EXPECT_EQ(log.count(PANEL, "gone"), 1);
}

TEST_F(HudApp, TheHeroListOpensOnceWhenTheBannerHasSlidOut) {
    support::LogCapture log;
    v().result = 1;
    v().result_at = now();
    v().heroes = {{"Elfa", 9100, 4, 3}};
    frame();
    EXPECT_TRUE(log.has(BANNER, "success"));
    frame(170);
    EXPECT_EQ(boxes(), 0u) << "still sliding out";
    frame(5);
    EXPECT_EQ(nodes(voveved_hud::RESULT), 0u);
    EXPECT_EQ(boxes(), 1u);
    frame(20);
    EXPECT_EQ(log.count(HEROES_BOX, 1), 1) << "once per result";
}

TEST_F(HudApp, AResultClearedWhileTheBannerShowsOpensNoBox) {
    v().result = 0;
    v().result_at = now();
    frame(10);
    v().result = 2;
    frame();
    EXPECT_EQ(nodes(voveved_hud::RESULT), 0u);
    EXPECT_EQ(boxes(), 0u);
}

}  // namespace
