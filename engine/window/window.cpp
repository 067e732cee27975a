// Window plug-in: opens the primary window, turns SDL events into window and input messages,
// carries Window component changes to the OS window, and runs the windowed loop.
//
// Index
//   [SECTION] Window values
//   [SECTION] Native windows resource
//   [SECTION] Event pump
//   [SECTION] Sync of Window changes
//   [SECTION] Plug-in and runner
#include "engine/window/window.hpp"
#include "engine/window/lifecycle.hpp"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <memory>
#include <unordered_map>

#include "engine/app/app.hpp"
#include "engine/input/chord.hpp"
#include "engine/input/input.hpp"
#include "engine/log/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/window/native.hpp"
#include "engine/window/sdl_keys.hpp"

namespace engine::window {

// ============================================================================================
// [SECTION] Window values
// ============================================================================================

WindowResolution WindowResolution::logical(float w, float h, float scale) {
    // Builds a resolution from a size in points: 1280 x 720 at scale 2 is stored as 2560 x 1440
    // physical pixels.
    WindowResolution r;
    // Zero, negative and NaN scales all fail the comparison and become 1, so later divisions by
    // the base scale cannot divide by zero.
    r.base_scale = scale > 0 ? scale : 1;
    // The product is cut down to whole pixels, not rounded: 100.5 points at scale 1.5 is 150.75
    // and is stored as 150. A size of zero or less becomes one pixel.
    r.physical_width = uint32_t(std::max(w * r.base_scale, 1.0f));
    r.physical_height = uint32_t(std::max(h * r.base_scale, 1.0f));
    return r;
}

void WindowResolution::set(float w, float h) {
    // Takes points at the scale factor now in force, so set the scale before the size if both
    // change. At 1.5, a width of 801 gives 1201.5 and is stored as 1201. The OS window follows
    // only when sync_windows() next runs.
    physical_width = uint32_t(std::max(w * scale_factor(), 1.0f));
    physical_height = uint32_t(std::max(h * scale_factor(), 1.0f));
}

void WindowResolution::set_scale_factor_override(std::optional<float> s) {
    // An override that is not above zero, NaN included, counts as no override, because the scale
    // factor is used as a divisor.
    if (s && !(*s > 0)) s.reset();
    scale_override = s;
}

std::optional<glm::vec2> Window::cursor_position() const {
    // Empty until the first mouse motion, and again after the cursor leaves the window. A stored
    // position of (300, 150) at scale 1.5 is returned as (200, 100).
    if (!physical_cursor) return std::nullopt;
    return *physical_cursor / scale_factor();
}

ClipboardRead Clipboard::fetch_text() const {
    // SDL's clipboard needs the video subsystem, which is started by opening a Native. Without it
    // the caller gets an error to handle instead of a call into SDL.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return ClipboardRead(std::unexpected(std::string("no video subsystem")));
    auto t = clipboard_text();
    if (!t) return ClipboardRead(std::unexpected(std::string("the clipboard holds no text")));
    return ClipboardRead(std::move(*t));
}

bool Clipboard::set_text(const std::string& text) const {
    // The short circuit keeps SDL from being called without video; false means either no video or
    // a refused write.
    return SDL_WasInit(SDL_INIT_VIDEO) && set_clipboard_text(text);
}

// ============================================================================================
// [SECTION] Native windows resource
// ============================================================================================

namespace {

using ecs::Entity;

// One OS window and the values last applied to it. The unique_ptr makes this the owner, so erasing
// the map entry destroys the window. sync_windows() compares the component with these copies.
struct Opened {
    std::unique_ptr<Native> native;
    // What was last carried over to the OS window, to call SDL only on a change.
    std::string title;
    // Physical size last settled with the OS, in pixels. After a resize it holds what the OS
    // granted, which may differ from what was asked.
    glm::uvec2 requested{0};
    float scale = 1;
    bool cursor_visible = true;
    // Empty stands for the system arrow.
    std::optional<CursorImage> cursor;
};

// World resource shared by the pump, the sync and the runner. It is inserted even when no window
// was opened; the map is then empty, so a lookup of primary has to allow for a miss.
struct NativeWindows {
    std::unordered_map<Entity, Opened> map;
    Entity primary;
    ExitCondition exit_condition = ExitCondition::OnPrimaryClosed;
    bool close_when_requested = true;
    // Raw SDL modifier bits from the latest change. They live here because a new Pump is made for
    // each call, and mouse buttons need the state left by earlier key events.
    uint16_t modifiers = 0;
};

// Reads the OS window's size and scale into the component; true when either changed.
bool refresh_size(Window& w, const Native& n) {
    glm::uvec2 p = n.physical_size();
    float base = n.system_scale();
    // Must be worked out before the writes below, which overwrite the old values it compares with.
    bool changed = p != w.resolution.physical_size() || base != w.resolution.base_scale;
    // A drawable of zero pixels is stored as one, the same minimum that WindowResolution::set()
    // keeps.
    w.resolution.physical_width = std::max(p.x, 1u);
    w.resolution.physical_height = std::max(p.y, 1u);
    w.resolution.base_scale = base;
    return changed;
}

// ============================================================================================
// [SECTION] Event pump
// ============================================================================================

input::Modifiers modifiers_of(uint16_t m) {
    // Each SDL mask covers the left and the right key, so either one sets the flag.
    return {(m & KMOD_SHIFT) != 0, (m & KMOD_CTRL) != 0, (m & KMOD_ALT) != 0, (m & KMOD_GUI) != 0};
}

// State for draining the SDL queue once. Most messages are written as their event is met, but
// keyboard input is held in keys until the end, because a text event may still have to complete
// the last press. Within one pump, keyboard messages are therefore written after the others.
struct Pump {
    ecs::World& world;
    NativeWindows& natives;
    std::vector<input::KeyboardInput> keys;
    bool text_for_last = false;  // the last key event is a press still waiting for its text

