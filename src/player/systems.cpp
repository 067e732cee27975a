// The hero's per-frame systems: the server's answers (on_server), the control of walking, camera,
// stance and idle turning, click-to-move, gates and operable places, dressing, the hidden main
// hand, the head look, focus loss and stuck modifiers, and the reset on leaving the playing
// screen. Each feeds the pure rules of walk, control, click, actions, wear and focus.
// Index:
//   [SECTION] Server answers
//   [SECTION] Control
//   [SECTION] Click-to-move
//   [SECTION] Places
//   [SECTION] Dressing
//   [SECTION] Head look and input housekeeping
#include "player/systems.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <charconv>
#include <cmath>
#include <limits>

#include "vocab/actors/actor.hpp"
#include "vocab/actors/head_turn.hpp"
#include "actors/main_hand.hpp"
#include "assets/animated.hpp"
#include "assets/loader.hpp"
#include "assets/shadow.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/audio/sfx.hpp"
#include "vocab/effects/effects.hpp"
#include "engine/base/env.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/input/input.hpp"
#include "engine/log/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/components.hpp"
#include "engine/time/time.hpp"
#include "engine/window/window.hpp"
#include "i18n/i18n.hpp"
#include "vocab/helper/helper.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/hud/stats.hpp"
#include "menu/menu.hpp"
#include "monsters/look.hpp"
#include "monsters/speeds.hpp"
#include "net/net.hpp"
#include "vocab/online/online.hpp"
#include "player/actions.hpp"
#include "player/click.hpp"
#include "player/control.hpp"
#include "player/focus.hpp"
#include "player/internal.hpp"
#include "actors/outfit.hpp"
#include "vocab/player/outfit.hpp"
#include "vorn/bmd.hpp"
#include "vocab/player/stance.hpp"
#include "player/walk.hpp"
#include "player/wear.hpp"
#include "tooltip/texts.hpp"
#include "ui/panes.hpp"
#include "vocab/windows/windows.hpp"
#include "wings_zones/wings_zones.hpp"
#include "vocab/world/world.hpp"

namespace player {

using namespace internal;
using engine::render::Transform;
using engine::window::PrimaryWindow;
using engine::window::Window;
namespace log = engine::log;
namespace input = engine::input;

namespace {

constexpr std::uint8_t SLOW_BUFF = 56;   // halves the hero's walk
constexpr std::uint8_t STILL_BUFF = 61;  // holds the standing hero's turn toward the pointer

// A borrowed pointer, null when there is no server resource or no open line. Callers test it
// before they send.
net::Net* line_of(const std::optional<Res<online::Server>>& s) { return s && (*s)->line ? (*s)->line.get() : nullptr; }
const world::Map* map_of(const std::optional<Res<world::Map>>& m) { return m ? &**m : nullptr; }
const Window* window_of(std::optional<PrimaryWin>& w) { return w ? &**w : nullptr; }

// The text must be a finite number from end to end: "+1.5" gives 1.5, while "1.5x", "nan" and an
// empty text give none. None lets the caller tell a missing value from zero.
std::optional<float> env_float(const char* name) {
    const auto v = env::text(name);
    if (!v) return std::nullopt;
    std::string_view s = *v;
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    float f = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), f);
    if (ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(f)) return std::nullopt;
    return f;
}

// The camera ray through a logical point of the window, in the map's frame (the camera hangs
// under the map root, so its own transform is already in that frame).
std::optional<Ray> camera_ray(const Window& window, const Transform& cam, const engine::render::Projection& proj,
                              glm::vec2 point) {
    const glm::vec2 size(window.width(), window.height());
    // A window without area, as when minimized, has no usable projection.
    if (size.x <= 0 || size.y <= 0) return std::nullopt;
    const auto r = engine::render::viewport_to_world(proj.matrix(size), cam.matrix(), size, point);
    if (!r) return std::nullopt;
    return Ray{r->origin, r->direction};
}

// The hero turns toward a ground offset; when the pointer's ground point lies on the tile the
// offset names (and away from the hero), toward that exact point instead.
glm::quat turn_to(const Window* win, const Transform& cam, const engine::render::Projection& proj,
                  const world::Map* map, glm::vec2 offset, glm::vec2 hero) {
    glm::vec2 way = offset;
    bool exact = false;
    if (win && map && win->cursor_position())
        if (auto ray = camera_ray(*win, cam, proj, *win->cursor_position()))
            if (auto g = ground_under(*ray, [&](float x, float y) { return map->terrain.height_at(x, y); })) {
                const Tile t = ground_tile(*g);
                const glm::vec3 c = tile_centre(t.x, t.y, 0);
                const glm::vec2 p(g->x, g->y);
                // With the hero at (1050, 1050) and an offset of (100, 0), the named centre is
                // (1150, 1050). A pointer at (1180, 1020) on that tile makes the way (130, -30)
                // instead of (100, 0). The first limit of one unit allows for rounding; the second
                // rules out a point so near the hero that it gives no clear direction.
                if (glm::length(glm::vec2(c.x, c.y) - (hero + offset)) <= 1.0f && glm::length(p - hero) > 1.0f) {
                    way = p - hero;
                    exact = true;
                }
            }
    // The unturned figure faces -y, hence the added quarter turn: a way of (0, -1) gives 0 degrees
    // and (1, 0) gives 90.
    const float yaw = std::atan2(way.y, way.x) + PI / 2;
    const glm::quat r = turn(yaw);
    log::info("player: turns to {:.0f}° (dir {}){}", yaw * 180.0f / PI, facing(r), exact ? " at the cursor's point" : "");
    return r;
}

// Adds up the frame's wheel events in one unit: line events count as they are, pixel events are
// divided by WHEEL_PIXELS. Reading also uses the events up.
float notches_of(MessageReader<input::MouseWheel>& wheels) {
    float n = 0;
    for (const auto& w : wheels.read()) n += w.unit == input::MouseScrollUnit::Line ? w.y : w.y / WHEEL_PIXELS;
    return n;
}

}  // namespace

// [SECTION] Server answers

void on_server(MessageReader<online::NetEvent> events, MessageReader<world::MapSwitched> switched,
               std::optional<Res<world::Map>> map, std::optional<Res<online::Server>> server, HeroQuery hero,
               std::optional<ResMut<Rtt>> rtt) {
    const bool new_map = !switched.empty();
    switched.clear();
    auto h = hero.try_single();
    if (!h) {
        // Answers that arrive without a hero are dropped, so that a hero spawned later does not
        // act on old ones.
        events.clear();
        return;
    }
    auto& [t, p, anim, head] = *h;
    (void)head;
    // The transform is changed as a copy, which `heard` refers to, and written back once at the
    // end. set_if_neq then leaves the change tick alone on frames where nothing moved.
    Transform tr = t.read();
    Player& rec = *p;
    assets::Animated* a = anim ? &*anim : nullptr;
    Heard heard{rec, tr.translation, tr.rotation, tr.scale, a, map_of(map), line_of(server), rtt ? &**rtt : nullptr};
    // The map switch goes before the events, so that hear works on a record that has already been
    // through it.
    if (new_map) map_switched(heard);
    for (const online::NetEvent& e : events.read()) hear(heard, e.event);
    t.set_if_neq(tr);
}

