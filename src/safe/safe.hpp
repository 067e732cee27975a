// The parts of the screen the interface keeps clear: the display's safe-area insets, the
// split column at the right edge and the on-screen keyboard. Each value sits behind its own
// lock, held for one read or one write, so any thread may use them; safe::SafePlugin seeds
// the insets and the keyboard height from VORN_SAFE and VORN_KEYBOARD. Lengths are logical pixels.
#pragma once

#include <chrono>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/app/fwd.hpp"

namespace safe {

// [SECTION] Values

// Four lengths, one per side.
struct Insets {
    float left = 0, top = 0, right = 0, bottom = 0;
    friend constexpr bool operator==(const Insets&, const Insets&) = default;
};

// The keyboard as the platform last reported it.
struct Keyboard {
    bool live = false;  // the keyboard is up
    float height = 0;   // logical pixels
    friend constexpr bool operator==(const Keyboard&, const Keyboard&) = default;
};

// A keyboard on its way up or down.
struct Move {
    std::chrono::steady_clock::time_point start;
    float from = 0, to = 0;  // heights, logical pixels
    float duration = 0;      // seconds
};

// A value behind its own lock. Every call takes the lock once and releases it before it
// returns, so two values are never held together and no lock order exists.
template <class T>
class Locked {
public:
    T read() const {
        std::lock_guard g(lock_);
        return value_;
    }
    void write(T value) {
        std::lock_guard g(lock_);
        value_ = std::move(value);
    }
    // Runs `f` on the value under the lock (a read-and-write in one step); returns its result.
    template <class F>
    decltype(auto) update(F&& f) {
        std::lock_guard g(lock_);
        return std::forward<F>(f)(value_);
    }

private:
    mutable std::mutex lock_;
    T value_{};
};

inline Locked<Insets> INSETS;              // the display's raw safe-area insets; zero by default
inline Locked<float> SPLIT;                // width of the split column at the right edge; 0: none
inline Locked<float> KEYBOARD;             // height of the on-screen keyboard; 0: none
inline Locked<Keyboard> LIVE;              // settled keyboard state from the platform
inline Locked<std::optional<Move>> MOVE;   // keyboard movement under way, if any

// [SECTION] Reading

// The insets the interface keeps clear: both sides take the larger side inset, the split
// column is added on the right. All zero while the upright layout is on.
Insets insets();
// The insets of the touch controls and of the main bar on touch layouts: the top inset and,
// while a split column is open, the right side; all zero while the upright layout is on.
Insets controls();
// Stores the split column's width when it moves by more than half a pixel (0 removes it).
void set_split(float width);
// (live, height) of the keyboard `lead` seconds from now: eased along a recorded movement
// while one is under way, else the settled state in LIVE.
std::pair<bool, float> keyboard_live(float lead);

// [SECTION] Plug-in

// Reads VORN_KEYBOARD and VORN_SAFE once when built; registers no system.
struct SafePlugin {
    void build(engine::app::App& app) const;
};

namespace internal {
// The keyboard height of `move`, `t` seconds after its start, looking `lead` seconds ahead;
// none once the movement is over.
std::optional<float> moving_height(const Move& move, float t, float lead);
// A number of VORN_KEYBOARD (surrounding white space allowed); none when it is not one.
std::optional<float> parse_keyboard(std::string_view value);
// The four insets of VORN_SAFE (comma list, pieces trimmed, non-numbers dropped); none
// unless exactly four numbers remain.
std::optional<Insets> parse_insets(std::string_view value);
}  // namespace internal

}  // namespace safe
