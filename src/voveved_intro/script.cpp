// The opening scene's script, in the order it plays: the camera flies over the field while Vidazoz,
// his dark elves and the attack's other monsters are summoned, walk into formation and act, two
// ballistas fire, and the staged monsters vanish. Classes: 340 Dark Elf, 341 Darez, 344 Balram,
// 345 Death Spirit, 348 Ballista, 349 Vidazoz.
#include <fmt/format.h>

#include "voveved_intro/intro.hpp"

namespace voveved_intro {

namespace {

// The first number of a move is an index into the list of staged monsters, which grows in summon
// order, so 0, 1 and 2 are those of steps 1 to 3. A walk lasts a third of a second per tile of the
// longest move on either axis. Here monster 0 goes from (114, 238) to (114, 234), 4 tiles, and the
// other two cover 6 tiles in y, so step 5 takes 2 s.
constexpr Move WALK_A[] = {{0, 114, 234}, {1, 112, 232}, {2, 116, 232}};
static_assert(std::size(WALK_A) == 3);
// Indices 0 to 27 cover what steps 1 to 52 summon, in order: 0 to 2 lead, 3 to 6 are class 345, 7
// to 10 class 344, 11 to 14 class 341, 15 to 17 class 348 and 18 to 27 class 341. Adding, dropping
// or swapping a Summon before step 54 shifts these indices and sends the wrong monster to a tile.
// The longest move is 13 tiles (y 240 to 227), so the walk takes about 4.3 s.
constexpr Move WALK_B[] = {
    {0, 114, 222}, {1, 110, 222}, {2, 118, 222}, {3, 107, 219}, {4, 108, 220}, {5, 110, 220}, {6, 111, 219},
    {7, 116, 219}, {8, 117, 220}, {9, 119, 220}, {10, 120, 219}, {11, 110, 217}, {12, 112, 217}, {13, 114, 217},
    {14, 116, 217}, {15, 110, 227}, {16, 114, 227}, {17, 118, 227}, {18, 110, 229}, {19, 112, 229}, {20, 114, 229},
    {21, 116, 229}, {22, 118, 229}, {23, 110, 231}, {24, 112, 231}, {25, 114, 231}, {26, 116, 231}, {27, 118, 231},
};
// 28 is the number of Summon steps before the first Clear. A move whose index has no staged
// monster is skipped at run time without a word, so a miscount would otherwise go unseen.
static_assert(std::size(WALK_B) == 28);

}  // namespace

// clang-format off
const std::array<Step, STEPS> SCRIPT = {{
    Camera{113, 232, 300},  // 0
    Summon{114, 238, 349, true},  // 1
    Summon{113, 238, 340, true},  // 2
    Summon{115, 238, 340, true},  // 3
    Wait{1.0f},  // 4
    Walk{WALK_A},  // 5
    Wait{1.0f},  // 6
    Act{1, 8, false},  // 7
    Summon{109, 229, 345, true},  // 8
    Wait{0.66f},  // 9
    Summon{110, 230, 345, true},  // 10
    Wait{0.66f},  // 11
    Summon{112, 230, 345, true},  // 12
    Wait{0.66f},  // 13
    Summon{113, 229, 345, true},  // 14
    Wait{1.0f},  // 15
    Act{2, 8, false},  // 16
    Summon{114, 229, 344, true},  // 17
    Wait{0.66f},  // 18
    Summon{115, 230, 344, true},  // 19
    Wait{0.66f},  // 20
    Summon{117, 230, 344, true},  // 21
    Wait{0.66f},  // 22
    Summon{118, 229, 344, true},  // 23
    Wait{1.0f},  // 24
    Summon{110, 227, 341, true},  // 25
    Level{},  // 26
    Wait{0.66f},  // 27
    Summon{112, 227, 341, true},  // 28
    Level{},  // 29
    Wait{0.66f},  // 30
    Summon{114, 227, 341, true},  // 31
    Level{},  // 32
    Wait{0.66f},  // 33
    Summon{116, 227, 341, true},  // 34
    Level{},  // 35
    Wait{1.0f},  // 36
    Act{0, 8, false},  // 37
    Wait{2.0f},  // 38
    Camera{114, 220, 40},  // 39
    Summon{110, 240, 348, false},  // 40
    Summon{114, 240, 348, false},  // 41
    Summon{118, 240, 348, false},  // 42
    Summon{110, 242, 341, false},  // 43
    Summon{112, 242, 341, false},  // 44
    Summon{114, 242, 341, false},  // 45
    Summon{116, 242, 341, false},  // 46
    Summon{118, 242, 341, false},  // 47
    Summon{110, 244, 341, false},  // 48
    Summon{112, 244, 341, false},  // 49
    Summon{114, 244, 341, false},  // 50
    Summon{116, 244, 341, false},  // 51
    Summon{118, 244, 341, true},  // 52
    Wait{1.0f},  // 53
    Walk{WALK_B},  // 54
    Wait{1.0f},  // 55
    Act{0, 8, false},  // 56
    Wait{2.7f},  // 57
    Act{0, 9, false},  // 58
    Wait{3.0f},  // 59
    Camera{114, 160, 300},  // 60
    Clear{},  // 61
    Summon{110, 77, 340, false},  // 62
    Summon{125, 77, 340, false},  // 63
    Summon{90, 37, 341, false},  // 64
    Summon{108, 73, 341, false},  // 65
    Summon{109, 75, 341, false},  // 66
    Summon{110, 73, 341, false},  // 67
    Summon{111, 75, 341, false},  // 68
    Summon{112, 73, 341, false},  // 69
    Summon{123, 73, 341, false},  // 70
    Summon{124, 75, 341, false},  // 71
    Summon{125, 73, 341, false},  // 72
    Summon{126, 75, 341, false},  // 73
    Summon{127, 73, 341, false},  // 74
    Summon{176, 20, 341, false},  // 75
    Summon{117, 77, 341, false},  // 76
    Summon{119, 77, 341, false},  // 77
    Summon{121, 77, 341, false},  // 78
    Summon{119, 83, 340, false},  // 79
    Summon{118, 79, 344, false},  // 80
    Summon{120, 79, 344, false},  // 81
    Summon{119, 90, 344, false},  // 82
    Summon{116, 81, 345, false},  // 83
    Summon{119, 81, 345, false},  // 84
    Summon{122, 81, 345, false},  // 85
    Summon{119, 87, 340, false},  // 86
    Summon{116, 90, 348, false},  // 87
    Summon{122, 90, 348, false},  // 88
    Camera{121, 75, 300},  // 89
    Wait{3.0f},  // 90
    Camera{121, 87, 40},  // 91
    Wait{2.0f},  // 92
    Act{25, 3, true},  // 93
    Act{26, 3, true},  // 94
    Wait{4.0f},  // 95
    Clear{},  // 96
}};
// clang-format on
static_assert(STEPS == 97, "the script's steps");

namespace {

// The visitor behind debug(): std::visit needs an overload for each kind of Step, so a new kind
// does not compile until it has one here and one in the visitor that plays the script.
struct Debug {
    std::string operator()(const Camera& c) const { return fmt::format("Camera({}, {}, {})", c.x, c.y, c.speed); }
    std::string operator()(const Summon& s) const { return fmt::format("Summon({}, {}, {}, {})", s.x, s.y, s.kind, s.sound); }
    std::string operator()(const Wait& w) const { return fmt::format("Wait({})", w.secs); }
    std::string operator()(const Walk& w) const {
        std::string s = "Walk([";
        // The separator goes before each move but the first, so WALK_A gives "Walk([(0, 114, 234),
        // (1, 112, 232), (2, 116, 232)])".
        for (std::size_t i = 0; i < w.moves.size(); ++i)
            s += fmt::format("{}({}, {}, {})", i ? ", " : "", w.moves[i].staged, w.moves[i].x, w.moves[i].y);
        return s + "])";
    }
    // The first number is again an index into the monsters staged since the last Clear: in step
    // 93, 25 is the monster of step 87, because step 62 starts again at 0.
    std::string operator()(const Act& a) const { return fmt::format("Act({}, {}, {})", a.staged, a.action, a.shot); }
    std::string operator()(const Level&) const { return "Level"; }
    std::string operator()(const Clear&) const { return "Clear"; }
};

}  // namespace

// The log line written when a step completes uses this for the step that comes next, so the index
// must be below STEPS when SCRIPT is read for it.
std::string debug(const Step& s) { return std::visit(Debug{}, s); }

}  // namespace voveved_intro
