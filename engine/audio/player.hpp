// The ECS face of playback. Spawn an entity with AudioPlayer (and PlaybackSettings, else the
// defaults): once its sound is decoded the audio plug-in starts a voice and inserts an
// AudioSink, through which the sound is changed while it plays. Dropping the sink (removing
// it, despawning the entity) stops the sound. GlobalVolume scales everything.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/asset/handle.hpp"
#include "engine/audio/mixer.hpp"
#include "engine/audio/source.hpp"

namespace engine::audio {

// Component: the sound to play.
struct AudioPlayer {
    asset::Handle<AudioSource> source;
};

// What happens at the end of the sound.
enum class PlaybackMode : std::uint8_t {
    Once,     // the entity stays, its sink reports empty()
    Loop,     // wraps to the start forever
    Despawn,  // the entity is despawned
    Remove,   // the player, settings and sink are removed from the entity
};

// Component, read once when the voice starts; later changes go through the sink.
struct PlaybackSettings {
    PlaybackMode mode = PlaybackMode::Once;
    float volume = 1;      // linear gain
    float speed = 1;       // 2 plays twice as fast
    bool paused = false;   // starts paused
    bool muted = false;    // starts muted (time still passes)
    bool spatial = false;  // not supported here: played plain, with a warning

    static PlaybackSettings once() { return {}; }
    static PlaybackSettings looped() { return {.mode = PlaybackMode::Loop}; }
    static PlaybackSettings despawn() { return {.mode = PlaybackMode::Despawn}; }
    static PlaybackSettings remove() { return {.mode = PlaybackMode::Remove}; }
    PlaybackSettings with_volume(float v) const {
        PlaybackSettings s = *this;
        s.volume = v;
        return s;
    }
    PlaybackSettings with_speed(float v) const {
        PlaybackSettings s = *this;
        s.speed = v;
        return s;
    }
    PlaybackSettings paused_at_start() const {
        PlaybackSettings s = *this;
        s.paused = true;
        return s;
    }
};

// Component inserted by the audio plug-in when the voice starts (or, for a sound that cannot
// be decoded, an empty sink: the sound is over before it began). Move-only; the voice lives
// as long as the sink. The setters act at once on the playing voice.
class AudioSink {
public:
    AudioSink() = default;
    AudioSink(std::shared_ptr<Mixer> mixer, VoiceId voice) : mixer_(std::move(mixer)), voice_(voice) {}
    ~AudioSink() { stop(); }
    AudioSink(AudioSink&& o) noexcept : mixer_(std::move(o.mixer_)), voice_(o.voice_) { o.voice_.reset(); }
    AudioSink& operator=(AudioSink&& o) noexcept {
        if (this != &o) {
            stop();
            mixer_ = std::move(o.mixer_);
            voice_ = o.voice_;
            o.voice_.reset();
        }
        return *this;
    }
    AudioSink(const AudioSink&) = delete;
    AudioSink& operator=(const AudioSink&) = delete;

    float volume() const { return voice_ ? mixer_->volume(*voice_) : 0.0f; }
    void set_volume(float v) const { if (voice_) mixer_->set_volume(*voice_, v); }
    float speed() const { return voice_ ? mixer_->speed(*voice_) : 0.0f; }
    void set_speed(float v) const { if (voice_) mixer_->set_speed(*voice_, v); }
    void pause() const { if (voice_) mixer_->set_paused(*voice_, true); }
    void play() const { if (voice_) mixer_->set_paused(*voice_, false); }
    bool is_paused() const { return voice_ && mixer_->paused(*voice_); }
    void mute() const { if (voice_) mixer_->set_muted(*voice_, true); }
    void unmute() const { if (voice_) mixer_->set_muted(*voice_, false); }
    bool is_muted() const { return voice_ && mixer_->muted(*voice_); }
    // Seconds into the sound; a looping sound wraps back to 0.
    double position() const { return voice_ ? mixer_->position(*voice_) : 0.0; }
    // True once the sound played to its end (never for a loop), was stopped, or never started.
    bool empty() const { return !voice_ || mixer_->finished(*voice_); }
    // Stops the sound for good.
    void stop() {
        if (voice_ && mixer_) mixer_->release(*voice_);
        voice_.reset();
    }

private:
    std::shared_ptr<Mixer> mixer_;
    std::optional<VoiceId> voice_;
};

// Resource: linear gain over every sound.
struct GlobalVolume {
    float volume = 1;
};

}  // namespace engine::audio
