// Answering the message box as a player does: a click on its yes or no button. A request from
// another player takes no Enter (it stays the chat line's), so tests answer those by click.
#pragma once

#include <optional>

#include "support/client/pointer.hpp"
#include "ui/asks.hpp"
#include "vocab/hud/layout.hpp"

namespace support {

// Clicks the head box's yes (or no) button; false when none is drawn.
// The box is drawn in the frame after it is queued, so a few frames are given for it.
inline bool click_box(engine::app::App& app, bool yes = true) {
    std::optional<glm::vec2> at;
    for (int frame = 0; frame < 10 && !at; ++frame) {
        for (auto [b, v] : app.world().query<const ui::AskButton, const hud::Virt>())
            if (b.yes == yes) at = glm::vec2{(v.left + v.right) / 2, (v.top + v.bottom) / 2};
        if (!at) app.update();
    }
    if (at) click_at(app, *at);
    return at.has_value();
}

}  // namespace support
