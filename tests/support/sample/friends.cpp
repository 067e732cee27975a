// The sample's friends pictures (the envelopes of the letter list: closed above, open below)
// and its own wording of the friend system's numbered texts (the game's text file is not ours).
#include <fmt/format.h>

#include "support/sample/internal.hpp"

namespace sample::internal {

namespace {

// 13 x 19: a closed envelope in rows 0-8, an open one in rows 9-18.
tf::Pic envelopes() {
    // The paper colour covers both cells first, so the loop has only the fold lines to draw, one
    // pixel per column in each cell.
    tf::Pic p = filled(13, 19, {235, 225, 200});
    for (std::uint32_t x = 0; x < 13; ++x) {
        // The fold runs 0, 0, 1, 1, 2, 2, 3 up to column 6 and then back down to 0 at column 12,
        // the same on both sides. The arithmetic is unsigned and tied to a width of 13: a column
        // past 12 would wrap 12 - x to a huge row.
        const std::uint32_t fold = x < 7 ? x / 2 : (12 - x) / 2;
        // The first row draws the closed flap, a V from row 0 at the edges to row 3 in the middle.
        // The second turns it over inside the lower cell: row 13 at the edges, row 10 in the
        // middle. The cap of 4 keeps that line from rising above row 9, where the lower cell
        // begins.
        for (std::uint32_t y : {fold, 9 + 4 - std::min<std::uint32_t>(fold, 4)}) {
            std::uint8_t* px = p.at(x, y);
            px[0] = 150, px[1] = 120, px[2] = 70;
        }
    }
    return p;
}

}  // namespace

// Both envelopes travel in one file, so their order and the 9-row offset are part of the picture's
// layout.
void friends_pictures(Sink& out) { out.put("Data/Interface/win_mail.OZT", tf::ozt(envelopes())); }

std::vector<test_texts::Record> friends_texts() {
    // Spaces at the ends count: 994 ends with one and 995 starts with one, so joined text does not
    // run together. Entries such as 1049 and 1059 have no subject and read right only after a
    // name. Placeholders must keep their number, type and order: 1014 takes three strings, 1072
    // two integers, and %2d in 1042 pads to two places, so 7 gives two spaces before the digit.
    // Equal wordings under different numbers, such as 996 and 1002, are separate entries.
    return {{228, "OK"},
            {229, "Cancel"},
            {990, "Friends"},
            {993, "Invite"},
            {994, "Chat: "},
            {995, " (waiting)"},
            {996, "Close"},
            {1000, "To"},
            {1001, "Send"},
            {1002, "Close"},
            {1005, "Subject"},
            {1006, "Whom is the letter for?"},
            {1007, "The letter needs a subject."},
            {1008, "The letter says nothing yet."},
            {1009, "Throw this letter away?"},
            {1010, "Reply"},
            {1011, "Delete"},
            {1012, "Prev"},
            {1013, "Next"},
            {1014, "From %s on %s at %s"},
            {1015, "Write"},
            {1016, "Re: %s"},
            {1017, "Delete the letter?"},
            {1018, "Add"},
            {1019, "Remove"},
            {1020, "Chat"},
            {1021, "Name"},
            {1022, "Server"},  // as the guild texts word it: one text, one wording
            {1023, "Add a friend"},
            {1024, "Remove from your friends:"},
            {1025, "Hide all"},
            {1026, "Open chat rooms"},
            {1027, "Read"},
            {1028, "From"},
            {1029, "Date"},
            {1030, "Subject"},
            {1031, "Tick the letters to delete first."},
            {1032, "Friends"},
            {1033, "Rooms"},
            {1034, "Letters"},
            {1035, "No chat"},
            {1036, "Refuse every chat?"},
            {1039, "Offline"},
            {1041, "Elsewhere"},
            {1042, "Server %2d"},
            {1046, "Letter sent; postage %d zen."},
            {1047, "is no player."},
            {1048, "Your friend list is full."},
            {1049, "is your friend already."},
            {1050, "Their friend list is full."},
            {1051, "wants to be your friend. Agree?"},
            {1052, "That friend could not be removed."},
            {1053, "The letter could not be sent."},
            {1054, "Letter: %s"},
            {1055, "The letter could not be deleted."},
            {1056, "The invitation failed."},
            {1057, "was invited."},
            {1059, "joined the room."},
            {1060, "left the room."},
            {1061, "No character has that name."},
            {1062, "A new letter has come."},
            {1064, "Your letter box is full."},
            {1065, "Their letter box is full."},
            {1067, "Friends come at level 6."},
            {1068, "That is you."},
            {1069, "No chat room could be made."},
            {1070, "That friend is not online."},
            {1071, "Write a letter (at most %d characters)"},
            {1072, "Letters in your box: %d of %d."},
            {1073, "Your letter box is full; delete letters to make room."},
            {1074, "The room is full."},
            {1075, "A friend was added."}};
}

}  // namespace sample::internal
