// The helper's hunting ground: its monsters in view, their bites, the hero's life and mana,
// hits, casts and deaths, and the potions' effect.
#include "support/server/hunt_world.hpp"

#include <algorithm>
#include <cstdlib>

#include "net/frames.hpp"
#include "support/server/party.hpp"

namespace testserver {

namespace {

constexpr std::uint8_t BITE_REACH = 2;

// Writes low byte first over bytes that exist already; the caller's buffer must reach at least to
// at + 4.
void put_u32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

// Each axis is measured by itself, so the reach is a square: with d = 2 a tile two off both ways
// still counts as near.
bool near(std::array<std::uint8_t, 2> a, std::array<std::uint8_t, 2> b, int d) {
    return std::abs(int(a[0]) - b[0]) <= d && std::abs(int(a[1]) - b[1]) <= d;
}

}  // namespace

Bytes life_frame(std::uint32_t life, std::uint32_t mana) {
    // Life sits at body bytes 2 to 5 and mana at 10 to 13, both low byte first; the rest stays
    // zero.
    Bytes body(22, 0);
    body[0] = 0x26;
    body[1] = 0xFF;
    put_u32(body, 2, life);
    put_u32(body, 10, mana);
    return frame(net::C1, body);
}

Bytes hunt_player_in_view(std::uint16_t id, std::string_view name, std::array<std::uint8_t, 2> tile) {
    // As the world's standing player: id (little-endian), tile, target tile, direction, the
    // name, a knight's class byte and nothing worn.
    Bytes body(50, 0);
    body[0] = 0x12;
    body[1] = std::uint8_t(id);
    body[2] = std::uint8_t(id >> 8);
    body[3] = body[5] = tile[0];
    body[4] = body[6] = tile[1];
    // The name is cut to ten bytes, which fill 13 to 22 and end just before the class byte; a
    // shorter one is padded by the zeros already there.
    std::copy_n(name.begin(), std::min<std::size_t>(name.size(), 10), body.begin() + 13);
    body[23] = 4;  // a knight's class code, as the character list writes it
    std::fill(body.begin() + 24, body.end(), 0xFF);
    return frame(net::C2, body);
}

// On the home map company_ ends up false whatever the caller asks, which keeps back the leader,
// the stranger, the party and the drops. The leader's tile is clamped because an entry near the
// map's edge plus his offset could leave the byte's range.
HuntPlay::HuntPlay(std::chrono::milliseconds bite_every, std::chrono::milliseconds back_after, Spot at, std::uint32_t life,
                   std::uint32_t mana, std::string hero, bool company)
    : bite_every_(bite_every), back_after_(back_after), at_(at), hero_name_(std::move(hero)),
      company_(company && at.map != WORLD_MAP), hero_{at.x, at.y}, life_(life),
      max_life_(life), mana_(mana), max_mana_(mana),
      leader_{std::uint8_t(std::clamp(at.x + HUNT_LEADER_DX, 0, 255)), std::uint8_t(std::clamp(at.y + HUNT_LEADER_DY, 0, 255))} {
    // A Foe starts with no life of its own; without this the first hit on a monster would kill it
    // with zero damage.
    for (std::size_t i = 0; i < foes_.size(); ++i) foes_[i].life = HUNT_MONSTERS[i].life;
}

// C3 19: the summon comes into view on the hero's tile, owned by him; anything cast on it is echoed.
Answer HuntPlay::summon(std::uint16_t skill, std::uint16_t target) {
    Answer out{{cast_echo(skill, target)}};
    if (skill == HUNT_SUMMON_SKILL) {
        // The shift binds tighter than the or, so id 0x0152 goes out as 0x81 0x52. The tile is
        // written twice, as for the monsters in tick.
        Bytes body{0x1F, 1, std::uint8_t(0x80 | HUNT_SUMMON_ID >> 8), std::uint8_t(HUNT_SUMMON_ID), std::uint8_t(HUNT_SUMMON_KIND >> 8),
                   std::uint8_t(HUNT_SUMMON_KIND), hero_[0], hero_[1], hero_[0], hero_[1], 0x00};
        Bytes owner(hero_name_.begin(), hero_name_.end());
        // The owner's name takes exactly ten bytes, cut or padded with zeros.
        owner.resize(10, 0);
        body.insert(body.end(), owner.begin(), owner.end());
        out.frames.push_back(frame(net::C2, body));
    }
    spent(out);
    return out;
}

// Built anew at each call, so it gives the tiles where the leader and the hero stand now. The
// leader's life is a fixed 200 of 200 here; his hurt shows only in the party life frames.
Bytes HuntPlay::party_list() const {
    return party_list_frame({{std::string(HUNT_LEADER), 0, std::uint8_t(at_.map), leader_[0], leader_[1], 200, 200},
                             {hero_name_, 1, std::uint8_t(at_.map), hero_[0], hero_[1], life_, max_life_}});
}

// C3 19 with Heal: on the leader it fills his share, on anyone else (the hero) it gives back
// some life.
std::optional<Answer> HuntPlay::heal(const Bytes& f) {
    // The target comes high byte first, and its top bit is masked off: 0x81 0x50 is read as
    // 0x0150, the leader.
    const std::uint16_t target = std::uint16_t(((f[5] << 8) | f[6]) & 0x7FFF);
    Answer out{{cast_echo(HUNT_HEAL_SKILL, target)}};
    if (target == HUNT_LEADER_ID) {
        // Before the party has formed a Heal on the leader gets no answer from here. Returning
        // ahead of spent means it costs no mana either.
        if (!partied_) return std::nullopt;
        leader_share_ = 10;
        // Shares are in tenths, rounded down: 45 life of 100 gives 4. The inner max avoids a
        // division by zero when the maximum is 0.
        out.frames.push_back(party_life_frame({{0, leader_share_}, {1, std::uint8_t(std::min<std::uint32_t>(10, life_ * 10 / std::max<std::uint32_t>(max_life_, 1)))}}));
    } else {
        life_ = std::min(max_life_, life_ + HUNT_HEALED);
    }
    spent(out);
    return out;
}

void HuntPlay::lead(std::chrono::milliseconds t, std::vector<Bytes>& out) {
    // The home map has a party of its own (party.hpp).
    if (!company_) return;
    // Both players are brought into view ahead of the list that names the leader; partied_ makes
    // this happen once and opens the steps below.
    if (!partied_ && t >= HUNT_PARTY_AFTER) {
        out.push_back(hunt_player_in_view(HUNT_LEADER_ID, HUNT_LEADER, leader_));
        out.push_back(hunt_player_in_view(HUNT_STRANGER_ID, HUNT_STRANGER,
                                          {std::uint8_t(std::clamp(at_.x + HUNT_STRANGER_DX, 0, 255)),
                                           std::uint8_t(std::clamp(at_.y + HUNT_STRANGER_DY, 0, 255))}));
        out.push_back(party_list());
        partied_ = true;
    }
    if (!partied_) return;
    // hurt_ stays set after the drop, so a Heal that fills the share again is not undone by the
    // next tick.
    if (!hurt_ && t >= HUNT_HURT_AFTER) {
        leader_share_ = HUNT_HURT_SHARE;
        out.push_back(party_life_frame({{0, leader_share_}}));
        hurt_ = true;
    }
    // Walk n falls due at 2000 + 7000 x n ms: 9000, 16000 and so on. The loop makes up for walks a
    // late tick missed, and the count's parity turns him east, then back.
    while (t >= HUNT_PARTY_AFTER + HUNT_LEADER_WALKS * std::int64_t(leader_walks_ + 1)) {
        const std::array<std::uint8_t, 2> from = leader_;
        const int step = leader_walks_ % 2 == 0 ? HUNT_LEADER_STEP : -HUNT_LEADER_STEP;
        leader_[0] = std::uint8_t(std::clamp(leader_[0] + step, 0, 255));
        out.push_back(walk_frame(HUNT_LEADER_ID, from, leader_));
        ++leader_walks_;
    }
}

void HuntPlay::lay(std::chrono::milliseconds t, Ground& ground, std::vector<Bytes>& out) {
    if (laid_ || t < HUNT_DROPS_AFTER || !company_) return;
    for (const HuntDrop& d : HUNT_DROPS) {
        // The group takes the high four bits of the first byte and the number's bits above the
        // eighth its low four: group 14, number 13 starts with 0xE0 0x0D.
        Bytes item{std::uint8_t(d.group << 4 | (d.number >> 8 & 0x0F)), std::uint8_t(d.number), 0, 20, 0};
        // Each option sets its flag in the fifth byte and appends its own byte after it, the
        // excellent one ahead of the ancient one.
        if (d.excellent) item[4] |= 0x08, item.push_back(d.excellent);
        if (d.ancient) item[4] |= 0x10, item.push_back(d.ancient);
        const std::uint8_t x = std::uint8_t(std::clamp(at_.x + d.dx, 0, 255)), y = std::uint8_t(std::clamp(at_.y + d.dy, 0, 255));
        ground.lay(d.id, Loot{d.group, d.number, 0}, x, y, item, out);
    }
    laid_ = true;
}

// Counted from the entry tile, not from where the hero stands, so the monsters keep their places
// as he walks. The clamp holds them on the map: entry x 2 with offset -6 gives 0.
std::array<std::uint8_t, 2> HuntPlay::tile_of(std::size_t i) const {
    const Hunted& m = HUNT_MONSTERS[i];
    return {std::uint8_t(std::clamp(at_.x + m.dx, 0, 255)), std::uint8_t(std::clamp(at_.y + m.dy, 0, 255))};
}

// The index found serves HUNT_MONSTERS and foes_ alike, as both keep the same order. A monster
// that is dead or not yet in view is not found, which keeps hits off it.
std::optional<std::size_t> HuntPlay::living(std::uint16_t id) const {
    for (std::size_t i = 0; i < HUNT_MONSTERS.size(); ++i)
        if (HUNT_MONSTERS[i].id == id && shown_ && !foes_[i].died) return i;
    return std::nullopt;
}

Bytes HuntPlay::state() const { return life_frame(life_, mana_); }

void HuntPlay::hit(std::size_t i, Answer& out) {
    Foe& foe = foes_[i];
    const Hunted& m = HUNT_MONSTERS[i];
    // The damage grows by 4 a hit and starts over within the spread, so a run of hits is
    // repeatable. It is capped at the life left, since the subtraction below must not wrap.
    const std::uint32_t damage = std::min(WORLD_HIT_BASE + (hits_++ * 4) % WORLD_HIT_SPREAD, foe.life);
    foe.life -= damage;
    // The life left is sent in 250ths, so 30 of 90 gives 83. The lower bound is 1 while the
    // monster lives and 0 once it is dead, so rounding cannot show a living one as empty.
    out.frames.push_back(hit_frame(m.id, damage, std::uint8_t(std::max<std::uint32_t>(foe.life * 250 / m.life, foe.life > 0))));
    if (foe.life > 0) return;
    // The death is dated with the last tick's time, as answers are given no time of their own;
    // tick counts the corpse's removal and the return from it.
    foe.died = now_;
    out.frames.push_back(death_frame(m.id));
    out.frames.push_back(exp_frame(WORLD_EXP[m.number == 0 ? 0 : 1]));
}

// Mana stops at 0 and no cast is refused for want of it. The frame carries life as well, so heal
// must change life_ before calling this.
void HuntPlay::spent(Answer& out) {
    mana_ -= std::min(mana_, HUNT_CAST_MANA);
    out.frames.push_back(state());
}

std::optional<Answer> HuntPlay::answer(const Bytes& f) {
    if (f.size() >= 6 && f[0] == net::C1 && f[2] == 0xD4) {
        // The tile is noted for the bites and the party list, yet the frame is left unanswered so
        // that the world can still echo the step.
        hero_ = {f[3], f[4]};
        return std::nullopt;
    }
    if (f.size() >= 7 && f[0] == net::C1 && f[2] == 0x11) {
        const auto i = living(std::uint16_t(((f[3] << 8) | f[4]) & 0x7FFF));
        if (!i) return std::nullopt;
        Answer out;
        hit(*i, out);
        return out;
    }
    if (f.size() >= 3 && f[0] == net::C1 && f[2] == 0x42 && partied_) return Answer{{party_list()}};
    // A raven order: the raven's state with that order and target.
    if (f.size() >= 7 && f[0] == net::C1 && f[2] == 0xA7 && f[3] == 0x00) return Answer{{frame(net::C1, {0xA7, 0x00, f[4], f[5], f[6]})}};
    if (f.size() >= 7 && f[0] == net::C3 && f[2] == 0x19) {
        const std::uint16_t skill = std::uint16_t(f[3] << 8 | f[4]);
        // Heal and the summon skills branch off ahead of the monster lookup, because their targets
        // are not in the monster table and living would turn them down.
        if (skill == HUNT_HEAL_SKILL) return heal(f);
        if (skill == HUNT_SUMMON_SKILL || skill == HUNT_SUMMON_BUFF) return summon(skill, std::uint16_t(((f[5] << 8) | f[6]) & 0x7FFF));
        const auto i = living(std::uint16_t(((f[5] << 8) | f[6]) & 0x7FFF));
        if (!i) return std::nullopt;
        Answer out{{cast_echo(skill, HUNT_MONSTERS[*i].id)}};
        hit(*i, out);
        spent(out);
        return out;
    }
    if (f.size() >= 13 && f[0] == net::C3 && f[2] == 0x1E) {
        const std::uint16_t skill = std::uint16_t(f[3] << 8 | f[4]);
        Answer out{{area_echo(skill, f[5], f[6], f[7])}};
        bool any = false;
        // Every living monster within the area is hit, but mana is spent once for the whole cast.
        // When none is near, the prepared echo is dropped and the cast is left to others at no
        // cost.
        for (std::size_t i = 0; i < HUNT_MONSTERS.size(); ++i)
            if (living(HUNT_MONSTERS[i].id) && near(tile_of(i), {f[5], f[6]}, WORLD_AREA)) hit(i, out), any = true;
        if (!any) return std::nullopt;
        spent(out);
        return out;
    }
    return std::nullopt;
}

void HuntPlay::levelled(const Bytes& f, std::vector<Bytes>& out) {
    // The last field read covers bytes 12 to 15, hence the 16 bytes asked for here.
    if (f.size() < 16 || f[0] != net::C1 || f[2] != 0xF3 || f[3] != 0x05) return;
    const auto u32 = [&](std::size_t at) {
        // The top byte is widened to unsigned before its shift, as shifting a plain int by 24
        // could run into the sign bit.
        return std::uint32_t(f[at] | f[at + 1] << 8 | f[at + 2] << 16 | std::uint32_t(f[at + 3]) << 24);
    };
    life_ = max_life_ = u32(8);
    mana_ = max_mana_ = u32(12);
    out.push_back(state());
}

void HuntPlay::drank(std::uint8_t group, std::uint16_t number, std::vector<Bytes>& out) {
    if (group != 14) return;
    // Numbers 0 to 3 give back 60 life up to the maximum, 4 to 6 fill the mana whole; any other
    // number changes nothing and sends no frame.
    if (number <= 3) life_ = std::min(max_life_, life_ + HUNT_HEAL);
    else if (number <= 6) mana_ = max_mana_;
    else return;
    out.push_back(state());
}

void HuntPlay::moved(const Spot& at) {
    away_ = at.map != at_.map;
    // Clearing this even for a move within the map makes the next tick on it send the monsters
    // again, and until then they can be neither hit nor bite.
    shown_ = false;
    hero_ = {at.x, at.y};
    // They come back whole, as the dead do in time.
    for (std::size_t i = 0; i < foes_.size(); ++i) foes_[i] = Foe{HUNT_MONSTERS[i].life, std::nullopt, false};
}

void HuntPlay::tick(std::chrono::milliseconds t, std::vector<Bytes>& out) {
    // Kept even while the hero is away, since hit has no other clock to date a death by.
    now_ = t;
    if (away_) return;
    if (!shown_ && t >= HUNT_APPEAR) {
        // One frame brings all the monsters: their count, then ten bytes for each, with ids and
        // numbers high byte first and the tile written twice.
        Bytes body{0x13, std::uint8_t(HUNT_MONSTERS.size())};
        for (std::size_t i = 0; i < HUNT_MONSTERS.size(); ++i) {
            const Hunted& m = HUNT_MONSTERS[i];
            const auto [x, y] = tile_of(i);
            body.insert(body.end(), {std::uint8_t(m.id >> 8), std::uint8_t(m.id), std::uint8_t(m.number >> 8),
                                     std::uint8_t(m.number), x, y, x, y, 0x00, 0x00});
        }
        out.push_back(frame(net::C2, body));
        shown_ = true;
        // The first bite waits a full interval from the moment the monsters come into view.
        next_bite_ = t + bite_every_;
    }
    if (!shown_) return;
    lead(t, out);
    for (std::size_t i = 0; i < foes_.size(); ++i) {
        Foe& foe = foes_[i];
        if (!foe.died) continue;
        // The corpse leaves view three seconds after the death; gone keeps the frame from being
        // sent again at each tick until the monster returns. With a back_after_ shorter than that,
        // the monster can return without this frame.
        if (!foe.gone && t - *foe.died >= std::chrono::milliseconds(3000)) {
            out.push_back(gone_frame(HUNT_MONSTERS[i].id));
            foe.gone = true;
        }
        // Tested after the corpse's removal, so a late tick sends the leaving first and then the
        // return. The fresh Foe also clears died, which makes the monster a target again.
        if (t - *foe.died >= back_after_) {
            foe = Foe{HUNT_MONSTERS[i].life, std::nullopt, false};
            const Hunted& m = HUNT_MONSTERS[i];
            const auto [x, y] = tile_of(i);
            out.push_back(frame(net::C2, {0x13, 1, std::uint8_t(m.id >> 8), std::uint8_t(m.id), std::uint8_t(m.number >> 8),
                                          std::uint8_t(m.number), x, y, x, y, 0x00, 0x00}));
        }
    }
    // An interval of zero or less turns the bites off while the deaths and returns above go on.
    // Missed bites are not made up for, and the wait starts over even if no monster is in reach.
    if (bite_every_.count() <= 0 || t < next_bite_) return;
    next_bite_ = t + bite_every_;
    for (std::size_t i = 0; i < HUNT_MONSTERS.size(); ++i) {
        if (foes_[i].died || !near(tile_of(i), hero_, BITE_REACH)) continue;
        // Bites leave at least 1 life, so they cannot kill the hero: at 40 life a bite of 60
        // leaves 1, though the hit frame still tells of 60.
        life_ = std::max<std::uint32_t>(life_ - std::min(life_, HUNT_BITE), 1);
        out.push_back(attack_frame(HUNT_MONSTERS[i].id, WORLD_HERO_ID));
        out.push_back(hit_frame(WORLD_HERO_ID, HUNT_BITE, 0));
        out.push_back(state());
        // Only the first monster in reach, in table order, bites in an interval, however many
        // stand near.
        return;
    }
}

}  // namespace testserver
