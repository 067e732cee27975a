// The small grammar the developer scripts share: timed steps split at ";", words, decimal
// and hexadecimal numbers, key names. Pure functions, so the parsing can be tested alone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/keyboard.hpp"

namespace dev {

// The environment variable's value; none when unset or not valid UTF-8.
std::optional<std::string> var(const char* name);

// A developer run: the client runs offscreen or logs in by itself (VORN_OFFSCREEN or
// VORN_USER set), as the updater's developer switches count it.
bool developer_run();

// Steps of a script: split at ";", each trimmed, empty ones dropped.
std::vector<std::string> steps(std::string_view script);
// Words of a step, split at white space.
std::vector<std::string_view> words(std::string_view step);

// A decimal number ("2", "-1.5", "+3"); none for anything else, also "inf", "nan" and
// numbers beyond the float range.
std::optional<double> decimal(std::string_view text);
// An unsigned whole number with an optional "+", digits only, within `max`.
std::optional<std::uint64_t> whole(std::string_view text, std::uint64_t max);
// A byte written in hexadecimal ("C1", "0e", "+FF"); none above FF or for other words.
std::optional<std::uint8_t> hex_byte(std::string_view word);

// A key by its script name ("a", "7", "F5", "Enter", "Ctrl", ...); none when unknown.
std::optional<engine::input::KeyCode> key_code(std::string_view name);

// The keyboard message the scripts write for a key code, pressed or released.
engine::input::KeyboardInput key_message(engine::input::KeyCode code, bool pressed);

}  // namespace dev
