// Talking to NPCs: the talk's life cycle (who is talked to, the opening and closing packets,
// walking or being moved away), the numbered question boxes, Lahap's jewel bundling, the
// soldier and Rena side panes, and the NPC dialogue tables read from the data folder. The plug-in: plugin.hpp.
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

namespace chat {
struct ChatLog;
}
namespace inventory {
struct Inventory;
}
namespace net {
class Net;
}
namespace windows {
struct Open;
}

namespace npc {

using Bytes = std::vector<std::uint8_t>;

// [SECTION] Talk

// Resource: the client's side of the conversation under way. Reset whole when a talk ends by
// walking or being moved away and on leaving the playing screen.
struct Talk {
    std::optional<std::size_t> key_answer;                       // soldier answer chosen by key 1
    std::vector<std::size_t> jewels;                             // jewel kinds of the combine list
    std::vector<std::uint8_t> bundles;                           // bag slots of the disband list
    std::optional<std::string> reply;                            // the soldier's refusal
    std::optional<std::pair<std::uint32_t, std::uint16_t>> rena; // last Rena report
    std::optional<std::uint16_t> voveved;                        // NPC whose box was shown
    bool soldier = false;
    bool lahap = false;
};

// The close code for the open NPC window kind: 2 -> 82; 3, 17-19 -> 87 (31 at the Pet
// Trainer); anything else -> 31.
std::uint8_t close_code(std::uint8_t window_kind, std::optional<std::uint16_t> npc_kind);
// Ends the talk: sends C1 03 code (when the line is up), clears the talk target and kind, and
// closes the inventory (and lets go of the item on the pointer) with a vault, chaos or shop
// window.
void end_talk(windows::Open& open, net::Net* line);
// Whether the NPC turns the hero away before a talk request (the Devaz Ododov below level 10).
[[nodiscard]] bool refuses(std::optional<std::uint16_t> kind, std::uint16_t level, chat::ChatLog* log);
// What a talk answer of this window kind asks of this module.
enum class Answer : std::uint8_t { Elsewhere, Lahap, Unknown };
Answer answer_of(std::uint8_t window_kind);

// [SECTION] Question boxes

struct Row {
    enum class Type : std::uint8_t { Text, Button };
    Type type = Type::Text;
    std::string text;
    engine::render::Color colour = engine::render::WHITE;
};

// Resource: the one open question box, or none.
struct Choice {
    struct Box {
        std::string key;    // the asker
        std::uint32_t code = 0;
        std::string title;
        std::vector<Row> rows;
        std::size_t buttons() const;
    };
    std::optional<Box> box;
    // Opens a box of white text lines and then buttons, replacing any open one.
    void ask(std::string key, std::uint32_t code, std::string title, std::vector<std::string> lines,
             std::vector<std::string> buttons, engine::render::Color line_colour = engine::render::WHITE);
};

// Message: the answer to a question box; none when it was closed.
struct Chosen {
    std::optional<std::size_t> choice;
    std::string key;
    std::uint32_t code = 0;
};

// Wraps at white space into lines of at most `max` bytes; a longer word stands alone.
std::vector<std::string> wrap(std::string_view text, std::size_t max);

// The layout of a box: row offsets, content height, middle pieces, box height and first row.
struct BoxLayout {
    std::vector<float> offsets;
    float content = 0;
    int middles = 0;
    float height = 0;
    float first = 0;
};
BoxLayout layout(std::span<const Row> rows);
// The button width for the labels (Helvetica metrics): 128 to 196.
float button_width(std::span<const std::string> labels);
// The bold title's width (Helvetica-Bold metrics, no padding).
float title_width(std::string_view title);

// [SECTION] Lahap jewel bundling

struct Jewel {
    std::uint8_t group = 0;
    std::uint16_t index = 0;
    std::uint16_t bundle = 0;  // item index in group 12
};
inline constexpr std::size_t JEWEL_KINDS = 10;
extern const std::array<Jewel, JEWEL_KINDS> JEWELS;

inline constexpr std::uint8_t BAG_FIRST = 12, BAG_LAST = 203;
// Loose jewels of the kind in the bag.
std::size_t jewels_in_bag(const inventory::Inventory& inv, std::size_t kind);
// Kinds of which the bag holds a jewel, in table order.
std::vector<std::size_t> jewel_kinds(const inventory::Inventory& inv);
// Bag slots holding a bundle, ascending.
std::vector<std::uint8_t> bundle_slots(const inventory::Inventory& inv);
// The kind of a bundle item index; none for other indexes.
std::optional<std::uint8_t> bundle_kind(std::uint16_t index);
// Sizes 10, 20, 30 that a count allows.
std::vector<std::uint32_t> sizes_for(std::size_t count);
// Zen a combine of size index u costs.
inline constexpr std::uint32_t combine_price(std::size_t u) { return std::uint32_t(u + 1) * 500'000; }
Bytes combine_packet(std::uint8_t kind, std::uint8_t size_index);
Bytes disband_packet(std::uint8_t kind, std::uint8_t level, std::uint8_t slot);

// [SECTION] Dialogue tables

struct Dialogue {
    std::string intro;
    std::vector<std::pair<std::string, std::int32_t>> answers;  // (answer text, action)
};

namespace tables {
struct Data;
// Parses the two files (scrambled bytes); the pieces are testable without the data folder.
void read_dialogues(Data& data, std::span<const std::uint8_t> file);
void read_words(Data& data, std::span<const std::uint8_t> file);
// Both files from the data folder; a missing file leaves its part empty.
Data read_data_folder();
// The dialogue of a key; empty for unknown keys.
Dialogue look_up(const Data& data, std::uint32_t key);
}  // namespace tables

inline constexpr std::uint32_t SOLDIER_DIALOGUE = 0x01010000;

}  // namespace npc
