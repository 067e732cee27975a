// Settings of the game-server line that come from text.
#include "net/settings.hpp"

namespace net {

// Decodes hex digits of either case in pairs, high digit first, and gives nullopt as soon as the
// length, a digit or the leading byte does not fit.
std::optional<IdentityKey> identity_key_from_hex(std::string_view hex) {
    if (hex.size() != 130) return std::nullopt;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    IdentityKey key{};
    for (std::size_t i = 0; i < key.size(); ++i) {
        int hi = nibble(hex[2 * i]), lo = nibble(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // "f4" gives 15 and 4, so 15 * 16 + 4 = 244.
        key[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    if (key[0] != 0x04) return std::nullopt;
    return key;
}

}  // namespace net
