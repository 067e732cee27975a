// The chat window's files in the user folder: the placement "chat_window.txt" and one history
// per character in "chat/". Writes go through the user-folder helper (temporary file renamed
// over the old one); a history that does not read back cleanly is set aside, never overwritten.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chatwin/formats.hpp"
#include "vocab/chatwin/model.hpp"
#include "engine/ecs/fwd.hpp"
#include "engine/ecs/system.hpp"
#include "engine/time/time.hpp"

namespace chat {
struct ChatLog;
}

namespace chatwin {

// [SECTION] Paths

inline constexpr std::string_view PLACE_FILE = "chat_window.txt";
inline constexpr std::string_view HISTORY_DIR = "chat";
inline constexpr std::string_view DONE_FILE = "purged.txt";

// The history file's name of a character: vorn::escaped_name, so no name can reach outside
// the folder and two names never share a file. An empty name, or one that would take the
// purge record's name, gets a "-" that no escape ends with.
std::string history_file(std::string_view name);
// The same below the user folder: "chat/<file>".
std::filesystem::path history_rel(std::string_view name);
std::filesystem::path history_path(std::string_view name);
std::filesystem::path layout_path();
std::filesystem::path done_path();

// [SECTION] Placement

// Writes the placement file when a rectangle is known; a failure is logged.
void save_place(const Place& place);
// The placement file's place; the default place when it is missing, unreadable or out of range.
Place read_place();
// Start-up: reads the placement file into Place.
void load_place(engine::ecs::ResMut<Place> place);

// [SECTION] Histories

// A character's history from its file: missing counts as empty; unreadable lines are skipped
// one by one and the rest is used, with a copy of the file as it was kept aside (the next save
// drops those lines); a file that cannot be read at all is renamed aside and counts as empty.
Saved load_history(std::string_view name);

// Writes the model's history (for its owner); false, with a warning, when it could not.
bool write_history(const ChatWin& win, std::span<const std::string> muted, std::span<const Chan> hidden);

// Whether the history is written this frame: a System line as the newest waits until 5 s
// have passed since the last write (or since 0 before the first); anything else is written at
// once, at most once a second.
bool save_due(const ChatWin& win, float now, std::optional<float> last_write);
// Each frame: writes the current character's history when it changed (see save_due).
void save(engine::ecs::ResMut<ChatWin> win, engine::ecs::Res<chat::ChatLog> log,
          std::optional<engine::ecs::Res<engine::time::Time<>>> clock, engine::ecs::Local<std::optional<float>> last_write);
// When the client ends (window closed, a signal, an exit): what waits is written.
void save_on_exit(engine::ecs::ResMut<ChatWin> win, engine::ecs::Res<chat::ChatLog> log);

}  // namespace chatwin
