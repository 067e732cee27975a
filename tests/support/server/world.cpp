// The small world's game line: one live step whose state runs the character screen and the
// world (hero steps, dwellers, the fight with them, the elf's arrows, chat, script frames).
// Frame layouts follow the client's decoders.
#include "support/server/world.hpp"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "net/frames.hpp"
#include "support/server/drops_world.hpp"
#include "support/server/looks2_world.hpp"
#include "support/server/people.hpp"
#include "support/server/weapons_world.hpp"
#include "support/server/monster_looks_world.hpp"
#include "support/server/rirevo_world.hpp"
#include "support/server/twins_world.hpp"
#include "support/server/map_fx_world.hpp"
#include "support/server/marks_world.hpp"
#include "support/server/model_looks_world.hpp"
#include "support/server/founder_pet_world.hpp"
#include "support/server/hunt_world.hpp"
#include "support/server/guild.hpp"
#include "support/server/party.hpp"
#include "support/server/cards_world.hpp"
#include "support/server/trade.hpp"
#include "support/server/chaos_world.hpp"
#include "support/server/castle_world.hpp"
#include "support/server/quest_world.hpp"
#include "support/server/events_world.hpp"
#include "support/server/fortress_world.hpp"
#include "support/server/tower_world.hpp"
#include "support/server/market_world.hpp"
#include "support/server/shop_world.hpp"
#include "support/server/timeline.hpp"
#include "support/server/world_items.hpp"

namespace testserver {
namespace {

using TileXY = std::array<std::uint8_t, 2>;

// Tile offsets of the eight step directions, as the client numbers them.
constexpr int DIR_X[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
constexpr int DIR_Y[8] = {-1, -1, -1, 0, 1, 1, 1, 0};

// Up to `width` bytes from `at`, up to the first zero.
std::string field(const Bytes& f, std::size_t at, std::size_t width) {
    std::string s;
    for (std::size_t i = at; i < std::min(f.size(), at + width) && f[i] != 0; ++i) s.push_back(char(f[i]));
    return s;
}

// ASCII letters compared without case, every other byte exactly.
bool same_ascii(std::string_view a, std::string_view b) {
    auto low = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return low(x) == low(y); });
}

// The login's account (10 bytes from offset 4) and password (20 bytes after it), both under
// the three-byte XOR.
std::string login_field(const Bytes& f, std::size_t at, std::size_t width) {
    if (f.size() < at + width) return {};
    auto plain = net::xor3(std::string_view(reinterpret_cast<const char*>(f.data() + at), width), width);
    return field(plain, 0, width);
}

Info entry_info(const Spot& at) {
    Info info;
    info.map = at.map;
    info.x = at.x;
    info.y = at.y;
    info.life = info.life_max = 120;
    info.mana = info.mana_max = 40;
    info.stats = {28, 20, 25, 10, 0};
    info.value = WORLD_ZEN;
    return info;
}

// The character packet on entering; with bags, long enough to carry their count at byte 88.
Bytes entry_packet(const Spot& at, std::uint8_t bags) {
    if (bags == 0) return char_info(entry_info(at));
    Bytes f = char_info(entry_info(at), 89);
    f[88] = bags;
    return f;
}

// Where a step request (C1 D4: x, y, facing and count, directions two to a byte) ends.
TileXY step_end(const Bytes& f) {
    int x = f[3], y = f[4];
    const std::size_t count = f[5] & 0x0F;
    for (std::size_t i = 0; i < count && 6 + i / 2 < f.size(); ++i) {
        const std::uint8_t b = f[6 + i / 2];
        const int d = (i % 2 == 0 ? b >> 4 : b) & 7;
        x = std::clamp(x + DIR_X[d], 0, 255);
        y = std::clamp(y + DIR_Y[d], 0, 255);
    }
    return {std::uint8_t(x), std::uint8_t(y)};
}

// A dweller's side of the fight.
struct Foe {
    std::uint32_t life = 0;
    std::optional<std::chrono::milliseconds> died{};  // on the world's timeline
    bool gone = false;  // out of view since its death
};

// The looks' monsters that can be fought (the cannon trap is a trap, Charon an NPC): what
// they can take, what their death is worth, and where they come back.
struct LookFoe {
    std::uint16_t id = 0, number = 0;
    std::uint8_t x = 0, y = 0;
    std::uint32_t life = 0, exp = 0;
};
constexpr std::array<LookFoe, 4> LOOK_FOES = {{
    {LOOK_DWELLERS[2].id, LOOK_DWELLERS[2].number, LOOK_DWELLERS[2].x, LOOK_DWELLERS[2].y, 80, 90},  // Shadow
    {LOOK_DWELLERS[3].id, LOOK_DWELLERS[3].number, LOOK_DWELLERS[3].x, LOOK_DWELLERS[3].y, 80, 90},  // Poison Shadow
    {LOOK_DWELLERS[4].id, LOOK_DWELLERS[4].number, LOOK_DWELLERS[4].x, LOOK_DWELLERS[4].y, 80, 90},  // Ice Elemental
    {LOOKS_KNIGHT.id, LOOKS_KNIGHT.number, LOOKS_KNIGHT.x, LOOKS_KNIGHT.y, 120, 150},                // Death Beam Knight
}};

Bytes look_foe_in_view(const LookFoe& d) {
    return frame(net::C2, {0x13, 1, std::uint8_t(d.id >> 8), std::uint8_t(d.id), std::uint8_t(d.number >> 8),
                           std::uint8_t(d.number), d.x, d.y, d.x, d.y, 0x00, 0x00});
}

// Item records (five bytes) of the elf's gear.
Bytes item(std::uint8_t group, std::uint16_t index, std::uint8_t durability) {
    return {std::uint8_t((group << 4) | (index >> 8)), std::uint8_t(index), 0, durability, 0};
}
constexpr std::uint8_t RIGHT_HAND = 0, LEFT_HAND = 1;

struct WorldState {
    std::shared_ptr<Accounts> accounts;
    WorldOptions options;
    std::optional<std::string> account;  // after the login
    std::optional<std::string> hero;     // in the world as this character
    Spot at;                             // where he entered, or was warped to since
    bool home = true;                    // he stands on the home map, where the dwellers are
    std::uint16_t on_map = WORLD_MAP;    // the map the last tick found him on
    Timeline clock;                      // every timed event reads it
    std::chrono::milliseconds home_since{0};  // on it: when he last came onto the home map
    bool shown = false;
    std::size_t walks = 0;
    std::size_t script_at = 0;
    bool ball_shown = false;
    std::size_t kicks = 0;
    std::size_t shots = 0;
    std::size_t casts = 0;
    std::size_t poisons = 0;  // poisonings over
    bool poisoned = false;
    bool buffed = false;  // the buffs of WorldOptions::buffs_after were given
    bool gm_marked = false;  // WorldOptions::gm_after was given
    bool gm_hero = false;    // the hero is a game master (WorldOptions::gm)
    bool gm_hero_marked = false;
    GmPlay gm_play;
    std::array<Foe, WORLD_DWELLERS.size()> foes{};
    std::array<Foe, LOOK_FOES.size()> look_foes{};  // while their looks are in view
    std::uint32_t hits = 0;
    bool elf = false;
    bool elf_stocked = false;  // the elf's bow and arrows were sent
    bool whispered = false;  // the standing player's own whisper went
    bool said = false;       // ... and his line aloud
    Stock stock;  // the hero's items and zen
    Ground ground;  // what the dead leave
    std::optional<PartyPlay> party;
    std::optional<FriendsPlay> post;
    GuildPlay guild;
    std::optional<TradePlay> trader;
    StallPlay stall;  // Olwen's store, with the model looks
    LooksPlay looks;
    bool armed = false;  // the fortress archer came
    MonsterLooksPlay knight;
    RirevoPlay rirevo;
    TwinsPlay twins;
    MapFxPlay map_fx;
    ModelLooksPlay model_looks;
    DuelPlay duel;
    ChaosPlay chaos;  // the goblin's machine
    QuestPlay quests;  // Sevina's quests
    EventsPlay events;  // the event maps' entries and matches
    FortressPlay fortress;  // the fortress-defence event
    TowerPlay tower;    // the tower event of Daredor
    CastlePlay castle;  // the castle's NPCs and the siege windows' answers
    bool castle_shown = false;
    std::optional<std::chrono::milliseconds> castle_came;  // when the castle's NPCs came
    bool castle_fought = false;
    std::optional<MarketPlay> market;  // the clerk's grand market
    ShopPlay cash_shop;
    std::optional<TileXY> stands;  // where the hero's last walk ended, since he entered or warped
    std::optional<HelperPlay> helper;
    std::optional<HuntPlay> hunt;
    bool low_dropped = false;  // the jewel of WorldOptions::low_drop_after was laid

