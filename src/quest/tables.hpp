// The quest table ("Local/Eng/Quest_eng.bmd": who gives which quest, for which classes, with
// which acts and entry requests) and the dialogue pages of quest talk
// ("Local/Eng/Dialog_eng.bmd"), both scrambled record by record. Each file is read once per
// run, at its first use; the parsers work on bytes so tests need no data folder.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quest {

inline constexpr std::size_t QUEST_RECORD = 744;
inline constexpr std::size_t MAX_ACTS = 16, MAX_REQUESTS = 16;
inline constexpr std::size_t PAGE_BYTES = 1024;
inline constexpr std::size_t MAX_REPLIES = 10;
inline constexpr std::size_t CLASSES = 7;  // class indexes an act knows (0-6)

// One act of a quest: bring items (kind 1) or kill monsters (kind 2); other kinds have no
// check of their own.
struct Act {
    std::uint8_t kind = 0;
    std::uint16_t id = 0;                  // kind 1: item index; else the monster kind
    std::uint8_t group = 0, level = 0;     // kind 1 only, else 0
    std::uint8_t count = 0;                // items to carry or monsters to kill
    std::uint8_t tag = 0;                  // links requests to acts
    std::array<std::uint8_t, CLASSES> classes{};  // non-zero: the act is for class index c
    std::array<std::int16_t, 4> pages{};   // offer, busy, ready, after
    friend bool operator==(const Act&, const Act&) = default;
};

// A condition for taking the quest.
struct Request {
    std::uint8_t tag = 0;                  // 0xFF: the whole quest
    std::uint16_t after = 0xFFFF;          // quest to complete first; 0xFFFF none
    std::uint16_t min_level = 0, max_level = 0;  // max 0: no limit
    std::uint32_t zen = 0;
    std::int16_t page = 0;                 // shown when the request is not met
    friend bool operator==(const Request&, const Request&) = default;
};

struct Quest {
    std::string name;
    std::vector<Act> acts;
    std::vector<Request> requests;
    std::int16_t npc = 0;                  // the NPC kind giving the quest
    std::uint32_t zen = 0;                 // the largest zen of the requests
    friend bool operator==(const Quest&, const Quest&) = default;
};

struct Reply {
    std::string text;
    std::int32_t link = 0, code = 0;
    friend bool operator==(const Reply&, const Reply&) = default;
};

struct Page {
    std::string text;
    std::vector<Reply> replies;
    friend bool operator==(const Page&, const Page&) = default;
};

// Byte i becomes byte i XOR key[(start + i) mod 3]; its own inverse.
std::vector<std::uint8_t> unscramble(std::span<const std::uint8_t> bytes, std::size_t start);

// Every whole 744-byte record of a scrambled quest file; a cut tail is ignored.
std::vector<Quest> read_quests(std::span<const std::uint8_t> file);
// One unscrambled quest record (exactly QUEST_RECORD bytes).
Quest parse_quest(std::span<const std::uint8_t> plain);
// Page n of a scrambled dialogue file: empty for n < 0 or a page the file does not hold whole.
Page read_page(std::span<const std::uint8_t> file, std::int16_t n);

// The quest table of the data folder, read at the first call; empty when it cannot be read.
const std::vector<Quest>& quests();
// Page n of the data folder's dialogue file (read at the first call).
Page page(std::int16_t n);

}  // namespace quest
