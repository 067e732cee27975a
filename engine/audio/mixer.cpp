// The mixer's two halves: the game side (voice table, hand-over queue, reclaiming) and the
// output side (draining the queue, resampling and summing the voices).
//
// Index: [SECTION] Shared state  [SECTION] Game thread  [SECTION] Output thread
#include "engine/audio/mixer.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::audio {

// ============================================================================================
// [SECTION] Shared state
// ============================================================================================

namespace {

// Life of a voice slot as both threads see it (Shared::phase):
//   IDLE -> STARTING (game: start pushed) -> PLAYING (output: start taken)
//        -> ENDED (output: a voice that does not loop reached its end; it no longer reads)
//        -> IDLE (output: a stop taken; or game: released after ENDED)
constexpr std::uint8_t IDLE = 0, STARTING = 1, PLAYING = 2, ENDED = 3;

constexpr double FRACTION = 4294967296.0;  // positions are 32.32 fixed point in source frames
constexpr float MAX_SPEED = 64.0f;

static_assert(std::atomic<float>::is_always_lock_free && std::atomic<double>::is_always_lock_free,
              "the mixer hands values over through lock-free atomics");

}  // namespace

struct alignas(64) Mixer::Shared {
    std::atomic<float> volume{1};
    std::atomic<float> speed{1};
    std::atomic<bool> paused{false};
    std::atomic<bool> muted{false};
    std::atomic<double> position{0};  // source frames
    std::atomic<std::uint8_t> phase{IDLE};
};

// Game side of a slot.
struct Mixer::Held {
    std::shared_ptr<const Pcm> pcm;  // freed only after the output side let go
    std::uint32_t gen = 0;
    bool busy = false;      // not free for a new voice
    bool owned = false;     // a live VoiceId refers to it
    bool stopping = false;  // a stop was sent; waiting for IDLE
};

// Output side of a slot.
struct Mixer::Voice {
    const std::int16_t* data = nullptr;
    std::uint64_t frames = 0;
    std::uint64_t pos = 0;  // 32.32 fixed point
    std::uint32_t src_rate = 0;
    std::uint32_t gen = 0;
    std::uint8_t channels = 0;
    bool loop = false;
    bool active = false;
};

struct Mixer::Command {
    enum Kind : std::uint8_t { Start, Stop } kind = Start;
    std::uint32_t slot = 0;
    std::uint32_t gen = 0;
    const Pcm* pcm = nullptr;
    bool loop = false;
};

// Single producer (game), single consumer (output), fixed size.
class Mixer::Queue {
public:
    bool push(const Command& c) {
        std::size_t t = tail_.load(std::memory_order_relaxed);
        if (t - head_.load(std::memory_order_acquire) == SIZE) return false;
        buf_[t % SIZE] = c;
        tail_.store(t + 1, std::memory_order_release);
        return true;
    }
    bool pop(Command& out) {
        std::size_t h = head_.load(std::memory_order_relaxed);
        if (h == tail_.load(std::memory_order_acquire)) return false;
        out = buf_[h % SIZE];
        head_.store(h + 1, std::memory_order_release);
        return true;
    }

private:
    static constexpr std::size_t SIZE = 1024;
    std::array<Command, SIZE> buf_{};
    alignas(64) std::atomic<std::size_t> head_{0};
    alignas(64) std::atomic<std::size_t> tail_{0};
};

Mixer::Mixer(std::uint32_t rate, std::size_t voices)
    : rate_(rate ? rate : 44100),
      shared_(new Shared[voices]),
      held_(voices),
      queue_(std::make_unique<Queue>()),
      voices_(new Voice[voices]),
      active_(new std::uint32_t[voices]),
      where_(new std::uint32_t[voices]) {
    backlog_.reserve(64);
}

Mixer::~Mixer() = default;

// ============================================================================================
// [SECTION] Game thread
// ============================================================================================

bool Mixer::live(VoiceId id) const {
    return id.slot < held_.size() && held_[id.slot].owned && held_[id.slot].gen == id.gen;
}

std::optional<VoiceId> Mixer::start(VoiceStart s) {
    if (!s.pcm) return std::nullopt;
    auto free = std::find_if(held_.begin(), held_.end(), [](const Held& h) { return !h.busy; });
    if (free == held_.end()) return std::nullopt;
    std::uint32_t slot = std::uint32_t(free - held_.begin());
    Held& h = *free;
    Shared& sh = shared_[slot];
    sh.volume.store(s.volume, std::memory_order_relaxed);
    sh.speed.store(s.speed, std::memory_order_relaxed);
    sh.paused.store(s.paused, std::memory_order_relaxed);
    sh.muted.store(s.muted, std::memory_order_relaxed);
    sh.position.store(0, std::memory_order_relaxed);
    sh.phase.store(STARTING, std::memory_order_relaxed);
    std::uint32_t gen = h.gen + 1;
    // The queue's release store publishes everything above to the output side.
    if (!queue_->push(Command{Command::Start, slot, gen, s.pcm.get(), s.loop})) {
        sh.phase.store(IDLE, std::memory_order_relaxed);
        return std::nullopt;
    }
    h = Held{std::move(s.pcm), gen, true, true, false};
    return VoiceId{slot, gen};
}

