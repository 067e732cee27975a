// friends::FriendsPlugin: the friend system's model (friends::Messenger) and, while playing,
// in one Update chain: the server's friend and letter frames, friend requests from the rest
// of the client, the answers to its boxes, the presses on its windows and the painter of the
// friend, friend-request and letter windows; the letters' shown items as item pictures; the
// reset on leaving the game, which also closes every chat room's connection.
#pragma once

#include "engine/app/fwd.hpp"

namespace friends {

struct FriendsPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace friends
