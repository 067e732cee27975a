// Quest tables for tests: the quest file (one 744-byte record per quest) and the dialogue file
// (one 1024-byte page each), every record and page scrambled on its own (vorn::xor3).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace test_formats {

struct QuestAct {
    std::uint8_t kind = 2;        // 1 bring items, 2 kill monsters
    std::uint16_t id = 0;         // monster kind, or the item index for kind 1
    std::uint8_t group = 0, level = 0;
    std::uint8_t count = 1, tag = 0;
    std::array<std::uint8_t, 7> classes{1, 1, 1, 1, 1, 1, 1};
    std::array<std::int16_t, 4> pages{};  // offer, busy, ready, after
};
struct QuestRequest {
    std::uint8_t tag = 0xFF;
    std::uint16_t after = 0xFFFF, min_level = 0, max_level = 0;
    std::uint32_t zen = 0;
    std::int16_t page = 0;
};
struct QuestRecord {
    std::string name;             // up to 32 bytes
    std::int16_t npc = 0;
    std::vector<QuestAct> acts;   // at most 16 written
    std::vector<QuestRequest> requests{};  // at most 16 written
    std::int32_t act_count = -1, request_count = -1;  // -1: the lists' own sizes
};
struct DialogueReply {
    std::string text;  // up to 64 bytes
    std::int32_t link = 0, code = 0;
};
struct DialoguePage {
    std::string text;  // up to 300 bytes
    std::vector<DialogueReply> replies;  // at most 10 written
    std::int32_t count = -1;  // -1: the replies' own count
};

std::vector<std::uint8_t> quest_record(const QuestRecord& q);  // plain
std::vector<std::uint8_t> quest_file(std::span<const QuestRecord> quests);
std::vector<std::uint8_t> dialogue_page(const DialoguePage& p);  // plain
std::vector<std::uint8_t> dialogue_file(std::span<const DialoguePage> pages);

}  // namespace test_formats
