// The problem report the player sends from the report window: its state resource (Report,
// Taken, Pos), the delivery outcomes, the pure parts of the text snapshot, the report folder and
// texts, the screenshot's JPEG ladder. Systems: window.hpp; gathering the snapshot: snap.hpp.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>

namespace actors {
struct Actor;
}
namespace items {
struct Item;
}

namespace bugreport {

// [SECTION] Report state

// One titled section of the snapshot.
struct Section {
    std::string title;
    std::vector<std::string> lines;
    friend bool operator==(const Section&, const Section&) = default;
};
inline constexpr std::size_t SECTIONS = 15;

struct Snapshot {
    std::string hero;                 // the hero's name, maybe empty
    std::vector<Section> sections;    // always SECTIONS
    std::vector<std::string> summary; // always 3
    std::uint64_t at = 0;             // Unix seconds
};

// A finished report: its snapshot and screenshot.
struct Taken {
    std::string hero;
    std::vector<Section> sections;
    std::vector<std::uint8_t> jpeg;  // empty when every encoding failed
    std::vector<std::uint8_t> rgb;   // full size, 8 bits a channel, top row first
    std::uint32_t width = 0, height = 0;
    std::uint64_t at = 0;  // Unix seconds of the snapshot
};

// The shot step.
struct Countdown {
    float left = 0;  // seconds
};
struct Frames {
    std::uint8_t left = 0;
};
struct Waiting {
    float waited = 0;  // seconds
};
struct Idle {};
using Step = std::variant<Countdown, Frames, Waiting, Idle>;

// Resource: the report window's state. Default: the empty state.
struct Report {
    std::vector<std::string> summary;
    std::optional<Snapshot> pending;  // taken the frame the capture was asked for
    std::optional<Taken> taken;
    Step step = Idle{};
    bool opening = false;
    std::uint8_t frames_before_opening = 0;
    bool open = false;       // stays true while the window steps aside for a shot
    bool send_asked = false;
    bool snapshot_now = false;

