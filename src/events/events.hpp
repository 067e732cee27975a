// The event maps as the server reports them: events::Events (countdowns, castle states, results,
// the Dizizi gate names, the entry pane's NPC, the Zeruz Ozedar floor and the invasion sky),
// its value types, the module's components, the map groups and the pure helpers the frames and
// windows share (results, text filling, level brackets). Depends on net, worlds and the engine.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "worlds/worlds.hpp"

namespace events {

using Bytes = std::vector<std::uint8_t>;

// [SECTION] Map groups

// The maps on which an event match is played: Vadur Uvuror, Zuzid Ezazod, Zeruz Ozedar. Map 10
// lies between the numbers and is not one of them.
constexpr bool is_match_map(std::uint16_t map) {
    return worlds::is_vadur_uvuror_map(map) || worlds::is_zuzid_map(map) || worlds::is_event_map(map);
}
// Zuzid Ezazod or Zeruz Ozedar: the maps with a castle timer.
constexpr bool is_castle_map(std::uint16_t map) { return worlds::is_zuzid_map(map) || worlds::is_event_map(map); }

// [SECTION] Values

// A Dizizi gate name the server announced, waiting for its gate actor.
struct GateNote {
    std::string text;        // already filled
    float noted = 0;         // elapsed seconds when it came
    std::uint16_t id = 0;    // gate object id, top bit cleared
    bool fresh = false;      // the top bit was set: the gate rises
    friend bool operator==(const GateNote&, const GateNote&) = default;
};

// The last Zuzid Ezazod / Zeruz Ozedar state frame.
struct CastleState {
    std::uint16_t seconds = 0;  // left on the castle timer
    std::uint16_t target = 0;   // 0xFFFF: none
    std::uint16_t count = 0;
    std::uint8_t state = 0;
    friend constexpr bool operator==(const CastleState&, const CastleState&) = default;
};

inline constexpr std::uint16_t NO_TARGET = 0xFFFF;

// One row of a Vadur Uvuror ranking.
struct Row {
    std::string name;
    std::uint32_t score = 0, exp = 0, zen = 0;
    friend bool operator==(const Row&, const Row&) = default;
};

struct Castle {
    bool cc = false;  // from a Zeruz Ozedar map
    bool won = false;
    std::int32_t score = 0;
    std::uint32_t exp = 0, zen = 0;
    friend constexpr bool operator==(const Castle&, const Castle&) = default;
};
struct Chaos {
    bool won = false;
    std::uint32_t exp = 0, kills = 0, pk = 0;
    friend constexpr bool operator==(const Chaos&, const Chaos&) = default;
};
struct Square {
    std::vector<Row> rows;
    std::uint8_t my = 0;  // the hero's rank, 1-based; 0 or past the rows: not ranked
    friend bool operator==(const Square&, const Square&) = default;
};

// A match result as the result pane shows it.
using Outcome = std::variant<Castle, Chaos, Square>;

// The debug text of a result, with the variant and field names ("Castle { cc: true, ... }").
std::string debug(const Outcome& o);

// [SECTION] The resource

// Resource: everything the server said about the event maps. Reset on leaving the game; a map
// switch keeps only gate_notes, result, pending, match_map and server_map.
struct Events {
    std::vector<GateNote> gate_notes;                           // not yet given to a gate actor
    std::optional<Outcome> result;                              // shown in "ev_result"
    std::optional<Outcome> pending;                             // waits until no message box is open
    std::optional<std::pair<std::uint8_t, float>> countdown;    // (state, elapsed seconds when it came)
    std::optional<std::uint16_t> match_map;                     // the hero's map when it is a match map
    std::optional<std::uint16_t> server_map;                    // the last map the server named for the hero
    float fall_until = 0;                                       // the camera shakes until then (elapsed s)
    std::optional<CastleState> castle;
    std::optional<std::pair<std::uint16_t, std::uint8_t>> carrier;  // (object id, weapon kind 1-3)
    std::optional<std::uint8_t> entry;                          // "ev_enter" is open for this NPC kind (4, 6)
    std::optional<std::pair<std::uint8_t, std::uint8_t>> chaos_ticket;  // (slot, level) of the ticket used
    bool died_in_chaos = false;                                 // the hero died in this Zeruz Ozedar match
    std::uint8_t fallen = 0;                                    // floor stages down: bits 0-2
    std::uint8_t sky = 0;                                       // invasion-sky events on; bit 3 golden

