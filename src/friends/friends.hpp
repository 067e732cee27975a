// The friend system's pure parts: what one server frame changes in friends::Messenger
// (friends::apply and friends::Change), the requests to the game server byte for byte, the
// letter packet with its shown-items marker, the friend window's state texts, the place of
// the letter-read window and the shown-item pictures of both letter windows. The systems in
// systems.hpp carry them out.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ui/panes.hpp"
#include "vocab/friends/messenger.hpp"
#include "vocab/inventory/inventory.hpp"

namespace net {
class Net;
}

namespace friends {

using Bytes = std::vector<std::uint8_t>;

// Window ids.
inline constexpr std::string_view FRIENDS = "friends", FRIEND_ADD = "friend_add", LETTER_WRITE = "letter_write",
                                  LETTER_READ = "letter_read";
// Asker id of the friend-request boxes.
inline constexpr std::string_view FRIEND_REQ = "friend_req";
// The sender whose letters are the game staff's.
inline constexpr std::string_view STAFF = "Kessa Team";
inline constexpr std::size_t MAX_TEXT = 999;  // a letter's text, marker included
inline constexpr std::uint8_t MARK = 0x1F;    // starts the shown-items marker "\x1Fs:3,17"

// [SECTION] Server frames

struct ChangeKinds {
    struct Init { std::uint8_t letters = 0; };
    struct Added { std::string name; };
    struct Request { std::string name; };
    struct Deleted { std::string name; };
    struct State { std::string name; std::uint8_t state = 0; };
    struct Sent { std::uint8_t result = 0; };
    struct Arrived { std::uint16_t key = 0; std::string from, subject; std::uint8_t state = 0; };
    struct Read { std::uint16_t key = 0; std::string body; };
    struct Removed { std::uint16_t key = 0; };
    struct Refused { std::uint32_t text = 0; std::optional<std::string> name; };
    struct Room { std::string host, with; std::uint32_t ticket = 0; std::uint16_t number = 0; std::uint8_t result = 0; };
    struct Invited { std::uint32_t serial = 0; std::uint8_t result = 0; };
    struct Shows { std::uint16_t key = 0; std::size_t listed = 0, held = 0; };
};
using ChangeVariant = std::variant<ChangeKinds::Init, ChangeKinds::Added, ChangeKinds::Request, ChangeKinds::Deleted,
                                   ChangeKinds::State, ChangeKinds::Sent, ChangeKinds::Arrived, ChangeKinds::Read,
                                   ChangeKinds::Removed, ChangeKinds::Refused, ChangeKinds::Room, ChangeKinds::Invited,
                                   ChangeKinds::Shows>;
struct Change : ChangeKinds, ChangeVariant {
    using ChangeVariant::ChangeVariant;
};

// Whether the frame's head codes are one of the friend system's (a cheap look, no decoding).
bool ours(std::span<const std::uint8_t> frame);
// Decodes one whole game-server frame and makes its changes to the model; nothing for a
// frame that is not one of the friend system's or is too short (then nothing changed).
std::optional<Change> apply(Messenger& m, std::span<const std::uint8_t> frame);

// What a change asks of the screen beyond the model: chat lines, boxes, windows.
struct Report {
    std::vector<std::string> lines;                      // system lines
    std::vector<std::string> tells;                      // information boxes
    std::vector<std::pair<std::uint32_t, std::string>> asks;  // "friend_req" boxes: code, text
    bool close_write = false;                            // the letter went: close "letter_write"
    std::optional<float> read_height;                    // place "letter_read" this high
    std::optional<ChangeKinds::Room> join;               // a room granted: open its link
};
// `now` is the elapsed game time; `friends_open` whether the friend window is open.
Report report(Messenger& m, const Change& c, float now, bool friends_open);

// Opens or moves "letter_read" for the letter being read at height `h` (182, or 234 while
// items are shown): 370 wide for a staff letter, else 250; kept inside the screen.
void place_read(ui::Panes& panes, const Messenger& m, float h);

// [SECTION] Requests

// A name in its 10-byte field: the first 10 bytes (a cut may split a character), zero-padded.
Bytes name_field(std::string_view name);
Bytes add_request(std::string_view name);                       // C1 0D C1
Bytes delete_request(std::string_view name);                    // C1 0D C3
Bytes answer_request(bool accept, std::string_view name);       // C1 0E C2
Bytes refuse_request(std::uint8_t state);                       // C1 04 C4
Bytes read_request(std::uint16_t key);                          // C1 06 C7 00
Bytes delete_letter_request(std::uint16_t key);                 // C1 06 C8 00
Bytes room_request(std::string_view name);                      // C1 0D CA
Bytes invite_request(std::string_view name, std::uint16_t room, std::uint32_t serial);  // C1 13 CB

// The shown-items marker of the bag slots in slot order: "\x1Fs:12,15"; empty for none.
std::string marker(std::span<const std::uint8_t> slots);
// The longest prefix of `body` that ends on a character boundary and is at most `limit` bytes.
std::string_view body_with(std::string_view body, std::size_t limit);
// The letter packet (C4 C5): serial, recipient and subject fields, the cut body and marker.
Bytes letter(std::uint32_t serial, std::string_view to, std::string_view subject, std::string_view body,
             std::span<const std::uint8_t> slots);
// Logs and queues the add request (dropped while the line is down or absent).
void add(net::Net* net, std::string_view name);
// Queues a letter, or with VORN_LETTER_DRY=1 only logs its text; `dry` is that switch.
void post(net::Net* net, Bytes packet, bool dry);
// The bag slots of the filled show slots, in slot order.
std::vector<std::uint8_t> shown_bag_slots(const Messenger& m);

// [SECTION] Chat rooms (rooms.cpp)

inline constexpr int ROOM_W = 250, ROOM_H = 170;  // a new room window

// The friend a room is with: `with` while it has no members; with one or two members the
// first that is not the hero; none for bigger rooms or one where every member is the hero.
std::optional<std::string_view> partner(const Room& room);
// The corners in use for placing a new room window: the open letter and friend windows', then
// every room's (hidden ones too), cut toward zero.
std::vector<std::pair<int, int>> taken(const Messenger& m, const ui::Panes& panes);
// A free top-left corner for a new room window, stepping from (100, 100); none after 400 tries.
std::optional<std::pair<int, int>> place_room(std::span<const std::pair<int, int>> used);
// Where a room answer would go: the friend's room to rejoin, or the lowest free slot and a free
// place for a new window; none (logged) when there is no slot or no place.
struct Seat {
    Room* rejoin = nullptr;
    std::string_view window;
    std::pair<int, int> at;
};
std::optional<Seat> seat(Messenger& m, const ui::Panes& panes, std::string_view with, std::uint16_t number);
// Takes in a room answer's link: rejoins the friend's room, or opens a new one in the lowest
// free slot at a free place and shows it. The window id, or empty when the link was dropped
// (no slot or no place).
std::string_view join(Messenger& m, ui::Panes& panes, std::string_view with, std::uint16_t number, chatroom::Link link,
                      std::string me);
std::string room_title(const Room& room);
// One event of a room's link carried out on the room.
void hear(Room& room, const chatroom::Heard& h);
// Each frame: open room windows' rectangles kept, up to ROOM_EVENTS of every link's events
// taken in; whether anything changed.
bool follow(Messenger& m, const ui::Panes& panes);
// Leaves the room of the window (its link sends the leave); nothing when no room has it.
void leave(Messenger& m, ui::Panes& panes, std::string_view id);
// Takes a room window off the screen, the room kept; and brings it back.
void hide(Messenger& m, ui::Panes& panes, std::string_view id);
void show(Messenger& m, ui::Panes& panes, std::string_view id);

// [SECTION] Windows

// The friend list's state column for a state byte.
std::string state_text(std::uint8_t state);
// The part of a date before its first space (all of it when it has none) and the rest.
std::pair<std::string_view, std::string_view> split_date(std::string_view date);

// One item picture of a letter window: its cell, the item (none for one no longer with the
// sender) and, in the read window, whether it is still with the sender.
struct Picture {
    std::string_view window;
    float x = 0, y = 0, w = 30, h = 30;
    std::optional<items::Item> item;
    std::optional<bool> with_sender;
    friend bool operator==(const Picture&, const Picture&) = default;
};
std::vector<Picture> shown_items(const Messenger& m, const ui::Panes& panes, const inventory::Inventory* inventory);

}  // namespace friends