    void enter(const Char& c) {
        hero = c.name;
        const auto own = options.enter_as.find(c.name);
        at = own == options.enter_as.end() ? options.enter : own->second;
        home = at.map == WORLD_MAP;
        on_map = at.map;
        clock.enter(Timeline::Wall::now(), options.client_clock);
        home_since = std::chrono::milliseconds{0};
        low_dropped = false;
        script_at = 0;
        elf = c.class_byte == WORLD_ELF;
        elf_stocked = false;
        const Carried elf_gear[] = {{RIGHT_HAND, 4, 15, 0, WORLD_ARROWS}, {LEFT_HAND, 4, 0, 0, 255},
                                    {WORLD_BAG_SLOT, 4, 15, 0, WORLD_BAG_ARROWS}};
        std::vector<Carried> carried = elf ? std::vector<Carried>(std::begin(elf_gear), std::end(elf_gear)) : options.items;
        if (options.pet) carried.push_back(WORLD_PET);
        if (options.vazav) carry_vazav(carried);
        if (options.hunt) carried.insert(carried.end(), HUNT_ITEMS.begin(), HUNT_ITEMS.end());
        stock.reset(carried, WORLD_ZEN);
        ground.reset();
        poisoned = buffed = false;
        gm_hero = options.gm && account && (options.gm->everyone || options.gm->accounts.contains(*account));
        gm_hero_marked = false;
        if (gm_hero) gm_play.enter(c.name, *account, at.map, at.x, at.y);
        whispered = false;
        party.emplace(options.invite_after, options.share_every);
        party->enter(c.name, at.x, at.y);
        if (options.post)
            post.emplace(options.post, *account, c.name,
                         FriendsPlay::Times{options.friend_request_after, options.friend_online_after, options.letter_after},
                         options.rooms);
        guild.enter(c.name);
        trader.emplace(options.trade_after, options.trade_cancels, options.trade_again, options.trade_every_other);
        looks = LooksPlay{options.looks_every};
        looks.enter(c.level);
        home_view();
        duel = DuelPlay{};
        chaos = ChaosPlay{};
        quests = QuestPlay{};
        events = EventsPlay{};
        fortress = FortressPlay{options.fortress_opening, options.fortress_peace};
        tower = TowerPlay{};
        castle = CastlePlay{options.castle_period};
        castle_shown = false;
        castle_came.reset();
        castle_fought = false;
        if (options.market) market.emplace(*options.market);
        cash_shop = ShopPlay{};
        stands.reset();
        helper.emplace(options.helper, c.name, options.helper_charge_every);
        hunt.reset();
        if (options.hunt) {
            const Info info = entry_info(at);
            hunt.emplace(options.hunt_bite_every, options.back_after, at, info.life, info.mana, c.name, options.hunt_company);
        }
    }
    // The helper's payer: the hero's level as the level-ups left it, golden once the buffs came.
    HelperPayer payer() const { return {looks.level, buffed}; }
    // The home map's people and doings as the hero finds them when he comes onto it: out of
    // view until the dwellers' time, the dead whole again, each timed doing from its start.
    void home_view() {
        shown = false;
        walks = 0;
        for (std::size_t i = 0; i < foes.size(); ++i) foes[i] = Foe{WORLD_LIFE[i]};
        for (std::size_t i = 0; i < look_foes.size(); ++i) look_foes[i] = Foe{LOOK_FOES[i].life};
        ball_shown = false;
        kicks = shots = casts = poisons = 0;
        gm_marked = armed = false;
        looks.steps = 0;
        knight = MonsterLooksPlay{options.monster_attack_every};
        rirevo = RirevoPlay{options.rirevo_every, options.rirevo_dies_after};
        twins = TwinsPlay{options.twins_every};
        map_fx = MapFxPlay{options.map_fx_every, at.x, at.y};
        model_looks = ModelLooksPlay{options.model_looks};
        stall.enter();
    }
    // A move to another map (a warp, an event's entry or exit): the client forgets whoever was
    // in view with the old map, so leaving the home map takes its people out of view and
    // coming back shows them again, as on entering.
    void follow_map() {
        if (at.map == on_map) return;
        on_map = at.map;
        home = at.map == WORLD_MAP;
        if (hunt) hunt->moved(at);
        home_since = clock.now();
        home_view();
    }
    std::chrono::milliseconds since_entered() const { return clock.now(); }