    Entity entity_of(uint32_t sdl_id) const {
        // An id that matches no open window, such as 0 on an event without a window, is credited
        // to the primary window.
        for (auto& [e, o] : natives.map)
            if (o.native->sdl_id() == sdl_id) return e;
        return natives.primary;
    }
    template <class M>
    void write(M m) {
        world.write_message(std::move(m));
    }

    // From the event's own modifier state: SDL's current state is already the one after every
    // event of the pump, so a chord typed within a frame would read as no modifier at all.
    void modifiers(Entity e, uint16_t m) {
        // Lock keys are left out, so switching Num Lock or Caps Lock alone sends no
        // ModifiersChanged. Left and right bits are compared separately, before modifiers_of()
        // merges them.
        uint16_t mask = KMOD_SHIFT | KMOD_CTRL | KMOD_ALT | KMOD_GUI;
        if ((m & mask) == (natives.modifiers & mask)) return;
        natives.modifiers = m;
        const input::Modifiers held = modifiers_of(m);
        write(input::ModifiersChanged{held.shift, held.control, held.alt, held.super, e});
    }

    void window_event(const SDL_WindowEvent& ev) {
        Entity e = entity_of(ev.windowID);
        auto it = natives.map.find(e);
        auto got = world.try_get_mut<Window>(e);
        // The entity may have been despawned or have lost its Window while SDL still had events
        // queued for it; such events are dropped.
        if (it == natives.map.end() || !got) return;
        ecs::Mut<Window> win = *got;
        switch (ev.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED: {
                // Read before refresh_size() replaces the base scale, or a scale change could not
                // be detected.
                float before = win.read().scale_factor();
                // SDL can send both of these events for one resize. The second finds the component
                // already up to date, so only one WindowResized goes out.
                if (refresh_size(*win, *it->second.native)) {
                    write(WindowResized{e, win.read().width(), win.read().height()});
                    if (win.read().scale_factor() != before) write(WindowScaleFactorChanged{e, win.read().scale_factor()});
                }
                break;
            }
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                win->focused = true;
                write(WindowFocused{e, true});
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                win->focused = false;
                write(WindowFocused{e, false});
                write(input::KeyboardFocusLost{});
                break;
            // Only a request: the OS window stays open, and exit_on_close() decides whether the
            // app ends.
            case SDL_WINDOWEVENT_CLOSE: write(WindowCloseRequested{e}); break;
            case SDL_WINDOWEVENT_ENTER: write(CursorEntered{e}); break;
            case SDL_WINDOWEVENT_LEAVE:
                // Makes cursor_position() empty, and makes the first motion after re-entry carry
                // no delta, so there is no jump from the old exit point.
                win->physical_cursor.reset();
                write(CursorLeft{e});
                break;
            default: break;
        }
    }

