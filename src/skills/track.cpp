// skills::track (the server's skill list, its changes and the stored bar, read in
// list_frames.cpp, and what they change) and skills::echo (the server's echo of the hero's own
// casts and its pushes of the hero).
#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "net/ids.hpp"
#include "skills/cast.hpp"
#include "skills/list_frames.hpp"
#include "skills/systems.hpp"

namespace skills {

using namespace engine::ecs;
namespace log = engine::log;

namespace {

constexpr std::uint16_t HERO = net::HERO_ID;

}  // namespace

// Each network event goes through hear(), which notes in `heard` what it changed; recompute() then
// runs at most once per call, after all events, however many of them changed something.
void track(MessageReader<online::NetEvent> events, MessageReader<world::MapSwitched> switches,
           std::optional<Res<world::Map>> map, Res<SkillBook> book, ResMut<Skills> skills) {
    Skills& sk = *skills;
    Heard heard;
    heard.hotkeys_set = env::present("VORN_HOTKEYS");
    // An aim must not outlive the map it was taken on, and which skills are known depends on the
    // map, so a switch forces a recompute even without a network event.
    if (!switches.read().empty()) {
        sk.aim.reset();
        heard.changed = true;
    }
    for (const online::NetEvent& m : events.read()) hear(sk, *book, m.event, heard);
    // Map number 0 is used while there is no map resource.
    if (heard.changed) recompute(sk, *book, map ? (*map)->number : 0, heard);
}

void echo(MessageReader<online::NetEvent> events, std::optional<Res<hud::Stats>> stats,
          std::optional<Res<engine::time::Time<>>> time, ResMut<Skills> skills, ResMut<effects::Roll> roll,
          MessageWriter<audio::SfxAt> sfx, HeroQuery hero) {
    auto it = hero.begin();
    if (it == hero.end()) return;
    auto [e, p, at, anim] = *it;
    (void)e;
    Skills& sk = *skills;
    const float now = engine::time::now_of(time);
    const hud::Stats none{};
    const hud::Stats& st = stats ? **stats : none;
    // Starts a one-shot action from frame 0. The running action and frame are saved to `previous`
    // first, since the next lines overwrite them.
    const auto start = [&](std::uint64_t action, float speed) {
        anim->previous = assets::ActionFrame{anim.read().action, anim.read().frame};
        anim->action = std::size_t(action);
        anim->frame = 0;
        anim->speed = speed;
        anim->looping = false;
        anim->trail = false;
    };
    for (const online::NetEvent& m : events.read()) {
        if (const auto* used = std::get_if<net::Event::SkillUsed>(&m.event); used && used->caster == HERO) {
            const std::uint16_t s = used->skill;
            if (s >= 19 && s <= 23) {
                const auto [action, speed] =
                    action_on(s, st.class_, p.read().look, p.read().safe, st.attack_speed, st.magic_speed, 0, *roll);
                // An echo of the action already playing does not rewind it to frame 0; only a
                // different action is started.
                const bool restart = anim.read().action != action;
                if (restart) start(action, speed);
                log::info("skills: cast {} action {} (echo{})", s, action, restart ? ", restarted" : "");
            } else if (s == 40 && sk.nova) {
                // Reached only while a nova is marked as held, so any other echo of skill 40
                // changes nothing. Both flags fall together, and the hero's cast lock is set to
                // 0.5.
                sk.nova = sk.nova_sent = false;
                start(73, 7.5f);
                p->cast_lock = 0.5f;
                log::info("skills: nova let go by the server (full charge or out of mana), action {}", anim.read().action);
            } else if (s == 58) {
                // This echo only adds a sound at the hero's position; the animation is left alone.
                sfx.write({"Sound/eHellFire2_1.wav", at.translation});
            }
        } else if (const auto* moved = std::get_if<net::Event::Moved>(&m.event); moved && !moved->who && !moved->map) {
            // A move naming neither an actor nor a map is taken as a push of the hero. At 20.0 s
            // it sets the slide to end at 20.6 s, and a further push restarts that span.
            sk.slide_until = now + 0.6f;
            log::info("skills: pushed to [{}, {}] in action {}", moved->x, moved->y, anim.read().action);
        }
    }
}

}  // namespace skills
