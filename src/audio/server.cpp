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
    // Borrowed from the figures query, not owned. view sets it in each View it returns, so the
    // handlers use it without a null check.
    const actors::Actor* actor = nullptr;
    glm::vec3 at{0};
    // Empty for an actor without a kind. Such actors pass over the monster and bones branches and
    // are judged by their look instead.
    std::optional<Voice> voice;
    std::size_t action = 0;
};


// Looks a number up once and keeps the result in the system's local state, so later frames reuse
// it.
std::optional<Voice> cached(ServerState& s, std::uint16_t number) {
    auto it = s.voices.find(number);
    if (it == s.voices.end()) it = s.voices.emplace(number, voice(number)).first;
    return it->second;
}

// Gathers what the handlers need about one actor id. It returns none when there is no actor
// registry, the id is not in it, or its entity does not match the figures query; the handlers then
// play nothing at that actor.
std::optional<View> view(ServerParams& p, ServerState& s, std::uint16_t id) {
    if (!p.actors) return std::nullopt;
    auto e = (*p.actors)->try_get(id);
    if (!e) return std::nullopt;
    auto got = p.figures.try_get(*e);
    if (!got) return std::nullopt;
    auto [actor, tf, anim] = *got;
    View v{&actor, tf.translation, std::nullopt, anim.action};
    // The cache key is the number after remapping, so kinds that remap to the same number share
    // one entry.
    if (actor.kind) v.voice = cached(s, remap(*actor.kind, actor.id));
    return v;
}

// A player view's cry flag: no cries in actions 66, 67, 72, nor riding outside a safe zone.
bool cries_out(const View& v) {
    if (v.action == 66 || v.action == 67 || v.action == 72) return false;
    // Dereferences the look without a test, so the caller must know it is present; hit checks it
    // first.
    const auto& pet = (*v.actor->look)[8];
    bool riding = pet && pet->group == 13 && (pet->index == 2 || pet->index == 3 || pet->index == 4);
    // With a group 13, index 3 item in slot 8, the actor cries while safe is set and is silent
    // otherwise. Index 1 does not count as riding, so it cries in both cases.
    return !(riding && !v.actor->safe);
}

// True only when look slots 0 and 1 both hold group 4 items; one alone gives the melee sounds, as
// does a missing hero.
bool missile(const player::Player* hero) {
    if (!hero) return false;
    const auto& r = hero->look[0];
    const auto& l = hero->look[1];
    return r && l && r->group == 4 && l->group == 4;
}

// Monsters play their named death sound and actors with a look play death cries. Both are placed
// at the fallen actor, but the first goes out as SfxAt and the second as AreaAt.
void fell(ServerParams& p, ServerState& s, std::uint16_t id) {
    auto v = view(p, s, id);
    if (!v) return;
    std::uint8_t br = v->actor->breaks();
    if (br == 0 || br == 1) return;  // it breaks apart instead
    if (v->voice && v->voice->kind == Voice::Kind::Monster && v->actor->fighter) {
        // A fighting monster without a death name stays silent; it does not go on to the cries
        // below.
        if (v->voice->names[DEATH].empty()) return;
        const SoundPath path = wav_of(v->voice->names[DEATH]);
        engine::log::info("audio: {} dies with {}", id, path.view());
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
        // The random number is drawn before the name is tested, so the count of draws does not
        // depend on which names exist. An odd draw picks ATTACK2, an even one ATTACK1, and an
        // empty pick is silent with no second try.
        std::string_view name = v->voice->names[(p.rng->next() & 1) ? ATTACK2 : ATTACK1];
        if (!name.empty()) p.at.write(SfxAt{wav_of(name), v->at});
        return;
    }
    if (v->voice && v->actor->fighter && v->voice->kind == Voice::Kind::Bones) {
        // Leaves before the draw below, so kind 34 uses up no random number.
        if (v->actor->kind == 34) return;
        p.area.write(AreaAt{(p.rng->next() & 1) ? "Sound/eSwingWeapon2.wav" : "Sound/eSwingWeapon1.wav", v->at});
        return;
    }
    if (!v->actor->look) return;
    std::string_view path = swing((*v->actor->look)[0], (*v->actor->look)[1], *p.rng);
    if (!path.empty()) p.area.write(AreaAt{std::string(path), v->at});
}

