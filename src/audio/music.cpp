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

namespace {

constexpr float FADE_IN = 4.0f;      // seconds of a take's fade in, and of a border fade out
constexpr float FADE_END = 5.0f;     // seconds of a take's fade at its end
constexpr float EARLY_END = 5.0f;    // a take starts its end this long before its file ends
constexpr float SWITCH_AFTER = 2.5f; // seconds the wanted track must differ before the key switches

// One frame of the playlist: key switch, border fades, back-in, advance, drops, a new take.
// `start` starts a take (spawn_take), `despawn` removes a take's entity.
void step_playlist(Track& t, std::optional<std::string_view> w, float dt, float gain, Rng& rng,
                   const std::function<bool(Play&)>& start, const std::function<void(engine::ecs::Entity)>& despawn) {
    // 1. Key switch.
    if (w != t.key) {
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
    } else {
        t.away = 0;
    }
    // 2. Border: takes of another track fade out.
    for (Play& p : t.plays) {
        if ((!t.key || p.track != *t.key) && !p.ending) {
            p.ending = true;
            p.fade = FADE_IN;
            t.gap = 0;
            engine::log::info("audio: mix music {} out (border, {} s)", p.file, FADE_IN);
        }
    }
    // 3. Back in: the newest take of the key that has time left comes back.
    bool live = std::any_of(t.plays.begin(), t.plays.end(), [](const Play& p) { return !p.ending; });
    if (!live && t.key) {
        for (auto it = t.plays.rbegin(); it != t.plays.rend(); ++it) {
            if (it->track == *t.key && it->elapsed < it->length - EARLY_END) {
                it->ending = false;
                it->fade = FADE_IN;
                engine::log::info("audio: mix music {} back in at {:.0f}%", it->file, it->level * 100.0f);
                break;
            }
        }
    }
    // 4. Advance every take.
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
    // 5. Takes that faded out for good go.
    std::erase_if(t.plays, [&](const Play& p) {
        if (!p.ending || p.level > 0) return false;
        engine::log::info("audio: mix music {} gone", p.file);
        if (p.entity) despawn(*p.entity);
        return true;
    });
    // 6. A new take when none is active.
    bool active = !ended_now && std::any_of(t.plays.begin(), t.plays.end(), [](const Play& p) { return !p.ending; });
    if (!t.key || active) return;
    t.gap -= dt;
    if (t.gap > 0) return;
    std::span<const std::string_view> vs = variants(*t.key);
    if (vs.empty()) return;
    std::uint32_t r = rng.next();
    std::size_t pick;
    auto last = t.last_variant.find(*t.key);
    if (vs.size() >= 2 && last != t.last_variant.end()) {
        pick = r % (vs.size() - 1);
        if (pick >= last->second) pick += 1;  // never the same variant twice in a row
    } else {
        pick = r % vs.size();
    }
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

void music(MusicParams p, HeroQuery hero, Playing playing, Sinks sinks, Local<MusicState> state) {
    Track& t = p.track.bypass_change_detection();
    const menu::Menu options = p.menu ? **p.menu : menu::Menu{};
    const std::optional<login::Screen> screen = p.screen ? std::optional((*p.screen)->current) : std::nullopt;

    // 1. Leaving the game empties the playlist and ends every take and ambient loop.
    if (state->screen == login::Screen::Playing && screen != login::Screen::Playing) {
        t.plays.clear();
        t.last_variant.clear();
        t.key.reset();
        t.current.reset();
        t.gap = 0;
        t.away = 0;
        for (Entity e : playing) p.commands.entity(e).despawn();
    }
    state->screen = screen;

    // 2. The choice.
    if (screen == login::Screen::Login) {
        t.current = LOGIN_THEME;
    } else if (screen == login::Screen::Playing) {
        if (t.current == LOGIN_THEME) t.current.reset();
        std::optional<glm::vec3> at;
        for (const auto& tr : hero) {
            at = tr.translation;
            break;
        }
        if (at && p.map) {
            Spot s = spot_of(*at, **p.map);
            std::uint8_t fortress = p.fortress ? (*p.fortress)->state : 0;
            const bool siege = p.siege && (*p.siege)->running;
            t.current = choose(place((*p.map)->number, s.tx, s.ty, s.pub, s.safe, siege, fortress), t.current);
        }
    }

    // 3. Log each new choice.
    const bool muted = options.master == 0 || options.music == 0;
    if (state->logged != t.current) {
        engine::log::info("audio: music {}{}", t.current.value_or("none"), muted ? " (muted)" : "");
        state->logged = t.current;
    }

    // 4. Gain and frame time.
    const float gain = muted ? 0.0f : volume_gain(options.master) * 0.35f * volume_gain(options.music);
    const float dt = std::min(p.time->delta_secs(), 0.2f);
    const bool quiet = speakers();

    // 5. The playlist's key: the chosen track when it has variants.
    std::optional<std::string_view> wanted;
    if (t.current && !variants(*t.current).empty()) wanted = t.current;

    // 6. A zero gain pauses the takes; another resumes them.
    for (const Play& take : t.plays) {
        if (!take.entity) continue;
        const AudioSink* sink = sinks.try_get(*take.entity);
        if (!sink) continue;
        if (gain == 0 && !sink->is_paused()) sink->pause();
        else if (gain != 0 && sink->is_paused()) sink->play();
    }

    // 7. The playlist moves only while it can be heard.
    if (gain != 0) {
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

    // 8. The plain loop, for a chosen track without variants.
    std::optional<std::string_view> loop;
    if (t.current && variants(*t.current).empty()) loop = t.current;
    if (t.loop_entity && (!loop || t.loop_path != *loop)) {
        p.commands.entity(*t.loop_entity).despawn();
        t.loop_entity.reset();
    }
    if (!t.loop_entity) {
        if (loop && gain > 0) {
            if (auto handle = p.sounds.bypass_change_detection().get(p.assets.bypass_change_detection(), *loop)) {
                Entity e = p.commands.spawn(AudioPlayer{*handle}, PlaybackSettings::looped().with_volume(quiet ? 0.0f : gain)).id();
                t.loop_entity = e;
                t.loop_path = *loop;
                t.loop_gain = gain;
                engine::log::info("audio: music start {} {} gain={:.2f}", *loop, e, gain);
            }
        }
    } else if (t.loop_gain != gain) {
        if (const AudioSink* sink = sinks.try_get(*t.loop_entity)) {
            sink->set_volume(quiet ? 0.0f : gain);
            if (gain == 0) sink->pause();
            else sink->play();
            engine::log::info("audio: music {} {} gain={:.2f}{}, the same stream at {:.1f}s", t.loop_path, *t.loop_entity,
                              gain, gain == 0 ? " (paused)" : "", sink->position());
            t.loop_gain = gain;
        }
    }
}

}  // namespace audio
