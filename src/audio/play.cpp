// audio::play: the frame's sound requests become playing sounds. One voice per file (two for
// a few), two categories with their volume options, distance attenuation from the hero, and
// panned stereo copies for area mixes. One-shot sounds never outlive 10 s.
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "audio/internal.hpp"
#include "engine/asset/assets.hpp"
#include "engine/audio/player.hpp"
#include "engine/audio/source.hpp"
#include "engine/log/log.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/player/player.hpp"

namespace audio {

using namespace engine::ecs;
using engine::audio::AudioPlayer;
using engine::audio::AudioSource;
using engine::audio::PlaybackSettings;

// [SECTION] Pure parts

int voice_count(std::string_view path) {
    return path == "Sound/eBow.wav" || path == "Sound/eCrossbow.wav" || path == "Sound/eMeteorite.wav" ||
                   path == "Sound/sAquaFlash.wav"
               ? 2
               : 1;
}

bool take_voice(Voices& v, int count, float now, float d) {
    for (int i = 0; i < count; ++i) {
        if (v.busy[std::size_t(i)] <= now) {
            v.busy[std::size_t(i)] = now + d;
            v.logged = false;
            return true;
        }
    }
    return false;
}

Category category(std::string_view path, bool area_flag) {
    if (area_flag || path.starts_with("Sound/a") || path.starts_with("Sound/m")) return {true, 0.3f, "area"};
    return {false, 0.6f, "effects"};
}

float attenuation(float dist) { return std::min(250.0f / std::max(dist, 1.0f), 1.0f); }

float volume_gain(std::uint8_t percent) {
    float p = float(percent) / 100.0f;
    return p * p;
}

std::int8_t pan_step(float pan) {
    float s = std::round(pan * 10.0f);
    if (!(s == s)) return 0;
    return std::int8_t(std::clamp(s, -128.0f, 127.0f));
}

// [SECTION] The system

namespace {

constexpr float ONE_SHOT_LIFE = 10.0f;  // seconds
constexpr float UNKNOWN_LENGTH = 0.3f;  // seconds a voice is held when the length is unknown
constexpr std::string_view RESTARTS = "Sound/eHellFire2_1.wav";

// What every request of one run shares.
struct Run {
    PlayParams& p;
    Sounds& sounds;
    SoundAssets& assets;
    PlayState& state;
    menu::Menu options;
    float now = 0;
    bool quiet = false;                     // offscreen: nothing is spawned
    std::optional<glm::vec3> hero_at{};
    std::unordered_set<std::uint64_t> gone{};  // entities despawned by this run

