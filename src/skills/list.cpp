// The skill list and the skill input: the bar page that follows the current skill
// (skills::slide), the pop-up list of known skills and raven commands and its picks
// (skills::popup), the number keys (skills::choose), and presses, drags and drops on the bar
// and the list (skills::gesture).
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/base/text.hpp"
#include "engine/input/chord.hpp"
#include "engine/log/log.hpp"
#include "phone_app/keys.hpp"
#include "skills/nodes.hpp"
#include "skills/systems.hpp"
#include "vocab/safe/areas.hpp"
#include "vocab/touch/layout.hpp"

namespace skills {

using namespace engine::ecs;
namespace log = engine::log;
namespace input = engine::input;
using engine::render::Color;
using hud::Virt;
using nodes::show;

// The pointer id a mouse gesture carries where a finger's carries its touch id; taken from the
// very top of the range so gesture() can tell the two apart in Gesture::pointer.
inline constexpr std::uint64_t MOUSE = std::numeric_limits<std::uint64_t>::max();

bool ScreenIn::touch() const { return display && display->touch; }

// True only when both window and display are there, which is what lets cells_of() dereference them
// once it is told this is a phone.
bool ScreenIn::small_phone() const { return window && display && hud::phone(*window, *display); }

namespace {

// A raven command may stay bound to a bar slot while the raven is off; it then counts as unusable
// until sk.commands is true again.
bool usable_on_bar(const Skills& sk, std::uint16_t s) { return sk.is_known(s) || (raven_command(s) && sk.commands); }

std::string name_of(const SkillBook& book, std::uint16_t s) { return std::string(book.log_name(s)); }

// Answers from the first entry alone, as the loop returns on its first pass; with no entry the
// answer is false.
bool has_raven(const Look& hero) {
    for (const auto& p : hero) return holds_raven(p.look);
    return false;
}

}  // namespace

bool holds_raven(const net::WornSet& look) { return look[8] && look[8]->group == 13 && look[8]->index == 5; }

// [SECTION] The page

void slide(ScreenIn screen, ResMut<Skills> skills, Local<std::optional<std::tuple<Bar, std::optional<std::uint16_t>, std::uint64_t>>> seen) {
    Skills& sk = *skills;
    const bool phone = screen.small_phone();
    // The page search below runs only when the bar, the current skill or the number of known
    // skills has changed, so a page the player swiped to stays until then.
    const std::tuple<Bar, std::optional<std::uint16_t>, std::uint64_t> now{sk.bar, sk.current, sk.known.size()};
    if (*seen != now) {
        const std::uint64_t was = sk.page;
        // The first usable slot holding the current skill decides the page: slots 0 to 4 give page
        // 0, slots 5 to 9 page 1, so a skill in slot 8 turns to page 1. If no slot holds it, the
        // page stays.
        for (std::uint64_t i = 0; i < 10 && sk.current; ++i) {
            // Slots from 5 up are also where released() binds the touch cluster's picks, so on a
            // phone a skill found in slots 5 to 7 does not turn the page.
            if (phone && i >= 5 && i <= 7) continue;
            if (sk.bar[i] != sk.current || !usable_on_bar(sk, *sk.bar[i])) continue;
            sk.page = i < 5 ? 0 : 1;
            break;
        }
        if (sk.page != was) log::info("skills: page {}", sk.page + 1);
        *seen = now;
    }
    // sk.page jumps at once, while page_pos trails it as a fraction between 0 and 1 on a phone and
    // simply equals it elsewhere.
    const float target = float(sk.page);
    if (!phone) {
        if (sk.page_pos != target) sk.page_pos = target;
        return;
    }
    // A whole page takes 0.2 seconds: a frame of 0.016 s moves 0.08 of a page. Without a clock the
    // step is 0 and the page stands still.
    const float step = (screen.time ? screen.time->delta_secs() : 0) / 0.2f;
    // The clamp keeps the last step from running past the target: with 0.03 left and a step of
    // 0.08 it moves 0.03.
    const float d = std::clamp(target - sk.page_pos, -step, step);
    if (d != 0) sk.page_pos += d;
}

// [SECTION] The list

namespace {

// Carries out a pick from the list. pets may be null: a command pick then still closes the list,
// but is recorded nowhere.
struct Picker {
    Skills& sk;
    pet::Pets* pets;
    // Opened from a touch slot: the pick goes onto that slot, the current pick stays.
    bool onto_slot(std::uint16_t s, std::string_view what, std::uint16_t shown) {
        // No touch slot is waiting, so false sends skill() and command() on to their ordinary
        // pick; true makes them stop before they change it.
        if (!sk.program) return false;
        sk.set_cluster(*sk.program, s);
        sk.list_open = false;
        log::info("skills: {} {} onto cluster slot {} (touch)", what, shown, *sk.program + 1);
        return true;
    }
    void skill(std::uint16_t s) {
        if (onto_slot(s, "listed skill", s)) return;
        sk.current = s;
        sk.list_open = false;
        // A raven command picked earlier would keep the highlight from this skill, since
        // build_list() marks a skill as current only while no command is picked.
        if (pets) pets->pick.reset();
        log::info("skills: listed skill {} picked for the box", s);
    }
    void command(std::uint8_t c) {
        // Slots store skills and commands in one number range, so command 2 goes in as
        // FIRST_PET_COMMAND + 2, while pets->pick and the log use the bare 2.
        if (onto_slot(std::uint16_t(FIRST_PET_COMMAND + c), "raven command", c)) return;
        if (pets) pets->pick = c;
        sk.list_open = false;
        log::info("skills: raven command {} picked in the skill list", c);
    }
};

// With no rect the whole texture is drawn; stretching fits it to the node whatever the size of the
// source cell.
eui::ImageNode picture_of(const assets::Tex& tex, std::optional<eui::Rect> rect) {
    eui::ImageNode i;
    i.image = tex.image;
    i.rect = rect;
    i.image_mode = eui::NodeImageMode::stretch();
    return i;
}

// Where the list's boxes go: the cell size and icon scale, and the top-left of each skill's
// cell and of the raven commands' (virtual pixels).
struct ListCells {
    // The defaults are the desktop cell; cells_of() replaces them on a phone. skills runs parallel
    // to Skills::known, and commands is meant to be read only while sk.commands is true.
    float w = 32, h = 38, s = 1;
    std::vector<glm::vec2> skills;
    std::array<glm::vec2, 4> commands{};
};

// The room a small phone leaves the list: right of the chat key and the safe inset, left of
// the skill pad, centred under the main bar's middle (on the right edge while the bar is down).
PhoneRoom phone_room(const engine::window::Window& w, const hud::Display& d) {
    const auto keys = phone_app::placed_keys(w, d, std::nullopt, nullptr);
    const safe::Insets insets = safe::controls(d.safe, d.upright);
    const float q = touch::layout_scale(touch::game_height(w.width(), w.height(), d));
    const hud::Transform rest = hud::bar_rest(w, d);
    // Smoothstep of the bar's slide: 0 stays 0, 0.5 stays 0.5 and 1 stays 1, so the centre below
    // switches over exactly halfway through the slide.
    const float slid = d.bar_slid * d.bar_slid * (3 - 2 * d.bar_slid);
    PhoneRoom room;
    // The larger of the two edges wins, so the list clears both the chat key and the inset by 4
    // pixels.
    room.left = std::max(keys[phone_app::CHAT].x1 + 4, insets.left + 4);
    room.right = touch::spot_in({touch::Pad::Kind::Skill}, w, d).x - 27 * q - 8;
    room.centre = slid >= 0.5f ? room.right : rest.x + 402 * rest.scale;
    room.base = rest.y + 431 * rest.scale - 58;
    return room;
}

ListCells cells_of(const Skills& sk, const ScreenIn& screen, bool phone) {
    ListCells c;
    // The commands count towards the total because on a phone skills and commands share one run of
    // cells: with 7 known skills the commands take cells 7 to 10.
    const std::size_t known = sk.known.size(), total = known + (sk.commands ? 4 : 0);
    if (!phone) {
        for (std::size_t n = 0; n < known; ++n) c.skills.push_back(list_cell(n));
        for (std::uint8_t k = 0; k < 4; ++k) c.commands[k] = command_cell(k);
        return c;
    }
    const hud::Transform bottom = hud::bottom(*screen.window, *screen.display);
    // Phone cells keep a fixed 44 by 52 screen pixels, hence the division by the scale: at a scale
    // of 2 that is 22 by 26 virtual pixels, and s becomes 0.6875 to shrink the icon with the cell.
    c.w = 44 / bottom.scale, c.h = 52 / bottom.scale, c.s = c.w / 32;
    const PhoneRoom room = phone_room(*screen.window, *screen.display);
    const auto at = [&](std::size_t n) { return bottom.to_virtual(phone_cell(n, total, room)); };
    for (std::size_t n = 0; n < known; ++n) c.skills.push_back(at(n));
    if (sk.commands)
        for (std::uint8_t k = 0; k < 4; ++k) c.commands[k] = at(known + k);
    return c;
}

// Needs cells made by cells_of() from the same skills, as it indexes cells.skills by position in
// sk.known. Every node gets a ListPart, which is how popup() finds it to despawn, and the
// z-indices stack box 5, icon 6, key digit 7 and shade 8.
void build_list(Commands& c, assets::Loader& loader, const Skills& sk, const pet::Pets* pets, const ListCells& cells,
                bool phone) {
    const bool command_picked = pets && pets->pick;
    const float w = cells.w, h = cells.h, s = cells.s;
    const auto digits = nodes::picture(loader, "newui_number1.OZT");
    for (std::size_t n = 0; n < sk.known.size(); ++n) {
        const std::uint16_t skill = sk.known[n].second;
        const glm::vec2 at = cells.skills[n];
        const float x = at.x, y = at.y;
        const bool current = sk.current == skill && !command_picked;
        if (auto box = nodes::picture(loader, current ? "newui_skillbox2.ozj" : "newui_skillbox.OZJ"))
            c.spawn(eui::Node::absolute(), eui::Button{}, eui::Interaction::None, picture_of(*box, std::nullopt),
                    Virt{x, y, x + w, y + h}, ListedSkill{skill}, ListPart{}, hud::HudPart{}, hud::OnBar{}, eui::GlobalZIndex{5});
        const Icon pick = skill_icon(skill, sk.is_greyed(skill));
        // The icon is 20 by 28, inset by 6 from the top left of a 32 by 38 cell, all scaled by s.
        // Digit and shade are placed from this rectangle.
        const Virt icon{x + 6 * s, y + 6 * s, x + 26 * s, y + 34 * s};
        if (auto tex = nodes::picture(loader, pick.file))
            c.spawn(eui::Node::absolute(), picture_of(*tex, pick.cell), icon, ListPart{}, hud::HudPart{}, hud::OnBar{},
                    eui::Pickable::ignore(), eui::GlobalZIndex{6});
        // Finds the first slot holding the skill, so a skill bound twice shows the lower slot's
        // key. Wrapping the skill in an optional keeps empty slots from matching.
        const auto slot = std::ranges::find(sk.bar, std::optional<std::uint16_t>(skill));
        if (slot != sk.bar.end() && digits) {
            const float dx = icon.left + 15.8f, dy = icon.top + 20;
            c.spawn(eui::Node::absolute(), picture_of(*digits, digit_cell(std::uint32_t(key_digit(std::uint64_t(slot - sk.bar.begin()))))),
                    Virt{dx, dy, dx + 8.4f, dy + 11.2f}, ListPart{}, hud::HudPart{}, hud::OnBar{}, eui::Pickable::ignore(),
                    eui::GlobalZIndex{7});
        }
        // The shade is spawned hidden and ignores the pointer, so it neither dims a fresh list nor
        // takes the press meant for the box beneath.
        eui::Node shade = eui::Node::absolute();
        shade.display = eui::Display::None;
        c.spawn(shade, eui::BackgroundColor{Color::linear(1.0f, 0.502f, 0.502f, 0.502f)}, icon,
                Cool{1, skill, icon.left, icon.top, s}, ListPart{}, hud::HudPart{}, hud::OnBar{}, eui::Pickable::ignore(),
                eui::GlobalZIndex{8});
    }
    if (sk.commands) {
        for (std::uint8_t cmd = 0; cmd < 4; ++cmd) {
            const glm::vec2 at = cells.commands[cmd];
            const float x = at.x, y = at.y;
            // command_picked already implies that pets is not null and holds a pick, so the
            // dereference relies on the order of this test.
            const bool current = command_picked && *pets->pick == cmd;
            if (auto box = nodes::picture(loader, current ? "newui_skillbox2.ozj" : "newui_skillbox.OZJ"))
                c.spawn(eui::Node::absolute(), eui::Button{}, eui::Interaction::None, picture_of(*box, std::nullopt),
                        Virt{x, y, x + w, y + h}, ListedCommand{cmd}, ListPart{}, hud::HudPart{}, hud::OnBar{},
                        eui::GlobalZIndex{5});
            // The sheet holds the commands side by side, 60 wide and 84 high: command 2 is cut
            // from x 120 to 180.
            if (auto tex = nodes::picture(loader, "newui_command.OZJ"))
                c.spawn(eui::Node::absolute(), picture_of(*tex, eui::Rect{{60.0f * cmd, 0}, {60.0f * cmd + 60, 84}}),
                        Virt{x + 6 * s, y + 6 * s, x + 26 * s, y + 34 * s}, ListPart{}, hud::HudPart{}, hud::OnBar{},
                        eui::Pickable::ignore(), eui::GlobalZIndex{6});
        }
        log::info("skills: pet row shown, command {}", text::debug(pets ? pets->pick : std::nullopt));
    }
    log::info("skills: list open, {} skills, phone {}", sk.known.size(), phone);
}

// The union of the list's cells.
std::optional<Rect> pane_of(const Skills& sk, const ListCells& cells) {
    // Stays empty when there are no cells at all, so no rectangle at the origin is reported for an
    // empty list.
    std::optional<Rect> pane;
    const auto cover = [&](glm::vec2 at) {
        const Rect r{at.x, at.y, at.x + cells.w, at.y + cells.h};
        pane = pane ? Rect{std::min(pane->x0, r.x0), std::min(pane->y0, r.y0), std::max(pane->x1, r.x1), std::max(pane->y1, r.y1)} : r;
    };
    for (const glm::vec2 at : cells.skills) cover(at);
    // cells.commands has four entries even without a raven; on a phone they would then still be
    // zero and stretch the pane to the origin.
    if (sk.commands)
        for (const glm::vec2 at : cells.commands) cover(at);
    return pane;
}

}  // namespace

namespace {

// Whether the list as built last still answers to the skills, the pet's pick and the window.
bool key_holds(const ListKey& k, const Skills& sk, std::optional<std::uint8_t> pick, float w, float h) {
    // Compares field by field in the order popup() fills ListKey. Whatever new state build_list()
    // comes to draw must be added both here and there, or the list will go on showing the old
    // value.
    return std::get<0>(k) == sk.list_open && std::get<1>(k) == sk.known && std::get<2>(k) == sk.current &&
           std::get<3>(k) == sk.bar && std::get<4>(k) == sk.greyed && std::get<5>(k) == sk.commands &&
           std::get<6>(k) == pick && std::get<7>(k) == w && std::get<8>(k) == h;
}

}  // namespace

// Presses are read against the cells built earlier, then the raven is checked, and only then is
// the list rebuilt if its key differs. A pick made here thus shows in the same run.
void popup(Commands commands, ScreenIn screen, ResMut<Skills> skills, std::optional<ResMut<pet::Pets>> pets, assets::Loader loader,
           Look hero, Query<Entity, const eui::Interaction, With<CurrentBox>> box,
           Query<Entity, const eui::Interaction, Opt<const ListedSkill>, Opt<const ListedCommand>> boxes, ListParts parts,
           Local<ListMemory> memory) {
    // Marked changed only when written: readers of the skills redo their work on a change.
    Skills& sk = skills.bypass_change_detection();
    bool wrote = false;
    ListMemory& m = *memory;
    pet::Pets* p = pets ? &pets->bypass_change_detection() : nullptr;
    const float now = engine::time::now_of(screen.time);
    const bool touch = screen.touch();
    // With touch the box is not read here; on a small phone released() toggles the list for a tap
    // on it.
    if (!touch) {
        for (auto [e, interaction] : box) {
            // Interaction stays Pressed while the button is held, so only the change to Pressed
            // counts; otherwise the list would flip on every run.
            if (interaction == eui::Interaction::Pressed && m.box != eui::Interaction::Pressed) {
                sk.list_open = !sk.list_open;
                wrote = true;
            }
            m.box = interaction;
        }
    }
    // Compares against the remembered state instead of stamping the time at the toggle, because
    // released() and Picker also open or close the list.
    if (m.open != sk.list_open) {
        m.open = sk.list_open;
        m.changed_at = now;
    }
    // For 0.3 seconds after the list opens or closes, touch presses pick nothing, so the tap that
    // opened it does not also choose the cell appearing under the finger. Opened at 10.0, a press
    // at 10.2 is dropped and one at 10.4 counts.
    const bool ignore = touch && now - m.changed_at < 0.3f;
    Picker pick{sk, p};
    auto& seen = m.seen;
    seen.clear();
    std::optional<std::uint8_t> command;
    for (auto [e, interaction, listed, cmd] : boxes) {
        // Both components are optional in the query, so it also yields entities that are no list
        // cells.
        if (!listed && !cmd) continue;
        // A cell not seen on the last run, such as one just spawned, counts as not pressed before.
        const auto was = std::ranges::find_if(m.boxes, [&](const auto& b) { return b.first == e; });
        const bool pressed = interaction == eui::Interaction::Pressed && (was == m.boxes.end() || was->second != eui::Interaction::Pressed);
        // Recorded before the ignore test, so a press dropped by the delay is not taken as a new
        // one when the finger is still down after it.
        seen.emplace_back(e, interaction);
        if (!pressed || ignore) continue;
        if (listed) {
            pick.skill(listed->skill);
            wrote = true;
        } else {
            // Held back until the raven has been checked below: a command pressed as the raven
            // comes off is dropped. If two are pressed in one run, the later one wins.
            command = cmd->command;
        }
    }
    // Swapping keeps both buffers' storage for reuse; the old contents are cleared on the next
    // run.
    std::swap(m.boxes, seen);
    if (const bool raven = has_raven(hero); sk.commands != raven) {
        sk.commands = raven;
        wrote = true;
    }
    if (command && sk.commands) {
        pick.command(*command);
        wrote = true;
    }
    // The writes above went through bypass_change_detection(), so the change must be reported by
    // hand or readers would miss it.
    if (wrote) {
        skills.set_changed();
        if (pets) pets->set_changed();
    }

    const std::optional<std::uint8_t> pet_pick = p && p->pick ? p->pick : std::nullopt;
    const float w = screen.window ? screen.window->width() : 0.0f;
    const float h = screen.window ? screen.window->height() : 0.0f;
    // Nothing the list shows has changed, so its entities stay as they are. On the first run there
    // is no key and this does not return.
    if (m.key && key_holds(*m.key, sk, pet_pick, w, h)) return;
    m.key = ListKey{sk.list_open, sk.known, sk.current, sk.bar, sk.greyed, sk.commands, pet_pick, w, h};
    // The pane is written below even when no pick was made, and that too has to reach the readers.
    skills.set_changed();
    for (auto e : parts) commands.entity(e).despawn();
    if (!sk.list_open) {
        sk.pane.reset();
        return;
    }
    const bool phone = screen.small_phone();
    const ListCells cells = cells_of(sk, screen, phone);
    build_list(commands, loader, sk, p, cells, phone);
    sk.pane = pane_of(sk, cells);
}

// [SECTION] The number keys

namespace {

// Any state but None counts, so a cell being pressed is as good as a hovered one. Commands come
// back in the bar's numbering, ready to be stored in a slot.
std::optional<std::uint16_t> hovered_entry(ListBoxes& listed, CommandBoxes& commands) {
    for (auto [l, interaction, virt] : listed)
        if (interaction != eui::Interaction::None) return l.skill;
    for (auto [c, interaction, virt] : commands)
        if (interaction != eui::Interaction::None) return std::uint16_t(FIRST_PET_COMMAND + c.command);
    return std::nullopt;
}

}  // namespace

void choose(std::optional<Res<input::ButtonInput<input::KeyCode>>> keys, MessageReader<input::KeyboardInput> presses,
            std::optional<Res<hud::Typing>> typing, ResMut<Skills> skills, std::optional<ResMut<pet::Pets>> pets,
            ListBoxes listed, CommandBoxes commands) {
    // Read before the early returns, so key events that arrive while the player is typing are
    // consumed and not met again on a later run.
    const auto events = presses.read();
    if (!keys || (typing && (*typing)->any())) return;
    const auto& k = **keys;
    // The position in this array is the bar slot: Digit1 is slot 0 and Digit0 is slot 9.
    constexpr std::array<input::KeyCode, 10> DIGITS{input::KeyCode::Digit1, input::KeyCode::Digit2, input::KeyCode::Digit3,
                                                   input::KeyCode::Digit4, input::KeyCode::Digit5, input::KeyCode::Digit6,
                                                   input::KeyCode::Digit7, input::KeyCode::Digit8, input::KeyCode::Digit9,
                                                   input::KeyCode::Digit0};
    if (std::ranges::none_of(DIGITS, [&](auto d) { return k.just_pressed(d); })) return;
    Skills& sk = *skills;
    const std::optional<std::uint16_t> hovered = hovered_entry(listed, commands);
    // Without a Pets resource, use_skill() gets this empty local one, and whatever it writes there
    // is dropped.
    pet::Pets none;
    pet::Pets& p = pets ? **pets : none;
    for (std::size_t i = 0; i < DIGITS.size(); ++i) {
        if (!k.just_pressed(DIGITS[i])) continue;
        // Ctrl and Shift as they went with this digit: a quick chord has let them go by the key state.
        const input::Modifiers held = input::chord(events, DIGITS[i], k);
        const bool ctrl = held.control, shift = held.shift;
        if (sk.list_open && ctrl && hovered) {
            // The old slots are emptied before the new one is set, so the skill ends up in one
            // slot only: Ctrl+5 over a skill in slot 1 empties slot 1 and fills slot 4. The other
            // order would wipe the new binding.
            for (auto& slot : sk.bar)
                if (slot == hovered) slot.reset();
            sk.bar[i] = hovered;
            log::info("skills: hotkey {} = skill {}", key_digit(i), *hovered);
            continue;
        }
        const auto& s = sk.bar[i];
        // Shift with a digit does nothing here, while Ctrl with no list entry under the pointer
        // still uses the slot.
        if (s && !shift && usable_on_bar(sk, *s)) use_skill(sk, p, *s);
    }
}

// [SECTION] Gestures

namespace {

enum class Phase : std::uint8_t { Started, Moved, Ended };
struct Point {
    std::uint64_t id = 0;
    Phase phase = Phase::Started;
    glm::vec2 at{0};
};

// What one run of gesture() works with, held by reference and so valid for that run only. Window
// and display must be set, as the methods dereference them unchecked.
struct Ctx {
    const ScreenIn& screen;
    Skills& sk;
    pet::Pets& pets;
    const SkillBook& book;
    assets::Loader& loader;
    ListBoxes& listed;
    CommandBoxes& commands;
    Query<Mut<eui::Node>, Mut<eui::ImageNode>, With<Ghost>>& ghost;
    float now = 0;
    bool phone = false;
    bool touch = false;

