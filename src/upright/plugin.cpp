// upright::UprightPlugin and the chat view's systems; they keep the upright fields of
// hud::Display.
#include "upright/plugin.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/app/app.hpp"
#include "engine/log/log.hpp"
#include "engine/render/color.hpp"
#include "engine/ui/components.hpp"
#include "menu/menu.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/hud/screen.hpp"

namespace upright {

using engine::ecs::Entity;
using engine::render::Viewport;

// [SECTION] Plug-in

void UprightPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    app.init_resource<Upright>();
    // A touch build: the display's own flag, so a test app can be one.
    if (!app.world().init_resource<hud::Display>().touch_build) return;
    // The order matters: keep sets stay, which turn and layout read in the same frame, and
    // backdrop covers what the viewport chosen by layout leaves free.
    app.add_systems(Update, engine::ecs::chain(keep, turn, layout, backdrop));
    app.add_systems(OnExit(login::Screen::Playing), out);
}

namespace {

constexpr std::string_view CHAT = "chat_win";
constexpr std::array<std::string_view, 5> CHAT_PANES = {"chat_win", "chat_body", "chat_tray", "chat_strip", "chat_banner"};
constexpr float TABLET_SIDE = 600;
constexpr float SUB_VIEW_LIFT = -0.08f;  // the strip shows the view a little lower
// The world keeps at least this share of the target's width and height, however wide the split
// column or high the keyboard is.
constexpr float MIN_SHARE = 0.3f;

bool playing(const Screen& s) { return s.current == login::Screen::Playing; }

bool chat_open(const std::optional<engine::ecs::Res<ui::Panes>>& panes) { return panes && (*panes)->is_open(CHAT); }

// The main bar is (to be) down.
bool bar_down(const hud::Display& d) { return d.bar_down || clean(d); }

}  // namespace

// [SECTION] Leaving

void leave(hud::Display& display) {
    // The flag has to go before a shut chat window can stay shut: while it is set, keep opens the
    // window again. A second call finds it cleared and does nothing.
    if (!std::exchange(display.stay, false)) return;
    engine::log::info("upright: the chat's X leaves the chat view");
}

// [SECTION] Pure parts

Strip strip(glm::uvec2 target, glm::uvec2 window, float k) {
    // share is the strip's part of the window's height, carried over to a target of another size.
    // A 1080x2400 window with k = 0.5 gives 0.225, so a 540x1200 target gets h = 270, a strip
    // twice as wide as high. The max guards against a window of height 0.
    const float share = std::min(k * float(window.x) / float(std::max(window.y, 1u)), 1.0f);
    const auto h = std::max(std::uint32_t(std::lround(share * float(target.y))), 1u);
    Strip s;
    s.viewport = Viewport{{0, 0}, {target.x, h}, 0, 1};
    const glm::vec2 size{float(target.x), float(h)};
    s.sub_view = engine::render::SubCameraView{size, {0, SUB_VIEW_LIFT * float(h)}, size};
    return s;
}

std::optional<Viewport> world_view(const engine::window::Window& window, glm::uvec2 target, float split,
                                   float side_inset, bool keyboard_share, float keyboard) {
    const float w = window.width(), h = window.height();
    float fx = 1, fy = 1;
    // The window, split and inset are in the same units, so the result is a plain fraction: 1000
    // wide with a split of 300 and an inset of 50 gives 0.65. A split of 800 would leave 0.15 and
    // is held at 0.3.
    if (split > 0) fx = std::clamp((w - split - side_inset) / w, MIN_SHARE, 1.0f);
    if (keyboard_share) fy = std::clamp((h - keyboard) / h, MIN_SHARE, 1.0f);
    if (split <= 0 && !keyboard_share) return std::nullopt;
    const auto px = [](float f, std::uint32_t size) { return std::max(std::uint32_t(std::lround(f * float(size))), 1u); };
    return Viewport{{0, 0}, {px(fx, target.x), px(fy, target.y)}, 0, 1};
}

Uncovered uncovered(const std::optional<Viewport>& view, glm::uvec2 target) {
    // An unmeasured target has size 0 and would divide by zero; like a camera without a viewport
    // it gives the default, for which backdrop spawns nothing.
    if (!view || target.x == 0 || target.y == 0) return {};
    const glm::uvec2 end = view->physical_position + view->physical_size;
    return {std::min(float(end.x) / float(target.x), 1.0f), std::min(float(end.y) / float(target.y), 1.0f)};
}

// [SECTION] Keeping the chat view

