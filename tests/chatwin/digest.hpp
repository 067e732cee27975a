// FNV-1a 64 over table rows written as text, for the row digests of transcribed tables.
#pragma once

#include <cstdint>
#include <string_view>

namespace chat_test {

inline std::uint64_t fnv(std::string_view s, std::uint64_t h = 0xcbf29ce484222325ull) {
    for (unsigned char c : s) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

}  // namespace chat_test
