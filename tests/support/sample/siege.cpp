// The sample's castle: the small world folder of the castle map round the tile where the test
// server's castle puts the hero, and the sample's own wording of the siege windows' numbered
// texts.
#include "support/sample/internal.hpp"

namespace sample::internal {

void castle_map(Sink& out) { (void)small_world(out, CASTLE.map, CASTLE.x, CASTLE.y); }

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
