// audio::music: one track chosen from the screen and, while playing, from the map, the hero's
// tile and two events; played as one endless loop, or, for tracks with variant files, as a
// playlist of takes that fade in and out with random silences between them and crossfade at
// region borders. A zero volume pauses the same stream; raising it resumes it.
//
// Index: [SECTION] Track table and place rule  [SECTION] Playlist  [SECTION] The system
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "audio/internal.hpp"
#include "engine/asset/assets.hpp"
#include "engine/log/log.hpp"
#include "worlds/worlds.hpp"

namespace audio {

using namespace engine::ecs;
using engine::audio::AudioPlayer;
using engine::audio::AudioSink;
using engine::audio::PlaybackSettings;

// ============================================================================================
// [SECTION] Track table and place rule
// ============================================================================================

const std::array<std::string_view, TRACK_COUNT> TRACKS = {
    "Music/Church.mp3",               // 0
    "Music/Devias.mp3",               // 1
    "Music/Pub.mp3",                  // 2
    "Music/main_theme.mp3",           // 3
    "Music/Dungeon.mp3",              // 4
    "Music/Noria.mp3",                // 5
    "Music/lost_tower_a.mp3",         // 6
    "Music/revavo.mp3",               // 7
    "Music/derori.mp3",               // 8
    "Music/vazeri.mp3",               // 9
    "Music/castle.mp3",               // 10
    "Music/charge.mp3",               // 11
    "Music/huntingground.mp3",        // 12
    "Music/Aida.mp3",                 // 13
    "Music/voveved1st.mp3",           // 14
    "Music/voveved_before-01.ogg",    // 15
    "Music/voveved_ready-02.ogg",     // 16
    "Music/voveved_back-03.ogg",      // 17
    "Music/voveved1st.mp3",           // 18
    "Music/daredor_1st.mp3",          // 19
    "Music/daredor_2nd.mp3",          // 20
    "Music/DaredorTower.mp3",         // 21
    "Music/BalgasBarrack.mp3",        // 22
    "Music/BalgasRefuge.mp3",         // 23
    "Music/DuelArena.mp3",            // 24
    "Music/dideredorev_calm.ogg",     // 25
    "Music/dideredorev_fort.ogg",     // 26
    "Music/dideredorev_badlands.ogg", // 27
    "Music/cursedtemplewait.mp3",     // 28
    "Music/dizizi.mp3",               // 29
};
static_assert(TRACKS.size() == 30, "the music's track table has 30 entries");

namespace {

using Run = std::pair<std::uint8_t, std::uint8_t>;

Place fixed(std::uint8_t entry) { return {TRACKS[entry], Run{entry, entry}}; }

bool in(std::int32_t v, std::int32_t lo, std::int32_t hi) { return v >= lo && v <= hi; }

// The three regions of map 83; the first match wins.
std::string_view dideredorev(std::int32_t tx, std::int32_t ty) {
    if (in(tx, 205, 214)) return TRACKS[25];
    if (tx <= 217 && in(tx, 20, 116) && in(ty, 156, 234)) return TRACKS[26];
    if (tx <= 217 && in(tx, 117, 198) && ty >= 156) return TRACKS[27];
    if (tx >= 218 && ty >= 196) return TRACKS[27];
    return TRACKS[25];
}

}  // namespace

Place place(std::uint16_t map, std::int32_t tx, std::int32_t ty, bool pub, bool safe, bool siege, std::uint8_t fortress) {
    switch (map) {
        case worlds::MAP_DODIDUZE: return {safe ? std::optional(TRACKS[pub ? 2 : 3]) : std::nullopt, Run{2, 3}};
        case worlds::MAP_DUNGEON: case worlds::MAP_EXILE: return fixed(4);
        case worlds::MAP_DEVIAS: return {safe ? std::optional(TRACKS[in(ty, 13, 31) ? 0 : 1]) : std::nullopt, Run{0, 1}};
        case worlds::MAP_NORIA: return {safe ? std::optional(TRACKS[5]) : std::nullopt, Run{5, 5}};
        case worlds::MAP_LOST_TOWER: return fixed(6);
        case worlds::MAP_REVAVO: return fixed(7);
        case worlds::MAP_DERORI: return fixed(8);
        case worlds::MAP_VAZERI: return fixed(9);
        case worlds::MAP_VALLEY_OF_LOREN: return siege ? fixed(11) : fixed(10);
        case worlds::MAP_VIDO_VE_ZUZEZE: return fixed(12);
        case worlds::MAP_AIDA: return fixed(13);
        case worlds::MAP_VOVEVED_FORTRESS:
            switch (fortress) {
                case 2: return {TRACKS[15], Run{14, 17}};
                case 3: return {TRACKS[16], Run{14, 17}};
                case 4: return {TRACKS[17], Run{14, 17}};
                case 5: return {std::nullopt, std::nullopt};
                default: return fixed(18);
            }
        case worlds::MAP_DAREDOR_RUINS: return fixed(19);
        case worlds::MAP_DAREDOR_RELICS: return fixed(20);
        case worlds::MAP_REFINERY_TOWER: return fixed(21);
        case worlds::MAP_BARRACKS_OF_VIDAZOZ: return fixed(22);
        case worlds::MAP_VIDAZOZ_REFUGE: return fixed(23);
        case worlds::MAP_COLOSSEUM: return fixed(24);
        case worlds::MAP_DIDEREDOREV: return {dideredorev(tx, ty), Run{25, 27}};
        default:
            if (worlds::is_dizizi_map(map)) return fixed(29);
            if (worlds::is_illusion_temple_map(map)) return fixed(28);
            return {std::nullopt, std::nullopt};
    }
}

std::optional<std::string_view> choose(const Place& p, std::optional<std::string_view> current) {
    if (p.chosen) return p.chosen;
    if (current && p.allowed)
        for (std::uint8_t i = p.allowed->first; i <= p.allowed->second; ++i)
            if (TRACKS[i] == *current) return current;
    return std::nullopt;
}

// ============================================================================================
// [SECTION] Playlist
// ============================================================================================

std::size_t pick_variant(std::size_t count, std::optional<std::size_t> last, std::uint32_t r) {
    if (count < 2 || !last) return r % count;
    std::size_t pick = r % (count - 1);
    return pick >= *last ? pick + 1 : pick;
}

namespace {

constexpr float FADE_IN = 4.0f;      // seconds of a take's fade in, and of a border fade out
constexpr float FADE_END = 5.0f;     // seconds of a take's fade at its end
constexpr float EARLY_END = 5.0f;    // a take starts its end this long before its file ends
constexpr float SWITCH_AFTER = 2.5f; // seconds the wanted track must differ before the key switches

// The key follows the wanted track at once when nothing of the playlist is live, else only after
// it has differed for 2.5 s, so a short walk over a border does not switch the music.
void switch_key(Track& t, std::optional<std::string_view> w, float dt) {
    if (w == t.key) {
        t.away = 0;
        return;
    }
    bool now = !w;
    if (w) {
        t.away += dt;
        bool all_ending = std::all_of(t.plays.begin(), t.plays.end(), [](const Play& p) { return p.ending; });
        now = t.plays.empty() || all_ending || t.away >= SWITCH_AFTER;
    }
    if (now) {
        t.key = w;
        t.away = 0;
    }
}

// At a border, the takes of another track fade out.
void fade_out_strangers(Track& t) {
    for (Play& p : t.plays) {
        if ((!t.key || p.track != *t.key) && !p.ending) {
            p.ending = true;
            p.fade = FADE_IN;
            t.gap = 0;
            engine::log::info("audio: mix music {} out (border, {} s)", p.file, FADE_IN);
        }
    }
}

// Back over the border: the newest take of the key that has time left comes back.
void bring_back(Track& t) {
    bool live = std::any_of(t.plays.begin(), t.plays.end(), [](const Play& p) { return !p.ending; });
    if (live || !t.key) return;
    for (auto it = t.plays.rbegin(); it != t.plays.rend(); ++it) {
        if (it->track == *t.key && it->elapsed < it->length - EARLY_END) {
            it->ending = false;
            it->fade = FADE_IN;
            engine::log::info("audio: mix music {} back in at {:.0f}%", it->file, it->level * 100.0f);
            break;
        }
    }
}

// Every take moves on by `dt`; one near its end starts its fade and a random silence. True when
// a take began its end in this frame.
bool advance_takes(Track& t, float dt, Rng& rng) {
    bool ended_now = false;
    for (Play& p : t.plays) {
        p.elapsed += dt;
        if (!p.ending && p.elapsed >= p.length - EARLY_END) {
            std::uint32_t r = rng.next();
            float silence = float(r >> 8) / 16777216.0f * 8.0f + 6.0f;
            p.ending = true;
            p.fade = FADE_END;
            t.gap = silence + FADE_END;
            ended_now = true;
            engine::log::info("audio: mix music {} ends: {} s fade, then {:.1f} s of silence", p.file, FADE_END, silence);
        }
        float target = p.ending ? 0.0f : 1.0f;
        if (p.fade > 0) {
            float step = dt / p.fade;
            p.level = p.level < target ? std::min(p.level + step, target) : std::max(p.level - step, target);
        } else {
            p.level = target;
        }
    }
    return ended_now;
}

// Takes that faded out for good go.
void drop_silent_takes(Track& t, const std::function<void(engine::ecs::Entity)>& despawn) {
    std::erase_if(t.plays, [&](const Play& p) {
        if (!p.ending || p.level > 0) return false;
        engine::log::info("audio: mix music {} gone", p.file);
        if (p.entity) despawn(*p.entity);
        return true;
    });
}

// A new take of the key once the silence is over; at most one older take stays to fade.
void start_next_take(Track& t, float dt, float gain, Rng& rng, const std::function<bool(Play&)>& start,
                     const std::function<void(engine::ecs::Entity)>& despawn) {
    t.gap -= dt;
    if (t.gap > 0) return;
    std::span<const std::string_view> vs = variants(*t.key);
    if (vs.empty()) return;
    auto last = t.last_variant.find(*t.key);
    const std::size_t pick = pick_variant(
        vs.size(), last == t.last_variant.end() ? std::nullopt : std::optional(last->second), rng.next());
    t.last_variant[*t.key] = pick;
    while (t.plays.size() > 1) {
        auto low = std::min_element(t.plays.begin(), t.plays.end(), [](const Play& a, const Play& b) { return a.level < b.level; });
        if (low->entity) despawn(*low->entity);
        t.plays.erase(low);
    }
    Play take;
    take.track = *t.key;
    take.file = vs[pick];
    take.level = t.plays.empty() ? 0.0f : dt * 0.25f;
    take.fade = FADE_IN;
    t.plays.push_back(take);
    if (!start(t.plays.back())) {
        t.plays.pop_back();
        return;
    }
    const Play& s = t.plays.back();
    engine::log::info("audio: mix music start {} ({}), {:.0f} s, fading in over {} s, gain={:.2f}", s.file, s.track,
                      s.length, FADE_IN, gain);
}

// One frame of the playlist towards the wanted track `w`. `start` starts a take (spawn_take),
// `despawn` removes a take's entity.
void step_playlist(Track& t, std::optional<std::string_view> w, float dt, float gain, Rng& rng,
                   const std::function<bool(Play&)>& start, const std::function<void(engine::ecs::Entity)>& despawn) {
    switch_key(t, w, dt);
    fade_out_strangers(t);
    bring_back(t);
    const bool ended_now = advance_takes(t, dt, rng);
    drop_silent_takes(t, despawn);
    bool active = !ended_now && std::any_of(t.plays.begin(), t.plays.end(), [](const Play& p) { return !p.ending; });
    if (t.key && !active) start_next_take(t, dt, gain, rng, start, despawn);
}

}  // namespace

// ============================================================================================
// [SECTION] The system
// ============================================================================================

namespace {

// The hero's tile and the pub and safe flags of the place rule.
struct Spot {
    std::int32_t tx = 0, ty = 0;
    bool pub = false, safe = false;
};

Spot spot_of(glm::vec3 hero, const world::Map& map) {
    Spot s;
    s.tx = std::int32_t(std::clamp(std::floor(hero.x / 100.0f), -1e6f, 1e6f));
    s.ty = std::int32_t(std::clamp(std::floor(hero.y / 100.0f), -1e6f, 1e6f));
    std::int64_t index = std::int64_t(s.ty) * 256 + s.tx;
    std::size_t pub_at = std::size_t(std::max<std::int64_t>(index, 0));
    const auto& layer = map.terrain.layer1;
    s.pub = pub_at < layer.size() && layer[pub_at] == 4;
    const auto& attr = map.terrain.attr;
    s.safe = in(s.tx, 0, 255) && in(s.ty, 0, 255) && std::size_t(index) < attr.size() && (attr[std::size_t(index)] & 1);
    return s;
}

}  // namespace

namespace {

// Leaving the game empties the playlist and ends every take and ambient loop.
void leave_game(MusicParams& p, Track& t, Playing& playing) {
    t.plays.clear();
    t.last_variant.clear();
    t.key.reset();
    t.current.reset();
    t.gap = 0;
    t.away = 0;
    for (Entity e : playing) p.commands.entity(e).despawn();
}

// The track for the screen and, while playing, for the hero's place and the events.
void choose_track(MusicParams& p, Track& t, std::optional<login::Screen> screen, HeroQuery& hero) {
    if (screen == login::Screen::Login) {
        t.current = LOGIN_THEME;
        return;
    }
    if (screen != login::Screen::Playing) return;
    if (t.current == LOGIN_THEME) t.current.reset();
    std::optional<glm::vec3> at;
    for (const auto& tr : hero) {
        at = tr.translation;
        break;
    }
    if (!at || !p.map) return;
    Spot s = spot_of(*at, **p.map);
    std::uint8_t fortress = p.fortress ? (*p.fortress)->state : 0;
    const bool siege = p.siege && (*p.siege)->running;
    t.current = choose(place((*p.map)->number, s.tx, s.ty, s.pub, s.safe, siege, fortress), t.current);
}

// A zero gain pauses the takes; another resumes them.
void pause_or_resume_takes(const Track& t, Sinks& sinks, float gain) {
    for (const Play& take : t.plays) {
        if (!take.entity) continue;
        const AudioSink* sink = sinks.try_get(*take.entity);
        if (!sink) continue;
        if (gain == 0 && !sink->is_paused()) sink->pause();
        else if (gain != 0 && sink->is_paused()) sink->play();
    }
}

// The playlist moves only while it can be heard; each take sounds at its fade level.
void play_takes(MusicParams& p, Track& t, Sinks& sinks, std::optional<std::string_view> wanted, float gain, float dt,
                bool quiet) {
    SoundAssets& assets = p.assets.bypass_change_detection();
    Sounds& sounds = p.sounds.bypass_change_detection();
    step_playlist(
        t, wanted, dt, gain, p.rng.bypass_change_detection(),
        [&](Play& take) { return spawn_take(p.commands, sounds, assets, take); },
        [&](Entity e) { p.commands.entity(e).despawn(); });
    for (const Play& take : t.plays) {
        if (!take.entity) continue;
        if (const AudioSink* sink = sinks.try_get(*take.entity))
            sink->set_volume(quiet ? 0.0f : gain * std::sin(std::clamp(take.level, 0.0f, 1.0f) * std::numbers::pi_v<float> / 2.0f));
    }
}

// The plain loop of a chosen track without variants: started, ended, or set to a new gain on the
// same stream (a zero gain pauses it).
void play_loop(MusicParams& p, Track& t, Sinks& sinks, float gain, bool quiet) {
    std::optional<std::string_view> loop;
    if (t.current && variants(*t.current).empty()) loop = t.current;
    if (t.loop_entity && (!loop || t.loop_path != *loop)) {
        p.commands.entity(*t.loop_entity).despawn();
        t.loop_entity.reset();
    }
    if (!t.loop_entity) {
        if (!loop || gain <= 0) return;
        auto handle = p.sounds.bypass_change_detection().get(p.assets.bypass_change_detection(), *loop);
        if (!handle) return;
        Entity e = p.commands.spawn(AudioPlayer{*handle}, PlaybackSettings::looped().with_volume(quiet ? 0.0f : gain)).id();
        t.loop_entity = e;
        t.loop_path = *loop;
        t.loop_gain = gain;
        engine::log::info("audio: music start {} {} gain={:.2f}", *loop, e, gain);
        return;
    }
    if (t.loop_gain == gain) return;
    const AudioSink* sink = sinks.try_get(*t.loop_entity);
    if (!sink) return;
    sink->set_volume(quiet ? 0.0f : gain);
    if (gain == 0) sink->pause();
    else sink->play();
    engine::log::info("audio: music {} {} gain={:.2f}{}, the same stream at {:.1f}s", t.loop_path, *t.loop_entity, gain,
                      gain == 0 ? " (paused)" : "", sink->position());
    t.loop_gain = gain;
}

}  // namespace

void music(MusicParams p, HeroQuery hero, Playing playing, Sinks sinks, Local<MusicState> state) {
    Track& t = p.track.bypass_change_detection();
    const menu::Menu options = p.menu ? **p.menu : menu::Menu{};
    const std::optional<login::Screen> screen = p.screen ? std::optional((*p.screen)->current) : std::nullopt;
    if (state->screen == login::Screen::Playing && screen != login::Screen::Playing) leave_game(p, t, playing);
    state->screen = screen;
    choose_track(p, t, screen, hero);

    const bool muted = options.master == 0 || options.music == 0;
    if (state->logged != t.current) {
        engine::log::info("audio: music {}{}", t.current.value_or("none"), muted ? " (muted)" : "");
        state->logged = t.current;
    }
    const float gain = muted ? 0.0f : volume_gain(options.master) * 0.35f * volume_gain(options.music);
    const float dt = std::min(p.time->delta_secs(), 0.2f);
    const bool quiet = !speakers();

    // The playlist serves the chosen track when it has variants.
    std::optional<std::string_view> wanted;
    if (t.current && !variants(*t.current).empty()) wanted = t.current;
    pause_or_resume_takes(t, sinks, gain);
    if (gain != 0) play_takes(p, t, sinks, wanted, gain, dt, quiet);
    play_loop(p, t, sinks, gain, quiet);
}

}  // namespace audio
