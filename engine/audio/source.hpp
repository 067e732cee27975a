// AudioSource: a sound asset made from the bytes of a WAV, Ogg Vorbis or MP3 file held in
// memory. The bytes stay with the asset (callers measure them); the samples are decoded once,
// ahead of play, by the Decoder (engine/audio/plugin.hpp), and shared by every copy.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/pcm.hpp"

namespace engine::audio {

namespace internal {

// Decoding state shared by the copies of one asset and the decoder thread.
struct Decoding {
    enum Status : std::uint8_t { New, Queued, Ready, Failed };
    std::string name;                          // for log lines; never changes
    std::vector<std::uint8_t> bytes;           // the file; never changes
    std::atomic<std::uint8_t> status{New};     // Ready/Failed published with release
    std::shared_ptr<const Pcm> pcm;            // set before status becomes Ready
};

}  // namespace internal

struct AudioSource {
    std::shared_ptr<internal::Decoding> state;

    // An asset over `bytes`; `name` (a file name or path) names it in log lines.
    static AudioSource from_bytes(std::vector<std::uint8_t> bytes, std::string name = {}) {
        auto s = std::make_shared<internal::Decoding>();
        s->name = std::move(name);
        s->bytes = std::move(bytes);
        return AudioSource{std::move(s)};
    }

    std::span<const std::uint8_t> bytes() const {
        return state ? std::span<const std::uint8_t>(state->bytes) : std::span<const std::uint8_t>{};
    }
    const std::string& name() const {
        static const std::string none;
        return state ? state->name : none;
    }
    // The samples once decoded; null while decoding, when it failed, or before it was asked for.
    [[nodiscard]] std::shared_ptr<const Pcm> try_pcm() const {
        return ready() ? state->pcm : nullptr;
    }
    bool ready() const { return state && state->status.load(std::memory_order_acquire) == internal::Decoding::Ready; }
    bool failed() const { return !state || state->status.load(std::memory_order_acquire) == internal::Decoding::Failed; }
};

}  // namespace engine::audio
