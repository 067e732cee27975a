// Screenshots of projectiles in flight. The systems only watch for the markers of arrows and
// spell flights, whatever spawned them, and give up after 150 s when nothing flew.
#include "dev/projectiles.hpp"

#include <cmath>
#include <filesystem>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "dev/offscreen.hpp"
#include "dev/script.hpp"
#include "dev/viewer.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "engine/render/components.hpp"
#include "engine/render/screenshot.hpp"

namespace dev {

using namespace engine::ecs;
using engine::time::now_of;

namespace {

// Both systems compare this with the app clock itself, not with the time since the last
// projectile, so it caps the whole wait. flight_shots applies it even while pictures are still
// pending.
constexpr float GIVE_UP = 150.0f;  // seconds of app time without a projectile

std::optional<float> seconds(std::string_view text) {
    return finite_float(text::trim(text));
}

// A picture of the offscreen image when there is one (stored as the window shows it), else
// of the window, written to `file` once taken.
void take(Commands& commands, const std::optional<Res<Offscreen>>& offscreen, std::string file) {
    // The offscreen image wins whenever its resource exists; the window is captured only without
    // it.
    auto shot = offscreen ? engine::render::Screenshot::of_image((*offscreen)->image)
                          : engine::render::Screenshot::primary_window();
    // The capture is delivered later through the trigger, after this call has returned, so the
    // observer owns the file name and remembers by value which source was used.
    commands.spawn(shot).observe([file = std::move(file), linear = offscreen.has_value()](
                                     Trigger<engine::render::ScreenshotCaptured> got) {
        auto im = got->image;
        // Only pixels from the offscreen image need the encoding into what the window would show;
        // a window capture is written as it comes.
        if (linear) encode_shown(im.rgba);
        // A failed write is logged and nothing more: the run still ends on its usual schedule.
        if (auto saved = engine::render::save_image(file, im.width, im.height, im.rgba); saved)
            engine::log::info("dev: screenshot written to {}", file);
        else
            engine::log::error("dev: screenshot {} could not be written: {}", file, saved.error());
    });
}

}  // namespace

// The extension of `path` is dropped and .png always used: "out/a.png" with flight 2 and shot 1
// gives "out/a-2-1.png".
std::string flight_file(const std::string& path, std::uint32_t flight, std::uint32_t k) {
    const std::filesystem::path p(path);
    return (p.parent_path() / fmt::format("{}-{}-{}.png", text::lossy(p.stem().string()), flight, k)).string();
}

// Runs as a small state machine held in `state`: wait for a new arrow, plan a time, take the
// picture, then quit. With a delay of 0.3, an arrow first seen at 12.0 is photographed in the
// first frame from 12.3 on, and the exit is written from 13.3 on.
void arrow_shot(Commands commands, std::optional<Res<engine::time::Time<>>> time, std::optional<Res<Offscreen>> offscreen,
                Query<Entity, Added<combat::Arrow>> added, Query<const combat::Arrow> arrows,
                MessageWriter<engine::app::AppExit> exit, Local<ArrowShot> state) {
    ArrowShot& s = *state;
    if (!s.read) {
        s.read = true;
        s.path = var("VORN_SHOT");
        if (auto v = var("VORN_SHOT_ARROW")) s.delay = seconds(*v);
    }
    // Without both a path and a readable delay the system stays idle and never ends the run, not
    // even at the time limit.
    if (!s.path || !s.delay) return;
    const float now = now_of(time);
    if (s.taken) {
        // The second of waiting leaves the capture time to arrive and its observer time to write
        // the file before the app closes.
        if (s.planned && now >= *s.planned + 1.0f) exit.write({0});
        return;
    }
    const bool fresh = !added.empty();
    // Arrows that appear while a plan is waiting do not move it; the first one sets the time.
    if (!s.planned && fresh) {
        s.planned = now + *s.delay;
        engine::log::info("dev: arrow in the air, screenshot at +{:.2f} s", *s.delay);
    }
    if (s.planned && now >= *s.planned) {
        // Whichever arrow is alive at the planned time will do, not necessarily the one that set
        // the plan.
        if (!arrows.empty()) {
            take(commands, offscreen, *s.path);
            s.taken = true;
            engine::log::info("dev: arrow shot taken");
            if (now >= *s.planned + 1.0f) exit.write({0});
            return;
        }
        // Clearing the plan rearms the system, so the next arrow added gets a full delay of its
        // own.
        s.planned.reset();
        engine::log::info("dev: that arrow ended at once, waiting for the next");
    }
    if (now > GIVE_UP) {
        engine::log::info("dev: no arrow in the air for the shot, quitting");
        exit.write({0});
    }
}

// Each newly seen flight queues one picture per delay; later frames take those that are due.
// Delays "0.1,0.3" with two flights make four files, numbered 1-1, 1-2, 2-1 and 2-2.
void flight_shots(Commands commands, std::optional<Res<engine::time::Time<>>> time,
                  std::optional<Res<Offscreen>> offscreen, Query<Entity, Added<effects::Flight>> added,
                  MessageWriter<engine::app::AppExit> exit, Local<FlightShots> state) {
    FlightShots& s = *state;
    if (!s.read) {
        s.read = true;
        s.path = var("VORN_SHOT");
        if (auto v = var("VORN_SHOT_FLIGHT")) {
            std::string bad;
            // The loop tests for the end only after handling a piece, so the text after the last
            // comma, or a list without commas, is read too.
            for (std::string_view rest = *v;;) {
                const std::size_t cut = rest.find(',');
                const std::string_view piece = text::trim(rest.substr(0, cut));
                if (auto f = seconds(piece)) s.delays.push_back(*f);
                else bad += fmt::format("{}\"{}\"", bad.empty() ? "" : ", ", piece);
                if (cut == std::string_view::npos) break;
                rest.remove_prefix(cut + 1);
            }
            if (!bad.empty()) engine::log::warn("VORN_SHOT_FLIGHT: {} is no number of seconds, left out", bad);
        } else {
            // The empty path is the off switch checked below; it is this system's own copy, so
            // arrow_shot keeps its path.
            s.path.reset();  // no flight run
        }
        // An unreadable count leaves the default in place, and the warning names that default.
        if (auto n = var("VORN_SHOTS"); n && s.path) {
            if (auto c = whole(text::trim(*n), 0xFFFFFFFF)) s.flights = std::uint32_t(*c);
            else engine::log::warn("VORN_SHOTS: \"{}\" is no whole number; {} flights are taken", *n, s.flights);
        }
    }
    if (!s.path) return;
    const float now = now_of(time);
    for (auto e : added) {
        (void)e;
        // Flights beyond the wanted number are ignored, including extra ones born in the same
        // frame.
        if (s.counted >= s.flights) break;
        ++s.counted;
        engine::log::info("dev: flight {} born, screenshots at +{} s", s.counted, s.delays);
        for (std::size_t k = 0; k < s.delays.size(); ++k) {
            // Due times count from the frame in which the flight was first seen, so all pictures
            // of one flight share the same start.
            const float due = now + s.delays[k];
            s.pending.emplace_back(due, flight_file(*s.path, s.counted, std::uint32_t(k + 1)));
            // The delays may come in any order, as in "0.5,0.1", so the latest due time is a
            // maximum and not simply the last one queued.
            if (!s.latest || due > *s.latest) s.latest = due;
        }
    }
    // Taking the picture and dropping its entry happen in one step, so no entry is photographed
    // twice. Several entries due in one frame are all taken in it.
    std::erase_if(s.pending, [&](const std::pair<float, std::string>& p) {
        if (now < p.first) return false;
        take(commands, offscreen, p.second);
        engine::log::info("dev: flight shot {}", p.second);
        return true;
    });
    // The normal end needs every wanted flight counted, nothing pending and one second past the
    // last due time for the files to be written. Without a usable delay `latest` stays empty, and
    // only the time limit ends the run.
    if ((s.counted >= s.flights && s.pending.empty() && s.latest && now >= *s.latest + 1.0f) || now > GIVE_UP)
        exit.write({0});
}

}  // namespace dev
