// The output backends: SDL's audio device with the mixer as its callback, the silent pacer
// that renders into a scratch buffer at real speed when no device opens, and the manual
// backend for tests. The one place that talks to SDL's audio calls.
#include <SDL2/SDL.h>
#if defined(__linux__)
#include <dlfcn.h>
#endif

#include <chrono>
#include <thread>
#include <vector>

#include "engine/audio/plugin.hpp"
#include "engine/log/log.hpp"

namespace engine::audio {

namespace {

constexpr std::size_t BLOCK = 1024;  // frames per callback: about 23 ms at 44.1 kHz

// alsa-lib writes its complaints about a machine without a sound card straight to the
// terminal, several lines at every start; while SDL looks for a device they are dropped, and
// the one line of Output::open says what came of it.
class QuietAlsa {
public:
    QuietAlsa() {
#if defined(__linux__)
        lib_ = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (lib_) set_ = reinterpret_cast<SetHandler>(dlsym(lib_, "snd_lib_error_set_handler"));
        if (set_) set_(&drop);
#endif
    }
    ~QuietAlsa() {
#if defined(__linux__)
        if (set_) set_(nullptr);  // the library's own handler again
        if (lib_) dlclose(lib_);
#endif
    }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

private:
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    static void drop(const char*, int, const char*, int, const char*, ...) {}
    [[maybe_unused]] void* lib_ = nullptr;
    [[maybe_unused]] SetHandler set_ = nullptr;
};

}  // namespace

struct Output::Device {
    SDL_AudioDeviceID sdl = 0;
    Mixer* mixer = nullptr;  // set before the device is unpaused; the callback reads it
    std::thread pacer;
    std::atomic<bool> quit{false};

    ~Device() {
        if (sdl) {
            SDL_CloseAudioDevice(sdl);  // returns once the callback is done for good
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        if (pacer.joinable()) {
            quit.store(true);
            pacer.join();
        }
    }

    static void fill(void* user, Uint8* stream, int len) {
        auto* d = static_cast<Device*>(user);
        d->mixer->render(reinterpret_cast<float*>(stream), std::size_t(len) / (2 * sizeof(float)));
    }

    // Opens SDL's device paused; its rate may differ from the one asked for. False (with the
    // reason in `why`) when there is none.
    bool open_sdl(std::uint32_t rate, std::uint32_t& have_rate, std::string& why) {
        const QuietAlsa quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            why = SDL_GetError();
            return false;
        }
        SDL_AudioSpec want{}, have{};
        want.freq = int(rate);
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = Uint16(BLOCK);
        want.callback = fill;
        want.userdata = this;
        sdl = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (sdl == 0) {
            why = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        have_rate = std::uint32_t(have.freq);
        return true;
    }

    // Renders into nothing at real speed, so positions advance without a device.
    void pace(std::uint32_t rate) {
        Mixer* m = mixer;
        pacer = std::thread([this, m, rate] {
            std::vector<float> scratch(2 * BLOCK);
            const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(double(BLOCK) / double(rate)));
            auto next = std::chrono::steady_clock::now();
            while (!quit.load()) {
                m->render(scratch.data(), BLOCK);
                next += period;
                std::this_thread::sleep_until(next);
            }
        });
    }
};

Output::Output(Output&&) noexcept = default;
Output& Output::operator=(Output&&) noexcept = default;
Output::~Output() { device_.reset(); }  // the output thread stops before the mixer may go

Output Output::open(Backend backend, std::uint32_t rate, std::size_t voices) {
    Output out;
    if (backend == Backend::Manual) {
        out.mixer_ = std::make_shared<Mixer>(rate, voices);
        out.driver_ = "manual";
        return out;
    }
    auto device = std::make_unique<Device>();
    std::string why;
    std::uint32_t have = rate;
    if (device->open_sdl(rate, have, why)) {
        out.mixer_ = std::make_shared<Mixer>(have, voices);
        device->mixer = out.mixer_.get();
        const char* name = SDL_GetCurrentAudioDriver();
        out.driver_ = name ? name : "sdl";
        SDL_PauseAudioDevice(device->sdl, 0);
        log::info("audio: {} output at {} Hz, {} voices", out.driver_, have, voices);
    } else {
        log::warn("audio: no sound device ({}); playing silently", why);
        out.mixer_ = std::make_shared<Mixer>(rate, voices);
        out.driver_ = "silent";
        device->mixer = out.mixer_.get();
        device->pace(rate);
    }
    out.device_ = std::move(device);
    return out;
}

}  // namespace engine::audio