void keep(engine::ecs::Res<Screen> screen, std::optional<engine::ecs::Res<menu::Menu>> options,
          std::optional<engine::ecs::Res<ui::Panes>> panes, PrimaryWindow window,
          engine::ecs::MessageWriter<social::Social> social, engine::ecs::ResMut<hud::Display> display,
          engine::ecs::Local<KeepState> state) {
    if (!options || !panes) return;
    const bool open = chat_open(panes);
    const bool view = playing(*screen) && menu::chat_view(**options, *window, display.read());
    if (open) {
        // Entering needs the moment the chat opens. After leave has cleared the flag, a window
        // still open doesn't bring the player back in; it must be shut and opened again.
        if (!state->was_open && view && !display.read().stay) {
            display->stay = true;
            engine::log::info("upright: in the chat view");
        }
        state->counter = 0;
    } else if (view && display.read().stay) {
        // The request goes out at counter 0, and the counter then runs through 1 to 7 before it is
        // 0 again: while the chat stays shut it is repeated every eighth frame and not on each
        // one.
        if (state->counter == 0) {
            engine::log::info("upright: the chat window was shut, but only its X leaves the chat view: opened again");
            social.write({social::Social::Chat{}});
        }
        state->counter = std::uint8_t((state->counter + 1) % 8);
    } else {
        state->counter = 0;
    }
    state->was_open = open;
}

void turn(engine::ecs::Res<Screen> screen, std::optional<engine::ecs::Res<menu::Menu>> options,
          std::optional<engine::ecs::Res<ui::Panes>> panes, PrimaryWindow window, engine::ecs::ResMut<Upright> want,
          engine::ecs::Res<hud::Display> display) {
    const hud::Display& d = *display;
    const hud::Screen s = hud::screen(*window, d);
    // stay counts like an open chat, so the frames between a shut and keep's reopening don't ask
    // for landscape and back.
    const bool up = playing(*screen) && options && (chat_open(panes) || d.stay) &&
                    d.touch_build && std::min(s.width, s.game) < TABLET_SIDE &&
                    (*options)->split_chat != true && (*options)->upright_chat != false;
    const Upright::Want next = up ? Upright::Want::Upright : Upright::Want::Landscape;
    if (want.read().want == next) return;
    want->want = next;
    engine::log::info("upright: asks for {} ({})", up ? "upright" : "landscape", "the player turns it");
}

// [SECTION] The upright layout

