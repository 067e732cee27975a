// The mixer: a fixed set of voices, each a decoded sound with volume, speed (resampled to the
// output rate by linear interpolation), pause, mute, loop and a play position; a global volume.
// The game thread drives it; the output thread renders it, without locks. Depends on Pcm only.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/pcm.hpp"

namespace engine::audio {

// A started voice. Stale once released: every call with it then does nothing.
struct VoiceId {
    std::uint32_t slot = 0;
    std::uint32_t gen = 0;
    friend bool operator==(const VoiceId&, const VoiceId&) = default;
};

struct VoiceStart {
    std::shared_ptr<const Pcm> pcm;  // kept alive by the mixer while the voice may play it
    bool loop = false;               // wraps to the start at the end; never finishes
    float volume = 1;                // linear gain
    float speed = 1;                 // 2 plays twice as fast (and an octave higher)
    bool paused = false;
    bool muted = false;
};

// Two threads meet here. The game thread starts, changes and releases voices; the output
// thread calls render(). They share no lock: starts and stops travel through a lock-free
// single-producer queue, settings and positions through per-voice atomics, and a voice's
// samples stay owned by the game side until the output thread has let go of them, so render()
// never allocates, frees, waits or decodes.
//
// Calling rules: every function but render() belongs to one thread (the game thread); render()
// to one other thread at a time (the output device, the silent pacer, or a test).
class Mixer {
public:
    static constexpr std::size_t DEFAULT_VOICES = 256;

    // `rate`: output frames per second. `voices`: how many may play at once.
    explicit Mixer(std::uint32_t rate, std::size_t voices = DEFAULT_VOICES);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    std::uint32_t rate() const { return rate_; }
    std::size_t capacity() const;

    // [SECTION] Game thread

    // None when every voice is taken or the hand-over queue is full (try again next frame).
    [[nodiscard]] std::optional<VoiceId> start(VoiceStart s);
    // Stops the voice if it still plays and gives it back. The id is stale afterwards.
    void release(VoiceId id);

    void set_volume(VoiceId id, float volume);
    void set_speed(VoiceId id, float speed);
    void set_paused(VoiceId id, bool paused);
    void set_muted(VoiceId id, bool muted);
    float volume(VoiceId id) const;
    float speed(VoiceId id) const;
    bool paused(VoiceId id) const;
    bool muted(VoiceId id) const;
    // Seconds into the sound (a looping voice wraps back to 0); 0 for a stale id.
    double position(VoiceId id) const;
    // True once a voice that does not loop has played to its end (and for a stale id).
    bool finished(VoiceId id) const;

    void set_global_volume(float volume);
    float global_volume() const { return global_.load(std::memory_order_relaxed); }

    // Takes back the voices the output thread has let go of and sends stops that waited for
    // room in the queue. Call once a frame.
    void collect();
    // Voices taken, as the game thread sees them (released ones count until collected).
    std::size_t in_use() const;

    // [SECTION] Output thread

    // Writes `frames` interleaved stereo frames (float, -1..1) over `out`.
    void render(float* out, std::size_t frames);

private:
    struct Shared;
    struct Held;
    struct Voice;
    struct Command;
    class Queue;

    bool live(VoiceId id) const;
    void drain();
    void remove_active(std::uint32_t slot);
    bool mix(Voice& v, Shared& s, float* out, std::size_t frames, float global);

    std::uint32_t rate_;
    std::atomic<float> global_{1.0f};
    std::unique_ptr<Shared[]> shared_;     // both threads, atomics only
    std::vector<Held> held_;               // game thread
    std::vector<Command> backlog_;         // game thread: stops that found the queue full
    std::unique_ptr<Queue> queue_;         // game -> output
    std::unique_ptr<Voice[]> voices_;      // output thread
    std::unique_ptr<std::uint32_t[]> active_;    // output thread: slots of playing voices
    std::unique_ptr<std::uint32_t[]> where_;     // output thread: index of a slot in active_
    std::size_t active_count_ = 0;               // output thread
};

}  // namespace engine::audio
