// The sample's event maps: the castle timer's picture, the small world folders of one map of
// each event (Vadur Uvuror 9, Zuzid Ezazod 11, Zeruz Ozedar 18) and the sample's own wording of
// the event panes' numbered texts.
#include "support/sample/internal.hpp"

namespace sample::internal {

// Adds the one picture the event panes need to the sink. The sink is the only output, so a caller
// that skips this call leaves that path without a picture from here.
void events_pictures(Sink& out) {
    out.put("Data/Interface/newui_Figure_blood.OZT", tf::ozt(panel(124, 81, {90, 20, 20}, 220)));
}

// Walks EVENT_MAPS and has small_world build each entry's folder round that entry's own x and y,
// so a further event map needs only a new row in that table. The result is dropped on purpose,
// which means a row that small_world did refuse would go unreported here.
void event_maps(Sink& out) {
    // Each of these maps has a world record, so small_world cannot refuse it.
    for (const EventMap& m : EVENT_MAPS) (void)small_world(out, m.map, m.x, m.y);
}

// Builds a fresh list on each call, and every number in it occurs once. The rows are not sorted:
// 643 follows 1163, so a search must not rely on order. The placeholders fix the type and order of
// the values filled in: 824 takes the name and then the seconds, while 851 takes the minutes
// first, and 864 given 3 and 10 reads "Foes left: 3 / 10". Rewording must keep that sequence.
// Names are spelled out row by row, so renaming the castle means changing 56, 846, 857 and 859
// together. The space ending 1164 leaves room for words joined after it.
std::vector<test_texts::Record> events_texts() {
    return {
        {39, "Vadur Uvuror"},
        {56, "Zuzid Ezazod"},
        {57, "Zeruz Ozedar"},
        {640, "The square opens in %d s"},
        {641, "The square's gates close in %d s"},
        {642, "The square's match ends in %d s"},
        {645, "Square %d (levels %d-%d)"},
        {647, "The square's match is over."},
        {648, "Well fought, %s!"},
        {670, "The gates of Vadur Uvuror open"},
        {671, "once every hour."},
        {672, "Pick the square of your level"},
        {673, "and hold the ground"},
        {674, "against the waves of monsters"},
        {675, "until the bell rings."},
        {680, "Rank / Name"},
        {682, "Score"},
        {683, "Exp"},
        {684, "Zen"},
        {685, "Your place"},
        {824, "%s opens in %d s"},
        {825, "The gates of %s close in %d s"},
        {826, "The match in %s ends in %d s"},
        {827, "You leave %s in %d s"},
        {828, "The bridge of %s falls in %d s"},
        {832, "Break through the castle's gate, beat the guards and the Archangel's foes, and hand back his "
              "weapon before the time runs out."},
        {846, "Zuzid Ezazod"},
        {847, "Castle %d (levels %d-%d)"},
        {857, "The quest in Zuzid Ezazod is done."},
        {858, "Victory!"},
        {859, "The quest in Zuzid Ezazod failed."},
        {860, "Defeat."},
        {861, "Experience: %d"},
        {862, "Zen: %d"},
        {863, "Score: %d"},
        {864, "Foes left: %d / %d"},
        {865, "Time left"},
        {866, "Guards left: %d / %d"},
        {1151, "You are the last one standing!"},
        {1153, "You fell before the end."},
        {1161, "Fighters left: %d / %d"},
        {1162, "Kills: %d"},
        {1163, "Hero kills: %d"},
        // The entry answers, opening times and the Archangel's words.
        {643, "Vadur Uvuror is open now: hurry!"},
        {644, "Vadur Uvuror opens in %d minutes."},
        {650, "The Archangel: welcome!"},
        {669, "The Archangel: hold the line!"},
        {677, "Your square is full."},
        {678, "That is not your square."},
        {679, "The entry time is over."},
        {686, "You need an entry ticket."},
        {687, "The ticket does not fit your level."},
        {830, "The Archangel: my weapon is back!"},
        {850, "%s is open now."},
        {851, "%d minutes until %s opens."},
        {852, "%s is not open for your level."},
        {853, "%s lets in at most %d fighters."},
        {854, "The castle is full."},
        {867, "Come back in %d minutes."},
        {868, "The Archangel: the castle gate has fallen, go in!"},
        {1156, "Enter %s? %d of %d places are taken."},
        {1164, "%d hours and "},
        {2043, "You entered %s too often today."},
        {2330, "Use the ticket in a safe zone."},
    };
}

}  // namespace sample::internal
