// friends::Messenger, the friend system's one resource: the friend list with online states,
// the friend requests waiting for an answer, the letter box, the letter being read and the
// items it shows, the letter being written's shown items, and the open chat rooms (each with
// its own connection, chatroom::Link). The friends' plug-in fills it from the game server and
// puts it back to its default on leaving the world; the chat window's sidebar and the party's
// auto-accept read the friend list. Header-only.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chatroom/link.hpp"
#include "items/item.hpp"

namespace friends {

// A state byte below this is "online" (the value then tells which server); 252 to 255 mean
// offline or one of the special states the friend window tells apart.
inline constexpr std::uint8_t OFFLINE = 252;
inline constexpr std::size_t MAX_ROOMS = 8;
inline constexpr std::size_t SHOW_SLOTS = 5;
inline constexpr std::size_t ROOM_LINES = 100;
inline constexpr std::size_t ROOM_MEMBERS = 64;      // members a room keeps; a server announcing more is not heard
inline constexpr std::size_t ROOM_EVENTS = 64;       // events a room takes in per frame; the rest wait
inline constexpr std::size_t ROOM_CONNECTIONS = 16;  // room connections whose threads may run at once
inline constexpr std::size_t LIST_ROWS = 6;  // rows the friend window's lists show

struct Friend {
    std::string name;
    std::uint8_t state = OFFLINE;

    bool online() const { return state < OFFLINE; }
    friend bool operator==(const Friend&, const Friend&) = default;
};

struct Letter {
    std::string from;     // at most 10 bytes on the wire
    std::string date;     // as the server writes it, at most 30 bytes
    std::string subject;  // at most 32 bytes
    bool read = false;
    friend bool operator==(const Letter&, const Letter&) = default;
};

// One item a letter shows: the item while the sender still holds it, the sender's bag slot.
struct Shown {
    std::optional<items::Item> item;
    std::uint8_t slot = 0;
    bool with_sender = false;
    friend bool operator==(const Shown&, const Shown&) = default;
};

struct Rect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// One open chat room; dropping it drops its link, which leaves the room.
struct Room {
    std::optional<std::size_t> invitee;  // index into Messenger::friends
    chatroom::Link link = chatroom::Link::loose();
    std::string with;  // the friend the room was asked with
    std::string me;    // the hero's name when the room was made
    std::vector<std::pair<std::uint8_t, std::string>> members;
    std::vector<std::pair<std::string, bool>> lines;  // oldest first, at most ROOM_LINES; true: a system line (joined, left, an invitation)
    std::string said;
    std::string_view window;  // "chat_room0" .. "chat_room7"
    Rect rect;
    std::uint16_t number = 0;
    bool hidden = false;
    bool inviting = false;
    bool crowded = false;  // the member cap was hit and said
};

struct Invite {
    std::uint32_t serial = 0;
    std::string_view window;
    std::string name;
    friend bool operator==(const Invite&, const Invite&) = default;
};

struct Reading {
    std::uint16_t key = 0;
    std::string body;  // without the shown-items marker
    friend bool operator==(const Reading&, const Reading&) = default;
};

struct ShownList {
    std::uint16_t key = 0;
    std::vector<Shown> items;
    friend bool operator==(const ShownList&, const ShownList&) = default;
};

struct ShowSlot {
    std::uint8_t bag = 0;
    items::Item item;
    friend bool operator==(const ShowSlot&, const ShowSlot&) = default;
};

// Resource; replaced by a fresh default on leaving the world.
struct Messenger {
    std::vector<Friend> friends;
    std::optional<std::size_t> friend_row{};
    std::vector<std::string> requests{};  // the box of entry i asks "friend_req" with code i
    std::vector<Room> rooms{};            // at most MAX_ROOMS, window ids unique
    // The rooms' connections; a reset keeps it, since the threads of dropped links run on.
    chatroom::Pool links{ROOM_CONNECTIONS};
    bool links_full = false;              // the connection cap was hit and said
    std::vector<std::string> asked{};     // one-to-one rooms asked for, no answer yet
    std::vector<Invite> invites{};
    std::optional<std::string> deleting{};
    std::optional<Reading> reading{};
    std::optional<ShownList> shown{};
    std::optional<float> alert{};  // elapsed seconds at which a new letter came
    std::map<std::uint16_t, Letter> letters{};
    std::set<std::uint16_t> ticked{};
    std::size_t first_row = 0;
    std::optional<std::pair<std::string_view, std::string_view>> focus{};
    std::optional<std::string_view> room_row{};
    std::optional<std::uint16_t> letter_row{};
    std::uint32_t serial = 0;  // incremented before each letter and invitation sent
    std::array<std::optional<ShowSlot>, SHOW_SLOTS> show_slots{};
    std::optional<std::size_t> armed_slot{};
    bool refuse_chat = false;
    bool by_request = false;
    std::uint8_t mailbox = 0;  // the letter box's size as the server sent it
    bool letters_full = false; // a letter past the box's size was dropped and said
    std::uint8_t tab = 0;      // 0 friends, 1 letters, 2 chat rooms

    // The next serial, counted up first so that the first one is 1.
    std::uint32_t next_serial() { return ++serial; }
    // The chat room shown in window `id`; none when no room has that window.
    Room* room_in(std::string_view id) {
        for (Room& r : rooms)
            if (r.window == id) return &r;
        return nullptr;
    }
    bool any_shown_slot() const {
        for (const auto& s : show_slots)
            if (s) return true;
        return false;
    }
};

}  // namespace friends