    hud::Transform bottom() const { return hud::bottom(*screen.window, *screen.display); }
    hud::Transform bar() const { return hud::bar_scale(*screen.window, *screen.display); }

    // Tests the list before the bar, so a list cell lying over the bar gets the press. Cells and
    // bar use different transforms, hence the two conversions of the same point.
    std::optional<Grab> hit(glm::vec2 at) {
        const glm::vec2 v = bottom().to_virtual(at);
        for (auto [l, interaction, r] : listed)
            if (v.x >= r.left && v.x < r.right && v.y >= r.top && v.y < r.bottom) return Grab{Grab::Kind::Listed, l.skill, 0};
        for (auto [c, interaction, r] : commands)
            if (v.x >= r.left && v.x < r.right && v.y >= r.top && v.y < r.bottom)
                return Grab{Grab::Kind::Listed, std::uint16_t(FIRST_PET_COMMAND + c.command), 0};
        const glm::vec2 b = bar().to_virtual(at);
        // Slots are 32 wide and page 1 adds 5: a press 70 to the right of STRIP_LEFT on page 1
        // gives 2 + 5, slot 7. The right edge is excluded, so no press lands one slot too far.
        if (b.y >= 429 && b.y < 480 && b.x >= STRIP_LEFT && b.x < STRIP_RIGHT)
            return Grab{Grab::Kind::Slot, 0, std::uint64_t((b.x - STRIP_LEFT) / 32) + 5 * sk.page};
        // Grabbed on a phone only; with a mouse popup() reads the box's own button, and handling
        // it here as well would toggle the list twice.
        if (phone && b.y >= 429 && b.y < 480 && b.x >= 386 && b.x < 418) return Grab{Grab::Kind::Box, 0, 0};
        return std::nullopt;
    }

