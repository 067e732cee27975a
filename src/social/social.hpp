// social::Social, the one message through which any part of the client asks for an action
// aimed at another player or at the hero's own social state; the asking side knows only whom
// it means, the answering side owns the action. Registered by the UI plug-in. Header-only.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace social {

// A key is the server's 16-bit object id of a player in view; a name is a character name.
struct Social {
    struct Whisper { std::string name; };                 // 0: whisper to the player
    struct Trade { std::uint16_t key = 0; };              // 1: ask the player to trade
    struct Party { std::uint16_t key = 0; };              // 2: invite into the party
    struct Join { std::string name; };                    // 3: ask to join the player's party
    struct Guild { std::uint16_t key = 0; };              // 4: guild request
    struct Alliance { std::uint16_t key = 0; };           // 5: guild alliance request
    struct Rival { std::uint16_t key = 0; };              // 6: guild rivalry declared
    struct RivalOff { std::uint16_t key = 0; };           // 7: guild rivalry ended
    struct Soccer { std::string name; };                  // 8: battle soccer challenge
    struct Friend { std::string name; };                  // 9: add as a friend
    struct Follow { std::uint16_t key = 0; };             // 10: follow the player
    struct Buy { std::uint16_t key = 0; std::string name; };  // 11: visit the player's store
    struct OpenStore {};                                  // 12: open the hero's own store
    struct StoreTitles { bool on = false; };              // 13: store titles over heads
    struct DuelStart { std::uint16_t key = 0; std::string name; };  // 14: challenge to a duel
    struct DuelStop {};                                   // 15: end the hero's duel
    struct Chat {};                                       // 16: open the chat window
    struct Thread { std::string name; };                  // 17: the chat window's whisper thread

    using Request = std::variant<Whisper, Trade, Party, Join, Guild, Alliance, Rival, RivalOff, Soccer, Friend,
                                 Follow, Buy, OpenStore, StoreTitles, DuelStart, DuelStop, Chat, Thread>;
    Request request;  // the variant's index is its tag

    template <class V>
    bool is() const { return std::holds_alternative<V>(request); }
};
static_assert(std::variant_size_v<Social::Request> == 18, "tags 0 to 17");

}  // namespace social