    void key(const SDL_KeyboardEvent& ev) {
        Entity e = entity_of(ev.windowID);
        input::KeyboardInput k;
        k.key_code = internal::key_code(ev.keysym.scancode);
        k.logical_key = internal::logical_key(ev.keysym.sym);
        k.state = ev.state == SDL_PRESSED ? input::ButtonState::Pressed : input::ButtonState::Released;
        k.repeat = ev.repeat != 0;
        k.window = e;
        const uint16_t mod = ev.keysym.mod;
        k.modifiers = modifiers_of(mod);
        // Enter and Tab type control characters that SDL sends no text event for; every other
        // press waits for the text event that follows it (Space included).
        if (k.state == input::ButtonState::Pressed && k.logical_key.is(input::NamedKey::Enter)) k.text = "\r";
        else if (k.state == input::ButtonState::Pressed && k.logical_key.is(input::NamedKey::Tab)) k.text = "\t";
        // Queued, not written, so that text() can still change this entry.
        keys.push_back(std::move(k));
        // Only a press without text waits. A release clears the flag, and so do Enter and Tab,
        // which got their text above; later text is then not attached to the wrong key.
        text_for_last = keys.back().state == input::ButtonState::Pressed && !keys.back().text;
        // Writes at once while the key itself is still queued, so ModifiersChanged is written
        // ahead of the key press that caused it.
        modifiers(e, mod);
    }

    void text(const SDL_TextInputEvent& ev) {
        std::string t(ev.text);
        if (t.empty()) return;
        // The usual pair: with Shift+A, key() queued the character "a" and this event brings "A",
        // which becomes both the text and the logical key.
        if (text_for_last && !keys.empty()) {
            input::KeyboardInput& k = keys.back();
            k.text = t;
            // A named key keeps its name: Space stays Space and only gains the text " ".
            if (k.logical_key.kind != input::Key::Kind::Named) k.logical_key = input::Key::character(t);
            // One press takes one text event; a further one goes down the path below as a press of
            // its own.
            text_for_last = false;
            return;
        }
        // Composed text with no key of its own (input methods): a press of its own, released at
        // once so no key stays held.
        input::KeyboardInput k;
        k.logical_key = input::Key::character(t);
        k.text = t;
        k.window = entity_of(ev.windowID);
        // Copied before k is moved into the queue. The release drops the text so that it is not
        // typed twice.
        input::KeyboardInput up = k;
        up.state = input::ButtonState::Released;
        up.text.reset();
        keys.push_back(std::move(k));
        keys.push_back(std::move(up));
    }

    glm::vec2 to_physical(Entity e, float x, float y) const {
        auto it = natives.map.find(e);
        // SDL gives mouse positions in points, so the display's own scale applies here, not the
        // component's scale factor, which may be overridden. A point (200, 100) on a scale 2
        // display is pixel (400, 200).
        float s = it != natives.map.end() ? it->second.native->system_scale() : 1.0f;
        return glm::vec2(x, y) * s;
    }

