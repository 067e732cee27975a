// Timed screenshots that end the run: VORN_SHOT names the file, VORN_SHOT_AT, VORN_SHOTS and
// VORN_SHOT_GAP time them. The run ends with code 0 once every picture is on disk, and with
// code 1 as soon as one cannot be written, so scripts never take a failure for success.
#include <filesystem>

#include "dev/offscreen.hpp"
#include "dev/script.hpp"
#include "dev/systems.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "engine/render/components.hpp"
#include "engine/render/screenshot.hpp"

namespace dev {

using namespace engine::ecs;

namespace {

// How long the last picture may take to reach the disk before the run gives up on it.
constexpr double WRITE_GRACE = 10.0;

void read_settings(Shots& s) {
    s.read = true;
    if (var("VORN_SHOT_ARROW") || var("VORN_SHOT_FLIGHT")) return;  // those runs take their own pictures
    s.path = var("VORN_SHOT");
    if (auto v = var("VORN_SHOT_AT")) s.start = decimal(*v).value_or(4.0);
    if (auto v = var("VORN_SHOTS")) {
        const double n = decimal(*v).value_or(1.0);
        s.count = n <= 0 ? 0 : std::uint32_t(std::min(n, 1e6));
    }
    if (auto v = var("VORN_SHOT_GAP")) s.gap = decimal(*v).value_or(0.2);
}

}  // namespace

std::string shot_file(const std::string& path, std::uint32_t n, std::uint32_t count) {
    if (count <= 1) return path;
    const std::filesystem::path p(path);
    const std::string stem = text::lossy(p.stem().string());
    return (p.parent_path() / fmt::format("{}-{}.png", stem, n)).string();
}

void screenshot_and_quit(Commands commands, std::optional<Res<engine::time::Time<>>> time,
                         std::optional<Res<Offscreen>> offscreen, MessageWriter<engine::app::AppExit> exit,
                         Local<Shots> shots) {
    if (!shots->read) read_settings(*shots);
    if (!shots->path) return;
    ShotLog& log = *shots->log;
    const double t = time ? (*time)->elapsed_secs_f64() : 0.0;
    if (log.asked < shots->count && t >= shots->start + shots->gap * log.asked) {
        const std::string file = shot_file(*shots->path, log.asked + 1, shots->count);
        ++log.asked;
        auto shot = offscreen ? engine::render::Screenshot::of_image((*offscreen)->image)
                              : engine::render::Screenshot::primary_window();
        commands.spawn(shot).observe([file, record = shots->log, linear = offscreen.has_value()](
                                         Trigger<engine::render::ScreenshotCaptured> got) {
            auto im = got->image;
            if (linear) encode_shown(im.rgba);  // the offscreen image holds linear values
            if (auto saved = engine::render::save_image(file, im.width, im.height, im.rgba); saved) {
                engine::log::info("dev: screenshot written to {}", file);
                ++record->written;
            } else {
                engine::log::error("dev: screenshot {} could not be written: {}", file, saved.error());
                record->failed = true;
            }
        });
    }
    if (log.failed) {
        exit.write({1});
        return;
    }
    // No picture asked for: the run still ends a second after the first was due.
    const double last = shots->count == 0 ? shots->start + 1.0 : shots->start + shots->gap * shots->count;
    if (log.written >= shots->count && t >= last) {
        exit.write({0});
    } else if (t >= last + WRITE_GRACE) {
        engine::log::error("dev: {} of {} screenshots written after {:.0f} s; ending the run", log.written, shots->count,
                           WRITE_GRACE);
        exit.write({1});
    }
}

}  // namespace dev
