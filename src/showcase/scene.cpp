// The showcase's life: the resource made at start, the updater watch, skipping with a key,
// re-reading "loader.txt" while it runs, and the hand-over to the login screen.
#include <chrono>

#include "engine/log/log.hpp"
#include "showcase/systems.hpp"
#include "showcase/tips.hpp"
#include "update/updater.hpp"

namespace showcase {

// [SECTION] Start

std::uint32_t seed_now() {
    using namespace std::chrono;
    const auto since = system_clock::now().time_since_epoch();
    if (since.count() < 0) return 0;
    const auto secs = duration_cast<seconds>(since);
    const auto nanos = duration_cast<nanoseconds>(since - secs);
    // Unsigned arithmetic wraps modulo 2^32, so cutting the seconds to 32 bits first does not
    // change the low bits: 5 s gives 5,000,000,000 - 4,294,967,296 = 705,032,704.
    return std::uint32_t(std::uint32_t(secs.count()) * 1'000'000'000u + std::uint32_t(nanos.count()));
}

Showcase made(std::uint32_t seed, bool boot, Scene scene, bool phone, bool forced, bool busy_now) {
    Showcase s;
    s.boot = boot;
    s.scene = std::move(scene);
    s.tip = std::string(tip_for(seed, phone));
    s.running = forced || busy_now || boot;
    s.busy = busy_now;
    // Setting the low bit keeps the state nonzero, as draw requires. Seeds 6 and 7 therefore start
    // the same sequence, though the tip still sees the plain seed.
    s.rng = seed | 1u;
    // Reads s.scene, as the parameter has been moved from. The scene must have at least one spot,
    // or the modulo divides by zero.
    s.spot_no = std::uint32_t(s.rng % s.scene.spots.size());
    return s;
}

bool busy(const update::Updater* u) {
    if (!u) return false;
    if (u->fetching) return true;
    // A check with no recorded start does not count, and one older than 5 s stops counting even
    // while checking is still set.
    return u->checking && u->asked && update::Clock::now() - *u->asked < std::chrono::seconds(5);
}

// [SECTION] Systems

void set_clear(Mut<engine::render::Camera>& cam, engine::render::ClearColorConfig to) {
    const auto& now = cam.read().clear_color;
    if (now.kind != to.kind || !(now.color == to.color)) cam->clear_color = to;
}

void watch(ResMut<Showcase> show, std::optional<Res<update::Updater>> updater) {
    const bool now = busy(updater ? &updater->get() : nullptr);
    if (show.read().busy != now) show->busy = now;
}

void skip(ResMut<Showcase> show, Res<engine::input::ButtonInput<engine::input::KeyCode>> keys) {
    using engine::input::KeyCode;
    if (!show.read().boot) return;
    if (keys->any_just_pressed({KeyCode::Enter, KeyCode::Space, KeyCode::Escape})) show->end_at = 0.0f;
}

void reread(ResMut<Showcase> show, Res<Clock> time) {
    const float now = time->elapsed_secs();
    if (now - show.read().read_at < 1.0f) return;
    // Stamped before the comparison, so an unchanged file also waits a full second before the next
    // read.
    show->read_at = now;
    Scene fresh = Scene::read();
    if (fresh == show.read().scene) return;
    // Must come before the move below, which empties fresh.
    engine::log::info("showcase: loader.txt now {}", to_string(fresh));
    show->scene = std::move(fresh);
}

void finish(Commands commands, ResMut<Showcase> show, OrbitCams cams) {
    Showcase& s = *show;
    for (std::optional<Entity>* e : {&s.figure, &s.veil_node}) {
        if (*e) commands.entity(**e).despawn();
        // Clearing the handles means a second call would not despawn the same entities again.
        e->reset();
    }
    for (auto cam : cams) set_clear(cam, {});
    s.running = false;
    engine::log::info("showcase: done, on to the login screen");
}

}  // namespace showcase
