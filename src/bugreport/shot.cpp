// The report's screenshot: the window steps aside, a few frames (or a counted-down banner)
// later the engine captures the screen while the snapshot is taken, and the picture comes back
// as a JPEG small enough to post beside the full-size picture for the report folder.
#include "bugreport/window.hpp"

#include "engine/log/log.hpp"
#include "engine/render/components.hpp"
#include "engine/render/screenshot.hpp"
#include "i18n/i18n.hpp"
#include "ui/panes.hpp"
#include "vocab/dev/offscreen.hpp"

#include <fmt/core.h>

#include <cmath>

namespace bugreport {

using namespace engine::ecs;
using engine::render::Color;

namespace {

constexpr std::string_view ID = "bugreport";
constexpr std::string_view BANNER = "bugreport_count";

// Without a clock the step is 0, so the countdown and the wait for a picture stand still.
float frame_secs(const std::optional<Res<RealTime>>& time) { return time ? (*time)->delta_secs() : 0.0f; }

std::string point_text(std::optional<glm::vec2> p) {
    return p ? fmt::format("Some(({:.1f}, {:.1f}))", p->x, p->y) : "None";
}

// The window back where it stood, the keyboard in its box.
void bring_back(ui::Panes& panes, ui::Fields& fields, const Pos& pos) {
    // Both endings of a shot, picture or time-out, come through here. A window never moved opens
    // at window_at's default corner.
    panes.open(ID, window_at(pos.at), {WIDTH, HEIGHT});
    fields.focus = ui::FieldKey{ID, "text"};
}

std::optional<glm::vec2> pane_at(const ui::Panes& panes) {
    if (auto r = panes.rect(ID)) return r->min();
    return std::nullopt;
}

}  // namespace

// [SECTION] Pure parts

std::pair<std::uint32_t, std::uint32_t> attempt_size(std::uint32_t width, std::uint32_t height, std::uint32_t limit) {
    // 1920x1080 with limit 960 gives 960 x 540; 800x600 stays as it is. The product is taken in 64
    // bits so that a large picture cannot overflow it.
    const std::uint32_t w = std::max<std::uint32_t>(1, std::min(width, limit));
    const std::uint64_t h = std::uint64_t(w) * height / std::max<std::uint32_t>(1, width);
    // A very flat picture would round down to height 0, hence the lower bound; 65535 is the
    // largest side a JPEG can state.
    return {w, static_cast<std::uint32_t>(std::clamp<std::uint64_t>(h, 1, 65535))};
}

std::optional<std::vector<std::uint8_t>> to_rgb(std::uint32_t width, std::uint32_t height,
                                                const std::vector<std::uint8_t>& rgba) {
    // The buffer must hold exactly four bytes a pixel, which also keeps the loop below within both
    // arrays.
    if (width == 0 || height == 0 || std::uint64_t(width) * height * 4 != rgba.size()) return std::nullopt;
    std::vector<std::uint8_t> rgb(std::size_t(width) * height * 3);
    for (std::size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3) {
        rgb[j] = rgba[i];
        rgb[j + 1] = rgba[i + 1];
        rgb[j + 2] = rgba[i + 2];
    }
    return rgb;
}

Jpeg encode_ladder(std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& rgb) {
    Jpeg kept;
    for (const Attempt& a : ATTEMPTS) {
        const auto [w, h] = attempt_size(width, height, a.width);
        // Each attempt scales the full-size picture again, so losses do not add up from rung to
        // rung.
        auto scaled = engine::render::resize_rgb(width, height, rgb, w, h);
        if (!scaled) continue;
        auto jpeg = engine::render::encode_jpeg_rgb(w, h, *scaled, a.quality);
        if (!jpeg) continue;
        kept = {std::move(*jpeg), w};
        // If 960 px at quality 75 gives 400,000 bytes and quality 60 gives 290,000, the second is
        // returned. When none fits, the last success stays in `kept`, over the limit; when none
        // succeeds, it is empty.
        if (kept.bytes.size() <= JPEG_MOST) break;
    }
    return kept;
}

// [SECTION] Shot steps

void shot_captured(engine::render::Image image, bool linear) {
    // Converted before the lock is taken, so collect never waits for more than the move.
    if (linear) dev::encode_shown(image.rgba);  // the offscreen image holds linear values
    std::lock_guard g(SHOT.lock);
    SHOT.image = std::move(image);
}

// Moves the shot on by at most one step a call: Countdown, Frames, then Waiting, which collect
// ends. F12 with the window up enters at Frames.
void tick(MessageReader<engine::input::KeyboardInput> presses, std::optional<Res<Keys>> keys,
          std::optional<Res<RealTime>> time, ResMut<Report> report, ResMut<ui::Panes> panes,
          std::optional<Res<dev::Offscreen>> offscreen, Commands commands) {
    // A press may show in the key state, in the messages or in both; either way it counts once a
    // call.
    bool f12 = keys && (*keys)->just_pressed(engine::input::KeyCode::F12);
    for (const auto& k : presses.read())
        if (k.state == engine::input::ButtonState::Pressed && !k.repeat && k.logical_key.is(engine::input::NamedKey::F12))
            f12 = true;
    // Read-only first: the report changes only when a step runs.
    const Report& now = report.read();
    // F12 is ignored while a shot is under way, so a running step is never restarted.
    if (f12 && now.open && now.idle() && panes.read().is_open(ID)) {
        engine::log::info("bugreport: F12 with the window up");
        step_aside(*report, *panes, Frames{2});
        return;
    }
    if (const auto* c = std::get_if<Countdown>(&now.step)) {
        // Worked out before the assignment, because `c` points into the variant that is about to
        // be replaced.
        const float left = c->left - frame_secs(time);
        report->step = left > 0 ? Step{Countdown{left}} : Step{Frames{2}};
    } else if (const auto* f = std::get_if<Frames>(&now.step)) {
        // Frames{2} lets two calls pass, going to 1 and 0, and the third asks for the capture.
        if (f->left > 0) {
            report->step = Frames{std::uint8_t(f->left - 1)};
            return;
        }
        const bool linear = offscreen.has_value();
        auto shot = offscreen ? engine::render::Screenshot::of_image((*offscreen)->image)
                              : engine::render::Screenshot::primary_window();
        // The observer runs after this call has returned, so `linear` is captured by value.
        commands.spawn(shot).observe([linear](Trigger<engine::render::ScreenshotCaptured> got) {
            shot_captured(got->image, linear);
        });
        // Set together with the capture request so that the snapshot and the picture show the same
        // moment; collect needs both.
        report->snapshot_now = true;
        report->step = Waiting{0};
        engine::log::info("bugreport: shot asked for");
    }
}

void collect(std::optional<Res<RealTime>> time, ResMut<Report> report, ResMut<ui::Panes> panes, ResMut<ui::Fields> fields,
             Res<Pos> pos) {
    std::optional<engine::render::Image> picture;
    {
        std::lock_guard g(SHOT.lock);
        // Emptied before the step is looked at: a picture that comes after the time-out or after
        // closing is dropped instead of passing for the next shot's.
        picture.swap(SHOT.image);
    }
    const auto* waiting = std::get_if<Waiting>(&report.read().step);
    if (!waiting || !report.read().open) return;
    if (!picture) {
        const float w = waiting->waited + frame_secs(time);
        if (w > SHOT_WAIT) {
            engine::log::warn("bugreport: no picture after {} s", SHOT_WAIT);
            // Giving up clears the pending snapshot and the send request, but leaves an earlier
            // `taken` as it was.
            report->step = Idle{};
            report->send_asked = false;
            report->pending.reset();
            bring_back(*panes, *fields, *pos);
            return;
        }
        report->step = Waiting{w};
        return;
    }
    if (!report.read().pending) return;
    Snapshot snap = std::move(*report->pending);
    report->pending.reset();
    // `waiting` points into the old step and must not be used from here on.
    report->step = Idle{};
    auto rgb = to_rgb(picture->width, picture->height, picture->rgba);
    if (!rgb) {
        engine::log::warn("bugreport: the shot could not be read: {} bytes for {}x{}", picture->rgba.size(),
                          picture->width, picture->height);
        // The send is called off, and the summary and `taken` of an earlier shot stay.
        report->send_asked = false;
    } else {
        Jpeg jpeg = encode_ladder(picture->width, picture->height, *rgb);
        engine::log::info("bugreport: shot taken, {}x{}, {} KB as a {} px JPEG", picture->width, picture->height,
                          jpeg.bytes.size() / 1024, jpeg.width);
        report->summary = snap.summary;
        // The JPEG is made from `rgb` above, so only now may the full-size pixels be moved out.
        report->taken = Taken{std::move(snap.hero), std::move(snap.sections), std::move(jpeg.bytes), std::move(*rgb),
                              picture->width, picture->height, snap.at};
    }
    bring_back(*panes, *fields, *pos);
    engine::log::info("bugreport: window back at {}", point_text(pane_at(*panes)));
}

// [SECTION] Countdown banner

void banner(ui::Canvas canvas, Res<Report> report, Local<std::optional<int>> shown) {
    if (const auto* c = std::get_if<Countdown>(&report->step)) {
        // Rounded up, so 2.3 seconds left shows 3 and the banner never counts down to 0.
        const int n = int(std::ceil(c->left));
        // Painted only when the number changes; an empty `shown` equals no number, so the first
        // call of a countdown paints.
        if (*shown == n) return;
        *shown = n;
        ui::Paint p = canvas.paint(BANNER);
        p.quad({190, 6, 260, 30}, Color::linear(0, 0, 0, 0.75f), 20);
        p.bold(i18n::fill(i18n::tr("bugreport.screenshot_in_n_s"), {{"n", std::to_string(n)}}), {190, 9, 260}, ui::WHITE,
               ui::CENTRE, 21);
        p.text(i18n::tr("bugreport.show_what_you_want_to"), {190, 22, 260}, Color::srgb(0.8f, 0.8f, 0.8f, 1.0f), ui::CENTRE,
               21);
    } else if (shown->has_value()) {
        // Forgetting the number makes the next countdown paint even if it starts with the same
        // one. The banner is then painted once with nothing in it, which takes it off the screen.
        shown->reset();
        (void)canvas.paint(BANNER);
    }
}

}  // namespace bugreport