// Writes the impact sound first, without a position, then the reaction of whoever was hit. No
// target means the hero.
void hit(ServerParams& p, ServerState& s, std::optional<std::uint16_t> target, bool missiles) {
    // Gives 1 to 4: a draw of 7 leaves 3, plus 1 is 4, so a melee hit plays Sound/eMeleeHit4.wav.
    std::uint32_t n = p.rng->next() % 4 + 1;
    p.sfx.write(Sfx{fmt::format("Sound/e{}Hit{}.wav", missiles ? "Missile" : "Melee", n)});
    const player::Player* hero = p.hero.try_single();
    if (!target) {
        if (hero)
            for (std::string_view c : cries(hero->class_, hero->look, *p.rng, false)) p.sfx.write(Sfx{std::string(c)});
        return;
    }
    auto v = view(p, s, *target);
    // The impact sound is already written here, so a target that cannot be viewed loses only its
    // reaction.
    if (!v) return;
    if (v->voice && v->actor->fighter && v->voice->kind == Voice::Kind::Bones) {
        p.at.write(SfxAt{"Sound/mBone1.wav", v->at});
        return;
    }
    // A monster answers a hit with one of its attack sounds, except in actions 3 and 4 or when its
    // ATTACK1 is one of the two names below. Those cases go on to the look test.
    if (v->voice && v->actor->fighter && v->voice->kind == Voice::Kind::Monster && v->action != 3 && v->action != 4 &&
        v->voice->names[ATTACK1] != "mRirevoAttack1" && v->voice->names[ATTACK1] != "mAssassinAttack1") {
        std::string_view name = v->voice->names[(p.rng->next() & 1) ? ATTACK2 : ATTACK1];
        // Unlike in action, an empty pick does not end the matter; control falls through to the
        // cries.
        if (!name.empty()) {
            p.at.write(SfxAt{wav_of(name), v->at});
            return;
        }
    }
    if (v->actor->look && cries_out(*v))
        for (std::string_view c : cries(v->actor->class_, *v->actor->look, *p.rng, false)) {
            engine::log::info("audio: {} cries {}", *target, c);
            p.area.write(AreaAt{std::string(c), v->at});
        }
}

// Without a map the height is 0, so callers still get a usable position.
float ground(const ServerParams& p, float x, float y) { return p.map ? (*p.map)->terrain.height_at(x, y) : 0.0f; }

// Drops wait here only until their ground event, which follows in the same frame; a server
// that flags drops it never sends cannot make the list grow past this.
constexpr std::size_t MAX_PENDING_DROPS = 1024;

void drop_pending(Heard& heard, std::span<const std::uint16_t> ids) {
    auto& pending = heard.pending_drops;
    pending.insert(pending.end(), ids.begin(), ids.end());
    // Trims from the front: 1020 waiting ids plus 10 new ones make 1030, and the first 6 go.
    if (pending.size() > MAX_PENDING_DROPS)
        pending.erase(pending.begin(), pending.end() - std::ptrdiff_t(MAX_PENDING_DROPS));
}

void bought(ServerParams& p) {
    engine::log::info("audio: bought, pGetItem");
    p.sfx.write(Sfx{"Sound/pGetItem.wav"});
}

void bleeding(ServerParams& p, Heard& heard, const FrameSound::Bleeding& b) {
    if (!b.on) {
        heard.bleeding.erase(b.id);
        return;
    }
    // The insert fails for an id already in the set, so a repeated "on" makes no second sound. An
    // "off", or the actor leaving view, removes the id and lets the next start sound again.
    if (!heard.bleeding.insert(b.id).second) return;
    auto e = p.actors ? (*p.actors)->try_get(b.id) : std::nullopt;
    if (auto* tf = e ? p.placed.try_get(*e) : nullptr) {
        engine::log::info("audio: {} bleeds, eBloodAttack", b.id);
        p.at.write(SfxAt{"Sound/eBloodAttack.wav", tf->translation});
    }
}

// Turns a raw frame into a sound or a change of the Heard record; a frame that frame_sound does
// not recognise does nothing. `shop` tells whether a SlotValue event came earlier in the same
// frame.
void raw(ServerParams& p, ServerState& s, std::span<const std::uint8_t> b, bool shop, float now) {
    const auto heard_of = frame_sound(b);
    if (!heard_of) return;
    Heard& heard = *p.heard;
    using F = FrameSound;
    std::visit(
        [&](const auto& f) {
            using T = std::decay_t<decltype(f)>;
            if constexpr (std::is_same_v<T, F::Firecracker>) {
                // Turns a cell into the world position of its centre: cell 10 gives (10 + 0.5) *
                // 100 = 1050.
                const float x = (f.x + 0.5f) * 100, y = (f.y + 0.5f) * 100;
                const glm::vec3 at{x, y, ground(p, x, y)};
                p.area.write(AreaAt{"Sound/eFirecracker1.wav", at});
                // The first bang sounds now; bang_firecrackers plays the second at the same place
                // one second later.
                s.firecrackers.push_back({now + 1.0f, at});
            } else if constexpr (std::is_same_v<T, F::Drops>) {
                drop_pending(heard, f.ids);
            } else if constexpr (std::is_same_v<T, F::Bleeding>) {
                bleeding(p, heard, f);
            } else if constexpr (std::is_same_v<T, F::Rain>) {
                heard.rain = f.on;
            } else if constexpr (std::is_same_v<T, F::Bought>) {
                // A purchase marked after_shop sounds only if the shop has already answered this
                // frame; others sound at once.
                if (!f.after_shop || shop) bought(p);
            } else if constexpr (std::is_same_v<T, F::EventLoops>) {
                if (f.loop) heard.event_loops = std::vector<std::string_view>{*f.loop};
                else heard.event_loops.reset();
            } else {
                // Takes each alternative not named above, so a new one needs its own branch unless
                // it carries a `sound`.
                engine::log::info("audio: item changed, {}", f.sound);
                p.sfx.write(Sfx{std::string(f.sound)});
            }
        },
        *heard_of);
}

