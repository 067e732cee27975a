// A small world for the test server (vorn-testserver and end-to-end tests): accounts and their
// characters kept in memory, the hero's steps echoed, two monsters and an NPC near the hero's
// start on map 0 that walk about, a player standing by (who may whisper to the hero and
// whispers back), chat lines echoed to their speaker, timed script frames and answers by rule. The monsters can be fought: each attack is answered with a hit,
// they lose life, die, give experience, leave an item and zen beside them that the hero can
// pick up (drops_world.hpp), leave and come back; an elf shoots arrows from a
// counted stack and reloads from the bag. The hero's items answer as a server's would: moved
// in the bag and onto and off the hero, used, dropped, and bought from and sold to the
// blacksmith once he is talked to (world_items.hpp).
//
//     auto accounts = std::make_shared<testserver::Accounts>("Ayla");
//     cfg.game = testserver::small_world(accounts, {.script = frames});
//
// Accounts have passwords: an account met for the first time is made with the password it
// logged in with (and starts with one character); after that a wrong password is refused at
// the login and at a delete. The accounts outlive one connection, so a tool serving client
// after client keeps them.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "support/server/friends_world.hpp"
#include "support/server/gm_world.hpp"
#include "support/server/helper_world.hpp"
#include "support/server/market_options.hpp"
#include "support/server/people.hpp"
#include "support/server/script_file.hpp"
#include "support/server/skill_bars.hpp"
#include "support/server/test_server.hpp"

