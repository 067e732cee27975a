// What the notices target stands in for around the console's reader: its filter and answer
// line without the item catalogue they share a file with (which clang cannot build), and the
// class names without the game's text table. The target leaves the filter empty, so every
// player is a row.
#include "gm/console.hpp"
#include "vocab/windows/classes.hpp"

#include <string>

namespace gm {

std::string_view kind_name(Kind k) { return k == Kind::Gm ? "Gm" : k == Kind::Ai ? "Ai" : "Real"; }

bool passes(const Who&, std::string_view) { return true; }

std::vector<const Who*> Console::rows() const {
    std::vector<const Who*> out;
    for (const Who& w : players) out.push_back(&w);
    return out;
}

void Console::say(std::string text, engine::render::Color colour) {
    answer = std::pair{std::move(text), colour};
    dirty = true;
}

}  // namespace gm

namespace windows {

std::string class_name(std::uint8_t code) { return "class " + std::to_string(code); }

}  // namespace windows