    // An attack request (C1 07 11, the target's id big-endian): a hit on a living monster,
    // its death and the experience; an elf's shot takes an arrow first.
    Answer attack(const Bytes& f) {
        const std::uint16_t id = std::uint16_t(((f[3] << 8) | f[4]) & 0x7FFF);
        Answer out;
        if (id == WORLD_BALL.id && ball_shown) {
            // A swing at the ball kicks it on to its other tile.
            out.frames.push_back(kick_frame(WORLD_BALL_TILES[(kicks + 1) % 2]));
            ++kicks;
            return out;
        }
        if (!living(id) && !living_look(id) && !rirevo.living(id)) return out;
        if (elf) {
            auto shot = stock.shoot();
            if (!shot) return {};
            out.frames.push_back(std::move(*shot));
        }
        hit(id, out);
        return out;
    }

    // The dweller of a monster's id that can still be fought.
    std::optional<std::size_t> living(std::uint16_t id) const {
        const auto it = std::ranges::find_if(WORLD_DWELLERS, [&](const Dweller& d) { return d.id == id; });
        if (it == WORLD_DWELLERS.end()) return std::nullopt;
        const std::size_t i = std::size_t(it - WORLD_DWELLERS.begin());
        if (WORLD_LIFE[i] == 0 || foes[i].died) return std::nullopt;
        return i;
    }

    // A looks monster of `id` that is in view and can still be fought.
    std::optional<std::size_t> living_look(std::uint16_t id) const {
        const auto it = std::ranges::find(LOOK_FOES, id, &LookFoe::id);
        if (it == LOOK_FOES.end()) return std::nullopt;
        const std::size_t i = std::size_t(it - LOOK_FOES.begin());
        const bool in_view = id == LOOKS_KNIGHT.id ? knight.shown : model_looks.shown;
        if (!in_view || look_foes[i].died) return std::nullopt;
        return i;
    }

    void hit_look(std::size_t i, Answer& out) {
        const LookFoe& d = LOOK_FOES[i];
        Foe& foe = look_foes[i];
        const std::uint32_t damage = std::min(WORLD_HIT_BASE + (hits++ * 4) % WORLD_HIT_SPREAD, foe.life);
        foe.life -= damage;
        out.frames.push_back(hit_frame(d.id, damage, std::uint8_t(std::max<std::uint32_t>(foe.life * 250 / d.life, foe.life > 0))));
        if (foe.life > 0) return;
        foe.died = clock.now();
        out.frames.push_back(death_frame(d.id));
        out.frames.push_back(exp_frame(d.exp));
    }

    // One hit on a living monster, with its death and the experience when it was the last.
    void hit(std::uint16_t id, Answer& out) {
        if (const auto k = living_look(id)) return hit_look(*k, out);
        if (rirevo.living(id)) return rirevo.hit(WORLD_HIT_BASE + (hits++ * 4) % WORLD_HIT_SPREAD, out.frames);
        const auto i = living(id);
        if (!i) return;
        Foe& foe = foes[*i];
        const std::uint32_t damage = std::min(WORLD_HIT_BASE + (hits++ * 4) % WORLD_HIT_SPREAD, foe.life);
        foe.life -= damage;
        out.frames.push_back(hit_frame(id, damage, std::uint8_t(std::max<std::uint32_t>(foe.life * 250 / WORLD_LIFE[*i], foe.life > 0))));
        if (foe.life == 0) {
            foe.died = clock.now();
            out.frames.push_back(death_frame(id));
            out.frames.push_back(exp_frame(WORLD_EXP[*i]));
            if (options.quests) quests.killed(WORLD_DWELLERS[*i].number, out.frames);
            const auto [x, y] = dweller_tile(*i, walks);
            ground.died(*i, x, y, out);
        }
    }

    // The hunting ground's monsters that fell among `frames` (C1 17, the id big-endian) count
    // for the quest as the world's own do.
    void count_hunted(std::vector<Bytes>& frames) {
        std::vector<Bytes> counted;
        for (const Bytes& f : frames) {
            if (f.size() < 5 || f[0] != net::C1 || f[2] != 0x17) continue;
            const std::uint16_t id = std::uint16_t(((f[3] << 8) | f[4]) & 0x7FFF);
            for (const Hunted& m : HUNT_MONSTERS)
                if (m.id == id) quests.killed(m.number, counted);
        }
        frames.insert(frames.end(), counted.begin(), counted.end());
    }

    // A cast (C3 07 19: skill and target big-endian): its echo, then a hit on the monster.
    Answer cast(const Bytes& f) {
        const std::uint16_t skill = std::uint16_t(f[3] << 8 | f[4]);
        const std::uint16_t target = std::uint16_t(((f[5] << 8) | f[6]) & 0x7FFF);
        Answer out{{cast_echo(skill, target)}};
        hit(target, out);
        return out;
    }