namespace testserver {

// [SECTION] The world's fixed layout

inline constexpr std::uint16_t WORLD_MAP = 0;
inline constexpr std::uint8_t WORLD_START_X = 130, WORLD_START_Y = 125;  // where the hero enters
inline constexpr std::uint16_t WORLD_HERO_ID = 0x0200;

// A map and a tile on it: where a character enters the world.
struct Spot {
    std::uint16_t map = WORLD_MAP;
    std::uint8_t x = WORLD_START_X, y = WORLD_START_Y;
    bool operator==(const Spot&) const = default;
};

// A monster or NPC of the world: its object id, its monster number and the tile it walks about.
struct Dweller {
    std::uint16_t id = 0;
    std::uint16_t number = 0;
    std::uint8_t x = 0, y = 0;
    std::string_view name;
};
inline constexpr std::array<Dweller, 3> WORLD_DWELLERS = {{
    {0x0101, 0, 133, 123, "Bull Fighter"},           // Monster/Monster01.bmd
    {0x0102, 1, 127, 128, "Hound"},                  // Monster/Monster02.bmd
    {0x0103, 251, 128, 121, "Hanzo The Blacksmith"},  // NPC/Smith01.bmd
}};
static_assert(WORLD_DWELLERS.size() == 3, "two monsters and an NPC");
// The vault keeper, who stands still near the start and opens the vault when talked to; in
// view only when the world is asked for him (WorldOptions::keeper).
inline constexpr Dweller WORLD_KEEPER{0x0106, 240, 128, 127, "Baz The Vault Keeper"};
// An item the hero carries: its inventory slot and kind, level and durability.
struct Carried {
    std::uint8_t slot = 0;
    std::uint8_t group = 0;
    std::uint16_t number = 0;
    std::uint8_t level = 0, durability = 0;
};
// What the hero carries on entering: a staff, armour, wings and a ring worn, potions, a
// jewel, a blade, a shield and a second staff in the bag. Gear is whole: its durability is the
// full durability the client works out for its kind and level (no more, or the repair
// tooltip reads "[40/10]").
inline constexpr std::array<Carried, 10> WORLD_ITEMS = {{
    {0, 5, 0, 2, 22},    // Skull Staff +2
    {3, 8, 2, 0, 0},     // Pad Armor (no durability figure known for the kind)
    {7, 12, 0, 0, 200},  // Wings of Elf
    {10, 13, 8, 0, 50},  // Ring of Ice
    {12, 14, 3, 0, 20},  // 20 Large Healing Potions
    {13, 14, 1, 0, 5},   // 5 Small Healing Potions
    {14, 14, 13, 0, 1},  // Jewel of Bless
    {16, 0, 5, 7, 10},   // Blade +7, 1 x 3
    {30, 6, 1, 0, 0},    // Horn Shield, 2 x 2
    {52, 5, 1, 3, 3},    // Angelic Staff +3, 2 x 3
}};
inline constexpr std::uint32_t WORLD_ZEN = 1234567;  // the hero's zen on entering

// The inventory list (C4 F3 10) of the items.
Bytes inventory_frame(std::span<const Carried> items);

// The ball near the hero's start (monster 200) that the world kicks to and fro when asked to
// (WorldOptions::kick_every): it lies on the first tile and each kick sends it to the other.
inline constexpr Dweller WORLD_BALL{0x0105, 200, 132, 127, "Soccer Ball"};
inline constexpr std::array<std::array<std::uint8_t, 2>, 2> WORLD_BALL_TILES{{{132, 127}, {134, 127}}};
// The buff the world puts on the hero for a while when asked to (WorldOptions::poison_every).
inline constexpr std::uint8_t WORLD_POISON = 55;
// The buffs the world gives the hero when asked to (WorldOptions::buffs_after): a week-long
// Golden Member and a short one, with their seconds left; and the ale's seconds.
struct TimedBuff {
    std::uint8_t type = 0;
    std::uint32_t secs = 0;
};
inline constexpr std::array<TimedBuff, 2> WORLD_BUFFS = {{{41, 7 * 86400}, {8, 90}}};
inline constexpr std::uint8_t WORLD_ALE_SECS = 60;
// The pet the hero carries when asked to (WorldOptions::pet): an Imp in slot 8 at 200 life.
inline constexpr std::uint8_t WORLD_PET_SLOT = 8, WORLD_PET_LIFE = 200;
inline constexpr Carried WORLD_PET{WORLD_PET_SLOT, 13, 1, 0, WORLD_PET_LIFE};
// The life of each dweller (0: the NPC, who cannot be fought) and what its death is worth.
inline constexpr std::array<std::uint32_t, 3> WORLD_LIFE = {100, 60, 0};
inline constexpr std::array<std::uint32_t, 3> WORLD_EXP = {120, 70, 0};
// The damage of the hero's hits: BASE plus 0 to SPREAD - 1, turning with each hit.
inline constexpr std::uint32_t WORLD_HIT_BASE = 18, WORLD_HIT_SPREAD = 9;
// A player standing near the start, whose PK level a --script can set (C1 F3 08 with its id).
inline constexpr std::uint16_t WORLD_PLAYER_ID = 0x0104;
inline constexpr std::uint8_t WORLD_PLAYER_X = 126, WORLD_PLAYER_Y = 122;
inline constexpr std::string_view WORLD_PLAYER_NAME = ROSK.name;
// Once a party stands, the partner pings for it in party chat this long after it formed, on
// the tile this many steps east of where the hero stands.
inline constexpr std::chrono::milliseconds WORLD_PARTNER_PING_AFTER{2000};
inline constexpr std::uint8_t WORLD_PARTNER_PING_STEPS = 2;
// With the ping he pins a tile of another map (Noria), which the party window names.
inline constexpr std::uint16_t WORLD_PARTNER_PIN_MAP = 3;
inline constexpr std::uint8_t WORLD_PARTNER_PIN_X = 175, WORLD_PARTNER_PIN_Y = 110;
// What he whispers to the hero when asked to (WorldOptions::whisper_after), and what he
// whispers back to every whisper the hero sends him (his name in any ASCII case).
inline constexpr std::string_view WORLD_WHISPER = "psst, still selling those wings?";
inline constexpr std::string_view WORLD_WHISPER_BACK = "deal, meet me at the gate";
// What he says aloud when asked to (WorldOptions::say_after): a balloon over his head.
inline constexpr std::string_view WORLD_PLAYER_SAYS = "the hunt starts at dusk";
// With WorldOptions::archer_every the standing player comes into view as an archer: the chaos
// nature bow in the left hand and the wings of ruin, shooting at the Bull Fighter.
inline constexpr std::uint16_t WORLD_ARCHER_BOW = 6;     // group 4
inline constexpr std::uint16_t WORLD_ARCHER_WINGS = 39;  // group 12
// An elf (class code 8) enters with a bow in the left hand, a stack of arrows in the right and
// a second stack in the bag; each shot takes one arrow.
inline constexpr std::uint8_t WORLD_ELF = 8;
inline constexpr std::uint8_t WORLD_ARROWS = 4, WORLD_BAG_ARROWS = 30, WORLD_BAG_SLOT = 12;
// Each walk goes one corner on around a square of this side, from the dweller's tile.
inline constexpr std::uint8_t WORLD_ROUND = 2;
// The tile dweller `index` (of WORLD_DWELLERS) stands on after `walks` walks; the dwellers
// start at different corners of their squares.
std::array<std::uint8_t, 2> dweller_tile(std::size_t index, std::size_t walks);

// A Move-list entry the world answers (WorldOptions::warps, WORLD_WARPS unless a test says
// otherwise): the warp request for `entry` puts the hero on map `map` at (x, y), from
// whichever map he is on. Other entries go unanswered.
struct WarpSpot {
    std::uint16_t entry = 0;
    std::uint16_t map = 0;
    std::uint8_t x = 0, y = 0;
};
inline constexpr std::array<WarpSpot, 2> WORLD_WARPS = {{
    {2, 0, 125, 130},  // Dodiduze: the home map, a few tiles from the start
    {3, 3, 175, 110},  // Noria
}};
// The teleport (C3 1C 0F) that answers a warp to `spot` from map `from`.
Bytes warped(const WarpSpot& spot, std::uint16_t from = WORLD_MAP);

// The hero's skills: the list (C1 F3 11) and an empty stored bar (C1 F3 30) come on
// entering; each cast (C3 19, C3 1E) is echoed with the hero as its caster and hits the
// monsters it reaches like an attack: the one it names, or those within WORLD_AREA tiles of
// an area cast's tile.
struct Known {
    std::uint8_t position = 0;
    std::uint16_t skill = 0;
};
inline constexpr std::array<Known, 3> WORLD_SKILLS = {{{0, 1}, {1, 3}, {2, 17}}};
inline constexpr std::uint8_t WORLD_AREA = 3;
Bytes skill_list_frame(std::span<const Known> skills);
Bytes skill_bar_frame();
// The server's echo of a cast by the hero (C3 19) and of an area cast (C3 1E).
Bytes cast_echo(std::uint16_t skill, std::uint16_t target);
Bytes area_echo(std::uint16_t skill, std::uint8_t x, std::uint8_t y, std::uint8_t dir);

// With WorldOptions::cast_every the standing player and the Bull Fighter cast in turn: a
// lightning, a weapon skill and a combo at the Bull Fighter (each with its hit), then the Bull
// Fighter's lightning at the hero; then a few skills of the player's own (casts_world.cpp).
struct WorldCast {
    std::uint16_t skill = 0, caster = 0, target = 0;
    std::uint32_t damage = 0;  // the hit on the target that follows; 0: none
};
inline constexpr std::array<WorldCast, 4> WORLD_CASTS = {{
    {3, WORLD_PLAYER_ID, 0x0101, 25},
    {19, WORLD_PLAYER_ID, 0x0101, 30},
    {59, WORLD_PLAYER_ID, 0x0101, 0},
    {3, 0x0101, WORLD_HERO_ID, 0},
}};
// A skill report (C3 19) of `caster` at `target`; the frames of the world's cast number `n`.
Bytes skill_frame(std::uint16_t skill, std::uint16_t caster, std::uint16_t target);
std::vector<Bytes> world_cast(std::size_t n);

// [SECTION] Accounts

inline constexpr std::size_t MAX_CHARACTERS = 5;

// Accounts and their characters; safe to share between servers and threads.
class Accounts {
public:
    // Every new account starts with one character `first` (level 1, first class).
    explicit Accounts(std::string first = "Ayla") : first_{std::move(first), 1, 0x00} {}
    // ... or that character as it stands (its level and class byte).
    explicit Accounts(Char first) : first_(std::move(first)) {}

