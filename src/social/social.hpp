// social::Social: the one message through which any part of the client asks for an action
// aimed at another player or at the hero's own social state. Askers write it and forget it;
// each answering subsystem reads every request of the frame and acts on its own variants.
// The UI plug-in registers the message.
// No plug-in of its own.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace social {

// Alternatives of social::Social, in tag order (0 to 17). A key is a player's 16-bit
// object id in view; a name is a character name.
struct SocialKinds {
    struct Whisper { std::string name; };                        // 0 the chat line opens to the name
    struct Trade { std::uint16_t key = 0; };                     // 1
    struct Party { std::uint16_t key = 0; };                     // 2 invite into the party
    struct Join { std::string name; };                           // 3 ask to join the named party
    struct Guild { std::uint16_t key = 0; };                     // 4
    struct Alliance { std::uint16_t key = 0; };                  // 5
    struct Rival { std::uint16_t key = 0; };                     // 6
    struct RivalOff { std::uint16_t key = 0; };                  // 7
    struct Soccer { std::string name; };                         // 8 battle soccer challenge
    struct Friend { std::string name; };                         // 9
    struct Follow { std::uint16_t key = 0; };                    // 10
    struct Buy { std::uint16_t key = 0; std::string name; };     // 11 visit the personal store
    struct OpenStore {};                                         // 12 the hero's own store
    struct StoreTitles { bool on = false; };                     // 13 store titles over heads
    struct DuelStart { std::uint16_t key = 0; std::string name; };  // 14
    struct DuelStop {};                                          // 15
    struct Chat {};                                              // 16 open the chat window
    struct Thread { std::string name; };                         // 17 the chat window's whisper thread
};

using SocialVariant = std::variant<SocialKinds::Whisper, SocialKinds::Trade, SocialKinds::Party, SocialKinds::Join,
                                   SocialKinds::Guild, SocialKinds::Alliance, SocialKinds::Rival,
                                   SocialKinds::RivalOff, SocialKinds::Soccer, SocialKinds::Friend,
                                   SocialKinds::Follow, SocialKinds::Buy, SocialKinds::OpenStore,
                                   SocialKinds::StoreTitles, SocialKinds::DuelStart, SocialKinds::DuelStop,
                                   SocialKinds::Chat, SocialKinds::Thread>;
static_assert(std::variant_size_v<SocialVariant> == 18, "social::Social has 18 variants");

// The message: std::get, std::holds_alternative and std::visit work on it directly.
struct Social : SocialKinds, SocialVariant {
    using SocialVariant::SocialVariant;
    using SocialVariant::operator=;

    template <class V>
    bool is() const { return std::holds_alternative<V>(*this); }
};

// The variant's name and its payload in parentheses, strings in double quotes:
// Buy(12, "Tarn"), Chat.
std::string text(const Social& request);

}  // namespace social
