// Sounds of what the server reports: deaths, hits, attacks and cries; drops, purchases and
// sales, NPC windows, combos, bleeding, weather, castle events and firecrackers. Combat sounds
// of a monster play at the monster; the hero's own play plain.
#include "audio/internal.hpp"
#include "engine/log/log.hpp"
#include "items/item.hpp"
#include "items/seasons/seasons.hpp"

namespace audio {

using namespace engine::ecs;
using engine::render::Transform;

namespace {

// How an acting, hit or fallen object is looked at.
struct View {
    const actors::Actor* actor = nullptr;
    glm::vec3 at{0};
    std::optional<Voice> voice;
    std::size_t action = 0;
};

std::string wav(std::string_view name) { return "Sound/" + std::string(name) + ".wav"; }

std::optional<Voice> cached(ServerState& s, std::uint16_t number) {
    auto it = s.voices.find(number);
    if (it == s.voices.end()) it = s.voices.emplace(number, voice(number)).first;
    return it->second;
}

std::optional<View> view(ServerParams& p, ServerState& s, std::uint16_t id) {
    if (!p.actors) return std::nullopt;
    auto e = (*p.actors)->try_get(id);
    if (!e) return std::nullopt;
    auto got = p.figures.try_get(*e);
    if (!got) return std::nullopt;
    auto [actor, tf, anim] = *got;
    View v{&actor, tf.translation, std::nullopt, anim.action};
    if (actor.kind) v.voice = cached(s, remap(*actor.kind, actor.id));
    return v;
}

// A player view's cry flag: no cries in actions 66, 67, 72, nor riding outside a safe zone.
bool cries_out(const View& v) {
    if (v.action == 66 || v.action == 67 || v.action == 72) return false;
    const auto& pet = (*v.actor->look)[8];
    bool riding = pet && pet->group == 13 && (pet->index == 2 || pet->index == 3 || pet->index == 4);
    return !(riding && !v.actor->safe);
}

bool missile(const player::Player* hero) {
    if (!hero) return false;
    const auto& r = hero->look[0];
    const auto& l = hero->look[1];
    return r && l && r->group == 4 && l->group == 4;
}

void fell(ServerParams& p, ServerState& s, std::uint16_t id) {
    auto v = view(p, s, id);
    if (!v) return;
    std::uint8_t br = v->actor->breaks();
    if (br == 0 || br == 1) return;  // it breaks apart instead
    if (v->voice && v->voice->kind == Voice::Kind::Monster && v->actor->fighter) {
        if (v->voice->names[DEATH].empty()) return;
        std::string path = wav(v->voice->names[DEATH]);
        engine::log::info("audio: {} dies with {}", id, path);
        p.at.write(SfxAt{path, v->at});
        return;
    }
    if (!v->actor->look) return;
    for (std::string_view c : cries(v->actor->class_, *v->actor->look, *p.rng, true)) {
        engine::log::info("audio: {} dies with {}", id, c);
        p.area.write(AreaAt{std::string(c), v->at});
    }
}

void action(ServerParams& p, ServerState& s, std::uint16_t id) {
    auto v = view(p, s, id);
    if (!v) return;
    if (v->voice && v->actor->fighter && v->voice->kind == Voice::Kind::Monster) {
        std::string_view name = v->voice->names[(p.rng->next() & 1) ? ATTACK2 : ATTACK1];
        if (!name.empty()) p.at.write(SfxAt{wav(name), v->at});
        return;
    }
    if (v->voice && v->actor->fighter && v->voice->kind == Voice::Kind::Bones) {
        if (v->actor->kind == 34) return;
        p.area.write(AreaAt{(p.rng->next() & 1) ? "Sound/eSwingWeapon2.wav" : "Sound/eSwingWeapon1.wav", v->at});
        return;
    }
    if (!v->actor->look) return;
    std::string_view path = swing((*v->actor->look)[0], (*v->actor->look)[1], *p.rng);
    if (!path.empty()) p.area.write(AreaAt{std::string(path), v->at});
}

void hit(ServerParams& p, ServerState& s, std::optional<std::uint16_t> target, bool missiles) {
    std::uint32_t n = p.rng->next() % 4 + 1;
    p.sfx.write(Sfx{fmt::format("Sound/e{}Hit{}.wav", missiles ? "Missile" : "Melee", n)});
    const player::Player* hero = p.hero.try_single();
    if (!target) {
        if (hero)
            for (std::string_view c : cries(hero->class_, hero->look, *p.rng, false)) p.sfx.write(Sfx{std::string(c)});
        return;
    }
    auto v = view(p, s, *target);
    if (!v) return;
    if (v->voice && v->actor->fighter && v->voice->kind == Voice::Kind::Bones) {
        p.at.write(SfxAt{"Sound/mBone1.wav", v->at});
        return;
    }
    if (v->voice && v->actor->fighter && v->voice->kind == Voice::Kind::Monster && v->action != 3 && v->action != 4 &&
        v->voice->names[ATTACK1] != "mRirevoAttack1" && v->voice->names[ATTACK1] != "mAssassinAttack1") {
        std::string_view name = v->voice->names[(p.rng->next() & 1) ? ATTACK2 : ATTACK1];
        if (!name.empty()) {
            p.at.write(SfxAt{wav(name), v->at});
            return;
        }
    }
    if (v->actor->look && cries_out(*v))
        for (std::string_view c : cries(v->actor->class_, *v->actor->look, *p.rng, false)) {
            engine::log::info("audio: {} cries {}", *target, c);
            p.area.write(AreaAt{std::string(c), v->at});
        }
}

float ground(const ServerParams& p, float x, float y) { return p.map ? (*p.map)->terrain.height_at(x, y) : 0.0f; }

void drop_pending(Heard& heard, std::uint16_t id) { heard.pending_drops.push_back(id); }

// The length of an item record starting at `b`, by its flag byte.
std::size_t item_len(std::span<const std::uint8_t> b) {
    if (b.size() < 5) return 5;
    std::uint8_t f = b[4];
    std::size_t n = 5 + ((f & 1) != 0) + ((f & 8) != 0) + ((f & 16) != 0) + ((f & 32) != 0);
    if (f & 0x80) n += 1 + (b.size() > n ? (b[n] & 0x0F) : 0);
    return n;
}

void ground_list(Heard& heard, std::span<const std::uint8_t> b) {
    std::size_t count = b[4];
    std::size_t at = 5;
    for (std::size_t i = 0; i < count; ++i) {
        if (at + 4 + 5 > b.size()) break;
        std::size_t len = item_len(b.subspan(at + 4));
        if (at + 4 + len > b.size()) break;
        if (b[at] & 0x80) drop_pending(heard, std::uint16_t((b[at] & 0x7F) * 256 + b[at + 1]));
        at += 4 + len;
    }
}

void bought(ServerParams& p) {
    engine::log::info("audio: bought, pGetItem");
    p.sfx.write(Sfx{"Sound/pGetItem.wav"});
}

void raw(ServerParams& p, ServerState& s, std::span<const std::uint8_t> b, bool shop, float now) {
    std::size_t n = b.size();
    if (n < 3) return;
    Heard& heard = *p.heard;
    bool c1 = b[0] == 0xC1;
    if (b[0] == 0xC2) {
        if (n >= 5 && b[3] == 0x20 && b[4] != 0) ground_list(heard, b);
        return;
    }
    if (!c1) return;
    std::uint8_t head = b[2];
    if (head == 0xF3 && n >= 4 && b[3] == 0x40) {
        if (n >= 7 && (b[4] == 0x3B || b[4] == 0)) {
            float x = (b[5] + 0.5f) * 100, y = (b[6] + 0.5f) * 100;
            glm::vec3 at{x, y, ground(p, x, y)};
            p.area.write(AreaAt{"Sound/eFirecracker1.wav", at});
            s.firecrackers.push_back({now + 1.0f, at});
        }
    } else if (head == 0x2F) {
        if (n >= 4 && b[3] != 0 && n >= 6) drop_pending(heard, std::uint16_t(b[4] + (b[5] & 0x7F) * 256));
    } else if (head == 0x07) {
        if (n < 7 || b[6] != 0x3A) return;
        std::uint16_t id = std::uint16_t((b[4] & 0x7F) * 256 + b[5]);
        if (b[3] == 0) {
            heard.bleeding.erase(id);
        } else if (heard.bleeding.insert(id).second) {
            auto e = p.actors ? (*p.actors)->try_get(id) : std::nullopt;
            auto tf = e ? p.placed.try_get(*e) : nullptr;
            if (tf) {
                engine::log::info("audio: {} bleeds, eBloodAttack", id);
                p.at.write(SfxAt{"Sound/eBloodAttack.wav", tf->translation});
            }
        }
    } else if (head == 0x0F) {
        if (n == 4) heard.rain = (b[3] & 0x0F) != 0 && (b[3] & 0xF0) == 0x10;
    } else if (head == 0x1B) {
        if (n >= 7 && b[3] == 0 && b[4] == 0x37) heard.bleeding.erase(std::uint16_t((b[5] & 0x7F) * 256 + b[6]));
    } else if (head == 0x32) {
        if (n > 4 || (n == 4 && b[3] == 0xFF && shop)) bought(p);
    } else if (head == 0x9B) {
        if (n < 4) return;
        if (b[3] == 0) heard.event_loops = std::vector<std::string_view>{"Sound/iBloodCastle.wav"};
        else if (b[3] == 5) heard.event_loops = std::vector<std::string_view>{"Sound/iChaosCastle.wav"};
        else if (b[3] == 2 || b[3] == 7) heard.event_loops.reset();
    } else if (head == 0xF3 && n >= 4 && b[3] == 0x14) {
        std::string_view path = "Sound/eGem.wav";
        if (n >= 5)
            if (auto item = items::decode(b.subspan(5)); item && item->group == 14 && item->number == 28)
                path = "Sound/rirevoitem.wav";
        engine::log::info("audio: item changed, {}", path);
        p.sfx.write(Sfx{std::string(path)});
    }
}

void sold(ServerParams& p) {
    engine::log::info("audio: item sold or put down, pGetItem");
    p.sfx.write(Sfx{"Sound/pGetItem.wav"});
}

void dropped(ServerParams& p, const net::Event::OnGround& g) {
    auto& pending = p.heard->pending_drops;
    auto it = std::ranges::find(pending, g.id);
    if (it == pending.end()) return;
    *it = pending.back();
    pending.pop_back();
    if (!g.item) {
        p.sfx.write(Sfx{"Sound/pDropMoney.wav"});
        return;
    }
    if (auto item = items::decode(*g.item); item && !seasons::on(seasons::item(item->group, item->number))) {
        engine::log::info("audio: drop {} is later content, silent", g.id);
        return;
    }
    p.sfx.write(Sfx{std::string(item_sound(*g.item, "Sound/pDropItem.wav"))});
}

// Firecrackers whose second bang is due.
void bang_firecrackers(ServerParams& p, ServerState& s, float now) {
    std::erase_if(s.firecrackers, [&](const Firecracker& f) {
        if (f.due > now) return false;
        p.area.write(AreaAt{"Sound/eFirecracker2.wav", f.at});
        return true;
    });
}

// Hits waiting for their sound: (the target, none for the hero; the damage).
using Hits = std::vector<std::pair<std::optional<std::uint16_t>, std::uint32_t>>;

// With enhanced effects a hit sounds when its number shows.
Hits shown_hits(ServerParams& p, bool enhanced) {
    Hits hits;
    if (!p.struck) return hits;
    for (const hud::Struck& h : p.struck->read())
        if (enhanced) hits.emplace_back(h.other ? std::optional(h.target) : std::nullopt, h.damage);
    if (!hits.empty()) engine::log::info("audio: {} hit sounds waited with their numbers", hits.size());
    return hits;
}

void combo(ServerParams& p, const net::Event::SkillUsed& su) {
    if (su.skill != 59) return;
    if (su.caster == actors::HERO_ID) {
        p.sfx.write(Sfx{"Sound/eCombo.wav"});
        engine::log::info("audio: combo sound");
    } else if (auto ent = p.actors ? (*p.actors)->try_get(su.caster) : std::nullopt) {
        if (auto* tf = p.placed.try_get(*ent)) p.area.write(AreaAt{"Sound/eCombo.wav", tf->translation});
    }
}

// What the events of one frame share: the hits they add, whether the shop answered.
struct EventFrame {
    Hits& hits;
    const player::Player* hero = nullptr;
    float now = 0;
    bool enhanced = false;
    bool shop = false;
};

void on_event(ServerParams& p, ServerState& s, EventFrame& f, const net::Event& e) {
    if (auto* a = std::get_if<net::Event::Action>(&e)) {
        action(p, s, a->actor);
    } else if (auto* h = std::get_if<net::Event::Hit>(&e)) {
        if (!f.enhanced) f.hits.emplace_back(h->target, h->amount);
    } else if (auto* d = std::get_if<net::Event::Death>(&e)) {
        if (!d->victim && f.hero)
            for (std::string_view c : cries(f.hero->class_, f.hero->look, *p.rng, true)) p.sfx.write(Sfx{std::string(c)});
    } else if (auto* l = std::get_if<net::Event::LifeMana>(&e)) {
        p.heard->life = l->life;
    } else if (auto* m = std::get_if<net::Event::LifeManaMax>(&e)) {
        p.heard->max_life = m->life;
    } else if (auto* lv = std::get_if<net::Event::LeftView>(&e)) {
        for (std::uint16_t id : lv->ids) p.heard->bleeding.erase(id);
    } else if (auto* g = std::get_if<net::Event::OnGround>(&e)) {
        dropped(p, *g);
    } else if (std::holds_alternative<net::Event::SlotValue>(e)) {
        f.shop = true;
    } else if (auto* mv = std::get_if<net::Event::ItemMoved>(&e)) {
        if (mv->item) sold(p);
    } else if (auto* w = std::get_if<net::Event::WindowAmount>(&e)) {
        if (w->flag) sold(p);
    } else if (auto* su = std::get_if<net::Event::SkillUsed>(&e)) {
        combo(p, *su);
    } else if (std::holds_alternative<net::Event::WindowOpened>(e)) {
        p.heard->window_until = f.now + 0.6f;
        p.sfx.write(Sfx{"Sound/iButtonClick.wav"});
        p.sfx.write(Sfx{"Sound/iCreateWindow.wav"});
    } else if (auto* r = std::get_if<net::Event::Raw>(&e)) {
        raw(p, s, r->frame, f.shop, f.now);
    }
}

}  // namespace

void on_server(ServerParams p, Local<ServerState> state) {
    ServerState& s = *state;
    const float now = p.time->elapsed_secs();
    bang_firecrackers(p, s, now);
    if (p.fell)
        for (const actors::Fell& f : p.fell->read()) fell(p, s, f.id);
    const bool enhanced = p.menu && (*p.menu)->enhanced_effects;
    Hits hits = shown_hits(p, enhanced);
    EventFrame frame{hits, p.hero.try_single(), now, enhanced};
    if (p.events)
        for (const online::NetEvent& ne : p.events->read()) on_event(p, s, frame, ne.event);
    // A miss is silent.
    const bool missiles = missile(frame.hero);
    for (auto [target, amount] : hits)
        if (amount != 0) hit(p, s, target, missiles);
}

}  // namespace audio
