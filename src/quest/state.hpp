// quest::Quests, the hero's quests as the server reports them and the quest talk under way,
// the markers of the quest panes' buttons, and the pure rules the talk and the window share.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "quest/tables.hpp"

namespace inventory {
struct Inventory;
}

namespace quest {

inline constexpr const char* TALK = "quest npc";

enum State : std::uint8_t { UNDEFINED = 0, ACTIVE = 1, COMPLETE = 2, INACTIVE = 3 };
// "undefined", "active", "complete", "inactive".
std::string_view state_name(std::uint8_t s);

// Resource. Every field zero, false or empty by default.
struct Quests {
    std::optional<std::uint8_t> digit;     // a reply number picked by key, waiting for quest::turn
    std::vector<std::uint8_t> states;      // by quest number; beyond: undefined
    std::vector<std::pair<std::uint32_t, std::uint32_t>> kills;  // (monster kind, kills) of the running act
    std::optional<std::int16_t> page;      // the talk's dialogue page; none: not chosen yet
    bool talk = false;                     // the talk pane shows a quest
    std::uint8_t quest = 0;                // the quest of the talk
    bool shown = false;                    // the quest window was open at the last check
    bool refused = false;                  // the talk came from an NPC's refusal line
    std::uint8_t tab = 0;                  // the quest window's tab (0-2)
    std::uint8_t highest = 0;              // highest quest a window or set-quest answer named
    std::size_t intro_first = 0;           // the window's first tab: its first text line shown

    std::uint8_t state(std::size_t q) const { return q < states.size() ? states[q] : std::uint8_t(UNDEFINED); }
    friend bool operator==(const Quests&, const Quests&) = default;
};

// Components of the panes' nodes.
struct ReplyButton {
    std::int32_t link = 0, code = 0;
};
struct ProceedButton {
    std::uint8_t quest = 0;
};
struct TabButton {
    std::uint8_t tab = 0;
};

// What the start page rules look at.
struct Hero {
    std::uint8_t class_index = 0;  // class code >> 2
    std::uint16_t level = 0;
    std::uint32_t zen = 0;
};

// The acts of the quest that the class index may do, in file order (none above 6).
std::vector<Act> acts_for(const Quest& q, std::uint8_t class_index);
// Items in bag slots 12 to 203 of the act's group, index and level.
std::size_t carried(const inventory::Inventory* inv, const Act& act);
// Whether an act is fulfilled: kills reached for kind 2, items carried for the others.
bool fulfilled(const Act& act, const Quests& qs, const inventory::Inventory* inv);
// The page for quest q as the talk first shows it. `zen_rule`: a request is also unmet when the
// hero holds less zen; `refused`: an offer page turns into page 73.
std::int16_t start_page(std::span<const Quest> list, std::size_t q, const Quests& qs, const Hero& hero,
                        const inventory::Inventory* inv, bool zen_rule, bool refused);

// The set-quest request C1 05 A2 q 01.
std::vector<std::uint8_t> set_quest_packet(std::uint8_t q);

}  // namespace quest