    void run() {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            switch (ev.type) {
                // Treated as closing the primary window, so quitting obeys the same exit settings
                // as the close button.
                case SDL_QUIT: write(WindowCloseRequested{natives.primary}); break;
                case SDL_APP_WILLENTERBACKGROUND: write(AppLifecycle::WillSuspend); break;
                case SDL_APP_DIDENTERBACKGROUND: write(AppLifecycle::Suspended); break;
                case SDL_APP_WILLENTERFOREGROUND: write(AppLifecycle::WillResume); break;
                case SDL_APP_DIDENTERFOREGROUND: write(AppLifecycle::Running); break;
                case SDL_WINDOWEVENT: window_event(ev.window); break;
                case SDL_KEYDOWN:
                case SDL_KEYUP: key(ev.key); break;
                case SDL_TEXTINPUT: text(ev.text); break;
                case SDL_MOUSEMOTION: {
                    Entity e = entity_of(ev.motion.windowID);
                    glm::vec2 p = to_physical(e, float(ev.motion.x), float(ev.motion.y));
                    if (auto got = world.try_get_mut<Window>(e)) {
                        ecs::Mut<Window>& win = *got;
                        std::optional<glm::vec2> delta;
                        // Taken before the stored position is replaced. A move from 100 to 130
                        // pixels at scale 1.5 gives a delta of 20; with no earlier position the
                        // delta stays empty.
                        if (win.read().physical_cursor) delta = (p - *win.read().physical_cursor) / win.read().scale_factor();
                        win->physical_cursor = p;
                        write(CursorMoved{e, p / win.read().scale_factor(), delta});
                    }
                    // Sent even when the entity has no Window. Unlike the CursorMoved delta, it
                    // comes from SDL's relative motion and is in physical pixels.
                    write(input::MouseMotion{to_physical(e, float(ev.motion.xrel), float(ev.motion.yrel))});
                    break;
                }
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP: {
                    // Stays Other for buttons that the switch does not list.
                    input::MouseButton b = input::MouseButton::Other;
                    switch (ev.button.button) {
                        case SDL_BUTTON_LEFT: b = input::MouseButton::Left; break;
                        case SDL_BUTTON_RIGHT: b = input::MouseButton::Right; break;
                        case SDL_BUTTON_MIDDLE: b = input::MouseButton::Middle; break;
                        case SDL_BUTTON_X1: b = input::MouseButton::Back; break;
                        case SDL_BUTTON_X2: b = input::MouseButton::Forward; break;
                    }
                    auto state = ev.type == SDL_MOUSEBUTTONDOWN ? input::ButtonState::Pressed : input::ButtonState::Released;
                    // As the key events so far left them: the button event has no modifier field.
                    if (auto clicks = world.try_resource_mut<input::ClickModifiers>(); clicks && state == input::ButtonState::Pressed)
                        (*clicks)->pressed(b, modifiers_of(natives.modifiers));
                    write(input::MouseButtonInput{b, state, entity_of(ev.button.windowID)});
                    break;
                }
                case SDL_MOUSEWHEEL: {
                    // A flipped direction means that SDL's values are reversed, as with natural
                    // scrolling; the sign undoes this so both settings report alike.
                    float dir = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                    write(input::MouseWheel{input::MouseScrollUnit::Line, ev.wheel.preciseX * dir,
                                            ev.wheel.preciseY * dir, entity_of(ev.wheel.windowID)});
                    break;
                }
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    Entity e = entity_of(ev.tfinger.windowID);
                    // SDL gives finger positions as fractions of the window. At 800 x 600, (0.5,
                    // 0.25) becomes (400, 150); without a Window component the size of 1 leaves
                    // the fractions as they are.
                    glm::vec2 size{1, 1};
                    if (const Window* w = world.try_get<Window>(e)) size = w->resolution.size();
                    input::TouchPhase ph = ev.type == SDL_FINGERDOWN     ? input::TouchPhase::Started
                                           : ev.type == SDL_FINGERMOTION ? input::TouchPhase::Moved
                                                                         : input::TouchPhase::Ended;
                    write(input::TouchInput{ph, glm::vec2(ev.tfinger.x, ev.tfinger.y) * size,
                                            uint64_t(ev.tfinger.fingerId), e});
                    break;
                }
                default: break;
            }
        }
        // The queue is drained, so each press has received the text that came with it and can go
        // out in its original order.
        for (auto& k : keys) write(std::move(k));
        keys.clear();
    }
};

