// The helper's hunting ground: its monsters in view, their bites, the hero's life and mana,
// hits, casts and deaths, and the potions' effect.
#include "support/server/hunt_world.hpp"

#include <algorithm>
#include <cstdlib>

#include "net/frames.hpp"

namespace testserver {

namespace {

constexpr std::uint8_t BITE_REACH = 2;

void put_u32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

bool near(std::array<std::uint8_t, 2> a, std::array<std::uint8_t, 2> b, int d) {
    return std::abs(int(a[0]) - b[0]) <= d && std::abs(int(a[1]) - b[1]) <= d;
}

}  // namespace

Bytes life_frame(std::uint32_t life, std::uint32_t mana) {
    Bytes body(22, 0);
    body[0] = 0x26;
    body[1] = 0xFF;
    put_u32(body, 2, life);
    put_u32(body, 10, mana);
    return frame(net::C1, body);
}

HuntPlay::HuntPlay(std::chrono::milliseconds bite_every, std::chrono::milliseconds back_after, Spot at, std::uint32_t life,
                   std::uint32_t mana)
    : bite_every_(bite_every), back_after_(back_after), at_(at), hero_{at.x, at.y}, life_(life),
      max_life_(life), mana_(mana), max_mana_(mana) {
    for (std::size_t i = 0; i < foes_.size(); ++i) foes_[i].life = HUNT_MONSTERS[i].life;
}

std::array<std::uint8_t, 2> HuntPlay::tile_of(std::size_t i) const {
    const Hunted& m = HUNT_MONSTERS[i];
    return {std::uint8_t(std::clamp(at_.x + m.dx, 0, 255)), std::uint8_t(std::clamp(at_.y + m.dy, 0, 255))};
}

std::optional<std::size_t> HuntPlay::living(std::uint16_t id) const {
    for (std::size_t i = 0; i < HUNT_MONSTERS.size(); ++i)
        if (HUNT_MONSTERS[i].id == id && shown_ && !foes_[i].died) return i;
    return std::nullopt;
}

Bytes HuntPlay::state() const { return life_frame(life_, mana_); }

void HuntPlay::hit(std::size_t i, Answer& out) {
    Foe& foe = foes_[i];
    const Hunted& m = HUNT_MONSTERS[i];
    const std::uint32_t damage = std::min(WORLD_HIT_BASE + (hits_++ * 4) % WORLD_HIT_SPREAD, foe.life);
    foe.life -= damage;
    out.frames.push_back(hit_frame(m.id, damage, std::uint8_t(std::max<std::uint32_t>(foe.life * 250 / m.life, foe.life > 0))));
    if (foe.life > 0) return;
    foe.died = now_;
    out.frames.push_back(death_frame(m.id));
    out.frames.push_back(exp_frame(WORLD_EXP[m.number == 0 ? 0 : 1]));
}

void HuntPlay::spent(Answer& out) {
    mana_ -= std::min(mana_, HUNT_CAST_MANA);
    out.frames.push_back(state());
}

std::optional<Answer> HuntPlay::answer(const Bytes& f) {
    if (f.size() >= 6 && f[0] == net::C1 && f[2] == 0xD4) {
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
    if (f.size() >= 7 && f[0] == net::C3 && f[2] == 0x19) {
        const std::uint16_t skill = std::uint16_t(f[3] << 8 | f[4]);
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
        for (std::size_t i = 0; i < HUNT_MONSTERS.size(); ++i)
            if (living(HUNT_MONSTERS[i].id) && near(tile_of(i), {f[5], f[6]}, WORLD_AREA)) hit(i, out), any = true;
        if (!any) return std::nullopt;
        spent(out);
        return out;
    }
    return std::nullopt;
}

void HuntPlay::levelled(const Bytes& f, std::vector<Bytes>& out) {
    if (f.size() < 16 || f[0] != net::C1 || f[2] != 0xF3 || f[3] != 0x05) return;
    const auto u32 = [&](std::size_t at) {
        return std::uint32_t(f[at] | f[at + 1] << 8 | f[at + 2] << 16 | std::uint32_t(f[at + 3]) << 24);
    };
    life_ = max_life_ = u32(8);
    mana_ = max_mana_ = u32(12);
    out.push_back(state());
}

void HuntPlay::drank(std::uint8_t group, std::uint16_t number, std::vector<Bytes>& out) {
    if (group != 14) return;
    if (number <= 3) life_ = std::min(max_life_, life_ + HUNT_HEAL);
    else if (number <= 6) mana_ = max_mana_;
    else return;
    out.push_back(state());
}

void HuntPlay::tick(std::chrono::milliseconds t, std::vector<Bytes>& out) {
    now_ = t;
    if (!shown_ && t >= HUNT_APPEAR) {
        Bytes body{0x13, std::uint8_t(HUNT_MONSTERS.size())};
        for (std::size_t i = 0; i < HUNT_MONSTERS.size(); ++i) {
            const Hunted& m = HUNT_MONSTERS[i];
            const auto [x, y] = tile_of(i);
            body.insert(body.end(), {std::uint8_t(m.id >> 8), std::uint8_t(m.id), std::uint8_t(m.number >> 8),
                                     std::uint8_t(m.number), x, y, x, y, 0x00, 0x00});
        }
        out.push_back(frame(net::C2, body));
        shown_ = true;
        next_bite_ = t + bite_every_;
    }
    if (!shown_) return;
    for (std::size_t i = 0; i < foes_.size(); ++i) {
        Foe& foe = foes_[i];
        if (!foe.died) continue;
        if (!foe.gone && t - *foe.died >= std::chrono::milliseconds(3000)) {
            out.push_back(gone_frame(HUNT_MONSTERS[i].id));
            foe.gone = true;
        }
        if (t - *foe.died >= back_after_) {
            foe = Foe{HUNT_MONSTERS[i].life, std::nullopt, false};
            const Hunted& m = HUNT_MONSTERS[i];
            const auto [x, y] = tile_of(i);
            out.push_back(frame(net::C2, {0x13, 1, std::uint8_t(m.id >> 8), std::uint8_t(m.id), std::uint8_t(m.number >> 8),
                                          std::uint8_t(m.number), x, y, x, y, 0x00, 0x00}));
        }
    }
    if (bite_every_.count() <= 0 || t < next_bite_) return;
    next_bite_ = t + bite_every_;
    for (std::size_t i = 0; i < HUNT_MONSTERS.size(); ++i) {
        if (foes_[i].died || !near(tile_of(i), hero_, BITE_REACH)) continue;
        life_ = std::max<std::uint32_t>(life_ - std::min(life_, HUNT_BITE), 1);
        out.push_back(attack_frame(HUNT_MONSTERS[i].id, WORLD_HERO_ID));
        out.push_back(hit_frame(WORLD_HERO_ID, HUNT_BITE, 0));
        out.push_back(state());
        return;
    }
}

}  // namespace testserver
