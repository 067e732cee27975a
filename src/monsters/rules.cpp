// Dizizi kinds, debris sizes, standing heights and the twins' swing choice.
#include "monsters/rules.hpp"

#include <algorithm>
#include <array>
#include <iterator>
#include <span>

#include "monsters/look.hpp"
#include "monsters/keyed.hpp"

namespace monsters {

namespace {

struct DiziziRow {
    std::span<const std::uint16_t> numbers;
    std::uint8_t kind;
};

constexpr std::uint16_t D0[] = {144, 174, 182, 190, 260, 268, 334};
constexpr std::uint16_t D1[] = {145, 175, 183, 191, 261, 269};
constexpr std::uint16_t D2[] = {146, 176, 184, 192, 262, 270, 333};
constexpr std::uint16_t D3[] = {147, 177, 185, 193, 263, 271, 331};
constexpr std::uint16_t D4[] = {148, 178, 186, 194, 264, 272, 332};
constexpr std::uint16_t D5[] = {149, 179, 187, 195, 265, 273, 335};
constexpr std::uint16_t D6[] = {160, 180, 188, 196, 266, 274};
constexpr std::uint16_t D7[] = {161, 181, 189, 197, 267};
constexpr std::uint16_t D8[] = {275};

constexpr DiziziRow DIZIZI_ROWS[] = {
    {D0, 0},  // Death Angel
    {D1, 1},  // Death Centurion
    {D2, 2},  // Blood Soldier
    {D3, 3},  // Aegis
    {D4, 4},  // Rogue Centurion
    {D5, 5},  // Necron
    {D6, 6},  // Schriker
    {D7, 7},  // Illusion of Rirevo
    {D8, 8},  // Illusion of Rirevo, the large one
};
static_assert(std::size(DIZIZI_ROWS) == 9, "one row per Dizizi kind");
constexpr auto DIZIZI_INDEX = internal::index_rows(DIZIZI_ROWS);
static_assert(internal::indexed(DIZIZI_INDEX) == internal::numbers_in(DIZIZI_ROWS),
              "no number belongs to two Dizizi kinds");

constexpr std::uint16_t HUNGER = 760;
constexpr std::uint16_t VIGIL = 761;

}  // namespace

std::optional<std::uint8_t> dizizi(std::uint16_t number) {
    if (number < 144 || number > 335) return std::nullopt;
    const auto row = internal::at(DIZIZI_INDEX, number);
    if (!row) return std::nullopt;
    return DIZIZI_ROWS[*row].kind;
}

std::string_view name(Debris kind) {
    switch (kind) {
    case Debris::Bones: return "Bones";
    case Debris::Stones: return "Stones";
    case Debris::Ice: return "Ice";
    }
    return "Bones";
}

float debris_size(std::uint16_t number) {
    if (number != 706 && number != 732) return 1.0f;
    // The table scale, not look(): the glacier's body choice must not matter here.
    const auto scale = internal::table_scale(number);
    return scale ? *scale * 0.8f / 0.9f : 1.0f;
}

float tweak(std::uint16_t number) {
    switch (number) {
    case 216: return 200.0f;  // Crown
    case 242: return 140.0f;  // Elf Lala
    case 259: return 140.0f;  // Oracle Layla
    case 408: return 240.0f;  // Gatekeeper
    case 450: return 170.0f;  // Cherry Blossom Spirit
    case 567: return 145.0f;
    case 205: case 206: case 207: case 208: case 209: return -10.0f;  // Wolf Altars
    default: return 0.0f;
    }
}

std::optional<std::size_t> twin_swing(std::uint16_t number, std::size_t previous,
                                      std::size_t action_count, float roll) {
    if (number != HUNGER && number != VIGIL) return std::nullopt;
    std::array<std::size_t, 3> pool{3, 4, 0};
    std::size_t size = 2;
    if (action_count > 9) pool[size++] = number == HUNGER ? 8 : 9;
    const auto end = std::remove(pool.begin(), pool.begin() + size, previous);
    size = static_cast<std::size_t>(end - pool.begin());
    if (size == 0) return std::nullopt;
    // NaN clamps to 0 through the comparison order below.
    const float r = roll > 0.0f ? std::min(roll, 0.999f) : 0.0f;
    const auto at = static_cast<std::size_t>(r * static_cast<float>(size));
    return pool[std::min(at, size - 1)];
}

}  // namespace monsters
