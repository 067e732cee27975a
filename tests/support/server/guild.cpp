// The small world's guilds: the standing player's Wolves, the guild master and the hero's
// own guild with its scripted members.
#include "support/server/guild.hpp"

#include <algorithm>

#include "net/frames.hpp"
#include "support/server/party.hpp"
#include "support/server/world.hpp"

namespace testserver {

namespace {

constexpr std::uint8_t MASTER = 128;
constexpr std::uint16_t HERO = WORLD_HERO_ID;

void put_u32(Bytes& b, std::uint32_t v) {
    // Low byte first: 0x01020304 is written 04 03 02 01. Ids in these frames go the other way
    // round, high byte first.
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}
void put_text(Bytes& b, std::string_view s, std::size_t width) {
    // Writes exactly `width` bytes, padding or cutting the text; one that fills the field has no
    // zero after it.
    for (std::size_t i = 0; i < width; ++i) b.push_back(i < s.size() ? std::uint8_t(s[i]) : 0);
}
std::string text_at(const Bytes& f, std::size_t at, std::size_t width) {
    std::string s;
    // Stops at a zero, the end of the field or the end of the frame, so a short frame gives a
    // shorter text rather than a read past it.
    for (std::size_t i = at; i < std::min(f.size(), at + width) && f[i] != 0; ++i) s.push_back(char(f[i]));
    return s;
}
// The top bit is masked off: 82 05 gives 0x0205, or 517. The caller checks the length first, as
// bytes `at` and `at + 1` are read unchecked.
std::uint16_t id_of(const Bytes& f, std::size_t at) { return std::uint16_t(((f[at] & 0x7F) << 8) | f[at + 1]); }

// The Wolves' mark: a white fang on red.
std::vector<std::uint8_t> wolves_mark() {
    std::vector<std::uint8_t> m(32, 0x44);
    // Four bytes make a row; rows 2 to 5 have their two middle bytes changed, from bytes 9 and 10
    // to bytes 21 and 22.
    for (std::size_t row = 2; row < 6; ++row) m[row * 4 + 1] = 0x43, m[row * 4 + 2] = 0x34;
    return m;
}

bool valid_name(std::string_view n) {
    // Eight is also the width of the name field in the guild frames, so an accepted name is never
    // cut there.
    return n.size() >= 4 && n.size() <= 8 &&
           std::ranges::all_of(n, [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

Bytes c1_frame(std::initializer_list<std::uint8_t> body) { return frame(net::C1, Bytes(body)); }

Bytes guild_notice(std::string_view text) {
    Bytes body{0x0D, 0x02};
    body.resize(11, 0);
    body.insert(body.end(), text.begin(), text.end());
    body.push_back(0);
    return frame(net::C1, body);
}

}  // namespace

Bytes guild_assign_frame(const std::vector<Assigned>& rows) {
    Bytes body{0x65, std::uint8_t(rows.size())};
    for (const Assigned& a : rows) {
        put_u32(body, a.number);
        // With the number before it a row is 12 bytes. The id goes high byte first, unlike the
        // number.
        body.insert(body.end(), {a.role, 0, 0, std::uint8_t(a.id >> 8), std::uint8_t(a.id), 0, 0, 0});
    }
    return frame(net::C2, body);
}

Bytes guild_info_frame(std::uint32_t number, std::string_view name, std::string_view alliance,
                       const std::vector<std::uint8_t>& mark) {
    Bytes body{0x66, 0};
    put_u32(body, number);
    body.push_back(0);
    put_text(body, name, 8);
    put_text(body, alliance, 8);
    // The mark field is always 32 bytes: a shorter mark is filled with zeroes and a longer one
    // cut.
    for (std::size_t i = 0; i < 32; ++i) body.push_back(i < mark.size() ? mark[i] : 0);
    return frame(net::C1, body);
}

Bytes guild_list_frame(const std::vector<GuildMember>& rows, std::string_view rival, std::uint32_t score) {
    Bytes body{0x52, 1, std::uint8_t(rows.size()), 0, 0};
    put_u32(body, score);
    body.push_back(0);
    put_text(body, rival, 8);
    body.insert(body.end(), 3, 0);
    for (const GuildMember& m : rows) {
        put_text(body, m.name, 10);
        body.push_back(0);
        // The top bit tells online and the low seven the index: online with index 3 is 0x83,
        // offline with index 0 is 0.
        body.push_back(std::uint8_t((m.online ? 0x80 : 0) | (m.index & 0x7F)));
        body.push_back(m.role);
    }
    return frame(net::C2, body);
}

// The reset must come first, as it would wipe a name already stored. `hero` is a copy of its own
// and survives it.
void GuildPlay::enter(std::string hero) { *this = GuildPlay{}, hero_ = std::move(hero); }

void GuildPlay::appear(std::vector<Bytes>& out) const {
    const std::uint16_t id = WORLD_GUILD_MASTER_ID, kind = 241;
    out.push_back(frame(net::C2, {0x13, 1, std::uint8_t(id >> 8), std::uint8_t(id), std::uint8_t(kind >> 8), std::uint8_t(kind),
                                  WORLD_GUILD_MASTER_X, WORLD_GUILD_MASTER_Y, WORLD_GUILD_MASTER_X, WORLD_GUILD_MASTER_Y, 0, 0}));
    out.push_back(guild_assign_frame({{WORLD_WOLVES, MASTER, WORLD_PLAYER_ID}}));
}

Bytes GuildPlay::info(std::uint32_t number) const {
    // Any other number is answered with the Wolves under their own number, and so is WORLD_FOUNDED
    // until the hero has founded his guild.
    if (number == WORLD_FOUNDED && founded_) return guild_info_frame(number, *founded_, "", mark_);
    return guild_info_frame(WORLD_WOLVES, WORLD_WOLVES_NAME, "", wolves_mark());
}

Bytes GuildPlay::list() const {
    // Built afresh from the flags and roles at each call, so change those before calling it.
    std::vector<GuildMember> rows{{hero_, true, 0, MASTER}, {"Mirta", false, 0, mirta_role_}};
    if (dovek_in_) rows.push_back({"Dovek", true, 3, dovek_role_});
    if (partner_joined_) rows.push_back({std::string(WORLD_PLAYER_NAME), true, 0, 0});
    return guild_list_frame(rows, WORLD_WOLVES_NAME, 120);
}

std::optional<Answer> GuildPlay::answer(const Bytes& f) {
    // Three outcomes: nullopt means the frame is not a guild matter, an empty Answer means it was
    // taken but nothing is sent back, and otherwise the frames go out.
    if (f.size() < 3) return std::nullopt;
    const std::uint8_t code = f[2];
    // As a server does: the founding dialog only for a hero without a guild; the others hear why.
    if (f[0] == net::C3 && code == 0x30 && f.size() >= 5 && id_of(f, 3) == WORLD_GUILD_MASTER_ID)
        return founded_ ? Answer{{notice_frame(GUILD_MASTER_REFUSES)}} : Answer{{c1_frame({0x54})}};
    // Talks to anyone but the guild master leave here too, since those are C3 frames.
    if (f[0] != net::C1) return std::nullopt;
    switch (code) {
        case 0x66:
            if (f.size() < 8) return Answer{};
            // The number comes low byte first, as put_u32 writes it. The casts come before the
            // shifts because a byte widens to a signed int, and shifting that by 24 could reach
            // the sign bit.
            return Answer{{info(std::uint32_t(f[4]) | std::uint32_t(f[5]) << 8 | std::uint32_t(f[6]) << 16 |
                                std::uint32_t(f[7]) << 24)}};
        case 0x54: return Answer{};  // the maker's yes or no
        case 0x55: {
            // The name takes bytes 4 to 11 and the mark bytes 12 to 43, hence 44.
            if (f.size() < 44) return Answer{};
            const std::string name = text_at(f, 4, 8);
            if (founded_ || !valid_name(name) || name == WORLD_WOLVES_NAME) return Answer{{c1_frame({0x56, 0, 1})}};
            // From here on the list, join, role and leave requests are served; a refusal above
            // leaves all state as it was.
            founded_ = name;
            mark_.assign(f.begin() + 12, f.begin() + 44);
            return Answer{{c1_frame({0x56, 1}), guild_assign_frame({{WORLD_FOUNDED, MASTER, HERO}}),
                           guild_notice(WORLD_GUILD_NOTICE)}};
        }
        case 0x52:
            if (!founded_) return Answer{};
            return Answer{{list()}};
        case 0x50:
            // Answer 0 is for a hero without a guild or a short frame, 2 for someone else or a
            // player already in, and 1 for joining.
            if (f.size() < 5 || !founded_) return Answer{{c1_frame({0x51, 0})}};
            if (id_of(f, 3) != WORLD_PLAYER_ID || partner_joined_) return Answer{{c1_frame({0x51, 2})}};
            // Set before list() runs below, so that the list sent with the answer already has the
            // new member.
            partner_joined_ = true;
            return Answer{{c1_frame({0x51, 1}), guild_assign_frame({{WORLD_FOUNDED, 0, WORLD_PLAYER_ID}}), list()}};
        case 0xE1: {
            if (f.size() < 15 || !founded_) return Answer{};
            const std::string who = text_at(f, 5, 10);
            // A 3 in byte 3 takes the role away whatever byte 4 says; otherwise byte 4 is the new
            // role. Nothing is sent back, so the change shows in the next list.
            const std::uint8_t role = f[3] == 3 ? 0 : f[4];
            if (who == "Mirta") mirta_role_ = role;
            if (who == "Dovek") dovek_role_ = role;
            return Answer{};
        }
        case 0x53: {
            if (f.size() < 13 || !founded_) return Answer{};
            const std::string who = text_at(f, 3, 10);
            // The hero leaving ends the guild: everything returns to its defaults, the members'
            // roles too, and he may found another. `who` is a copy, so it can restore his name
            // after the reset.
            if (who == hero_) {
                *this = GuildPlay{}, hero_ = who;
                return Answer{{c1_frame({0x53, 1})}};
            }
            // Cleared before list() is built, so the list sent with the answer no longer has him.
            if (who == "Dovek") dovek_in_ = false;
            return Answer{{c1_frame({0x53, 2}), list()}};
        }
        default: return std::nullopt;
    }
}

}  // namespace testserver
