// The ids of the chat-room windows, which the window registry and the text fields treat
// apart (Escape never closes them). Header-only.
#pragma once

#include <array>
#include <string_view>

namespace friends {

inline constexpr int ROOMS = 8;  // chat-room windows "chat_room0" to "chat_room7"
inline constexpr std::array<std::string_view, ROOMS> ROOM_IDS = {"chat_room0", "chat_room1", "chat_room2", "chat_room3",
                                                                "chat_room4", "chat_room5", "chat_room6", "chat_room7"};

// True exactly for the eight chat-room window ids "chat_room0" to "chat_room7".
constexpr bool is_room(std::string_view id) {
    constexpr std::string_view PREFIX = "chat_room";
    return id.size() == PREFIX.size() + 1 && id.substr(0, PREFIX.size()) == PREFIX && id.back() >= '0' &&
           id.back() < '0' + ROOMS;
}

}  // namespace friends
