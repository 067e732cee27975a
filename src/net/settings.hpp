// Built-in settings of the game-server line: the official host names, the fallback address,
// the server-identity public key and the time-outs. A session takes them by value, so tests
// and tools pass their own (a local test key, short time-outs).
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace net {

struct Settings {
    // The one host that has a fallback address when it cannot be reached.
    std::string main_host = "play.kessazuvivaz.net";
    // Tried with the same port when the main host fails.
    std::string fallback = "203.0.113.10";
    // Names that must belong to a product server; a plain development server there is refused.
    std::vector<std::string> official = {"kessazuvivaz.net", "play.kessazuvivaz.net", "eu.kessazuvivaz.net",
                                         "www.kessazuvivaz.net", "203.0.113.10"};
    // Uncompressed P-256 point of the key that signs the identity answer of product servers.
    // Its private half lives only with the servers; tests pass their own key.
    std::array<std::uint8_t, 65> identity_key = {
        0x04, 0x69, 0xd9, 0x12, 0x27, 0xe6, 0x78, 0x13, 0x98, 0xe7, 0xe6, 0x71, 0x50, 0xb5, 0x3c, 0x82,
        0x53, 0x7c, 0xf7, 0xbf, 0xcc, 0xa8, 0x2f, 0x7f, 0xed, 0xb2, 0xce, 0x25, 0x04, 0x2b, 0x9f, 0x0e,
        0xe5, 0xdf, 0x2f, 0x4d, 0xeb, 0x35, 0x67, 0x00, 0xe5, 0x7c, 0x29, 0x27, 0xfd, 0x5e, 0xdd, 0x3d,
        0x1c, 0x45, 0x73, 0xd1, 0x2b, 0xdd, 0x24, 0x79, 0xf9, 0x7e, 0xf1, 0x71, 0xc1, 0x75, 0x63, 0x97,
        0x70};
    // Connect time-out per resolved address.
    std::chrono::milliseconds connect_timeout{8000};
    // How long the entry exchange and the game server's hello may each wait for the server:
    // one that takes the connection and never speaks ends the line instead of holding it.
    std::chrono::milliseconds answer_timeout{20000};
    // How long a wait for a command lasts before the line is checked for a server close.
    std::chrono::milliseconds command_poll{1000};
    // How long leaving the line waits for the server to close it after the logout.
    std::chrono::milliseconds leave_wait{1000};
    // Events the game has not taken yet, at most. With the queue full the session reads no
    // more, so TCP slows down a server that sends faster than the game takes its frames
    // (a frame is at most 64 KiB, so the queue holds at most some 64 MiB of them).
    std::size_t event_queue = 1024;
    // The line handle's clock for its bookkeeping (pending answers, zone moves, drops);
    // tests drive it by hand.
    std::function<std::chrono::steady_clock::time_point()> clock = [] { return std::chrono::steady_clock::now(); };
};

using IdentityKey = std::array<std::uint8_t, 65>;

// An identity public key written as 130 hex digits (an uncompressed P-256 point, first byte
// 04); none for anything else. VORN_IDENTITY_KEY uses it so a developer can trust a local
// product-mode test server.
std::optional<IdentityKey> identity_key_from_hex(std::string_view hex);

}  // namespace net
