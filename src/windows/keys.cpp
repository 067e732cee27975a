// The window keys and buttons: the key step and the closing rule, windows::toggle that feeds
// them, the close and window buttons, the pressed pictures, the tabs and the wheel.
//
// Index: [SECTION] Keys, [SECTION] Escape, [SECTION] Closing rule, [SECTION] toggle,
// [SECTION] Buttons, [SECTION] Tabs and wheel
#include "windows/keys.hpp"

#include <algorithm>
#include <cmath>

#include "engine/input/chord.hpp"
#include "engine/log/log.hpp"
#include "i18n/i18n.hpp"
#include "npc/npc.hpp"
#include "quest/quest.hpp"
#include "tooltip/texts.hpp"
#include "windows/placement.hpp"
#include "windows/pointer.hpp"
#include "windows/repair.hpp"
#include "windows/vault.hpp"

namespace windows {

using namespace engine::ecs;
using engine::input::KeyCode;
using engine::ui::Interaction;

namespace {

constexpr const char* CLICK = "Sound/iButtonClick.wav";
// The lowest level at which L switches repair mode with no shop open; 50 itself is enough.
constexpr std::uint16_t SELF_REPAIR_LEVEL = 50;

// Callers pass the state after the change, so set the flag first and log second.
const char* opens(bool now_open) { return now_open ? "opens" : "closes"; }

// False when no shop is open, so callers may ask without checking for one.
bool shop_is(const Open& open, std::string_view name) { return open.shop && open.shop->name == name; }

bool npc_side_open(const ui::Panes& panes) {
    return std::ranges::any_of(panes.entries, [](const ui::Pane& p) { return p.kind == ui::Kind::NpcSide; });
}

void drop_ext_held(Open& open) {
    // An item held from anywhere else stays in hand when the extension bags close.
    if (in_extension_bag(open.held)) open.held.reset();
}

// The expanded inventory opens (hiding the vault extension first) or closes.
void set_expanded(Open& open, bool now) {
    if (now) open.show_ext(false);
    else drop_ext_held(open);
    open.expanded = now;
}

void flip_character(Open& open, ui::Panes& panes) {
    open.character = !open.character;
    // Docking runs only on opening, and after the flag is flipped, so quest::dock is handed an
    // Open that already shows the character window.
    if (open.character) quest::dock(panes, open, true);
}

// [SECTION] Keys

void key_repair(Keys& k, bool shift) {
    Open& open = k.open;
    if (!open.inventory) return;
    // Without a shop, L means self-repair. Below the level it does nothing, and the level also
    // applies to switching the mode off.
    if (!open.shop) {
        if (k.level >= SELF_REPAIR_LEVEL) open.repair = !open.repair;
        return;
    }
    if (!open.shop->repairs) return;
    // Shift with L asks for everything to be repaired at once and does not flip the mode here;
    // plain L flips it.
    if (shift) repair_all(k.line, open);
    else open.repair = !open.repair;
}

// Closing needs only the vault window, while opening also needs `stash`. Without it H does
// nothing.
void key_vault_ext(Open& open) {
    if (!shop_is(open, "vault")) return;
    if (open.ext_shown()) {
        open.show_ext(false);
        engine::log::info("windows: H {} the Expanded Vault", opens(false));
    } else if (open.shop->stash) {
        open.show_ext(true);
        engine::log::info("windows: H {} the Expanded Vault", opens(true));
    }
}

void key_store(Keys& k) {
    Open& open = k.open;
    if (!open.shop && !k.typing.field && !k.typing.npc) {
        engine::log::info("windows: S opens the personal store");
        // Opening is only a request: Open stays as it is, and toggle turns the flag into a social
        // message. Closing, below, acts on the state directly and is not held back by an NPC talk.
        k.open_store = true;
    } else if (shop_is(open, "store") && !k.typing.field) {
        engine::log::info("windows: S closes the personal store");
        open.shop.reset();
        open.held.reset();
    }
}

void letter_keys(Keys& k, const Pressed& p) {
    Open& open = k.open;
    const bool talk = k.typing.npc;
    if (p.inventory && !npc_side_open(k.panes)) {
        open.inventory = !open.inventory;
        open.held.reset();
        if (open.inventory) k.panes.close(quest::PANE);
    }
    if (p.character && !talk) flip_character(open, k.panes);
    if (p.moves && !talk) k.menu.move_open = !k.menu.move_open;
    if (p.store) key_store(k);
    if (p.expand && open.inventory) {
        set_expanded(open, !open.expanded);
        engine::log::info("windows: K {} the Expanded Inventory", opens(open.expanded));
        k.click = true;
        // This runs after the flip and no_bags_note tests `expanded`, so a K that closes the
        // window adds no line.
        if (auto note = no_bags_note(open, k.bags)) k.refusals.push_back(std::move(*note));
    } else if (p.expand) {
        // The bags open beside the inventory only; a key that does nothing must say so.
        engine::log::info("windows: K with the inventory closed opens nothing");
        k.refusals.push_back(std::string(i18n::tr("windows.the_extension_bags_open_beside")));
    }
    if (p.vault_ext) key_vault_ext(open);
    if (p.bar_menu && !talk) k.menu.bar_menu = !k.menu.bar_menu;
    if (p.repair) key_repair(k, p.shift);
}

// [SECTION] Escape

bool hide_a_menu(menu::Menu& m) {
    // The list holds pointers, so clearing an entry changes the caller's menu, and its order is
    // the order of closing. With the bar menu and the Move list both shown, the first Esc hides
    // the bar menu and the second the Move list.
    for (bool* shown : {&m.game_open, &m.bar_menu, &m.options_open, &m.move_open})
        if (*shown) {
            *shown = false;
            return true;
        }
    return false;
}

// Esc does the first thing that applies, and nothing more that frame. The menus go before
// any window, the Move list too, wherever it stands among them.
void escape(Keys& k) {
    Open& open = k.open;
    if (hide_a_menu(k.menu)) return;
    // close_top reports whether it closed a pane; only when it did not does Esc go on to the
    // window state below.
    if (k.panes.close_top(k.display)) return;
    if (open.repair) {
        open.repair = false;
        return;
    }
    // A trade window is not named here. It is reached through the last step, where closing the
    // inventory makes closing_rule end it.
    if (shop_is(open, "store") || shop_is(open, "purchase")) {
        engine::log::info("windows: Esc closes the personal store window");
        open.shop.reset();
        open.held.reset();
        return;
    }
    if (open.expanded) {
        engine::log::info("windows: Esc closes the Expanded Inventory");
        set_expanded(open, false);
        return;
    }
    if (open.character) {
        open.character = false;
        return;
    }
    // The system menu is the last resort: it opens only when the steps above found nothing to
    // close and neither the inventory nor a talk is open.
    if (!open.inventory && !open.npc) {
        engine::log::info("windows: Esc opens the system menu");
        k.menu.game_open = true;
        return;
    }
    open.inventory = false;
    open.held.reset();
    // A docked shop is not closed here. closing_rule runs after the keys, sees the inventory
    // closed and ends the shop, or ends a talk without a window when this flag is set.
    k.dialog = open.npc.has_value();
}

// [SECTION] Closing rule

std::size_t mix_items(const Shop& shop) {
    std::size_t n = 0;
    // Only grids of kind 3 and 5 to 8 count; items in other grids do not keep the window from
    // closing.
    for (const Grid& g : shop.grids)
        if (g.kind == 3 || (g.kind >= 5 && g.kind <= 8)) n += g.items.size();
    return n;
}

// `what` may point into the shop's own name, so it must be logged before the shop is reset.
void close_docked(Keys& k, std::string_view what) {
    Open& open = k.open;
    engine::log::info("windows: closing {}", what);
    open.shop.reset();
    open.held.reset();
    open.repair = false;
    open.mixing = false;
    if (open.npc) npc::end_talk(open, k.line);
}

}  // namespace

// An unknown bag count is an empty optional, which compares unequal to 0, so the note appears only
// when the count is known to be zero.
std::optional<std::string> no_bags_note(const Open& open, std::optional<std::uint8_t> bags) {
    // Four locked bags and no word of why look like a window that failed to fill.
    if (!open.expanded || bags != std::uint8_t(0)) return std::nullopt;
    engine::log::info("windows: the Expanded Inventory opens on no usable extension bag");
    return std::string(i18n::tr("windows.no_extension_bags"));
}

void apply_keys(Keys& k, const Pressed& p) {
    if (k.typing.chat) return;
    // Letters go before Esc, so Esc acts on what they left. While the game menu is shown they are
    // skipped and Esc can still hide it; Esc itself is skipped while `leave` holds anything but
    // NO_LEAVE.
    if (!k.menu.game_open) letter_keys(k, p);
    if (p.escape && k.menu.leave == menu::NO_LEAVE) escape(k);
}

// The rule looks at the state and not at keys, and toggle runs it on every call. Code elsewhere,
// such as the X buttons, therefore only has to clear `inventory` for the docked window to follow.
void closing_rule(Keys& k) {
    Open& open = k.open;
    if (!open.inventory) {
        if (open.shop) {
            if (mix_items(*open.shop) != 0) {
                // The game's text, or the client's own where the data lacks it: a refusal
                // that says nothing on screen leaves the player stuck.
                std::string why = tooltip::gt(593);
                if (why.empty()) why = std::string(i18n::tr("windows.take_the_items_out_of_the_mix"));
                k.refusals.push_back(std::move(why));
                engine::log::info("windows: close refused, the mix box holds items");
                // Opening the inventory again undoes the close. Were it left closed, this branch
                // would run again on the next call and repeat the refusal.
                open.inventory = true;
            } else {
                close_docked(k, open.shop->name);
            }
        } else if (open.npc && k.dialog) {
            // Only Esc ends a talk without a window: a talk starts with the inventory closed
            // and waits for the server's answer.
            close_docked(k, "the dialog");
        }
    }
    // This covers self-repair, where no shop was docked and close_docked did not run.
    if (!open.inventory && open.repair) open.repair = false;
}

// [SECTION] toggle

namespace {

Pressed pressed_keys(const ToggleInputs::KeyState& keys, const std::optional<engine::input::Modifiers>& l_press) {
    Pressed p;
    p.inventory = keys.just_pressed(KeyCode::KeyI) || keys.just_pressed(KeyCode::KeyV);
    p.character = keys.just_pressed(KeyCode::KeyC);
    p.moves = keys.just_pressed(KeyCode::KeyM);
    p.store = keys.just_pressed(KeyCode::KeyS);
    p.expand = keys.just_pressed(KeyCode::KeyK);
    p.vault_ext = keys.just_pressed(KeyCode::KeyH);
    p.bar_menu = keys.just_pressed(KeyCode::KeyU);
    p.repair = keys.just_pressed(KeyCode::KeyL);
    p.escape = keys.just_pressed(KeyCode::Escape);
    p.shift = engine::input::modifiers_with(l_press, keys).shift;  // as it went with L, however quick the chord
    return p;
}

// Trade and personal-store windows close when the hero walks off somewhere new.
void walk_away(Open& open, ui::Panes& panes, const player::Player* hero, Remembered& goal) {
    // Forgetting the goal whenever no such window is open makes the next window start from the
    // hero's goal at that time.
    if (!(shop_is(open, "trade") || shop_is(open, "store") || shop_is(open, "purchase")) || !hero) {
        goal.reset();
        return;
    }
    // The outer optional says whether a goal was noted, the inner one whether the hero had any. A
    // hero who stood still is noted as "none", so the first new walk differs from it; one already
    // walking may finish that walk.
    if (!goal) goal = hero->goal;
    // A new goal alone is not enough: the window stays until the hero also has a path to walk.
    if (hero->goal == *goal || hero->path.empty()) return;
    engine::log::info("windows: moved, the {} window closes", open.shop->name);
    panes.close_countdown = 4;
    open.shop.reset();
    open.held.reset();
    goal.reset();
}

}  // namespace

void toggle(ToggleInputs in, MessageReader<engine::input::KeyboardInput> presses, ResMut<Open> open,
            ResMut<ui::Panes> panes, MessageWriter<social::Social> social, MessageWriter<audio::Sfx> sounds,
            Local<Remembered> goal) {
    const auto l_press = engine::input::press_modifiers(presses.read(), KeyCode::KeyL);
    const player::Player* hero = nullptr;
    for (const player::Player& p : in.hero) hero = &p;
    // Change detection of the window state matters: work on copies, write back only changes.
    Open now = open.read();
    ui::Panes registry = panes.read();
    // This comes before the keys, so an S in the same frame already finds the store window gone.
    walk_away(now, registry, hero, *goal);
    // Without a menu resource the step works on this default, and what it changes there is dropped
    // at the end.
    menu::Menu fallback_menu;
    menu::Menu menu = in.menu ? in.menu->read() : fallback_menu;
    const hud::Typing typing = in.typing ? **in.typing : hud::Typing{};
    const hud::Display display = in.display ? **in.display : hud::Display{};
    // Keys holds references to these locals, so whatever the step changes lands in the copies
    // until the comparisons at the end.
    Keys k{now, menu, registry, typing, display};
    k.level = in.stats ? (*in.stats)->level : 0;
    k.line = in.server && (*in.server)->line ? (*in.server)->line.get() : nullptr;
    if (in.inv) k.bags = (*in.inv)->extensions;
    // Without a key resource only the keys are skipped; the closing rule below still applies.
    if (in.keys) apply_keys(k, pressed_keys(**in.keys, l_press));
    closing_rule(k);
    if (k.open_store) social.write(social::Social{social::Social::OpenStore{}});
    if (k.click) sounds.write(audio::Sfx{CLICK});
    // Without a chat log the refusals are dropped, though the state changes that came with them
    // stay.
    if (in.log)
        for (std::string& line : k.refusals) (*in.log)->system_line(std::move(line), REFUSAL);
    if (in.menu && !(in.menu->read() == menu)) **in.menu = menu;
    if (!(panes.read() == registry)) *panes = std::move(registry);
    // `k` still refers to `now`, which is moved from here, so nothing after this line may read the
    // window state through it.
    if (!(open.read() == now)) *open = std::move(now);
}

// [SECTION] Buttons

namespace {

using Code = ExitButton::Code;

const char* button_name(WinButton b) {
    constexpr const char* NAMES[] = {"Quest", "Pet", "Store", "Deposit", "Withdraw", "Lock", "Expand", "ExpandInv", "Character"};
    // The button's value is the index, so the names must keep the order of WinButton, and a new
    // button needs its name at the same place.
    return NAMES[static_cast<std::size_t>(b)];
}

void slot_x(Open& open, std::uint8_t n) {
    std::array<Pane, 2> panes = panes_now(open);
    // Any number above 0 means the second slot, which keeps the index within the two panes: 0
    // gives 0, 1 gives 1 and 5 gives 1.
    const std::size_t i = n < 2 ? n : 1;
    engine::log::info("windows: the X of slot {} closes {}", n, debug(panes[i]));
    panes[i] = Pane::of(Pane::Kind::None);
    open.held.reset();
    if (panes[0].is(Pane::Kind::None) && panes[1].is(Pane::Kind::None)) {
        engine::log::info("windows: both slots closed, the inventory goes");
        open.inventory = false;
    }
    // The panes were changed in a local array, so the X takes effect only with this write.
    open.panes = panes;
}

void exit_pressed(Open& open, const ExitButton& b) {
    switch (b.code) {
        // The shop's X closes the inventory and not the shop, so closing_rule decides, and a mix
        // box with items refuses this way as well.
        case Code::Inventory:
        case Code::Shop:
            open.inventory = false;
            open.held.reset();
            break;
        case Code::Character: open.character = false; break;
        case Code::Expand:
            engine::log::info("windows: the Expanded Vault's X closes it");
            open.show_ext(false);
            break;
        case Code::ExpandInv:
            engine::log::info("windows: the Expanded Inventory's X closes it");
            set_expanded(open, false);
            break;
        case Code::Slot: slot_x(open, b.panel); break;
    }
}

void pet_pressed(Open& open, ui::Panes& panes) {
    if (!panes.is_open("pet")) {
        open.inventory = false;
        open.held.reset();
        panes.close(quest::PANE);
    }
    // close answers false when the pane was not open, so this one line both closes and opens it.
    // The block above has by then cleared the inventory, the held item and the quest pane for the
    // opening case.
    if (!panes.close("pet")) panes.open("pet", {260, 0}, {190, 429});
}

void window_pressed(WinButton b, Open& open, ui::Panes& panes, Vault& vault, ZenFieldParts& zen, bool& open_store) {
    switch (b) {
        case WinButton::Quest: quest::toggle(panes, open); break;
        case WinButton::Pet: pet_pressed(open, panes); break;
        case WinButton::Store:
            if (shop_is(open, "store")) {
                open.shop.reset();
                open.held.reset();
            } else {
                open_store = true;
            }
            break;
        case WinButton::Deposit:
        case WinButton::Withdraw:
            // With the field resource the zen box opens at once; without it the button's number is
            // left in `vault.asking`.
            if (zen.fields) open_zen_box(b, vault, **zen.fields, panes, zen.keyboard ? &**zen.keyboard : nullptr);
            else vault.asking = static_cast<std::uint8_t>(b);
            break;
        case WinButton::Lock: break;  // the vault's lock is asked for by the vault window
        case WinButton::Expand: open.show_ext(!open.ext_shown()); break;
        case WinButton::ExpandInv:
            // With the inventory closed this button can still close the expanded window but not
            // open it. The K key differs: it refuses in both cases.
            if (!open.expanded && !open.inventory) break;
            set_expanded(open, !open.expanded);
            engine::log::info("windows: the button {} the Expanded Inventory", opens(open.expanded));
            break;
        case WinButton::Character:
            flip_character(open, panes);
            engine::log::info("windows: the Character button {} the character window", opens(open.character));
            break;
    }
}

}  // namespace

void exit_buttons(ExitPresses presses, TwoFrameButtons pictures, ResMut<Open> open) {
    // The query yields only buttons whose interaction changed, so holding one down does not repeat
    // its action.
    for (auto [state, button] : presses)
        if (state == Interaction::Pressed) exit_pressed(*open, button);
    for (auto [state, frames, image] : pictures) {
        const float p = state == Interaction::Pressed ? 1.0f : 0.0f;
        // The two frames are stacked, and p picks one by shifting the cut down a whole frame. For
        // w = 20 and h = 10 the normal cut covers y 0 to 30 and the pressed one 30 to 60, both
        // with x 0 to 60.
        const engine::ui::Rect cut{{0, 3 * frames.h * p}, {3 * frames.w, 3 * frames.h * (1 + p)}};
        if (image.read().rect != cut) image->rect = cut;
    }
}

void window_buttons(WindowPresses presses, ResMut<Open> open, ResMut<ui::Panes> panes, ResMut<Vault> vault,
                    MessageWriter<social::Social> social, ZenFieldParts zen, BagsNote bags) {
    for (auto [state, button] : presses) {
        if (state != Interaction::Pressed) continue;
        engine::log::info("windows: {} button", button_name(button));
        bool open_store = false;
        // Noted before the press is handled, so the note about missing bags follows only a press
        // that opened the expanded inventory, not one on another button while it was already open.
        const bool was_expanded = open.read().expanded;
        window_pressed(button, *open, *panes, *vault, zen, open_store);
        if (open_store) social.write(social::Social{social::Social::OpenStore{}});
        if (was_expanded || !bags.inv || !bags.log) continue;
        if (auto note = no_bags_note(open.read(), (*bags.inv)->extensions))
            (*bags.log)->system_line(std::move(*note), REFUSAL);
    }
}

// [SECTION] Tabs and wheel

std::array<Pane, 2> pressed_tab(std::array<Pane, 2> now, std::uint8_t panel, const Pane& pane) {
    // Say the slots show P and Q. Pressing Q in slot 0 swaps them to Q, P, so no pane is shown
    // twice. Pressing a third pane R there gives R, Q. With P and an empty slot, R goes to the
    // empty one and P stays, provided R is not itself the empty pane.
    const std::size_t i = panel < 2 ? panel : 1, other = 1 - i;
    if (now[i] == pane) return now;
    if (now[other] == pane) std::swap(now[0], now[1]);
    else if (now[other].kind == pane.kind) now[i] = pane;
    else if (now[other].is(Pane::Kind::None)) now[other] = pane;
    else now[i] = pane;
    return now;
}

void tab_buttons(TabPresses presses, ResMut<Open> open) {
    for (auto [state, tab] : presses) {
        if (state != Interaction::Pressed) continue;
        const std::array<Pane, 2> now = panes_now(open.read());
        // A press on the tab already shown ends here, so it neither resets the scroll nor marks
        // Open as changed.
        if (now[tab.panel < 2 ? tab.panel : 1] == tab.pane) continue;
        const std::array<Pane, 2> next = pressed_tab(now, tab.panel, tab.pane);
        engine::log::info("windows: tab {} in slot {}, the slots now {}", debug(tab.pane), tab.panel, debug(next));
        open->panes = next;
        // Both offsets go back to the top, since a swap can put a different grid behind either of
        // them.
        open->scroll = {0, 0};
    }
}

std::int32_t wheel_rows(std::span<const engine::input::MouseWheel> wheel) {
    float sum = 0;
    // The parts are summed before rounding: two pixel events of 15 make 0.5 + 0.5 = 1 row, where
    // rounding each would give 2. What is left after rounding is not carried over, so a frame of
    // 10 pixels moves nothing.
    for (const auto& w : wheel) sum += w.unit == engine::input::MouseScrollUnit::Pixel ? w.y / 30 : w.y;
    return static_cast<std::int32_t>(std::round(sum));
}

void scroll_rows(MessageReader<engine::input::MouseWheel> wheel, std::optional<PrimaryWindow> window,
                 std::optional<Res<hud::Display>> display, std::optional<Res<ui::Panes>> panes, ResMut<Open> open) {
    // The messages are collected before the early returns, so wheel turns made while nothing can
    // scroll are taken now and not left for a later frame.
    std::vector<engine::input::MouseWheel> frame;
    for (const auto& w : wheel.read()) frame.push_back(w);
    const Open& o = open.read();
    // The wheel works only in the two-panel layout with a shop docked, and not while an item is
    // held.
    if (!o.opt || !o.shop || o.held || frame.empty() || !window) return;
    const hud::Display d = display ? **display : hud::Display{};
    const auto at = panes ? cursor_grid(**window, d, **panes) : cursor_virt(**window, d);
    if (!at) return;
    const std::array<Pane, 2> shown = panes_now(o);
    std::optional<std::size_t> panel;
    // The pointer must be inside the panel and the panel must show a Dock pane; the search stops
    // at the first match.
    for (std::size_t i = 0; i < 2 && !panel; ++i)
        if (o.opt->panels[i].contains(*at) && shown[i].is(Pane::Kind::Dock)) panel = i;
    if (!panel) return;
    const Grid* g = o.shop->grid(shown[*panel].arg);
    // The last offset is the row count less 8: a grid of 15 rows scrolls from 0 to 7, while one of
    // 8 or fewer, or one not found, stays at 0.
    const std::int32_t limit = std::max((g ? g->rows : 0) - 8, 0);
    // A positive wheel sum lowers the offset: from row offset 2, one step gives 1. From 0 the
    // result would be -1 and is held at 0.
    const std::int32_t next = std::clamp(std::int32_t(o.scroll[*panel]) - wheel_rows(frame), 0, limit);
    // At either end the wheel changes nothing, and returning here avoids a write to Open that
    // would have the item tiles rebuilt.
    if (next == o.scroll[*panel]) return;
    open->scroll[*panel] = std::uint8_t(next);
    engine::log::info("windows: the docked grid scrolls to row {}", next + 1);
}

}  // namespace windows
