// The sample's castle: the small world folder of the castle map round the tile where the test
// server's castle puts the hero, and the sample's own wording of the siege windows' numbered
// texts.
#include "support/sample/internal.hpp"

namespace sample::internal {

void castle_map(Sink& out) {
    (void)small_world(out, CASTLE.map, CASTLE.x, CASTLE.y);
    // The siege frame's mini-map: grass, the castle's walls round the middle and a road north.
    tf::Pic map = filled(256, 256, {60, 110, 55});
    for (std::uint32_t y = 0; y < 256; ++y)
        for (std::uint32_t x = 0; x < 256; ++x) {
            const bool wall = x >= 96 && x < 160 && y >= 96 && y < 160 && (x < 100 || x >= 156 || y < 100 || y >= 156);
            const bool road = x >= 124 && x < 132 && y < 96;
            if (!wall && !road) continue;
            std::uint8_t* px = map.at(x, y);
            px[0] = px[1] = px[2] = wall ? 150 : 120;
            if (road) px[2] = 80;
        }
    out.put("Data/World31/map1.OZJ", tf::ozj(map));
}

void siege_pictures(Sink& out) {
    // The frame's middle, where the map lies, is clear.
    tf::Pic frame = panel(154, 162, {70, 60, 50}, 220);
    for (std::uint32_t y = 28; y < 156; ++y)
        for (std::uint32_t x = 25; x < 153; ++x) frame.at(x, y)[3] = 0;
    out.put("Data/Interface/newui_SW_Minimap_Frame.OZT", tf::ozt(frame));
    out.put("Data/Interface/newui_SW_Time_Frame.OZT", tf::ozt(panel(134, 37, {50, 45, 40}, 230)));
    out.put("Data/Interface/newui_SW_MiniMap_Bt_clearness.OZJ", tf::ozj(buttons(38, 23, 3, {90, 90, 110})));
    out.put("Data/Interface/newui_SW_Minimap_Bt_group.OZT", tf::ozt(buttons(26, 22, 3, {80, 100, 150})));
    out.put("Data/Interface/newui_SW_Minimap_Bt_command.OZT", tf::ozt(buttons(30, 22, 3, {140, 90, 60})));
    out.put("Data/Interface/i_attack.OZT", tf::ozt(filled(13, 13, {230, 60, 40})));
    out.put("Data/Interface/i_defense.OZT", tf::ozt(filled(18, 15, {60, 120, 230})));
    out.put("Data/Interface/i_wait.OZT", tf::ozt(filled(11, 12, {230, 210, 60})));
}

std::vector<test_texts::Record> siege_texts() {
    return {
        {1500, "The castle cannot say how the siege stands."},
        {1501, "The siege calendar is not set yet."},
        {1502, "The castle is closed while the siege is prepared."},
        {1503, "Your guild could not sign up."},
        {1504, "Your guild signed up for the siege."},
        {1505, "Your guild has signed up already."},
        {1506, "Your guild holds the castle."},
        {1507, "Only a guild master may sign up."},
        {1508, "Your guild is too small to sign up."},
        {1509, "Sign-up time is over."},
        {1510, "Your guild master's level is too low."},
        {1511, "An alliance master signs up for the alliance."},
        {1512, "Your guild could not give up."},
        {1513, "Your guild gave up the siege."},
        {1514, "Your guild has not signed up."},
        {1515, "Giving up time is over."},
        {1516, "The mark could not be registered."},
        {1517, "Your guild has not signed up."},
        {1518, "That is no mark of the lord."},
        {1519, "The castle could not do that."},
        {1520, "You lack the zen for that."},
        {1521, "The level is at its highest."},
        {1522, "You lack the jewels for that."},
        {1523, "That one is broken and cannot be upgraded."},
        {1524, "Only the castle's guild master may do that."},
        {1525, "The taxes could not be read."},
        {1526, "The tax could not be changed."},
        {1527, "The money could not be taken out."},
        {1575, "Only the castle's guild may change that."},
        {1616, "That one stands already."},
        {1627, "The Vido ve Zuzeze is closed to you."},
        {1628, "You lack the zen for the entry fee."},
    };
}

}  // namespace sample::internal
