// What the session thread reports to the game (net::Event) and what the game asks of it
// (net::Cmd), with the character records of the account (net::CharInfo, net::Worn).
// Both are std::variant types whose alternatives are named as members: net::Event::Status.
// The alternatives' order is part of the type: index() is stable.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace net {

// One worn piece of a character's appearance.
struct Worn {
    std::uint16_t index = 0;  // item index within its group (12 bits used)
    std::uint8_t group = 0;   // item group (4 bits used)
    std::uint8_t level = 0;   // 0, or the glow code
    std::uint8_t extra = 0;   // three extra bits, ninth slot only
    bool flag = false;        // bit 3 of the slot's third byte
    bool operator==(const Worn&) const = default;
};

// Nine slots of the appearance block, in block order.
using WornSet = std::array<std::optional<Worn>, 9>;

// One character of the account's list.
struct CharInfo {
    std::string name;
    std::uint32_t class_ = 0;  // 1..5 (raw class number + 1); 2 for a raw class byte of 20 or more
    WornSet worn{};            // all empty unless the record carried an appearance block
    std::uint16_t level = 0;
    std::uint8_t stage = 1;    // 1, 2 or 3
    bool operator==(const CharInfo&) const = default;
};

// Alternatives of net::Event, in declaration order.
struct EventKinds {
    struct Status { std::string text; };
    struct ServerBack {};
    struct Refused { std::string text; };
    struct GatesClosed { std::string text; };
    struct CharList { std::vector<CharInfo> chars; std::uint8_t class_flags = 0; };
    struct CreateFailed { std::string text; };
    struct EnteredWorld {
        std::string name;
        std::uint64_t exp = 0;
        std::uint32_t class_ = 0;
        std::uint32_t value = 0;
        std::uint16_t map = 0;
        std::uint16_t level = 0;
        std::uint8_t x = 0, y = 0;
        std::uint8_t stage = 0;
    };
    struct Moved {
        std::optional<std::uint16_t> who;  // absent: the hero
        std::optional<std::uint16_t> map;  // C3 1C 0F only
        std::uint8_t x = 0, y = 0;
        bool map_flag = false;             // C3 1C 0F byte 4 is 1: a move to another map
    };
    struct InView {
        std::optional<std::string> name;          // player form only
        std::optional<std::uint16_t> kind;        // creature form only
        std::optional<std::uint16_t> look_as;     // player form from C2 45 only
        std::uint32_t class_ = 0;                 // player form
        std::uint32_t value = 0;                  // player form
        WornSet worn{};                           // player form
        std::uint8_t stage = 0;                   // player form
        std::uint16_t id = 0;
        std::uint8_t x = 0, y = 0;
        std::array<std::uint8_t, 2> more{};       // two more position bytes
        std::uint8_t dir = 0;
    };
    struct ObjectName { std::string name; std::uint16_t id = 0; };
    struct LeftView { std::vector<std::uint16_t> ids; };
    struct Walk { std::uint16_t id = 0; std::array<std::uint8_t, 4> bytes{}; };
    struct Action { std::optional<std::uint16_t> target; std::uint16_t actor = 0; };
    struct Hit { std::optional<std::uint16_t> target; std::uint32_t amount = 0; std::uint8_t kind = 0, detail = 0; };
    struct Death { std::optional<std::uint16_t> victim; std::uint16_t killer = 0; };
    struct LifeMana { std::uint32_t life = 0, mana = 0; };
    struct LifeManaMax { std::uint32_t life = 0, mana = 0; };
    struct Ability { std::uint16_t a = 0, b = 0; };
    struct Shield { std::optional<std::uint32_t> max; std::uint32_t current = 0; };
    struct Respawn { std::uint16_t map = 0; std::uint8_t x = 0, y = 0; };
    struct ExpGained { std::uint32_t exp = 0; };
    struct Exp { std::uint64_t exp = 0; };
    struct LevelUp { std::uint32_t level = 0; };
    struct OnGround { std::optional<std::vector<std::uint8_t>> item; std::optional<std::uint32_t> money; std::uint16_t id = 0; std::uint8_t x = 0, y = 0; };
    struct GroundGone { std::vector<std::uint16_t> ids; };
    struct Inventory { std::vector<std::pair<std::uint8_t, std::vector<std::uint8_t>>> items; };
    struct ItemAdded { std::vector<std::uint8_t> item; std::uint8_t slot = 0; };
    struct ItemChanged { std::vector<std::uint8_t> item; std::uint8_t byte = 0; };
    struct SlotValue { std::uint16_t value = 0; };
    struct SlotCleared { std::uint8_t byte = 0; };
    struct ItemMoved { std::uint8_t a = 0, b = 0; std::optional<std::vector<std::uint8_t>> item; };
    struct PickUp { bool accepted = false; std::uint8_t byte = 0; };
    struct Stats { std::array<std::uint16_t, 5> stats{}; std::uint16_t more = 0; };
    struct StatRaised { std::uint16_t value = 0; std::uint8_t stat = 0; };
    struct Skills { std::vector<std::pair<std::uint8_t, std::uint16_t>> list; };
    struct SkillAdded { std::uint8_t slot = 0; std::uint16_t skill = 0; };
    struct SkillRemoved { std::uint8_t slot = 0; };
    struct SkillUsed { std::uint16_t skill = 0; std::uint16_t caster = 0, target = 0; };
    struct AreaSkill { std::uint16_t skill = 0; std::uint16_t caster = 0; std::uint8_t x = 0, y = 0, byte = 0; };
    struct WindowOpened { std::uint8_t byte = 0; };
    struct WindowItems { std::vector<std::pair<std::uint8_t, std::vector<std::uint8_t>>> items; };
    struct WindowAmount { std::uint32_t amount = 0; bool flag = false; };
    struct LookChanged {
        std::uint16_t id = 0;
        std::uint8_t slot = 0, group = 0;
        std::uint16_t index = 0;
        std::uint8_t level = 0, mode = 0;
        bool options = false;
        bool no_item = false;  // group 0xFF
    };
    struct Money { std::uint32_t zen = 0; };
    struct Chat { std::string name, text; };
    struct Notice { std::string text; };
    struct Raw { std::vector<std::uint8_t> frame; };
};

