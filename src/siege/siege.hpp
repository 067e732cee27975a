// The siege NPC windows' shared state (siege::Siege), the buttons' actions (siege::Ctl), the
// server's answers to them (siege::In, read by siege::decode) and the requests they send
// (siege::request). Pure data and functions; the systems are in systems.hpp.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace siege {

using Bytes = std::vector<std::uint8_t>;

// [SECTION] Windows

inline constexpr std::string_view SENIOR = "siege_senior";
inline constexpr std::string_view GUARD = "siege_guard";
inline constexpr std::string_view TRIALS = "siege_trials";
inline constexpr std::array<std::string_view, 3> WINDOWS = {GUARD, SENIOR, TRIALS};
inline constexpr std::string_view ASKER = "siege";  // asker id of the windows' message boxes
inline constexpr std::uint8_t SENIOR_KIND = 12, GUARD_KIND = 13;  // NPC window kinds of the talk
inline constexpr std::uint32_t GATE = 277, STATUE = 283;           // monster kinds of the lists
inline constexpr std::size_t MAX_LIST = 200;                       // records read from one list answer

// [SECTION] Records

// One gate or statue as the server lists it.
struct Npc {
    std::uint32_t number = 0;  // GATE or STATUE
    std::uint32_t index = 0;   // the server's object index
    std::uint32_t def = 0;     // defence level
    std::uint32_t regen = 0;   // recovery level
    std::uint32_t max = 0;     // maximum life
    std::uint32_t hp = 0;      // current life
    bool alive = false;
    friend bool operator==(const Npc&, const Npc&) = default;
};

// A date of the siege calendar: year, month, day, hour, minute.
using Date = std::array<std::uint16_t, 5>;

// The castle's state as the Guardsman reports it.
struct Status {
    std::uint8_t state = 0;  // the siege period; 1 to 9 have texts of their own
    Date start{}, end{}, siege{};
    std::string owner{};     // the guild holding the castle (may be empty)
    std::string master{};    // its master (may be empty)
    std::uint32_t left = 0;  // seconds left when the answer was sent
    friend bool operator==(const Status&, const Status&) = default;
};

struct RegisteredGuild {
    std::string name;
    std::uint32_t marks = 0;
    bool flag = false;
    friend bool operator==(const RegisteredGuild&, const RegisteredGuild&) = default;
};

struct SiegeGuild {
    std::uint8_t side = 0;
    bool flag = false;
    std::string name;
    std::uint32_t number = 0;  // only logged
    friend bool operator==(const SiegeGuild&, const SiegeGuild&) = default;
};

// One decoded answer.
struct In {
    struct Register { std::uint8_t result = 0; };
    struct GiveUp { std::uint8_t result = 0; };
    struct Registration { std::uint8_t result = 0; std::uint32_t marks = 0; bool giving_up = false; };
    struct Mark { std::uint8_t result = 0; std::uint32_t marks = 0; };
    struct Buy { std::uint8_t result = 0; std::uint32_t number = 0, index = 0; };
    struct Repair { std::uint8_t result = 0; std::uint32_t number = 0, index = 0, third = 0, fourth = 0; };
    struct Upgrade { std::uint8_t result = 0; std::uint32_t number = 0, index = 0, third = 0, fourth = 0; };
    struct Taxes { std::uint8_t result = 0, first = 0, second = 0; std::uint64_t money = 0; };
    struct TaxChange { std::uint8_t result = 0, kind = 0; std::uint32_t value = 0; };
    struct Withdraw { std::uint8_t result = 0; std::uint64_t money = 0; };
    struct HuntPublic { std::uint8_t result = 0; bool open = false; };
    struct Npcs { std::uint8_t result = 0; std::vector<Npc> list; };
    struct Registered { std::vector<RegisteredGuild> list; };
    struct Sides { std::uint8_t result = 0; std::vector<SiegeGuild> list; };
    struct Hunt { std::uint8_t role = 0; bool open = false; std::uint32_t price = 0, max = 0, unit = 0; };
    struct HuntEnter { std::uint8_t result = 0; };
    struct Status { std::uint8_t result = 0; siege::Status status; };
    // B2 1A: the store tax the server announces; applied at once, never stored as a record.
    struct StoreTax { std::uint8_t kind = 0, rate = 0; };

    std::variant<Register, GiveUp, Registration, Mark, Buy, Repair, Upgrade, Taxes, TaxChange, Withdraw, HuntPublic, Npcs,
                 Registered, Sides, Hunt, HuntEnter, Status, StoreTax>
        what;
};

// The record of one whole frame (header byte first); none when the frame is not one of the
// windows' answers or is shorter than its layout.
std::optional<In> decode(std::span<const std::uint8_t> frame);
// "Variant { field: value, ... }", texts in their escaped debug form.
std::string describe(const In& in);

// [SECTION] State

