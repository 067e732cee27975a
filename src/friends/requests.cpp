// Requests handed to the game-server line: a friend asked for, and a letter sent or, on the
// developer's dry run, only logged.
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "friends/friends.hpp"
#include "net/net.hpp"

namespace friends {

namespace {

constexpr std::size_t TEXT_AT = 82;

void send(net::Net* net, Bytes packet) {
    if (net) net->send(std::move(packet));
}

}  // namespace

void add(net::Net* net, std::string_view name) {
    engine::log::info("friends: add {}", text::debug(name));
    send(net, add_request(name));
}

void post(net::Net* net, Bytes packet, bool dry) {
    if (!dry) {
        send(net, std::move(packet));
        return;
    }
    std::string shown;
    if (packet.size() > TEXT_AT)
        for (char c : text::lossy(std::span<const std::uint8_t>(packet).subspan(TEXT_AT)))
            shown += c == char(MARK) ? std::string("<1F>") : std::string(1, c);
    engine::log::info("friends: letter not sent (VORN_LETTER_DRY), text {}", text::debug(shown));
}

std::vector<std::uint8_t> shown_bag_slots(const Messenger& m) {
    std::vector<std::uint8_t> out;
    for (const auto& s : m.show_slots)
        if (s) out.push_back(s->bag);
    return out;
}

}  // namespace friends