// ============================================================================================
// [SECTION] Sync of Window changes
// ============================================================================================

void sync_windows(ecs::World& world) {
    auto* natives = world.try_resource<NativeWindows>();
    // Without the window resource, as in an app that never added the plug-in, there is nothing to
    // sync.
    if (!natives) return;
    for (auto& [e, o] : natives->map) {
        auto got = world.try_get_mut<Window>(e);
        // The entity is gone or has no Window; its OS window stays open and keeps its last state.
        if (!got) continue;
        ecs::Mut<Window> win = *got;
        const Window& w = win.read();
        Native& n = *o.native;
        if (w.title != o.title) {
            n.set_title(w.title);
            o.title = w.title;
        }
        // A new scale override changes the logical size at the same physical size.
        if (w.scale_factor() != o.scale) {
            o.scale = w.scale_factor();
            world.write_message(WindowScaleFactorChanged{e, w.scale_factor()});
            world.write_message(WindowResized{e, w.width(), w.height()});
        }
        glm::uvec2 asked = w.resolution.physical_size();
        // Compared with the last settled size, not with the OS, so that only a new size in the
        // component leads to a resize.
        if (asked != o.requested) {
            o.requested = asked;
            // After a resize by the user, window_event() has already put the OS size in the
            // component. The two agree here, and only the remembered value moves on.
            if (asked != n.physical_size()) {
                float sys = n.system_scale();
                // SDL takes points, so pixels are divided by the system scale and not by an
                // override: 1920 x 1080 at 1.5 asks for 1280 x 720.
                n.set_size(glm::uvec2(glm::vec2(asked) / (sys > 0 ? sys : 1.0f)));
                // Reads back what the OS really gave, since it may limit the size. The write
                // bypasses change detection because it is not a new wish from the game.
                refresh_size(win.bypass_change_detection(), n);
                // Without this, a limited size would look like a fresh request on the next run. If
                // 5000 was asked and 3840 granted, both sides now hold 3840.
                o.requested = win.read().resolution.physical_size();
                world.write_message(WindowResized{e, win.read().width(), win.read().height()});
            }
        }
        if (w.cursor_visible != o.cursor_visible) {
            n.set_cursor_visible(w.cursor_visible);
            o.cursor_visible = w.cursor_visible;
        }
        if (w.cursor_image != o.cursor) {
            // A refused image (logged) shows the system arrow, not the image before it.
            if (!w.cursor_image || !n.set_cursor_image(w.cursor_image->width, w.cursor_image->height,
                                                       w.cursor_image->rgba, w.cursor_image->hot_spot))
                n.set_default_cursor();
            // Remembered even when refused, so a bad image is tried once and not on every frame.
            o.cursor = w.cursor_image;
        }
    }
}

void exit_on_close(ecs::MessageReader<WindowCloseRequested> closes, ecs::Res<NativeWindows> natives,
                   ecs::MessageWriter<app::AppExit> exit) {
    for (const WindowCloseRequested& c : closes.read()) {
        // Closing a secondary window, or turning off either setting, leaves the request for other
        // systems to answer.
        if (c.window == natives->primary && natives->close_when_requested &&
            natives->exit_condition == ExitCondition::OnPrimaryClosed) {
            log::info("window: the primary window was closed");
            // Ends nothing by itself: run_windowed() finds the exit code after the update and
            // returns it.
            exit.write(app::AppExit{0});
        }
    }
}

int run_windowed(app::App& app) {
    for (;;) {
        auto* natives = app.world().try_resource<NativeWindows>();
        // Comes before the update so that this frame's systems can see the input that has just
        // arrived.
        pump_events(app.world());
        app.update();
        // Comes after the update, when the frame has been drawn. The exit check follows, so the
        // last frame is still shown.
        if (natives)
            for (auto& [e, o] : natives->map) o.native->swap();
        if (auto code = app.should_exit()) return *code;
    }
}

}  // namespace

