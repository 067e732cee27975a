// The hero's skill state (skills::Skills: the server's list, the known and greyed skills, the
// bar keys, the current skill, the aim of the next cast, cooldowns and the interface state
// the bar, the list and aiming share) and the skill classes (skills::how). Pure data and
// functions; the systems that write them are in cast.hpp and track.hpp.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/window/fwd.hpp"

namespace hud {
struct Display;
}
namespace pet {
struct Pets;
}

namespace skills {

struct SkillBook;

// [SECTION] Classes

// How a skill is aimed.
enum class How : std::uint8_t { Target, Buff, Own, AroundUs, AtSpot, Teleport, Ally, Nova };
// Where a cast goes, as logged.
enum class Goes : std::uint8_t { Foe, Friend, Me, Around, Spot, Charge, Land, Member };

std::string_view name_of(How h);
std::string_view name_of(Goes g);
Goes goes(How h);

// Whether a book kind ("TypeSkill") marks a support skill.
constexpr bool support_kind(std::uint8_t kind) { return kind == 1 || kind == 3; }
// The class of a skill; `support`: its book kind marks it a support skill.
How how_of(std::uint16_t skill, bool support);
// The class of a skill with the kinds `kinds` by skill number (null: no kinds known).
How how_with(std::uint16_t skill, const std::vector<std::uint8_t>* kinds);
// The class of a skill under the book's kinds (null: no book read).
How how(std::uint16_t skill, const SkillBook* book);

// [SECTION] Aims and grabs

// The object of a cast.
struct Aim {
    enum class Kind : std::uint8_t { Monster, Player, Me, Ground };
    Kind kind = Kind::Me;
    std::uint16_t id = 0;  // Monster, Player
    glm::ivec2 tile{0};    // Ground

    static Aim monster(std::uint16_t id) { return {Kind::Monster, id, {}}; }
    static Aim player(std::uint16_t id) { return {Kind::Player, id, {}}; }
    static Aim me() { return {Kind::Me, 0, {}}; }
    static Aim ground(glm::ivec2 t) { return {Kind::Ground, 0, t}; }
    // Same kind; the same id for Monster and Player, the same tile for Ground.
    friend bool operator==(const Aim& a, const Aim& b);
};
// Debug form: "Monster(257)", "Player(4)", "Me", "Ground([3, 4])".
std::string to_string(const Aim& a);

// What a pointer drag holds.
struct Grab {
    enum class Kind : std::uint8_t { Listed, Slot, Box };
    Kind kind = Kind::Box;
    std::uint16_t skill = 0;  // Listed
    std::uint64_t slot = 0;   // Slot
    friend bool operator==(const Grab&, const Grab&) = default;
};

// A cast refused for want of mana that may be retried.
struct Waiting {
    std::optional<std::uint16_t> current;  // the current skill when recorded
    Aim aim;
    float until = 0;  // app seconds
    std::uint16_t skill = 0;
    friend bool operator==(const Waiting&, const Waiting&) = default;
};

// A press or drag in progress on the bar or the list.
struct Gesture {
    Grab grab;
    std::uint64_t pointer = 0;  // the largest u64 for the mouse
    glm::vec2 start{0}, last{0};  // window pixels
    float pressed = 0;
    bool dragging = false;
};

// The aim handed over by the touch controls.
struct TouchAim {
    enum class Kind : std::uint8_t { None, Pick, Ground };
    Kind kind = Kind::None;
    std::uint16_t skill = 0;
    glm::vec2 start{0}, point{0};
    friend bool operator==(const TouchAim&, const TouchAim&) = default;
};

struct Rect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

using Bar = std::array<std::optional<std::uint16_t>, 10>;

// [SECTION] The resource

inline constexpr std::uint16_t FIRST_PET_COMMAND = 120, LAST_PET_COMMAND = 123;

// Resource: the hero's whole skill state. Times are app seconds.
struct Skills {
    std::vector<std::pair<std::uint8_t, std::uint16_t>> server_list;  // (position, skill) as sent
    std::vector<std::pair<std::uint8_t, std::uint16_t>> known;        // usable on this map
    std::vector<std::uint16_t> greyed;
    std::optional<float> teleport_at;  // the last Teleport request; cleared by the server's answer
    std::optional<float> main_due;
    std::optional<float> last_cast;
    Bar bar{};                         // entry i is key i + 1, entry 9 key "0"
    std::optional<Bar> saved_bar;      // as last sent or received; none until the server's came
    std::optional<std::tuple<Bar, std::optional<std::uint16_t>, std::uint64_t>> slide_view;
    std::optional<Waiting> waiting;
    std::optional<Gesture> gesture;
    std::optional<std::pair<std::uint32_t, Aim>> request;  // the cast aiming asked for
    std::unordered_map<std::uint16_t, float> cool_until;
    std::uint64_t page = 0;
    std::optional<std::pair<float, float>> ground;   // world point of a ground aim
    std::optional<std::pair<float, float>> aim_dir;  // a touch direction for the next cast
    std::optional<Rect> pane;
    std::optional<std::pair<std::uint16_t, float>> last_buff;
    TouchAim aim_state;
    std::optional<std::uint16_t> current;
    std::optional<std::uint16_t> main;
    std::optional<std::uint16_t> sent_main;
    std::optional<std::uint16_t> seen;
    std::optional<std::uint16_t> repeat;
    std::optional<Aim> aim;  // cleared after every cast attempt, map switch, death and respawn
    float slide_until = 0;
    float page_pos = 0;
    float safe_said = 0;
    std::optional<std::pair<std::uint8_t, std::optional<std::uint16_t>>> pet_order;
    std::optional<std::uint64_t> program;  // the touch cluster slot the list's next pick goes to
    bool list_open = false;
    bool nova = false;
    bool nova_sent = false;
    std::optional<std::array<std::uint8_t, 30>> raw_bar;
    bool commands = false;
    std::uint64_t scripted_turn = 0;  // VORN_SKILLS' rotation: the casts aimed so far

