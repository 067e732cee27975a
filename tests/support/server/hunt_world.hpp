// The hunting helper's ground on the small world's server (WorldOptions::hunt): four monsters
// of its own stand round the tile where the hero enters, outside the safe square the sample
// writes round another map's start, and come into view with him; while he stands within two
// tiles of one, it bites him every little while, and his life (and the mana his casts spend)
// are kept and reported, a level-up filling both to the new maxima; they die under his hits and casts and come back; he carries mana
// potions and a helm worn under half its durability, and the potions he drinks restore him.
// He knows Heal besides the world's skills. Off the home map (whose party is party.hpp's),
// the raven's orders (C1 07 A7 00) are answered with its new state, the hero's summon comes
// into view as his, and
// Tovin, a player standing near, forms a party
// with the hero and leads it: the party list gives his place, his life share drops once and
// the hero's Heal fills it again, and now and then he walks a few tiles on; Marek, a
// stranger, stands by. Drops lie round
// the entry tile: a jewel, an excellent and an ancient item, and a plain sword nobody wants.
// Part of the small world (world.hpp).
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/server/drops_world.hpp"
#include "support/server/test_server.hpp"
#include "support/server/world.hpp"

namespace testserver {

// A monster of the ground: its id, monster number, offset from the entry tile and life.
struct Hunted {
    std::uint16_t id = 0;
    std::uint16_t number = 0;
    std::int8_t dx = 0, dy = 0;
    std::uint32_t life = 0;
};
inline constexpr std::array<Hunted, 4> HUNT_MONSTERS = {{
    {0x0130, 0, 6, 0, 90},   // Bull Fighter
    {0x0131, 1, 0, 6, 60},   // Hound
    {0x0132, 0, -6, 1, 90},  // Bull Fighter
    {0x0133, 1, 5, -5, 60},  // Hound
}};
inline constexpr std::uint32_t HUNT_BITE = 60;      // life a bite takes
inline constexpr std::uint32_t HUNT_CAST_MANA = 8;  // mana a cast spends
inline constexpr std::uint32_t HUNT_HEAL = 60;      // life a healing potion gives back
inline constexpr std::chrono::milliseconds HUNT_APPEAR{1000};  // the monsters come into view this long after entering
// What the hero carries on the ground besides the world's items: ten small mana potions and a
// Bronze Helm at 3 of its 34 durability.
inline constexpr std::array<Carried, 2> HUNT_ITEMS = {{{15, 14, 4, 0, 10}, {2, 7, 0, 0, 3}}};
// The skills the hero knows on the ground: the world's, Heal, a summon and a buff for it.
inline constexpr std::array<Known, 6> HUNT_SKILLS = {{{0, 1}, {1, 3}, {2, 17}, {3, 26}, {4, 30}, {5, 27}}};
inline constexpr std::uint16_t HUNT_HEAL_SKILL = 26;
// A summon cast on the hero brings his creature into view beside him (the hero named its
// owner); a cast on the creature is echoed.
inline constexpr std::uint16_t HUNT_SUMMON_SKILL = 30, HUNT_SUMMON_BUFF = 27;
inline constexpr std::uint16_t HUNT_SUMMON_ID = 0x0152, HUNT_SUMMON_KIND = 26;
inline constexpr std::uint32_t HUNT_HEALED = 40;  // life a Heal on the hero gives back

// The party's leader on the ground: his id, name, offset from the entry tile, and when the
// party forms, he is hurt (his share in tenths) and he walks on (each time HUNT_LEADER_STEP
// tiles east, then back).
inline constexpr std::uint16_t HUNT_LEADER_ID = 0x0150;
inline constexpr std::string_view HUNT_LEADER = "Tovin";
inline constexpr std::int8_t HUNT_LEADER_DX = 3, HUNT_LEADER_DY = 3;
inline constexpr std::chrono::milliseconds HUNT_PARTY_AFTER{2000};
inline constexpr std::chrono::milliseconds HUNT_HURT_AFTER{4000};
inline constexpr std::uint8_t HUNT_HURT_SHARE = 3;
inline constexpr std::chrono::milliseconds HUNT_LEADER_WALKS{7000};
inline constexpr std::int8_t HUNT_LEADER_STEP = 4;
// A stranger who comes into view with the leader and stands by (no party member).
inline constexpr std::uint16_t HUNT_STRANGER_ID = 0x0151;
inline constexpr std::string_view HUNT_STRANGER = "Marek";
inline constexpr std::int8_t HUNT_STRANGER_DX = -4, HUNT_STRANGER_DY = 4;

// A drop laid on the ground: its id, offset from the entry tile, kind and option bytes
// (excellent bits, ancient byte).
struct HuntDrop {
    std::uint16_t id = 0;
    std::int8_t dx = 0, dy = 0;
    std::uint8_t group = 0;
    std::uint16_t number = 0;
    std::uint8_t excellent = 0, ancient = 0;
};
inline constexpr std::array<HuntDrop, 4> HUNT_DROPS = {{
    {0x0660, -2, -1, 14, 13, 0, 0},     // Jewel of Bless
    {0x0661, -2, 2, 0, 3, 0x01, 0},     // an excellent Katana
    {0x0662, 2, -2, 8, 0, 0, 0x05},     // an ancient Bronze Armor
    {0x0663, -1, -3, 0, 1, 0, 0},       // a plain Short Sword: wanted by no untouched setting
}};
inline constexpr std::chrono::milliseconds HUNT_DROPS_AFTER{1500};

class HuntPlay {
public:
    HuntPlay(std::chrono::milliseconds bite_every, std::chrono::milliseconds back_after, Spot at, std::uint32_t life,
             std::uint32_t mana, std::string hero, bool company = true);

