// hud::lost: a dropped game-server line while playing shows the disconnect box, whose button
// goes back to the server list (at once after a restart notice); hud::print_screen: the
// print-screen key saves a numbered picture of the window into the user folder's
// "screenshots" and says so in the chat.
#include <filesystem>

#include <fmt/format.h>

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "engine/render/components.hpp"
#include "engine/render/screenshot.hpp"
#include "hud/extras.hpp"
#include "i18n/i18n.hpp"
#include "net/event.hpp"
#include "vorn/files.hpp"

namespace hud {

using namespace engine::ecs;
namespace fs = std::filesystem;
namespace log = engine::log;

namespace {

constexpr std::string_view ASKER = "lost";
// In seconds, added to the Unix time of the restart notice: ten minutes.
constexpr std::uint64_t RESTART_GRACE = 600;
// Keeps the number in a file name to four digits, 0000 to 9999.
constexpr std::uint32_t SEQUENCES = 10000;

}  // namespace

// Runs in two steps: line losses either go straight to the server list or raise the box, then
// answers to that box are handled. ASKER ties the two together.
void lost(MessageReader<online::NetEvent> events, MessageReader<ui::Answer> answers, std::optional<ResMut<ui::Asks>> asks,
          MessageWriter<login::ToServerList> to_servers, std::optional<Res<login::RestartBack>> restart) {
    for (const online::NetEvent& ne : events.read()) {
        const auto* st = std::get_if<net::Event::Status>(&ne.event);
        // Only status events whose text begins with "offline" count as a lost line.
        if (!st || st->text.size() < 7 || !st->text.starts_with("offline")) continue;
        const std::uint64_t back = restart ? (*restart)->at : 0;
        // Zero means no restart notice. With a notice at 1000, a loss at 1599 skips the box and
        // one at 1600 shows it.
        if (back != 0 && vorn::unix_now().secs < back + RESTART_GRACE) {
            log::info("hud: connection lost ({}) after a restart notice, to the login screen", text::debug(st->text));
            to_servers.write({});
            continue;
        }
        log::info("hud: connection lost ({}), disconnect box up", text::debug(st->text));
        // Without the Asks resource the loss is only logged.
        if (asks)
            (*asks)->notice(ASKER, std::string(i18n::tr("hud.you_are_disconnected_from_the")),
                            std::string(i18n::tr("hud.refresh")));
    }
    for (const ui::Answer& a : answers.read()) {
        // Answers to other askers' boxes arrive here too and are passed over.
        if (a.id != ASKER) continue;
        log::info("hud: reconnecting to the login screen");
        to_servers.write({});
    }
}

// March 7, 09:05 with sequence 12 gives "Screen(03_07-09_05)-0012.jpg". The year is not in the
// name, so the same minute of another year can meet existing files.
std::string shot_name(const Ymd& w, std::uint32_t sequence) {
    return fmt::format("Screen({:02}_{:02}-{:02}_{:02})-{:04}.jpg", w.month, w.day, w.hour, w.minute, sequence % SEQUENCES);
}

// Returns the name to use and the number to start from next time. Starting at 9999 with that file
// present, it wraps to 0000 and, if that is free, returns it with 1.
std::pair<std::string, std::uint32_t> next_shot(const fs::path& folder, const Ymd& when, std::uint32_t sequence) {
    std::uint32_t s = sequence % SEQUENCES;
    std::string name = shot_name(when, s);
    // Every number of this minute taken: the last tried is written over.
    for (std::uint32_t tried = 1; tried < SEQUENCES && vorn::exists(folder / name); ++tried) {
        s = (s + 1) % SEQUENCES;
        name = shot_name(when, s);
    }
    return {name, (s + 1) % SEQUENCES};
}

void print_screen(std::optional<Res<engine::input::ButtonInput<engine::input::KeyCode>>> keys,
                  std::optional<Res<dev::Offscreen>> offscreen, std::optional<ResMut<chat::ChatLog>> chat, Commands commands,
                  Local<std::uint32_t> sequence) {
    using engine::input::KeyCode;
    // F13 is accepted as well as Print Screen; just_pressed gives one picture per press, not one
    // per frame while held.
    if (!keys || !((*keys)->just_pressed(KeyCode::PrintScreen) || (*keys)->just_pressed(KeyCode::F13))) return;
    const fs::path folder = vorn::user_dir() / "screenshots";
    std::error_code ec;
    fs::create_directories(folder, ec);  // a failure shows when the picture is written
    // The next number is kept at once, because the file is written only when the capture arrives;
    // a second press before that would otherwise find the same name free.
    const auto [name, next] = next_shot(folder, local_ymd(vorn::unix_now().secs), *sequence);
    *sequence = next;
    const fs::path path = folder / name;
    auto shot = offscreen ? engine::render::Screenshot::of_image((*offscreen)->image) : engine::render::Screenshot::primary_window();
    // The path and the flag are captured by value, as the observer runs after this function's
    // locals are gone.
    commands.spawn(shot).observe([path, linear = offscreen.has_value()](Trigger<engine::render::ScreenshotCaptured> got) {
        auto im = got->image;
        // Applies only to the offscreen image, and changes the local copy of the pixels before it
        // is saved.
        if (linear) dev::encode_shown(im.rgba);
        if (auto saved = engine::render::save_image(path, im.width, im.height, im.rgba); !saved)
            log::warn("hud: screenshot {} not saved: {}", text::lossy(path.filename().string()), saved.error());
    });
    if (chat)
        (*chat)->push(i18n::fill(i18n::tr("hud.screenshot_saved_name"), {{"name", text::lossy(name)}}),
                      engine::render::Color::linear(1.0f, 0.8f, 0.4f, 1.0f));
    log::info("hud: screenshot saved {}", text::lossy(path.string()));
}

}  // namespace hud
