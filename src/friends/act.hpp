// friends::Act, the component on every clickable area of the friend, friend-request and
// letter windows: what a press there does.
#pragma once

#include <cstdint>
#include <string_view>

namespace friends {

struct Act {
    // In the order of the game's own numbering of the actions.
    enum class Kind : std::uint8_t {
        Tab,           // n: 0 friends, 1 letters, 2 chat rooms
        RefuseChat,
        PickFriend,    // n: index
        PickLetter,    // n: letter key
        Tick,          // n: letter key
        TickAll,
        Scroll,        // n: -1 up, +1 down
        AddFriend,
        DeleteFriend,
        ChatFriend,
        Write,
        Read,
        Reply,
        DeleteTicked,
        AddOk,
        AddCancel,
        Send,
        CloseWrite,    // the letter-write window's close (asks first while it holds text)
        Previous,
        Next,
        ReplyRead,
        DeleteRead,
        ShowSlot,      // n: slot 0..4
        LetterWiki,
        Close,         // id: the window
        InvitePanel,   // id: the room's window
        Invitee,       // n: friend index, id: the room's window
        Invite,        // id
        RoomFocus,     // id
        HideRoom,      // id
        LeaveRoom,     // id
        PickRoom,      // id: the room's window
        HideRooms,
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
