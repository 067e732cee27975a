// The small world's guilds: the standing player (WORLD_PLAYER_ID) masters the guild Wolves;
// a guild master stands near the start, and talking to him opens the guild maker. A guild the
// hero founds has two scripted members besides the hero, Mirta (assistant master, away) and
// Dovek (online); the standing player joins it when the hero invites him, leaving his own.
// Guild infos, member lists, role changes and kicks are answered as a game server would.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/server/test_server.hpp"

namespace testserver {

struct Dweller;

inline constexpr std::uint16_t WORLD_GUILD_MASTER_ID = 0x0109;
inline constexpr std::uint8_t WORLD_GUILD_MASTER_X = 129, WORLD_GUILD_MASTER_Y = 127;
inline constexpr std::uint32_t WORLD_WOLVES = 7, WORLD_FOUNDED = 9;  // guild numbers
inline constexpr std::string_view WORLD_WOLVES_NAME = "Wolves";
inline constexpr std::string_view WORLD_GUILD_NOTICE = "Welcome, the hunt starts at dusk";
// What the guild master tells a hero who leads a guild already (no founding dialog then).
inline constexpr std::string_view GUILD_MASTER_REFUSES = "You lead a guild already. One guild a hero.";

class GuildPlay {
public:
    // The hero entered the world guildless.
    void enter(std::string hero);
    // What the dwellers' coming brings: the guild master in view and the standing player's guild.
    void appear(std::vector<Bytes>& out) const;
    // What the guilds say to one of the client's frames; none when it is not theirs.
    std::optional<Answer> answer(const Bytes& frame);

private:
    Bytes list() const;
    Bytes info(std::uint32_t number) const;

    std::string hero_;
    std::optional<std::string> founded_;  // the hero's guild's name
    std::vector<std::uint8_t> mark_;      // its packed mark
    bool partner_joined_ = false;
    std::uint8_t mirta_role_ = 64, dovek_role_ = 0;
    bool dovek_in_ = true;
};

// Guild frames: an assignment list of (number, role, id), a guild info, a member list.
struct Assigned {
    std::uint32_t number = 0;
    std::uint8_t role = 0;
    std::uint16_t id = 0;
};
Bytes guild_assign_frame(const std::vector<Assigned>& rows);
Bytes guild_info_frame(std::uint32_t number, std::string_view name, std::string_view alliance,
                       const std::vector<std::uint8_t>& packed_mark);
struct GuildMember {
    std::string name;
    bool online = false;
    std::uint8_t index = 0, role = 0;
};
Bytes guild_list_frame(const std::vector<GuildMember>& rows, std::string_view rival = "", std::uint32_t score = 0);

}  // namespace testserver
