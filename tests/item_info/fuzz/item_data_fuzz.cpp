// libFuzzer target for the item record decoder and the item data-file parsers: the first
// byte picks the parser, the rest is the input. Built only with clang (target item_data_fuzz).
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "item_info/sets.hpp"
#include "items/item.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::span<const std::uint8_t> in(data + 1, size - 1);
    std::size_t seen = 0;
    switch (data[0] % 4) {
        case 0: {
            // A run of records as an equipment list, then the set questions over it.
            std::vector<std::pair<std::uint8_t, items::Item>> worn;
            for (std::size_t at = 0; at < in.size(); at += 6)
                if (auto it = items::decode(in.subspan(at))) worn.emplace_back(in[at] % 13, *it);
            item_info::Sets sets;
            sets.pairs.assign(item_info::SET_KINDS, {3, 200});
            sets.sets.resize(item_info::SET_COUNT);
            const auto w = item_info::worn_sets(sets, worn);
            seen += item_info::set_options(sets, w).size();
            for (const auto& [slot, it] : worn) seen += item_info::harmony_row(it).value_or(0);
            break;
        }
        case 1: {
            const auto half = in.size() / 2;
            if (auto s = item_info::parse_sets(in.first(half), in.subspan(half))) seen += s->sets.size();
            break;
        }
        case 2: {
            const auto rows = item_info::parse_harmony(in);
            items::Item it;
            for (std::uint8_t o = 0; o < 16; ++o) {
                it.group = o;
                it.harmony_option = o;
                if (auto* h = item_info::harmony_of(rows, it)) seen += item_info::harmony_amount(*h, o);
            }
            break;
        }
        case 3: {
            const auto add = item_info::parse_add_options(in);
            for (std::uint16_t n = 0; n < 4096; n += 97)
                if (auto a = item_info::add_options_in(add, static_cast<std::uint8_t>(n % 17), n)) seen += (*a)[0].second;
            break;
        }
    }
    volatile std::size_t sink = seen;
    (void)sink;
    return 0;
}