// [SECTION] Control

namespace {

// The camera bounds' inputs this frame; VORN_ZOOM, VORN_YAW and VORN_SPIN are read on the first.
BoundsInput bounds_input(ControlMemory& mem, const Window* win, const hud::Display& d, std::uint16_t map_no,
                         const std::optional<Res<menu::Menu>>& menu) {
    BoundsInput bi;
    bi.map = map_no;
    bi.touch = d.touch;
    if (win) bi.width = win->width(), bi.height = win->height();
    bi.upright = d.upright;
    bi.tablet = d.upright_tablet;
    // A flag of its own is needed because an unset variable leaves its value empty; testing the
    // values would read the environment again on each frame.
    if (!mem.env_read) {
        mem.env_read = true;
        mem.zoom = env_float("VORN_ZOOM");
        mem.yaw = env_float("VORN_YAW");
        mem.spin = env_float("VORN_SPIN");
    }
    bi.zoom = mem.zoom;
    // Without a menu resource the wheel may zoom.
    bi.wheel_zoom = !menu || (*menu)->wheel_zoom;
    return bi;
}

// The chat log's rows, shown while typing or scrolled back, lie under the pointer.
bool over_chat_log(const Window& win, const hud::Display& d, const chat::ChatLog& chat, bool typing_chat) {
    const auto cur = win.cursor_position();
    if (!cur || !(typing_chat || chat.scroll != 0)) return false;
    const glm::vec2 uv = hud::chat_scale(win, d, false).to_virtual(*cur);
    const float rows = float(chat.rows);
    // The area grows upward from y = 383 with the number of rows. Six rows give 15 * 6 + 10 = 100,
    // so y from 283 up to but not including 383 counts.
    return uv.x >= 4 && uv.x < 285 && uv.y >= 383 - (15 * rows + 10) && uv.y < 383;
}

// Why the wheel cannot zoom this frame; none when it can.
std::optional<std::string> wheel_block(ControlScreen& s, const hud::Display& d) {
    // Two fingers mean a pinch, which passes the chat log and touch tests below but is still
    // stopped by a window under the pointer.
    const std::size_t fingers = s.touches ? (*s.touches)->iter().size() : 0;
    if (s.over_ui && (*s.over_ui)->over) return "over a window";
    const Window* win = window_of(s.window);
    if (fingers < 2 && win && s.chat && !(*s.chat)->log_hidden &&
        over_chat_log(*win, d, **s.chat, s.typing && (*s.typing)->chat))
        return "over the chat log";
    if (d.touch && fingers < 2) return "a finger's wheel, only a pinch zooms";
    return std::nullopt;
}

// Bounds, wheel, clamp and far plane; the camera's distance this frame.
float zoom_camera(ControlMemory& mem, ControlScreen& s, const hud::Display& d, std::uint16_t map_no,
                  float notches, Mut<OrbitCam>& orbit, Mut<engine::render::Projection>& proj) {
    const CamBounds b = cam_bounds(bounds_input(mem, window_of(s.window), d, map_no, s.menu));
    float distance = orbit.read().distance;
    // A changed lower bound, as after a change of map or window shape, puts the camera at the new
    // bound before the wheel is applied. `last_lower` keeps this from happening again on the next
    // frame, which would undo the player's zoom.
    if (b.lower != mem.last_lower) {
        mem.last_lower = b.lower;
        distance = b.lower;
    }
    wheel(mem, distance, b, notches, wheel_block(s, d));
    // Reads through `read()` and writes through `->` only when settle_camera returns a far plane,
    // so an unchanged projection is not marked as changed. The 3500 stands in for the far plane of
    // a projection that is not a perspective.
    auto* persp = std::get_if<engine::render::Perspective>(&proj.read().kind);
    if (auto far = settle_camera(mem, distance, b, persp ? persp->far : 3500.0f, map_no); far && persp)
        std::get<engine::render::Perspective>(proj->kind).far = *far;
    if (orbit.read().distance != distance) orbit->distance = distance;
    return distance;
}

// The orbit's yaw turned by VORN_YAW degrees and VORN_SPIN degrees a second.
float camera_yaw(const ControlMemory& mem, float orbit_yaw, double elapsed) {
    // With VORN_YAW at 90 and VORN_SPIN at 10, three seconds in, 120 degrees are added. The sum is
    // worked out from the total time and never stored in the orbit, so it does not pile up from
    // frame to frame.
    const float yaw_env = mem.yaw.value_or(0), spin = mem.spin.value_or(0);
    return orbit_yaw + (yaw_env + spin * float(elapsed)) * PI / 180.0f;
}

// Works out the lift on each frame but logs only when it differs from the remembered one.
float rider_lift(ControlMemory& mem, std::uint16_t map_no, const Player& rec) {
    const float lift = rider_float(map_no, rec.look, rec.safe);
    if (lift != mem.float_height) {
        mem.float_height = lift;
        log::info("player: the rider floats {:.0f} over map {}", lift, map_no);
    }
    return lift;
}

// Gathers what the walk rules need for one frame. Missing resources become null pointers or false,
// and a hero without a figure counts as not busy, in action 0 at frame 0.
WalkWorld walk_world(const world::Map* map, ControlWorld& cw, float lift, const assets::Animated* a,
                     ControlMemory& mem) {
    WalkWorld w;
    w.map = map;
    w.line = line_of(cw.server);
    w.float_height = lift;
    w.busy = a && busy(*a);
    w.action = a ? a->action : 0;
    w.frame = a ? a->frame : 0;
    // Points into the control system's own memory, so what walk notes there lasts until the next
    // frame although `w` does not.
    w.waiting = &mem.walk_wait;
    w.rtt = cw.rtt ? &**cw.rtt : nullptr;
    w.may_throne = cw.throne && (*cw.throne)->seats;
    w.slowed = cw.buffs && (*cw.buffs)->has(HERO_ID, SLOW_BUFF);
    return w;
}

// What one frame of control shares between its walking steps.
struct ControlFrame {
    // The references and pointers here are borrowed from control's arguments and locals, so a
    // ControlFrame must not outlive that call.
    const ControlScreen& screen;
    const hud::Display& d;
    const Window* win;
    const world::Map* map;
    std::uint16_t map_no;
    float dt;
    double elapsed;
    const Transform& cam;
    const engine::render::Projection& proj;
    bool stilled = false;  // buff 61 holds the hero's turn
};

// A turn asked for by the server (`face`) is made toward the pointer's ground point when it fits.
void face_asked_way(const ControlFrame& f, Player& rec, Transform& tr) {
    // `exchange` takes the request out, so it is obeyed once. walk_frame calls this only on a
    // frame without movement, which leaves a request pending while the hero walks.
    if (auto face = std::exchange(rec.face, std::nullopt))
        tr.rotation = turn_to(f.win, f.cam, f.proj, f.map, *face, {tr.translation.x, tr.translation.y});
}

// Whatever keeps the idle hero from turning toward the pointer.
bool idle_turn_blocked(const ControlFrame& f, const Player& rec, const assets::Animated* a, bool moved) {
    const ControlScreen& s = f.screen;
    const bool pointer_over_ui = s.over_ui && (*s.over_ui)->over;
    const bool typing_blocks = s.typing && ((*s.typing)->chat || (*s.typing)->npc);
    // A one-shot action still being played blocks the turn, while a looping one such as a stance
    // does not. Handheld devices and phone-sized windows block it altogether.
    return moved || !rec.path.empty() || rec.attack || (a && !a->looping && !a->finished()) || rec.dead || rec.pose ||
           pointer_over_ui || typing_blocks || (s.menu && (*s.menu)->game_open) || f.stilled || menu::handheld() ||
           (f.win && hud::phone(*f.win, f.d));
}

void turn_when_idle(const ControlFrame& f, Player& rec, Transform& tr, const assets::Animated* a, bool moved,
                    Mut<actors::HeadTurn>& head, net::Net* line) {
    // The block is handed to idle_turn instead of ending the function here, so idle_turn is called
    // on blocked frames too.
    const bool blocked = idle_turn_blocked(f, rec, a, moved);
    const std::optional<glm::vec3> way = f.win ? cursor_way(*f.win, f.d, f.cam.rotation) : std::nullopt;
    const auto turned = idle_turn(rec, tr.rotation, way, blocked, f.dt);
    if (!turned) return;
    // The head's angle is measured against the body. Taking the body's turn into it at once lets
    // ease_head go on from the right place.
    if (head) head->current.x += turned->degrees;
    // The server is told of the turn by a gesture packet that carries the new direction.
    if (line) line->send(gesture_packet(turned->dir, IDLE_TURN_CODE));
    log::info("player: idle turn to dir {} (from {}, {:.0f}°)", turned->dir, turned->from, turned->degrees);
}

void end_pose(Player& rec, const assets::Animated* a, bool moved) {
    // A pose lasts only while the figure plays the action it names. Moving, dying or any other
    // action ends it; without a figure only the first two can.
    if (!rec.pose || !(moved || rec.dead || (a && a->action != *rec.pose))) return;
    log::info("player: pose {} ends", *rec.pose);
    rec.pose.reset();
}

// Standing still on its tile's centre, the hero takes the operable place it walked to when
// that lies next to it.
void arrive_at_operate(Player& rec, Transform& tr, assets::Animated* a, const WalkWorld& w, bool changed,
                       MessageWriter<audio::Sfx>& sfx) {
    const glm::vec3 centre = tile_centre(rec.tile.x, rec.tile.y, 0);
    // The comparison is exact, so the hero must stand precisely on the centre with no steps left.
    // A frame in which the tile changed does not count as arrival yet.
    if (changed || !rec.path.empty() || tr.translation.x != centre.x || tr.translation.y != centre.y) return;
    // The place is taken out before the distance test, so one that proves out of reach is dropped
    // and not tried again. From tile (11, 9) a place at (12, 10) is one away on both axes and
    // accepted; (13, 10) is two away and is not.
    const auto place = std::exchange(rec.operate, std::nullopt);
    if (!place || std::abs(place->cell.col - rec.tile.x) > 1 || std::abs(place->cell.row - rec.tile.y) > 1 || rec.dead)
        return;
    const glm::vec3 seat = tile_centre(place->cell.col, place->cell.row, 0);
    // The seat is the centre of the place's own cell at ground height plus the rider's lift, not
    // the neighbouring tile on which the hero arrived.
    const glm::vec3 at{seat.x, seat.y, ground(w.map, seat.x, seat.y) + w.float_height};
    // The sound follows only when operate succeeds, and not for a healing place.
    if (operate(w.line, rec, tr.rotation, tr.translation, a, *place, at, w.may_throne) && place->pose != worlds::Pose::Heal)
        sfx.write(audio::Sfx{"Sound/pDropItem.wav"});
}

// The maps whose water the hero swims in, away from safe tiles.
bool swims(std::uint16_t map_no, bool safe) {
    return worlds::is_water_map(map_no) && !safe;
}

// The walk, idle turning, pose end, arrival and stance of a frame without a glide.
void walk_frame(const ControlFrame& f, Player& rec, Transform& tr, assets::Animated* a, Mut<actors::HeadTurn>& head,
                const WalkWorld& w, MessageWriter<audio::Sfx>& sfx) {
    // Read before walk, which may change `rec.tile`. The choice of swimming thus rests on the tile
    // where the frame began.
    const bool safe_start = f.map && tile_safe(*f.map, rec.tile);
    // The walk goes first because the steps below depend on its result: turning needs a frame
    // without movement, the pose ends on movement, and the stance needs to know whether the hero
    // moved or ran.
    const Walked walked = walk(rec, tr.translation, tr.rotation, f.dt, w);
    if (!walked.moved) face_asked_way(f, rec, tr);
    turn_when_idle(f, rec, tr, a, walked.moved, head, w.line);
    end_pose(rec, a, walked.moved);
    arrive_at_operate(rec, tr, a, w, walked.changed, sfx);
    if (a) choose_stance(*a, rec, f.map_no, walked.moved, walked.ran, swims(f.map_no, safe_start), f.elapsed);
}

}  // namespace