    std::string grab_text(const Grab& g) const {
        switch (g.kind) {
        case Grab::Kind::Listed: return fmt::format("Listed({})", g.skill);
        case Grab::Kind::Slot: return fmt::format("Slot({})", g.slot);
        case Grab::Kind::Box: return "Box";
        }
        return "Box";
    }

    // An empty slot and the box both give nothing, and start_drag() then leaves the ghost's
    // picture alone.
    std::optional<std::uint16_t> held_skill(const Grab& g) const {
        if (g.kind == Grab::Kind::Listed) return g.skill;
        if (g.kind == Grab::Kind::Slot && g.slot < 10) return sk.bar[g.slot];
        return std::nullopt;
    }

    void start_drag(const Gesture& gs) {
        log::info("skills: drag began on {}", grab_text(gs.grab));
        const auto s = held_skill(gs.grab);
        if (!s) return;
        const Icon pick = skill_icon(*s, false);
        const auto tex = nodes::picture(loader, pick.file);
        if (!tex) {
            log::info("skills: no icon {} for the drag", pick.file);
            return;
        }
        // Cuts the largest centred square out of the icon so it is not distorted: a 20 by 28 cell
        // gives the middle 20 by 20.
        const glm::vec2 mid = (pick.cell.min + pick.cell.max) / 2.0f;
        const float half = std::min(pick.cell.max.x - pick.cell.min.x, pick.cell.max.y - pick.cell.min.y) / 2;
        for (auto [node, pic] : ghost) {
            pic->image = tex->image;
            pic->rect = eui::Rect{mid - glm::vec2(half), mid + glm::vec2(half)};
        }
    }