namespace {

using WindowMut = engine::ecs::Mut<engine::window::Window>;
using Cam = std::optional<std::tuple<Entity, engine::ecs::Mut<engine::render::Camera>, const player::OrbitCam&>>;

// The window's size and scale as the layout found them this frame.
struct Sizes {
    glm::uvec2 physical;
    float base = 1;
};

// The pixels the game camera draws into: the window's, or those of the smaller image the 3D
// view is drawn into and then enlarged, once the camera has measured it.
glm::uvec2 target_of(const engine::render::Camera& camera, Sizes sz) {
    if (camera.target.image && camera.computed_target_size != glm::uvec2(0)) return camera.computed_target_size;
    return sz.physical;
}

// Into the chat view: the bar and zoom are kept to compare on leaving, and the shorter side
// tells a tablet from a phone.
void enter_upright(hud::Display& d, const Cam& cam, Sizes sz, LayoutState& state) {
    const float distance = cam ? std::get<2>(*cam).distance : 0;
    state.saved = std::pair{bar_down(d), distance};
    engine::log::info("upright: into the chat view: the bar {}, zoom {:.0f}", bar_down(d) ? "down" : "up", distance);
    // Divided by the window's base scale and d.ratio, not by its current factor, which upright_on
    // overrides. 1080 pixels at base 3 and ratio 1 give 360, a phone; 1600 at base 2 give 800, a
    // tablet. The answer is kept until the next entry, so k stays the same while the layout is on.
    const float side = float(std::min(sz.physical.x, sz.physical.y)) / (sz.base * d.ratio);
    d.upright_tablet = side >= TABLET_SIDE;
}

// The game strip's camera at the top of the window; logged when it turns on or changes size.
void fit_strip(WindowMut& win, Cam& cam, Sizes sz, float k, bool was_on, LayoutState& state) {
    auto& camera = std::get<1>(*cam);
    const glm::uvec2 target = target_of(camera.read(), sz);
    const Strip s = strip(target, sz.physical, k);
    if (camera.read().viewport != s.viewport) camera->viewport = s.viewport;
    if (camera.read().sub_view != s.sub_view) camera->sub_view = s.sub_view;
    if (was_on && state.applied == s.viewport.physical_size) return;
    const float scale = win.read().scale_factor();
    const float lw = float(sz.physical.x) / scale, lh = float(sz.physical.y) / scale;
    engine::log::info(
        "upright: on, the landscape screen at the top ({:.0f}x{:.0f} of a {:.0f}x{:.0f} window, drawn at {:.3f}), "
        "the chat under it",
        lw, std::round(lw * k), lw, lh, k);
    state.applied = s.viewport.physical_size;
}

// The upright layout on: the UI drawn at the strip's factor, the chat's nodes pinned on top
// and the game in the strip.
void upright_on(WindowMut& win, Cam& cam, ChatNodes& nodes, engine::ecs::Commands& commands, hud::Display& d, Sizes sz,
                LayoutState& state) {
    // Has to come before k is chosen: enter_upright sets upright_tablet, which the next line
    // reads.
    if (!state.on) enter_upright(d, cam, sz, state);
    const float k = d.upright_tablet ? TABLET_STRIP : PHONE_STRIP;
    // With k = 0.5, base 3 and ratio 1 the factor is 1.5, so the UI is drawn at half its size and
    // the window's width holds twice as many logical pixels.
    const float factor = k * sz.base * d.ratio;
    const std::optional<float> current = win.read().resolution.scale_override;
    if (!current || std::abs(*current - factor) > 0.0001f) win->resolution.set_scale_factor_override(factor);
    d.upright = true;
    d.chat_factor = k;
    // Runs every frame, so panes spawned later are pinned too. Pinned marks the nodes done here,
    // and upright_off unpins by that mark.
    for (auto [e, part, pinned] : nodes)
        if (!pinned && std::find(CHAT_PANES.begin(), CHAT_PANES.end(), part.id) != CHAT_PANES.end())
            commands.entity(e).insert(Pinned{}).insert(hud::PinTop{});
    const bool was_on = state.on;
    state.on = true;
    if (cam) fit_strip(win, cam, sz, k, was_on, state);
}

// The upright layout off: the scale, the pins and the camera as they were.
void upright_off(WindowMut& win, Cam& cam, ChatNodes& nodes, engine::ecs::Commands& commands, hud::Display& d, Sizes sz,
                 LayoutState& state) {
    d.upright = false;
    state.on = false;
    // A ratio of 1 needs no override, so the window goes back to its own scale; base 3 with ratio
    // 1.25 gets 3.75.
    const std::optional<float> restore = d.ratio == 1.0f ? std::nullopt : std::optional<float>(sz.base * d.ratio);
    if (win.read().resolution.scale_override != restore) win->resolution.set_scale_factor_override(restore);
    d.chat_factor = 1.0f;
    for (auto [e, part, pinned] : nodes)
        if (pinned) commands.entity(e).remove<Pinned>().remove<hud::PinTop>();
    const float distance = cam ? std::get<2>(*cam).distance : 0;
    if (cam) {
        auto& camera = std::get<1>(*cam);
        if (camera.read().viewport) camera->viewport.reset();
        if (camera.read().sub_view) camera->sub_view.reset();
    }
    // This changes the log's wording and nothing else: the bar and zoom are compared, not put
    // back. A zoom within 0.5 counts as equal.
    const bool as_it_was =
        !state.saved || (state.saved->first == bar_down(d) && std::abs(state.saved->second - distance) < 0.5f);
    engine::log::info("upright: off, the game has the whole screen again: the bar {}, zoom {:.0f}, {}",
                      bar_down(d) ? "down" : "up", distance, as_it_was ? "as it was" : "NOT as it was");
    state.saved.reset();
}

// Held sideways: the world left of the split column and above a tablet's keyboard.
void fit_world(const engine::window::Window& w, Cam& cam, const hud::Display& d, Sizes sz) {
    const safe::Insets raw = d.safe.insets;
    const float split = d.safe.split;
    const float keyboard = d.safe.keyboard;
    const bool keyboard_share = hud::tablet(w, d) && d.keyboard_up && keyboard > 0;
    auto& camera = std::get<1>(*cam);
    const glm::uvec2 target = target_of(camera.read(), sz);
    const std::optional<Viewport> view =
        world_view(w, target, split, std::max(raw.left, raw.right), keyboard_share, keyboard);
    // Equal viewports end here, so the camera isn't marked changed and the log gets a line per
    // change, not per frame.
    if (camera.read().viewport == view) return;
    camera->viewport = view;
    if (!view) {
        engine::log::info("upright: the world has the whole screen again");
        return;
    }
    const char* what = split > 0 && keyboard_share ? "draws left of the split column, above the keyboard"
                       : split > 0                 ? "draws left of the split column"
                                                   : "draws above the keyboard";
    engine::log::info("upright: the world {} ({}x{} of {}x{})", what, view->physical_size.x, view->physical_size.y,
                      target.x, target.y);
}

}  // namespace

