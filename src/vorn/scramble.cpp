// Stage A (running-byte XOR table) and stage B (3-byte XOR) of scrambled data files.
#include "vorn/scramble.hpp"

#include "vorn/keys.hpp"

namespace vorn {

// Undoes and applies two byte scrambles. decrypt and encrypt both step the running byte from the
// scrambled side, one from its input and the other from its output, which keeps them in step. No
// state outlives a call, so a buffer passed in pieces can come out different from the same buffer
// passed whole.
std::vector<std::uint8_t> decrypt(std::span<const std::uint8_t> scrambled) {
    std::vector<std::uint8_t> out(scrambled.size());
    std::uint8_t r = keys::DECRYPT_START;
    for (std::size_t i = 0; i < scrambled.size(); ++i) {
        std::uint8_t s = scrambled[i];
        out[i] = static_cast<std::uint8_t>((s ^ keys::DECRYPT_TABLE[i % 16]) - r);
        r = static_cast<std::uint8_t>(s + keys::DECRYPT_ADD);
    }
    return out;
}

std::vector<std::uint8_t> encrypt(std::span<const std::uint8_t> plain) {
    std::vector<std::uint8_t> out(plain.size());
    std::uint8_t r = keys::DECRYPT_START;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        // Sums wrap at 256: plain 250 with r = 10 gives 4, and decrypt's 4 - 10 wraps back to 250.
        auto s = static_cast<std::uint8_t>(static_cast<std::uint8_t>(plain[i] + r) ^ keys::DECRYPT_TABLE[i % 16]);
        out[i] = s;
        r = static_cast<std::uint8_t>(s + keys::DECRYPT_ADD);
    }
    return out;
}

void xor3_in_place(std::span<std::uint8_t> bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] ^= keys::XOR3_KEY[i % 3];
}

std::vector<std::uint8_t> xor3(std::span<const std::uint8_t> scrambled) {
    std::vector<std::uint8_t> out(scrambled.begin(), scrambled.end());
    xor3_in_place(out);
    return out;
}

}  // namespace vorn