    // An area cast (C3 0D 1E: skill, tile, direction, .., target): its echo, then a hit on
    // every monster near the tile.
    Answer area_cast(const Bytes& f) {
        const std::uint16_t skill = std::uint16_t(f[3] << 8 | f[4]);
        const std::uint8_t x = f[5], y = f[6];
        Answer out{{area_echo(skill, x, y, f[7])}};
        for (std::size_t i = 0; i < WORLD_DWELLERS.size(); ++i) {
            const auto [dx, dy] = dweller_tile(i, walks);
            if (std::abs(int(dx) - x) <= WORLD_AREA && std::abs(int(dy) - y) <= WORLD_AREA) hit(WORLD_DWELLERS[i].id, out);
        }
        for (const LookFoe& d : LOOK_FOES)
            if (std::abs(int(d.x) - x) <= WORLD_AREA && std::abs(int(d.y) - y) <= WORLD_AREA) hit(d.id, out);
        return out;
    }

    Answer answer(const Bytes& f) {
        if (clock.read(f)) return {};
        if (const AnswerRule* rule = rule_for(options.rules, f)) return {rule->frames};
        if (net::is(f, 0xF1, 0x01)) {
            const std::string name = login_field(f, 4, 10);
            if (!accounts->sign_in(name, login_field(f, 14, 20))) return {{c1(0xF1, 0x01, {0})}};  // wrong password
            account = name;
            return {{c1(0xF1, 0x01, {1})}};
        }
        if (!account) return {};
        if (hero) return in_world(f);
        if (net::is(f, 0xF3, 0x00)) return {{char_list(accounts->list(*account))}};
        if (net::is(f, 0xF3, 0x01) && f.size() >= 15) {
            const std::string name = field(f, 4, 10);
            // The request carries the class code (0, 4, .. 16) shifted up by two bits.
            const std::uint8_t asked = f[14];
            if ((asked & 0x0F) != 0 || !accounts->create(*account, name, std::uint8_t(asked >> 2)))
                return {{c1(0xF3, 0x01, Bytes(15, 0))}};
            return {{created(name, 1, std::uint8_t(asked << 1))}};
        }
        if (net::is(f, 0xF3, 0x02)) {
            // The name, then the password in the clear, 10 to 20 bytes to the frame's end.
            const bool gone = accounts->remove(*account, field(f, 4, 10), field(f, 14, 20));
            return {{c1(0xF3, 0x02, {std::uint8_t(gone ? 1 : 2)})}};
        }
        if (net::is(f, 0xF3, 0x03)) {
            auto c = accounts->try_get(*account, field(f, 4, 10));
            if (!c) return {};
            enter(*c);
            Answer a{{entry_packet(at, options.bags)}};
            // An elf's bow and arrows come with the dwellers instead.
            if (!elf) {
                std::vector<Carried> items = options.items;
                if (options.pet) items.push_back(WORLD_PET);
                if (options.vazav) carry_vazav(items);
                if (options.hunt) items.insert(items.end(), HUNT_ITEMS.begin(), HUNT_ITEMS.end());
                a.frames.push_back(inventory_frame(items));
            }
            if (options.hunt && options.hunt_company) a.frames.push_back(skill_list_frame(HUNT_SKILLS));
            else a.frames.push_back(skill_list_frame(WORLD_SKILLS));
            a.frames.push_back(options.bars->frame(c->name));
            for (Bytes& f : helper->enter()) a.frames.push_back(std::move(f));
            if (post)
                for (Bytes& f : post->enter()) a.frames.push_back(std::move(f));
            return a;
        }
        return {};
    }

    Answer in_world(const Bytes& f) {
        if (options.bars->store(*hero, f)) return {};
        if (helper)
            if (std::optional<Answer> a = helper->answer(f, stock, payer(), since_entered())) return *a;
        if (hunt)
            if (std::optional<Answer> a = hunt->answer(f)) {
                if (options.quests) count_hunted(a->frames);
                return *a;
            }
        if (party)
            if (std::optional<Answer> a = party->answer(f, since_entered())) return *a;
        if (options.guild)
            if (std::optional<Answer> a = guild.answer(f)) return *a;
        if (post)
            if (std::optional<Answer> a = post->answer(f)) return *a;
        if (trader)
            if (std::optional<Answer> a = trader->answer(f, stock)) return *a;
        if (options.model_looks)
            if (std::optional<Answer> a = stall.answer(f, stock)) return *a;
        if (options.duellist)
            if (std::optional<Answer> a = duel.answer(f, WORLD_HERO_ID, *hero, since_entered())) return *a;
        if (options.chaos)
            if (std::optional<Answer> a = chaos.answer(f, stock)) return *a;
        if (options.quests)
            if (std::optional<Answer> a = quests.answer(f, stock)) return *a;
        if (options.events)
            if (std::optional<Answer> a = events.answer(f, at)) return *a;
        if (options.fortress)
            if (std::optional<Answer> a = fortress.answer(f, at, since_entered())) return *a;
        if (options.tower) {
            const bool invite = options.invite_in_gateway_dialog && party && tower.first_question(f);
            if (std::optional<Answer> a = tower.answer(f, at)) {
                if (invite) party->invite(a->frames);
                return *a;
            }
        }
        if (options.castle && at.map == CASTLE_MAP)
            if (std::optional<Answer> a = castle.answer(f)) return *a;
        if (market)
            if (std::optional<Answer> a = market->answer(f, stock)) return *a;
        if (std::optional<Answer> a = cash_shop.answer(f, stock, in_safe_square())) return *a;
        if (f.size() >= 6 && f[0] == net::C1 && f[2] == 0xD4) {
            const TileXY to = step_end(f);
            stands = to;
            return {{frame(net::C1, {0xD4, std::uint8_t(WORLD_HERO_ID >> 8), std::uint8_t(WORLD_HERO_ID), f[3], f[4], to[0], to[1]})}};
        }
        if (f.size() >= 14 && f[0] == net::C1 && f[2] == 0x02) {
            if (!same_ascii(field(f, 3, 10), WORLD_PLAYER_NAME)) return {};
            return {{whisper_frame(WORLD_PLAYER_NAME, WORLD_WHISPER_BACK)}};
        }
        if (gm_hero)
            if (std::optional<Answer> a = gm_play.answer(f)) return *a;
        if (f.size() >= 14 && f[0] == net::C1 && f[2] == 0x00) {
            // Spoken by the hero whatever name the request carries.
            Bytes echo = f;
            std::fill_n(echo.begin() + 3, 10, 0);
            std::copy_n(hero->begin(), std::min<std::size_t>(10, hero->size()), echo.begin() + 3);
            return {{echo}};
        }
        if (f.size() >= 10 && f[0] == net::C1 && f[2] == 0x8E && f[3] == 0x02) {
            const std::uint16_t entry = std::uint16_t(f[8] | f[9] << 8);
            for (const WarpSpot& w : options.warps)
                if (w.entry == entry) {
                    const std::uint16_t from = std::exchange(at, Spot{w.map, w.x, w.y}).map;
                    stands.reset();
                    return {{warped(w, from)}};
                }
            return {};
        }
        if (f.size() >= 7 && f[0] == net::C1 && f[2] == 0x11) return attack(f);
        if (f.size() >= 3 && f[0] == net::C3) {
            switch (f[2]) {
                case 0x19: return f.size() >= 7 ? cast(f) : Answer{};
                case 0x1E: return f.size() >= 13 ? area_cast(f) : Answer{};
                case 0x24: return stock.move(f);
                case 0x26: return drink(f);
                case 0x23: return stock.drop(f);
                case 0x22: return ground.pick_up(f, stock);
                case 0x30: return stock.talk(f, WORLD_DWELLERS[2].id, options.keeper ? WORLD_KEEPER.id : 0);
                case 0x32: return stock.buy(f);
                case 0x33: return stock.sell(f);
                case 0x3F: return stock.store(f);
                default: break;
            }
        }
        if (f.size() >= 3 && f[0] == net::C1 && (f[2] == 0x31 || f[2] == 0x82)) stock.close();
        if (f.size() >= 8 && f[0] == net::C1 && f[2] == 0x81) return stock.zen(f);
        if (f.size() >= 5 && f[0] == net::C1 && f[2] == 0x34) return stock.repair(f);
        if (net::is(f, 0xF1, 0x02) && f.size() >= 5) {
            if (f[4] == 1) hero.reset();
            return {{c1(0xF1, 0x02, {f[4]})}};
        }
        return {};
    }