struct Taxes {
    std::uint8_t first = 0, second = 0;
    std::uint64_t money = 0;
    friend bool operator==(const Taxes&, const Taxes&) = default;
};
struct Registration {
    std::uint32_t marks = 0;
    bool signed_up = false;
    friend bool operator==(const Registration&, const Registration&) = default;
};
struct Hunt {
    std::uint32_t price = 0, max = 0, unit = 0;
    std::uint32_t fee = 0;  // the fee being edited
    std::uint8_t role = 0;
    bool open = false;
    friend bool operator==(const Hunt&, const Hunt&) = default;
};
struct Sides {
    std::uint8_t result = 0;
    std::vector<SiegeGuild> list;
    friend bool operator==(const Sides&, const Sides&) = default;
};

// Resource: what the three windows know. Every field starts empty, none, zero or false and
// goes back to that on leaving the game.
struct Siege {
    std::optional<Taxes> taxes;
    std::vector<RegisteredGuild> registered;
    std::vector<Npc> gates;
    std::vector<Npc> statues;
    std::optional<Status> status;
    std::optional<Sides> sides;
    std::optional<Registration> registration;
    std::size_t gate_pick = 0;    // the gate selected on the Senior's map
    std::size_t statue_pick = 0;  // the statue selected
    std::optional<Hunt> hunt;     // the Vido ve Zuzeze record
    float status_at = 0;          // elapsed seconds when `status` arrived
    std::array<std::uint8_t, 2> rate_edits{};  // the tax rates as being edited
    bool asking = false;          // the Guardsman waits for the status answer
    std::uint8_t guard_tab = 0;   // 0, 1 or 2
    std::uint8_t senior_tab = 0;  // 0 gates, 1 statues, 2 taxes
    std::optional<std::uint32_t> withdraw_asked;  // the amount the open withdraw question names
    friend bool operator==(const Siege&, const Siege&) = default;
};

// Component: what a clickable node of the three windows stands for.
struct Ctl {
    struct GuardTab { std::uint8_t tab = 0; };
    struct SeniorTab { std::uint8_t tab = 0; };
    struct Announce {};
    struct RegisterMark {};
    struct GiveUp {};
    struct Gate { std::size_t index = 0; };
    struct Statue { std::size_t index = 0; };
    struct Buy {};
    struct Repair {};
    struct Improve { std::uint8_t kind = 0; };  // 1 defence, 2 recovery, 3 life
    struct Tax { std::uint8_t which = 0; std::int8_t step = 0; };
    struct ApplyTax {};
    struct Withdraw {};
    struct Enter {};
    struct Public {};
    struct Fee { std::int8_t step = 0; };
    struct SetFee {};
    std::variant<GuardTab, SeniorTab, Announce, RegisterMark, GiveUp, Gate, Statue, Buy, Repair, Improve, Tax, ApplyTax,
                 Withdraw, Enter, Public, Fee, SetFee>
        what;
};
// "Variant" or "Variant(payload)", as a press is logged.
std::string describe(const Ctl& ctl);

// [SECTION] Requests

// A request: the label it is logged with and its bytes.
struct Request {
    std::string_view label;
    Bytes bytes;
    friend bool operator==(const Request&, const Request&) = default;
};

namespace request {
Request status();
Request registration_state();
Request sign_up();
Request give_up();
Request register_mark(std::uint8_t bag_position);  // the mark item's inventory slot minus 12
Request registered_guilds();
Request siege_guilds();
Request gate_list();
Request statue_list();
Request list_again(std::uint32_t number);  // the statue list after a statue, else the gate list
Request tax_info();
Request buy(std::uint32_t number, std::uint32_t index);
Request repair(std::uint32_t number, std::uint32_t index);
Request improve(std::uint32_t number, std::uint32_t index, std::uint32_t kind, std::uint32_t level);
Request tax(std::uint8_t kind, std::uint32_t rate);
Request withdraw(std::uint32_t amount);
Request hunt_fee(std::uint32_t fee);
Request hunt_public(bool open);
Request hunt_enter(std::uint32_t fee);
}  // namespace request

// [SECTION] Applying an answer

// A system line an answer prints: the global text's number and whether it is blue (else red).
struct Line {
    std::uint32_t text = 0;
    bool blue = false;
    friend bool operator==(const Line&, const Line&) = default;
};
// The outcome line of a record's result code, if it prints one.
std::optional<Line> outcome(const In& in);

// What applying one record asks of the frame around it.
struct Applied {
    std::vector<Request> sends{};
    std::optional<std::string_view> open{};   // a window to open as a side pane
    std::optional<std::uint32_t> tell{};      // a global text to show in an information box
    std::optional<std::uint8_t> store_tax{};  // the new store tax rate
    friend bool operator==(const Applied&, const Applied&) = default;
};
// Applies one record to the state; `now` is the elapsed time, `zen` the hero's zen.
Applied apply(Siege& siege, const In& in, float now, std::uint32_t zen);

}  // namespace siege
