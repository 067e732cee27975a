// friends::Act, the component on every clickable area of the friend, friend-request and
// letter windows: what a press there does.
#pragma once

#include <cstdint>
#include <string_view>

namespace friends {

struct Act {
    enum class Kind : std::uint8_t {
        Close,         // id: the window
        CloseWrite,    // the letter-write window's close (asks first while it holds text)
        HideRoom,      // id
        LeaveRoom,     // id
        Tab,           // n: 0 friends, 1 letters, 2 chat rooms
        RefuseChat,
        Scroll,        // n: -1 up, +1 down
        PickFriend,    // n: index
        AddFriend,
        DeleteFriend,
        ChatFriend,
        Write,
        TickAll,
        Tick,          // n: letter key
        PickLetter,    // n: letter key
        Read,
        Reply,
        DeleteTicked,
        PickRoom,      // id: the room's window
        HideRooms,
        AddOk,
        AddCancel,
        ShowSlot,      // n: slot 0..4
        Send,
        LetterWiki,
        ReplyRead,
        DeleteRead,
        Previous,
        Next,
        Invitee,       // n: friend index
        RoomFocus,     // id
    };
    Kind kind = Kind::Close;
    std::int64_t n = 0;
    std::string_view id;

    constexpr Act() = default;
    constexpr Act(Kind k, std::int64_t value = 0, std::string_view window = {}) : kind(k), n(value), id(window) {}

    // Picks and ticks make no click sound.
    bool silent() const {
        switch (kind) {
            case Kind::PickFriend:
            case Kind::PickLetter:
            case Kind::Tick:
            case Kind::TickAll:
            case Kind::ShowSlot:
            case Kind::Invitee:
            case Kind::RoomFocus:
            case Kind::PickRoom: return true;
            default: return false;
        }
    }
    friend constexpr bool operator==(const Act&, const Act&) = default;
};

}  // namespace friends