    void despawn(Entity e) {
        if (gone.insert(e.bits()).second) p.commands.entity(e).despawn();
    }
};

// How long the file holds its voice: its WAV playing time when it is a loaded WAV, else 0.3 s.
float duration(std::optional<SoundHandle> handle, const SoundAssets& assets) {
    if (!handle) return UNKNOWN_LENGTH;
    const AudioSource* s = assets.try_get(*handle);
    if (!s) return UNKNOWN_LENGTH;
    return wav_secs(s->bytes()).value_or(UNKNOWN_LENGTH);
}

Voices& voices_of(PlayState& st, std::string_view path) {
    auto it = st.voices.find(path);
    if (it == st.voices.end()) it = st.voices.emplace(std::string(path), Voices{}).first;
    return it->second;
}

// A one-shot sound never outlives 10 s, whatever its file's length.
void end_old_one_shots(Run& run, OneShots& insts) {
    for (auto [e, inst] : insts)
        if (run.now - inst.started > ONE_SHOT_LIFE) run.despawn(e);
}

// The frame's requests, kind by kind, each in message order, into the kept list.
void gather(Requests& requests, std::vector<Request>& out) {
    out.clear();
    for (const Sfx& m : requests.sfx.read()) out.push_back({m.path, std::nullopt, false});
    for (const SfxAt& m : requests.at.read()) out.push_back({m.path, m.pos, false});
    for (const AreaAt& m : requests.area.read()) out.push_back({m.path, m.pos, true});
}

// The restarting file ends its playing copies and frees its voices.
void stop_copies(Run& run, OneShots& insts, std::string_view path) {
    for (auto [e, inst] : insts)
        if (inst.path == path) run.despawn(e);
    if (auto it = run.state.voices.find(path); it != run.state.voices.end()) run.state.voices.erase(it);
    engine::log::info("audio: stop {}", path);
    run.p.played.write(Played{.path = path, .outcome = Played::Outcome::Stopped});
}

// The category, gain and mute of a one-shot request, `distance` units from the hero when placed.
Played one_shot_mix(std::string_view path, bool area, std::optional<float> distance, const menu::Menu& options) {
    const Category cat = category(path, area);
    const std::uint8_t cat_volume = cat.area ? options.area : options.effects;
    const float a = distance ? attenuation(*distance) : 1.0f;
    return Played{.path = path,
                  .area = cat.area,
                  .distance = distance,
                  .gain = volume_gain(cat_volume) * cat.base * volume_gain(options.master) * a,
                  .muted = options.master == 0 || cat_volume == 0};
}

void play_request(Run& run, OneShots& insts, const Request& r) {
    if (r.path == RESTARTS) stop_copies(run, insts, r.path);
    std::optional<SoundHandle> handle = run.sounds.get(run.assets, r.path);
    Voices& v = voices_of(run.state, r.path);
    if (!take_voice(v, voice_count(r.path), run.now, duration(handle, run.assets))) {
        if (!v.logged) engine::log::debug("audio: busy {}, dropped until it ends (one voice per file)", r.path);
        v.logged = true;
        run.p.played.write(
            Played{.path = r.path, .outcome = Played::Outcome::Busy, .area = category(r.path, r.area).area});
        return;
    }
    std::optional<float> dist;
    if (r.pos && run.hero_at) dist = std::hypot(r.pos->x - run.hero_at->x, r.pos->y - run.hero_at->y);
    Played out = one_shot_mix(r.path, r.area, dist, run.options);
    const std::string_view label = out.area ? "area" : "effects";
    const std::string_view suffix = out.muted ? " (muted)" : "";
    if (dist) engine::log::debug("audio: play {} [{}] d={:.0f} gain={:.2f}{}", r.path, label, *dist, out.gain, suffix);
    else engine::log::debug("audio: play {} [{}] gain={:.2f}{}", r.path, label, out.gain, suffix);
    out.started = !out.muted && !run.quiet && handle;
    if (out.started)
        run.p.commands.spawn(AudioPlayer{*handle}, PlaybackSettings::despawn().with_volume(out.gain),
                             Inst{r.path, run.now});
    run.p.played.write(std::move(out));
}

// The stereo copy of `path` panned to `step`, made once and kept; none when it cannot be made.
std::optional<SoundHandle> panned_copy(Run& run, std::string_view path, std::optional<SoundHandle> handle,
                                       std::int8_t step) {
    if (auto it = run.state.panned.find(PanKey{path, step}); it != run.state.panned.end()) return it->second;
    const AudioSource* source = handle ? run.assets.try_get(*handle) : nullptr;
    if (!source) return std::nullopt;
    auto copy = panned(source->bytes(), step);
    if (!copy) return std::nullopt;
    SoundHandle h = run.assets.add(AudioSource::from_bytes(std::move(*copy), fmt::format("{} (pan {})", path, step)));
    run.state.panned.emplace(std::pair(std::string(path), step), h);
    return h;
}

void play_mix(Run& run, const AreaMix& m) {
    if (!(m.speed > 0.0f) || !std::isfinite(m.speed)) {
        // A speed of 0 would hold the file's voice forever and play a sound that never ends.
        engine::log::warn("audio: area mix {} at speed {} dropped", m.path, m.speed);
        run.p.played.write(Played{.path = m.path, .outcome = Played::Outcome::Refused, .area = true, .speed = m.speed});
        return;
    }
    std::optional<SoundHandle> handle = run.sounds.get(run.assets, m.path);
    float d = duration(handle, run.assets);
    Voices& v = voices_of(run.state, m.path);
    if (v.busy[0] > run.now) {
        v.logged = true;
        run.p.played.write(Played{.path = m.path, .outcome = Played::Outcome::Busy, .area = true});
        return;
    }
    v.busy[0] = run.now + d / m.speed;
    v.logged = false;
    const menu::Menu& o = run.options;
    Played out{.path = m.path,
               .area = true,
               .gain = m.gain * volume_gain(o.master) * 0.3f * volume_gain(o.area),
               .pan = m.pan,
               .speed = m.speed,
               .muted = o.master == 0 || o.area == 0};
    engine::log::debug("audio: play {} [area] pan={:.2f} speed={:.2f} gain={:.2f}{}", m.path, m.pan, m.speed, out.gain,
                      out.muted ? " (muted)" : "");
    if (!out.muted && !run.quiet)
        if (auto copy = panned_copy(run, m.path, handle, pan_step(m.pan))) {
            run.p.commands.spawn(AudioPlayer{*copy}, PlaybackSettings::despawn().with_volume(out.gain).with_speed(m.speed),
                                 Inst{m.path, run.now});
            out.started = true;
        }
    run.p.played.write(std::move(out));
}

std::optional<glm::vec3> hero_place(HeroQuery& hero) {
    for (const auto& t : hero) return t.translation;
    return std::nullopt;
}

}  // namespace

void play(PlayParams p, Requests requests, OneShots insts, HeroQuery hero, Local<PlayState> state) {
    Run run{p, p.sounds.bypass_change_detection(), p.assets.bypass_change_detection(), *state,
            p.menu ? **p.menu : menu::Menu{}, p.time->elapsed_secs()};
    end_old_one_shots(run, insts);
    gather(requests, state->asked);
    run.hero_at = hero_place(hero);
    run.quiet = !speakers();
    for (const Request& r : state->asked) play_request(run, insts, r);
    state->asked.clear();  // its paths point into this frame's messages
    for (const AreaMix& m : requests.mixes.read()) play_mix(run, m);
}

}  // namespace audio
