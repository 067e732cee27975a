// The world map's keys and pointer: Tab opens the window and Tab or Escape closes it, while it
// is open no other key reaches the game (mapview::keys); the mouse and fingers pan and zoom the
// view, reset it by double-click, and mark tiles for the party by click, tap or hold
// (mapview::mouse).
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/log/log.hpp"
#include "mapview/systems.hpp"

namespace mapview {

namespace input = engine::input;
using input::KeyCode;

// [SECTION] Keys

namespace {

constexpr std::array<KeyCode, 8> MODIFIERS{KeyCode::ShiftLeft,  KeyCode::ShiftRight, KeyCode::ControlLeft,
                                           KeyCode::ControlRight, KeyCode::AltLeft,  KeyCode::AltRight,
                                           KeyCode::SuperLeft,  KeyCode::SuperRight};

bool modifier(KeyCode k) { return std::ranges::find(MODIFIERS, k) != MODIFIERS.end(); }
bool modifier(const input::Key& k) {
    return k.is(input::NamedKey::Shift) || k.is(input::NamedKey::Control) || k.is(input::NamedKey::Alt) ||
           k.is(input::NamedKey::Super);
}

// Every key held, pressed or released this frame, modifiers aside, forgotten for the frame.
template <class T>
void swallow(input::ButtonInput<T>& keys) {
    std::vector<T> all;
    for (auto list : {keys.get_pressed(), keys.get_just_pressed(), keys.get_just_released()})
        for (const T& k : list)
            if (!modifier(k) && std::ranges::find(all, k) == all.end()) all.push_back(k);
    for (const T& k : all) keys.reset(k);
}

}  // namespace

void keys(KeyGuards guards, ResMut<input::ButtonInput<KeyCode>> codes,
          std::optional<ResMut<input::ButtonInput<input::Key>>> logical, ResMut<ui::Panes> panes) {
    if (guards.typing) {
        const hud::Typing& t = **guards.typing;
        if (t.chat || t.field || t.npc) return;
    }
    if (guards.asks && (*guards.asks)->busy()) return;
    const bool tab = codes.read().just_pressed(KeyCode::Tab);
    if (panes.read().is_open(PANE)) {
        if (tab || codes.read().just_pressed(KeyCode::Escape)) panes->close(PANE);
        // Shift and Control stay: the map's own clicks read them.
        swallow(*codes);
        if (logical) swallow(**logical);
        return;
    }
    if (!tab) return;
    if (guards.menu && (*guards.menu)->game_open) return;
    if (guards.undrawn && (*guards.undrawn)->shown) return;
    if (guards.siege && (*guards.siege)->here) return;
    panes->open(PANE, {0, 0}, {AREA_WIDTH, AREA_HEIGHT});
    (void)codes->clear_just_pressed(KeyCode::Tab);
    if (logical) (void)(*logical)->clear_just_pressed(input::Key::of(input::NamedKey::Tab));
}

// [SECTION] Pointer and touch

namespace {

constexpr float WHEEL_STEP = 1.25f;
constexpr float WHEEL_PIXELS = 40;     // a pixel-unit wheel: 40 pixels to a line
constexpr float DOUBLE_TIME = 0.35f;
constexpr float DOUBLE_SLACK = 6;
constexpr float OWN_PIN_RADIUS = 8;
constexpr float TAP_SLACK = 8;
constexpr float HOLD_TIME = 0.5f;
constexpr float TOUCH_LOCKOUT = 0.5f;
constexpr glm::vec2 TOUCHED_AT{-1, -1};  // last_click's place while a touch was active

// What one frame of mouse() works with.
struct Frame {
    float now = 0;
    glm::vec2 hero{128};  // the centre tile position
    hud::Display display;
    hud::Transform scale;
    ui::Rect close = DEFAULT_CLOSE;
};

// A zoom to z about virtual point p; the least zoom shows the whole map instead.
View zoomed(const View& v, float z, glm::vec2 p, glm::vec2 hero) {
    if (z == ZOOM_MIN) return {whole_map_pan(hero), z};
    const glm::vec2 q = p - CENTRE;
    return {q - (q - v.pan) * z / v.zoom, z};
}

void place(MessageWriter<pings::Place>& places, glm::ivec2 tile, bool pin) { places.write({tile.x, tile.y, pin}); }

// Two fingers zoom about their middle, one drags; more change nothing.
void touch_view(const std::vector<const input::Touch*>& list, const Frame& f, ResMut<View>& view) {
    View next = view.read();
    if (list.size() == 2) {
        const float d0 = glm::length(list[0]->previous - list[1]->previous);
        const float d1 = glm::length(list[0]->position - list[1]->position);
        if (d0 > 1) {
            const float z = std::clamp(next.zoom * d1 / d0, ZOOM_MIN, ZOOM_MAX);
            next = zoomed(next, z, f.scale.to_virtual((list[0]->position + list[1]->position) / 2.0f), f.hero);
        }
    } else if (list.size() == 1) {
        next.pan += (list[0]->position - list[0]->previous) / f.scale.scale;
    }
    if (list.size() > 2) return;
    if (next != view.read())
        engine::log::debug("mapview: touch view {:.2f}x pan {},{}", next.zoom, next.pan.x, next.pan.y);
    *view = next;
}

void touch_tap(std::size_t count, glm::vec2 p, const Frame& f, const View& view, Pointer& st,
               MessageWriter<pings::Place>& places) {
    if (!st.tap) st.tap = Tap{p, f.now, false, false, false};
    Tap& tap = *st.tap;
    tap.multi = tap.multi || count != 1;
    tap.moved = tap.moved || glm::length(p - tap.at) > TAP_SLACK;
    if (!tap.held && !tap.multi && !tap.moved && f.now - tap.since >= HOLD_TIME && on_map(tap.at, f.close)) {
        tap.held = true;
        engine::log::info("mapview: finger held at {},{}: pin", tap.at.x, tap.at.y);
        place(places, tile_at(view, f.hero, tap.at), true);
    }
}

// The touch steps; false when no touch is on the map.
bool touches(const input::Touches* all, const Frame& f, ResMut<View>& view, ResMut<Touched>& touched, Pointer& st,
             MessageWriter<pings::Place>& places) {
    std::vector<const input::Touch*> list;
    if (all)
        for (const input::Touch& t : all->iter())
            if (on_map(f.scale.to_virtual(t.start), f.close)) list.push_back(&t);
    if (list.empty()) {
        if (!st.tap) return false;
        const Tap tap = *st.tap;
        st.tap.reset();
        if (!tap.moved && !tap.multi && !tap.held && on_map(tap.at, f.close)) {
            engine::log::info("mapview: tap at {},{}: ping", tap.at.x, tap.at.y);
            place(places, tile_at(view.read(), f.hero, tap.at), false);
        }
        return false;
    }
    if (!touched.read().on) touched->on = true;
    touch_view(list, f, view);
    touch_tap(list.size(), f.scale.to_virtual(list[0]->position), f, view.read(), st, places);
    st.last_click = {f.now, TOUCHED_AT};
    return true;
}

float wheel_lines(MessageReader<input::MouseWheel>& wheels) {
    float lines = 0;
    for (const input::MouseWheel& w : wheels.read()) lines += w.unit == input::MouseScrollUnit::Pixel ? w.y / WHEEL_PIXELS : w.y;
    return lines;
}

// A right click on (or within 8 units of) the own pin on this map asks to take it off.
void right_click(glm::vec2 p, const Frame& f, const Aims& aims, const View& view, MessageWriter<pings::Place>& places) {
    if (!aims.marks || !aims.stats) return;
    const auto mine = (*aims.marks)->mine((*aims.stats)->name);
    if (!mine || std::get<0>(*mine) != aims.map->number) return;
    const auto [map, x, y] = *mine;
    const glm::vec2 at = screen_point(view, f.hero, {float(x) + 0.5f, float(y) + 0.5f});
    if (!(glm::length(at - p) <= OWN_PIN_RADIUS)) return;
    engine::log::info("mapview: right-click on our pin");
    places.write({x, y, true});
}

void wheel(float lines, glm::vec2 p, const Frame& f, ResMut<View>& view) {
    if (lines == 0) return;
    const View& v = view.read();
    const float z = std::clamp(v.zoom * std::pow(WHEEL_STEP, lines), ZOOM_MIN, ZOOM_MAX);
    if (view.set_if_neq(zoomed(v, z, p, f.hero)))
        engine::log::info("mapview: zoom {:.2f}x about {},{}", view.read().zoom, p.x, p.y);
}

void left_click(glm::vec2 p, const Frame& f, const Aims& aims, const Devices& dev, ResMut<View>& view, Pointer& st,
                MessageWriter<pings::Place>& places, MessageWriter<chat::Said>& said) {
    // As they went with the click: a quick Shift+click has let Shift go by the key state.
    const engine::input::Modifiers held =
        engine::input::click_chord(engine::input::tracked(dev.clicks), input::MouseButton::Left, *dev.keys);
    const bool shift = held.shift, ctrl = held.control;
    if (shift || ctrl) {
        const glm::ivec2 t = tile_at(view.read(), f.hero, p);
        engine::log::info("mapview: {} at {},{} is tile {},{}", shift ? "shift+click" : "ctrl+click", p.x, p.y, t.x, t.y);
        place(places, t, shift);
        return;
    }
    if (const auto name = gm_target(p, aims.pins)) {
        engine::log::info("mapview: GM click on {}: /trace {}", *name, *name);
        said.write({fmt::format("/trace {}", *name), std::nullopt});
        st.drag.reset();
        return;
    }
    const auto [last_at, last_p] = st.last_click;
    if (f.now - last_at < DOUBLE_TIME && glm::length(p - last_p) < DOUBLE_SLACK) {
        (void)view.set_if_neq(View{});
        st.last_click = {-1.0f, p};  // a third click makes no second double-click
        st.drag.reset();
        engine::log::info("mapview: double-click, the whole map again");
        return;
    }
    st.last_click = {f.now, p};
    st.drag = std::pair{p, view.read().pan};
}

void drag(glm::vec2 p, const Devices& dev, ResMut<View>& view, Pointer& st) {
    if (!st.drag) return;
    const auto [from, pan] = *st.drag;
    View next = view.read();
    next.pan = pan + (p - from);
    (void)view.set_if_neq(next);
    if (dev.buttons->pressed(input::MouseButton::Left)) return;
    st.drag.reset();
    if (view.read().pan != pan)
        engine::log::info("mapview: panned to {},{} at {:.2f}x", view.read().pan.x, view.read().pan.y, view.read().zoom);
}

}  // namespace

void mouse(Aims aims, Devices devices, ResMut<View> view, ResMut<Touched> touched, MessageWriter<pings::Place> places,
           MessageWriter<chat::Said> said, Local<Pointer> state) {
    Pointer& st = *state;
    const float lines = wheel_lines(devices.wheels);
    if (!aims.panes->is_open(PANE)) {
        (void)view.set_if_neq(View{});
        st.drag.reset();
        st.tap.reset();
        return;
    }
    const engine::window::Window* w = window_of(aims.windows);
    if (!w) return;
    Frame f;
    f.now = aims.clock->elapsed_secs();
    f.hero = hero_tile(aims.hero).value_or(glm::vec2(128));
    f.display = aims.display ? **aims.display : hud::Display{};
    f.scale = hud::scale(*w, f.display);
    f.close = close_of(*w, f.display).value_or(DEFAULT_CLOSE);
    if (touches(devices.touches ? &**devices.touches : nullptr, f, view, touched, st, places)) return;

    // Fingers drive a pointer of their own on touch screens: the mouse waits until they are gone.
    const auto [last_at, last_p] = st.last_click;
    if ((last_p == TOUCHED_AT && f.now - last_at < TOUCH_LOCKOUT) || f.display.touch) return;
    const std::optional<glm::vec2> p = ui::pointer(*w, f.display);
    if (!p) return;
    const bool over = on_map(*p, f.close);
    if (over && devices.buttons->just_pressed(input::MouseButton::Right)) right_click(*p, f, aims, view.read(), places);
    if (over) wheel(lines, *p, f, view);
    if (over && devices.buttons->just_pressed(input::MouseButton::Left))
        left_click(*p, f, aims, devices, view, st, places, said);
    drag(*p, devices, view, st);
}

}  // namespace mapview
