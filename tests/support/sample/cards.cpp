// The sample's own wording of the command window's, the command rules' and the duel result's
// numbered texts.
#include "support/sample/internal.hpp"

namespace sample::internal {

std::vector<test_texts::Record> cards_texts() {
    return {{943, "Trade"},
            {944, "Party"},
            {945, "Whisper"},
            {946, "Join guild"},
            {947, "Add friend"},
            {948, "Follow"},
            {949, "Duel"},
            {1124, "Buy"},
            {1322, "End rivalry"},
            {255, "You are in a guild already."},
            {257, "Only the party leader can invite."},
            {507, "That player is no guild master."},
            {1320, "Only a guild master can do that."},
            {1385, "That player has no guild."},
            {927, "Close (%s)"},
            {2694, "The duel is over"},
            {2695, "%s wins"},
            {2696, "%s loses"}};
}

}  // namespace sample::internal