    // The frames of one of the client's requests: a hit, cast or area cast on the ground's
    // monsters; steps are only watched (the world echoes them). None for anything else.
    std::optional<Answer> answer(const Bytes& frame);
    // A frame the script sent: a level-up (C1 F3 05) fills life and mana to its new maxima.
    void levelled(const Bytes& frame, std::vector<Bytes>& out);
    // A potion of kind (group, number) drunk: the life or mana it gives back.
    void drank(std::uint8_t group, std::uint16_t number, std::vector<Bytes>& out);
    void tick(std::chrono::milliseconds t, std::vector<Bytes>& out);
    // The hero went to `at`: off the map he entered on, the ground's monsters are out of his
    // view and bite nobody; back on it, they come into view again.
    void moved(const Spot& at);
    // The ground's drops laid at their time.
    void lay(std::chrono::milliseconds t, Ground& ground, std::vector<Bytes>& out);
    // The hero's life now.
    std::uint32_t life() const { return life_; }

private:
    struct Foe {
        std::uint32_t life = 0;
        std::optional<std::chrono::milliseconds> died;
        bool gone = false;
    };
    std::array<std::uint8_t, 2> tile_of(std::size_t i) const;
    std::optional<std::size_t> living(std::uint16_t id) const;
    void hit(std::size_t i, Answer& out);
    void spent(Answer& out);
    Bytes state() const;
    std::optional<Answer> heal(const Bytes& frame);
    Answer summon(std::uint16_t skill, std::uint16_t target);
    void lead(std::chrono::milliseconds t, std::vector<Bytes>& out);
    Bytes party_list() const;

    std::chrono::milliseconds bite_every_, back_after_, now_{0}, next_bite_{0};
    Spot at_;
    std::string hero_name_;
    bool company_ = true;  // the leader and the drops come (off the home map)
    std::array<std::uint8_t, 2> hero_;
    std::uint32_t life_, max_life_, mana_, max_mana_;
    std::array<Foe, HUNT_MONSTERS.size()> foes_{};
    std::uint32_t hits_ = 0;
    bool shown_ = false;
    bool away_ = false;  // the hero is on another map
    bool laid_ = false;
    bool partied_ = false, hurt_ = false;
    std::uint8_t leader_share_ = 10;
    std::array<std::uint8_t, 2> leader_{};
    std::size_t leader_walks_ = 0;
};

// The hero's life and mana now (C1 26 FF).
Bytes life_frame(std::uint32_t life, std::uint32_t mana);
// A player in view (C2 12) with nothing worn.
Bytes hunt_player_in_view(std::uint16_t id, std::string_view name, std::array<std::uint8_t, 2> tile);

}  // namespace testserver
