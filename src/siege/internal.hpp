// The siege packets' tables, private to the module and its tests: the answers' layouts (the
// frames siege::decode takes) and the outcome lines of the results.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "siege/siege.hpp"

namespace siege {

// The records, in the order of siege::In's alternatives (the value is the variant index).
enum class Record : std::uint8_t {
    Register, GiveUp, Registration, Mark, Buy, Repair, Upgrade, Taxes, TaxChange, Withdraw,
    HuntPublic, Npcs, Registered, Sides, Hunt, HuntEnter, Status, StoreTax,
};
static_assert(std::variant_size_v<decltype(In::what)> == 18, "one Record per alternative of siege::In");
static_assert(std::is_same_v<std::variant_alternative_t<std::size_t(Record::Status), decltype(In::what)>, In::Status>);
static_assert(std::is_same_v<std::variant_alternative_t<std::size_t(Record::StoreTax), decltype(In::what)>, In::StoreTax>);

// One answer the windows read: C1/C3 frames (short head) carry the code at 2 and the sub-code at
// 3, C2/C4 frames the code at 3 and no sub-code.
struct Layout {
    bool short_head = true;
    std::uint8_t code = 0;
    std::optional<std::uint8_t> sub;
    std::size_t least = 0;  // the frame's minimum length, header included
    Record record{};
};
inline constexpr std::array<Layout, 18> LAYOUTS = {{
    {true, 0xB2, 0x00, 46, Record::Status},
    {true, 0xB2, 0x01, 5, Record::Register},
    {true, 0xB2, 0x02, 5, Record::GiveUp},
    {true, 0xB2, 0x03, 19, Record::Registration},
    {true, 0xB2, 0x04, 17, Record::Mark},
    {true, 0xB2, 0x05, 13, Record::Buy},
    {true, 0xB2, 0x06, 21, Record::Repair},
    {true, 0xB2, 0x07, 21, Record::Upgrade},
    {true, 0xB2, 0x08, 15, Record::Taxes},
    {true, 0xB2, 0x09, 10, Record::TaxChange},
    {true, 0xB2, 0x10, 13, Record::Withdraw},
    {true, 0xB2, 0x1A, 6, Record::StoreTax},
    {true, 0xB2, 0x1F, 6, Record::HuntPublic},
    {true, 0xB9, 0x03, 18, Record::Hunt},
    {true, 0xB9, 0x05, 5, Record::HuntEnter},
    {false, 0xB3, std::nullopt, 9, Record::Npcs},
    {false, 0xB4, std::nullopt, 9, Record::Registered},
    {false, 0xB5, std::nullopt, 9, Record::Sides},
}};
static_assert(LAYOUTS.size() == 18, "the windows read 18 answers");

// The layout a frame's header and codes name, whatever its length; none for other frames.
const Layout* layout_of(std::span<const std::uint8_t> frame);

// The outcome line of one record: result codes `from` to `to` pick `text` (0: no line; with
// `plus_code` the code is added to it), any other code `other`. Blue only for code 1 where
// `blue_on_1`, else red.
struct Outcome {
    struct Pick {
        std::uint8_t from = 0, to = 0;
        std::uint32_t text = 0;
        bool plus_code = false;
    };
    Record record{};
    std::uint8_t picks_n = 0;
    std::array<Pick, 6> picks{};
    std::uint32_t other = 0;
    bool blue_on_1 = false;
    std::span<const Pick> used() const { return {picks.data(), picks_n}; }
};
inline constexpr std::array<Outcome, 10> OUTCOMES = {{
    {Record::Status, 3, {{{1, 2, 0}, {3, 3, 1501}, {4, 4, 1502}}}, 1500, false},
    {Record::Register, 1, {{{1, 8, 1503, true}}}, 1503, true},
    {Record::GiveUp, 1, {{{1, 3, 1512, true}}}, 1512, true},
    {Record::Mark, 3, {{{1, 1, 0}, {2, 2, 1517}, {3, 3, 1518}}}, 1516, false},
    {Record::Buy, 3, {{{1, 1, 0}, {3, 3, 1520}, {4, 4, 1616}}}, 1519, false},
    {Record::Repair, 2, {{{1, 1, 0}, {3, 3, 1520}}}, 1519, false},
    {Record::Upgrade, 6, {{{1, 1, 0}, {3, 3, 1520}, {4, 4, 1521}, {5, 5, 1522}, {6, 6, 1523}, {7, 7, 1524}}}, 1519, false},
    {Record::Taxes, 1, {{{1, 1, 0}}}, 1525, false},
    {Record::TaxChange, 1, {{{1, 1, 0}}}, 1526, false},
    {Record::Withdraw, 1, {{{1, 1, 0}}}, 1527, false},
}};
static_assert(OUTCOMES.size() == 10, "ten records print an outcome line");

}  // namespace siege
