// libFuzzer target for the item record decoder and the item data-file parsers: the first
// byte picks the parser, the rest is the input. Built only with clang (target item_data_fuzz).
// A crash, a sanitizer report or a broken promise of a parser (a trap) is a finding.
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "items/item_info/sets.hpp"
#include "items/item.hpp"
#include "items/kinds.hpp"
#include "tests/support/fuzz/text_checks.hpp"

namespace {

void check(bool promise) {
    if (!promise) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::span<const std::uint8_t> in(data + 1, size - 1);
    switch (data[0] % 4) {
        case 0: {
            // Records at every ninth byte (the longest record) as an equipment list, then the
            // set questions over it.
            std::vector<std::pair<std::uint8_t, items::Item>> worn;
            for (std::size_t at = 0; at < in.size(); at += 9)
                if (auto it = items::decode(in.subspan(at))) {
                    check(it->group <= 15 && it->number <= 0x0FFF && it->option <= 15 && it->ancient <= 15);
                    if (auto k = items::item(it->group, it->number)) check(k->width >= 1 && k->height >= 1);
                    (void)items::model(*it);
                    worn.emplace_back(std::uint8_t(at / 9 % 13), *it);
                }
            item_info::Sets sets;
            sets.pairs.assign(item_info::SET_KINDS, {3, 200});
            sets.sets.resize(item_info::SET_COUNT);
            const auto w = item_info::worn_sets(sets, worn);
            for (const auto& s : w) check(s.set < sets.sets.size());
            (void)item_info::set_options(sets, w);
            for (const auto& [slot, it] : worn) (void)item_info::harmony_row(it);
            break;
        }
        case 1: {
            // Two bytes give the length of the set-type file; the option file follows it.
            if (in.size() < 2) break;
            const std::size_t split = std::min<std::size_t>(std::size_t{in[0]} << 8 | in[1], in.size() - 2);
            if (auto s = item_info::parse_sets(in.subspan(2, split), in.subspan(2 + split))) {
                check(s->pairs.size() == item_info::SET_KINDS && s->sets.size() == item_info::SET_COUNT);
                for (const auto& set : s->sets) {
                    check(text::is_utf8(set.name));
                    fuzz_text::check_text(set.name);
                }
                items::Item it;
                for (std::uint16_t k = 0; k < item_info::SET_KINDS; k += 61) {
                    it.group = std::uint8_t(k / 512);
                    it.number = std::uint16_t(k % 512);
                    it.ancient = std::uint8_t(1 + k % 2);
                    if (auto set = item_info::set_of(*s, it)) check(*set != 0 && *set < s->sets.size());
                }
            }
            break;
        }
        case 2: {
            const auto rows = item_info::parse_harmony(in);
            check(rows.size() == item_info::HARMONY_ROWS);
            for (const auto& row : rows)
                if (row) {
                    check(text::is_utf8(row->name));
                    fuzz_text::check_text(row->name);
                }
            items::Item it;
            for (std::uint8_t o = 0; o < 16; ++o) {
                it.group = o;
                it.harmony_option = o;
                if (auto* h = item_info::try_harmony_of(rows, it)) (void)item_info::harmony_amount(*h, o);
            }
            break;
        }
        case 3: {
            const auto add = item_info::parse_add_options(in);
            check(add.size() == in.size());
            for (std::uint16_t n = 0; n < 4096; n += 97)
                if (item_info::add_options_in(add, static_cast<std::uint8_t>(n % 17), n))
                    check(std::size_t{n % 17u} * 8192 + std::size_t{n} * 16 + 16 <= add.size());
            break;
        }
    }
    fuzz_text::check_text(in);
    return 0;
}
