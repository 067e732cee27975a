// libFuzzer target for the tooltip module: the first byte picks what the rest feeds, the skill
// table's reader, or items (as the server sends them, or field by field from the bytes) with a
// hero, a price and pet details made of the same bytes into the item tooltip and its name line. Built only with clang (target
// tooltip_fuzz). A crash, a sanitizer report or a broken promise (a trap) is a finding.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/base/text.hpp"
#include "items/item.hpp"
#include "tooltip/names.hpp"
#include "vocab/tooltip/item_lines.hpp"

namespace {

void check(bool promise) {
    if (!promise) __builtin_trap();
}

std::uint8_t at(std::span<const std::uint8_t> in, std::size_t i) { return i < in.size() ? in[i] : 0; }

hud::Stats hero_of(std::span<const std::uint8_t> in) {
    hud::Stats s;
    s.class_ = at(in, 0) % 9;
    s.level = static_cast<std::uint16_t>(at(in, 1) * 4);
    for (std::size_t i = 0; i < s.stats.size(); ++i) s.stats[i] = static_cast<std::uint16_t>(at(in, 2 + i) * 8);
    return s;
}

tooltip::TipContext context_of(std::span<const std::uint8_t> in) {
    tooltip::TipContext ctx;
    const std::uint8_t b = at(in, 7);
    if (b & 1) ctx.pet = tooltip::PetInfo{static_cast<std::uint32_t>(at(in, 8)) << 20, at(in, 9), at(in, 10)};
    if (b & 2) ctx.price = tooltip::TipPrice{static_cast<std::int8_t>(at(in, 11)), std::uint32_t(at(in, 12)) << 24, at(in, 13)};
    ctx.tier = at(in, 14);
    return ctx;
}

// Every field from the bytes, the kind mostly among those that exist.
items::Item item_of(std::span<const std::uint8_t> b) {
    items::Item it;
    it.group = at(b, 0) % 17;
    it.number = static_cast<std::uint16_t>((at(b, 1) | (at(b, 2) << 8)) % 640);
    it.level = at(b, 3);
    it.durability = at(b, 4);
    it.option = at(b, 5) & 15;
    it.option_type = at(b, 5) >> 4;
    it.excellent = at(b, 6);
    it.ancient = at(b, 7) & 15;
    it.ancient_bonus = at(b, 7) >> 4;
    it.harmony_option = at(b, 8) & 15;
    it.harmony_level = at(b, 8) >> 4;
    it.luck = at(b, 9) & 1;
    it.skill = at(b, 9) & 2;
    it.guardian = at(b, 9) & 4;
    return it;
}

void tooltips(std::span<const std::uint8_t> in, bool wire) {
    const hud::Stats hero = hero_of(in);
    const tooltip::TipContext ctx = context_of(in);
    std::vector<std::pair<std::uint8_t, items::Item>> worn;
    const std::size_t step = wire ? 9 : 10;
    for (std::size_t p = 0; p < in.size(); p += step) {
        const auto it = wire ? items::decode(in.subspan(p)) : std::optional<items::Item>(item_of(in.subspan(p)));
        if (!it) continue;
        worn.emplace_back(static_cast<std::uint8_t>(p % 13), *it);
        const auto lines = tooltip::item_lines_as(*it, hero, ctx, worn, (p & 1) != 0,
                                                   [](std::uint16_t s) { return static_cast<std::uint16_t>(s * 3); });
        check(!lines.empty());
        for (const tooltip::Line& l : lines) check(text::is_utf8(l.text) && std::uint8_t(l.color) < tooltip::LINE_COLORS);
        check(text::is_utf8(tooltip::name_line(*it).text));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::span<const std::uint8_t> in(data + 1, size - 1);
    if (data[0] % 3 == 0) {
        const auto names = tooltip::read_skill_names(in);
        check(names.size() <= tooltip::SKILL_RECORDS && names.size() == std::min(in.size() / tooltip::SKILL_RECORD, tooltip::SKILL_RECORDS));
        for (const std::string& n : names) check(text::is_utf8(n) && n.size() <= 3 * tooltip::SKILL_NAME);
    } else {
        tooltips(in, data[0] % 3 == 1);
    }
    return 0;
}
