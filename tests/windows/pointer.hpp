// Pointer steps of the windows' end-to-end tests: the pointer placed and the left button
// clicked at a point of the virtual screen (640 x 480), as the player's mouse does.
#pragma once

#include <glm/vec2.hpp>

#include "engine/app/app.hpp"
#include "support/client/pointer.hpp"
#include "support/server/test_server.hpp"

namespace windows_test {

using support::primary_window;
using support::pointer_at;

// A left click at `virt`: the press, then the release a frame later.
inline void click(engine::app::App& app, glm::vec2 virt) { support::click_at(app, virt); }

// Whether the server heard exactly this frame from the client.
inline bool heard(const testserver::Server& server, const testserver::Bytes& want) {
    for (const testserver::Bytes& f : server.received())
        if (f == want) return true;
    return false;
}

}  // namespace windows_test
