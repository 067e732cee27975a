// Built-in settings of the game-server line: the official host names, the fallback address,
// the server-identity public key and the time-outs. A session takes them by value, so tests
// and tools pass their own (a local test key, short time-outs).
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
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
    // Uncompressed P-256 point that signs the identity answer of product servers.
    std::array<std::uint8_t, 65> identity_key = {
        0x04, 0x1c, 0x50, 0x74, 0x8a, 0x63, 0x5a, 0x35, 0x6d, 0xdf, 0xc6, 0xde, 0xaa, 0xfb, 0x6c, 0x7d,
        0x7c, 0x68, 0xc3, 0x8a, 0x00, 0xb3, 0x01, 0x3c, 0x07, 0xa3, 0x48, 0x57, 0x59, 0x35, 0xc9, 0x65,
        0x3b, 0x38, 0x9b, 0x0c, 0x45, 0x39, 0x74, 0xf7, 0x50, 0x72, 0x9e, 0x0a, 0x93, 0x17, 0x1d, 0xdb,
        0xfa, 0x58, 0x5d, 0x97, 0xcd, 0x6a, 0xe0, 0x8d, 0x1f, 0x9a, 0x0d, 0x23, 0x42, 0xc1, 0xf0, 0x77,
        0x07};
    // Connect time-out per resolved address.
    std::chrono::milliseconds connect_timeout{8000};
    // How long a wait for a command lasts before the line is checked for a server close.
    std::chrono::milliseconds command_poll{1000};
    // How long leaving the line waits for the server to close it after the logout.
    std::chrono::milliseconds leave_wait{1000};
    // The line handle's clock for its bookkeeping (pending answers, zone moves, drops);
    // tests drive it by hand.
    std::function<std::chrono::steady_clock::time_point()> clock = [] { return std::chrono::steady_clock::now(); };
};

}  // namespace net
