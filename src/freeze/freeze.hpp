// The freeze watch's rules: the pending click and how it is judged, and the freeze line that
// describes an unanswered one. Pure; freeze::watch (watch.cpp) feeds them each frame.
#pragma once

#include "vocab/player/path.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace freeze {

inline constexpr double WAIT = 1.5;  // seconds a click may go unanswered

// A click that waits for the hero to answer.
struct Pending {
    std::string label;   // "click at (512.0, 300.0)"
    double at = 0;       // real seconds since the start, at the click
    player::Tile tile;   // the hero's tile at the click
    std::size_t action = 0;
    float frame = 0;
    float longest = 0;   // the longest frame since the click, seconds
    bool talking = false;  // the hero was talking to an NPC at the click
};

// Resource: the click being judged, if any.
struct Watch {
    std::optional<Pending> pending;
};

// "click" or "right click" and where the pointer was ("outside" when not in the window).
std::string label(bool right, std::optional<std::pair<float, float>> pointer);

struct Hero {
    player::Tile tile;
    std::size_t action = 0;
    float frame = 0;
    bool talking = false;  // talking to an NPC (a click beside one opens his window, nothing moves)
};
enum class Verdict : std::uint8_t { waiting, answered, unanswered };
// One frame of a pending click: `now` real seconds, `dt` this frame's length.
Verdict judge(Pending& p, const Hero& hero, double now, float dt);

// Everything the freeze line prints besides the click's label and longest frame.
struct Facts {
    bool focus = false, over_ui = false, typing = false, npc = false, menu = false, dead = false;
    std::size_t action = 0;
    float frame = 0;
    bool acting = false, striking = false;
    std::uint8_t unechoed = 0;
    float echo_wait = 0, push = 0, glide = 0;
    std::size_t sword_moves = 0;
    float sword_wait = 0;
    std::size_t path = 0;
    std::optional<player::Tile> goal;
    std::optional<std::uint16_t> target;
    bool hovered = false;
    float swing_cd = 0, tokens = 0;
    std::size_t awaiting = 0;
    bool helper_on = false, paused = false, in_world = false, warp = false;
    float unanswered = 0;
    std::optional<double> quiet;  // seconds since the server was last heard; none: never
};
// Whether an action number is a strike (230, or 38 to 156).
bool strike_action(std::size_t action);
// "freeze: a click at ... did nothing for 1.5 s: focus true, ..."
std::string line(const Pending& p, const Facts& f);

}  // namespace freeze
