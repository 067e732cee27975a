// Raw rows of the monster look table (look_table.cpp) before the run-time choices and the
// scale bonus of look.cpp are applied. Internal to the monsters module.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "monsters/keyed.hpp"

namespace monsters::internal {

struct LookRow {
    std::span<const std::uint16_t> numbers;
    std::string_view name;   // "Gate to Dizizi " rows get their digit in look()
    std::string_view model;  // empty where the model is chosen at run time (706, 708)
    float scale;             // before the event-set bonus; 0 where chosen at run time (708)
};

struct PartsRow {
    std::span<const std::uint16_t> numbers;
    std::span<const std::string_view> parts;
};

const LookRow* look_row(std::uint16_t number);
// Further models drawn on the body's skeleton; empty for most numbers.
std::span<const std::string_view> look_parts(std::uint16_t number);

}  // namespace monsters::internal