    // Whether the hero stands where the shop opens.
    bool in_safe_square() const { return shop_opens_at(at.map == WORLD_MAP, {at.x, at.y}, stands.value_or(TileXY{at.x, at.y})); }

    // C3 06 26: the item used, and on the hunting ground the potion's effect.
    Answer drink(const Bytes& f) {
        const auto kind = f.size() > 3 ? stock.at(f[3]) : std::nullopt;
        Answer a = stock.use(f);
        if (hunt && kind) hunt->drank(std::uint8_t((*kind)[0]), (*kind)[1], a.frames);
        return a;
    }

    // The jewel of WorldOptions::low_drop_after, beside where the hero stands.
    void lay_low(std::vector<Bytes>& out) {
        const TileXY on = stands.value_or(TileXY{at.x, at.y});
        const auto near = [](int v, int d) { return std::uint8_t(std::clamp(v + d, 0, 255)); };
        const Loot& jewel = WORLD_LOOT[0];
        const Bytes item{std::uint8_t(jewel.group << 4 | (jewel.number >> 8 & 0x0F)), std::uint8_t(jewel.number), 0, 1, 0};
        ground.lay(WORLD_LOW_DROP, jewel, near(on[0], WORLD_LOW_DROP_DX), near(on[1], WORLD_LOW_DROP_DY), item, out);
        low_dropped = true;
    }

    // The dead leave the view after a while and come back later, whole, where their walk is.
    void afterlives(std::vector<Bytes>& out) {
        const auto now = clock.now();
        for (std::size_t i = 0; i < look_foes.size(); ++i) {
            Foe& foe = look_foes[i];
            if (!foe.died) continue;
            if (!foe.gone && now - *foe.died >= options.corpse_for) {
                out.push_back(gone_frame(LOOK_FOES[i].id));
                foe.gone = true;
            }
            if (now - *foe.died >= options.back_after) {
                foe = Foe{LOOK_FOES[i].life};
                out.push_back(look_foe_in_view(LOOK_FOES[i]));
            }
        }
        for (std::size_t i = 0; i < foes.size(); ++i) {
            Foe& foe = foes[i];
            if (!foe.died) continue;
            if (!foe.gone && now - *foe.died >= options.corpse_for) {
                out.push_back(gone_frame(WORLD_DWELLERS[i].id));
                foe.gone = true;
            }
            if (now - *foe.died >= options.back_after) {
                foe = Foe{WORLD_LIFE[i]};
                out.push_back(dweller_in_view(i, dweller_tile(i, walks)));
            }
        }
    }