void sold(ServerParams& p) {
    engine::log::info("audio: item sold or put down, pGetItem");
    p.sfx.write(Sfx{"Sound/pGetItem.wav"});
}

void dropped(ServerParams& p, const net::Event::OnGround& g) {
    auto& pending = p.heard->pending_drops;
    auto it = std::ranges::find(pending, g.id);
    // Only ids announced by an earlier Drops frame sound; other items on the ground are silent.
    if (it == pending.end()) return;
    *it = pending.back();
    // The last id has taken the place of the found one, so removal shifts nothing but the list's
    // order changes.
    pending.pop_back();
    if (!g.item) {
        p.sfx.write(Sfx{"Sound/pDropMoney.wav"});
        return;
    }
    // An item that cannot be decoded skips the season test and still sounds.
    if (auto item = items::decode(*g.item); item && !seasons::on(seasons::item(item->group, item->number))) {
        engine::log::info("audio: drop {} is later content, silent", g.id);
        return;
    }
    p.sfx.write(Sfx{std::string(item_sound(*g.item, "Sound/pDropItem.wav"))});
}

// Firecrackers whose second bang is due.
void bang_firecrackers(ServerParams& p, ServerState& s, float now) {
    // The predicate both plays and removes. erase_if calls it once per element, so each second
    // bang is written once.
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
    // The messages are read even with the option off, so they are not left over to sound when it
    // is turned on.
    for (const hud::Struck& h : p.struck->read())
        if (enhanced) hits.emplace_back(h.other ? std::optional(h.target) : std::nullopt, h.damage);
    if (!hits.empty()) engine::log::debug("audio: {} hit sounds waited with their numbers", hits.size());
    return hits;
}

void combo(ServerParams& p, const net::Event::SkillUsed& su) {
    if (su.skill != 59) return;
    if (su.caster == actors::HERO_ID) {
        p.sfx.write(Sfx{"Sound/eCombo.wav"});
        engine::log::info("audio: combo sound");
    } else if (auto ent = p.actors ? (*p.actors)->try_get(su.caster) : std::nullopt) {
        // Another caster's combo plays at its place, and not at all if the actor or its transform
        // is not found.
        if (auto* tf = p.placed.try_get(*ent)) p.area.write(AreaAt{"Sound/eCombo.wav", tf->translation});
    }
}

// What the events of one frame share: the hits they add, whether the shop answered.
struct EventFrame {
    Hits& hits;
    const player::Player* hero = nullptr;
    float now = 0;
    bool enhanced = false;
    // Starts false each frame and is set by SlotValue, so it affects only the raw frames that
    // follow in the same frame.
    bool shop = false;
};

void on_event(ServerParams& p, ServerState& s, EventFrame& f, const net::Event& e) {
    if (auto* a = std::get_if<net::Event::Action>(&e)) {
        action(p, s, a->actor);
    } else if (auto* h = std::get_if<net::Event::Hit>(&e)) {
        // With enhanced effects the hit comes through shown_hits instead; adding it here too would
        // sound it twice.
        if (!f.enhanced) f.hits.emplace_back(h->target, h->amount);
    } else if (auto* d = std::get_if<net::Event::Death>(&e)) {
        // Handles only the hero's death, marked by an empty victim; other actors' deaths come
        // through `fell`.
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

// Sounds due from earlier frames go first, then deaths, then events in order, and hits last. The
// handlers share one random source, so changing this order changes which variants are drawn.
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
    // Hits from both sources end up in this one list, and the hero's look at the start of the
    // events decides between missile and melee for them all.
    for (auto [target, amount] : hits)
        if (amount != 0) hit(p, s, target, missiles);
}

}  // namespace audio