// ============================================================================================
// [SECTION] Plug-in and runner
// ============================================================================================

bool make_primary_current(ecs::World& world) {
    auto* natives = world.try_resource<NativeWindows>();
    if (!natives) return false;
    auto it = natives->map.find(natives->primary);
    // No primary window was opened, so no context was made current and the caller must not go on
    // to use GL on the strength of this call.
    if (it == natives->map.end()) return false;
    it->second.native->make_current();
    return true;
}

bool primary_offscreen(ecs::World& world) {
    auto* natives = world.try_resource<NativeWindows>();
    if (!natives) return false;
    auto it = natives->map.find(natives->primary);
    // Also false when there is no primary window, so false alone does not prove that a visible
    // window exists.
    return it != natives->map.end() && it->second.native->offscreen();
}

void pump_events(ecs::World& world) {
    // Does nothing without the resource. Each call starts with an empty key queue, while the
    // modifier bits carry on in NativeWindows.
    if (auto* natives = world.try_resource<NativeWindows>()) Pump{world, *natives, {}, false}.run();
}

void WindowPlugin::build(app::App& app) const {
    // Must run before Native::open(), which starts SDL video and so fixes the driver. Only the
    // presence of the variable counts, not its value.
    platform::use_offscreen_video(std::getenv("VORN_OFFSCREEN") != nullptr);
    input::add_input_messages(app);
    app.add_message<WindowResized>();
    app.add_message<WindowScaleFactorChanged>();
    app.add_message<WindowFocused>();
    app.add_message<WindowCloseRequested>();
    app.add_message<CursorMoved>();
    app.add_message<CursorEntered>();
    app.add_message<CursorLeft>();
    app.add_message<app::AppExit>();
    app.add_message<AppLifecycle>();
    app.init_resource<Clipboard>();
    NativeWindows natives;
    natives.exit_condition = exit_condition;
    natives.close_when_requested = close_when_requested;
    if (primary_window) {
        // A copy, because build() is const and the real size, focus and orientation are filled in
        // below.
        Window w = *primary_window;
        // The description wants points, hence the logical width and height, each at least 1.
        NativeDesc d{w.title, uint32_t(std::max(w.width(), 1.0f)), uint32_t(std::max(w.height(), 1.0f)), w.name,
                     w.resizable, w.visible};
        auto n = Native::open(d);
        if (!n) {
            // Not fatal here: the app goes on with an empty window map, and the lookups by primary
            // report a miss.
            log::error("window: cannot open the window: {}", n.error());
        } else {
            // SDL sends text events only while text input is on, and Pump::text() depends on them
            // for typed characters.
            SDL_StartTextInput();
            // Replaces the wished size by the real one: 1280 x 720 points on a scale 2 display
            // becomes 2560 x 1440 pixels with base scale 2.
            refresh_size(w, **n);
            w.focused = true;
            w.turns = (*n)->turns();
            Entity e = app.world().spawn(std::move(w), PrimaryWindow{});
            const Window& got = app.world().get<Window>(e);
            // Title, size and scale already match the OS window, so the first sync leaves them
            // alone. The cursor values are SDL's starting state, visible and the system arrow, so
            // a different wish in the component is applied by that first sync.
            Opened o{std::move(*n), got.title, got.resolution.physical_size(), got.scale_factor(), true, std::nullopt};
            natives.primary = e;
            natives.map.emplace(e, std::move(o));
            log::info("window: {}x{} pixels at scale {}{}", got.physical_width(), got.physical_height(),
                      got.scale_factor(), natives.map.at(e).native->offscreen() ? ", offscreen" : "");
        }
    }
    // After this move the local is spent; systems and the runner reach the windows through the
    // world.
    app.insert_resource(std::move(natives));
    app.add_systems(app::Update, &exit_on_close);
    // Runs in Last, so changes made to Window during Update reach the OS window in the same frame,
    // before the swap.
    app.add_systems(app::Last, &sync_windows);
    app.set_runner(&run_windowed);
}

}  // namespace engine::window