    bool idle() const { return std::holds_alternative<Idle>(step); }
};

// Resource: the window's last top-left corner on the virtual screen; kept for the run.
struct Pos {
    std::optional<glm::vec2> at;
};

// How a delivery ended, one byte a report.
inline constexpr std::uint8_t LOST = 0, KEPT = 1, SENT = 2;

// The delivery threads' outcomes, emptied by the window's tell.
struct Outcomes {
    std::mutex lock;
    std::vector<std::uint8_t> codes;
    void add(std::uint8_t code);
    std::vector<std::uint8_t> take();
};
inline Outcomes OUTCOMES;

// [SECTION] Snapshot parts (pure)

// "YYYY-MM-DD HH:MM:SS UTC" is utc_date (bugreport.hpp).
// "HH:MM:SS" of the Unix seconds (UTC).
std::string clock_text(std::uint64_t unix_secs);
// "{} s", "{} min" or "{} h {:02} min" of now - t (0 when t lies after now).
std::string age_text(std::uint64_t now, std::uint64_t t);
// "<date> (<age> before the report)".
std::string session_time(std::uint64_t now, std::uint64_t t);
// 0-7 from the turn about the Z axis (radians) of a Z-Y-X decomposition.
std::uint8_t facing_of(float z_turn);
// "right hand" .. "ring 2", "bag N", "store N".
std::string slot_name(std::uint8_t slot);
// "<slot>: <title> (<group>/<index>, ... , dur N)".
std::string item_line(std::uint8_t slot, const items::Item& item);
// "<kind word> <name> (id N[, type K]) at X,Y[, dead]".
std::string actor_line(const actors::Actor& actor);
// The actors within 10 tiles (Chebyshev) of `from`, nearest first, then by server id.
std::vector<const actors::Actor*> nearby(std::vector<const actors::Actor*> all, std::int32_t from_x,
                                         std::int32_t from_y);
// A locale text cut before "." or "@", "_" turned to "-".
std::string locale_of(std::string_view value);
// The zone below "zoneinfo/" in a link target; empty when there is none.
std::string zone_of(std::string_view link);
// The locale and time zone of the system (the census shares it).
std::pair<std::string, std::string> place();
// The peak resident size in bytes; none when the query fails.
std::optional<std::uint64_t> peak_bytes();
// The session lines of the record (`rtt`: median, p95, stalls when known).
struct Sess;
std::vector<std::string> session_lines(std::uint64_t now, const Sess& s,
                                       std::optional<std::array<std::uint32_t, 3>> rtt);

// [SECTION] Opening

// The window's rectangle corner: the stored position or (225, 20), kept within 0-450, 0-29.
glm::vec2 window_at(std::optional<glm::vec2> stored);
// The chat line is the word "/bug" (blanks around it, any case).
bool is_bug_word(std::string_view said);
inline constexpr float WIDTH = 190, HEIGHT = 400;
inline constexpr std::size_t TEXT_MOST = 2000;

// [SECTION] Screenshot

struct Attempt {
    std::uint32_t width;  // the width limit, pixels
    int quality;
};
inline constexpr std::array<Attempt, 5> ATTEMPTS = {{{960, 75}, {960, 60}, {960, 45}, {720, 45}, {640, 40}}};
static_assert(ATTEMPTS.size() == 5);
inline constexpr std::size_t JPEG_MOST = 307'200;
inline constexpr float SHOT_WAIT = 6.0f;  // seconds to wait for a picture

// The size of an attempt's picture: the width limited (never enlarged), the height in step.
std::pair<std::uint32_t, std::uint32_t> attempt_size(std::uint32_t width, std::uint32_t height, std::uint32_t limit);
// RGBA8 to RGB8; an error when the byte count does not fit the size.
std::optional<std::vector<std::uint8_t>> to_rgb(std::uint32_t width, std::uint32_t height,
                                                const std::vector<std::uint8_t>& rgba);
struct Jpeg {
    std::vector<std::uint8_t> bytes;
    std::uint32_t width = 0;
};
// The ladder: the first encoding within JPEG_MOST, else the last that succeeded.
Jpeg encode_ladder(std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& rgb);

// [SECTION] Delivery

// VORN_REPORTS as given, else the user folder's "reports".
std::filesystem::path reports_dir();
// The user folder's "reports-local", when the first cannot be made.
std::filesystem::path reports_fallback();
// "2026-03-05_14-07-09-Mr__Kim".
std::string folder_name(std::uint64_t at, std::string_view hero);
// report.md.
std::string report_text(std::uint64_t at, std::string_view description, const std::vector<Section>& sections);
// The POST body: the report text, the machine line, the log and the screenshot part.
std::string post_body(std::string_view report, std::string_view machine, const std::vector<std::string>& log,
                      const std::vector<std::uint8_t>& jpeg);
std::string base64(const std::vector<std::uint8_t>& bytes);
// A report's folder keeps its body as UNSENT until the front takes it.
inline constexpr std::string_view UNSENT = "unsent.txt";
inline constexpr std::string_view REPORT_HEAD = "# Problem report, ";
// A folder name this client makes: the time text, "-", then letters, digits and "_".
bool own_folder(std::string_view name);
// A queued body this client wrote: it opens with REPORT_HEAD and is UTF-8 throughout.
bool queued_report(std::string_view body);
// The unsent files to send again at a start: the newest `most` by folder name, newest first.
std::vector<std::filesystem::path> unsent_files(const std::filesystem::path& base, std::size_t most);
// Posts the files in order until one fails other than with 413 (blocking).
void resend(const std::vector<std::filesystem::path>& files);
// The outcome of one delivery of a report body (blocking); removes "unsent.txt" when it went
// or was too large.
std::uint8_t deliver_report(const std::string& body, const std::optional<std::filesystem::path>& folder, bool kept);

}  // namespace bugreport
