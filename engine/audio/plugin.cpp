// The audio plug-in's build step and systems, and the decoder thread.
//   PostUpdate, after the asset events, chained: prepare_sources (decode new assets ahead of
//   play), start_players (a voice and a sink for each player whose sound is decoded),
//   end_players (despawn or strip finished players; reclaim voices), global_volume.
#include "engine/audio/plugin.hpp"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/app/app.hpp"
#include "engine/asset/plugin.hpp"
#include "engine/audio/decode.hpp"
#include "engine/audio/player.hpp"
#include "engine/audio/source.hpp"
#include "engine/log/log.hpp"

namespace engine::audio {

using namespace engine::ecs;
using asset::AssetEvent;
using asset::Assets;

// ============================================================================================
// [SECTION] Decoder
// ============================================================================================

namespace {

// Decodes on this thread and publishes the result; logs a refusal or a note once.
void decode_into(internal::Decoding& d, const std::atomic<bool>* cancel) {
    auto result = decode(d.bytes, d.name, cancel);
    if (!result) {
        // Cancelling makes decode return an error as well; that one says nothing about the sound,
        // so it is not logged, though the status still ends as Failed. With a null `cancel` every
        // error is logged.
        if (!(cancel && cancel->load())) log::warn("audio: {}: {}", d.name.empty() ? "sound" : d.name, result.error());
        d.status.store(internal::Decoding::Failed, std::memory_order_release);
        return;
    }
    if (result->note) log::warn("audio: {}: {}", d.name.empty() ? "sound" : d.name, *result->note);
    // The samples must be in place before the release store below: try_pcm() touches pcm only
    // after its acquire load has seen Ready. In the other order a reader could copy the pointer
    // while it is being written.
    d.pcm = std::make_shared<const Pcm>(std::move(result->pcm));
    d.status.store(internal::Decoding::Ready, std::memory_order_release);
}

// Claims the asset for decoding; false when someone did before.
bool claim(internal::Decoding& d) {
    std::uint8_t expected = internal::Decoding::New;
    // Of several callers just one moves New to Queued, and nothing sets New again, so a sound is
    // decoded at most once and a failed one is not retried. The winner is the sole writer of pcm,
    // which is why pcm needs no lock.
    return d.status.compare_exchange_strong(expected, internal::Decoding::Queued, std::memory_order_acq_rel);
}

}  // namespace

// One thread and its queue. `lock` guards jobs; quit is atomic because a running decode polls it
// without the lock.
struct Decoder::Worker {
    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::shared_ptr<internal::Decoding>> jobs;
    std::atomic<bool> quit{false};
    // Declared last: members are built in order, so the thread finds the lock, the queue and the
    // flag ready when run() starts.
    std::thread thread;