using EventVariant = std::variant<
    EventKinds::Status, EventKinds::ServerBack, EventKinds::Refused, EventKinds::GatesClosed,
    EventKinds::CharList, EventKinds::CreateFailed, EventKinds::EnteredWorld, EventKinds::Moved,
    EventKinds::InView, EventKinds::ObjectName, EventKinds::LeftView, EventKinds::Walk,
    EventKinds::Action, EventKinds::Hit, EventKinds::Death, EventKinds::LifeMana,
    EventKinds::LifeManaMax, EventKinds::Ability, EventKinds::Shield, EventKinds::Respawn,
    EventKinds::ExpGained, EventKinds::Exp, EventKinds::LevelUp, EventKinds::OnGround,
    EventKinds::GroundGone, EventKinds::Inventory, EventKinds::ItemAdded, EventKinds::ItemChanged,
    EventKinds::SlotValue, EventKinds::SlotCleared, EventKinds::ItemMoved, EventKinds::PickUp,
    EventKinds::Stats, EventKinds::StatRaised, EventKinds::Skills, EventKinds::SkillAdded,
    EventKinds::SkillRemoved, EventKinds::SkillUsed, EventKinds::AreaSkill, EventKinds::WindowOpened,
    EventKinds::WindowItems, EventKinds::WindowAmount, EventKinds::LookChanged, EventKinds::Money,
    EventKinds::Chat, EventKinds::Notice, EventKinds::Raw>;
static_assert(std::variant_size_v<EventVariant> == 47, "net::Event has 47 alternatives");

// A server event: std::get, std::holds_alternative and std::visit work on it directly.
struct Event : EventKinds, EventVariant {
    using EventVariant::EventVariant;
    using EventVariant::operator=;
};

// Alternatives of net::Cmd, in declaration order.
struct CmdKinds {
    struct Login { std::string account, password; };
    struct Select { std::string name; };
    struct Create { std::string name; std::uint8_t class_code = 0; };
    struct Delete { std::string name, password; };
};

using CmdVariant = std::variant<CmdKinds::Login, CmdKinds::Select, CmdKinds::Create, CmdKinds::Delete>;

// A request from the game thread to the session thread.
struct Cmd : CmdKinds, CmdVariant {
    using CmdVariant::CmdVariant;
    using CmdVariant::operator=;
};

}  // namespace net