// One frame runs through the timers, the zoom, then either a glide or a normal walk, and places
// the camera last. The camera therefore follows the position the hero has just reached, not that
// of the frame before.
void control(MessageReader<input::MouseWheel> wheels, ControlScreen screen, ControlWorld around, HeroQuery hero,
             CamQuery cams, Local<ControlMemory> memory) {
    const hud::Display d = screen.display ? **screen.display : hud::Display{};
    // Read before the test for a hero and camera, so that old notches do not wait and zoom all at
    // once when both appear.
    const float notches = notches_of(wheels);
    auto h = hero.try_single();
    auto c = cams.try_single();
    if (!h || !c) return;
    auto& [t, p, anim, head] = *h;
    auto& [ct, orbit, proj] = *c;
    ControlMemory& mem = *memory;
    Player& rec = *p;
    assets::Animated* a = anim ? &*anim : nullptr;
    const world::Map* map = map_of(around.map);
    const std::uint16_t map_no = map ? map->number : 0;
    // `ct.read()` still holds the camera as the last frame left it. Pointer rays in this frame
    // therefore start from the view the player was seeing.
    const ControlFrame f{screen, d, window_of(screen.window), map, map_no, around.time->delta_secs(),
                         around.time->elapsed_secs_f64(), ct.read(), proj.read(),
                         around.buffs && (*around.buffs)->has(HERO_ID, STILL_BUFF)};

    walk_timers(rec, f.dt);
    const float distance = zoom_camera(mem, screen, d, map_no, notches, orbit, proj);
    const float yaw = camera_yaw(mem, orbit.read().yaw, f.elapsed);
    const float lift = rider_lift(mem, map_no, rec);
    // Both branches below move and turn this copy. It is written back once, and only if it
    // differs, so a standing hero does not count as changed.
    Transform tr = t.read();
    const WalkWorld w = walk_world(map, around, lift, a, mem);
    // While a glide moves the hero, the ordinary walk, idle turning and arrival are skipped; only
    // a requested turn and the glide's own stance apply.
    if (glide(rec, tr.translation, f.dt, w)) {
        face_asked_way(f, rec, tr);
        if (a) glide_stance(*a, rec, map_no, f.elapsed);
    } else {
        walk_frame(f, rec, tr, a, head, w, around.sfx);
    }
    t.set_if_neq(tr);
    ct.set_if_neq(cam_at(tr.translation, yaw, distance));
}

