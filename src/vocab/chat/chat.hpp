// The chat messages other modules send or read (Said, SayTo, NpcSay) and the speech-balloon
// components that name tags stack under. The chat core answers the messages and builds the
// balloons.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ecs/entity.hpp"
#include "vocab/chat/log.hpp"

namespace chat {

// [SECTION] Messages

// One line the player says; `to` is the whisper partner of a whisper.
struct Said {
    std::string text;
    std::optional<std::string> to;
};

// Asks the chat line to open in a mode.
enum class SayTo : std::uint8_t { Normal, Party, Guild, Whisper };

// A line a non-player character says over its head.
struct NpcSay {
    std::string text;
    engine::ecs::Entity npc;
};

// [SECTION] Speech balloons

// On a balloon's root node.
struct Balloon {
    struct Row {
        std::string text;
        float end = 0;  // engine seconds
        friend bool operator==(const Row&, const Row&) = default;
    };
    std::vector<Row> rows;  // display order; the last is the newest
    engine::ecs::Entity speaker;
    std::size_t tags = 0;   // guild tag lines at the top
    bool gm = false;        // gold rows

    // The texts of the rows still live at `now` (end strictly later), in order.
    std::vector<std::string_view> said(float now) const;
};

// On each said-row text node: that row's end time.
struct BalloonRow {
    float end = 0;
};

}  // namespace chat
