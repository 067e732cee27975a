// Address splitting.
#include "net/addr.hpp"

#include "engine/base/text.hpp"

#include <algorithm>

namespace net {

std::pair<std::string, std::uint16_t> addr(std::string_view text) {
    constexpr std::uint16_t default_port = 44406;
    std::string_view t = text::trim(text);
    // Text with several colons, such as a bare IPv6 address, is kept whole as the host.
    if (std::count(t.begin(), t.end(), ':') != 1) return {std::string(t), default_port};
    auto colon = t.find(':');
    auto port = text::parse_uint<std::uint16_t>(t.substr(colon + 1));
    // The host may be empty: ":5000" gives "" and 5000.
    return {std::string(t.substr(0, colon)), port.value_or(default_port)};
}

}  // namespace net
