// Decoding of the server's item record and the once-per-run warning for unknown kinds.
#include "items/item.hpp"

#include <mutex>
#include <utility>
#include <vector>

#include "engine/log/log.hpp"
#include "items/kinds.hpp"

namespace items {
namespace {

// Option, excellent, ancient and harmony each announce one extra byte after the fifth; luck, skill
// and guardian are complete in their bit.
constexpr std::uint8_t FLAG_OPTION = 0x01;
constexpr std::uint8_t FLAG_LUCK = 0x02;
constexpr std::uint8_t FLAG_SKILL = 0x04;
constexpr std::uint8_t FLAG_EXCELLENT = 0x08;
constexpr std::uint8_t FLAG_ANCIENT = 0x10;
constexpr std::uint8_t FLAG_HARMONY = 0x20;
constexpr std::uint8_t FLAG_GUARDIAN = 0x40;

// Kinds already reported; never cleared, so each unknown kind is logged once per run.
std::mutex UNKNOWN_LOCK;
std::vector<std::pair<std::uint8_t, std::uint16_t>> UNKNOWN;

// The lock covers both search and insertion, so two threads meeting the same kind cannot both log
// it.
void report_unknown(std::uint8_t group, std::uint16_t number) {
    std::lock_guard guard(UNKNOWN_LOCK);
    for (const auto& k : UNKNOWN)
        if (k.first == group && k.second == number) return;
    UNKNOWN.emplace_back(group, number);
    engine::log::warn("items: no definition for item {}/{}: kept as a 1x1 slot that draws nothing", group,
                      number);
}

}  // namespace

std::optional<Item> decode(std::span<const std::uint8_t> b) {
    if (b.size() < 5) return std::nullopt;
    const std::uint8_t flags = b[4];
    Item it;
    it.group = static_cast<std::uint8_t>(b[0] >> 4);
    // The low nibble of byte 0 is the high part of the number: D1 05 gives group 13, number 0x105
    // = 261.
    it.number = static_cast<std::uint16_t>(((b[0] & 0x0F) << 8) | b[1]);
    it.level = b[2];
    it.durability = b[3];
    it.luck = (flags & FLAG_LUCK) != 0;
    it.skill = (flags & FLAG_SKILL) != 0;
    it.guardian = (flags & FLAG_GUARDIAN) != 0;

    std::size_t at = 5;
    // Yields 0 for an absent byte and nothing when the record ends too early. Only a byte that is
    // present advances `at`.
    auto next = [&](std::uint8_t flag) -> std::optional<std::uint8_t> {
        if ((flags & flag) == 0) return std::uint8_t{0};
        if (at >= b.size()) return std::nullopt;
        return b[at++];
    };
    // The order of these calls is the byte order of the record. With flags 0x09, byte 5 is the
    // option and byte 6 the excellent bits.
    auto option = next(FLAG_OPTION);
    auto excellent = next(FLAG_EXCELLENT);
    auto ancient = next(FLAG_ANCIENT);
    auto harmony = next(FLAG_HARMONY);
    // Tests presence, not value: a byte of 0 passes.
    if (!option || !excellent || !ancient || !harmony) return std::nullopt;

    it.option = *option & 0x0F;
    it.option_type = static_cast<std::uint8_t>(*option >> 4);
    it.excellent = *excellent;
    it.ancient = *ancient & 0x0F;
    it.ancient_bonus = static_cast<std::uint8_t>(*ancient >> 4);
    // Here the option is the high nibble and the level the low one, the reverse of the option
    // byte.
    it.harmony_option = static_cast<std::uint8_t>(*harmony >> 4);
    it.harmony_level = *harmony & 0x0F;

    // FF FF would read as group 15, number 4095; it is returned like any item but not reported.
    const bool placeholder = b[0] == 0xFF && b[1] == 0xFF;
    if (!placeholder && !item(it.group, it.number)) report_unknown(it.group, it.number);
    return it;
}

}  // namespace items