    Worker() : thread([this] { run(); }) {}
    ~Worker() {
        {
            // Set under the lock, so the store cannot fall between the worker's test of quit and
            // its going to sleep. There the wake-up would be lost and join() would wait forever.
            std::lock_guard g(lock);
            quit.store(true);
        }
        wake.notify_all();
        thread.join();
    }
    void run() {
        for (;;) {
            std::shared_ptr<internal::Decoding> job;
            {
                std::unique_lock g(lock);
                wake.wait(g, [&] { return quit.load() || !jobs.empty(); });
                // Quit wins over waiting jobs: they are dropped and stay Queued, so their sources
                // report neither ready nor failed.
                if (quit.load()) return;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            // Runs with the lock released, so request() does not wait behind a long decode. `job`
            // shares ownership of the bytes, which therefore outlive an asset removed meanwhile.
            decode_into(*job, &quit);
        }
    }
};

// The thread holds a pointer to its Worker, so the Worker sits on the heap and keeps its address
// when the Decoder moves. A moved-from Decoder has no worker and must not be given requests.
Decoder::Decoder() : worker_(std::make_unique<Worker>()) {}
Decoder::Decoder(Decoder&&) noexcept = default;
Decoder& Decoder::operator=(Decoder&&) noexcept = default;
Decoder::~Decoder() = default;

// Cheap to repeat: start_players calls it on each pass for a waiting player, and after the first
// call the claim fails and nothing happens.
void Decoder::request(const AudioSource& source) {
    if (!source.state || !claim(*source.state)) return;
    // A WAV file is a copy away from its samples: no reason to make it wait a frame.
    if (sniff(source.bytes(), source.name()) == Format::Wav) {
        decode_into(*source.state, nullptr);
        return;
    }
    {
        std::lock_guard g(worker_->lock);
        worker_->jobs.push_back(source.state);
    }
    worker_->wake.notify_one();
}

// When another thread has claimed the sound this returns at once, perhaps before that decode is
// done, so check ready() afterwards.
void Decoder::decode_now(const AudioSource& source) {
    if (source.state && claim(*source.state)) decode_into(*source.state, nullptr);
}

// ============================================================================================
// [SECTION] Systems
// ============================================================================================

namespace {

void prepare_sources(ResMut<Decoder> decoder, Res<Assets<AudioSource>> assets,
                     MessageReader<AssetEvent<AudioSource>> events) {
    for (const AssetEvent<AudioSource>& e : events.read()) {
        if (e.kind == AssetEvent<AudioSource>::Kind::Removed) continue;
        if (const AudioSource* s = assets->try_get(e.id)) decoder.bypass_change_detection().request(*s);
    }
}

using Waiting = Query<Entity, const AudioPlayer, Opt<const PlaybackSettings>, Without<AudioSink>>;

// A player counts as waiting while it has no AudioSink; inserting one, even an empty one, is what
// keeps it from being started again.
void start_players(Commands commands, Res<Assets<AudioSource>> assets, ResMut<Decoder> decoder, Res<Output> output,
                   Waiting players, Local<bool> full_logged, Local<bool> spatial_logged) {
    Mixer& mixer = output->mixer();
    for (auto [e, player, settings] : players) {
        const AudioSource* source = assets->try_get(player.source);
        if (!source) continue;  // not added yet
        // Asked again here in case no event led to a request. A WAV is decoded inside this call,
        // so it can start in this same pass.
        decoder.bypass_change_detection().request(*source);
        if (source->failed()) {
            // The empty sink reports empty(), so end_players applies the playback mode just as for
            // a sound that played out.
            commands.entity(e).insert(AudioSink{});  // silence: over before it began
            continue;
        }
        std::shared_ptr<const Pcm> pcm = source->try_pcm();
        if (!pcm) continue;  // still decoding
        PlaybackSettings s = settings ? *settings : PlaybackSettings{};
        if (s.spatial && !*spatial_logged) {
            *spatial_logged = true;
            log::warn("audio: spatial sound is not supported here; {} plays plain", source->name());
        }
        // The mixer learns only whether to loop; Once, Despawn and Remove sound the same and
        // differ in end_players.
        auto voice = mixer.start(VoiceStart{std::move(pcm), s.mode == PlaybackMode::Loop, s.volume, s.speed, s.paused, s.muted});
        if (!voice) {
            // One warning for each spell of full voices: the flag is cleared by the next start
            // that succeeds. The player gets no sink, so it tries again on the next pass.
            if (!*full_logged) log::warn("audio: all {} voices busy; {} waits", mixer.capacity(), source->name());
            *full_logged = true;
            continue;
        }
        *full_logged = false;
        commands.entity(e).insert(AudioSink(output->shared(), *voice));
    }
}

void end_players(Commands commands, Res<Output> output, Query<Entity, const AudioSink, Opt<const PlaybackSettings>> sinks) {
    for (auto [e, sink, settings] : sinks) {
        if (!sink.empty()) continue;
        // The mode is read at the end, not remembered from the start, so a change from Once to
        // Despawn during play counts; looping was fixed when the voice started. Under Once the
        // finished sink stays, which also prevents a replay.
        PlaybackMode mode = settings ? settings->mode : PlaybackMode::Once;
        if (mode == PlaybackMode::Despawn) commands.entity(e).despawn();
        else if (mode == PlaybackMode::Remove) commands.entity(e).remove<AudioPlayer>().remove<PlaybackSettings>().remove<AudioSink>();
    }
    output->mixer().collect();
}

void global_volume(Res<GlobalVolume> volume, Res<Output> output) {
    if (output->mixer().global_volume() != volume->volume) output->mixer().set_global_volume(volume->volume);
}

}  // namespace

void AudioPlugin::build(app::App& app) const {
    asset::register_asset<AudioSource>(app);
    // A volume the application inserted before this plug-in is kept.
    if (!app.world().has_resource<GlobalVolume>()) app.init_resource<GlobalVolume>();
    app.insert_resource(Decoder{});
    app.insert_resource(Output::open(backend, rate, voices));
    // The chain lets a WAV go from asset event to playing voice in one pass: prepare_sources
    // decodes it before start_players looks.
    app.add_systems(app::PostUpdate,
                    systems(prepare_sources, start_players, end_players, global_volume).chain().after(app::sets::AssetEvents));
}

}  // namespace engine::audio
