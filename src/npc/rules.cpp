// The pure rules of the NPC talk: close codes, word wrap, the question box's layout and
// button width, and Lahap's jewel table with what the bag offers for bundling.
#include <algorithm>
#include <cmath>

#include "engine/base/text.hpp"
#include "vocab/inventory/inventory.hpp"
#include "npc/npc.hpp"
#include "ui/text.hpp"

namespace npc {

// [SECTION] Talk

std::uint8_t close_code(std::uint8_t window_kind, std::optional<std::uint16_t> npc_kind) {
    // A missing npc_kind compares unequal to 226, so window 3 without a known NPC gives 0x87. Kind
    // 255, which end_talk leaves behind, falls through to 0x31.
    if (window_kind == 2) return 0x82;
    if (window_kind == 3 || (window_kind >= 17 && window_kind <= 19)) return npc_kind == 226 ? 0x31 : 0x87;
    return 0x31;
}

// Kinds 5, 8, 10, 11, 14 to 16 and 20 upwards end as Unknown.
Answer answer_of(std::uint8_t kind) {
    if (kind == 9) return Answer::Lahap;
    if (kind <= 4 || kind == 6 || kind == 7 || kind == 12 || kind == 13 || (kind >= 17 && kind <= 19))
        return Answer::Elsewhere;
    return Answer::Unknown;
}

// [SECTION] Question boxes

std::size_t Choice::Box::buttons() const {
    return std::size_t(std::ranges::count(rows, Row::Type::Button, &Row::type));
}

// The new box replaces one that is still open, whose question then goes without an answer. Text
// rows come before the buttons, and one long line can become several rows, so row numbers are not
// answer numbers.
void Choice::ask(std::string key, std::uint32_t code, std::string title, std::vector<std::string> lines,
                 std::vector<std::string> buttons, engine::render::Color line_colour) {
    Box b{std::move(key), code, std::move(title), {}};
    for (const auto& l : lines)
        for (auto& piece : ui::balanced(l, 196, false)) b.rows.push_back({Row::Type::Text, std::move(piece), line_colour});
    for (auto& l : buttons) b.rows.push_back({Row::Type::Button, std::move(l), engine::render::WHITE});
    box = std::move(b);
}

namespace {

// The white space that starts at byte `i` (Unicode's White_Space), moving `i` past it; false
// and `i` unmoved on anything else.
bool skip_space(std::string_view text, std::size_t& i) {
    // The decoder moves the index it is given, so a copy is tried first. It needs a byte to read:
    // callers check `i` against the size.
    std::size_t at = i;
    if (!text::is_whitespace(text::next_char(text, at))) return false;
    i = at;
    return true;
}

}  // namespace

// Greedy wrap, with `max` in bytes. With max 5, "aa bb cc" gives "aa bb" (2+1+2 = 5 still fits)
// and "cc" (5+1+2 = 8 does not). A word longer than `max` is not split but gets a line of its own,
// and empty text gives one empty line.
std::vector<std::string> wrap(std::string_view text, std::size_t max) {
    std::vector<std::string> lines(1);
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && skip_space(text, i)) {
        }
        std::size_t j = i;
        for (std::size_t after = j; j < text.size() && !skip_space(text, after); after = j) text::next_char(text, j);
        // Only trailing white space leads here; stopping keeps it from adding an empty word.
        if (j == i) break;
        const std::string_view word = text.substr(i, j - i);
        std::string& last = lines.back();
        if (last.empty()) last = word;
        else if (last.size() + 1 + word.size() > max) lines.emplace_back(word);
        else (last += ' ') += word;
        i = j;
    }
    return lines;
}

