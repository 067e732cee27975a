// The colour each player's name is drawn in (by player-killer state, party and guild). The
// actors fill it; the chat box draws speakers' names in it and redraws when it changes.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/color.hpp"

namespace gold_look {

// Resource: player name (exact text) -> the colour of that name.
struct NameColors {
    std::map<std::string, engine::render::Color, std::less<>> by_name;

    [[nodiscard]] std::optional<engine::render::Color> try_get(std::string_view name) const {
        auto it = by_name.find(name);
        return it == by_name.end() ? std::nullopt : std::optional(it->second);
    }
};

}  // namespace gold_look