    std::vector<Bytes> tick() {
        std::vector<Bytes> out;
        if (!hero) return out;
        const auto t = clock.now();
        follow_map();
        // The home map's doings count from when he came onto it.
        const auto h = t - home_since;
        if (!shown && home && h >= options.appear_after) {
            std::vector<TileXY> tiles;
            for (std::size_t i = 0; i < WORLD_DWELLERS.size(); ++i) tiles.push_back(dweller_tile(i, 0));
            out.push_back(dwellers_in_view(tiles));
            out.push_back(player_in_view(options.archer_every.count() > 0));
            if (options.keeper) out.push_back(keeper_in_view());
            if (options.chaos) out.push_back(goblin_in_view());
            if (options.quests) out.push_back(sevina_in_view());
            if (options.events) out.push_back(entry_npcs_in_view(!options.model_looks));
            if (options.tower) out.push_back(gateway_in_view());
            if (options.market) out.push_back(clerk_in_view());
            if (options.guild) guild.appear(out);
            if (options.duellist) out.push_back(duellist_in_view());
            if (elf && !elf_stocked) out.push_back(elf_inventory(options.pet));
            elf_stocked = elf_stocked || elf;
            shown = true;
        }
        while (shown && options.walk_every.count() > 0 && h >= options.appear_after + options.walk_every * (walks + 1)) {
            for (std::size_t i = 0; i < WORLD_DWELLERS.size(); ++i)
                if (!foes[i].died) out.push_back(walk_frame(WORLD_DWELLERS[i].id, dweller_tile(i, walks), dweller_tile(i, walks + 1)));
            ++walks;
        }
        if (shown) effects(h, out);
        if (shown && options.buffs_after.count() > 0 && !buffed && t >= options.appear_after + options.buffs_after) {
            for (const TimedBuff& b : WORLD_BUFFS) out.push_back(timed_buff_frame(b.type, b.secs));
            out.push_back(ale_frame(WORLD_ALE_SECS));
            buffed = true;
        }
        if (gm_hero && !gm_hero_marked && t >= std::chrono::milliseconds(500)) {
            for (Bytes& m : gm_play.marks()) out.push_back(std::move(m));
            gm_hero_marked = true;
        }
        if (shown && options.gm_after.count() > 0 && !gm_marked && h >= options.appear_after + options.gm_after) {
            out.push_back(object_buff_frame(WORLD_PLAYER_ID, GM_BUFF, true));
            gm_marked = true;
        }
        if (shown && party) {
            std::uint32_t zen = stock.zen();
            party->tick(t, out, zen);
            stock.set_zen(zen);
        }
        if (helper) helper->tick(t, stock, payer(), out);
        if (hunt) hunt->tick(t, out);
        if (hunt) hunt->lay(t, ground, out);
        if (options.low_drop_after.count() > 0 && !low_dropped && t >= options.low_drop_after) lay_low(out);
        if (post) post->tick(t, out);
        if (options.events) events.tick(t, at, *hero, out);
        if (options.fortress) fortress.tick(t, at, *hero, out);
        if (options.tower) tower.tick(t, at, out);
        if (at.map != CASTLE_MAP) castle_shown = false;  // they come into view again on the way back
        if (options.castle && at.map == CASTLE_MAP && !castle_shown && t >= options.appear_after) {
            castle.appear(out);
            castle_shown = true;
            castle_came = t;
        }
        if (castle_shown && castle_came && !castle_fought && options.castle_battle_after.count() > 0 &&
            t >= *castle_came + options.castle_battle_after) {
            castle.battle(out);
            castle_fought = true;
        }
        if (shown && trader) trader->tick(t, out);
        if (shown && options.duellist && duel.tick(t, out) && options.invite_on_duel_end && party) party->invite(out, true);
        afterlives(out);
        if (options.whisper_after.count() > 0 && !whispered && t >= options.whisper_after) {
            out.push_back(whisper_frame(WORLD_PLAYER_NAME, WORLD_WHISPER));
            whispered = true;
        }
        if (shown && options.say_after.count() > 0 && !said && t >= options.say_after) {
            out.push_back(chat_frame(WORLD_PLAYER_NAME, WORLD_PLAYER_SAYS));
            said = true;
        }
        for (; script_at < options.script.size() && options.script[script_at].at <= t; ++script_at) {
            out.push_back(options.script[script_at].frame);
            looks.levelled(options.script[script_at].frame);
        }
        // Every level-up the hero is told of, the script's or the looks', gives the hunt its new
        // maxima: one it missed left its potions filling to the old most mana, under the share
        // the client drinks at, and the idle hero drank a potion every few seconds.
        if (hunt)
            for (std::size_t i = 0, sent = out.size(); i < sent; ++i) hunt->levelled(Bytes(out[i]), out);
        return out;
    }

    // The ball and its kicks, the archer's shots, the hero's poisonings: from when the dwellers came.
    void effects(std::chrono::milliseconds t, std::vector<Bytes>& out) {
        const auto since = t - options.appear_after;
        if (options.archer_every.count() > 0)
            for (; since >= options.archer_every * (shots + 1); ++shots)
                out.push_back(attack_frame(WORLD_PLAYER_ID, WORLD_DWELLERS[0].id));
        if (options.cast_every.count() > 0)
            for (; since >= options.cast_every * (casts + 1); ++casts)
                for (Bytes& f : world_cast(casts)) out.push_back(std::move(f));
        looks.tick(since, out);
        if (options.weapons_after.count() > 0 && !armed && since >= options.weapons_after)
            out.push_back(fortress_archer_in_view()), armed = true;
        std::vector<Bytes> knights;
        knight.tick(since, knights);
        // A dead knight attacks nobody (he can die only once in view).
        if (!look_foes.back().died)
            for (Bytes& k : knights) out.push_back(std::move(k));
        const bool looks_were_shown = model_looks.shown;
        model_looks.tick(since, out);
        if (model_looks.shown && !looks_were_shown) out.push_back(stall.title());  // Olwen's store sign
        rirevo.tick(since, out);
        twins.tick(since, out);
        map_fx.tick(since, out);
        if (options.kick_every.count() > 0) {
            if (!ball_shown) out.push_back(ball_in_view(WORLD_BALL_TILES[0]));
            ball_shown = true;
            for (; since >= options.kick_every * (kicks + 1); ++kicks)
                out.push_back(kick_frame(WORLD_BALL_TILES[(kicks + 1) % 2]));
        }
        if (options.poison_every.count() <= 0) return;
        for (;;) {
            const auto from = options.poison_from + options.poison_every * poisons;
            if (!poisoned && since >= from) {
                out.push_back(hero_buff_frame(WORLD_POISON, true));
                poisoned = true;
            } else if (poisoned && since >= from + options.poisoned_for) {
                out.push_back(hero_buff_frame(WORLD_POISON, false));
                poisoned = false;
                ++poisons;
            } else {
                return;
            }
        }
    }
};

bool visible_name(const std::string& name) {
    return name.size() >= 4 && name.size() <= 10 &&
           std::ranges::all_of(name, [](char c) { return c > 0x20 && c < 0x7F; });
}

}  // namespace

std::array<std::uint8_t, 2> dweller_tile(std::size_t index, std::size_t walks) {
    // Corners of the square in walking order.
    constexpr int CORNER_X[4] = {0, 1, 1, 0};
    constexpr int CORNER_Y[4] = {0, 0, 1, 1};
    const Dweller& d = WORLD_DWELLERS.at(index);
    const std::size_t c = (walks + index) % 4, c0 = index % 4;
    return {std::uint8_t(d.x + WORLD_ROUND * (CORNER_X[c] - CORNER_X[c0])),
            std::uint8_t(d.y + WORLD_ROUND * (CORNER_Y[c] - CORNER_Y[c0]))};
}

