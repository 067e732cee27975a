// Scripted input: VORN_INPUT steps become the same keyboard, mouse, wheel, touch and focus
// messages real devices write, with a scripted pointer imposed on the window for the frame;
// VORN_TYPE types a text one character at a time.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "dev/clear_point.hpp"
#include "dev/script.hpp"
#include "dev/systems.hpp"
#include "dev/verbs.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "touch/menu.hpp"
#include "vocab/hud/screen.hpp"

namespace dev {

using namespace engine::ecs;
using engine::input::ButtonState;
using engine::input::KeyCode;
using engine::input::MouseButton;
using engine::input::TouchPhase;

bool Script::load(const char* name) {
    if (!read) {
        read = true;
        if (auto v = var(name)) this->steps = dev::steps(*v);
    }
    return this->steps.has_value();
}

std::optional<std::size_t> clear_ray(Entity target, std::span<const combat::PickRay> rays,
                                     std::span<const combat::PickActor> picks, std::optional<glm::vec3> hero) {
    for (std::size_t i = 0; i < rays.size(); ++i)
        if (combat::pick(rays[i], picks, false, hero) == target) return i;
    return std::nullopt;
}

namespace {

constexpr float NEVER = std::numeric_limits<float>::infinity();

std::string ascii_lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

struct Frame {
    InputOut& out;
    FakeCursor& cursor;
    Entity window;
    engine::window::Window* win;
    hud::Display display;
};

// The flag of a modifier key in `m`; null for any other key.
bool* modifier_of(engine::input::Modifiers& m, KeyCode code) {
    switch (code) {
        case KeyCode::ShiftLeft:
        case KeyCode::ShiftRight: return &m.shift;
        case KeyCode::ControlLeft:
        case KeyCode::ControlRight: return &m.control;
        case KeyCode::AltLeft:
        case KeyCode::AltRight: return &m.alt;
        case KeyCode::SuperLeft:
        case KeyCode::SuperRight: return &m.super;
        default: return nullptr;
    }
}

// A key event with the modifiers held as it happens, as a window's are: a modifier's own
// press already counts it held, its release no more.
void key(Frame& f, KeyCode code, bool pressed) {
    if (bool* held = modifier_of(f.cursor.mods, code)) *held = pressed;
    auto m = key_message(code, pressed);
    m.window = f.window;
    m.modifiers = f.cursor.mods;
    f.out.keys.write(std::move(m));
}

void button(Frame& f, MouseButton b, bool pressed) {
    if (pressed && f.out.clicks) (*f.out.clicks)->pressed(b, f.cursor.mods);
    f.out.buttons.write({b, pressed ? ButtonState::Pressed : ButtonState::Released, f.window});
}

void touch(Frame& f, TouchPhase phase, glm::vec2 at, std::uint64_t finger = 0) {
    f.out.touches.write({phase, at, finger, f.window});
}

// The scripted second finger's id.
constexpr std::uint64_t SECOND_FINGER = 1;

bool second_finger_verb(std::string_view verb) { return verb.ends_with('2'); }

std::vector<std::string_view> split_plus(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t at = 0;
    while (at <= s.size()) {
        const std::size_t end = std::min(s.find('+', at), s.size());
        out.push_back(s.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

// The due time of a step's first word; none when it cannot be read.
std::optional<float> due(std::string_view word, float strike_time) {
    if (word.starts_with('+')) {
        auto d = decimal(word.substr(1));
        if (!d) return std::nullopt;
        return strike_time == 0 ? NEVER : strike_time + float(*d);
    }
    auto t = decimal(word);
    if (!t) return std::nullopt;
    return float(*t);
}

// The window point of an argument's coordinates; none when it holds none.
std::optional<glm::vec2> window_point(const Frame& f, std::string_view verb, std::optional<std::string_view> arg) {
    if (!arg) return std::nullopt;
    const std::size_t comma = arg->find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    auto x = decimal(arg->substr(0, comma)), y = decimal(arg->substr(comma + 1));
    if (!x || !y) return std::nullopt;
    glm::vec2 at{float(*x), float(*y)};
    const bool pixels = verb == "ptap" || verb == "pdrag" || verb == "pclick" || verb == "ptouch" || verb == "ptouch2" ||
                        verb == "pdrag2";
    if (!pixels && f.win) {
        const hud::Transform t = at.y >= 429 ? hud::bar_scale(*f.win, f.display) : hud::scale(*f.win, f.display);
        at = t.to_window(at);
    }
    return at;
}

// Moves the pointer when the argument holds coordinates; whether it did. The second finger
// leaves the pointer where it is.
bool point(Frame& f, std::string_view verb, std::optional<std::string_view> arg) {
    if (second_finger_verb(verb)) return false;
    const auto at = window_point(f, verb, arg);
    if (!at) return false;
    f.cursor.placed = true;
    f.cursor.at = *at;
    return true;
}

// The second finger's verbs; false for another verb. A finger needs a place to come down.
bool second_finger(Frame& f, std::string_view verb, std::optional<std::string_view> arg) {
    if (!second_finger_verb(verb)) return false;
    const auto at = window_point(f, verb, arg);
    if (verb.ends_with("touch2")) {
        if (!at) return true;
        f.cursor.second_at = *at;
        touch(f, TouchPhase::Started, *at, SECOND_FINGER);
        return true;
    }
    if (at) f.cursor.second_at = *at;
    touch(f, verb.ends_with("drag2") ? TouchPhase::Moved : TouchPhase::Ended, f.cursor.second_at, SECOND_FINGER);
    return true;
}

void over(Frame& f, std::string_view name, const Actors& actors, const OrbitCams& cams, const Heroes& heroes) {
    std::optional<Entity> found;
    const actors::Actor* named = nullptr;
    glm::vec3 where{0};
    std::vector<combat::PickActor> picks;
    for (auto [e, a, t, vis] : actors) {
        picks.push_back({e, &a, t.translation, vis && *vis == engine::render::Visibility::Hidden});
        if (!found && !a.dead && ascii_lower(a.name) == ascii_lower(name)) {
            found = e;
            named = &a;
            where = t.translation;
        }
    }
    const engine::render::Transform* cam = nullptr;
    const engine::render::Projection* proj = nullptr;
    for (auto [t, p] : cams) {
        cam = &t;
        proj = &p;
    }
    if (!found || !cam || !f.win) {
        engine::log::info("input: over {}: nobody of that name in view", name);
        return;
    }
    const glm::vec2 size(f.win->width(), f.win->height());
    const glm::mat4 projection = proj->matrix(size), camera = cam->matrix();
    // Its middle first, then higher, lower and to either side (the camera's right).
    const glm::vec3 right = glm::vec3(camera[0]);
    std::vector<glm::vec2> points;
    std::vector<combat::PickRay> rays;
    for (float side : {0.0f, -30.0f, 30.0f})
        for (float height : {60.0f, 100.0f, 25.0f}) {
            const auto p = engine::render::world_to_viewport(projection, camera, size, where + glm::vec3(0, 0, height) + right * side);
            const auto r = p ? engine::render::viewport_to_world(projection, camera, size, *p) : std::nullopt;
            if (!r) continue;
            points.push_back(*p);
            rays.push_back({r->origin, r->direction});
        }
    if (points.empty()) {
        engine::log::info("input: over {}: not on screen (behind the camera)", name);
        return;
    }
    std::size_t at = 0;
    // The hero's own figure covers what stands behind it, for the click's pick as for the hover's.
    std::optional<glm::vec3> hero;
    for (const engine::render::Transform& t : heroes) hero = t.translation;
    if (auto clear = clear_ray(*found, rays, picks, hero)) at = *clear;
    else engine::log::info("input: over {}: figures nearer the camera cover all of it", name);
    const glm::vec2 p = points[at];
    if (p.x < 0 || p.y < 0 || p.x > size.x || p.y > size.y) {
        engine::log::info("input: over {}: off the window at {:.0f},{:.0f} px", name, p.x, p.y);
        return;
    }
    f.cursor.placed = true;
    f.cursor.at = p;
    engine::log::info("input: over {} ({}) at {:.0f},{:.0f} px", named->name, named->id, p.x, p.y);
}

std::vector<KeyCode> key_codes(std::string_view arg) {
    std::vector<KeyCode> out;
    for (std::string_view part : split_plus(arg)) {
        if (auto code = key_code(part)) out.push_back(*code);
        else engine::log::warn("input: no key named {}, skipped", text::debug_cut(part, 40));
    }
    return out;
}

void keys(Frame& f, std::string_view arg, bool press, bool release) {
    for (KeyCode code : key_codes(arg)) {
        if (press) key(f, code, true);
        if (release) f.cursor.pending.emplace_back(code, std::nullopt);
    }
}

// A chord within one frame, as a key tool types it: down in order, up in reverse order.
void quick_keys(Frame& f, std::string_view arg) {
    const std::vector<KeyCode> codes = key_codes(arg);
    for (KeyCode code : codes) key(f, code, true);
    for (auto it = codes.rbegin(); it != codes.rend(); ++it) key(f, *it, false);
}

void resize(Frame& f, std::uint32_t w, std::uint32_t h) {
    if (!f.win) return;
    f.win->resolution.physical_width = w;
    f.win->resolution.physical_height = h;
}

// The touch verbs at the fake cursor, nothing while it is not placed; false for another verb.
bool touch_verb(Frame& f, std::string_view verb) {
    const bool tap = verb == "tap" || verb == "ptap";
    if (!tap && verb != "touch" && verb != "ptouch" && verb != "drag" && verb != "pdrag" && verb != "lift") return false;
    if (!f.cursor.placed) return true;
    if (tap) {
        touch(f, TouchPhase::Started, f.cursor.at);
        f.cursor.lift = true;
        f.cursor.lift_at = f.cursor.at;
        return true;
    }
    const TouchPhase phase = verb.ends_with("touch") ? TouchPhase::Started
                             : verb.ends_with("drag")  ? TouchPhase::Moved
                                                       : TouchPhase::Ended;
    touch(f, phase, f.cursor.at);
    return true;
}

// The mouse button verbs; a click releases in the next frame, a quick click in its own. False
// for another verb.
bool mouse_verb(Frame& f, std::string_view verb) {
    if (verb == "qclick") {
        button(f, MouseButton::Left, true);
        button(f, MouseButton::Left, false);
    } else if (verb == "click" || verb == "pclick" || verb == "rclick") {
        const MouseButton b = verb == "rclick" ? MouseButton::Right : MouseButton::Left;
        button(f, b, true);
        f.cursor.pending.emplace_back(std::nullopt, b);
    } else if (verb == "ldown" || verb == "rdown") {
        button(f, verb == "ldown" ? MouseButton::Left : MouseButton::Right, true);
    } else if (verb == "lup" || verb == "rup") {
        f.cursor.pending.emplace_back(std::nullopt, verb == "lup" ? MouseButton::Left : MouseButton::Right);
    } else {
        return false;
    }
    return true;
}

// One typed character: its key goes down with the text and comes up in the next frame.
void type_char(Frame& f, std::string_view c) {
    const KeyCode code = key_code(c).value_or(KeyCode::Unidentified);
    engine::input::KeyboardInput m;
    m.key_code = code;
    m.logical_key = engine::input::Key::character(std::string(c));
    m.text = std::string(c);
    m.window = f.window;
    m.modifiers = f.cursor.mods;
    f.out.keys.write(std::move(m));
    f.cursor.pending.emplace_back(code, std::nullopt);
}

// Turns the window upright or back, or asks the window manager to when VORN_TURN_BY is "wm".
void turn_window(Frame& f) {
    const std::uint32_t w = f.win->resolution.physical_width, h = f.win->resolution.physical_height;
    if (var("VORN_TURN_BY") == std::optional<std::string>("wm")) {
        engine::log::info("dev: turn: asks the window manager for {:.0f}x{:.0f}", f.win->height(), f.win->width());
        return;
    }
    engine::log::info("dev: turn: the window {}x{} px -> {}x{}", w, h, h, w);
    resize(f, h, w);
}

// Brings the window back at WxH from `arg`, 1280x720 without one.
void restore_window(Frame& f, InputState& st, std::optional<std::string_view> arg) {
    st.minimized = false;
    std::uint32_t w = 1280, h = 720;
    if (arg)
        if (auto x = arg->find('x'); x != std::string_view::npos) {
            auto a = whole(arg->substr(0, x), 1u << 16), b = whole(arg->substr(x + 1), 1u << 16);
            if (a && b) {
                w = std::uint32_t(*a);
                h = std::uint32_t(*b);
            }
        }
    resize(f, w, h);
    engine::log::info("dev: restore: the window is {}x{} px", w, h);
}

// Taps the centre of the open touch menu's row of the command in `arg`.
void tap_menu(Frame& f, std::optional<std::string_view> arg, const std::optional<Res<touch::MenuRows>>& menu) {
    const std::optional<std::uint64_t> command = arg ? whole(*arg, 1u << 16) : std::nullopt;
    const glm::vec2* centre = nullptr;
    if (command && menu)
        for (const auto& [c, at] : (*menu)->rows)
            if (c == *command) {
                centre = &at;
                break;
            }
    if (!centre) {
        engine::log::warn("input: no open menu row for command {}", text::debug_cut(arg.value_or(""), 40));
        return;
    }
    f.cursor.placed = true;
    f.cursor.at = *centre;
    touch(f, TouchPhase::Started, *centre);
    f.cursor.lift = true;
    f.cursor.lift_at = *centre;
}

// Carries out one verb.
void act(Frame& f, InputState& st, std::string_view verb, std::optional<std::string_view> arg) {
    if (second_finger(f, verb, arg) || touch_verb(f, verb) || mouse_verb(f, verb)) return;
    if (verb == "key" || verb == "down" || verb == "up") {
        if (arg) keys(f, *arg, verb != "up", verb != "down");
    } else if (verb == "qkey") {
        if (arg) quick_keys(f, *arg);
    } else if (verb == "char") {
        if (arg && text::char_count(*arg) == 1) type_char(f, *arg);
    } else if (verb == "wheel" || verb == "wheelpx") {
        const float n = arg ? float(decimal(*arg).value_or(0)) : 0.0f;
        const auto unit = verb == "wheel" ? engine::input::MouseScrollUnit::Line : engine::input::MouseScrollUnit::Pixel;
        f.out.wheels.write({unit, 0, n, f.window});
    } else if (verb == "focus" || verb == "blur") {
        f.out.focus.write({f.window, verb == "focus"});
    } else if (verb == "turn" && f.win) {
        turn_window(f);
    } else if (verb == "minimize") {
        st.minimized = true;
        resize(f, 0, 0);
        engine::log::info("dev: minimize: the window is 0x0 px");
    } else if (verb == "restore") {
        restore_window(f, st, arg);
    }
}

}  // namespace

namespace {

// What the last frame left to let go: keys, buttons and a lifted finger.
void release_last_frame(Frame& f) {
    for (auto [code, b] : std::exchange(f.cursor.pending, {})) {
        if (code) key(f, *code, false);
        if (b) button(f, *b, false);
    }
    if (f.cursor.lift) {
        f.cursor.lift = false;
        touch(f, TouchPhase::Ended, f.cursor.lift_at);
    }
}

// Every step whose time has come, in script order; a step without a time is skipped.
void run_due_steps(Frame& f, InputState& st, InputView& view) {
    const float now = engine::time::now_of(view.time);
    const std::vector<std::string>& steps = *st.script.steps;
    while (st.script.next < steps.size()) {
        const std::string& step = steps[st.script.next];
        const std::vector<std::string_view> w = words(step);
        std::optional<float> at = w.empty() ? std::nullopt : due(w[0], view.strike ? (*view.strike)->time : 0.0f);
        if (!at || w.size() < 2) {
            ++st.script.next;
            continue;
        }
        if (now < *at) break;
        ++st.script.next;
        const std::string_view verb = w[1];
        if (!known_verb(verb)) {
            engine::log::warn("input: step \"{}\": no verb {}, skipped", step, verb);
            continue;
        }
        const std::optional<std::string_view> arg = w.size() > 2 ? std::optional(w[2]) : std::nullopt;
        const bool moved = point(f, verb, arg);
        if (verb == "over") {
            const std::size_t from = step.find("over") + 4;
            over(f, text::trim(std::string_view(step).substr(from)), view.actors, view.cams, view.heroes);
        }
        const bool touching = verb == "drag" || verb == "lift" || verb == "tapmenu" || verb == "tap" || verb == "touch";
        f.cursor.touch = touching || (f.cursor.touch && !moved);
        engine::log::info("input: {}", step);
        if (verb == "tapmenu")
            tap_menu(f, arg, view.menu);
        else
            act(f, st, verb, arg);
    }
}

// The placed cursor stands in for the window's own for this frame, unless a finger is down on
// a real screen; where the real one was is kept to give back.
void impose_cursor(Frame& f) {
    FakeCursor& cursor = f.cursor;
    if (!cursor.placed || (cursor.touch && !var("VORN_OFFSCREEN")) || !f.win) return;
    const auto own = f.win->physical_cursor;
    cursor.real_inside = own && own->x >= 0 && own->y >= 0 && own->x < float(f.win->resolution.physical_width) &&
                         own->y < float(f.win->resolution.physical_height);
    if (cursor.real_inside) cursor.real_at = *own;
    f.win->physical_cursor = cursor.at * f.win->scale_factor();
}

}  // namespace

void input(InputOut out, ResMut<FakeCursor> cursor, PrimaryWindow window, InputView view, Local<InputState> state) {
    if (!state->script.load("VORN_INPUT")) return;
    Frame f{out, *cursor, Entity::null(), nullptr, view.display ? **view.display : hud::Display{}};
    for (auto [e, w] : window) {
        f.window = e;
        f.win = &*w;
    }
    release_last_frame(f);
    if (state->minimized && f.win && f.win->resolution.physical_width != 0) resize(f, 0, 0);
    run_due_steps(f, *state, view);
    impose_cursor(f);
}

void real_cursor(Res<FakeCursor> cursor, PrimaryWindow window) {
    if (!cursor->placed || (cursor->touch && !var("VORN_OFFSCREEN"))) return;
    for (auto [e, w] : window) {
        const std::optional<glm::vec2> own = cursor->real_inside ? std::optional(cursor->real_at) : std::nullopt;
        if (w.read().physical_cursor != own) w->physical_cursor = own;
    }
}

void type_keys(MessageWriter<engine::input::KeyboardInput> keys, PrimaryWindow window,
               std::optional<Res<engine::time::Time<>>> time, Local<Typed> typed) {
    if (!typed->read) {
        typed->read = true;
        if (auto v = var("VORN_TYPE")) typed->text = text::decode(*v);
    }
    if (!typed->text) return;
    Entity win = Entity::null();
    for (auto [e, w] : window) win = e;
    auto write = [&](engine::input::KeyboardInput m) {
        m.window = win;
        keys.write(std::move(m));
    };
    if (typed->enter_owed) {
        typed->enter_owed = false;
        write(key_message(KeyCode::Enter, false));
    }
    const std::u32string& t = *typed->text;
    const float elapsed = engine::time::now_of(time);
    const float slots = std::max((elapsed - 2.0f) / 0.15f, 0.0f);
    if (typed->done >= t.size() || float(typed->done) >= slots) return;
    const char32_t c = t[typed->done++];
    if (c == U'\t') {
        write(key_message(KeyCode::Tab, true));
    } else if (c == U'|') {
        write(key_message(KeyCode::Enter, true));
        typed->enter_owed = true;
    } else if (c != U'~') {
        char32_t typed_char = c;
        if (c == U'\\' && typed->done < t.size() && t[typed->done] == U'~') {
            ++typed->done;
            typed_char = U'~';
        }
        engine::input::KeyboardInput m;
        m.key_code = KeyCode::KeyA;
        const std::string s = text::encode(std::u32string_view(&typed_char, 1));
        m.logical_key = engine::input::Key::character(s);
        m.text = s;
        write(std::move(m));
    }
}

}  // namespace dev