    void move_ghost(std::optional<glm::vec2> at) {
        for (auto [node, pic] : ghost) {
            show(node, at.has_value());
            if (!at) continue;
            const eui::Val l = eui::Val::px(at->x - 24), t = eui::Val::px(at->y - 24);
            // Compares through read() first, so the node is written only when the ghost has really
            // moved.
            if (!(node.read().left == l) || !(node.read().top == t)) {
                node->left = l;
                node->top = t;
            }
        }
    }

    void lifted(std::uint16_t s) {
        use_skill(sk, pets, s);
        log::info("skills: {} lifted off the list is now the current skill", name_of(book, s));
    }

    // What was grabbed picks the branch, and where it was let go picks the result. The target slot
    // is worked out from the page showing at release.
    void released(const Gesture& gs, glm::vec2 at) {
        const glm::vec2 v = bar().to_virtual(at);
        const bool on_bar = v.y >= 429 && v.y < 480 && v.x >= STRIP_LEFT && v.x < STRIP_RIGHT;
        const std::uint64_t t = on_bar ? std::uint64_t((v.x - STRIP_LEFT) / 32) + 5 * sk.page : 0;
        const Grab& g = gs.grab;
        if (g.kind == Grab::Kind::Listed) {
            // A plain tap on a list entry is left to popup(), which sees it as a button press;
            // acting here as well would pick twice.
            if (!gs.dragging) return;
            const std::uint16_t s = g.skill;
            // The cluster is tested before the main button and the strip, so it wins where they
            // overlap. Cluster slot k is bar slot 5 + k.
            if (const auto k = touch::slot_under(*screen.window, *screen.display, at)) {
                sk.bar[5 + *k] = s;
                log::info("skills: bound {} to cluster slot {} (touch)", name_of(book, s), *k + 1);
                lifted(s);
                return;
            }
            // A raven command let go over the main button is not taken as the current skill, which
            // holds plain skills; it goes on to the strip test.
            if (!raven_command(s) && touch::main_under(*screen.window, *screen.display, at)) {
                sk.current = s;
                pets.pick.reset();
                log::info("skills: skill {} is the main one (touch)", s);
                return;
            }
            if (!on_bar) return;
            // With a mouse a skill keeps a single slot, so older copies are emptied first. With
            // touch they stay, and the same skill may sit on the strip and in the cluster at once.
            if (!touch)
                for (auto& slot : sk.bar)
                    if (slot == s) slot.reset();
            sk.bar[t] = s;
            log::info("skills: bound {} to slot {}", name_of(book, s), key_digit(t));
            if (touch) lifted(s);
            return;
        }
        if (g.kind == Grab::Kind::Box) {
            // The same 8 pixels that separate a tap from a drag: a finger that slid further off
            // the box does not toggle the list.
            if (glm::length(at - gs.start) <= 8) sk.list_open = !sk.list_open;
            return;
        }
        const std::uint64_t i = g.slot;
        if (i >= 10) return;
        if (!gs.dragging) {
            if (phone && now - gs.pressed >= 0.35f) return;  // a long press shows the tooltip
            const auto& s = sk.bar[i];
            if (s && usable_on_bar(sk, *s)) {
                use_skill(sk, pets, *s);
                log::info("skills: slot {} clicked, {} is the current skill", key_digit(i), name_of(book, *s));
            }
            return;
        }
        if (on_bar) {
            if (drop_slot(sk.bar, i, t)) log::info("skills: slot {} moved to {} (the ones between shift)", key_digit(i), key_digit(t));
            return;
        }
        // Still at bar height but off the strip, so the slot keeps its skill. On a phone a mostly
        // sideways move turns the page instead: (-60, 20) goes to page 1, while (-60, 35) does
        // not, as 60 is less than twice 35.
        if (v.y >= 429) {
            const glm::vec2 d = at - gs.start;
            if (phone && std::abs(d.x) >= 40 && std::abs(d.x) > 2 * std::abs(d.y)) {
                sk.page = d.x < 0 ? 1 : 0;
                log::info("skills: page {}", sk.page + 1);
            }
            return;
        }
        // Reached only by a drag let go above the bar, which is how a slot is emptied.
        sk.bar[i].reset();
        log::info("skills: cleared slot {}", key_digit(i));
    }
};

}  // namespace

void gesture(ScreenIn screen, std::optional<Res<input::ButtonInput<input::MouseButton>>> mouse,
             MessageReader<input::TouchInput> touches, ResMut<Skills> skills, std::optional<ResMut<pet::Pets>> pets,
             Res<SkillBook> book, assets::Loader loader, ListBoxes listed, CommandBoxes commands,
             Query<Mut<eui::Node>, Mut<eui::ImageNode>, With<Ghost>> ghost) {
    if (!screen.window || !screen.display) return;
    pet::Pets none;
    Ctx ctx{screen, *skills, pets ? **pets : none, *book, loader, listed, commands, ghost};
    ctx.now = engine::time::now_of(screen.time);
    ctx.phone = screen.small_phone();
    ctx.touch = screen.touch();
    Skills& sk = *skills;
    // A drag cut short (the game left mid-drag) leaves no ghost behind.
    if (!sk.gesture || !sk.gesture->dragging) ctx.move_ghost(std::nullopt);
    std::vector<Point> events;
    for (const input::TouchInput& t : touches.read()) {
        // Phases other than Started and Moved all become Ended, so a cancelled touch is handled
        // like a lifted finger.
        const Phase ph = t.phase == input::TouchPhase::Started ? Phase::Started
                         : t.phase == input::TouchPhase::Moved ? Phase::Moved
                                                               : Phase::Ended;
        events.push_back({t.id, ph, t.position});
    }
    // The mouse is read only on runs without touch events and never on a small phone, so a touch
    // that is also reported as a mouse press is not handled twice.
    if (!ctx.phone && events.empty() && mouse) {
        const auto& m = **mouse;
        const std::optional<glm::vec2> cursor = screen.window->cursor_position();
        const bool grabbed = sk.gesture && sk.gesture->pointer == MOUSE;
        if (cursor && m.just_pressed(input::MouseButton::Left)) events.push_back({MOUSE, Phase::Started, *cursor});
        // With the cursor outside the window there is no position, so the release is placed at the
        // last one seen. This keeps the gesture from staying open.
        if (m.just_released(input::MouseButton::Left) && grabbed) events.push_back({MOUSE, Phase::Ended, cursor.value_or(sk.gesture->last)});
        else if (cursor && grabbed && m.pressed(input::MouseButton::Left) && *cursor != sk.gesture->last)
            events.push_back({MOUSE, Phase::Moved, *cursor});
    }
    for (const Point& e : events) {
        if (e.phase == Phase::Started) {
            // One gesture at a time: a second finger is ignored until the first is lifted, and the
            // id test below drops its moves and release too.
            if (sk.gesture) continue;
            const auto g = ctx.hit(e.at);
            if (!g) continue;
            sk.gesture = Gesture{*g, e.id, e.at, e.at, ctx.now, false};
            log::info("skills: finger on {}", ctx.grab_text(*g));
            continue;
        }
        if (!sk.gesture || sk.gesture->pointer != e.id) continue;
        if (e.phase == Phase::Moved) {
            Gesture& gs = *sk.gesture;
            // Moving from the start by (5, 5) is about 7.1 pixels and still a tap; (6, 6) is about
            // 8.5 and starts the drag. Once set, dragging stays set even if the finger returns.
            if (!gs.dragging && glm::length(e.at - gs.start) > 8) {
                gs.dragging = true;
                ctx.start_drag(gs);
            }
            if (gs.dragging) ctx.move_ghost(e.at);
            gs.last = e.at;
            continue;
        }
        // Copied before the reset because released() still needs it. Clearing it here lets a later
        // Started in the same batch begin a new gesture.
        const Gesture gs = *sk.gesture;
        sk.gesture.reset();
        ctx.move_ghost(std::nullopt);
        ctx.released(gs, e.at);
    }
}

}  // namespace skills
