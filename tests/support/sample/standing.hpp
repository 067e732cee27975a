// Monsters standing round the sample hero's start (130, 125), facing every way: the crowd the
// benches and the steady-frame checks put in view, as the bodies of the listings that bring it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace sample {

// The bodies (sub-code 0x13 and count first) of the C2 listings of `n` monsters of `kinds` by
// turns, at most 60 to a listing, with ids from 0x1000, on the tiles of the square `rx` x `ry`
// tiles out from the start (the start left free), several to a tile once each has one.
inline std::vector<std::vector<std::uint8_t>> standing_listings(std::size_t n, std::initializer_list<int> kinds, int rx, int ry) {
    std::vector<std::pair<int, int>> tiles;
    for (int dy = -ry; dy <= ry; ++dy)
        for (int dx = -rx; dx <= rx; ++dx)
            if (dx || dy) tiles.emplace_back(130 + dx, 125 + dy);
    const std::vector<int> kind(kinds);
    std::vector<std::vector<std::uint8_t>> out;
    for (std::size_t i = 0; i < n;) {
        std::vector<std::uint8_t> body{0x13, 0};
        for (; i < n && body[1] < 60; ++i, ++body[1]) {
            const auto [x, y] = tiles[i % tiles.size()];
            const int id = 0x1000 + int(i), k = kind[i % kind.size()];
            for (int b : {id >> 8, id & 255, k >> 8, k & 255, x, y, x, y, int(i % 8) << 4, 0}) body.push_back(std::uint8_t(b));
        }
        out.push_back(std::move(body));
    }
    return out;
}

}  // namespace sample
