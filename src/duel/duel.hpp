// The duel as it runs: duel::Fight (who fights whom, the scores, the result) and the server's
// duel frames that the score window and the result box follow (C1 AA 01, 03, 04, 07, 0C).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>

namespace duel {

inline constexpr std::string_view SCORE = "duel_score";
inline constexpr std::string_view RESULT = "duel_result";
inline constexpr float SCORE_KEPT = 15;  // seconds the score window stays after the result

// Resource.
struct Fight {
    std::string me, them;
    std::optional<std::pair<std::string, std::string>> result;  // winner, loser
    bool finished = false;
    float finished_at = 0;
    bool known = false;  // `key` is the opponent's
    std::uint16_t key = 0;
    std::uint8_t my_score = 0, their_score = 0;
    bool running = false;
    bool scoring = false;
    friend bool operator==(const Fight&, const Fight&) = default;
};

// Component: the result box's OK button.
struct OkButton {};

struct Heard {
    struct Started { std::uint8_t result = 0; std::uint16_t key = 0; std::string name; };
    struct Ended { std::uint8_t result = 0; };
    struct Score { std::uint16_t a = 0, b = 0; std::uint8_t score_a = 0, score_b = 0; };
    struct Duellists { std::string a, b; std::uint16_t key_a = 0, key_b = 0; };
    struct Finished { std::string winner, loser; };
    std::variant<Started, Ended, Score, Duellists, Finished> what;
};

// One whole frame, header byte first; none for any other frame or a short one.
std::optional<Heard> parse(std::span<const std::uint8_t> frame);

// Applies one heard frame; `hero` is the hero's name, `now` the frame clock. Returns the sound
// to play, if any, and whether the result box is to open.
struct Applied {
    std::optional<std::string_view> sound;
    bool open_result = false;
    bool back_line = false;  // print "duel.back"
};
Applied apply(Fight& fight, const Heard& heard, std::string_view hero, float now);

// The score window's top edge: 96 on short touch screens, else 359. `height` is the
// window's logical height as the layout counts it.
float score_top(bool touch, float height);

}  // namespace duel
