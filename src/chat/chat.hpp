// The chat core's share of the client so far: the chat log that other modules print system
// lines into (chat::ChatLog::push). The chat window that shows them comes with the chat core.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/render/color.hpp"

namespace chat {

// One system line and its colour.
struct Line {
    std::string text;
    engine::render::Color colour;
};

// Resource: every line printed this run, oldest first.
struct ChatLog {
    std::vector<Line> lines;

    // Appends a system line in `colour` (linear red, green, blue, alpha).
    void push(std::string text, engine::render::Color colour) { lines.push_back({std::move(text), colour}); }
};

}  // namespace chat
