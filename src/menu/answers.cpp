// Two duties that act on the options record from outside the options window: the switches
// of the key configuration the server keeps for the character (menu::key_config), taken on a
// fresh install, and the first-start question about downloading sounds (menu::first_ask).
#include "engine/base/env.hpp"
#include "engine/log/log.hpp"
#include "i18n/i18n.hpp"
#include "menu/systems.hpp"
#include "vorn/files.hpp"

namespace menu {

using namespace engine::ecs;

namespace {

constexpr std::string_view ASKER = "download";

// Nobody to answer: a scripted run, or no display to show the question on.
bool unattended() {
    const std::string video = env::text("SDL_VIDEODRIVER").value_or("");
    return env::present("VORN_USER") || env::present("VORN_OFFSCREEN") || video == "offscreen" || video == "dummy";
}

}  // namespace

void key_config(MessageReader<online::NetEvent> events, ResMut<Menu> menu) {
    for (const online::NetEvent& e : events.read())
        if (auto* raw = std::get_if<net::Event::Raw>(&e.event))
            if (key_config_frame(menu.bypass_change_detection(), raw->frame)) {
                engine::log::debug("menu: key config auto {} beep {}", menu.read().auto_attack, menu.read().whisper_sound);
                menu.set_changed();
            }
}

void sound_answer(Menu& m, bool with_sound) {
    m.effects = m.music = m.area = with_sound ? 50 : 0;
    // A failed write is logged by the writer; the volumes stand all the same.
    (void)vorn::write_user_file("download.txt", with_sound ? "sound\n" : "none\n");
    engine::log::info("menu: music and sounds {} (asked on the first entry)", with_sound ? "on" : "off, not downloaded");
}

bool asks_sound(bool forced, bool had_file, bool answered_before, bool scripted) {
    return forced || (!had_file && !answered_before && !scripted);
}

void first_ask(ResMut<Menu> menu, std::optional<ResMut<ui::Asks>> asks, MessageReader<ui::Answer> answers,
               Local<std::optional<bool>> asked) {
    for (const ui::Answer& a : answers.read())
        if (a.id == ASKER) sound_answer(*menu, a.yes);
    // Read once. A player's first start is asked, so that the sound is not off with nobody asked;
    // a scripted or headless run is not, unless VORN_ASK_AUDIO says so.
    if (!*asked)
        *asked = !asks_sound(env::present("VORN_ASK_AUDIO"), menu.read().had_file,
                             vorn::exists(vorn::user_dir() / "download.txt"), unattended());
    if (**asked || !asks) return;
    *asked = true;
    (*asks)->choose(ASKER, std::string(i18n::tr("menu.the_other_maps_download_while")),
                    std::string(i18n::tr("menu.with_sound")), std::string(i18n::tr("menu.without")));
}

}  // namespace menu
