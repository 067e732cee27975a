// The tower event of Daredor: what this client last heard of it (daredor::Daredor, the entry
// machine's daredor::Info), the camera shots and the hero's fall (daredor::Direction), the
// dialog's buttons, and the pure rules the systems share: frame reading, the entry answers,
// the gear checks, the battle box flag, the tower's walk-map merge, Zodo's height, the shots
// and the fall's ticks. Depends on items and glm only.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "items/item.hpp"
#include "vocab/daredor/daredor.hpp"

namespace daredor {

// [SECTION] Values

// The entry machine's state information (sub-code 0).
struct Info {
    std::uint8_t state = 0;
    std::uint8_t detail = 0;
    bool enter = false;       // entry allowed
    std::uint8_t users = 0;   // players inside
    std::uint32_t remain = 0; // the server's remaining-time figure
    friend constexpr bool operator==(const Info&, const Info&) = default;
};
// Debug form: "Info { state: 2, detail: 1, enter: true, users: 3, remain: 60 }".
std::string debug(const Info& i);

inline constexpr std::uint8_t RESULT_FAILURE = 0, RESULT_SUCCESS = 1, RESULT_NONE = 2;
inline constexpr std::uint8_t TURN_WAITING = 0, TURN_ASKED = 1, TURN_IDLE = 2;

// Resource: the event as this client last heard it.
struct Daredor {
    std::uint32_t remain = 0;           // seconds of the battle time limit
    float remain_at = 0;                // app seconds when `remain` arrived
    std::uint8_t result = RESULT_NONE;  // 0 failure, 1 success, 2 none
    float result_at = 0;
    std::optional<Info> info;           // present while the entry dialog is shown
    float info_at = 0;                  // app seconds when `info` arrived or was last asked for
    std::uint8_t state = 0, detail = 0; // from the last state report
    std::uint8_t monsters = 0, players = 0;
    std::uint8_t turn = TURN_IDLE;      // 0 turning, waiting to ask; 1 entry asked; 2 idle
    bool info_box = false;              // the battle box is shown
    bool tower_open = false;            // state 4, detail 1 or 2
    bool tower_applied = false;         // the tower_open whose walk map was last applied
};

enum class Shot : std::uint8_t { Notify = 0, ZodoEnd = 1, Nightmare = 2, Victory = 3 };
std::string_view name_of(Shot s);

// The hero's fall into Zodo's room.
struct Fall {
    float speed = 0;  // units per tick
    float drop = 0;   // units below the start
    float pitch = 0;  // degrees
    glm::vec3 start_at{0.0f};
    glm::quat start_rotation{1, 0, 0, 0};
};

// Resource: the camera shots and the fall.
struct Direction {
    std::optional<Fall> fall;
    glm::vec2 target{0.0f};
    float target_z = 0;
    std::optional<Shot> shot;
    float shot_speed = 0;
    glm::vec3 cam{0.0f};
    float timer = 0;       // seconds at the spot
    float fall_clock = 0;  // part of a 25 Hz tick carried between frames
    std::optional<std::pair<std::uint8_t, std::uint8_t>> seen;
};

// Component of the entry dialog's buttons.
enum class Btn : std::uint8_t { Refresh = 0, Enter = 1, Close = 2 };
std::string_view name_of(Btn b);

// Window ids.
inline constexpr std::string_view DIALOG = "daredor", INFO_BOX = "daredor_info", RESULT = "daredor_result";
// The entry machine: its actor kind and its NPC name.
inline constexpr std::uint16_t MACHINE_KIND = 367;
inline constexpr std::string_view MACHINE_NAME = "Gateway Machine";

// [SECTION] The server's frames, read (frames.cpp)

// One of the tower event's frames as the server sent it, read; daredor::packets applies it.
struct FrameKinds {
    // C1 D1 01: the entry was refused with this answer code.
    struct Refused {
        std::uint8_t code = 0;
        friend bool operator==(const Refused&, const Refused&) = default;
    };
    // C1 D1 02 (the current state) and 03 (a change to it).
    struct Report {
        bool change = false;
        std::uint8_t state = 0, detail = 0;
        friend bool operator==(const Report&, const Report&) = default;
    };
    // C1 D1 04: the battle's result code (1 success).
    struct Battle {
        std::uint8_t code = 0;
        friend bool operator==(const Battle&, const Battle&) = default;
    };
    // C1 D1 05: the battle's time limit, in whole seconds.
    struct Limit {
        std::uint32_t seconds = 0;
        friend bool operator==(const Limit&, const Limit&) = default;
    };
    // C1 D1 06: Zodo's wide attack, a storm or a rain of stones.
    struct Wide {
        bool storm = false;
        friend bool operator==(const Wide&, const Wide&) = default;
    };
    // C1 D1 07: who is left in the battle.
    struct Count {
        std::uint8_t monsters = 0, players = 0;
        friend bool operator==(const Count&, const Count&) = default;
    };
    // C1 46: the walk attributes changed, so an open tower's are applied again.
    struct Walk {
        friend bool operator==(const Walk&, const Walk&) = default;
    };
};
// C1 D1 00 is the entry machine's daredor::Info.
struct Frame : FrameKinds,
               std::variant<Info, FrameKinds::Refused, FrameKinds::Report, FrameKinds::Battle, FrameKinds::Limit,
                            FrameKinds::Wide, FrameKinds::Count, FrameKinds::Walk> {
    using variant::variant;
};
// One of the server's frames read; none for a frame of no concern to the tower event, and for
// a D1 frame too short for its sub-code (logged).
std::optional<Frame> read_frame(std::span<const std::uint8_t> f);

// [SECTION] Rules

// The numbered text of an entry answer code.
std::uint32_t answer_text(std::uint8_t code);
// Whether a state change to (state, detail) shows the battle box.
bool info_box_for(std::uint8_t state, std::uint8_t detail);
// The tower of refinement is open.
constexpr bool tower_open_for(std::uint8_t state, std::uint8_t detail) { return state == 4 && (detail == 1 || detail == 2); }

// The first failing gear check's refusal text, none when the hero may enter. `worn` is the
// inventory by slot (7 wings, 8 pet or mount, 10 and 11 rings).
std::optional<std::uint32_t> gear_refusal(const std::map<std::uint8_t, items::Item>& worn);

// Merges the open tower's walk attributes into the live plane: tiles blocked in `closed` and
// walkable in `open` are freed (bit 0 kept), the other blocked ones gain the closed bits but
// bit 0; `kept` takes the open bytes. Returns the tiles freed; `changed` is set when `kept`
// changed. Only the indexes all four planes hold are touched.
std::size_t merge_tower(std::vector<std::uint8_t>& live, std::vector<std::uint8_t>& kept, std::span<const std::uint8_t> closed,
                        std::span<const std::uint8_t> open, bool& changed);

// Zodo's body heights.
inline constexpr float ZODO_SHOWN = -749.5f, ZODO_SUNK = -2749.5f, ZODO_SUNK_AT = -2748.5f;
// Zodo's height after a frame of `dt` seconds in (state, detail), from `z`.
float zodo_z(std::uint8_t state, std::uint8_t detail, float z, float dt);

// One camera shot of the table.
struct ShotSpot {
    std::uint8_t state, detail;
    Shot shot;
    std::uint8_t tile_x, tile_y;
    float speed;
};
std::optional<ShotSpot> shot_for(std::uint8_t state, std::uint8_t detail);

inline constexpr float NOTIFY_SHAKE_SECS = 6.1538467f, NOTIFY_SECS = 9.1538467f, SHOT_SECS = 6.0f;

// Whether a running fall goes on in (state, detail) on `map`.
bool fall_goes_on(std::uint16_t map, std::uint8_t state, std::uint8_t detail);
// Runs the whole 25 Hz ticks of `dt` seconds on the fall (`clock` carries the rest).
void fall_ticks(Fall& fall, float& clock, float dt);

// [SECTION] Dialog texts

// The entry dialog's description and lines for the information, before wrapping.
struct DialogTexts {
    std::string description;
    std::vector<std::string> lines;
};
DialogTexts dialog_texts(const Info& info);

// The battle box's minutes and seconds for a limit of `remain` seconds set at `remain_at`.
std::pair<std::int64_t, std::int64_t> time_left(std::uint32_t remain, float remain_at, float now);

}  // namespace daredor
