// The small world's castle (WorldOptions::castle): on the castle map the Senior and the
// Guardsman stand near the entry tile; talking to them opens their windows, and every request
// of the siege windows is answered with its list or result from a castle kept per hero (taxes
// and money, gates and statues, the guild's sign-up and marks, the registered and fighting
// guilds, the Vido ve Zuzeze's fee and access). When they come into view the world announces
// the store tax. With WorldOptions::castle_battle_after the world plays a siege there: the hero
// becomes the master of the Hawks, the attackers (side 1); the battle starts with 90 minutes
// left, the guild's fighters and the battle's NPCs are listed, a gate opens, the crown holds
// and an order stands for group 1; the lever's gate, catapult and guild-order requests are
// answered (the order comes back as the standing order of its group). The gatekeeper answers a
// talk with the Vido ve Zuzeze's record (the hero may set its fee and access), the lever with
// its gate and the catapult with itself; the battle reports the life stone's level and a
// breaking of the crown's seal begun 20 s before. The Guardsman's status gives the siege
// period of WorldOptions::castle_period (sign-up unless said), and 5 (the battle) once the
// siege is fought; from period 2 on the Hawks are signed up, and in the marks period (3) the
// hero carries CASTLE_MARKS and each mark he registers counts. Part of the small world
// (world.hpp).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <optional>
#include <vector>

#include "support/server/test_server.hpp"
#include "support/server/world.hpp"

namespace testserver {

inline constexpr std::uint16_t CASTLE_MAP = 30;
inline constexpr std::uint8_t CASTLE_X = 100, CASTLE_Y = 100;  // where the castle's warp and --map put the hero
inline constexpr Dweller CASTLE_SENIOR{0x0160, 223, 102, 101, "Senior"};
inline constexpr Dweller CASTLE_GUARD{0x0161, 224, 98, 101, "Guardsman"};
inline constexpr std::uint8_t CASTLE_STORE_TAX = 3;  // percent, announced as the NPCs come
// The siege: the hero's guild, the battle's minutes, the fighters' and NPCs' tiles, the gate.
inline constexpr std::uint32_t CASTLE_HAWKS = 11;
inline constexpr std::string_view CASTLE_HAWKS_NAME = "Hawks";
inline constexpr std::uint8_t CASTLE_MINUTES = 90;
inline constexpr std::array<std::array<std::uint8_t, 2>, 3> CASTLE_FIGHTERS{{{104, 96}, {96, 104}, {110, 110}}};
inline constexpr std::array<std::array<std::uint8_t, 2>, 2> CASTLE_BATTLE_NPCS{{{90, 90}, {120, 90}}};
inline constexpr std::uint16_t CASTLE_GATE = 0x0170;
// The Vido ve Zuzeze's gatekeeper, the gate's lever, a catapult, the gate itself and a life
// stone stand near the entry too; the hero is then a level-250 master of the Hawks.
inline constexpr Dweller CASTLE_KEEPER{0x0162, 220, 103, 102, "Guard"};
inline constexpr Dweller CASTLE_LEVER{0x0163, 219, 97, 103, "Castle Gate Switch"};
inline constexpr Dweller CASTLE_CATAPULT{0x0164, 221, 101, 103, "Slingshot Attack"};
inline constexpr Dweller CASTLE_GATE_DOOR{CASTLE_GATE, 277, 100, 105, "Castle Gate"};
inline constexpr Dweller CASTLE_STONE{0x016F, 278, 96, 101, "Life Stone"};
inline constexpr std::uint16_t CASTLE_HERO_LEVEL = 250;
inline constexpr std::uint8_t CASTLE_STONE_LEVEL = 2;

// The siege's periods the test world plays: sign-up, marks and the battle.
inline constexpr std::uint8_t CASTLE_SIGN_UP = 1, CASTLE_MARKS_PERIOD = 3, CASTLE_BATTLE = 5;
// Two marks of the lord (group 14, number 21, level 3) in the bag, holding 5 and 0 marks
// (the second counts as one): the client counts 6 and registers the first.
inline constexpr std::array<Carried, 2> CASTLE_MARKS = {{{40, 14, 21, 3, 5}, {41, 14, 21, 3, 0}}};

class CastlePlay {
public:
    CastlePlay() = default;
    explicit CastlePlay(std::uint8_t period) : period_(period), signed_up_(period >= 2) {}

    // The talk with the two NPCs and the windows' requests; none for every other frame.
    std::optional<Answer> answer(const Bytes& f);
    // The NPCs in view and the store tax, once the hero is on the castle map.
    void appear(std::vector<Bytes>& out);
    // The siege's frames, once.
    void battle(std::vector<Bytes>& out);

private:
    std::optional<Answer> request(const Bytes& f);
    Bytes status() const;
    Bytes registration() const;
    Bytes npc_list(std::uint8_t which) const;
    Bytes registered() const;
    Bytes sides() const;
    Bytes hunt() const;

    struct Standing {
        std::uint32_t number = 0, index = 0, def = 0, regen = 0, max = 0, hp = 0;
        bool alive = true;
    };
    std::vector<Standing> gates_{{277, 10, 1, 0, 100000, 60000, true}, {277, 11, 2, 1, 120000, 0, false}};
    std::vector<Standing> statues_{{283, 20, 1, 1, 80000, 80000, true}};
    std::uint8_t first_rate_ = 3, second_rate_ = 5;
    std::uint64_t money_ = 123456789;
    std::uint8_t period_ = CASTLE_SIGN_UP;
    bool signed_up_ = false;
    std::uint32_t marks_ = 0;
    std::uint32_t fee_ = 5000;
    bool public_ = false;
};

}  // namespace testserver
