// The fan menu's decisions: the tables' names, the developer script VORN_FAN, opening and arming
// from the phone keys, picking by tap or by lifting a held finger, carrying out a pick, the
// unfold clock and the fan key's face.
#include <cmath>

#include <fmt/format.h>

#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "fan/systems.hpp"
#include "i18n/i18n.hpp"
#include "phone_app/key.hpp"
#include "phone_app/keys.hpp"

namespace fan {

using namespace engine::ecs;
using engine::input::KeyCode;
using engine::input::MouseButton;

// Indexed by the enum's numbers, which differ from the order of ITEMS: Command is 4 but stands
// third in the table. The value must be in range, as nothing checks it.
std::string_view name(Item i) {
    static constexpr std::array<std::string_view, 6> N{"Map", "Look", "Party", "Trade", "Command", "Global"};
    return N[std::size_t(i)];
}
std::string_view name(Row r) {
    static constexpr std::array<std::string_view, 5> N{"Normal", "Party", "Guild", "Whisper", "Global"};
    return N[std::size_t(r)];
}

const hud::Display& PhoneKeys::shown() const {
    // Static because a reference is returned: the default must outlive the call when there is no
    // display resource.
    static const hud::Display none{};
    return display ? **display : none;
}

std::pair<ui::Rect, ui::Rect> PhoneKeys::rects(const engine::window::Window& window) const {
    const auto k = phone_app::placed_keys(window, shown(), open ? (*open)->left_edge() : std::nullopt,
                                          panes ? &**panes : nullptr, corner ? (*corner)->y : phone_app::CORNER_BOTTOM);
    // Chat first, then the fan's key; callers unpack the pair by position.
    return {k[phone_app::CHAT], k[phone_app::MORE]};
}

// [SECTION] The script

std::optional<Step> next_step(std::string_view script, std::uint32_t done, double now) {
    // Counts only steps with text, so done must be counted the same way. Steps keep the script's
    // order: for "1 open; 3 pick:map" with done 1, time 2.5 gives nothing and time 3 gives
    // "pick:map".
    std::uint32_t seen = 0;
    // at may equal the size: a closing semicolon leaves an empty last step, and end + 1 then ends
    // the loop.
    for (std::size_t at = 0; at <= script.size();) {
        std::size_t end = script.find(';', at);
        if (end == std::string_view::npos) end = script.size();
        const std::string step = std::string(text::trim(script.substr(at, end - at)));
        at = end + 1;
        if (step.empty()) continue;
        if (seen++ < done) continue;
        const std::size_t space = step.find(' ');
        if (space == std::string::npos) return std::nullopt;  // never runs, and holds back the rest
        const std::string time = step.substr(0, space);
        double when = 0;
        const auto [p, ec] = std::from_chars(time.data(), time.data() + time.size(), when);
        // The whole word must parse. A time that does not parse holds nothing back, so "x open" is
        // due at once.
        const bool number = ec == std::errc{} && p == time.data() + time.size();
        if (number && when > now) return std::nullopt;
        return Step{step, std::string(text::trim(std::string_view(step).substr(space + 1)))};
    }
    return std::nullopt;
}

// The first match in table order wins: "row:g" gives Global chat, "row:gu" gives Guild. Only the
// label is lower-cased, so "row:Guild" ends in the warning. An unknown command returns an empty
// result without one.
Scripted scripted(std::string_view c) {
    Scripted out;
    if (c == "open") out.press = false;
    else if (c == "chat") out.press = true;
    else if (c == "fold") out.fold = true;
    else if (c.starts_with("row:")) {
        const std::string_view want = c.substr(4);
        for (const ChatRow& r : ROWS)
            if (text::to_lower(r.label).starts_with(want)) {
                out.pick = Do::row(r.row);
                return out;
            }
        out.warning = fmt::format("fan: no row {}", text::debug(want));
    } else if (c.starts_with("pick:")) {
        const std::string_view want = c.substr(5);
        for (const KeyRow& k : ITEMS)
            if (text::to_lower(k.label).starts_with(want) || k.picture == want) {
                out.pick = Do::pick(k.item);
                return out;
            }
        out.warning = fmt::format("fan: no key {}", text::debug(want));
    }
    return out;
}

void dev(Res<engine::time::Time<>> time, ResMut<Fan> fan, MessageWriter<Press> press, MessageWriter<Do> out) {
    const std::optional<std::string> script = env::raw("VORN_FAN");
    if (!script) return;
    // At most one step per frame. dev is first in the chain, so control and apply can read its
    // messages in the same frame.
    const auto step = next_step(*script, fan.read().dev_steps, time->elapsed_secs_f64());
    if (!step) return;
    // Counted before it is carried out, so a step that only warns is not repeated. reset clears
    // the count, and the script starts over in the next play.
    fan->dev_steps += 1;
    engine::log::info("fan: dev step {}", text::debug(step->step));
    const Scripted s = scripted(step->command);
    if (s.press) press.write(Press{*s.press});
    if (s.fold) fan->open = fan->chat_open = false;
    if (s.pick) out.write(*s.pick);
    if (s.warning) engine::log::warn("{}", *s.warning);
}

// [SECTION] Control

std::optional<Do> hit(const std::vector<FanTarget>& targets, glm::vec2 p) {
    // The first target wins, and place puts keys before rows. A key of radius 19 takes points
    // within 23; a row, with radius 0, takes a box of 140 by 44 around its centre.
    for (const FanTarget& t : targets) {
        const glm::vec2 d = p - t.pos;
        const bool in = glm::length(d) <= t.radius + 4 || (t.is_row && std::abs(d.x) <= 70 && std::abs(d.y) <= 22);
        if (in) return Do{t.is_row, t.value};
    }
    return std::nullopt;
}

namespace {

// lit was set by track at the end of an earlier frame; the direct reads catch what has been armed
// since.
bool armed_now(const Fan& f, const Armables& a) {
    return f.lit || (a.lookup && (*a.lookup).read().armed) || (a.armed && (*a.armed).read().armed);
}

// A finger held on the Chat key or the fan's key opens that one; whether one was.
bool held_keys(ControlIn& in, ResMut<Fan>& fan, const engine::window::Window& win, const PhoneKeys& keys, bool typing) {
    bool acted = false;
    const auto [chat_key, fan_key] = keys.rects(win);
    for (const Held& h : in.held.read()) {
        if (typing) continue;
        if (chat_key.contains(h.pos)) {
            engine::log::info("fan: the Chat key held");
            fan->chat_open = true;
            fan->open = false;
        } else if (fan_key.contains(h.pos)) {
            engine::log::info("fan: the fan's key held");
            fan->open = true;
            fan->chat_open = false;
        } else {
            continue;
        }
        // With armed set the next lift picks, so the finger can slide from the key to an entry and
        // let go there.
        fan->armed = acted = true;
    }
    return acted;
}

// A press of the fan's key: the chat, a disarm of what is armed, or the fan opened or folded.
bool presses(ControlIn& in, ResMut<Fan>& fan, Armables& arms, bool typing) {
    bool acted = false;
    for (const Press& p : in.press.read()) {
        // The order of the branches matters: the chat opens even while typing, the fan's key does
        // nothing then, and with something armed a press only disarms, so opening the fan takes
        // another press.
        if (p.chat) {
            fan->chat_open = fan->armed = acted = true;
            fan->open = false;
            engine::log::info("fan: the Chat key held");
        } else if (typing) {
            engine::log::info("fan: not while the chat line is open");
        } else if (armed_now(fan.read(), arms)) {
            if (arms.lookup) (*arms.lookup)->armed = false;
            if (arms.armed) (*arms.armed)->armed = std::nullopt;
            engine::log::info("fan: disarmed");
            acted = true;
        } else {
            fan->open = !fan.read().open;
            fan->chat_open = false;
            // Opening also arms the release, so press, slide and let go can pick in one movement;
            // folding takes that back.
            fan->armed = fan.read().open;
            acted = true;
            engine::log::info("fan: {}", fan.read().open ? "open" : "folded");
        }
    }
    return acted;
}

// The release that picks: a lifted finger, else the left button let go over the window.
void release_pick(ControlIn& in, ResMut<Fan>& fan, const engine::window::Window& win, MessageWriter<Do>& out) {
    // A lift takes precedence over the mouse button, and the last one read counts. Both need
    // armed.
    std::optional<glm::vec2> release;
    bool released = false;
    std::optional<glm::vec2> lift;
    for (const Lifted& l : in.lifted.read()) lift = l.pos;
    if (lift && fan.read().armed) {
        release = lift;
        released = true;
    } else if (!lift && fan.read().armed && in.mouse->just_released(MouseButton::Left)) {
        released = true;
        // The cursor is in physical pixels, so it is divided by the scale factor to match the
        // targets: 900,600 at factor 3 becomes 300,200. With no cursor over the window the release
        // still counts but picks nothing.
        if (const auto c = win.physical_cursor; c && c->x >= 0 && c->y >= 0 && c->x <= float(win.physical_width()) &&
                                                c->y <= float(win.physical_height()))
            release = *c / win.scale_factor();
    }
    if (!released) return;
    // Used up by the first release, hit or miss; a miss does not close the menu here.
    fan->armed = false;
    if (release)
        if (const auto d = hit(fan.read().targets, *release)) out.write(*d);
}

// Folding: a click elsewhere folds the open fan in the next frame, Escape or typing at once.
void fold(ControlIn& in, ResMut<Fan>& fan, bool acted, bool nothing_pressed, bool typing) {
    // Carries out the fold noted in the frame before, unless a phone key acted in this one.
    if (fan.read().fold_next && !acted) {
        fan->fold_next = false;
        if (fan.read().open || fan.read().chat_open) {
            fan->open = fan->chat_open = false;
            engine::log::info("fan: folded");
        }
    }
    // Dropped even when a key acted, so an old click cannot fold the menu later.
    if (fan.read().fold_next) fan->fold_next = false;
    const Fan& f = fan.read();
    if ((f.open && !acted) || (!f.open && f.chat_open && !acted)) {
        // Put off by a frame so that a hold or press of a phone key arriving then can still cancel
        // it. A click on any pressed UI element does not count as elsewhere.
        if (in.mouse->just_pressed(MouseButton::Left) && nothing_pressed) fan->fold_next = true;
        if (in.keys->just_pressed(KeyCode::Escape) || typing) {
            fan->open = fan->chat_open = false;
            engine::log::info("fan: folded");
        }
    }
}

}  // namespace

void control(ControlIn in, PrimaryWindow window, PhoneKeys keys, Armables arms, KeyPresses key_presses,
             RowPresses row_presses, AllPressed all, ResMut<Fan> fan, MessageWriter<Do> out) {
    auto [window_entity, win] = *window;
    (void)window_entity;
    // Only the chat line and text fields take the keyboard; a message box does not.
    const bool typing = in.typing && ((*in.typing)->chat || (*in.typing)->field);
    // The order matters: the two helpers settle open, armed and acted; release_pick then tests the
    // targets place left in the last frame; fold comes last because it needs acted.
    bool acted = held_keys(in, fan, win, keys, typing);
    // presses stands on the left so that it runs even after held_keys acted; the other way round,
    // || would skip it.
    acted = presses(in, fan, arms, typing) || acted;
    // The check of open keeps keys that are still folding away from being chosen.
    for (auto [i, k] : key_presses)
        if (i == engine::ui::Interaction::Pressed && fan.read().open && k.index < ITEMS.size())
            out.write(Do::pick(ITEMS[k.index].item));
    for (auto [i, r] : row_presses)
        if (i == engine::ui::Interaction::Pressed && r.index < ROWS.size()) out.write(Do::row(ROWS[r.index].row));
    release_pick(in, fan, win, out);
    bool nothing_pressed = true;
    for (const engine::ui::Interaction& i : all)
        if (i == engine::ui::Interaction::Pressed) nothing_pressed = false;
    fold(in, fan, acted, nothing_pressed, typing);
}

// [SECTION] Carrying out

void apply(MessageReader<Do> chosen, PrimaryWindow window, ApplyOut out, ResMut<Fan> fan, Local<std::vector<KeyCode>> held) {
    auto [window_entity, win] = *window;
    (void)win;
    // Second half of a key stroke: a key sent in the previous run with the flag false is sent
    // again with true and then forgotten, so each choice sends the pair once.
    for (KeyCode k : *held) out.keys.write(phone_app::key(k, "", true, window_entity));
    held->clear();
    const chat::Colour tip = chat::Colour::linear8(255, 210, 100);
    // Without a chat log the tip is dropped and the action still goes ahead.
    const auto say = [&](std::string text) {
        if (out.log) (*out.log)->push(std::move(text), tip);
    };
    for (const Do& d : chosen.read()) {
        if (d.is_row) {
            const Row row{d.value};
            engine::log::info("fan: chat menu {}", name(row));
            // SayTo carries the Row number as it is, so renumbering Row would change what is sent.
            // Global writes the same message as the fan's Global key instead.
            if (row == Row::Global) out.social.write(social::Social{social::SocialKinds::Chat{}});
            else out.say.write(chat::SayTo{d.value});
        } else {
            const Item item{d.value};
            engine::log::info("fan: {}", name(item));
            switch (item) {
                case Item::Map:
                case Item::Command:
                    // The key comes from ITEMS: Map sends Tab, Command sends KeyD. An item without
                    // a key would send nothing.
                    for (const KeyRow& k : ITEMS)
                        if (k.item == item && k.key) {
                            out.keys.write(phone_app::key(*k.key, "", false, window_entity));
                            held->push_back(*k.key);
                        }
                    break;
                case Item::Look:
                    // The look-up is armed directly in its resource, while Party and Trade ask for
                    // arming by message.
                    if (out.lookup) (*out.lookup)->armed = true;
                    engine::log::info("wiki: look-up armed");
                    say("Tap an item, monster, NPC or player to open its wiki page. Double-tap bare ground to cancel.");
                    break;
                case Item::Party:
                    out.arm.write(cmdwin::Arm{cmdwin::Cmd::Party});
                    say(std::string(i18n::tr("fan.tap_a_player_next_to")));
                    break;
                case Item::Trade:
                    out.arm.write(cmdwin::Arm{cmdwin::Cmd::Trade});
                    say(std::string(i18n::tr("fan.tap_a_player_next_to_2")));
                    break;
                case Item::Global: out.social.write(social::Social{social::SocialKinds::Chat{}}); break;
            }
        }
        (void)out.mouse->clear_just_pressed(MouseButton::Left);
        // Every choice shuts both menus; unfold is left alone for tick to run down.
        fan->open = fan->chat_open = fan->armed = false;
    }
}

// [SECTION] Clock and face

float unfolded(float unfold, bool open, float dt) {
    // Unfolding takes 0.235 s, folding about 0.14 s. The clamps land exactly on LANDED and 0,
    // which the comparisons in tick rely on.
    return open ? std::min(unfold + dt, LANDED) : std::max(unfold - 1.7f * dt, 0.0f);
}

void tick(Res<engine::time::Time<>> time, ResMut<Fan> fan, Local<std::optional<float>> slow) {
    // Parsed on the first run and then kept. Trailing text, a number below 1 or infinity leaves
    // the factor at 1; a value of 4 stretches the unfolding to 0.94 s.
    if (!*slow) {
        float k = 1;
        if (const auto v = env::raw("VORN_FAN_SLOW")) {
            float parsed = 0;
            const auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), parsed);
            if (ec == std::errc{} && p == v->data() + v->size() && parsed >= 1 && std::isfinite(parsed)) k = parsed;
        }
        *slow = k;
    }
    // The cap keeps one long frame from swallowing the movement: from 0 it takes at least three
    // ticks to land.
    const float dt = std::min(time->delta_secs(), 0.1f) / **slow;
    const float next = unfolded(fan.read().unfold, fan.read().open, dt);
    // At either end the clock stands still, so each message below is logged once per arrival and
    // fan is not written.
    if (next == fan.read().unfold) return;
    if (next >= LANDED) engine::log::info("fan: landed ({} keys, {:.2f} s)", ITEMS.size(), LANDED * **slow);
    else if (next == 0) engine::log::info("fan: gone");
    fan->unfold = next;
}

// The look-up comes before a command, and any command but Party shows "trade". "more" stands for
// nothing armed, and track compares against it.
std::string_view face_name(bool look, const std::optional<cmdwin::Armed::Command>& armed) {
    if (look) return "look";
    if (armed) return armed->cmd == cmdwin::Cmd::Party ? "party" : "trade";
    return "more";
}

// Last in the chain, so it already sees a look-up that apply armed in the same frame.
void track(Armables arms, ResMut<Fan> fan, ResMut<Face> face) {
    const bool look = arms.lookup && (*arms.lookup).read().armed;
    const std::optional<cmdwin::Armed::Command> armed = arms.armed ? (*arms.armed).read().armed : std::nullopt;
    const std::string_view n = face_name(look, armed);
    const bool something = n != "more";
    if (fan.read().lit != something) fan->lit = something;
    (void)face.set_if_neq(Face{n, fan.read().open || something});
}

// A fresh Fan drops the cached layout, the unfold clock and the script's step count together, so
// the next play starts folded and computes its layout anew.
void reset(ResMut<Fan> fan, ResMut<Face> face) {
    *fan = Fan{};
    *face = Face{};
}

}  // namespace fan
