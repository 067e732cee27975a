// The guild questions every part of the client asks.
#include "vocab/guild/guild.hpp"

#include <fmt/format.h>

#include "engine/base/text.hpp"
#include "tooltip/texts.hpp"

namespace guild {

namespace {

constexpr std::uint32_t ROLE_TEXTS[] = {1300, 1301, 1302, 1330};  // master, assistant, battle master, member
constexpr std::uint32_t ALLIED_HEAD = 1296, ALLIED = 1295, HOSTILE_HEAD = 1298, HOSTILE = 1297;

Plate plate(const PlateSet& s) { return {plate_colour(s.text), plate_colour(s.back)}; }

// The role is compared as a whole byte, not bit by bit: 128 gives the master's text, but 192 (128
// + 64) matches no case and gives the member's.
std::uint32_t role_text(std::uint8_t role) {
    switch (role) {
        case MASTER: return ROLE_TEXTS[0];
        case ASSISTANT: return ROLE_TEXTS[1];
        case BATTLE_MASTER: return ROLE_TEXTS[2];
        default: return ROLE_TEXTS[3];
    }
}

}  // namespace

engine::render::Color plate_colour(const std::array<std::uint8_t, 4>& c) {
    return engine::render::Color::linear8(c[0], c[1], c[2], c[3]);
}

// An alliance carries the name of the guild that heads it, so equal names mark the head.
bool heads_alliance(const Known& g) { return g.alliance.empty() || g.alliance == g.name; }

std::optional<Place> Guild::place_of(std::uint16_t key) const {
    // The hero is answered from own alone; an entry under 512 in assigned would not be looked at.
    if (key == HERO_KEY) return own;
    if (const auto it = assigned.find(key); it != assigned.end()) return it->second;
    return std::nullopt;
}

// The pointer leads into the known map and stays valid until that entry is erased. Null means that
// no info for this number is stored, which can happen for a guild a player is already assigned to.
const Known* Guild::known_of(std::uint32_t number) const {
    const auto it = known.find(number);
    return it == known.end() ? nullptr : &it->second;
}

std::optional<std::string> Guild::guild_name(std::uint16_t key) const {
    const std::optional<Place> p = place_of(key);
    const Known* g = p ? known_of(p->number) : nullptr;
    // None covers two cases: the player has no guild, or the guild's info has not come yet.
    if (!g) return std::nullopt;
    return g->name;
}

std::optional<Known> Guild::mine() const {
    const Known* g = own ? known_of(own->number) : nullptr;
    if (!g) return std::nullopt;
    return *g;
}

std::optional<Siege> Guild::siege_me() const {
    const std::optional<Known> g = mine();
    if (!g) return std::nullopt;
    // own can be read here because mine() only returns a record it found through own.
    return Siege{g->name, g->alliance, own->role};
}

bool Guild::siege_king(std::uint16_t key) const {
    const std::optional<Place> p = place_of(key);
    if (!p || p->role != MASTER) return false;
    const Known* g = known_of(p->number);
    return g && heads_alliance(*g);
}

std::uint8_t Guild::team(std::uint16_t key) const {
    const std::optional<Place> p = place_of(key);
    if (!p) return 0;
    // The enemy is known by name only, so this test needs the guild's record; the test for the
    // hero's guild below compares numbers and works before the info arrives.
    if (const Known* g = known_of(p->number); war && g && g->name == war->enemy) return 2;
    if (own && p->number == own->number) return 1;
    return 0;
}

Relation Guild::relation(const Known& g) const {
    Relation r;
    if (war && war->enemy == g.name) r.hostile = true;
    else if (!list.rival.empty() && (list.rival == g.name || list.rival == g.alliance)) r.hostile = true;
    const std::optional<Known> me = mine();
    // Both alliances must be equal and not empty, or two guilds without an alliance would count as
    // allied. The hero's own guild, when in an alliance, is allied with itself. hostile and allied
    // can both be true; plate_colors and tag_lines let allied win.
    r.allied = me && !me->alliance.empty() && me->alliance == g.alliance;
    return r;
}

bool Guild::mate(std::uint16_t key, std::string_view name) const {
    if (!own) return false;
    if (const auto it = assigned.find(key); it != assigned.end() && it->second.number == own->number) return true;
    // The name decides for a player not assigned to the hero's guild, including one who is not in
    // assigned at all.
    for (const Member& m : list.members)
        if (text::iequal_ascii(m.name, name)) return true;
    return false;
}

Plate Guild::plate_colors(std::uint16_t key) const {
    if (key == HERO_KEY) return plate(OWN_PLATE);
    const auto it = assigned.find(key);
    // A player without a guild gets the hero's own colours while the hero is guildless too, and
    // the other colours once the hero has a guild.
    if (it == assigned.end()) return plate(own ? OTHER_PLATE : OWN_PLATE);
    const bool ours = own && it->second.number == own->number;
    const Known* g = known_of(it->second.number);
    // Without the record no relation can be worked out, but the guild number still tells the
    // hero's guild apart.
    if (!g) return plate(ours ? OWN_PLATE : OTHER_PLATE);
    const Relation r = relation(*g);
    if (r.allied || ours) return plate(OWN_PLATE);
    return plate(r.hostile ? HOSTILE_PLATE : OTHER_PLATE);
}

std::optional<Tags> Guild::tag_lines(std::uint16_t key) const {
    const std::optional<Place> p = place_of(key);
    const Known* g = p ? known_of(p->number) : nullptr;
    if (!g) return std::nullopt;
    Tags t{fmt::format("[{}] {}", g->name, tooltip::gt(role_text(p->role))), std::nullopt};
    // A guild without an alliance gets no second line, even when it is hostile, since the suffix
    // is only shown behind the alliance name.
    if (g->alliance.empty()) return t;
    const Relation r = relation(*g);
    std::string suffix;
    // The allied head text needs both the master's role and the guild that heads the alliance; the
    // hostile head text below asks for the role alone.
    if (r.allied) suffix = " " + tooltip::gt(heads_alliance(*g) && p->role == MASTER ? ALLIED_HEAD : ALLIED);
    else if (r.hostile) suffix = " " + tooltip::gt(p->role == MASTER ? HOSTILE_HEAD : HOSTILE);
    t.alliance = fmt::format("<{}>{}", g->alliance, suffix);
    return t;
}

void Guild::forget_mine() {
    // known and assigned are left alone, because the plates and tags of other players are still
    // looked up through them.
    own.reset();
    list = List{};
    allies.clear();
    notices.clear();
    war.reset();
}

}  // namespace guild
