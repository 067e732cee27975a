// The dialogue tables as read: dialogue key -> the record's 21 values, and text id -> text.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "npc/npc.hpp"

namespace npc::tables {

struct Data {
    std::unordered_map<std::uint32_t, std::array<std::int32_t, 21>> dialogues;
    std::unordered_map<std::int32_t, std::string> words;
};

}  // namespace npc::tables
