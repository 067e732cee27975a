// The audio plug-in: the sound asset store, the decoder thread, the output (the SDL audio
// device, or a silent pacer that keeps time when no device opens), and the systems that start
// players, end them and apply the global volume (PostUpdate, after the asset events).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/app/fwd.hpp"
#include "engine/audio/fwd.hpp"
#include "engine/audio/mixer.hpp"

namespace engine::audio {

enum class Backend : std::uint8_t {
    Device,  // SDL's audio device (SDL_AUDIODRIVER=dummy gives SDL's silent one); when no device
             // opens, a thread of our own renders into nothing at real speed, so sounds still
             // advance and end
    Manual,  // nothing renders; tests and benches call Output::mixer().render()
};

// Resource: where the mixer's output goes. Lives for the whole run; closing it (destruction)
// stops the output thread before anything it reads is freed.
class Output {
public:
    // Opens the backend; for Device a device that cannot open gives the silent pacer (logged).
    static Output open(Backend backend, std::uint32_t rate = 44100, std::size_t voices = Mixer::DEFAULT_VOICES);
    Output(Output&&) noexcept;
    Output& operator=(Output&&) noexcept;
    ~Output();

    Mixer& mixer() const { return *mixer_; }
    const std::shared_ptr<Mixer>& shared() const { return mixer_; }
    // "manual", "silent", or SDL's driver name ("pulseaudio", "alsa", "dummy", ...).
    const std::string& driver() const { return driver_; }

private:
    struct Device;
    Output() = default;
    std::shared_ptr<Mixer> mixer_;
    std::unique_ptr<Device> device_;
    std::string driver_;
};

// Resource: decodes sound assets on a thread of its own, ahead of play; WAV files (a copy)
// are read at once on the caller's thread. A sound that cannot be decoded is logged once
// ("audio: {name}: {reason}") and stays silent.
class Decoder {
public:
    Decoder();
    Decoder(Decoder&&) noexcept;
    Decoder& operator=(Decoder&&) noexcept;
    ~Decoder();
    // Starts decoding the asset unless it was started before.
    void request(const AudioSource& source);
    // Decodes on the caller's thread, unless started before (for tools and benches).
    static void decode_now(const AudioSource& source);

private:
    struct Worker;
    std::unique_ptr<Worker> worker_;
};

struct AudioPlugin {
    Backend backend = Backend::Device;
    std::uint32_t rate = 44100;                     // output frames per second wanted
    std::size_t voices = Mixer::DEFAULT_VOICES;     // sounds at once
    void build(app::App& app) const;
};

}  // namespace engine::audio