// [SECTION] Accounts

std::vector<Char>& Accounts::of(const std::string& account) {
    auto it = accounts_.find(account);
    if (it == accounts_.end()) {
        std::vector<Char> start;
        // The first character goes only to an account that does not clash with it.
        bool taken = std::ranges::any_of(accounts_, [&](const auto& a) {
            return std::ranges::any_of(a.second, [&](const Char& c) { return c.name == first_.name; });
        });
        if (!taken && !first_.name.empty()) start.push_back(first_);
        it = accounts_.emplace(account, std::move(start)).first;
    }
    return it->second;
}

void Accounts::add(const std::string& account, const std::string& password) {
    std::lock_guard g(lock_);
    // Its characters come at its first login, so a sample account that is never used takes
    // no name from the accounts that are.
    passwords_.emplace(account, password);
}

bool Accounts::sign_in(const std::string& account, const std::string& password) {
    std::lock_guard g(lock_);
    const auto [it, made] = passwords_.emplace(account, password);
    of(account);
    return made || it->second == password;
}

std::vector<Char> Accounts::list(const std::string& account) {
    std::lock_guard g(lock_);
    return of(account);
}

bool Accounts::create(const std::string& account, const std::string& name, std::uint8_t class_byte) {
    std::lock_guard g(lock_);
    auto& chars = of(account);
    if (!visible_name(name) || (class_byte >> 2) > 4 || (class_byte & 3) != 0 || chars.size() >= MAX_CHARACTERS)
        return false;
    for (const auto& [_, others] : accounts_)
        if (std::ranges::any_of(others, [&](const Char& c) { return c.name == name; })) return false;
    chars.push_back(Char{name, 1, class_byte});
    return true;
}

bool Accounts::remove(const std::string& account, const std::string& name, const std::string& password) {
    std::lock_guard g(lock_);
    const auto known = passwords_.find(account);
    if (known == passwords_.end() || known->second != password) return false;
    return std::erase_if(of(account), [&](const Char& c) { return c.name == name; }) > 0;
}

std::optional<Char> Accounts::try_get(const std::string& account, const std::string& name) {
    std::lock_guard g(lock_);
    for (const auto& c : of(account))
        if (c.name == name) return c;
    return std::nullopt;
}

// [SECTION] Frames and the script

Bytes dwellers_in_view(const std::vector<std::array<std::uint8_t, 2>>& tiles) {
    Bytes body{0x13, std::uint8_t(std::min(tiles.size(), WORLD_DWELLERS.size()))};
    for (std::size_t i = 0; i < body[1]; ++i) {
        const auto& d = WORLD_DWELLERS[i];
        const auto [x, y] = tiles[i];
        body.insert(body.end(), {std::uint8_t(d.id >> 8), std::uint8_t(d.id), std::uint8_t(d.number >> 8),
                                 std::uint8_t(d.number), x, y, x, y, 0x00, 0x00});
    }
    return frame(net::C2, body);
}

Bytes warped(const WarpSpot& w, std::uint16_t from) {
    // Byte 4 says whether the move leaves the map the hero is on.
    const std::uint8_t other_map = w.map != from;
    return frame(net::C3, {0x1C, 0x0F, other_map, std::uint8_t(w.map >> 8), std::uint8_t(w.map), w.x, w.y});
}

Bytes keeper_in_view() {
    const Dweller& d = WORLD_KEEPER;
    return frame(net::C2, {0x13, 1, std::uint8_t(d.id >> 8), std::uint8_t(d.id), std::uint8_t(d.number >> 8),
                           std::uint8_t(d.number), d.x, d.y, d.x, d.y, 0x00, 0x00});
}

Bytes dweller_in_view(std::size_t index, std::array<std::uint8_t, 2> tile) {
    const auto& d = WORLD_DWELLERS.at(index);
    const auto [x, y] = tile;
    return frame(net::C2, {0x13, 1, std::uint8_t(d.id >> 8), std::uint8_t(d.id), std::uint8_t(d.number >> 8),
                           std::uint8_t(d.number), x, y, x, y, 0x00, 0x00});
}

Bytes player_in_view(bool archer) {
    // Id (little-endian), tile, target tile, direction and PK level, speeds, name, then the class
    // byte (a knight) and an appearance of nothing worn, or of the archer's bow and wings.
    Bytes body(50, 0);
    body[0] = 0x12;
    body[1] = std::uint8_t(WORLD_PLAYER_ID);
    body[2] = std::uint8_t(WORLD_PLAYER_ID >> 8);
    body[3] = body[5] = WORLD_PLAYER_X;
    body[4] = body[6] = WORLD_PLAYER_Y;
    body[7] = 0x03;
    std::copy(WORLD_PLAYER_NAME.begin(), WORLD_PLAYER_NAME.end(), body.begin() + 13);
    body[23] = ROSK.view_class();
    std::fill(body.begin() + 24, body.end(), 0xFF);
    if (archer) {
        // The appearance block starts at the class byte: slot 1 (the left hand) at 2 + 3, the
        // wings at 23.
        const std::size_t q = 23;
        body[q + 5] = 0x40;  // group 4
        body[q + 6] = std::uint8_t(WORLD_ARCHER_BOW);
        body[q + 7] = 0x00;
        body[q + 23] = 0xC0;  // group 12
        body[q + 24] = std::uint8_t(WORLD_ARCHER_WINGS);
    }
    return frame(net::C2, body);
}

Bytes whisper_frame(std::string_view from, std::string_view text) {
    Bytes body(11, 0);
    body.reserve(body.size() + text.size() + 1);
    body[0] = 0x02;
    std::copy_n(from.begin(), std::min<std::size_t>(from.size(), 10), body.begin() + 1);
    body.insert(body.end(), text.begin(), text.end());
    body.push_back(0);
    return frame(net::C1, body);
}

Bytes attack_frame(std::uint16_t id, std::uint16_t target) {
    return frame(net::C1, {0x18, std::uint8_t(id >> 8), std::uint8_t(id), 0x00, 0x78, std::uint8_t(target >> 8),
                           std::uint8_t(target)});
}

