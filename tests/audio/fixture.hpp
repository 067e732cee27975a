// A headless app with the client's audio on the manual backend, a scratch data folder
// (VORN_DATA) for sound files, the options record with chosen volumes, the app state, a clock
// that moves a fixed step per frame, a record of every sound asked for and of what audio::play
// made of it, and helpers to look at what was spawned.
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

// Every sound the audio systems asked for, and what audio::play made of each, in order.
struct Record {
    std::vector<std::string> plain;                       // Sfx
    std::vector<std::pair<std::string, glm::vec3>> at;    // SfxAt
    std::vector<std::pair<std::string, glm::vec3>> area;  // AreaAt
    std::vector<AreaMix> mixes;
    std::vector<Played> played;

    // What audio::play made of the requests of `path` that ended in `outcome`.
    std::vector<Played> of(std::string_view path, Played::Outcome outcome = Played::Outcome::Played) const {
        std::vector<Played> out;
        for (const Played& p : played)
            if (p.path == path && p.outcome == outcome) out.push_back(p);
        return out;
    }
    std::size_t count(std::string_view path, Played::Outcome outcome = Played::Outcome::Played) const {
        return of(path, outcome).size();
    }
    // The paths played (took a voice) whose path starts with `prefix`, in order.
    std::vector<std::string> played_paths(std::string_view prefix = "") const {
        std::vector<std::string> out;
        for (const Played& p : played)
            if (p.outcome == Played::Outcome::Played && p.path.view().starts_with(prefix)) out.push_back(p.path.str());
        return out;
    }
};

inline void record_sounds(engine::ecs::ResMut<Record> record, engine::ecs::MessageReader<Sfx> sfx,
                          engine::ecs::MessageReader<SfxAt> at, engine::ecs::MessageReader<AreaAt> area,
                          engine::ecs::MessageReader<AreaMix> mixes, engine::ecs::MessageReader<Played> played) {
    for (const Sfx& s : sfx.read()) record->plain.push_back(s.path.str());
    for (const SfxAt& s : at.read()) record->at.emplace_back(s.path.str(), s.pos);
    for (const AreaAt& s : area.read()) record->area.emplace_back(s.path.str(), s.pos);
    for (const AreaMix& m : mixes.read()) record->mixes.push_back(m);
    for (const Played& p : played.read()) record->played.push_back(p);
}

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
        app.insert_resource(Record{});
        app.add_systems(engine::app::PostUpdate, record_sounds);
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
            out.push_back({inst.path.str(), settings.volume, settings.speed, player.source});
        return out;
    }
    menu::Menu& options() { return app.world().resource<menu::Menu>(); }
    // What was asked for and played since start() (or since the test last cleared it).
    Record& record() { return app.world().resource<Record>(); }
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
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
};

}  // namespace audio::tests