// [SECTION] Click-to-move

namespace {

// The buttons, keys, windows and clock as click-to-move reads them.
ClickInput click_input(ClickSense& sense, const Mut<assets::Animated>& anim, const HoveredOperate& hovered) {
    const auto& b = **sense.buttons;
    ClickInput in;
    // `left_down` lasts as long as the button is held, while the two `pressed` values are true
    // only in the frame of the press.
    in.left_down = b.pressed(input::MouseButton::Left);
    in.left_pressed = b.just_pressed(input::MouseButton::Left);
    in.right_pressed = b.just_pressed(input::MouseButton::Right);
    if (sense.keys) {
        const auto& k = **sense.keys;
        in.escape = k.just_pressed(input::KeyCode::Escape);
        // A click's own modifiers (a quick Shift+click has let Shift go by the key state); while
        // the button is only held, those held now.
        const input::Modifiers held = input::click_or_held(input::tracked(sense.clicks), b, k);
        in.shift = held.shift;
        in.ctrl = held.control;
        in.alt = held.alt;
    }
    in.over_ui = sense.over_ui && (*sense.over_ui)->over;
    in.daredor_open = sense.panes && (*sense.panes)->is_open("daredor");
    in.now = sense.time->elapsed_secs();
    // Without a figure the fields keep their defaults, so a hero still waiting to be dressed is
    // not taken for busy.
    if (anim) {
        in.busy = busy(anim.read());
        in.action = anim.read().action;
        in.frame = anim.read().frame;
    }
    in.hovered_operate = hovered.hovered ? std::optional(hovered.hovered->first) : std::nullopt;
    in.pk = sense.pk ? &**sense.pk : nullptr;
    return in;
}

// The pointer's place, and the actor and ground tile under it. The actor is the hovered one,
// picked against where it was drawn; this frame's walk may already have moved it on, which at
// a low frame rate takes it out from under the pointer. The ray's own pick is the fallback.
void pick_under_pointer(ClickInput& in, ClickSense& sense, const Transform& cam,
                        const engine::render::Projection& proj, const world::Map& map, const ClickActors& actors,
                        std::optional<Entity> hovered, glm::vec3 hero, std::vector<Pickable>& picks) {
    const Window* win = window_of(sense.window);
    // With the pointer outside the window `cursor_inside` stays false and no place, actor or
    // ground tile is filled in.
    if (!win || !win->cursor_position()) return;
    in.cursor_inside = true;
    in.pointer = *win->cursor_position();
    in.virt = hud::scale(*win, sense.display ? **sense.display : hud::Display{}).to_virtual(in.pointer);
    const auto ray = camera_ray(*win, cam, proj, in.pointer);
    if (!ray) return;
    // Set for any hovered entity, even one that the next test turns down as dead or mute.
    // `hovered` can thus be true while `actor_rec` is empty or comes from the ray.
    in.hovered = hovered.has_value();
    if (hovered)
        if (auto got = actors.try_get(*hovered); got && !std::get<1>(*got).dead && !std::get<1>(*got).mute) {
            // This points into the actor's component, so it is good for this run of the system
            // only.
            in.actor_rec = &std::get<1>(*got);
            in.actor = hovered->bits();
        }
    if (!in.actor_rec) {
        picks.clear();
        // The list holds borrowed pointers to the actors' records. It lives in scratch memory to
        // reuse its storage and is emptied after the pick, so no pointer is left in it for the
        // next frame.
        for (auto [e, actor, at] : actors) picks.push_back({e.bits(), &actor, at.translation});
        if (auto bits = actor_under(*ray, picks, false, hero))
            for (const Pickable& pk : picks)
                if (pk.entity == *bits) in.actor_rec = pk.actor, in.actor = bits;
        picks.clear();
    }
    // A ray that misses the terrain leaves `in.ground` empty.
    if (auto g = ground_under(*ray, [&](float x, float y) { return map.terrain.height_at(x, y); }))
        in.ground = ground_tile(*g);
}

}  // namespace

// Gathers the input, lets click_frame decide on copies of the hero, press, queue and marker, then
// writes back what differs. Nothing happens without a hero, a camera, a map and the mouse buttons.
void click_to_move(ClickSense sense, ClickState state, std::optional<Res<world::Map>> map_res, HeroQuery hero,
                   CamQuery cams, ClickActors actors, Local<ClickScratch> scratch) {
    auto h = hero.try_single();
    auto c = cams.try_single();
    if (!h || !c || !map_res || !sense.buttons) return;
    auto& [t, p, anim, head] = *h;
    (void)head;
    auto& [ct, orbit, proj] = *c;
    (void)orbit;
    const world::Map& map = **map_res;
    ClickInput in = click_input(sense, anim, *state.hovered);
    if (state.drop && (*state.drop)->at) {
        const auto& d = *(*state.drop)->at;
        in.drop = std::pair{d.id, Tile{d.tile.x, d.tile.y}};
    }
    pick_under_pointer(in, sense, ct.read(), proj.read(), map, actors,
                       state.actor ? (*state.actor)->actor : std::nullopt, t.read().translation, scratch->picks);
    // Despite its name, `before` is the copy that click_frame changes; `p` holds the old state
    // until the comparison below. It is kept in scratch memory so that the path's storage can be
    // used again.
    Player& before = scratch->before;
    before = p.read();
    Press pr = state.press.read();
    ClickQueue q = state.queue.read();
    MoveMarker m = state.marker.read();
    click_frame(before, pr, q, m, map, in);
    // Written back only when changed, so the change ticks keep meaning something.
    if (before.goal != p.read().goal || before.path != p.read().path || before.attack != p.read().attack ||
        before.talk != p.read().talk || before.pick != p.read().pick || before.operate.has_value() != p.read().operate.has_value())
        *p = before;
    // The press and the marker are written only when they differ, and the queue when a click
    // appears or goes or its time changes.
    state.press.set_if_neq(pr);
    const ClickQueue& was = state.queue.read();
    if (q.click.has_value() != was.click.has_value() || q.at != was.at) *state.queue = std::move(q);
    const MoveMarker& shown = state.marker.read();
    if (m.shown != shown.shown || m.tile != shown.tile || m.end != shown.end) *state.marker = m;
}

// [SECTION] Places

void play_gestures(MessageReader<Gesture> asked, HeroQuery hero, std::optional<Res<online::Server>> server) {
    auto h = hero.try_single();
    for (const Gesture& g : asked.read()) {
        // The loop goes on without a hero so that the requests are used up and not played later.
        if (!h) continue;
        auto& [t, p, anim, head] = *h;
        (void)p, (void)head;
        gesture(line_of(server), anim ? &*anim : nullptr, facing(t.read().rotation), g.action, g.code);
    }
}

