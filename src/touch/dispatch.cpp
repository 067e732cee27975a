// The touch system: the gesture state's frame steps, then every touch event of the frame handed
// down a table of finger handlers (HANDLERS: the aiming finger, the Target, Ping, Pick and slot
// pads' fingers, a carried slot, the menus, the pads, an attack, a finger on a player or an
// actor, and last the gesture machine) until one takes it, and after the events the cursor kept
// where the fingers want it.
#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "engine/log/log.hpp"
#include "skills/skills.hpp"
#include "touch/casting.hpp"
#include "vocab/touch/layout.hpp"
#include "touch/table.hpp"
#include "touch/plugin.hpp"
#include "touch/skill_aim.hpp"
#include "touch/targeting.hpp"
#include "touch_hud/tab.hpp"
#include "vocab/upright/upright.hpp"

namespace touch {

using namespace engine::ecs;
namespace log = engine::log;

namespace {

constexpr float PING_TAP = 10;      // px a Ping-pad finger moves before it is a drag
constexpr float MENU_SLACK = 14;    // px a finger on a player moves before it is an ordinary finger
constexpr std::uint32_t PICK_EVERY = 15;  // frames between the presses of a held Pick pad
constexpr float SLOT_SLACK = 10;    // px a slot finger moves before its lift is no tap
constexpr float SLOT_HOLD = 0.45f;  // s a slot finger is held to keep a skill on a bar slot

// The primary window and its entity, if there is one.
struct Win {
    Entity entity = Entity::null();
    std::optional<Mut<engine::window::Window>> window;
};

// The cursor to a point in logical pixels (physical = logical x the scale factor).
void move_cursor(Win& w, glm::vec2 at) {
    if (!w.window) return;
    const glm::vec2 physical = at * w.window->read().scale_factor();
    if (w.window->read().physical_cursor != physical) (*w.window)->physical_cursor = physical;
}

FrameIn frame_in(const Fingers& f, const Win& w, const Game& game, Shared& shared, bool playing) {
    FrameIn in;
    in.dt = game.time ? (*game.time)->delta_secs() : 0.0f;
    in.loading = !game.loading.empty();
    in.playing = playing;
    for (engine::ui::Interaction i : game.grips)
        if (i != engine::ui::Interaction::None) in.grip_held = true;
    if (game.over_ui) in.over_ui = (*game.over_ui)->over;
    if (shared.skills && w.window)
        in.on_drag_area = (*shared.skills)->drag_area(w.window->read(), shared.display.read(), f.main_start.x, f.main_start.y);
    in.ctrl_held = game.keyboard && (*game.keyboard)->pressed(KeyCode::ControlLeft);
    return in;
}

void write_key(Out& out, Entity window, KeyCode code, ButtonState state) {
    engine::input::KeyboardInput k;
    k.key_code = code;
    k.logical_key = logical_key(code);
    k.state = state;
    k.window = window;
    out.keys.write(std::move(k));
}

void write_frame(Out& out, Entity window, const FrameOut& o) {
    for (MouseButton b : o.let_go_buttons) out.buttons.write({b, ButtonState::Released, window});
    for (KeyCode k : o.let_go_keys) write_key(out, window, k, ButtonState::Released);
    if (o.mouse) out.buttons.write({o.mouse->first, o.mouse->second, window});
    if (o.key) write_key(out, window, o.key->first, o.key->second);
    if (o.wheel_lines != 0)
        out.wheels.write({engine::input::MouseScrollUnit::Line, 0, o.wheel_lines, window});
    if (o.held) out.held.write({*o.held});
}

void tap_key(Fingers& f, KeyCode k) {
    f.key_queue.emplace_back(k, ButtonState::Pressed);
    f.key_queue.emplace_back(k, ButtonState::Released);
}


// The frame's view of the world: the actors, the camera, the hero.
struct Frame {
    Scene scene;
    std::optional<std::pair<glm::mat4, glm::mat4>> cam;  // projection, world matrix
    glm::vec2 viewport{0};
    std::optional<glm::vec2> hero_map;  // the hero's map position, units
    std::optional<player::Tile> hero_tile;
};

// The actors seen go into `room`, kept between frames.
Frame frame_of(const Game& game, const Scenery& sc, float width, float height, std::vector<Seen>& room) {
    Frame fr;
    room.clear();
    for (auto [a, g] : sc.actors) room.push_back(seen(a, g));
    fr.scene.actors = room;
    for (auto [cam, g] : game.cams) {
        fr.cam = {cam.computed_projection, g.matrix};
        fr.viewport = cam.logical_viewport_size();
        fr.scene.sight = Sight{cam.computed_projection, g.matrix, fr.viewport, width, height};
        break;
    }
    for (auto [t, g, p] : game.heroes) {
        fr.scene.hero = g.translation();
        fr.hero_map = glm::vec2{t.translation.x, t.translation.y};
        fr.hero_tile = p.tile;
    }
    if (sc.pk) fr.scene.restrict_to = (*sc.pk)->duel_id;
    if (sc.siege) fr.scene.crown_open = (*sc.siege)->crown_open;
    return fr;
}

Covers covers_of(const Scenery& sc) {
    Covers c;
    if (sc.open) c.open = &**sc.open;
    if (sc.panes) c.panes = &**sc.panes;
    if (sc.cover) c.cover = &**sc.cover;
    return c;
}

// The UI nodes for the button test, gathered when a finger first needs them.
struct Buttons {
    const UiNodes& query;
    std::optional<std::vector<UiNode>> nodes;
    bool at(glm::vec2 p) {
        if (!nodes) {
            nodes.emplace();
            for (auto [n, interaction, policy] : query)
                nodes->push_back({n.position, n.size, n.stack_index, n.visible, interaction != nullptr,
                                  policy && *policy == engine::ui::FocusPolicy::Block});
        }
        return on_button(*nodes, p);
    }
    std::optional<glm::vec2> snap(glm::vec2 p, glm::vec2 lo, glm::vec2 hi) {
        (void)at(p);
        return snap_to(*nodes, p, lo, hi);
    }
};

// The main bar's tab under a point: shown on phone and tablet screens while a touch has been
// seen, not in the upright split layout nor under a window.
bool on_tab(const engine::window::Window& window, const hud::Display& display, const Covers& c, glm::vec2 p) {
    const float h = game_height(window.width(), window.height(), display);
    if (!display.touch || !(small_screen(h) || hud::tablet(window, display)) || upright::clean(display)) return false;
    if (c.open && c.panes && touch_hud::tab_covered(window, display, *c.open, *c.panes, c.cover)) return false;
    return touch_hud::on_tab_area(window, display, p);
}

// A shown phone key under the point: its finger is the key's, never a pad's.
bool on_phone_key(const Scenery& sc, glm::vec2 p) {
    for (auto [key, n] : sc.phone_keys)
        if (n.visible && p.x >= n.position.x && p.y >= n.position.y && p.x <= n.position.x + n.size.x &&
            p.y <= n.position.y + n.size.y)
            return true;
    return false;
}

bool map_open(const Scenery& sc) { return sc.panes && (*sc.panes)->is_open(mapview::PANE); }

// Where a finger coming down on a small screen lands when a small button of the window it is
// on lies within a finger's width: that button's centre. A finger on a pane considers the
// pane's buttons, any other the docked windows'; one on an item of a docked shop grid stays.
std::optional<glm::vec2> snapped(const engine::window::Window& window, const hud::Display& display, const Covers& c,
                                 Buttons& buttons, glm::vec2 p) {
    if (!c.open || !c.panes) return std::nullopt;
    const hud::Transform m = hud::scale(window, display);
    const glm::vec2 v = m.to_virtual(p);
    const auto edge = c.open->left_edge();
    const bool docked_side = edge && v.x >= *edge;
    const bool in_pane = c.panes->covers(v);
    ui::Rect region;
    if (v.y < hud::BAR_TOP && in_pane && !docked_side) {
        const auto id = c.panes->under(v);
        const auto r = id ? c.panes->rect(*id) : std::nullopt;
        if (!r) return std::nullopt;
        region = *r;
    } else {
        if (v.y < hud::BAR_TOP && c.open->shop && docked_side && !in_pane && c.open->grid_at(v)) return std::nullopt;
        if (!edge) return std::nullopt;
        region = {*edge, 0, 640, hud::BAR_TOP};
    }
    if (buttons.at(p)) return std::nullopt;
    const auto to = buttons.snap(p, m.to_window({region.x0, region.y0}), m.to_window({region.x1, region.y1}));
    if (to) log::info("touch: finger at {:.0f},{:.0f} snapped to the small button at {:.0f},{:.0f}", p.x, p.y, to->x, to->y);
    return to;
}

// A free point: above the main bar, left of the docked column, in no pane, not under the menu.
bool free_point(const engine::window::Window& window, const hud::Display& display, const Covers& c, glm::vec2 p) {
    if (!c.open || !c.panes) return false;
    const hud::Transform m = hud::scale(window, display);
    if (c.cover && menu::covers_touch(*c.cover, m, p)) return false;
    const glm::vec2 v = m.to_virtual(p);
    const auto edge = c.open->left_edge();
    return v.y < hud::BAR_TOP && !(edge && v.x >= *edge) && !c.panes->covers(v);
}

// The Ping pad's finger is lifted: a ping on the hero's tile, a pin on the map window or a
// ping where the ray through the finger meets the ground.
void ping_lift(Fingers& f, Out& out, const Frame& fr, const Scenery& sc, const engine::window::Window* window,
               const hud::Display& display, TouchPhase phase, glm::vec2 p) {
    f.ping_finger.reset();
    std::optional<glm::ivec2> tile;
    std::string_view where;
    bool pin = false;
    const float d = glm::distance(f.ping_start, p);
    if (phase == TouchPhase::Canceled) {
    } else if (d <= PING_TAP) {
        if (fr.hero_tile) tile = glm::ivec2{fr.hero_tile->x, fr.hero_tile->y}, where = "at the hero";
    } else if (map_open(sc)) {
        if (sc.map_view && fr.hero_map && window) {
            tile = mapview::tile_under(hud::scale(*window, display), **sc.map_view, mapview::close_of(*window, display), p,
                                       *fr.hero_map / 100.0f);
            pin = true, where = "dragged onto the map";
        }
    } else if (fr.cam && sc.map) {
        if (auto ray = engine::render::viewport_to_world(fr.cam->first, fr.cam->second, fr.viewport, p)) {
            tile = ground_tile(*ray, (*sc.map)->terrain);
            where = "dragged onto the ground";
        }
    }
    if (!tile) {
        log::info("touch: ping let go on nothing");
        return;
    }
    log::info("touch: {} {}, tile [{}, {}]", pin ? "pin" : "ping", where, tile->x, tile->y);
    out.places.write({tile->x, tile->y, pin});
}

std::optional<Foe> foe(const Scene& scene, const Fingers& f) {
    const auto id = attack_target(scene, f);
    if (!id) return std::nullopt;
    bool player = false;
    for (const Seen& a : scene.actors)
        if (a.id == *id) player = a.player;
    return Foe{*id, player};
}

KeyCode digit(std::uint64_t slot) {
    return slot < 9 ? KeyCode(int(KeyCode::Digit1) + int(slot)) : KeyCode::Digit0;
}

const skills::SkillBook* book_of(const Scenery& sc) { return sc.book ? &**sc.book : nullptr; }

float o_dt(const Game& game) { return game.time ? (*game.time)->delta_secs() : 0.0f; }

// Whether a window point lies in the open skill list.
bool on_list(const Shared& shared, const engine::window::Window& win, const hud::Display& display, glm::vec2 p) {
    if (!shared.skills || !(*shared.skills).read().list_open) return false;
    const auto& pane = (*shared.skills).read().pane;
    const glm::vec2 v = hud::bar_scale(win, display).to_virtual(p);
    return pane && v.x >= pane->x0 && v.y >= pane->y0 && v.x <= pane->x1 && v.y <= pane->y1;
}

// The table's row of a pad.
const PadSpot& spot_of(const PadTable& table, const Pad& pad) {
    for (const PadSpot& s : table)
        if (s.pad == pad) return s;
    return table[0];
}

// The attack target for a skill whose kind asks for one.
std::optional<std::uint16_t> target_for(const Scene& scene, const Fingers& f, std::uint16_t skill, const Scenery& sc) {
    return wants_target(skills::how(skill, book_of(sc))) ? attack_target(scene, f) : std::nullopt;
}

// The shape a skill aims with here: none when it has none or the safe zone keeps it from aiming.
aim_touch::Shape aim_for(const Scenery& sc, const Frame& fr, std::uint16_t skill) {
    if (sc.map && fr.hero_tile && safe_blocked(**sc.map, {fr.hero_tile->x, fr.hero_tile->y}, skill)) return {};
    return shape_of(skill, book_of(sc));
}

bool aiming(const Shared& shared) { return shared.aiming.read().shape.kind != aim_touch::Shape::None; }

// The ground an aim stands for this frame.
std::optional<aim_touch::Resolved> resolved(const aim_touch::Aiming& aim, const Frame& fr, const Scenery& sc,
                                            float height) {
    if (!fr.cam || !sc.map) return std::nullopt;
    const aim_touch::View view{fr.cam->first, fr.cam->second, fr.viewport};
    const world::Map& map = **sc.map;
    const aim_touch::Height ground = [&map](float x, float y) { return map.terrain.height_at(x, y); };
    return aim_touch::resolve(aim, view, fr.scene.hero, &ground, height);
}

// The slot finger: a slot pad's (`pad`) or a bar cell's, waiting for its lift or its hold.
void hold_slot(Fingers& f, std::uint64_t id, std::uint64_t index, glm::vec2 p, bool pad) {
    f.slot_finger = id;
    f.slot_index = index;
    f.slot_age = 0;
    f.slot_start = p;
    f.slot_moved = false;
    f.slot_is_pad = pad;
}

// A finger on a slot pad: an empty slot opens the skill list, a skill that aims starts its aim,
// any other waits for the lift.
void slot_pad(Fingers& f, Shared& shared, const Scenery& sc, const Frame& fr, std::uint64_t id, const PadSpot& pad,
              glm::vec2 p) {
    const std::uint32_t i = pad.pad.index;
    log::info("touch: cluster slot {}", i + 1);
    const bool empty = !shared.skills || (*shared.skills).read().cluster(i).second == 2;
    if (empty) {
        log::info("touch: slot {} is empty, the skill list opens for it", i + 1);
        f.programming = i;
        return;
    }
    const std::uint16_t skill = (*shared.skills).read().cluster(i).first;
    if (const aim_touch::Shape shape = aim_for(sc, fr, skill);
        shape.kind != aim_touch::Shape::None && !f.attacking() && !aiming(shared)) {
        start_aim(*shared.aiming, shape, id, p, pad.at, pad.radius * PAD_AIM_SHARE, skill);
        f.aim_slot = i;
        return;
    }
    hold_slot(f, id, i, p, true);
}

// The slot finger's lift: a pad's tap casts its slot, a bar cell's tap presses its digit key
// or, held with the skill list open, keeps the list's skill on that bar slot.
void slot_lift(Fingers& f, Shared& shared, const Scenery& sc, const Scene& scene, const std::optional<Spot>& spot,
               TouchPhase phase) {
    f.slot_finger.reset();
    if (f.slot_moved) return;
    const std::uint64_t i = f.slot_index;
    if (f.slot_is_pad) {
        if (phase == TouchPhase::Ended && shared.skills) cast_slot(**shared.skills, book_of(sc), i, foe(scene, f), spot);
        return;
    }
    if (f.slot_age >= SLOT_HOLD && shared.skills && (*shared.skills).read().list_open) {
        log::info("touch: skill slot {} held, stores the skill in use", (i + 1) % 10);
        (*shared.skills)->keep(i);
        return;
    }
    log::info("touch: skill slot {}", (i + 1) % 10);
    tap_key(f, digit(i));
}

// The main pads: the Attack pad swings, or with a main skill aims it by a drag or presses it at
// once; the Skill pad asks for the skill list without one, else swings.
void main_pad(Fingers& f, Shared& shared, const Scenery& sc, const Frame& fr, const PadSpot& pad, std::uint64_t id,
              glm::vec2 p) {
    const Scene& scene = fr.scene;
    const Pad::Kind kind = pad.pad.kind;
    const std::optional<std::uint16_t> main = shared.skills ? (*shared.skills).read().main : std::nullopt;
    if (kind == Pad::Kind::Skill && !main) {
        log::info("touch: no main skill, the skill list opens to pick one");
        if (shared.skills && !(*shared.skills).read().list_open) (*shared.skills)->list_open = true;
        return;
    }
    if (f.attacking()) return;
    const bool skill = kind == Pad::Kind::Attack && main;
    if (skill)
        if (const aim_touch::Shape shape = aim_for(sc, fr, *main); shape.kind != aim_touch::Shape::None) {
            start_aim(*shared.aiming, shape, id, p, pad.at, pad.radius * PAD_AIM_SHARE, *main);
            return;
        }
    const auto target = skill ? target_for(scene, f, *main, sc) : attack_target(scene, f);
    log::info("touch: {} button, {} on {}", skill ? "skill" : "attack", skill ? "skill" : "swing", some(target));
    attack(f, id, skill, target);
}

// A slot being programmed keeps the skill list open; once the list has been closed the slot is
// no longer programmed.
void program(Fingers& f, Shared& shared, bool& opened) {
    if (!shared.skills) return;
    const bool open = (*shared.skills).read().list_open;
    if (f.programming && !open) {
        if (opened) {
            f.programming.reset();
        } else {
            (*shared.skills)->list_open = true;
            log::info("touch: skill list open for slot {}", *f.programming + 1);
        }
    }
    opened = f.programming && (*shared.skills).read().list_open;
    const std::optional<std::uint64_t> slot = opened ? f.programming : std::nullopt;
    if ((*shared.skills).read().program != slot) (*shared.skills)->program = slot;
}

// [SECTION] The finger handlers

// One touch event as the handlers see it: its position moved onto the button it snapped to.
struct Event {
    std::uint64_t id = 0;
    TouchPhase phase = TouchPhase::Started;
    bool down = false;
    bool lift = false;
    glm::vec2 p{0};
};

// What the frame's handlers share.
struct Route {
    Fingers& f;
    Win& w;
    Out& out;
    const Game& game;
    Shared& shared;
    const Scenery& sc;
    const Frame& fr;
    const Covers& covers;
    const hud::Display& display;
    const engine::window::Window* win;
    float height = 0;
    bool playing = false;
    bool map_shown = false;
    bool over_ui = false;
    std::optional<Spot> spot;
    std::optional<PadTable> pads;
    const windows::Pointed* pointed = nullptr;
    std::array<std::optional<glm::vec2>, 2> verbs{};  // the pointed item's verb pads
    Buttons buttons;
};

// A finger handler takes the event (true) or leaves it to the next one.
using Handler = bool (*)(Route&, const Event&);

// The finger that aims a skill.
bool aim_finger(Route& r, const Event& e) {
    if (!aiming(r.shared) || r.shared.aiming.read().finger != e.id) return false;
    if (e.phase == TouchPhase::Moved) aim_moved(*r.shared.aiming, e.p);
    if (!e.lift) return true;
    LiftIn in{foe(r.fr.scene, r.f), r.spot, std::nullopt};
    if (r.shared.aiming.read().moved) in.aimed = resolved(r.shared.aiming.read(), r.fr, r.sc, r.height);
    skills::Skills* sk = r.shared.skills ? &**r.shared.skills : nullptr;
    if (aim_lift(r.f, *r.shared.aiming, sk, book_of(r.sc), e.phase, in) && in.target)
        if (auto body = body_on_screen(r.fr.scene, r.f.ctrl, in.target->id)) move_cursor(r.w, *body);
    return true;
}

bool target_finger(Route& r, const Event& e) {
    if (r.f.target_finger != e.id) return false;
    target_pad(r.f, r.fr.scene, e.phase, e.p);
    return true;
}

bool ping_finger(Route& r, const Event& e) {
    if (r.f.ping_finger != e.id) return false;
    if (e.phase == TouchPhase::Moved) r.f.ping_at = e.p;
    if (e.lift) ping_lift(r.f, r.out, r.fr, r.sc, r.win, r.display, e.phase, e.p);
    return true;
}

// A slot's skill carried: its lift swaps, clears or programs the slot.
bool carry_finger(Route& r, const Event& e) {
    if (r.f.carry_finger != e.id) return false;
    if (e.phase == TouchPhase::Moved) carry_move(r.f, e.p);
    if (!e.lift) return true;
    const auto pad = r.pads ? pad_under(*r.pads, e.p) : std::nullopt;
    const std::optional<std::uint32_t> on_slot = pad && pad->kind == Pad::Kind::Slot ? std::optional(pad->index) : std::nullopt;
    const bool keeps = (pad && pad->kind == Pad::Kind::Attack) || (r.win && on_list(r.shared, *r.win, r.display, e.p));
    carry_lift(r.f, r.shared.skills ? &**r.shared.skills : nullptr, e.phase, on_slot, keeps);
    return true;
}

// While a slot is programmed a finger on a slot pad carries that slot; one beside the skill
// list and the slot pads closes it and goes on.
bool programming_finger(Route& r, const Event& e) {
    if (!e.down || !r.f.programming || !r.shared.skills || !r.win) return false;
    const bool listed = on_list(r.shared, *r.win, r.display, e.p);
    const auto pad = r.pads ? pad_under(*r.pads, e.p) : std::nullopt;
    if (!listed && pad && pad->kind == Pad::Kind::Slot) {
        carry_start(r.f, e.id, pad->index, e.p);
        return true;
    }
    if (!listed) {
        log::info("touch: skill list closed");
        r.f.programming.reset();
        if ((*r.shared.skills).read().list_open) (*r.shared.skills)->list_open = false;
    }
    return false;
}

// Under the game menu a finger is a plain mouse.
bool under_menu(Route& r, const Event& e) {
    if (!e.down || !r.playing || !r.win || !r.covers.cover) return false;
    const bool under_view = r.display.upright && e.p.y >= r.height;
    if (!under_view && !menu::covers_touch(*r.covers.cover, hud::scale(*r.win, r.display), e.p)) return false;
    if (step(r.f, e.id, e.phase, false, e.p)) move_cursor(r.w, e.p);
    return true;
}

// An open touch menu: a finger elsewhere closes it.
bool touch_menu(Route& r, const Event& e) {
    Fingers& f = r.f;
    if (!e.down || !r.playing || f.menu_for.tag == 0 || f.menu_finger) return false;
    const bool inside = f.menu_rect && e.p.x >= f.menu_rect->first.x && e.p.y >= f.menu_rect->first.y &&
                        e.p.x <= f.menu_rect->second.x && e.p.y <= f.menu_rect->second.y;
    if (!inside) {
        log::info("touch: menu closed");
        f.menu_for = {};
    } else if (step(f, e.id, e.phase, false, e.p)) {
        move_cursor(r.w, e.p);
    }
    return true;
}

bool pick_finger(Route& r, const Event& e) {
    if (r.f.pick_finger != e.id) return false;
    if (e.lift) r.f.pick_finger.reset();
    return true;
}

bool slot_finger(Route& r, const Event& e) {
    if (r.f.slot_finger != e.id) return false;
    if (e.phase == TouchPhase::Moved && glm::distance(e.p, r.f.slot_start) > SLOT_SLACK) r.f.slot_moved = true;
    if (e.lift) slot_lift(r.f, r.shared, r.sc, r.fr.scene, r.spot, e.phase);
    return true;
}

// A finger coming down on the pointed item's verb pads clicks it.
bool verb_pads(Route& r, const Event& e) {
    if (!e.down || !r.playing || (!r.verbs[0] && !r.verbs[1])) return false;
    for (std::size_t i = 0; i < 2; ++i) {
        if (!r.verbs[i] || glm::distance(e.p, *r.verbs[i]) > ITEM_PAD) continue;
        const MouseButton b = i == 0 ? MouseButton::Left : MouseButton::Right;
        log::info("touch: {} pad, {} click on the item", i == 0 ? *r.pointed->left : *r.pointed->right,
                  i == 0 ? "Left" : "Right");
        r.f.mouse_queue.emplace_back(b, ButtonState::Pressed);
        r.f.mouse_queue.emplace_back(b, ButtonState::Released);
        return true;
    }
    return false;
}

// [SECTION] A finger coming down on a pad

// The pad under a finger coming down, and whether a window covers the point.
struct PadHit {
    std::optional<Pad> pad;
    bool on_win = false;
    bool is(Pad::Kind k) const { return pad && pad->kind == k; }
    bool free(Pad::Kind k) const { return is(k) && !on_win; }
};

// What a pad handler made of the finger: not its pad, taken, or its pad but left to the rest.
enum class Took { Next, Taken, Passed };
using PadHandler = Took (*)(Route&, const Event&, const PadHit&);

Took pick_pad(Route& r, const Event& e, const PadHit& h) {
    if (!h.free(Pad::Kind::Pick)) return Took::Next;
    log::info("touch: pick up");
    r.f.pick_finger = e.id;
    r.f.pick_frames = 0;
    tap_key(r.f, KeyCode::Space);
    if (auto hero = hero_on_screen(r.fr.scene)) move_cursor(r.w, *hero);
    return Took::Taken;
}

Took target_pad_down(Route& r, const Event& e, const PadHit& h) {
    if (!h.is(Pad::Kind::Target)) return Took::Next;
    r.f.target_finger = e.id;
    r.f.target_start = r.f.target_at = e.p;
    return Took::Taken;
}

Took names_pad(Route& r, const Event&, const PadHit& h) {
    if (!h.is(Pad::Kind::Names)) return Took::Next;
    log::info("touch: item names");
    tap_key(r.f, KeyCode::AltLeft);
    return Took::Taken;
}

// The main bar's tab; with the skill list open the tab is hidden: the finger is the list's.
Took bar_tab(Route& r, const Event& e, const PadHit&) {
    if (!on_tab(*r.win, r.display, r.covers, e.p)) return Took::Next;
    if (r.shared.skills && (*r.shared.skills).read().list_open) return Took::Passed;
    const bool bar_down = !r.display.bar_down;
    r.shared.display->bar_down = bar_down;
    log::info("touch: bar {}", bar_down ? "down" : "up");
    return Took::Taken;
}

Took potion_pad(Route& r, const Event&, const PadHit& h) {
    if (!h.free(Pad::Kind::Potion)) return Took::Next;
    const KeyCode k = h.pad->index == 0 ? KeyCode::KeyQ : KeyCode::KeyW;
    log::info("touch: potion button {}", engine::input::key_name(k));
    tap_key(r.f, k);
    return Took::Taken;
}

Took ping_pad(Route& r, const Event& e, const PadHit& h) {
    if (!h.free(Pad::Kind::Ping)) return Took::Next;
    r.f.ping_finger = e.id;
    r.f.ping_start = r.f.ping_at = e.p;
    return Took::Taken;
}

Took slot_pad_down(Route& r, const Event& e, const PadHit& h) {
    if (!h.free(Pad::Kind::Slot)) return Took::Next;
    slot_pad(r.f, r.shared, r.sc, r.fr, e.id, spot_of(*r.pads, *h.pad), e.p);
    return Took::Taken;
}

// A cell of the main bar (not while the wiki's look-up is armed): a potion cell presses its
// key, a skill cell waits for the lift.
Took bar_cell(Route& r, const Event& e, const PadHit&) {
    if (r.sc.lookup && (*r.sc.lookup)->armed) return Took::Next;
    const auto cell = slot(hud::bar_scale(*r.win, r.display), e.p.x, e.p.y);
    if (!cell) return Took::Next;
    if (cell->kind == BarCell::Kind::Potion) {
        log::info("touch: potion slot {}", engine::input::key_name(cell->key));
        tap_key(r.f, cell->key);
        return Took::Taken;
    }
    hold_slot(r.f, e.id, cell->index + 5 * (r.shared.skills ? (*r.shared.skills).read().page : 0), e.p, false);
    return Took::Taken;
}

Took main_pads(Route& r, const Event& e, const PadHit& h) {
    if (!(h.is(Pad::Kind::Attack) || h.is(Pad::Kind::Skill)) || h.on_win || r.f.attacking() || aiming(r.shared))
        return Took::Next;
    main_pad(r.f, r.shared, r.sc, r.fr, spot_of(*r.pads, *h.pad), e.id, e.p);
    return Took::Taken;
}

// In this order: a finger is the first pad's that claims it.
constexpr std::array<PadHandler, 9> PAD_HANDLERS{pick_pad, target_pad_down, names_pad, bar_tab, potion_pad,
                                                 ping_pad, slot_pad_down, bar_cell, main_pads};

bool pad_down(Route& r, const Event& e) {
    if (!e.down || !r.playing || !r.pads || !r.win || on_phone_key(r.sc, e.p)) return false;
    const PadHit hit{pad_under(*r.pads, e.p), on_window(*r.win, r.display, r.covers, r.playing, e.p)};
    for (PadHandler h : PAD_HANDLERS)
        if (const Took t = h(r, e, hit); t != Took::Next) return t == Took::Taken;
    return false;
}

// [SECTION] Fingers on the world

// The finger of an attack: its lift ends the attack, its moves do nothing.
bool attack_finger(Route& r, const Event& e) {
    if (!r.f.attacking() || r.f.attack_finger != e.id) return false;
    if (e.lift) attack_done(r.f);
    return true;
}

// A finger on a player: a tap selects him, a hold opens the menu, a drag is a finger.
bool player_finger(Route& r, const Event& e) {
    Fingers& f = r.f;
    if (!r.playing || f.menu_finger != e.id) return false;
    if (e.phase == TouchPhase::Ended && f.menu_state == 0) {
        log::info("touch: selected player {}", f.menu_actor);
        f.select = true;
        f.select_actor = f.menu_actor;
        f.select_age = 0;
        if (r.shared.skills) (*r.shared.skills)->last_buff = std::pair{f.menu_actor, engine::time::now_of(r.game.time)};
    }
    if (e.phase == TouchPhase::Moved && f.menu_state == 0 && glm::distance(e.p, f.menu_finger_at) > MENU_SLACK) {
        f.menu_finger.reset();
        f.menu_state = NONE;
        step(f, e.id, TouchPhase::Started, true, f.menu_finger_at);
        if (step(f, e.id, TouchPhase::Moved, true, e.p)) move_cursor(r.w, e.p);
        return true;
    }
    if (e.lift) {
        f.menu_finger.reset();
        f.menu_state = NONE;
    }
    return true;
}

// Beside the open map a finger may still be the stick; it goes on.
bool beside_map(Route& r, const Event& e) {
    if (!e.down || r.f.main) return false;
    r.f.beside_map = r.playing && r.map_shown && r.win && free_point(*r.win, r.display, r.covers, e.p) && !r.buttons.at(e.p);
    if (r.f.beside_map) log::info("touch: finger beside the open map, the stick");
    return false;
}

// A free finger picks the actor under it: a player (with no command armed) waits for a tap or
// a hold, anything else is pressed at its body.
bool free_finger(Route& r, const Event& e) {
    Fingers& f = r.f;
    if (!e.down || !r.playing || f.main || f.menu_finger || !r.win || !free_point(*r.win, r.display, r.covers, e.p))
        return false;
    f.select = false;
    if (r.buttons.at(e.p)) {
        log::info("touch: finger on a button at {:.0f},{:.0f}, the interface's", e.p.x, e.p.y);
        return false;
    }
    const auto under = under_finger(r.fr.scene, f.ctrl, e.p);
    if (!under) return false;
    move_cursor(r.w, under->body);
    const bool armed = r.sc.armed && (*r.sc.armed)->armed.has_value();
    if (under->player && !armed) {
        log::info("touch: finger on player {}, tap selects, hold opens the menu", under->id);
        f.menu_finger = e.id;
        f.menu_finger_at = e.p;
        f.menu_finger_age = 0;
        f.menu_actor = under->id;
        f.menu_state = 0;
        return true;
    }
    if (under->player) log::info("touch: finger on player {} with a command armed, its press", under->id);
    else log::info("touch: finger picks monster {}", under->id);
    step(f, e.id, e.phase, true, under->body);
    return true;
}

// Everything else is the gesture machine's.
bool gesture(Route& r, const Event& e) {
    Fingers& f = r.f;
    bool allow_stick = r.playing && !r.over_ui && !(e.down && r.buttons.at(e.p));
    if (r.playing && r.map_shown && !allow_stick) allow_stick = f.beside_map && (f.main == e.id || !f.main);
    if (!r.playing) f.beside_map = false;
    if (e.down) log::info("touch: finger {} at {:.0f},{:.0f}", e.id, e.p.x, e.p.y);
    if (step(f, e.id, e.phase, allow_stick, e.p)) move_cursor(r.w, e.p);
    return true;
}

// Every finger goes down this table until a handler takes it; the gesture machine takes the rest.
constexpr std::array<Handler, 16> HANDLERS{
    aim_finger,  target_finger, ping_finger, carry_finger,  programming_finger, under_menu, touch_menu, pick_finger,
    slot_finger, verb_pads,     pad_down,    attack_finger, player_finger,      beside_map, free_finger, gesture};

// The event as the handlers see it: a finger coming down on a small screen snaps to a small
// button near it and keeps that offset until it is lifted; a lifted window finger lets go.
Event arrive(Route& r, const engine::input::TouchInput& in) {
    Fingers& f = r.f;
    Event e{in.id, in.phase, in.phase == TouchPhase::Started,
            in.phase == TouchPhase::Ended || in.phase == TouchPhase::Canceled, in.position};
    f.touch_seen = true;
    if (e.down && r.win && r.playing && small_screen(r.height) && !r.map_shown)
        if (auto to = snapped(*r.win, r.display, r.covers, r.buttons, e.p)) f.snaps.emplace_back(e.id, *to - e.p);
    if (e.lift && f.main == e.id && f.window_role != NONE && f.window_held) r.out.lifted.write({e.p});
    if (auto it = std::ranges::find(f.snaps, e.id, &std::pair<std::uint64_t, glm::vec2>::first); it != f.snaps.end()) {
        e.p += it->second;
        if (e.lift) f.snaps.erase(it);
    }
    return e;
}

// [SECTION] The frame around the events

// Fingers lifted while the map loads are forgotten with the rest, aims with them.
void forget(MessageReader<engine::input::TouchInput>& events, Shared& shared) {
    events.clear();
    if (shared.aiming.read().shape.kind != aim_touch::Shape::None) shared.aiming->shape = {};
    if (shared.skills && (*shared.skills).read().aim_state.kind != skills::TouchAim::Kind::None)
        (*shared.skills)->aim_state = {};
}

// Before the events: the held Pick pad presses again, the lock is checked and a held slot pad
// may turn into its hold.
void held_fingers(Fingers& f, const Game& game, Shared& shared, const Scene& scene) {
    if (f.pick_finger && ++f.pick_frames % PICK_EVERY == 0) tap_key(f, KeyCode::Space);
    check_lock(f, scene);
    if (!f.slot_finger) return;
    const float before = f.slot_age;
    f.slot_age += o_dt(game);
    const bool list_open = shared.skills && (*shared.skills).read().list_open;
    if (f.slot_is_pad && !f.slot_moved && before < SLOT_HOLD && f.slot_age >= SLOT_HOLD &&
        slot_held(f, f.slot_index, *f.slot_finger, f.slot_start, list_open))
        f.slot_finger.reset();
}

// The two tap flags from the item under the pointer, and its verb pads: drawn for any verb, so
// tappable for any verb, a right one alone too.
void item_verbs(Route& r) {
    Fingers& f = r.f;
    const bool inspects = r.game.menu && (*r.game.menu)->tap_inspects;
    f.tap_inspects = inspects && f.touch_seen && r.pointed && r.pointed->left;
    f.double_tap_wanted = r.pointed && r.pointed->right && r.playing && !f.tap_inspects;
    if (r.win && inspects && f.touch_seen && r.pointed)
        r.verbs = item_pads(*r.win, r.display, r.pointed->left.has_value(), r.pointed->right.has_value(),
                            r.pointed->left_edge);
}

// An unmoved aim held long enough turns into programming its slot or a held skill press.
void held_aim(Route& r) {
    Shared& shared = r.shared;
    if (!aiming(shared) || shared.aiming.read().moved) return;
    const bool list_open = shared.skills && (*shared.skills).read().list_open;
    const std::uint64_t finger = shared.aiming.read().finger;
    const std::uint16_t skill = shared.aiming.read().skill;
    if (aim_hold(r.f, *shared.aiming, o_dt(r.game), list_open) != Held::Press) return;
    const auto target = target_for(r.fr.scene, r.f, skill, r.sc);
    log::info("touch: skill button held without a drag, the skill goes on {}", some(target));
    attack(r.f, finger, true, target);
}

// After the events: the selected player, the aim preview, the attack's foe, or the stick ahead
// of the hero; the hero's walking press is claimed while the stick walks him.
void after_events(Route& r) {
    Fingers& f = r.f;
    const Scene& scene = r.fr.scene;
    if (auto at = keep_selected(f, scene)) move_cursor(r.w, *at);
    if (aiming(r.shared) && r.shared.aiming.read().moved && r.shared.skills)
        preview(r.shared.aiming.read(), **r.shared.skills, resolved(r.shared.aiming.read(), r.fr, r.sc, r.height));
    if (f.attacking()) {
        if (auto at = follow_attack(f, scene, true)) move_cursor(r.w, *at);
    } else if (!f.second && f.stick) {
        if (auto hero = hero_on_screen(scene)) move_cursor(r.w, stick_cursor(*hero, f.stick_pull, r.height));
    }
    if (r.shared.press) {
        const bool held = f.stick && !f.attacking();
        if ((*r.shared.press).read().claimed != held) (*r.shared.press)->claimed = held;
    }
}

}  // namespace

void touch(MessageReader<engine::input::TouchInput> events, ResMut<Fingers> fingers, PrimaryWindow window, Out out,
           Game game, Shared shared, Scenery scenery, Local<bool> opened_by_touch, Local<std::vector<Seen>> seen_room) {
    Fingers& f = *fingers;
    Win w;
    for (auto [e, win] : window) {
        w.entity = e;
        w.window.emplace(win);
    }
    const bool playing = game.screen && (*game.screen)->current == login::Screen::Playing;
    const FrameOut o = begin_frame(f, frame_in(f, w, game, shared, playing));
    write_frame(out, w.entity, o);
    if (o.reset) return forget(events, shared);

    const hud::Display& display = shared.display.read();
    const engine::window::Window* win = w.window ? &w.window->read() : nullptr;
    const float width = win ? win->width() : 0.0f;
    const float height = win ? game_height(width, win->height(), display) : 0.0f;
    const bool seen_touch = playing && f.touch_seen;
    if (display.touch != seen_touch) shared.display->touch = seen_touch;

    const Frame fr = frame_of(game, scenery, width, height, *seen_room);
    const Covers covers = covers_of(scenery);
    held_fingers(f, game, shared, fr.scene);
    Route r{f, w, out, game, shared, scenery, fr, covers, display, win, height, playing, map_open(scenery),
            game.over_ui && (*game.over_ui)->over, std::nullopt, std::nullopt,
            game.pointed ? &**game.pointed : nullptr, {}, Buttons{scenery.nodes, std::nullopt}};
    for (auto [t, g, hero] : game.heroes) r.spot = spot_ahead(t);
    if (win) r.pads = pad_table(*win, display, covers, playing);
    item_verbs(r);
    held_aim(r);
    for (const engine::input::TouchInput& in : events.read()) {
        const Event e = arrive(r, in);
        for (Handler h : HANDLERS)
            if (h(r, e)) break;
    }
    after_events(r);
    program(f, shared, *opened_by_touch);
}

}  // namespace touch
