// The sample's castle: the small world folder of the castle map round the tile where the test
// server's castle puts the hero, and the sample's own wording of the siege windows' numbered
// texts.
#include <array>

#include "support/sample/internal.hpp"

namespace sample::internal {

// Puts the world folder first through small_world(), whose result is not needed here, then the
// siege's mini-map and the models and textures of its two figures into the same sink.
void castle_map(Sink& out) {
    (void)small_world(out, CASTLE.map, CASTLE.x, CASTLE.y);
    // The siege frame's mini-map: grass, the castle's walls round the middle and a road north.
    tf::Pic map = filled(256, 256, {60, 110, 55});
    // Starts from a picture that is grass all over and repaints just the wall and road pixels.
    for (std::uint32_t y = 0; y < 256; ++y)
        for (std::uint32_t x = 0; x < 256; ++x) {
            // A hollow square: the first four tests bound it to 96 to 159 on both axes, the last
            // four keep its outer 4 pixels. (98, 120) is wall, (120, 120) is inside and stays
            // grass.
            const bool wall = x >= 96 && x < 160 && y >= 96 && y < 160 && (x < 100 || x >= 156 || y < 100 || y >= 156);
            // The road is 8 pixels wide and ends at y 95, one short of the wall's first row, so no
            // pixel is both and the order of the tests does not matter.
            const bool road = x >= 124 && x < 132 && y < 96;
            if (!wall && !road) continue;
            std::uint8_t* px = map.at(x, y);
            // A wall pixel becomes a grey of 150. A road pixel is first set to a grey of 120, then
            // the next line lowers its blue to 80 for a sandy 120, 120, 80; that line has to come
            // second.
            px[0] = px[1] = px[2] = wall ? 150 : 120;
            if (road) px[2] = 80;
        }
    out.put("Data/World31/map1.OZJ", tf::ozj(map));
    // The battle's own figures, shown only while a siege runs: a guardian statue (283) and a
    // crown switch (217 and 218).
    const Box statue[] = {{-30, -30, 0, 30, 30, 40}, {-18, -18, 40, 18, 18, 170}};
    // A slab 90 square and 12 high, low and wide like a floor switch.
    const Box plate[] = {{-45, -45, 0, 45, 45, 12}};
    // The mesh asks for "sample_statue.jpg" and the next line puts the same name with .OZJ beside
    // the model; rename one and the other must follow. The switch's two lines below are tied in
    // the same way.
    out.put("Data/Monster/Monster75.bmd", tf::bmd10(rigged("Monster75", {boxes(statue, "sample_statue.jpg")}, 2, 12)));
    out.put("Data/Monster/sample_statue.OZJ", tf::ozj(speckled(16, {150, 150, 160}, 75)));
    out.put("Data/NPC/NpcCheckFloor.bmd", tf::bmd10(rigged("NpcCheckFloor", {boxes(plate, "sample_switch.jpg")}, 2, 12)));
    out.put("Data/NPC/sample_switch.OZJ", tf::ozj(speckled(16, {200, 170, 60}, 217)));
}

// Nearly every picture is a plain panel, fill or button strip put straight into the sink; the few
// that need a pattern are kept in a variable, changed pixel by pixel and then put. A pixel is four
// bytes, red, green, blue and alpha.
void siege_pictures(Sink& out) {
    // The frame's middle, where the map lies, is clear.
    tf::Pic frame = panel(154, 162, {70, 60, 50}, 220);
    // The hole is 128 x 128, x 25 to 152 and y 28 to 155. In the 154 x 162 frame that leaves 25
    // pixels at the left, 1 at the right, 28 at the top and 6 at the bottom. Setting alpha to 0 is
    // enough to clear it; the colour bytes may stay.
    for (std::uint32_t y = 28; y < 156; ++y)
        for (std::uint32_t x = 25; x < 153; ++x) frame.at(x, y)[3] = 0;
    out.put("Data/Interface/newui_SW_Minimap_Frame.OZT", tf::ozt(frame));
    out.put("Data/Interface/newui_SW_Time_Frame.OZT", tf::ozt(panel(134, 37, {50, 45, 40}, 230)));
    // The buttons here are strips of three frames, the third argument. The first one goes out as
    // OZJ and the next two as OZT, so the extension and the encoder have to be changed together.
    out.put("Data/Interface/newui_SW_MiniMap_Bt_clearness.OZJ", tf::ozj(buttons(38, 23, 3, {90, 90, 110})));
    out.put("Data/Interface/newui_SW_Minimap_Bt_group.OZT", tf::ozt(buttons(26, 22, 3, {80, 100, 150})));
    out.put("Data/Interface/newui_SW_Minimap_Bt_command.OZT", tf::ozt(buttons(30, 22, 3, {140, 90, 60})));
    // Three tiny plain marks, told apart by colour: red to attack, blue to defend, yellow to wait.
    out.put("Data/Interface/i_attack.OZT", tf::ozt(filled(13, 13, {230, 60, 40})));
    out.put("Data/Interface/i_defense.OZT", tf::ozt(filled(18, 15, {60, 120, 230})));
    out.put("Data/Interface/i_wait.OZT", tf::ozt(filled(11, 12, {230, 210, 60})));

    // The NPC windows': small buttons, arrows, the castle map with its gate and statue buttons,
    // the money bar.
    out.put("Data/Interface/newui_Bt_scroll_up.OZJ", tf::ozj(panel(15, 13, {120, 120, 140})));
    out.put("Data/Interface/newui_Bt_scroll_dn.OZJ", tf::ozj(panel(15, 13, {100, 100, 120})));
    tf::Pic senate = filled(160, 165, {70, 95, 60});
    // Draws the castle's outline: a rectangle from x 30 to 129 and y 20 to 149, of which the inner
    // test keeps the outer 4 pixels. (32, 80) turns grey, (80, 80) keeps the ground's green.
    for (std::uint32_t y = 20; y < 150; ++y)
        for (std::uint32_t x = 30; x < 130; ++x)
            if (x < 34 || x >= 126 || y < 24 || y >= 146) senate.at(x, y)[0] = senate.at(x, y)[1] = senate.at(x, y)[2] = 160;
    out.put("Data/Interface/senatusmap.OZJ", tf::ozj(senate));
    // The gate and statue buttons come in pairs of equal size, the second of each pair in a
    // brighter colour, so that the two can be told apart on the map.
    out.put("Data/Interface/gate_button1.OZJ", tf::ozj(panel(24, 24, {150, 110, 60})));
    out.put("Data/Interface/gate_button2.OZJ", tf::ozj(panel(24, 24, {250, 200, 80})));
    out.put("Data/Interface/suho_button1.OZJ", tf::ozj(panel(24, 24, {70, 110, 160})));
    out.put("Data/Interface/suho_button2.OZJ", tf::ozj(panel(24, 24, {120, 190, 250})));
    out.put("Data/Interface/newui_item_money2.OZT", tf::ozt(panel(170, 24, {60, 55, 35})));
    // The lever's door pictures, the catapult's target buttons (three frames each).
    tf::Pic shut = filled(155, 159, {90, 60, 35});
    tf::Pic open = filled(155, 159, {20, 20, 25});
    // One pass serves both pictures, which works because they share the size 155 x 159; resize one
    // and its drawing has to move to a loop of its own.
    for (std::uint32_t y = 0; y < 159; ++y)
        for (std::uint32_t x = 0; x < 155; ++x) {
            // Two posts, 20 pixels wide each: x 0 to 19 and x 135 to 154. They use the shut door's
            // own wood colour, so the two pictures match.
            if (x < 20 || x >= 135) open.at(x, y)[0] = 90, open.at(x, y)[1] = 60, open.at(x, y)[2] = 35;
            // A seam one pixel wide at every 25th column, x 0, 25, 50 and on to 150, seven in all,
            // which makes the door look planked.
            if (x % 25 == 0) shut.at(x, y)[0] = shut.at(x, y)[1] = shut.at(x, y)[2] = 40;
        }
    out.put("Data/Interface/doorCL.OZJ", tf::ozj(shut));
    out.put("Data/Interface/doorOP.OZJ", tf::ozj(open));
    out.put("Data/Interface/newui_Btn_gate.OZT", tf::ozt(buttons(46, 36, 3, {120, 90, 60})));
    out.put("Data/Interface/newui_Btn_round.OZT", tf::ozt(buttons(77, 47, 3, {90, 110, 70})));
    // The progress box's bar and the side marks' 3 x 3 grid, one colour a kind.
    out.put("Data/Interface/Progress_Back.OZJ", tf::ozj(panel(160, 18, {30, 30, 30})));
    // The bar is 10 pixels smaller than its back in both directions, which leaves a border of 5
    // around it when it is centred.
    out.put("Data/Interface/Progress.OZJ", tf::ozj(filled(150, 8, {230, 180, 40})));
    // Starts fully transparent (alpha 0), so what the loop skips stays clear between the marks.
    tf::Pic grid = filled(96, 96, {0, 0, 0}, 0);
    // Read row by row, three colours to a row of the grid. The index below runs from 0 to 8, so
    // the array has to keep nine entries.
    constexpr std::array<Rgb, 9> KINDS{{{220, 60, 60}, {60, 200, 60}, {60, 90, 230}, {255, 120, 120}, {140, 255, 140},
                                        {140, 160, 255}, {240, 200, 40}, {255, 240, 150}, {200, 200, 200}}};
    for (std::uint32_t y = 0; y < 96; ++y)
        for (std::uint32_t x = 0; x < 96; ++x) {
            // The position inside a 32-pixel cell, the same for the nine cells, so one margin test
            // shapes them all.
            const std::uint32_t cx = x % 32, cy = y % 32;
            // Keeps 6 to 26, both included: a square of 21 pixels, with 6 clear ones before it and
            // 5 after. The gap keeps neighbouring marks from running into each other.
            if (cx < 6 || cx > 26 || cy < 6 || cy > 26) continue;
            // Row times three plus column. The pixel (70, 40) lies in column 2 of row 1, so it
            // takes entry 5, the light blue 140, 160, 255.
            const Rgb c = KINDS[(y / 32) * 3 + x / 32];
            std::uint8_t* px = grid.at(x, y);
            // Alpha has to be set along with the colour, as the grid started out clear and the
            // mark would stay unseen.
            px[0] = c.r, px[1] = c.g, px[2] = c.b, px[3] = 255;
        }
    out.put("Data/Effect/FormationMark.OZT", tf::ozt(grid));
}

// Builds the list anew on each call. The %d and %s are printf placeholders, so their number, order
// and kind must stay when a text is reworded: 1421 takes four numbers, 1553 a number and then a
// string.
std::vector<test_texts::Record> siege_texts() {
    // Records are looked after by number, not by place: the list is grouped by use and not sorted,
    // so search for a number before adding it. Some sentences run over several records, as 1409
    // and 1410 do, and equal words may stand under two numbers, as under 1514 and 1517.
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
        // The windows' own wording.
         {236, "Take"},   
        {1400, "Catapult"}, {1401, "Defence catapult"}, {1402, "Left"}, {1403, "Middle"}, {1404, "Right"}, {1405, "Yard"},
        {1406, "Bridge"}, {1407, "Wall"}, {1408, "Gate"}, {1409, "Pick where the stone falls,"}, {1410, "then fire."},
        {1411, "Each shot costs time."}, {1421, "%d h %d min %d s left"}, {1429, "Your level is too low."},
        {1430, "Level 200 is needed."}, {1431, "Sign the guild up for the siege."}, {1432, "Level %d or more,"},
        {1434, "%d members or more."}, {1435, "Sign up"}, {1436, "Bring the lord's marks."}, {1437, "Marks carried: %d"},
        {1438, "Marks registered: %d"}, {1439, "Marks"}, {1440, "The marks are counted."}, {1441, "Wait for the siege."},
        {1445, "Guardsman"}, {1446, "Lord: %s"}, {1447, "Castle guild: %s"}, {1448, "Calendar"}, {1449, "Guilds"},
        {1475, "Gate lever"}, {1476, "The lever moves the gate."}, {1477, "Only defenders may move it."},
        {1478, "Mind the attackers!"}, {1479, "Open it"}, {1498, "Give up the siege?"}, {1499, "Fire"},
        {1528, "Marks"}, {1529, "State"}, {1530, "Place"}, {1531, "set"}, {1532, "-"}, {1533, "From %d-%d-%d %d:%d"},
        {1534, "to %d-%d-%d %d:%d"}, {1535, "No siege is planned."}, {1536, "Sign-up time"}, {1537, "Sign-up is over"},
        {1538, "Mark time"}, {1539, "Marks are counted"}, {1540, "The guilds are chosen"}, {1541, "Ready for the siege"},
        {1542, "The siege runs"}, {1543, "The siege is over"}, {1544, "The castle rests"}, {1545, "The siege starts"},
        {1546, "on %d-%d-%d at %d:%d"}, {1547, "Your guild has signed up."}, {1549, "Give up"}, 
        {1551, "This gate is broken."}, {1553, "%d jewels and %s zen"},  {1555, "More life for the gate?"},
        {1556, "More defence for the gate?"}, {1558, "Buy"}, {1559, "Repair"}, {1560, "Life %d / %d"}, {1561, "Defence %d"},
        {1562, "Recovery %d"}, {1563, "Life +%d"}, {1564, "Defence +%d"}, {1565, "Recovery +%d"},
        {1568, "Set the new taxes?"}, {1571, "Take this out of the castle?"}, {1572, "Taxes"}, {1573, "Chaos mix tax %d"},
        {1574, "Store tax %d"}, {1576, "Rates go from 0 to 3."},
        // The battle's boxes, notices and red lines.
        {1458, "The catapult cannot be worked now."}, {1459, "The catapult did not fire."},
        {1484, "The switch is let go."}, {1485, "The switch is held."}, {1486, "%s holds the switch"},
        {1487, "Someone holds the switch"}, {1488, "of %s."}, {1490, "The seal holds."}, {1491, "The seal breaks"},
        {1492, "The seal is broken."}, {1493, "The crown's shield is down!"}, {1495, "The crown waits."},
        {1496, "%s takes the seal."}, {1497, "%s lost the seal."}, {1981, "a switch"}, {1982, "The seal is quiet."},
        {1489, "The seal is being broken"}, {1494, "The crown's shield holds."}, {1980, "%s (%d s)"}, {1577, "The mix tax is taken"}, {1578, "on every chaos mix,"},
        {1579, "the store tax on every"}, {1580, "purchase in the castle's lands."}, {1581, "Both go to the castle."},
        {1582, "Change them with care:"}, {1583, "players notice them."}, {1585, "The money is the castle's."},
        {1586, "Take out what you need"}, {1587, "for the siege."}, {1588, "Senior"}, {1589, "Gates"},
        {1590, "Guardian Statues"}, {1591, "Taxes"}, {1593, "Enter"}, {1596, "Vido ve Zuzeze"},
        {1597, "Hunting ground"}, {1598, "Open to everyone"}, {1599, "Entry fee"}, {1600, "Fee at most %s"},
        {1602, "Entry costs %s zen"}, {1603, "Side"}, {1604, "Flag"}, {1605, "Attack"}, {1606, "Defence"}, {1607, "yes"},
        {1608, "no"}, {1609, "The guilds are not chosen yet."}, {1610, "This statue is broken."}, {1612, "Buy it back?"},
        {1613, "More life for the statue?"}, {1614, "More defence for the statue?"}, {1615, "More recovery for the statue?"},
        {1617, "It costs %s zen."}, {1618, "Steps of %s"}, {1619, "Apply"}, {1624, "Set who may enter"},
        {1625, "and what it costs."}, {1629, "It is closed to the public."}, {1630, "Ask the castle's guild"},
        {1631, "to open it."}, {1632, "Entry now %s zen"}, {1633, "The ground is open."}, {1634, "Step in to hunt."},
        {1616, "That one stands already."},
        {1627, "The Vido ve Zuzeze is closed to you."},
        {1628, "You lack the zen for the entry fee."},
    };
}

}  // namespace sample::internal