void gates(std::optional<Res<world::Map>> map, HeroQuery hero, std::optional<Res<hud::Stats>> stats,
           std::optional<ResMut<chat::ChatLog>> chat, std::optional<Res<online::Server>> server,
           std::optional<Res<inventory::Inventory>> inventory, std::optional<Res<helper::Helper>> helper,
           Local<std::optional<std::uint16_t>> memory) {
    auto h = hero.try_single();
    if (!h || !map) return;
    auto& [t, p, anim, head] = *h;
    (void)anim, (void)head;
    const Player& rec = p.read();
    const glm::vec3 c = tile_centre(rec.tile.x, rec.tile.y, 0);
    // The hero's tile can run ahead of where he is drawn, so the gate waits until he is within
    // half a tile of the centre on both axes. For tile 138 the centre is 13850: at x = 13790 he is
    // 60 away and the gate waits, at 13800 it goes on.
    if (std::abs(t.read().translation.x - c.x) > 50 || std::abs(t.read().translation.y - c.y) > 50) return;
    const auto gate = worlds::gate_at((*map)->number, rec.tile.x, rec.tile.y);
    if (!gate) {
        // Stepping off the gate forgets it, so that walking onto it again counts as a new visit.
        memory->reset();
        return;
    }
    // One visit is handled once. The gate is remembered before any refusal or helper test, so a
    // refused hero who stays there is told once, not on every frame. It also means that pausing
    // the helper while standing on the gate does nothing until he steps off and back on.
    if (*memory == gate->gate) return;
    *memory = gate->gate;
    const chat::Colour gate_colour = chat::Colour::linear(100.0f / 255.0f, 150.0f / 255.0f, 1.0f, 1.0f);
    // The helper's own walk never takes the hero through a gate; the player's does.
    if (helper && (*helper)->running) {
        // A running but paused helper does not walk, so the step onto the gate is taken as the
        // player's and goes through.
        if (!(*helper)->paused) {
            log::info("helper: gate {} ignored, the helper walks, not the player", gate->gate);
            if (chat) (*chat)->push(std::string(i18n::tr("player.turn_off_the_kessa_helper")), gate_colour);
            return;
        }
        log::info("helper: the player walks into gate {}, letting them through", gate->gate);
    }
    // Gates into map 7 and map 10 first ask whether what the hero wears keeps it out.
    std::optional<std::string> refusal;
    const std::uint16_t g = gate->gate;
    // Zero stands for a gate without this check. Gate 47 gives 7, gate 63 gives 10 and gate 50
    // gives 0.
    const std::uint16_t to = (g >= 45 && g <= 49) || g == 55 || g == 56 ? 7 : (g >= 62 && g <= 65) ? 10 : 0;
    if (to) {
        static const std::map<std::uint8_t, items::Item> NONE;
        if (auto text = menu::map_refusal(to, inventory ? (*inventory)->items : NONE)) refusal = tooltip::gt(*text);
    }
    // Until the stats are there, the class comes from the hero's record and the level counts as 0.
    const auto call = gate_call(*gate, stats ? (*stats)->class_ : rec.class_, stats ? (*stats)->level : 0, refusal);
    if (call.enter) {
        if (auto* l = line_of(server)) l->enter_gate(*call.enter, 0, 0);
    } else if (call.line && chat) {
        (*chat)->push(*call.line, gate_colour);
    }
}

void hover_operate(std::optional<PrimaryWin> window, std::optional<Res<world::Map>> map, CamQuery cams,
                   std::optional<Res<windows::PointerOverUi>> over_ui, std::optional<Res<combat::Hovered>> actor,
                   std::optional<Res<drops::HoveredDrop>> drop, ResMut<HoveredOperate> hovered) {
    // Stays empty unless each test below passes, so moving onto a window, an actor or a drop ends
    // the hover just as leaving the place does.
    std::optional<std::pair<world::Operate, std::string>> now;
    auto c = cams.try_single();
    const Window* win = window_of(window);
    // An actor or a drop under the pointer goes before a place that can be operated.
    const bool other = (actor && (*actor)->actor) || (drop && (*drop)->at);
    if (c && map && win && win->cursor_position() && !(over_ui && (*over_ui)->over) && !other) {
        auto& [ct, orbit, proj] = *c;
        (void)orbit;
        if (auto ray = camera_ray(*win, ct.read(), proj.read(), *win->cursor_position()))
            if (auto hit = (*map)->operate_hit(ray->origin, ray->direction))
                now = std::pair{*hit, std::string(operate_cursor(hit->pose, (*map)->number))};
    }
    const auto& was = hovered.read().hovered;
    const auto same = [](const world::Operate& a, const world::Operate& b) {
        return a.directed == b.directed && a.angle == b.angle && a.cell == b.cell && a.position == b.position &&
               a.height == b.height && a.pose == b.pose;
    };
    // An unchanged hover returns before anything is written, which keeps the resource's change
    // tick and the log quiet.
    if (now && was && same(now->first, was->first) && now->second == was->second) return;
    if (!now && !was) return;
    if (!now) log::info("player: hover off the operate");
    else
        log::info("player: hover {} at ({}, {}), cursor {}", pose_name(now->first.pose), now->first.cell.col,
                  now->first.cell.row, now->second);
    hovered->hovered = std::move(now);
}

void dev_operate(std::optional<Res<world::Map>> map, HeroQuery hero, Res<engine::time::Time<>> time, Local<bool> done) {
    // Waits until ten seconds have passed and, below, until the hero has no path. `done` is set
    // before the variable is read, so a missing or malformed value is not tried again.
    if (*done || time->elapsed_secs() < 10.0f || !map) return;
    auto h = hero.try_single();
    if (!h) return;
    auto& [t, p, anim, head] = *h;
    (void)t, (void)anim, (void)head;
    if (!p.read().path.empty()) return;
    *done = true;
    const auto v = env::text("VORN_OPERATE");
    if (!v) return;
    const auto comma = v->find(',');
    if (comma == std::string::npos) return;
    // The whole piece must be a whole number. "12,34" gives 12 and 34, but "12, 34" is turned down
    // because from_chars does not skip the space.
    const auto num = [](std::string_view s) -> std::optional<std::int32_t> {
        std::int32_t n = 0;
        auto [e, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
        if (ec != std::errc{} || e != s.data() + s.size()) return std::nullopt;
        return n;
    };
    const auto x = num(std::string_view(*v).substr(0, comma)), y = num(std::string_view(*v).substr(comma + 1));
    if (!x || !y) return;
    const Tile at = p.read().tile;
    // Tries the nine cells around the given one and takes the first match, starting at the lowest
    // column and row. For "12,34" that is (11, 33), so the cell named exactly is not preferred.
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j)
            for (const world::Operate& o : (*map)->operates) {
                if (o.cell.col != *x + i || o.cell.row != *y + j) continue;
                if (!walkable((*map)->terrain.attr, o.cell.col, o.cell.row)) continue;
                // The place must be fewer than 30 tiles away on each axis: a difference of 29
                // passes and 30 does not.
                if (std::abs(o.cell.col - at.x) >= 30 || std::abs(o.cell.row - at.y) >= 30) continue;
                go_operate(*p, **map, o);
                return;
            }
}

