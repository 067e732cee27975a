// The small world's party: the standing player (WORLD_PLAYER_ID) invites the hero into his
// party a while after entering, takes the hero's invitations and join requests, and once a
// party stands shares experience and, while its rules say so, zen with the hero now and
// then; his life moves between the shares. Two seconds into a party he pings a tile beside the
// hero, as a ping tag in party chat, and pins a tile of another map. Leaving, kicking, the list request and the party
// chat commands ("/partyrules", "/partylead", "/partyjoin", "/partyprefs") are answered as a
// game server would; those commands are never echoed as chat.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/server/test_server.hpp"

namespace testserver {

inline constexpr std::uint32_t PARTY_EXP = 40;    // experience the partner shares each time
inline constexpr std::uint32_t PARTY_ZEN = 250;   // zen he shares each time, while zen is shared
inline constexpr std::uint32_t PARTNER_LIFE = 200;

class PartyPlay {
public:
    // `invite_after`: from entering to the partner's invitation (0: he never invites);
    // `share_every`: between two shares once a party stands.
    PartyPlay(std::chrono::milliseconds invite_after, std::chrono::milliseconds share_every)
        : invite_after_(invite_after), share_every_(share_every) {}

    // The hero entered the world: no party, no invitation yet.
    void enter(std::string hero, std::uint8_t x, std::uint8_t y);
    // What the party says to one of the client's frames; none when it is not the party's.
    std::optional<Answer> answer(const Bytes& frame, std::chrono::milliseconds t);
    // Frames of its own at `t` after entering; a zen share adds to `zen`, the hero's one
    // count that his purchases and sales change as well.
    void tick(std::chrono::milliseconds t, std::vector<Bytes>& out, std::uint32_t& zen);
    // The partner's invitation now, unless a party stands or (without `again`) it went out before.
    void invite(std::vector<Bytes>& out, bool again = false);

private:
    void form(bool hero_leads, std::chrono::milliseconds t, std::vector<Bytes>& out);
    void disband(std::vector<Bytes>& out);
    Answer command(std::string_view text, std::chrono::milliseconds t);
    Bytes list() const;
    Bytes rules_notice() const;

    std::chrono::milliseconds invite_after_, share_every_;
    std::string hero_;
    std::uint8_t x_ = 0, y_ = 0;
    bool invited_ = false;  // the invitation went out
    bool formed_ = false;
    bool hero_leads_ = false;
    bool zen_shared_ = false, join_ = false;
    std::chrono::milliseconds formed_at_{0};
    std::size_t shares_ = 0;
    bool pinged_ = false;  // the partner's ping of this party went out
};

// Party frames as the server sends them: a "[Party] ..." notice (C1 0D), a member list of
// (name, slot, map, x, y, life, max), a life frame of (slot, share) pairs, a leave, a result.
struct Listed {
    std::string name;
    std::uint8_t slot = 0, map = 0, x = 0, y = 0;
    std::uint32_t life = 0, max = 0;
};
Bytes notice_frame(std::string_view text);
Bytes party_list_frame(const std::vector<Listed>& members);
Bytes party_life_frame(const std::vector<std::pair<std::uint8_t, std::uint8_t>>& shares);
Bytes party_left_frame(std::uint8_t slot);
Bytes party_result_frame(std::uint8_t code);
// A public chat line (C1 00) spoken by `name`.
Bytes chat_frame(std::string_view name, std::string_view text);
// The hero's zen total (C3 22 FE).
Bytes zen_frame(std::uint32_t zen);

}  // namespace testserver
