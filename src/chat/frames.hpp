// The chat frames as the chat reads them from the raw-frame events: public lines, objects
// speaking, whispers, notices and players in view, each decoded into a record with its texts
// made safe to show. Pure: bytes in, a record out (chat/receive.hpp says what each one does).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>

#include "net/ids.hpp"

namespace chat {

using net::HERO_ID;
inline constexpr std::uint8_t GM_BUFF = 28;    // the game-master mark

struct PublicLine {      // C1 00
    std::string speaker, text;
};
struct ObjectSays {      // C1 01
    std::uint16_t id = 0;
    std::string text;
};
struct WhisperIn {       // C1 02
    std::string sender, text;
};
struct NoticeIn {        // C1 0D
    std::uint8_t type = 0;
    std::string text;
};
struct PlayerInView {    // C2 12, first record
    std::string name;
    bool gm = false;     // carries buff 28
};
using ChatFrame = std::variant<PublicLine, ObjectSays, WhisperIn, NoticeIn, PlayerInView>;

// The chat frame a raw frame is, or none (another frame, or too short for its kind).
std::optional<ChatFrame> decode(std::span<const std::uint8_t> frame);

// A text field of a server frame as the client shows it: up to its first zero byte, invalid
// UTF-8 replaced by U+FFFD, and control characters (which could break or forge lines) too.
std::string server_text(std::span<const std::uint8_t> field);

}  // namespace chat