void Mixer::release(VoiceId id) {
    if (!live(id)) return;
    Held& h = held_[id.slot];
    h.owned = false;
    Shared& sh = shared_[id.slot];
    if (sh.phase.load(std::memory_order_acquire) == ENDED) {
        // The output side stopped reading when it wrote ENDED: the slot is ours again.
        sh.phase.store(IDLE, std::memory_order_relaxed);
        h.pcm.reset();
        h.busy = false;
        return;
    }
    h.stopping = true;
    Command stop{Command::Stop, id.slot, id.gen, nullptr, false};
    if (!backlog_.empty() || !queue_->push(stop)) backlog_.push_back(stop);
}

void Mixer::collect() {
    std::size_t sent = 0;
    while (sent < backlog_.size() && queue_->push(backlog_[sent])) ++sent;
    backlog_.erase(backlog_.begin(), backlog_.begin() + std::ptrdiff_t(sent));
    for (std::size_t i = 0; i < held_.size(); ++i) {
        Held& h = held_[i];
        if (h.stopping && shared_[i].phase.load(std::memory_order_acquire) == IDLE) {
            h.pcm.reset();
            h.stopping = false;
            h.busy = false;
        }
    }
}

std::size_t Mixer::capacity() const { return held_.size(); }

std::size_t Mixer::in_use() const {
    return std::size_t(std::count_if(held_.begin(), held_.end(), [](const Held& h) { return h.busy; }));
}

void Mixer::set_volume(VoiceId id, float v) {
    if (live(id)) shared_[id.slot].volume.store(v, std::memory_order_relaxed);
}
void Mixer::set_speed(VoiceId id, float v) {
    if (live(id)) shared_[id.slot].speed.store(v, std::memory_order_relaxed);
}
void Mixer::set_paused(VoiceId id, bool p) {
    if (live(id)) shared_[id.slot].paused.store(p, std::memory_order_relaxed);
}
void Mixer::set_muted(VoiceId id, bool m) {
    if (live(id)) shared_[id.slot].muted.store(m, std::memory_order_relaxed);
}
float Mixer::volume(VoiceId id) const {
    return live(id) ? shared_[id.slot].volume.load(std::memory_order_relaxed) : 0.0f;
}
float Mixer::speed(VoiceId id) const {
    return live(id) ? shared_[id.slot].speed.load(std::memory_order_relaxed) : 0.0f;
}
bool Mixer::paused(VoiceId id) const {
    return live(id) && shared_[id.slot].paused.load(std::memory_order_relaxed);
}
bool Mixer::muted(VoiceId id) const {
    return live(id) && shared_[id.slot].muted.load(std::memory_order_relaxed);
}

double Mixer::position(VoiceId id) const {
    if (!live(id)) return 0;
    const Pcm& pcm = *held_[id.slot].pcm;
    return pcm.rate ? shared_[id.slot].position.load(std::memory_order_relaxed) / double(pcm.rate) : 0.0;
}

bool Mixer::finished(VoiceId id) const {
    return !live(id) || shared_[id.slot].phase.load(std::memory_order_acquire) == ENDED;
}

void Mixer::set_global_volume(float v) { global_.store(v, std::memory_order_relaxed); }

// ============================================================================================
// [SECTION] Output thread
// ============================================================================================

void Mixer::remove_active(std::uint32_t slot) {
    std::uint32_t at = where_[slot];
    std::uint32_t last = active_[--active_count_];
    active_[at] = last;
    where_[last] = at;
}

void Mixer::drain() {
    Command c;
    while (queue_->pop(c)) {
        Voice& v = voices_[c.slot];
        Shared& sh = shared_[c.slot];
        if (c.kind == Command::Start) {
            v.data = c.pcm->samples.data();
            v.channels = c.pcm->channels;
            v.frames = c.pcm->frames();
            v.src_rate = c.pcm->rate;
            v.pos = 0;
            v.gen = c.gen;
            v.loop = c.loop;
            if (!v.active) {
                where_[c.slot] = std::uint32_t(active_count_);
                active_[active_count_++] = c.slot;
            }
            v.active = true;
            sh.phase.store(PLAYING, std::memory_order_release);
        } else {
            if (v.active && v.gen == c.gen) {
                v.active = false;
                remove_active(c.slot);
            }
            sh.phase.store(IDLE, std::memory_order_release);
        }
    }
}