    // Gives `account` the password `password` unless it has one; its characters are made at
    // its first use.
    void add(const std::string& account, const std::string& password);
    // True when `password` is the account's; an unknown account is made with it.
    [[nodiscard]] bool sign_in(const std::string& account, const std::string& password);
    // The account's characters, making the account on first use.
    std::vector<Char> list(const std::string& account);
    // Adds a level-1 character with the class byte of a list record; false when the name is
    // taken by anyone, is not 4 to 10 visible ASCII bytes, the class is unknown or the
    // account is full.
    [[nodiscard]] bool create(const std::string& account, const std::string& name, std::uint8_t class_byte);
    // False when the password is not the account's or no such character is listed.
    [[nodiscard]] bool remove(const std::string& account, const std::string& name, const std::string& password);
    [[nodiscard]] std::optional<Char> try_get(const std::string& account, const std::string& name);

private:
    std::vector<Char>& of(const std::string& account);  // lock held
    std::mutex lock_;
    Char first_;
    std::map<std::string, std::vector<Char>> accounts_;
    std::map<std::string, std::string> passwords_;
};

// [SECTION] The world's script

struct WorldOptions {
    std::vector<TimedFrame> script;                            // sent after entering, at their times
    // The client reports its clock (a run's clock frames, timeline.hpp): every time below then
    // counts on that clock, from its first report once the client plays.
    bool client_clock = false;
    std::vector<AnswerRule> rules;                             // answer the requests they match, before the world does
    // Where characters enter: on `enter`, or on their own spot in `enter_as` (by name). Off the
    // home map the dwellers, the standing players and their doings stay away (as with
    // `appear_after` never); warps move the hero between maps.
    Spot enter;
    std::map<std::string, Spot> enter_as;
    std::vector<WarpSpot> warps{WORLD_WARPS.begin(), WORLD_WARPS.end()};  // the Move-list entries answered
    std::vector<Carried> items{WORLD_ITEMS.begin(), WORLD_ITEMS.end()};  // the inventory sent on entering
    std::chrono::milliseconds appear_after{1000};              // dwellers come into view this long after entering
    std::chrono::milliseconds walk_every{2000};                // then each takes a walk this often
    std::chrono::milliseconds tick{50};                        // how often timed frames are looked at
    // Effects to watch, off (0) unless asked for (the developer server asks): the ball comes
    // into view with the dwellers and is kicked this often (every kick explodes), and the hero
    // is poisoned from every `poison_every` after the dwellers came, for `poisoned_for`.
    std::chrono::milliseconds kick_every{0};
    std::chrono::milliseconds poison_every{0};
    std::chrono::milliseconds poisoned_for{0};
    std::chrono::milliseconds poison_from{0};                  // the first poisoning, after the dwellers came
    // The standing player as an archer who shoots at the Bull Fighter this often (0: a plain
    // knight who never shoots).
    std::chrono::milliseconds archer_every{0};
    std::chrono::milliseconds cast_every{0};                   // WORLD_CASTS one after another (0: none)
    std::chrono::milliseconds looks_every{0};                  // the progress and gear looks (looks2_world.hpp; 0: none)
    std::chrono::milliseconds monster_attack_every{0};         // a knight attacks the hero (monster_looks_world.hpp; 0: none)
    std::chrono::milliseconds rirevo_every{0};                 // Rirevo is in view and attacks the hero (rirevo_world.hpp; 0: none)
    std::chrono::milliseconds rirevo_dies_after{0};            // ... and falls by himself this long after he came (0: never)
    std::chrono::milliseconds twins_every{0};                  // the twin bosses are in view and attack the hero (twins_world.hpp; 0: none)
    std::chrono::milliseconds map_fx_every{0};                 // a raven, a medal and monsters that break (map_fx_world.hpp; 0: none)
    bool model_looks = false;  // the Rivida rider, the tinted player and the monsters with looks (model_looks_world.hpp)
    std::chrono::milliseconds corpse_for{3000};                // a dead monster leaves the view this long after
    std::chrono::milliseconds back_after{8000};                // ... and comes back this long after its death
    // The party (support/server/party.hpp): the standing player invites the hero this long
    // after entering (0: never; he still takes the hero's invitations), and a party shares
    // experience and zen this often.
    std::chrono::milliseconds invite_after{0};
    std::chrono::milliseconds share_every{5000};
    bool keeper = false;  // the vault keeper comes into view with the dwellers
    bool chaos = false;   // ... and the goblin with his chaos machine (support/server/chaos_world.hpp)
    bool quests = false;  // ... and Sevina with her quests (support/server/quest_world.hpp)
    bool events = false;  // ... and the event maps' entry NPCs, entries and matches (support/server/events_world.hpp)
    bool fortress = false;  // the fortress-defence event on map 34 (support/server/fortress_world.hpp)
    // ... opening with its scene (state 2) this long, then readied, fought and won by itself (0: no opening).
    std::chrono::milliseconds fortress_opening{0};
    // ... without an opening, peace (which ends the client's result) this long after the battle
    // is won; 0: the end stays, for a client whose fixed-step clock may fall behind the server's
    // and show its result banner (17.3 s of its own clock) for longer than this.
    std::chrono::milliseconds fortress_peace{25000};
    bool tower = false;   // ... and the Gateway Machine with the tower event of Daredor (support/server/tower_world.hpp)
    // On the castle map the Senior and the Guardsman come into view with the dwellers' time and
    // answer the siege windows (support/server/castle_world.hpp).
    bool castle = false;
    std::chrono::milliseconds castle_battle_after{0};  // then the siege there (0: none)
    std::uint8_t castle_period = 1;  // the siege period the Guardsman tells until the siege (castle_world.hpp)
    bool guild = false;   // the guilds of support/server/guild.hpp: the guild master and the Wolves
    // The market clerk comes into view with the dwellers and keeps the grand market
    // (support/server/market_world.hpp); none: no clerk.
    std::optional<MarketOptions> market;
    // The HUD's buff row: this long after the dwellers came the hero gets WORLD_BUFFS with
    // their times (C1 2D) and drinks an ale (C1 29); 0: never. With `pet` the hero carries an
    // Imp in the pet slot.
    std::chrono::milliseconds buffs_after{0};
    std::chrono::milliseconds gm_after{0};  // the standing player's game-master mark (marks_world.hpp; 0: none)
    std::optional<GmOptions> gm;            // heroes who are game masters (gm_world.hpp); none: nobody
    // The extension bags the character packet grants (its byte 88, read capped at 4); 0 sends
    // the 86-byte packet, which has no such byte.
    std::uint8_t bags = 0;
    bool pet = false;
    bool vazav = false;  // the hero wears the Vazav in the pet slot (founder_pet_world.hpp)
    // The standing player whispers to the hero once, this long after entering (0: never).
    std::chrono::milliseconds whisper_after{0};
    // ... and says WORLD_PLAYER_SAYS aloud once, this long after entering (0: never).
    std::chrono::milliseconds say_after{0};
    // Friends and letters kept per account (support/server/friends_world.hpp); none: no post.
    // Then Tarn asks to be a friend, Mira comes online and Rosk writes, these long after entering.
    std::shared_ptr<ServerPost> post;
    std::shared_ptr<RoomServer> rooms;  // the post's chat rooms (support/server/rooms_world.hpp); none: refused
    std::chrono::milliseconds friend_request_after{0}, friend_online_after{0}, letter_after{0};
    // The standing player asks the hero for a trade this long after entering (0: never; he
    // still answers requests, support/server/trade.hpp); with `trade_cancels` he cancels
    // the trade once the hero accepts.
    std::chrono::milliseconds trade_after{0};
    bool trade_cancels = false;
    // He asks again this long after his last request whenever no trade is open (0: once),
    // and with `trade_every_other` he cancels every second trade once the hero accepts.
    std::chrono::milliseconds trade_again{0};
    bool trade_every_other = false;
    bool duellist = false;  // Veyla comes into view with the dwellers (support/server/cards_world.hpp)
    // The standing player invites the hero into his party (again) the moment a duel with Veyla
    // ends, so that the invitation's box comes with the duel's result; not while a party stands.
    bool invite_on_duel_end = false;
    // ... or once the Gateway Machine's dialog is open (`tower`): with the answer to the first
    // state question of a talk with it, which the client asks only while the dialog stands,
    // so that the invitation's box comes over the dialog however slow the client runs.
    bool invite_in_gateway_dialog = false;
    // The fortress archer with the Voveved bow comes into view this long after the dwellers
    // (support/server/weapons_world.hpp; 0: never).
    std::chrono::milliseconds weapons_after{0};
    // The characters' skill bars: stored when the client sends one, sent back on entering.
    std::shared_ptr<SkillBars> bars = std::make_shared<SkillBars>();
    // The hunting helper's blocks and running helpers by character (helper_world.hpp), and how
    // often a running helper's zen is taken.
    std::shared_ptr<HelperBlocks> helper = std::make_shared<HelperBlocks>();
    std::chrono::milliseconds helper_charge_every{60000};
    // The helper's hunting ground (hunt_world.hpp): its monsters round the entry tile, biting
    // this often, and the hero's mana potions and worn helm.
    bool hunt = false;
    std::chrono::milliseconds hunt_bite_every{1500};
    // The hero knows Heal, and off the home map the ground's party leader and its drops round
    // the entry tile come too.
    bool hunt_company = true;
    // This long after entering a Jewel of Bless drops low in the view, on a tile the main bar
    // lies over (WORLD_LOW_DROP in drops_world.hpp); 0: never.
    std::chrono::milliseconds low_drop_after{0};
};

// The game line of the small world: hello, then every request served until the client leaves
// (back to character select and in again as often as it likes).
Script small_world(std::shared_ptr<Accounts> accounts, WorldOptions options = {});

// Frames of the world, for tests: the dwellers coming into view (all, or one), one walk,
// the ball coming into view, a kick of it (a move to another tile), a buff of the hero on or off.
Bytes dwellers_in_view(const std::vector<std::array<std::uint8_t, 2>>& tiles);
Bytes dweller_in_view(std::size_t index, std::array<std::uint8_t, 2> tile);
Bytes walk_frame(std::uint16_t id, std::array<std::uint8_t, 2> from, std::array<std::uint8_t, 2> to);
Bytes ball_in_view(std::array<std::uint8_t, 2> tile);
Bytes keeper_in_view();
Bytes kick_frame(std::array<std::uint8_t, 2> to);
Bytes hero_buff_frame(std::uint8_t buff, bool on);
// A buff of the hero with its seconds left (C1 2D), and an ale's light for `secs` (C1 29).
Bytes timed_buff_frame(std::uint8_t buff, std::uint32_t secs);
Bytes ale_frame(std::uint8_t secs);
// The standing player in view (C2 12), with PK level 3; as the archer with his bow and wings.
Bytes player_in_view(bool archer = false);
// An attack (C1 18) of object `id` at object `target`.
Bytes attack_frame(std::uint16_t id, std::uint16_t target);
// A whisper (C1 02) from `from` (padded to 10 bytes) with `text` and its end zero.
Bytes whisper_frame(std::string_view from, std::string_view text);
// A hit on `id` for `damage` with its life left in 250ths (C1 11), a death of `id` by the
// hero (C1 17), experience gained (C3 16), an object leaving the view (C1 14).
Bytes hit_frame(std::uint16_t id, std::uint32_t damage, std::uint8_t life_250);
Bytes death_frame(std::uint16_t id);
Bytes exp_frame(std::uint32_t exp);
Bytes gone_frame(std::uint16_t id);
// The elf's inventory at entering (C4 F3 10): the bow, the arrows in hand and in the bag;
// with `pet` also the Imp.
Bytes elf_inventory(bool pet = false);

}  // namespace testserver
