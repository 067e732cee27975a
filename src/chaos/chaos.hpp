// The chaos machine: its recipes read from the game data ("Local/mix.bmd"), the matcher that
// finds the recipe the items in the box make with its success rate and zen cost (or the
// closest recipe and how full its ingredient lines are), the lines the window shows, and the
// machine's state (chaos::Mix). Pure parts here; the systems are in systems.hpp.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/color.hpp"
#include "items/item.hpp"

namespace windows {
struct Open;
}

namespace chaos {

using Bytes = std::vector<std::uint8_t>;
using Color = engine::render::Color;

// [SECTION] Recipes

// One ingredient line: lowest and highest code, level, option value, durability and count,
// and the required flags (bit 0 excellent, 1 level-380, 2 ancient, 3 harmony, 4 never given).
struct Source {
    std::int32_t code_lo = 0, code_hi = 0;
    std::int32_t level_lo = 0, level_hi = 0;
    std::int32_t option_lo = 0, option_hi = 0;
    std::int32_t dur_lo = 0, dur_hi = 0;
    std::int32_t count_lo = 0, count_hi = 0;
    std::int32_t flags = 0;
    friend bool operator==(const Source&, const Source&) = default;
};

struct Recipe {
    std::vector<std::pair<std::int32_t, float>> tokens;  // the rate expression
    std::vector<Source> sources;
    std::int32_t width = 0, height = 0;                  // bag cells the result needs
    std::array<std::int32_t, 3> names{}, descriptions{}, advice{};
    std::int32_t level = 0;                              // the hero's least level
    std::uint32_t zen = 0;
    std::uint32_t max_rate = 0;
    std::uint8_t group = 0;
    std::uint8_t kind = 0;
    std::uint8_t zen_letter = 0;
    std::uint8_t option_letter = 0;
    friend bool operator==(const Recipe&, const Recipe&) = default;
};

inline constexpr std::size_t HEADER = 56, RECORD = 656, SOURCE = 40;
inline constexpr std::int32_t MOST_PER_GROUP = 1000;

// The recipes of a scrambled recipe file, in file order; never fails (the records read up to
// where the data ran out). `later` and `third_wings` are the content switches they obey.
std::vector<Recipe> parse(std::span<const std::uint8_t> file, bool later, bool third_wings);
std::vector<Recipe> parse(std::span<const std::uint8_t> file);
// The recipe list, read once from the data folder on first use; empty when unreadable.
std::span<const Recipe> recipes();
// The recipes of a group exist.
bool has_group(std::span<const Recipe> list, std::uint8_t group);

// [SECTION] Matching

// A source's state: 0 required and empty, 1 optional and empty or partly filled needing 2 or
// more, 2 full or partly filled needing at most 1.
using Status = std::uint8_t;

struct Verdict {
    bool matched = false;
    std::size_t recipe = 0;
    bool has_statuses = false;
    std::size_t closest = 0;
    std::vector<Status> statuses;
    std::int32_t first_code = 0, first_level = 0;
    std::int32_t rate = 0;
    std::int32_t cost = 0;
    friend bool operator==(const Verdict&, const Verdict&) = default;
};

// The items of the box folded into stacks.
struct Stack {
    std::int64_t value = 0;
    std::int32_t code = 0, level = 0, option = 0, durability = 0, flags = 0, count = 0, remaining = 0;
    std::uint8_t harmony_type = 0, harmony_level = 0;
    bool lucky = false, equipment = false, first_wings = false, counted = false;
};
std::vector<Stack> stacks(std::span<const items::Item> items);

// The rate expression over its variables (indexed by operation - 32: maximum rate, total,
// first wings, excellent, equipment, ancient, first level, without jewels; and lucky).
struct Vars {
    std::array<float, 8> v{};
    bool lucky = false;
};
float add_sub(std::span<const std::pair<std::int32_t, float>> tokens, std::size_t& at, const Vars& vars);
float factor(std::span<const std::pair<std::int32_t, float>> tokens, std::size_t& at, const Vars& vars);
float evaluate(std::span<const std::pair<std::int32_t, float>> tokens, const Vars& vars);

// The matcher over an explicit recipe list.
Verdict check_with(std::span<const Recipe> list, std::uint8_t group, std::span<const items::Item> items, std::int32_t bonus);
Verdict check_with(std::uint8_t group, std::span<const items::Item> items, std::int32_t bonus);
// The luck charm's rule over check_with.
Verdict check(std::span<const Recipe> list, std::uint8_t group, std::span<const items::Item> items);
Verdict check(std::uint8_t group, std::span<const items::Item> items);

// [SECTION] Window lines

struct Bar {
    std::string text;
    Color colour;
    float y = 0;
    friend bool operator==(const Bar&, const Bar&) = default;
};

std::vector<std::string> recipe_name(const Recipe& recipe, bool options, std::int32_t code);
std::string thousands(std::uint64_t n);
std::string ingredient(const Source& s);
std::vector<Bar> bars(std::span<const Recipe> list, std::uint8_t group, const Verdict& verdict, bool empty, std::uint32_t tax,
                      std::string_view operation, std::uint8_t bonus);
std::vector<std::pair<std::string, Color>> description_lines(std::uint8_t group, std::string_view operation);
// The operation name of a group.
std::string operation(std::uint8_t group);
// The text without its trailing points.
std::string without_points(std::string text);

// [SECTION] Machine

// Resource: the chaos machine.
struct Mix {
    std::vector<Bytes> held;                          // answer frames held while the sparkles play
    std::optional<std::vector<items::Item>> result;  // the box as the server returned it
    std::uint32_t tax = 0;
    float sparkle = 0;                                // seconds of sparkles still to play
    bool open = false;
    std::uint8_t group = 0;
    bool busy = false;
    bool shown = false;
    bool failed = false;
    friend bool operator==(const Mix&, const Mix&) = default;
};

// What differs between the machines of the groups 0 to 7 (8 and above act as 3).
struct GroupLook {
    std::uint32_t title;
    std::int8_t grid;           // box grid id and box-list type
    std::uint32_t success, failure;  // result chat line texts (0: none)
    bool filled;                // the result lines are fmt with an argument
    bool restoring;             // ... which is "Restoring" instead of the operation name
};
inline constexpr std::array<GroupLook, 8> GROUPS = {{
    {735, 3, 595, 594, false, false},
    {736, 3, 595, 594, false, false},
    {2193, 3, 595, 594, false, false},
    {583, 3, 595, 594, false, false},
    {1205, 5, 0, 0, false, false},
    {2063, 7, 2113, 2105, true, false},
    {2062, 8, 2113, 2105, true, true},
    {2063, 6, 2113, 2112, true, false},
}};
const GroupLook& look(std::uint8_t group);

// The bag room (w, h) the recipe's result needs with these items in the box.
std::pair<std::int32_t, std::int32_t> room_needed(const Recipe& recipe, std::span<const items::Item> items);
// The mix request C1 05 86 kind 00.
Bytes mix_request(std::uint8_t kind);
// The pet recovery request C1 05 34 slot 00.
Bytes recovery_request(std::uint8_t slot);
// [SECTION] The server's answers (answers.cpp)

// A mix result (C1 .. 86) and a box list (C2 .. .. 31).
bool is_result(std::span<const std::uint8_t> frame);
bool is_list(std::span<const std::uint8_t> frame);
// A box list the machine takes: types 3 and 5 always, the group's own while open.
bool holdable(std::span<const std::uint8_t> frame, const Mix& mix);

// What an answer asks of the machine's surroundings, in order per kind.
struct Heard {
    std::vector<std::pair<std::string, Color>> lines;                    // chat lines
    std::vector<std::string> tells;                                      // message boxes
    std::vector<std::pair<std::string_view, std::string_view>> sounds;  // (file in "Sound/", reason)
};
// One frame of the server read into the machine and the open box: a mix result, a box list,
// the chaos tax; nothing for any other frame.
Heard read_answer(std::span<const std::uint8_t> frame, Mix& mix, windows::Open& open, bool enhanced);

// The entries of a box list frame (C2 .. .. 31) by slot; none when the frame is not one.
std::optional<std::vector<std::pair<std::uint8_t, items::Item>>> box_list(std::span<const std::uint8_t> frame);
// The length of an item record at the start of `bytes`, none when too few bytes to tell.
std::optional<std::size_t> item_length(std::span<const std::uint8_t> bytes);

}  // namespace chaos
