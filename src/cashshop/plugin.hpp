// cashshop::CashShopPlugin: the cash shop's state (cashshop::Shop), its catalogue channel
// (cashshop::Fetch) and the kinds the tooltips name (cashshop::Kinds); while playing one
// Update chain: the Shop key, the server's frames, the catalogue answer, clicks and wheel, the developer
// purchases, the watch, the window with its boxes and input, and the sparkles; the catalogue
// asked on entering the game, the reset on leaving it.
#pragma once

#include "engine/app/fwd.hpp"

namespace cashshop {

struct CashShopPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace cashshop
