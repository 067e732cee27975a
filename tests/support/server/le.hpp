// Little-endian fields of the small world's frames, written and read as its servers do.
#pragma once

#include <cstddef>
#include <cstdint>

#include "support/server/test_server.hpp"

namespace testserver {

inline void le16(Bytes& b, std::uint16_t v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}

inline void le32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}

// The four bytes of `f` from `at`; the caller has checked the frame's length.
inline std::uint32_t u32_le(const Bytes& f, std::size_t at) {
    return std::uint32_t(f[at]) | std::uint32_t(f[at + 1]) << 8 | std::uint32_t(f[at + 2]) << 16 |
           std::uint32_t(f[at + 3]) << 24;
}

}  // namespace testserver