// [SECTION] Dressing

namespace {

// What the hero shows: the worn items with VORN_WEAR on top, less a mount the map refuses; a
// transformation ring takes wings and mount off.
net::WornSet worn_look(WearMemory& mem, const std::map<std::uint8_t, items::Item>& items, std::uint16_t map_no,
                       const std::optional<std::uint16_t>& monster) {
    // The order matters: VORN_WEAR is laid over the worn items before the mount test, so a mount
    // it names can be refused as well.
    net::WornSet look = look_of(items);
    // The outer optional tells whether the variable has been read, the inner one whether it was
    // set. An unset variable is thus looked up only once.
    if (!mem.wear_env) mem.wear_env = env::text("VORN_WEAR");
    if (*mem.wear_env) dev_wear(look, **mem.wear_env);
    if (mount_refused(look, map_no)) {
        // The refusal is logged once and again only after a frame in which no mount was refused.
        if (!mem.refusal_logged)
            log::info("player: ({}, {}) refused on map {}, not ridden", look[PET]->group, look[PET]->index, map_no);
        mem.refusal_logged = true;
        look[PET].reset();
    } else {
        mem.refusal_logged = false;
    }
    if (monster) look[WINGS].reset(), look[PET].reset();
    return look;
}

// The old figure's parts and monster body go before the new ones come.
void undress(Commands& commands, const Mut<assets::Animated>& anim, WearMemory& mem) {
    // Only the part entities are despawned. The Animated component stays on the hero until a new
    // one replaces it, so keep_action can still read the old action afterwards.
    if (anim)
        for (Entity part : anim.read().entities) commands.entity(part).despawn();
    // The monster's body hangs under the map root and is not among the hero's parts, so it has to
    // be removed separately.
    if (mem.body) {
        commands.entity(*mem.body).despawn();
        mem.body.reset();
    }
}

// A new figure carries on the action under way, so dressing does not restart it.
void keep_action(assets::Animated& to, const Mut<assets::Animated>& from) {
    // A first figure has nothing to carry on and keeps its starting action. The parts and entities
    // are never copied, since the old ones are already on their way out.
    if (!from) return;
    to.action = from.read().action;
    to.speed = from.read().speed;
    to.frame = from.read().frame;
    to.looping = from.read().looping;
}

// A transformation ring: the monster's body under the map root and the bare player skeleton on
// the hero, which the body follows. False when the monster's model does not load.
bool dress_as_monster(Commands& commands, assets::Loader& loader, Entity hero, const Mut<assets::Animated>& anim,
                      WearMemory& mem, std::uint16_t monster, Entity root) {
    const auto ml = monsters::look(monster);
    auto body = ml ? loader.bmd(ml->model) : std::nullopt;
    // Gives up before anything is spawned, so wear can go on and dress the hero in the ordinary
    // way.
    if (!body) return false;
    const bool player_model = ml->model == "Player/player.bmd";
    // The body is a child of the map root, not of the hero, so it does not take on his scale.
    // skin_follow copies his position and rotation to it.
    const Entity skin = commands.spawn(SkinBody{std::string(ml->model), monster}, Transform{},
                                       engine::render::Visibility::Inherited, assets::Shadow{}, ChildOf{root})
                            .id();
    assets::Animated sa = loader.skinned_parts(commands, skin, *body, loader.monster_parts(monster));
    // These starting values agree with the resting category 0 in skin_follow: action 4 for the
    // player model, action 0 for other models.
    sa.action = player_model ? 4 : 0;
    sa.speed = monsters::speeds(ml->model)[0] * 25.0f;
    sa.looping = true;
    commands.entity(skin).insert(std::move(sa));
    mem.body = skin;
    // The hero keeps a skeleton without parts. His actions and frames still run on it, and
    // skin_follow reads them to choose what the body plays.
    if (auto bare = loader.bmd("Player/player.bmd")) {
        assets::Animated bones = loader.skinned_parts(commands, hero, *bare, {});
        keep_action(bones, anim);
        commands.entity(hero).insert(std::move(bones));
    }
    log::info("player: transformed into monster {} ({}, {})", monster, ml->name, ml->model);
    return true;
}

// How high each hand item of a new figure hangs over the feet, in its rest pose carried by the
// figure's current pose (a quick check of the hands and the slinging table).
void log_hand_items(assets::Loader& loader, const assets::Animated& figure, const net::WornSet& dressed,
                    const WearState& state) {
    // The drawn size by class, with 0.9 for classes not named. A point 100 units up in the model
    // stands 88 above the feet for class 3.
    const float scale = state.class_ == 3 ? 0.88f : state.class_ == 4 ? 0.95f : state.class_ == 5 ? 0.92f : 0.9f;
    const auto loads = [&loader](const std::string& path) { return loader.bmd(path).has_value(); };
    const std::vector<glm::mat4> pose = figure.pose();
    // Asks for the same plan that the figure was built from, then finds each hand item among the
    // built parts by its model and bone. Nothing is changed; the results only go to the log.
    for (const PartPlan& plan : dress_plan(loads, state.class_, state.step, dressed, state.back)) {
        if (!plan.bone || plan.bone_frame) continue;  // the wings and the Imp are no hand items
        const auto model = loader.bmd(plan.path);
        if (!model) continue;
        for (const assets::PartMeshes& pm : figure.parts) {
            if (pm.part.model != *model || pm.part.bone != plan.bone) continue;
            const std::vector<glm::mat4> bones = pm.part.posed(pose, 0, 0.0f);
            // The limits start the wrong way round, at plus and minus infinity. A model without
            // points leaves them so, fails the `low <= high` test and logs nothing.
            float low = std::numeric_limits<float>::infinity(), high = -low;
            for (const vorn::BmdMesh& mesh : (*model)->meshes)
                for (const glm::vec3& v : vorn::skin(mesh, bones).positions) low = std::min(low, v.z), high = std::max(high, v.z);
            if (low <= high)
                log::info("player: weapon on bone {} (slung {}) from {:.0f} to {:.0f} above the feet", *plan.bone,
                          *plan.bone == BACK_BONE, low * scale, high * scale);
            break;
        }
    }
}

void log_dressing(const net::WornSet& dressed, const WearState& state, bool class_changed) {
    for (std::size_t hand : {std::size_t(RIGHT), std::size_t(LEFT)})
        if (is_ammo(dressed[hand]))
            log::info("player: quiver ({}, {}) of hand {} on bone 47, the hand empty", dressed[hand]->group,
                      dressed[hand]->index, hand);
    if (state.zeruz) log::info("player: dressed for Zeruz Ozedar (class {})", state.class_);
    if (class_changed) log::debug("player: dressed as class {} step {}", state.class_, state.step);
}

}  // namespace

