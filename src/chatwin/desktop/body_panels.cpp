// The two overlays of the desktop chat body: the chat settings panel (channels also shown in
// the bottom-left chat, and the opacity) and the speaker menu (whisper, add friend, mute or
// unmute, party invite).
#include <algorithm>

#include <fmt/format.h>

#include "chatwin/desktop/body.hpp"
#include "chatwin/draw.hpp"
#include "gm/fit.hpp"
#include "i18n/i18n.hpp"
#include "ui/legacy.hpp"
#include "vocab/chatwin/rules.hpp"

namespace chatwin {

namespace {

constexpr float TEXT_DROP = 2.18f;

std::string channel_label(Chan c) {
    // Only the whisper channel's name goes through translation here; the others come straight from
    // the colour table.
    return c == Chan::Whisper ? std::string(i18n::tr("chatwin.whispers")) : std::string(CHAN_COLOURS[c].label);
}

// One check row of the settings panel: box, tick while the channel shows, dot, label, hits.
void check_row(ui::Paint& p, float x, float t, Chan c, bool shows) {
    const float b = t + 6.5f - 4.5f;
    const Color edge = rgb(BOX_EDGE);
    // The side lines are 7 px high and start one pixel down, so the four lines meet at the corners
    // without overlapping. The 9 px box leaves 2 px above and below in the 13 px row.
    for (ui::Box line : {ui::Box{x + 10, b, 9, 1}, {x + 10, b + 8, 9, 1}, {x + 10, b + 1, 1, 7}, {x + 18, b + 1, 1, 7}})
        p.quad(line, edge, 16);
    p.quad({x + 11, b + 1, 7, 7}, engine::render::BLACK, 16);
    if (shows) p.stretch("win_check.OZT", {x + 12, b + 2, 5, 5}, 17);
    hit(p, {x + 9, b - 1, 11, 11}, Act::BottomChat{c}, 13);
    round(p, p.quad({x + 24, t + 6.5f - 3, 6, 6}, chan_colour(c), 16));
    label(p, channel_label(c), {x + 32, t + TEXT_DROP, 116}, rgb(PARCHMENT), ui::LEFT, 16);
    // This hit spans the whole row and includes the box's own hit. Both carry the same act, so it
    // does not matter which one takes the press.
    hit(p, {x + 8, t, 140, 13}, Act::BottomChat{c}, 13);
}

}  // namespace

void settings_panel(ui::Paint& p, ui::Box window, std::span<const Chan> hidden, float opacity) {
    const float x = window.x + window.w - 160, y = window.y + 20;
    ui::legacy::frame_see(p, {x, y, 156, 193}, i18n::tr("chatwin.chat_settings"), 13, false, 1);
    hit(p, {x + 140, y + 8, 9, 9}, Act::Settings{}, 13);
    p.quad({x + 5, y + 21, 146, 167}, engine::render::BLACK, 14);
    label(p, i18n::tr("chatwin.also_show_in_the_bottom"), {x + 8, y + 22 + TEXT_DROP, 140}, rgb(PARCHMENT), ui::LEFT,
          16);
    for (std::size_t k = 0; k < SETTINGS_ORDER.size(); ++k) {
        const Chan c = SETTINGS_ORDER[k];
        // `hidden` lists the exceptions: with an empty list every channel is ticked.
        const bool shows = std::find(hidden.begin(), hidden.end(), c) == hidden.end();
        // The ten rows start at y + 37 and end at y + 167, just above the opacity row at y + 171.
        // An eleventh channel would run into it, so the panel's heights would have to grow too.
        check_row(p, x, y + 37 + 13 * static_cast<float>(k), c, shows);
    }
    label(p, i18n::tr("chatwin.opacity"), {x + 10, y + 171 + TEXT_DROP, 60}, rgb(PARCHMENT), ui::LEFT, 16);
    const ui::Box button{x + 98, y + 171, 48, 13};
    ui::legacy::button(p, fmt::format("{:.0f} %", opacity * 100), button, 13);
    hit(p, button, Act::Opacity{}, 13);
}

std::array<float, 2> menu_corner(ui::Box window, std::array<float, 2> at) {
    const float mx = std::min(at[0], window.x + window.w - 84);
    // `at` is the bottom of the pressed row. In a window at 0 and 300 high, the limit is 279: a
    // menu opened at 230 would end at 297, so it moves to 150 and ends at 217, the top of that 13
    // px row. The 80 is thus the menu's 67 plus the row's 13, which leaves the name visible.
    const float my = at[1] + 67 > window.y + window.h - 21 ? at[1] - 80 : at[1];
    return {mx, my};
}

void speaker_menu(ui::Paint& p, ui::Box window, std::string_view name, std::array<float, 2> at,
                  std::span<const std::string> mutes) {
    const auto [mx, my] = menu_corner(window, at);
    p.quad({mx - 1, my - 1, 80, 69}, rgb(BROWN_EDGE), 13);
    p.quad({mx, my, 78, 67}, engine::render::BLACK, 14);
    p.quad({mx, my, 78, 13}, rgb(DARK_PANEL), 15);
    label(p, gm::fit(name, 70), {mx + 4, my + TEXT_DROP, 70}, rgb(GOLD), ui::LEFT, 16);
    // The act carries an item's index and not its meaning, so this order must agree with the code
    // that carries out MenuItem.
    const std::string items[] = {
        std::string(i18n::tr("chatwin.whisper")),
        std::string(i18n::tr("chatwin.add_friend")),
        std::string(i18n::tr(muted(mutes, name) ? "chatwin.unmute" : "chatwin.mute")),
        std::string(i18n::tr("chatwin.party_invite")),
    };
    for (std::size_t k = 0; k < 4; ++k) {
        const float line = my + 14 + 13 * static_cast<float>(k);
        label(p, items[k], {mx + 6, line + TEXT_DROP, 68}, rgb(PARCHMENT), ui::LEFT, 16);
        // The act takes a copy of the full name; the shortened one in the title is for display
        // only.
        hit(p, {mx, line, 78, 13}, Act::MenuItem{k, std::string(name)}, 13);
    }
}

}  // namespace chatwin