void layout(engine::ecs::Single<engine::ecs::Mut<engine::window::Window>, engine::ecs::With<engine::window::PrimaryWindow>> window,
            LayoutAsks asks, GameCameras cameras, ChatNodes nodes, engine::ecs::Commands commands,
            engine::ecs::ResMut<hud::Display> display, engine::ecs::Local<LayoutState> state) {
    if (!asks.options || !asks.panes) return;
    hud::Display& d = *display;
    WindowMut& win = *window;
    const engine::window::Window& w = win.read();
    const Sizes sz{w.resolution.physical_size(), w.resolution.base_scale};
    Cam cam;
    // The first game camera is used; without one cam stays empty, and the window's scale and the
    // pins are still handled.
    for (auto c : cameras) {
        cam.emplace(c);
        break;
    }
    // turn only asks for upright; the layout waits until the window really is higher than wide. A
    // square window counts as landscape.
    const bool wanted = playing(*asks.screen) && d.touch_build && (chat_open(asks.panes) || d.stay) &&
                        menu::chat_view(**asks.options, w, d) && sz.physical.y > sz.physical.x;
    // upright_on runs on every wanted frame, upright_off once, on the first unwanted one, and
    // fit_world on the rest, where the camera's viewport is free for the split and the keyboard.
    if (wanted) upright_on(win, cam, nodes, commands, d, sz, *state);
    else if (state->on) upright_off(win, cam, nodes, commands, d, sz, *state);
    else {
        d.upright = false;
        if (cam) fit_world(w, cam, d, sz);
    }
}

// [SECTION] Backdrop

namespace {

constexpr std::int32_t BACKDROP_Z = std::numeric_limits<std::int32_t>::min() + 1;  // over the enlarged 3D view only

// The right piece has the full height and the bottom one ends where it starts, so the two don't
// overlap. With right_from 0.65 and bottom_from 0.7 the right piece is 35 % wide from 65 %, and
// the bottom one is 65 % wide and 30 % high from 70 %. A side with nothing to cover is turned off,
// not removed.
engine::ui::Node backdrop_node(const Backdrop& side, Uncovered u) {
    engine::ui::Node n = engine::ui::Node::absolute();
    const float from = side.bottom ? u.bottom_from : u.right_from;
    n.display = from < 1 ? engine::ui::Display::Flex : engine::ui::Display::None;
    n.left = engine::ui::Val::percent(side.bottom ? 0 : 100 * u.right_from);
    n.top = engine::ui::Val::percent(side.bottom ? 100 * u.bottom_from : 0);
    n.width = engine::ui::Val::percent(side.bottom ? 100 * u.right_from : 100 * (1 - u.right_from));
    n.height = engine::ui::Val::percent(side.bottom ? 100 * (1 - u.bottom_from) : 100);
    return n;
}

}  // namespace

void backdrop(BackdropCams cameras, engine::ecs::Query<const Backdrop, engine::ecs::Mut<engine::ui::Node>> nodes,
              engine::ecs::Commands commands) {
    Uncovered u;
    for (const engine::render::Camera& c : cameras) {
        u = uncovered(c.viewport, c.computed_target_size);
        break;
    }
    bool spawned = false;
    for (auto [side, node] : nodes) {
        spawned = true;
        node.set_if_neq(backdrop_node(side, u));
    }
    // The pieces are spawned the first time something is uncovered, both at once, and then reused:
    // later frames just update them in the loop above.
    if (spawned || u == Uncovered{}) return;
    for (const bool bottom : {false, true})
        commands.spawn(backdrop_node(Backdrop{bottom}, u), Backdrop{bottom},
                       engine::ui::BackgroundColor{engine::render::BLACK}, engine::ui::GlobalZIndex{BACKDROP_Z},
                       engine::ui::Pickable::ignore());
}

void out(engine::ecs::ResMut<hud::Display> display) {
    // Without this, stay would last into the next world, where keep could open the chat by itself.
    if (!display.read().stay) return;
    display->stay = false;
    engine::log::info("upright: leaving the world ends the chat view (the next world opens in the game view)");
}

}  // namespace upright