namespace {

// What mixing one voice reads of it; the position is kept apart, as it is written back.
struct Source {
    const std::int16_t* data;
    std::uint64_t frames;  // at least 1
    std::uint8_t channels;
    bool loop;
};

// Source frames per output frame in 32.32 fixed point; a voice at speed 0, below or NaN stands
// still, and a very fast one is held to MAX_SPEED so the step cannot overflow.
std::uint64_t step_of(float speed, std::uint32_t src_rate, std::uint32_t out_rate) {
    if (!(speed > 0.0f)) speed = 0.0f;
    speed = std::min(speed, MAX_SPEED);
    return std::uint64_t(double(speed) * double(src_rate) / double(out_rate) * FRACTION);
}

float gain_of(bool muted, float volume, float global) {
    float gain = muted ? 0.0f : volume * global;
    return gain == gain ? gain : 0.0f;  // NaN is silence
}

// Silent: only time passes. True when a voice that does not loop reached its end.
bool advance_silent(const Source& src, std::uint64_t& pos, std::uint64_t step, std::size_t frames) {
    const std::uint64_t end = src.frames << 32;
    std::uint64_t to = pos + step * frames;
    if (to >= end) {
        if (!src.loop) {
            pos = end;
            return true;
        }
        to %= end;
    }
    pos = to;
    return false;
}

float fraction_of(std::uint64_t pos) { return float(std::uint32_t(pos)) * (1.0f / 4294967296.0f); }

// `run` frames that all have a next frame to lean towards; `g` includes the 16-bit scale.
void add_run(const Source& src, std::uint64_t& pos, std::uint64_t step, float g, float* o, std::size_t run) {
    const std::int16_t* d = src.data;
    std::uint64_t at = pos;
    if (src.channels == 1) {
        for (std::size_t k = 0; k < run; ++k, at += step) {
            std::uint64_t idx = at >> 32;
            float f = fraction_of(at);
            float a = d[idx], b = d[idx + 1];
            float x = (a + (b - a) * f) * g;
            o[2 * k] += x;
            o[2 * k + 1] += x;
        }
    } else {
        for (std::size_t k = 0; k < run; ++k, at += step) {
            std::uint64_t idx = at >> 32;
            float f = fraction_of(at);
            const std::int16_t* p = d + 2 * idx;
            float l0 = p[0], r0 = p[1], l1 = p[2], r1 = p[3];
            o[2 * k] += (l0 + (l1 - l0) * f) * g;
            o[2 * k + 1] += (r0 + (r1 - r0) * f) * g;
        }
    }
    pos = at;
}

// The last frame: lean towards the start when looping, else hold it.
void add_last_frame(const Source& src, std::uint64_t pos, float g, float* o) {
    const float f = fraction_of(pos);
    const std::int16_t* p = src.data + std::size_t(src.frames - 1) * src.channels;
    const std::int16_t* q = src.loop ? src.data : p;
    for (std::uint8_t c = 0; c < 2; ++c) {
        std::uint8_t ch = src.channels == 1 ? 0 : c;
        float a = p[ch], b = q[ch];
        o[c] += (a + (b - a) * f) * g;
    }
}

// Resamples `frames` output frames of the source into `out`, wrapping a loop; true when a
// voice that does not loop played to its end.
bool add_voice(const Source& src, std::uint64_t& pos, std::uint64_t step, float gain, float* out,
               std::size_t frames) {
    const float g = gain / 32768.0f;
    const std::uint64_t end = src.frames << 32;
    const std::uint64_t last = (src.frames - 1) << 32;  // below it, frame idx + 1 exists
    std::size_t i = 0;
    while (i < frames) {
        if (pos >= end) {
            if (!src.loop) return true;
            pos %= end;
        }
        if (pos < last) {
            std::size_t run = frames - i;
            if (step) run = std::size_t(std::min<std::uint64_t>(run, (last - pos + step - 1) / step));
            add_run(src, pos, step, g, out + 2 * i, run);
            i += run;
        } else {
            add_last_frame(src, pos, g, out + 2 * i);
            pos += step;
            ++i;
        }
        if (step == 0) break;
    }
    if (!src.loop && pos >= end) {
        pos = end;
        return true;
    }
    return false;
}

}  // namespace

// Adds one voice into `out`; true when it played to its end.
bool Mixer::mix(Voice& v, Shared& s, float* out, std::size_t frames, float global) {
    if (s.paused.load(std::memory_order_relaxed)) return false;
    if (v.frames == 0 || v.src_rate == 0) return !v.loop || v.frames == 0;
    const std::uint64_t step = step_of(s.speed.load(std::memory_order_relaxed), v.src_rate, rate_);
    const float gain = gain_of(s.muted.load(std::memory_order_relaxed), s.volume.load(std::memory_order_relaxed), global);
    const Source src{v.data, v.frames, v.channels, v.loop};
    if (gain == 0.0f) return advance_silent(src, v.pos, step, frames);
    return add_voice(src, v.pos, step, gain, out, frames);
}

void Mixer::render(float* out, std::size_t frames) {
    drain();
    std::fill(out, out + 2 * frames, 0.0f);
    const float global = global_.load(std::memory_order_relaxed);
    for (std::size_t a = 0; a < active_count_;) {
        std::uint32_t slot = active_[a];
        Voice& v = voices_[slot];
        Shared& sh = shared_[slot];
        bool ended = mix(v, sh, out, frames, global);
        sh.position.store(double(v.pos) / FRACTION, std::memory_order_relaxed);
        if (ended) {
            v.active = false;
            remove_active(slot);  // the slot now at `a` is visited next
            sh.phase.store(ENDED, std::memory_order_release);
        } else {
            ++a;
        }
    }
    for (std::size_t i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine::audio