// Works out the wanted look on each frame and compares it with what was last built. Only a
// difference removes the old parts and builds a new figure, or a monster's body in its place.
void wear(Commands commands, assets::Loader loader, std::optional<Res<world::Map>> map,
          std::optional<Res<inventory::Inventory>> inventory, std::optional<Res<gm::Skin>> skin,
          Query<Entity, Mut<Player>, Opt<Mut<assets::Animated>>> hero, Local<WearMemory> memory) {
    auto h = hero.try_single();
    if (!h || !map) return;
    auto& [e, p, anim] = *h;
    WearMemory& mem = *memory;
    const std::uint16_t map_no = (*map)->number;
    static const std::map<std::uint8_t, items::Item> NONE;
    const auto& items = inventory ? (*inventory)->items : NONE;
    // The game master's chosen look wins over a transformation ring.
    const auto monster = skin && (*skin)->monster ? (*skin)->monster : ring_monster(items);
    const net::WornSet look = worn_look(mem, items, map_no, monster);
    const bool safe = tile_safe(**map, p.read().tile);
    // The action decides where the weapons hang, so a change of action alone can call for a new
    // figure.
    const std::size_t action = anim ? anim.read().action : 0;
    const bool back = weapons_on_back(map_no, action, safe);
    if (mem.state && back != mem.state->back && !unarmed_on(map_no, safe))
        log::info("player: weapons {} for action {}", back ? "on the back" : "in hand", action);
    // Holds whether the map is an event map, not its number. Going from one ordinary map to
    // another therefore builds nothing new, as long as the look, the safe tile and the weapons'
    // place stay the same.
    const WearState state{p.read().class_, worlds::is_event_map(map_no), back, p.read().class_step, monster};
    // This return is the usual case; without it the hero would be stripped and rebuilt on each
    // frame.
    if (mem.state == state && p.read().look == look && p.read().safe == safe) return;
    // Must be worked out before `mem.state` is overwritten below.
    const bool class_changed = !mem.state || mem.state->class_ != state.class_ || mem.state->step != state.step;
    if (mem.state && mem.state->monster && !monster)
        log::info("player: transformation over, dressed as class {}", state.class_);
    // Stored before the figure is built, because walking, flight and stance rules read the look
    // and the safe flag from the record, not from the figure.
    p->look = look;
    p->safe = safe;
    mem.state = state;
    undress(commands, anim, mem);
    // When the monster's model does not load, the function goes on and dresses the hero normally.
    // The state already names the monster, so the load is not tried again each frame.
    if (monster && dress_as_monster(commands, loader, e, anim, mem, *monster, (*map)->root)) return;
    // The event dress affects only what is drawn. `p->look` keeps the hero's own look for the
    // rules that read it.
    const net::WornSet dressed = state.zeruz ? zeruz_look(look, state.class_) : look;
    if (auto figure = actors::outfit(commands, loader, e, state.class_, state.step, dressed, back)) {
        keep_action(*figure, anim);
        log_hand_items(loader, *figure, dressed, state);
        commands.entity(e).insert(std::move(*figure));
    }
    log_dressing(dressed, state, class_changed);
}

// The bodies' query leaves out Player entities, so its writable transforms and figures cannot be
// the hero's, which the other query holds at the same time.
void skin_follow(HeroQuery hero, Query<Mut<Transform>, Mut<assets::Animated>, const SkinBody, Without<Player>> bodies,
                 std::optional<Res<world::Map>> map, Local<std::pair<std::size_t, float>> last) {
    auto h = hero.try_single();
    if (!h) return;
    auto& [t, p, anim, head] = *h;
    (void)head;
    if (!anim) return;
    const assets::Animated& ha = anim.read();
    const std::uint16_t map_no = map ? (*map)->number : 0;
    const Player& rec = p.read();
    // Needed to know which action numbers count as walking and running for the hero's present
    // class, gear and map.
    const Stance s = stance_on(map_no, rec.class_, rec.look, rec.safe, unarmed_on(map_no, rec.safe));
    // A one-shot action with the same number whose frame has gone back has been started again.
    // Going from action 39 at frame 7.5 to action 39 at frame 0.5 is such a case; the number alone
    // would not show it.
    const bool restarted = !ha.looping && ha.action == last->first && ha.frame < last->second;
    *last = {ha.action, ha.frame};
    for (auto [bt, ba, body] : bodies) {
        Transform want = bt.read();
        // Position and rotation come from the hero, the scale from the monster's own entry, with a
        // fixed 0.8 for monster 7 and 1 for an unknown one.
        want.translation = t.read().translation;
        want.rotation = t.read().rotation;
        const auto ml = monsters::look(body.monster);
        want.scale = glm::vec3(body.monster == 7 ? 0.8f : ml ? ml->scale : 1.0f);
        bt.set_if_neq(want);
        // Sorts the hero's action into 5 or 6 for actions 230 and 231, 2 for walking or running, 3
        // for other one-shot actions and 0 for the rest. Categories 1 and 4 do not arise. For a
        // running hero, a body with the player model plays action 17 at 9.5, and any other model
        // plays action 2 at 25 times its entry 2 in the speeds table.
        std::size_t cat = ha.action == 230 ? 5 : ha.action == 231 ? 6
                          : (ha.action == s.walk.action || ha.action == s.run.action) ? 2
                          : !ha.looping ? 3 : 0;
        std::size_t action;
        float speed;
        if (body.model == "Player/player.bmd") {
            constexpr std::pair<std::size_t, float> BY_CAT[] = {{4, 7.0f},   {4, 7.0f},    {17, 9.5f},  {39, 12.0f},
                                                                {39, 12.0f}, {230, 10.0f}, {231, 11.0f}};
            // The table is indexed by the category, whose highest value is 6, so it needs seven
            // entries.
            static_assert(std::size(BY_CAT) == 7);
            std::tie(action, speed) = BY_CAT[cat];
        } else {
            action = cat;
            speed = monsters::speeds(body.model)[cat] * 25.0f;
        }
        if (action != ba.read().action || restarted) {
            switch_action(*ba, action, speed, ha.looping);
            // A restart can ask for the action already playing, so the frame is set back by hand.
            if (restarted) ba->frame = 0;
            log::info("player: as monster {} plays {} for action {}", body.monster, action, ha.action);
        }
    }
}

