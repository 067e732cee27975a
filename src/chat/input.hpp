// The chat input line's keyboard: opening requests, the key map (send, recall, editing, the
// log's keys) and the byte limits of its two boxes. `press` handles one key press on plain
// state so tests can drive it; the `input` system feeds it the frame's presses.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chat/chat.hpp"
#include "vocab/chatwin/rules.hpp"
#include "engine/input/keyboard.hpp"
#include "vocab/hud/layout.hpp"

namespace chat {

inline constexpr std::size_t NAME_BYTES = 10;  // the name box
inline constexpr std::size_t LINE_BYTES = 60;  // the message box

// Everything one key press may touch.
struct LineState {
    Chat& chat;
    ChatLog& log;
    hud::Typing& typing;
    const chatwin::PostGate& gate;
    float now = 0;
    bool chat_win_open = false;  // Enter leaves the line closed while the chat window is open
    std::vector<Said>* said = nullptr;
};

struct Press {
    engine::input::Key key{};
    std::optional<std::string> text{};
    bool repeat = false;
    bool ctrl = false;     // Control or Option
    bool command = false;  // Command
};

// What the press did for the keyboard: true when Escape was taken by the line.
bool press(LineState& s, const Press& p);

// The line opens for a mode of the fan menu, or to a named player.
void open_to(LineState& s, SayTo mode);
void open_whisper(LineState& s, std::string_view name);

// The byte limit of the message box for a candidate text.
std::size_t line_limit(const Chat& chat, std::string_view candidate);

// Types characters into the box that has the keyboard, each only while its limit holds.
void type_into(Chat& chat, std::string_view typed);

}  // namespace chat