    std::vector<std::uint16_t> listed() const;
    bool usable(std::uint16_t skill) const;
    bool cooling(std::uint16_t skill, float now) const;
    // Puts the current skill on bar entry `slot` (0..9).
    void keep(std::uint64_t slot);
    // Touch cluster slot i (bar slot i + 5): the stored skill and 0 usable, 1 greyed, 2 empty.
    std::pair<std::uint16_t, std::uint8_t> cluster(std::uint64_t i) const;
    void set_cluster(std::uint64_t i, std::optional<std::uint16_t> skill);
    void swap_cluster(std::uint64_t i, std::uint64_t j);
    // Whether a window point lies where a dragged skill may be dropped.
    bool drag_area(const engine::window::Window& window, const hud::Display& display, float x, float y) const;
    // VORN_HOTKEYS over the bar, when set.
    void test_keys();
    void test_keys_from(std::optional<std::string_view> value);
    // The developer aim override (VORN_SKILL, VORN_SKILLS) at `target`, classed by `book`.
    void aim_at(std::uint16_t target, const SkillBook* book);

    bool is_known(std::uint16_t skill) const;
    bool is_greyed(std::uint16_t skill) const;
};

// A skill number of VORN_SKILL, VORN_SKILLS or VORN_HOTKEYS: an optional "+", digits only, at most 65535.
std::optional<std::uint16_t> parse_skill(std::string_view s);
// The debug form of the bar.
std::string bar_text(const Bar& bar);

// [SECTION] Picking skills

// A skill picked from a key or the list; pet commands 120..123 pick the raven's command.
void use_skill(Skills& skills, pet::Pets& pets, std::uint16_t skill);

using ClusterSlot = std::optional<std::pair<std::uint16_t, bool>>;  // skill, greyed
// The three touch cluster slots and the current pick as the touch pads show them.
std::pair<std::array<ClusterSlot, 3>, ClusterSlot> cluster_skills(const Skills& skills, bool command_picked,
                                                                  std::uint8_t command);

// Whether "Interface/KessaSkill37.OZT" and "Interface/KessaSkill29.OZT" can be read; once a process.
std::pair<bool, bool> kessa_card();

}  // namespace skills
