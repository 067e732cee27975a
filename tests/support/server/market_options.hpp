// How the small world's grand market answers (support/server/market_world.hpp).
#pragma once

#include <cstdint>
#include <optional>

namespace testserver {

struct MarketOptions {
    std::optional<std::uint8_t> mute;  // requests of this sub-code go unanswered
    bool stray = false;                // a stray page of another kind before every page
};

}  // namespace testserver
