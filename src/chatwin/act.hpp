// What a click on the chat window does: chatwin::Act, the 24 actions a clickable node can
// carry, and the components that carry one (chatwin::Hit on the node itself, chatwin::TipFor
// on the hover tip that explains it, chatwin::Face on a phone button's visible face). The
// drawing code only spawns these; chatwin::clicks (chatwin/clicks.hpp) and the tray answer
// them. Acts compare by variant and payload, which is how a tip or a face finds its node.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "engine/render/color.hpp"
#include "vocab/chatwin/chan.hpp"

namespace chatwin {

// Alternatives of chatwin::Act, in their numbered order 0 to 23.
struct ActKinds {
    struct Catch { friend bool operator==(Catch, Catch) = default; };                // 0 takes the pointer
    struct Opacity { friend bool operator==(Opacity, Opacity) = default; };          // 1
    struct BottomChat {                                                            // 2
        Chan chan;
        friend bool operator==(const BottomChat&, const BottomChat&) = default;
    };
    struct FindAll { friend bool operator==(FindAll, FindAll) = default; };          // 3
    struct TimeFilter { friend bool operator==(TimeFilter, TimeFilter) = default; }; // 4
    struct ToNewest { friend bool operator==(ToNewest, ToNewest) = default; };       // 5
    struct Settings { friend bool operator==(Settings, Settings) = default; };       // 6
    struct OpenTab {                                                               // 7
        std::size_t tab = 0;
        friend bool operator==(const OpenTab&, const OpenTab&) = default;
    };
    struct CloseTab {                                                              // 8
        std::size_t tab = 0;
        friend bool operator==(const CloseTab&, const CloseTab&) = default;
    };
    struct FriendThread {                                                          // 9
        std::string name;
        friend bool operator==(const FriendThread&, const FriendThread&) = default;
    };
    struct SpeakerMenu {                                                           // 10
        std::string name;
        float x = 0, y = 0;  // where the menu opens, in the drawing's coordinates
        friend bool operator==(const SpeakerMenu&, const SpeakerMenu&) = default;
    };
    struct MenuItem {                                                              // 11
        std::size_t item = 0;  // 0 whisper, 1 add friend, 2 mute or unmute, 3 and above party invite
        std::string name;
        friend bool operator==(const MenuItem&, const MenuItem&) = default;
    };
    struct Scroll {                                                                // 12
        std::ptrdiff_t step = 0;  // +1 older, -1 newer
        friend bool operator==(const Scroll&, const Scroll&) = default;
    };
    struct NextTarget { friend bool operator==(NextTarget, NextTarget) = default; }; // 13
    struct Send { friend bool operator==(Send, Send) = default; };                   // 14
    struct Close { friend bool operator==(Close, Close) = default; };                // 15
    struct FindOpen { friend bool operator==(FindOpen, FindOpen) = default; };       // 16
    struct SearchIn { friend bool operator==(SearchIn, SearchIn) = default; };       // 17
    struct FindClose { friend bool operator==(FindClose, FindClose) = default; };    // 18
    struct Tray { friend bool operator==(Tray, Tray) = default; };                   // 19
    struct PostSaved {                                                             // 20
        std::size_t slot = 0;
        friend bool operator==(const PostSaved&, const PostSaved&) = default;
    };
    struct EditSaved {                                                             // 21
        std::size_t slot = 0;
        friend bool operator==(const EditSaved&, const EditSaved&) = default;
    };
    struct DeleteSaved {                                                           // 22
        std::size_t slot = 0;
        friend bool operator==(const DeleteSaved&, const DeleteSaved&) = default;
    };
    struct SaveLine { friend bool operator==(SaveLine, SaveLine) = default; };       // 23
};

using ActVariant =
    std::variant<ActKinds::Catch, ActKinds::Opacity, ActKinds::BottomChat, ActKinds::FindAll, ActKinds::TimeFilter,
                 ActKinds::ToNewest, ActKinds::Settings, ActKinds::OpenTab, ActKinds::CloseTab, ActKinds::FriendThread,
                 ActKinds::SpeakerMenu, ActKinds::MenuItem, ActKinds::Scroll, ActKinds::NextTarget, ActKinds::Send,
                 ActKinds::Close, ActKinds::FindOpen, ActKinds::SearchIn, ActKinds::FindClose, ActKinds::Tray,
                 ActKinds::PostSaved, ActKinds::EditSaved, ActKinds::DeleteSaved, ActKinds::SaveLine>;
static_assert(std::variant_size_v<ActVariant> == 24, "chatwin::Act has 24 variants");

// The value: std::get, std::get_if and std::visit work on it directly.
struct Act : ActKinds, ActVariant {
    using ActVariant::ActVariant;
    using ActVariant::operator=;

    template <class V>
    bool is() const { return std::holds_alternative<V>(*this); }
    // Same variant, equal payloads (names byte for byte, positions exactly).
    friend bool operator==(const Act& a, const Act& b) {
        return static_cast<const ActVariant&>(a) == static_cast<const ActVariant&>(b);
    }
};

// Who answers each act, by its number.
enum class Answerer : std::uint8_t { Nobody, Clicks, TrayActs };

struct ActRow {
    std::string_view name;
    Answerer by;
};
inline constexpr std::array<ActRow, 24> ACTS{{
    {"Catch", Answerer::Nobody},       {"Opacity", Answerer::Clicks},     {"BottomChat", Answerer::Clicks},
    {"FindAll", Answerer::Clicks},     {"TimeFilter", Answerer::Clicks},  {"ToNewest", Answerer::Clicks},
    {"Settings", Answerer::Clicks},    {"OpenTab", Answerer::Clicks},     {"CloseTab", Answerer::Clicks},
    {"FriendThread", Answerer::Clicks}, {"SpeakerMenu", Answerer::Clicks}, {"MenuItem", Answerer::Clicks},
    {"Scroll", Answerer::Clicks},      {"NextTarget", Answerer::Clicks},  {"Send", Answerer::Clicks},
    {"Close", Answerer::Clicks},       {"FindOpen", Answerer::TrayActs},  {"SearchIn", Answerer::TrayActs},
    {"FindClose", Answerer::TrayActs}, {"Tray", Answerer::TrayActs},      {"PostSaved", Answerer::TrayActs},
    {"EditSaved", Answerer::TrayActs}, {"DeleteSaved", Answerer::TrayActs}, {"SaveLine", Answerer::TrayActs},
}};

// The variant's name ("SpeakerMenu").
inline std::string_view act_name(const Act& act) { return ACTS[act.index()].name; }
// Catch, FriendThread and SpeakerMenu play no click sound.
inline bool silent(const Act& act) {
    return act.is<Act::Catch>() || act.is<Act::FriendThread>() || act.is<Act::SpeakerMenu>();
}

// [SECTION] Components

// A clickable chat-window node.
struct Hit {
    Act act;
};

// A hover tip's node; shown while a node with an equal act is hovered or pressed.
struct TipFor {
    Act act;
};

// The visible face of a phone button: its colour at rest and while its act's node is pressed.
struct Face {
    Act act;
    engine::render::Color rest;
    engine::render::Color lit;
};

}  // namespace chatwin
