// The hero's buff clocks and the record of long buff runs: hud::BuffClock (the clock of every
// buff on the hero, which the HUD's buff row and the ale light write), the built-in buff
// lengths (hud::buff_secs, also read by the hunting helper), local dates (hud::local_ymd, also
// read by the screenshots) and the lines of "buff-runs.txt" (hud::Runs). Pure; main thread.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace hud {

// [SECTION] Clocks

// One buff's clock: engine seconds at its start and its length, absent when unknown.
struct BuffTime {
    double started = 0;
    std::optional<std::uint32_t> secs;
    friend bool operator==(const BuffTime&, const BuffTime&) = default;
};

// Resource: buff types the hero cast on itself (the character window reads them too).
struct OwnBuffs {
    std::unordered_set<std::uint8_t> types;
};
// Resource: buff type -> the amount the server last sent for it.
struct BuffAmounts {
    std::unordered_map<std::uint8_t, std::uint32_t> amounts;
};

// Resource: buff type -> its clock, for the buffs on the hero. Emptied on leaving the world.
struct BuffClock {
    std::unordered_map<std::uint8_t, BuffTime> clocks;
};

// The length the client works out itself for a buff: `caster` 1 the hero cast `skill`, 0
// someone else did, 2 no skill seen yet; `stats` as hud::Stats::stats.
struct BuffLength {
    bool known = false;
    std::uint32_t secs = 0;
    friend bool operator==(const BuffLength&, const BuffLength&) = default;
};
BuffLength buff_secs(std::uint8_t type, std::uint16_t skill, std::uint8_t caster, const std::array<std::uint16_t, 5>& stats);

// A long buff whose runs are recorded: the fixed long types, or (with `long_counts`) any buff
// of more than an hour.
bool lasting(std::uint8_t type, bool long_counts, std::uint32_t secs);

// [SECTION] Dates and times

struct Ymd {
    std::int64_t year = 1970;
    std::uint32_t month = 1, day = 1, hour = 0, minute = 0;
    friend bool operator==(const Ymd&, const Ymd&) = default;
};
// In the local time zone; in UTC (utc_ymd) when the platform cannot convert.
Ymd local_ymd(std::uint64_t unix);
Ymd utc_ymd(std::uint64_t unix);
// "2026-03-07 09:05" in local time.
std::string date_text(std::uint64_t unix);

// A length for the player: "2d 03:04", "1 h 2 m 3 s" and so on with `units` (after hours,
// after minutes, after seconds, under a minute); below a minute the seconds only when
// `show_seconds`, else the under-a-minute text alone.
std::string time_text(std::uint32_t secs, const std::array<std::string, 4>& units, bool show_seconds);

// [SECTION] Runs of long buffs

// One run of a long buff on one character.
struct Run {
    std::optional<std::uint64_t> since;  // Unix seconds it was seen starting; absent when it started unseen
    std::optional<std::uint32_t> uses;   // times applied within the run; absent when unknown
    std::uint64_t ends = 0;              // Unix seconds, rounded to the minute
    friend bool operator==(const Run&, const Run&) = default;
};

struct RunEntry {
    std::string host, hero;
    std::uint8_t type = 0;
    Run run;
    friend bool operator==(const RunEntry&, const RunEntry&) = default;
};

inline constexpr std::string_view RUNS_FILE = "buff-runs.txt";
// More runs than any player keeps within a week; past it the runs that end first go.
inline constexpr std::size_t MAX_RUNS = 4096;

// The lines of the runs file; `skipped` counts the lines that do not read as a run.
struct ParsedRuns {
    std::vector<RunEntry> list;
    std::size_t skipped = 0;
};
ParsedRuns parse_runs(std::string_view text);
std::string runs_text(const std::vector<RunEntry>& list);

// A host or hero name as it can stand in a field of the file (tabs and line ends become
// spaces), so an odd name never breaks the file's lines.
std::string field_text(std::string_view s);

// The end of a run with `secs` seconds left at `now_unix`, rounded to the nearest minute.
std::uint64_t run_end(std::uint64_t now_unix, std::uint64_t secs);

// Resource: every known run, and the host and time of the current entry into the world.
struct Runs {
    std::string host;
    std::vector<RunEntry> list;
    double login_at = 0;  // engine seconds on entering the world
    bool loaded = false;  // the file has been read in this process

    // What a report of a long buff with `secs` left changes (the file is then to be written):
    // `login` the report came within 20 s of entering, `was_on` the buff was already on.
    struct Seen {
        std::string_view hero;
        std::uint8_t type = 0;
        std::uint32_t secs = 0;
        std::uint64_t now_unix = 0;
        bool login = false, was_on = false;
    };
    bool seen(const Seen& s);
    // The first run of this host, hero and type; null when there is none.
    const Run* find(std::string_view hero, std::uint8_t type) const;
};

}  // namespace hud
