// The clock the small world's timed events read (world.hpp): the time since the hero entered,
// counted on the client's own clock once the client reports it, else on the wall clock.
//
// A spawned client steps its clock a fixed 40 ms a frame, so on a loaded machine, whose frames
// come slowly, its clock runs far behind the wall clock: a world on the wall clock sent its
// boxes, casts and sieges early by the client's clock, before the scripted input that waits for
// them, and a window's request had timed out before the click meant for it. A run reports the
// client's clock by having it send a clock frame every CLOCK_EVERY of that clock (VORN_SEND with
// clock_steps(), which sample::client_env adds); the world then keeps to it. A player's own
// client (scripts/run.sh) sends none, and the world keeps the wall clock.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testserver {

inline constexpr std::chrono::milliseconds CLOCK_EVERY{500};  // between a run's clock frames
inline constexpr std::chrono::milliseconds WAIT_FOR_REPORT{20000};

// The clock frame that says the client's clock reads `at` (C1 08 FF 01, milliseconds
// little-endian); no game server knows head code FF.
std::vector<std::uint8_t> clock_frame(std::chrono::milliseconds at);
// VORN_SEND's steps of the clock frames, one every CLOCK_EVERY of the client's clock up to `until`.
std::string clock_steps(std::chrono::seconds until);

class Timeline {
public:
    using Wall = std::chrono::steady_clock;

    // The hero entered at `wall`: time 0, and the client's clock is read afresh. With
    // `report_coming` (a run that reports the client's clock) the time stands at 0 till the first
    // report, which comes once the client plays; a client that never sends one gets the wall
    // clock after WAIT_FOR_REPORT.
    void enter(Wall::time_point wall = Wall::now(), bool report_coming = false);
    // True when `f` is a clock frame (then taken in), false for every other frame.
    bool read(const std::vector<std::uint8_t>& f, Wall::time_point wall = Wall::now());
    // The time since entering: the wall clock's until a clock frame came, then the client's.
    // Between two frames it runs on by the wall clock, but no further than the next frame will
    // say (CLOCK_EVERY), so it never goes back.
    std::chrono::milliseconds now(Wall::time_point wall = Wall::now()) const;
    bool follows_client() const { return client_.has_value(); }

private:
    struct Client {
        std::chrono::milliseconds at_first{0};  // the timeline when the first frame came
        std::chrono::milliseconds base{0};      // the client's clock then
        std::chrono::milliseconds latest{0};    // ... and at its latest frame
        Wall::time_point first_seen, latest_seen;
    };
    Wall::time_point entered_ = Wall::now();
    bool report_coming_ = false;
    std::optional<Client> client_;
};

}  // namespace testserver
