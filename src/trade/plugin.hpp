// trade::TradePlugin: the trade module's state (trade::Trade, Store, Duel, Prompt, Ledger) and,
// while playing, in PreUpdate the accept switched off by a click on the offer; in one Update
// chain the ledger, the server's frames, requests, answers, the prompt's Escape, closing,
// buttons, the prompt's confirmation, the store flows, the windows, the boxes, the tint and
// the store signs; the zen-store switch in every screen; the reset on leaving the game.
#pragma once

#include "engine/app/fwd.hpp"

namespace trade {

struct TradePlugin {
    void build(engine::app::App& app) const;
};

}  // namespace trade