// Two text rows and a button get offsets 0, 15 and 30. The content is 30 + 31 = 61, so u = 147,
// which needs ceil(30 / 15) = 2 middles and a height of 147. One text row alone has u = 97: no
// middles, height 117, and the spare 20 is halved, so `first` is 106.
BoxLayout layout(std::span<const Row> rows) {
    BoxLayout l;
    float at = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].type == Row::Type::Text && i > 0 && rows[i - 1].type == Row::Type::Button) at += 7;
        l.offsets.push_back(at);
        at += rows[i].type == Row::Type::Button ? 33 : 15;
    }
    if (!rows.empty()) l.content = l.offsets.back() + (rows.back().type == Row::Type::Button ? 31 : 11);
    const float u = l.content + 86;
    l.middles = int(std::ceil(std::max(u - 117, 0.0f) / 15));
    l.height = 117 + 15 * float(l.middles);
    l.first = 96 + std::floor((l.height - u) / 2);
    return l;
}

// The widest label plus 28, kept within 128 to 196: a text width of 120 gives 148, and no labels
// give 128.
float button_width(std::span<const std::string> labels) {
    float h = 128;
    for (const auto& l : labels) h = std::max(h, ui::text_width(l, false) + 28);
    return std::round(std::min(h, 196.0f));
}

float title_width(std::string_view title) { return ui::text_width(title, true); }

// [SECTION] Lahap

const std::array<Jewel, JEWEL_KINDS> JEWELS = {{
    {14, 13, 30}, {14, 14, 31}, {14, 16, 136}, {14, 22, 137}, {14, 31, 138},
    {14, 41, 139}, {14, 42, 140}, {12, 15, 141}, {14, 43, 142}, {14, 44, 143},
}};

namespace {
template <class F>
void each_in_bag(const inventory::Inventory& inv, F f) {
    for (const auto& [slot, item] : inv.items)
        if (slot >= BAG_FIRST && slot <= BAG_LAST) f(slot, item);
}
}  // namespace

// Counts items, one for each matching slot. A kind past the table gives 0 instead of reading
// beyond it.
std::size_t jewels_in_bag(const inventory::Inventory& inv, std::size_t kind) {
    std::size_t n = 0;
    if (kind >= JEWELS.size()) return 0;
    each_in_bag(inv, [&](std::uint8_t, const items::Item& i) {
        n += i.group == JEWELS[kind].group && i.number == JEWELS[kind].index;
    });
    return n;
}

std::vector<std::size_t> jewel_kinds(const inventory::Inventory& inv) {
    std::vector<std::size_t> kinds;
    for (std::size_t k = 0; k < JEWELS.size(); ++k)
        if (jewels_in_bag(inv, k) > 0) kinds.push_back(k);
    return kinds;
}

// The result is a position in JEWELS, so its order matters: 30 gives 0 and 141 gives 7. The group
// is not looked at here; bundle_slots checks for group 12 first.
std::optional<std::uint8_t> bundle_kind(std::uint16_t index) {
    for (std::size_t k = 0; k < JEWELS.size(); ++k)
        if (JEWELS[k].bundle == index) return std::uint8_t(k);
    return std::nullopt;
}

std::vector<std::uint8_t> bundle_slots(const inventory::Inventory& inv) {
    std::vector<std::uint8_t> slots;
    each_in_bag(inv, [&](std::uint8_t slot, const items::Item& i) {
        if (i.group == 12 && bundle_kind(i.number)) slots.push_back(slot);
    });
    return slots;  // the map keeps slots ascending
}

// Offers the sizes the count can pay for: 25 gives 10 and 20, and 9 gives an empty list.
std::vector<std::uint32_t> sizes_for(std::size_t count) {
    std::vector<std::uint32_t> sizes;
    for (std::uint32_t s : {10u, 20u, 30u})
        if (s <= count) sizes.push_back(s);
    return sizes;
}

Bytes combine_packet(std::uint8_t kind, std::uint8_t size_index) { return {0xC1, 0x07, 0xBC, 0x00, kind, size_index, 0x00}; }

Bytes disband_packet(std::uint8_t kind, std::uint8_t level, std::uint8_t slot) {
    return {0xC1, 0x07, 0xBC, 0x01, kind, level, slot};
}

}  // namespace npc
