// Spontaneous sounds of the actors in view: monsters cry while they walk or just stop,
// skeletons rattle, and the smith, the mixer and the harper are heard at their work.
#include <algorithm>
#include <array>

#include "audio/internal.hpp"

namespace audio {

using namespace engine::ecs;

namespace {

// A draw compared with a chance in 0..1.
bool below(Rng& rng, float chance) { return double(rng.next()) / 4294967296.0 < double(chance); }

}  // namespace

// Joins the parts in a stack buffer when they fit and falls back to std::string for longer names.
// The size check covers all three parts, so the copies below cannot run past the buffer.
SoundPath wav_of(std::string_view name) {
    constexpr std::string_view HEAD = "Sound/", TAIL = ".wav";
    std::array<char, SoundPath::ROOM> buf;
    if (HEAD.size() + name.size() + TAIL.size() > buf.size()) return SoundPath(std::string(HEAD) + std::string(name) + std::string(TAIL));
    char* at = std::copy(HEAD.begin(), HEAD.end(), buf.begin());
    at = std::copy(name.begin(), name.end(), at);
    at = std::copy(TAIL.begin(), TAIL.end(), at);
    return SoundPath(std::string_view(buf.data(), std::size_t(at - buf.data())));
}

void voice_files(const Voice& v, const std::function<void(SoundPath)>& each) {
    switch (v.kind) {
        case Voice::Kind::Smith: return each("Sound/nBlackSmith.wav");
        case Voice::Kind::Mixer: return each("Sound/nMix.wav");
        case Voice::Kind::Harper: return each("Sound/nHarp.wav");
        case Voice::Kind::Bones: return each("Sound/mBone1.wav");
        case Voice::Kind::Monster: break;
    }
    // A name is passed on only where find() meets it first: in "a", "b", "a" the third entry finds
    // the first one and is skipped.
    for (auto it = v.names.begin(); it != v.names.end(); ++it)
        if (!it->empty() && std::find(v.names.begin(), it, *it) == it) each(wav_of(*it));  // each name once
}

void read_ahead(MessageReader<SoundAhead> asked, ResMut<Sounds> sounds, ResMut<SoundAssets> assets) {
    // Bypassing change detection keeps mere cache filling from marking these resources as changed.
    Sounds& cache = sounds.bypass_change_detection();
    for (const SoundAhead& a : asked.read()) cache.get(assets.bypass_change_detection(), a.path);
}

void creatures(Res<Time> time, ResMut<Rng> rng, Creatures actors, MessageWriter<Sfx> sfx, MessageWriter<SfxAt> at,
               MessageWriter<SoundAhead> ahead, Local<CreatureState> state) {
    CreatureState& s = *state;
    float dt = std::min(time->delta_secs(), 0.2f);
    // Chances per frame, scaled by dt so that the rate holds at any frame rate: on average one
    // sound per 0.64 seconds walking, 2.56 mixing and 10.24 for the harp.
    const float walking = dt * 25.0f / 16.0f, mixing = dt * 25.0f / 64.0f, harp = dt * 25.0f / 256.0f;
    // Not scaled by dt, because it is rolled once, in the first frame after the walk ends.
    constexpr float STOPPING = 1.0f / 16.0f;
    // Forgets actors that have left the query, so the map does not grow without end.
    std::erase_if(s.actions, [&](const auto& kv) { return !actors.contains(kv.first); });
    for (auto [e, actor, tf, anim] : actors) {
        if (!actor.kind) continue;
        std::uint16_t number = remap(*actor.kind, actor.id);
        auto it = s.voices.find(number);
        if (it == s.voices.end()) {
            // A kind new to the view: its files are read now, in the frame that loads its
            // model, rather than in the frame of its first cry.
            it = s.voices.emplace(number, voice(number)).first;
            if (it->second) voice_files(*it->second, [&](SoundPath p) { ahead.write(SoundAhead{std::move(p)}); });
        }
        if (!it->second) continue;
        const Voice& v = *it->second;
        std::optional<std::size_t> before;
        // The previous action has to be read before the next line overwrites it, or the moment of
        // stopping could not be seen.
        if (auto r = s.actions.find(e); r != s.actions.end()) before = r->second;
        s.actions[e] = anim.action;
        switch (v.kind) {
            case Voice::Kind::Smith:
                // Tied to the animation instead of a random draw: each frame inside this window
                // writes a message.
                if (anim.action == 0 && anim.frame >= 5.0f && anim.frame <= 10.0f) sfx.write(Sfx{"Sound/nBlackSmith.wav"});
                break;
            case Voice::Kind::Mixer:
                if (below(*rng, mixing)) sfx.write(Sfx{"Sound/nMix.wav"});
                break;
            case Voice::Kind::Harper:
                if (below(*rng, harp)) sfx.write(Sfx{"Sound/nHarp.wav"});
                break;
            case Voice::Kind::Bones:
                // Bones and monsters send their position along; the three workers' sounds are
                // written without one.
                if (actor.fighter && !actor.dead && anim.action == 17 && below(*rng, walking))
                    at.write(SfxAt{"Sound/mBone1.wav", tf.translation});
                break;
            case Voice::Kind::Monster: {
                if (!actor.fighter || actor.dead) break;
                bool cry = false;
                if (anim.action == 2) cry = below(*rng, walking);
                else if (before == 2u) cry = below(*rng, STOPPING);
                if (!cry) break;
                std::string_view name = v.names[(rng->next() & 1) ? IDLE2 : IDLE1];
                // One of the two idle names may be empty, and drawing it means silence this time.
                if (!name.empty()) at.write(SfxAt{wav_of(name), tf.translation});
                break;
            }
        }
    }
}

}  // namespace audio