    // What a map switch keeps.
    Events after_map_switch() const;
    friend bool operator==(const Events&, const Events&) = default;
};

// [SECTION] Components

struct EnterButton {
    std::uint8_t index = 0;  // level bracket, 0-based
};
struct Sink {
    float elapsed = 0;  // seconds since the piece started to sink
};
struct Flyer {
    std::uint32_t dragon = 0;  // bit 0
    float phase = 0;
    std::array<float, 3> velocity{};  // per second
    float life = 0;                   // seconds
};
struct Slung {};
struct GateUp {};

// [SECTION] Window and pane ids

inline constexpr std::string_view COUNT = "ev_count";
inline constexpr std::string_view TIMER = "ev_timer";
inline constexpr std::string_view RESULT = "ev_result";
inline constexpr std::string_view ENTER = "ev_enter";

// The NPC window kinds of the entry NPCs.
inline constexpr std::uint8_t ENTRY_VADUR = 4, ENTRY_ZUZID = 6;

// [SECTION] Frames

// The head code of a frame: byte 2 of C1/C3, byte 3 of C2/C4; none for other heads or too
// short a frame.
std::optional<std::uint8_t> head_code(std::span<const std::uint8_t> f);
// Byte `at`, 0 past the end.
constexpr std::uint8_t at(std::span<const std::uint8_t> f, std::size_t i) { return i < f.size() ? f[i] : 0; }
std::uint16_t le16(std::span<const std::uint8_t> f, std::size_t i);
std::uint32_t le32(std::span<const std::uint8_t> f, std::size_t i);

// The result a C1 93 frame gives on `event_map`; none when it gives none.
std::optional<Outcome> outcome(std::span<const std::uint8_t> f, std::uint16_t event_map);

// A walk-cell rectangle: x, y, width, height.
struct CellRect {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
};
// The Zeruz Ozedar floor stages 1 to 3, four rectangles each.
inline constexpr std::array<std::array<CellRect, 4>, 3> FLOOR_STAGES = {{
    {{{23, 75, 22, 2}, {43, 77, 2, 32}, {23, 107, 20, 2}, {23, 77, 2, 30}}},  // 1 (state 8)
    {{{25, 77, 18, 2}, {41, 79, 2, 28}, {25, 105, 16, 2}, {25, 79, 2, 26}}},  // 2 (state 9)
    {{{27, 79, 14, 2}, {39, 81, 2, 24}, {27, 103, 12, 2}, {27, 81, 2, 22}}},  // 3 (state 10)
}};
static_assert(FLOOR_STAGES.size() == 3, "three floor stages");
// The floor ring (0-2) of a map-object type; none for other types.
std::optional<std::uint8_t> ring_of(std::int32_t type);

// [SECTION] The server's frames, read (frames.cpp)

// What an opening-time answer shows: a box's text, or the Zeruz Ozedar question's.
struct OpenTime {
    std::string text;
    bool question = false;  // the yes/no question of asker ZERUZ_ASK (below)
    friend bool operator==(const OpenTime&, const OpenTime&) = default;
};

// The invasion skies a frame may name: events 0 to 7, one bit each of Events::sky.
inline constexpr std::uint8_t SKY_EVENTS = 8;

// One event-map frame as the server sent it, read into what it says; events::packets applies it.
struct FrameKinds {
    // C1 0B: an invasion's sky on or off; an `event` past SKY_EVENTS changes nothing.
    struct Sky {
        bool on = false;
        std::uint8_t event = 0;
        friend bool operator==(const Sky&, const Sky&) = default;
    };
    // C1 46 00: walk attributes `bits` set or cleared over the rectangles the frame holds
    // (x1, y1, x2, y2); `named` is the count the frame gives, which may be more.
    struct Tiles {
        std::uint8_t bits = 0;
        bool set = false;
        std::size_t named = 0;
        std::vector<std::array<std::uint8_t, 4>> rects;
        friend bool operator==(const Tiles&, const Tiles&) = default;
    };
    // C1 92: a countdown of state `state` starts.
    struct Countdown {
        std::uint8_t state = 0;
        friend bool operator==(const Countdown&, const Countdown&) = default;
    };
    // C1 93: a match's result.
    struct Result {
        Outcome outcome;
        friend bool operator==(const Result&, const Result&) = default;
    };
    // C1 9B on a castle map: the castle's state (2 and 7 end the timer, 8 to 10 fell the floor's
    // stages) and, on Zuzid Ezazod, who carries the Archangel's weapon.
    struct Castle {
        CastleState state;
        std::optional<std::pair<std::uint16_t, std::uint8_t>> carrier;  // (object id, weapon kind 1-3)
        friend bool operator==(const Castle&, const Castle&) = default;
    };
    // C2/C4 1F: a Dizizi gate of kind 1 to 7 rises or stands, with its owner's name.
    struct Gate {
        std::uint16_t kind = 0;
        std::string owner;
        std::uint16_t id = 0;  // top bit cleared
        bool fresh = false;    // the top bit was set: it rises now
        friend bool operator==(const Gate&, const Gate&) = default;
    };
    // C1 90, 9A and AF 01: an entry request's answer, for event 0, 1 or 2 (see entry_box).
    struct Entry {
        std::uint8_t code = 0;
        std::size_t event = 0;
        std::uint8_t result = 0;
        friend bool operator==(const Entry&, const Entry&) = default;
    };
    // C1 91: an opening-time answer; `shown` none when it shows nothing.
    struct Opening {
        std::uint8_t event = 0, hour = 0, minute = 0;
        std::optional<OpenTime> shown;
        friend bool operator==(const Opening&, const Opening&) = default;
    };
    // C1 F3 40 01: the Archangel's message `message`.
    struct Archangel {
        std::uint8_t message = 0;
        friend bool operator==(const Archangel&, const Archangel&) = default;
    };
};
struct Frame : FrameKinds,
               std::variant<FrameKinds::Sky, FrameKinds::Tiles, FrameKinds::Countdown, FrameKinds::Result, FrameKinds::Castle,
                            FrameKinds::Gate, FrameKinds::Entry, FrameKinds::Opening, FrameKinds::Archangel> {
    using variant::variant;
};
// One of the server's frames read on `event_map` (the map the frames are tested against);
// none for a frame that is no event frame or says nothing there (logged when it is cut short).
std::optional<Frame> read_frame(std::span<const std::uint8_t> f, std::uint16_t event_map);

// [SECTION] Message boxes

// How an entry answer's text is filled: n is the event's name (gt 39, 56 or 57).
enum class Fill : std::uint8_t { None, Name, NameTen, NameHundred, Six };
struct BoxText {
    std::uint32_t id = 0;  // 0: no box
    Fill fill = Fill::None;
};
// The entry answers' boxes by result 1 to 8: Vadur Uvuror (C1 90), Zuzid Ezazod (C1 9A), Zeruz
// Ozedar (C1 AF 01).
inline constexpr std::array<std::array<BoxText, 3>, 8> ENTRY_BOXES = {{
    {{{677}, {854}, {854}}},                                                         // 1
    {{{678}, {852, Fill::Name}, {852, Fill::Name}}},                                 // 2
    {{{686}, {686}, {686}}},                                                         // 3
    {{{687}, {687}, {687}}},                                                         // 4
    {{{679}, {853, Fill::NameTen}, {853, Fill::NameHundred}}},                       // 5
    {{{2043, Fill::Name}, {867, Fill::Six}, {867, Fill::Six}}},                      // 6
    {{{}, {2043, Fill::Name}, {423}}},                                               // 7
    {{{}, {}, {2043, Fill::Name}}},                                                  // 8
}};
static_assert(ENTRY_BOXES.size() == 8, "results 1 to 8");

// The asker of the Zeruz Ozedar question.
inline constexpr std::string_view ZERUZ_ASK = "zeruz ozedar";

// The text of an entry answer's box for event 0 (Vadur Uvuror), 1 (Zuzid Ezazod) or 2 (Zeruz
// Ozedar) and result r; none for results outside the table.
std::optional<std::string> entry_box(std::size_t event, std::uint8_t r);
// What an opening-time answer (C1 91) shows (OpenTime, above): a box, the Zeruz Ozedar
// question, or nothing.
std::optional<OpenTime> open_time(std::span<const std::uint8_t> f);
// The Archangel's message v.
std::string archangel(std::uint8_t v);

// [SECTION] Requests

// The entry request of a pane's level button: C1 05 90 button FF (Vadur Uvuror) or C1 05 9A
// button+1 FF (Zuzid Ezazod); none for other NPC kinds.
std::optional<Bytes> entry_request(std::uint8_t entry, std::uint8_t button);
// VORN_ENTER's value: "K:L", each a decimal byte with an optional "+"; none when invalid.
std::optional<std::pair<std::uint8_t, std::uint8_t>> parse_enter(std::string_view v);
// The opening-time question of a ticket (group, index) of level L: (kind, level); none for
// other items. The Zeruz Ozedar ticket is (13, 29).
std::optional<std::pair<std::uint8_t, std::uint8_t>> ticket_question(std::uint8_t group, std::uint16_t index, std::uint8_t level);

// [SECTION] Texts and brackets

// printf-style filling: each "%" + digits/"-"/"."/"l" + one letter takes the next value; "%%"
// gives "%"; placeholders past the values vanish; one cut short by the end still takes a value.
std::string fill(std::string_view templ, std::span<const std::string> values);
// Greedy word packing into lines of at most `most` bytes (a longer word stands alone).
std::vector<std::string> pack_words(std::string_view text, std::size_t most);

struct Bracket {
    std::uint16_t min = 0, max = 0;
};
// The level brackets of an entry pane: 6 for Vadur Uvuror, 7 for Zuzid Ezazod; the second row
// for classes 4 and 5.
std::span<const Bracket> brackets(std::uint8_t entry, std::uint32_t class_);
// The first bracket that holds the level, 0 when none does.
std::size_t bracket_of(std::span<const Bracket> list, std::uint16_t level);

// The castle timer's time text: two-digit minutes ":" two-digit seconds.
std::string clock_text(std::uint16_t seconds);

}  // namespace events