void hide_weapon(MessageReader<online::NetEvent> events, std::optional<Res<effects::Clock>> clock,
                 Query<Mut<actors::WeaponHide>, Opt<const assets::Animated>, With<Player>> hero, MeshVisibility meshes) {
    auto h = hero.try_single();
    if (!h) {
        // Skill events without a hero are dropped, so that they do not hide the weapon of one
        // spawned later.
        events.clear();
        return;
    }
    auto& [wh, anim] = *h;
    actors::WeaponHide w = wh.read();
    for (const auto& e : events.read()) {
        // The last skill the hero used decides: skill 41 sets `pending` and any other skill clears
        // it. Events from other casters change nothing.
        if (const auto* u = std::get_if<net::Event::SkillUsed>(&e.event); u && u->caster == HERO_ID) w.pending = u->skill == 41;
        if (const auto* u = std::get_if<net::Event::AreaSkill>(&e.event); u && u->caster == HERO_ID) w.pending = u->skill == 41;
    }
    // The same rule and the same 25 Hz ticks as the other players' weapons.
    const std::uint32_t ticks = clock ? (*clock)->ticks : 0;
    const std::size_t a = anim ? anim->action : 0;
    const float f = anim ? anim->frame : 0;
    const bool changed = actors::stow_step(w, ticks, a, f);
    if (changed) log::info("player: weapon[0] {} (action {} frame {:.1f})", w.hidden ? "hidden" : "shown", a, f);
    // Hiding is repeated on each hidden frame, so that a figure built in the meantime is covered
    // too. Showing is needed only once, at the change.
    if ((changed || w.hidden) && anim) actors::show_main_hand(*anim, meshes, !w.hidden);
    const actors::WeaponHide& was = wh.read();
    if (w.put_away != was.put_away || w.pending != was.pending || w.hidden != was.hidden) *wh = w;
}

// [SECTION] Head look and input housekeeping

void look_at_cursor(Res<engine::time::Time<>> time, std::optional<PrimaryWin> window, HeroQuery hero, CamQuery cams,
                    std::optional<Res<hud::Display>> display, Local<glm::vec2> remembered) {
    auto h = hero.try_single();
    auto c = cams.try_single();
    if (!h || !c) return;
    auto& [t, p, anim, head] = *h;
    (void)anim;
    if (!head) return;
    auto& [ct, orbit, proj] = *c;
    (void)orbit, (void)proj;
    const Window* win = window_of(window);
    // When the pointer gives no direction, the remembered target stays and the head goes on easing
    // toward it.
    if (const auto way = win ? cursor_way(*win, display ? **display : hud::Display{}, ct.read().rotation) : std::nullopt) {
        const glm::vec2 target = head_target(*way, t.read().rotation, p.read().attack.has_value());
        if (std::abs(target.x - remembered->x) >= 10)
            log::info("player: head looks {:.0f}° tilt {:.1f}", target.x, target.y);
        *remembered = target;
    }
    const glm::vec2 next = ease_head(head->current, *remembered, time->delta_secs());
    if (head->current != next) head->current = next;
}

void release_on_blur(MessageReader<engine::window::WindowFocused> focus,
                     std::optional<ResMut<input::ButtonInput<input::MouseButton>>> buttons) {
    bool lost = false;
    // One loss of focus among the frame's events is enough, even if the window has regained it by
    // the end.
    for (const auto& f : focus.read()) lost = lost || !f.focused;
    if (!lost || !buttons) return;
    // The buttons are changed without marking the resource, which is then marked by hand only if
    // something was let go. Otherwise each loss of focus would look like new input.
    if (release_buttons((*buttons).bypass_change_detection())) {
        log::info("player: focus lost with the mouse button down, the press is let go");
        (*buttons).set_changed();
    }
}

void modifiers(MessageReader<input::ModifiersChanged> changes, std::optional<ResMut<input::ButtonInput<input::KeyCode>>> keys) {
    std::optional<input::ModifiersChanged> last;
    // Only the newest report counts, since it replaces what the earlier ones said.
    for (const auto& m : changes.read()) last = m;
    if (!last || !keys) return;
    release_modifiers((*keys).bypass_change_detection(), *last);
}

// Writes one log line when the window regains focus, listing whatever could keep the hero from
// obeying clicks. It changes no state.
void focus_back(MessageReader<engine::window::WindowFocused> focus, HeldInput held, UiHold hold, Res<Press> press,
                std::optional<Res<online::Server>> server, HeroQuery hero) {
    bool gained = false;
    for (const auto& f : focus.read()) gained = gained || f.focused;
    if (!gained) return;
    auto h = hero.try_single();
    if (!h) return;
    auto& [t, p, anim, head] = *h;
    (void)t, (void)head;
    const Player& rec = p.read();
    std::vector<std::string> held_buttons, held_keys;
    if (held.buttons)
        for (auto b : (*held.buttons)->get_pressed()) held_buttons.push_back(fmt::format("{}", int(b)));
    if (held.keys)
        for (auto k : (*held.keys)->get_pressed()) held_keys.emplace_back(input::key_name(k));
    const auto* a = anim ? &anim.read() : nullptr;
    net::Net* line = line_of(server);
    const bool helper_on = hold.helper && (*hold.helper)->running;
    log::info("player: focus back: over ui {}, buttons [{}], keys [{}], press ready {} taken {}, push hold {:.1f} s, "
              "glide {:.1f} s, dead {}, action {} acting {}, unechoed {}, warp {}, path {}, target {}, typing {} npc "
              "{}, menu {}, helper on {} paused {}",
              hold.over_ui && (*hold.over_ui)->over, fmt::join(held_buttons, ", "), fmt::join(held_keys, ", "), press->armed,
              press->lock, rec.push, rec.glide, rec.dead, a ? a->action : 0, a && !a->looping && !a->finished(),
              rec.unechoed, line && line->zone_moving(), rec.path.size(),
              rec.attack ? fmt::format("Some({})", *rec.attack) : "None", hold.typing && (*hold.typing)->chat,
              hold.typing && (*hold.typing)->npc, hold.menu && (*hold.menu)->game_open, helper_on,
              helper_on && (*hold.helper)->paused);
}

void marker(ResMut<MoveMarker> marker, Query<const Player> hero) {
    auto h = hero.try_single();
    // Tests through reads first, so that the marker is marked as changed only when it is really
    // hidden.
    if (!h || !marker->shown || marker_stays(marker.read(), *h)) return;
    marker->shown = false;
}

// Drops input that was still waiting and the hero's unfinished `operate` and `pose`. The path and
// the other errands are not touched here.
void leave_playing(ResMut<HoveredOperate> hovered, ResMut<ClickQueue> queue, ResMut<Press> press,
                   Query<Mut<Player>> hero) {
    hovered->hovered.reset();
    queue->click.reset();
    *press = Press{};
    for (auto p : hero) {
        p->operate.reset();
        p->pose.reset();
    }
}

}  // namespace player

namespace wings_zones {

using namespace engine::ecs;

void refusals(ResMut<player::Press> press, std::optional<ResMut<chat::ChatLog>> chat, Res<engine::time::Time<>> time,
              Local<Refusals> state) {
    const bool refused = press.read().wings_refused;
    // The flag is taken down as soon as it is seen, so that one refused step counts once.
    if (refused) press->wings_refused = false;
    // `take` is called on each frame, with or without a refusal, and before the test for a chat
    // log. Its state therefore follows the time even when there is nowhere to print the line.
    if (!state->take(refused, time->elapsed_secs_f64()) || !chat) return;
    (*chat)->push(std::string(REFUSAL_LINE),
                  chat::Colour::srgb(REFUSAL_COLOUR_SRGB[0] / 255.0f, REFUSAL_COLOUR_SRGB[1] / 255.0f,
                                     REFUSAL_COLOUR_SRGB[2] / 255.0f, 1.0f));
}

}  // namespace wings_zones