Bytes hit_frame(std::uint16_t id, std::uint32_t damage, std::uint8_t life_250) {
    Bytes body{0x11, 0x00, std::uint8_t(id), std::uint8_t(id >> 8), life_250, 0x00};
    for (int i = 0; i < 4; ++i) body.push_back(std::uint8_t(damage >> (8 * i)));
    body.insert(body.end(), 4, 0x00);  // no shield damage
    return frame(net::C1, body);
}

Bytes death_frame(std::uint16_t id) {
    return frame(net::C1, {0x17, std::uint8_t(id >> 8), std::uint8_t(id), 0x00, 0x00, std::uint8_t(WORLD_HERO_ID >> 8),
                           std::uint8_t(WORLD_HERO_ID)});
}

Bytes exp_frame(std::uint32_t exp) {
    return frame(net::C3, {0x16, 0x00, std::uint8_t(exp), std::uint8_t(exp >> 8), std::uint8_t(exp >> 16),
                           std::uint8_t(exp >> 24), 0x00, 0x00});
}

Bytes gone_frame(std::uint16_t id) { return frame(net::C1, {0x14, 0x01, std::uint8_t(id >> 8), std::uint8_t(id)}); }

Bytes elf_inventory(bool pet) {
    std::vector<std::pair<std::uint8_t, Bytes>> gear{{RIGHT_HAND, item(4, 15, WORLD_ARROWS)}, {LEFT_HAND, item(4, 0, 255)},
                                                     {WORLD_BAG_SLOT, item(4, 15, WORLD_BAG_ARROWS)}};
    if (pet) gear.emplace_back(WORLD_PET_SLOT, item(13, 1, WORLD_PET_LIFE));
    Bytes body{0xF3, 0x10, std::uint8_t(gear.size())};
    for (const auto& [slot, rec] : gear) {
        body.push_back(slot);
        body.insert(body.end(), rec.begin(), rec.end());
    }
    return frame(net::C4, body);
}

Bytes timed_buff_frame(std::uint8_t buff, std::uint32_t secs) {
    // State at 8 (0: on), amount at 9-10 (none), seconds left at 12-15, the type at 16.
    Bytes body(15, 0);
    body[0] = 0x2D;
    for (int i = 0; i < 4; ++i) body[10 + i] = std::uint8_t(secs >> (8 * i));
    body[14] = buff;
    return frame(net::C1, body);
}

Bytes ale_frame(std::uint8_t secs) { return frame(net::C1, {0x29, 0x00, secs, 0x00}); }

Bytes inventory_frame(std::span<const Carried> items) {
    // Each record: the slot, then the item's five bytes (no optional bytes).
    Bytes body{0xF3, 0x10, std::uint8_t(items.size())};
    for (const Carried& c : items)
        body.insert(body.end(), {c.slot, std::uint8_t(c.group << 4 | (c.number >> 8 & 0x0F)), std::uint8_t(c.number), c.level,
                                 c.durability, 0x00});
    return frame(net::C4, body);
}

Bytes walk_frame(std::uint16_t id, std::array<std::uint8_t, 2> from, std::array<std::uint8_t, 2> to) {
    return frame(net::C1, {0xD4, std::uint8_t(id >> 8), std::uint8_t(id), from[0], from[1], to[0], to[1]});
}

Bytes ball_in_view(std::array<std::uint8_t, 2> tile) {
    const auto [x, y] = tile;
    return frame(net::C2, {0x13, 1, std::uint8_t(WORLD_BALL.id >> 8), std::uint8_t(WORLD_BALL.id),
                           std::uint8_t(WORLD_BALL.number >> 8), std::uint8_t(WORLD_BALL.number), x, y, x, y, 0x00, 0x00});
}

Bytes kick_frame(std::array<std::uint8_t, 2> to) {
    return frame(net::C1, {0x15, std::uint8_t(WORLD_BALL.id >> 8), std::uint8_t(WORLD_BALL.id), to[0], to[1]});
}

Bytes hero_buff_frame(std::uint8_t buff, bool on) {
    return frame(net::C1, {0x07, std::uint8_t(on ? 1 : 0), std::uint8_t(WORLD_HERO_ID >> 8), std::uint8_t(WORLD_HERO_ID), buff});
}

Bytes skill_list_frame(std::span<const Known> skills) {
    // The count, one byte not read, then four bytes an entry: position, skill (little-endian), 0.
    Bytes body{0xF3, 0x11, std::uint8_t(skills.size()), 0x00};
    for (const Known& k : skills) body.insert(body.end(), {k.position, std::uint8_t(k.skill), std::uint8_t(k.skill >> 8), 0x00});
    return frame(net::C1, body);
}

Bytes skill_bar_frame() {
    // Ten empty keys, the option bytes, and no main skill.
    Bytes body(35, 0x00);
    body[0] = 0xF3;
    body[1] = 0x30;
    std::fill_n(body.begin() + 2, 20, 0xFF);
    return frame(net::C1, body);
}

Bytes cast_echo(std::uint16_t skill, std::uint16_t target) {
    return frame(net::C3, {0x19, std::uint8_t(skill >> 8), std::uint8_t(skill), std::uint8_t(WORLD_HERO_ID >> 8),
                           std::uint8_t(WORLD_HERO_ID), std::uint8_t(target >> 8), std::uint8_t(target)});
}

Bytes area_echo(std::uint16_t skill, std::uint8_t x, std::uint8_t y, std::uint8_t dir) {
    return frame(net::C3, {0x1E, std::uint8_t(skill >> 8), std::uint8_t(skill), std::uint8_t(WORLD_HERO_ID >> 8),
                           std::uint8_t(WORLD_HERO_ID), x, y, dir});
}

Script small_world(std::shared_ptr<Accounts> accounts, WorldOptions options) {
    const auto tick = options.tick;
    auto state = std::make_shared<WorldState>();
    state->accounts = std::move(accounts);
    state->options = std::move(options);
    return {hello(), live([state](const Bytes& f) { return state->answer(f); },
                          [state](std::chrono::milliseconds) { return state->tick(); }, tick)};
}

}  // namespace testserver
