// The overlays' behaviour: the action of every pressed menu button (menu::buttons over
// menu::act), dragging and wheel-turning the volume sliders (menu::sliders), and the rows that
// light up under the pointer (menu::hover). The toolkit's ui::frames shows the hovered and
// pressed frames of the button pictures.
#include <algorithm>
#include <cmath>

#include "bugreport/send.hpp"
#include "engine/base/env.hpp"
#include "engine/base/num.hpp"
#include "engine/log/log.hpp"
#include "help/pages.hpp"
#include "i18n/i18n.hpp"
#include "menu/systems.hpp"
#include "update/open.hpp"
#include "vocab/hud/screen.hpp"
#include "wiki/open.hpp"

namespace menu {

using namespace engine::ecs;
using engine::render::Color;

namespace {

const char* on_off(bool on) { return on ? "on" : "off"; }

// [SECTION] Actions by kind

// The three leave buttons start the countdown; the rest of the leaving is menu::countdown's.
void start_leave(Act& a, std::uint8_t kind) {
    // The kind is the pressed button's tag as a byte. Kind, start time and count are written
    // together, so pressing another leave button while one is counting replaces the kind and
    // starts again from 5. draw_banner reads the kind and the count for its text.
    a.menu.leave = kind;
    a.menu.leave_at = a.now;
    a.menu.leave_count = 5;
}

// Sets frame rate, 3D scale and effects as one group. The remainder keeps the preset inside the
// three names, so 2 and 5 both mean the best one, which asks for 120 fps on a tablet and 60
// elsewhere.
void quality(Act& a, std::uint8_t preset) {
    Menu& m = a.menu;
    constexpr std::array<std::string_view, 3> NAMES = {"menu.saver", "menu.balanced", "menu.best"};
    switch (preset % 3) {
        case 0: m.fps = 30, m.scale = 50, m.enhanced_effects = false; break;
        case 1: m.fps = 60, m.scale = 75, m.enhanced_effects = false; break;
        default: m.fps = a.tablet ? 120 : 60, m.scale = 100, m.enhanced_effects = true; break;
    }
    engine::log::info("menu: quality {} (effects {}, {} fps, 3D {}%)", i18n::tr(NAMES[preset % 3]),
                      on_off(m.enhanced_effects), m.fps, m.scale);
}

// One button walks the whole cycle: off, 1, 2, 3, 5, 7, off. The current level is read from the
// helper's config on each press, and coming from off it starts again at 1 whatever level was
// stored before.
void mana_step(Act& a) {
    Menu& m = a.menu;
    const std::uint8_t level = a.helper ? a.helper->config.mana_at : 0;
    if (!m.drink_mana || level < 7) {
        const std::uint8_t next = m.drink_mana ? next_mana(level) : 1;
        m.drink_mana = true;
        // The comma puts both actions under the one condition. The helper is reached through a
        // pointer that bypasses change detection, so without the flag menu::buttons would not mark
        // it as changed.
        if (a.helper) helper::set_mana_at(*a.helper, a.line, next), a.helper_changed = true;
    } else {
        m.drink_mana = false;
    }
    engine::log::info("menu: auto mana potion {}", mana_value(m.drink_mana, a.helper ? a.helper->config.mana_at : 0));
}

// Level 0 only switches the drinking off; the level in the helper's config stays as it was.
void mana_level(Act& a, std::uint8_t level) {
    a.menu.drink_mana = level != 0;
    if (level != 0 && a.helper) helper::set_mana_at(*a.helper, a.line, level), a.helper_changed = true;
    engine::log::info("menu: auto mana potion {}", mana_value(a.menu.drink_mana, a.helper ? a.helper->config.mana_at : 0));
}

// If even one of the three volumes is above 0, all go to 0; only when all are 0 do they go to 50.
// Effects 0, music 30 and area 0 therefore end as three zeros. The master volume is not touched.
void download_sounds(Menu& m) {
    const bool on = !(m.effects > 0 || m.music > 0 || m.area > 0);
    m.effects = m.music = m.area = on ? 50 : 0;
    engine::log::info("menu: music and sounds {}", on ? "on" : "off, not downloaded");
}

void warp(Act& a, std::uint16_t entry) {
    // The state is optional and only a known death refuses. An empty value, which menu::buttons
    // passes unless there is exactly one hero, lets the warp through. A refusal leaves the list
    // open.
    if (a.hero_dead == true) {
        engine::log::info("menu: warp refused, dead");
        return;
    }
    if (a.line) a.line->warp(entry);
    a.menu.move_open = false;
}

void open_guide(Act& a, std::string_view page, std::string_view caption_key) {
    // wiki::open takes a chat log by reference, so when there is none an empty local one stands
    // in, and whatever is written to it is dropped on return.
    chat::ChatLog none;
    wiki::open(wiki::Thing{wiki::Thing::Guide{std::string(page)}}, i18n::tr(caption_key), a.log ? *a.log : none, a.menu.wiki_tag);
}

void delete_account(Act& a) {
    a.menu.options_open = false;
    // The page's address is a setting; none is built in.
    const std::optional<std::string> page = env::text("VORN_DELETE_ACCOUNT_PAGE");
    // The order matters: the tests stop at the first failure, so the page is dereferenced only
    // when it is set, and update::open is not called while VORN_OFFSCREEN has a value. The options
    // window is closed in either case.
    const bool opened = !env::text("VORN_OFFSCREEN") && page && update::open(*page);
    engine::log::info("menu: delete account page ({})", opened ? "opened" : "not opened");
}

// Windows opened from the bar's menu.
void bar(Act& a, Btn::Tag tag) {
    Menu& m = a.menu;
    // Help is the one entry that leaves the bar's menu open, so it can be pressed again to go on
    // to the next page.
    if (tag != Btn::BarHelp) m.bar_menu = false;
    if (tag == Btn::BarGameMenu) m.game_open = true;
    if (tag == Btn::BarMove) m.move_open = !m.move_open;
    // The game menu and the Move list live in Menu and work without panes, so they are handled
    // above this test. Below it they reach the default case and return, which keeps panes_changed
    // for entries that really touched the panes.
    if (!a.panes) return;
    switch (tag) {
        case Btn::BarHelp: help::next_page(*a.panes); break;
        case Btn::BarGuild: a.panes->toggle_side("guild"); break;
        case Btn::BarMap:
            // close reports whether there was a map to close, and only a false answer opens one,
            // so the entry works as a toggle.
            if (!a.panes->close("map")) a.panes->open("map", {0, 0}, {640, 430});
            break;
        case Btn::BarCommand:
            engine::log::info("menu: Command window from the bar's menu");
            a.panes->toggle_side("command");
            break;
        case Btn::BarParty:
            engine::log::info("menu: party window from the bar's menu");
            a.panes->toggle_side("party");
            break;
        default: return;
    }
    a.panes_changed = true;
}

// The switches that flip one option and say so.
void flip(Act& a, Btn::Tag tag) {
    Menu& m = a.menu;
    switch (tag) {
        case Btn::AutoAttack: m.auto_attack = !m.auto_attack; return;
        case Btn::WhisperSound: m.whisper_sound = !m.whisper_sound; return;
        case Btn::EnhancedEffects:
            m.enhanced_effects = !m.enhanced_effects;
            engine::log::info("menu: enhanced effects {}", m.enhanced_effects ? "on" : "off (vanilla)");
            return;
        case Btn::WheelZoom:
            m.wheel_zoom = !m.wheel_zoom;
            engine::log::info("menu: wheel zoom {}", on_off(m.wheel_zoom));
            return;
        case Btn::TapInspects:
            m.tap_inspects = !m.tap_inspects;
            engine::log::info("menu: tap inspects {}", m.tap_inspects ? "on (a tap selects, the pads act)"
                                                                      : "off (a tap clicks, a held finger reads)");
            return;
        case Btn::PlayerNames:
            m.show_player_names = !m.show_player_names;
            engine::log::info("menu: player names {}", m.show_player_names ? "always over their heads" : "on hover only");
            return;
        case Btn::KeepAwake:
            m.awake = !m.awake;
            engine::log::info("menu: keep computer awake {}", on_off(m.awake));
            return;
        case Btn::UsageStats:
            m.stats = !m.stats;
            // The choice is kept twice, in the menu and in bugreport::SEND. Code that changes one
            // must write the other too, or the switch shown and the value held there disagree.
            bugreport::SEND.store(m.stats);
            engine::log::info("menu: send anonymous usage stats {}", on_off(m.stats));
            return;
        default: return;
    }
}

// The display and layout choices.
void choose(Act& a, Btn b) {
    Menu& m = a.menu;
    // Only the low byte of the value is used by these choices. Warp entries need sixteen bits and
    // are therefore handled in act before it comes here.
    const std::uint8_t v = std::uint8_t(b.value);
    switch (b.tag) {
        case Btn::Quality: quality(a, v); return;
        case Btn::FrameRate: m.fps = v; engine::log::info("menu: frame rate {}", m.fps); return;
        case Btn::Resolution: m.scale = v; engine::log::info("menu: 3D resolution {}%", m.scale); return;
        case Btn::FrameRateStep:
            m.fps = next_fps(m.fps, handheld());
            engine::log::info("menu: frame rate {}", m.fps);
            return;
        case Btn::ResolutionStep:
            m.scale = next_scale(m.scale);
            engine::log::info("menu: 3D resolution {}%", m.scale);
            return;
        case Btn::SplitChat:
            // Split and upright chat exclude each other, so each of the two cases clears the
            // other's flag. A value of 0 in either case leaves both off, which is the panel.
            m.split_chat = v != 0, m.upright_chat = false;
            engine::log::info("menu: Global chat {}", v ? "split screen" : "panel");
            return;
        case Btn::UprightChat:
            m.split_chat = false, m.upright_chat = v != 0;
            engine::log::info("menu: Global chat {}", v ? "upright" : "panel");
            return;
        case Btn::WindowLayout:
            m.big_windows = v != 0;
            engine::log::info("menu: window layout {}", v ? "optimized for small screens" : "original");
            return;
        case Btn::PadLayout:
            // Clamped before the cast, so a value above 2 becomes choice 2 and not an enumerator
            // that does not exist.
            m.pad = pad_layout::Pad(pad_layout::Pad::Choice(std::min<std::uint8_t>(v, 2)));
            engine::log::info("menu: iPad layout {}", m.pad.name());
            return;
        default: return;
    }
}

}  // namespace

// [SECTION] Steps

std::uint8_t next_fps(std::uint8_t fps, bool handheld) {
    // The cycle is 30, 60, 120, 30 on a computer and 30, 60, 30 on a handheld. A value outside the
    // cycle falls to 30.
    if (fps == 30) return 60;
    if (fps == 60) return handheld ? 30 : 120;
    return 30;
}

std::uint8_t next_scale(std::uint8_t scale) {
    // The cycle is 100, 50, 75, 100. A value outside it returns to 100.
    if (scale == 100) return 50;
    if (scale == 50) return 75;
    return 100;
}

std::uint8_t next_mana(std::uint8_t level) {
    // Gives 1, 2, 3, 5, 7 in turn and stays at 7; the step from 7 to off is made by mana_step,
    // which does not call this at 7 or above.
    if (level < 3) return std::uint8_t(level + 1);
    if (level < 5) return 5;
    return 7;
}

// [SECTION] Buttons

void act(Btn b, Act& a) {
    // Actions with a case of their own are dealt with first. What is left is sent on by the tag's
    // group, so the tests after the switch only see tags that were not matched in it.
    Menu& m = a.menu;
    switch (b.tag) {
        case Btn::ExitGame: case Btn::SelectServer: case Btn::SwitchCharacter: start_leave(a, std::uint8_t(b.tag)); return;
        case Btn::Options: m.game_open = false, m.options_open = true; return;
        case Btn::CloseMenu: m.game_open = false; return;
        case Btn::CloseOptions: m.options_open = false; return;
        case Btn::Tab: m.tab = std::uint8_t(b.value); return;
        case Btn::WikiPrivacy:
            m.options_open = false;
            engine::log::info("menu: wiki privacy settings");
            open_guide(a, "privacy.html", "menu.wiki_privacy");
            return;
        case Btn::DeleteAccount: delete_account(a); return;
        case Btn::ManaStep: mana_step(a); return;
        case Btn::ManaLevel: mana_level(a, std::uint8_t(b.value)); return;
        case Btn::Shortcuts:
            m.game_open = false;
            open_guide(a, "guide-commands-and-keys.html", "menu.commands_and_shortcuts");
            return;
        case Btn::DownloadSounds: download_sounds(m); return;
        case Btn::CloseMove: m.move_open = false; return;
        case Btn::Warp: warp(a, b.value); return;
        case Btn::ReportProblem: m.game_open = false, m.report = true; return;
        case Btn::News: m.game_open = false, m.news = true; return;
        default: break;
    }
    // Must come before the calls below: a pressed slider gets its value from the pointer's
    // position, which is not known here.
    if (b.slider()) return;  // menu::sliders
    // This test and the next rely on the order of Btn::Tag. A new bar entry or switch has to be
    // declared between the two ends of its range; otherwise it falls through to choose, which
    // ignores tags it does not know.
    if (b.tag >= Btn::BarGameMenu && b.tag <= Btn::BarParty) return bar(a, b.tag);
    if (b.tag >= Btn::AutoAttack && b.tag <= Btn::UsageStats) return flip(a, b.tag);
    choose(a, b);
}

void buttons(Pressed pressed, ResMut<Menu> menu, Res<Time> time, Heroes heroes, PrimaryWindow window,
             Res<hud::Display> display, Reach reach) {
    std::optional<bool> dead;
    std::size_t hero_count = 0;
    for (const player::Player& p : heroes) dead = p.dead, ++hero_count;
    // With no hero, or with more than one, it is unclear whose state counts, so it is left
    // unknown.
    if (hero_count != 1) dead.reset();
    net::Net* line = reach.server && (*reach.server)->line ? (*reach.server)->line.get() : nullptr;
    for (auto [state, b] : pressed) {
        if (state != engine::ui::Interaction::Pressed) continue;
        // Built anew for each press, so the changed flags of one press do not carry over to the
        // next. The resources are handed over with change detection bypassed, and the lines after
        // act mark just those that need it.
        Act a{menu.bypass_change_detection(), time->elapsed_secs(),
              reach.panes ? &reach.panes->bypass_change_detection() : nullptr, line,
              reach.log ? &reach.log->bypass_change_detection() : nullptr,
              reach.helper ? &reach.helper->bypass_change_detection() : nullptr, dead, hud::tablet(*window, *display)};
        act(b, a);
        menu.set_changed();  // also when the value written equals the old one
        // Dereferencing is valid because the flag is only set where a.helper was not null; the
        // same goes for the panes below.
        if (a.helper_changed) reach.helper->set_changed();
        if (a.panes_changed) reach.panes->set_changed();
        // These two buttons go through open_guide, which hands the chat log to wiki::open, so the
        // log is marked for them.
        if (reach.log && (b.tag == Btn::WikiPrivacy || b.tag == Btn::Shortcuts)) reach.log->set_changed();
    }
}

// [SECTION] Sliders

float slider_top(Btn::Tag tag) {
    // The tops lie 34 apart. The options window draws its bars at these heights and menu::sliders
    // tests the pointer against them, so a change here moves picture and hit area together.
    switch (tag) {
        case Btn::MasterVolume: return 113;
        case Btn::MusicVolume: return 147;
        case Btn::EffectsVolume: return 181;
        default: return 215;
    }
}

Bar slider_bar(std::optional<Placement> placed, bool fine, bool shift) {
    // On a computer the bar has 100 steps of 1, and the wheel moves it by 5, or by 1 with Shift.
    // The place and width must match the volume picture drawn in the options window at x 258, 124
    // wide.
    if (!placed || fine) return Bar{258, 124, 100, 1, shift ? 1 : 5, false};
    const Placement& p = *placed;
    // Counted back from the right end of the placement. With x 0, v 400, k 1, fs 1 and sw 100 the
    // bar starts at 400 - 27 - 3 - 100 - 6 = 264. It then has 10 steps of 10.
    const float x0 = p.x + p.v - (std::round(21 * p.k) + 6) - std::round(3 * p.fs) - p.sw - 6;
    return Bar{x0, p.sw, 10, 10, 10, true};
}

std::uint8_t slider_value(const Bar& bar, float px) {
    // Rounds to the nearest step, and the clamp below holds a pointer beyond either end at the
    // first or last one. On a computer x 320 gives 62 / 1.24 = 50. On a phone bar from 264, 100
    // wide, x 300 gives 3.6, so step 4 and value 40.
    const float v = std::round((px - bar.x0) / (bar.w / float(bar.steps)));
    return num::saturate<std::uint8_t>(std::clamp(v, 0.0f, float(bar.steps)) * float(bar.times));
}

// Returns true only if something was changed, which lets menu::sliders leave the menu unmarked
// while a held pointer rests on one value.
bool set_slider(Menu& m, Btn::Tag tag, std::uint8_t value) {
    // Used for the log lines only. Both volumes are squared: value 50 with master 100 and factor
    // 0.6 gives 0.25 * 0.6 = 0.15.
    auto gain = [&](float j) {
        const float v = float(value) / 100, master = float(m.master) / 100;
        return v * v * j * master * master;
    };
    switch (tag) {
        case Btn::SoundVolume:
            // One slider drives two volumes, so both must already match before the call counts as
            // no change.
            if (m.effects == value && m.area == value) return false;
            m.effects = m.area = value;
            engine::log::info("audio: sound {}% (effects and area) gain {:.2f}", value, gain(0.6f));
            return true;
        case Btn::MusicVolume:
            if (m.music == value) return false;
            m.music = value;
            engine::log::info("audio: music {}% gain {:.2f}", value, gain(0.35f));
            return true;
        case Btn::MasterVolume:
            if (m.master == value) return false;
            m.master = value;
            engine::log::info("audio: master {}%", value);
            return true;
        case Btn::EffectsVolume:
            if (m.effects == value) return false;
            m.effects = value;
            engine::log::info("audio: effects {}% gain {:.2f}", value, gain(0.6f));
            return true;
        case Btn::AreaVolume:
            if (m.area == value) return false;
            m.area = value;
            engine::log::info("audio: area {}% gain {:.2f}", value, gain(0.3f));
            return true;
        default: return false;
    }
}

namespace {

std::uint8_t slider_now(const Menu& m, Btn::Tag tag) {
    switch (tag) {
        case Btn::MusicVolume: return m.music;
        case Btn::MasterVolume: return m.master;
        case Btn::AreaVolume: return m.area;
        // Also covers the joint sound slider, which shows the effects volume for both.
        default: return m.effects;
    }
}

}  // namespace

void sliders(PrimaryWindow window, Res<hud::Display> display, SliderInput in, Local<std::optional<Btn>> dragged,
             ResMut<Menu> menu, Res<Cover> cover, SliderButtons buttons) {
    float wheel = 0;
    // Only the sign of the sum is used later, so several notches within one frame move a slider by
    // a single step.
    for (const engine::input::MouseWheel& w : in.wheels.read()) wheel += w.y;
    const bool touching = in.touches && !(*in.touches)->iter().empty();
    // Must stay above the early return below, so that letting go outside the window still ends the
    // drag.
    if (!in.mouse->pressed(engine::input::MouseButton::Left) && !touching) dragged->reset();
    const std::optional<glm::vec2> cursor = window->cursor_position();
    // A button held past the window's edge keeps the pointer reported out there; the drag
    // stands still until it comes back.
    if (!cursor || cursor->x < 0 || cursor->y < 0 || cursor->x >= window->width() || cursor->y >= window->height()) return;
    const hud::Transform s = hud::scale(*window, *display);
    const bool phone = cover->placed && !fine();
    glm::vec2 p = *cursor - glm::vec2(s.x, s.y);
    // The desktop bar is given in unscaled interface units, so the pointer is divided by the scale
    // to match. On the phone layout only the offset is taken off.
    if (!phone) p /= s.scale;
    using K = engine::input::KeyCode;
    const Bar bar = slider_bar(phone ? cover->placed : std::nullopt, !phone, in.keys->any_pressed({K::ShiftLeft, K::ShiftRight}));
    const std::uint8_t at = slider_value(bar, p.x);
    for (auto [state, b] : buttons) {
        if (!b.slider()) continue;
        const std::uint8_t now = slider_now(menu.bypass_change_detection(), b.tag);
        // Used for the wheel only. The area begins 8 to the left of the bar and, off the phone
        // layout, is 16 high from the slider's top.
        const bool over = p.x >= bar.x0 - 8 && p.x < bar.x0 + bar.w &&
                          (bar.phone || (p.y >= slider_top(b.tag) && p.y < slider_top(b.tag) + 16));
        // A press wins over a running drag, and a drag over the wheel. The remembered button keeps
        // following the pointer after it has slid off the button and the state is no longer
        // Pressed.
        std::optional<std::uint8_t> next;
        if (state == engine::ui::Interaction::Pressed) {
            *dragged = b;
            next = at;
        } else if (*dragged == b) {
            next = at;
        } else if (over && wheel != 0) {
            // Worked out as int, because a byte would wrap: 3 - 5 is -2, which the clamp turns
            // into 0.
            next = std::uint8_t(std::clamp(int(now) + bar.wheel * (wheel > 0 ? 1 : -1), 0, 100));
        }
        if (next && set_slider(menu.bypass_change_detection(), b.tag, *next)) menu.set_changed();
    }
}

// [SECTION] Hover

void hover(HoverRows rows, RowTexts texts) {
    for (auto [e, state, b, background] : rows) {
        const bool lit = state != engine::ui::Interaction::None;
        if (b.tag == Btn::Warp) {
            const Color c = lit ? Color::srgb8(204, 204, 26, 153) : colour::NONE;
            // Compared through read first and written only on a difference, so a row whose look
            // stays the same is not written each time.
            if (background.read().color != c) background->color = c;
            continue;
        }
        const Color c = lit ? Color::srgb8(255, 255, 0) : colour::WHITE;
        // A row does not hold its label; the label names its row in RowText, so the texts are
        // searched for those pointing at this entity.
        for (auto [row_text, colour] : texts)
            if (row_text.row == e && colour.read().color != c) colour->color = c;
    }
}

void refused_rows(RefusedPresses pressed, std::optional<ResMut<chat::ChatLog>> log, std::optional<ResMut<ui::Asks>> asks) {
    // These rows carry a RefusedRow in place of a Btn. The reason was worked out when the list was
    // drawn and is only shown here, in the chat and in a box, each if present.
    for (auto [state, row] : pressed) {
        if (state != engine::ui::Interaction::Pressed) continue;
        engine::log::info("menu: Move list row refused: {}", row.why);
        if (log) (*log)->push(row.why, row.orange ? chat::Colour::linear(1.0f, 120.0f / 255.0f, 80.0f / 255.0f, 1.0f) : chat::NOTICE_BLUE);
        // The chat's lines lie under the list: a box over it says why.
        if (asks) (*asks)->tell(row.why);
    }
}

}  // namespace menu
