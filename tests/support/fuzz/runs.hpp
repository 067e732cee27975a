// A fuzz input as a run of frames, each a length byte and then that many bytes (the last one
// cut where the input ends): the form of the targets that read frame after frame into one
// state. tests/support/fuzz/seeds.cpp writes seeds of this form with run().
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace fuzz_runs {

template <class F>
void each_frame(const std::uint8_t* data, std::size_t size, F&& take) {
    for (std::size_t at = 0; at < size;) {
        const std::size_t n = std::min<std::size_t>(data[at], size - at - 1);
        take(std::span<const std::uint8_t>(data + at + 1, n));
        at += 1 + n;
    }
}

}  // namespace fuzz_runs
