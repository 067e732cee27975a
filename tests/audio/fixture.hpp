// A headless app with the client's audio on the manual backend, a scratch data folder
// (VORN_DATA) for sound files, the options record with chosen volumes, the app state, a clock
// that moves a fixed step per frame, and helpers to look at what was spawned.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "audio/audio.hpp"
#include "audio/plugin.hpp"
#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/asset/assets.hpp"
#include "engine/audio/player.hpp"
#include "engine/audio/plugin.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/player/player.hpp"
#include "support/sandbox/log_capture.hpp"
#include "support/sandbox/sandbox.hpp"
#include "support/sandbox/temp_user_dir.hpp"
#include "support/sound/sound.hpp"

namespace audio::tests {

using namespace std::chrono_literals;

// One spawned one-shot sound as a test sees it.
struct Spawned {
    std::string path;
    float volume = 0;
    float speed = 0;
    SoundHandle handle;
};

class AudioApp : public support::Sandbox {
protected:
    AudioApp() : Sandbox("audio", {"VORN_OFFSCREEN", "VORN_MUSIC_MAX", "VORN_BUNDLE_DATA", "VORN_OVERLAY"}) {}

    void SetUp() override {
        Sandbox::SetUp();
        set("VORN_DATA", (root / "Data").string());
        set("VORN_OVERLAY", (root / "Overlay").string());
    }

    // Builds the app: volumes in percent, the screen, a clock step per frame.
    void start(std::uint8_t master = 100, std::uint8_t effects = 100, std::uint8_t music = 100, std::uint8_t area = 100,
               login::Screen screen = login::Screen::Playing, std::chrono::milliseconds step = 100ms) {
        app.add_plugins(engine::app::HeadlessPlugins());
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(step));
        menu::Menu m;
        m.master = master;
        m.effects = effects;
        m.music = music;
        m.area = area;
        app.insert_resource(m);
        app.insert_state(screen);
        app.add_plugins(engine::audio::AudioPlugin{.backend = engine::audio::Backend::Manual});
        app.add_plugins(VornAudioPlugin{});
        app.update();
    }

    // A sound file in the data folder.
    void file(const std::string& path, const test_sound::Bytes& bytes) {
        put(root / "Data" / path, std::string(bytes.begin(), bytes.end()));
    }
    // A 16-bit mono WAV of `seconds` at 22,050 Hz.
    void wav(const std::string& path, double seconds = 1.0) {
        file(path, test_sound::wav(22050, 1, test_sound::tone(22050, 1, seconds, 440)));
    }

    template <class M>
    void send(M m) {
        app.world().write_message(std::move(m));
    }
    engine::ecs::Entity hero_at(float x, float y) {
        return app.world().spawn(player::Player{}, engine::render::Transform::from_xyz(x, y, 0));
    }

    std::vector<Spawned> spawned() {
        std::vector<Spawned> out;
        for (auto [inst, player, settings] :
             app.world().query<const Inst, const engine::audio::AudioPlayer, const engine::audio::PlaybackSettings>())
            out.push_back({inst.path, settings.volume, settings.speed, player.source});
        return out;
    }
    menu::Menu& options() { return app.world().resource<menu::Menu>(); }
    engine::audio::Mixer& mixer() { return app.world().resource<engine::audio::Output>().mixer(); }
    // Moves the mixer on by `seconds` of output.
    void render(double seconds) {
        std::vector<float> buf(2 * 441);
        for (int i = 0; i < int(seconds * 100 + 0.5); ++i) mixer().render(buf.data(), 441);
    }

    // Steps frames until `e` has a sink: Ogg and MP3 files are decoded on the decoder thread.
    const engine::audio::AudioSink* wait_for_sink(engine::ecs::Entity e) {
        for (int i = 0; i < 400; ++i) {
            if (auto* s = app.world().try_get<engine::audio::AudioSink>(e)) return s;
            std::this_thread::sleep_for(5ms);
            app.update();
        }
        return nullptr;
    }

    engine::app::App app;
    support::LogCapture log;
};

}  // namespace audio::tests
