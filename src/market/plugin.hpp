// market::MarketPlugin: the grand market's state (market::Market), the web answers' channel
// (market::Fetch) and its background's handle (market::Art); while playing one Update chain:
// the server's frames, the window's closing and the request queue; the reset on leaving the
// game.
#pragma once

#include "engine/app/fwd.hpp"

namespace market {

struct MarketPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace market
