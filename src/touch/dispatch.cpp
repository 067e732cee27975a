// The touch system: the gesture state's frame steps, then every touch event of the frame routed
// to the finger it belongs to (the Target, Ping and Pick pads' fingers, an attack, a finger on a
// player), to a pad, to the actor under it or to the gesture machine, and after the events the
// cursor kept where the fingers want it.
#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "engine/log/log.hpp"
#include "skills/skills.hpp"
#include "touch/casting.hpp"
#include "touch/layout.hpp"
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
    std::vector<Seen> actors;
    Scene scene;
    std::optional<std::pair<glm::mat4, glm::mat4>> cam;  // projection, world matrix
    glm::vec2 viewport{0};
    std::optional<glm::vec2> hero_map;  // the hero's map position, units
    std::optional<player::Tile> hero_tile;
};

Frame frame_of(const Game& game, const Scenery& sc, float width, float height) {
    Frame fr;
    for (auto [a, g] : sc.actors) fr.actors.push_back(seen(a, g));
    fr.scene.actors = fr.actors;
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
    f.slot_finger = id;
    f.slot_index = i;
    f.slot_age = 0;
    f.slot_start = p;
    f.slot_moved = false;
    f.slot_is_pad = true;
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

}  // namespace

void touch(MessageReader<engine::input::TouchInput> events, ResMut<Fingers> fingers, PrimaryWindow window, Out out,
           Game game, Shared shared, Scenery scenery, Local<bool> opened_by_touch) {
    Fingers& f = *fingers;
    Win w;
    for (auto [e, win] : window) {
        w.entity = e;
        w.window.emplace(win);
    }
    const bool playing = game.screen && (*game.screen)->current == login::Screen::Playing;

    const FrameOut o = begin_frame(f, frame_in(f, w, game, shared, playing));
    write_frame(out, w.entity, o);
    if (o.reset) {
        // Fingers lifted while the map loads are forgotten with the rest.
        events.clear();
        if (shared.aiming.read().shape.kind != aim_touch::Shape::None) shared.aiming->shape = {};
        if (shared.skills && (*shared.skills).read().aim_state.kind != skills::TouchAim::Kind::None)
            (*shared.skills)->aim_state = {};
        return;
    }

    const hud::Display& display = shared.display.read();
    const engine::window::Window* win = w.window ? &w.window->read() : nullptr;
    const float width = win ? win->width() : 0.0f;
    const float height = win ? game_height(width, win->height(), display) : 0.0f;
    const bool seen_touch = playing && f.touch_seen;
    if (display.touch != seen_touch) shared.display->touch = seen_touch;

    Frame fr = frame_of(game, scenery, width, height);
    const Scene& scene = fr.scene;
    const Covers covers = covers_of(scenery);

    // Before the events: the held Pick pad presses again, the lock is checked, the pads laid out.
    if (f.pick_finger && ++f.pick_frames % PICK_EVERY == 0) tap_key(f, KeyCode::Space);
    check_lock(f, scene);
    if (f.slot_finger) {
        const float before = f.slot_age;
        f.slot_age += o_dt(game);
        const bool list_open = shared.skills && (*shared.skills).read().list_open;
        if (f.slot_is_pad && !f.slot_moved && before < SLOT_HOLD && f.slot_age >= SLOT_HOLD &&
            slot_held(f, f.slot_index, *f.slot_finger, f.slot_start, list_open))
            f.slot_finger.reset();
    }
    std::optional<Spot> spot;
    for (auto [t, g, hero] : game.heroes) spot = spot_ahead(t);
    std::optional<PadTable> pads;
    if (win) pads = pad_table(*win, display, covers, playing);

    // The two tap flags from the item under the pointer.
    const windows::Pointed* pointed = game.pointed ? &**game.pointed : nullptr;
    const bool inspects = game.menu && (*game.menu)->tap_inspects;
    f.tap_inspects = inspects && f.touch_seen && pointed && pointed->left;
    f.double_tap_wanted = pointed && pointed->right && playing && !f.tap_inspects;

    // The pads are drawn for any verb, so they are tappable for any verb, a right one alone too.
    std::array<std::optional<glm::vec2>, 2> verbs{};
    if (win && inspects && f.touch_seen && pointed)
        verbs = item_pads(*win, display, pointed->left.has_value(), pointed->right.has_value(), pointed->left_edge);

    // An unmoved aim held long enough turns into programming its slot or a held skill press.
    if (aiming(shared) && !shared.aiming.read().moved) {
        const bool list_open = shared.skills && (*shared.skills).read().list_open;
        const std::uint64_t finger = shared.aiming.read().finger;
        const std::uint16_t skill = shared.aiming.read().skill;
        if (aim_hold(f, *shared.aiming, o_dt(game), list_open) == Held::Press) {
            const auto target = target_for(scene, f, skill, scenery);
            log::info("touch: skill button held without a drag, the skill goes on {}", some(target));
            attack(f, finger, true, target);
        }
    }

    const bool over_ui = game.over_ui && (*game.over_ui)->over;
    const bool map_shown = map_open(scenery);
    Buttons buttons{scenery.nodes, std::nullopt};
    for (const engine::input::TouchInput& e : events.read()) {
        f.touch_seen = true;
        const std::uint64_t id = e.id;
        const bool down = e.phase == TouchPhase::Started;
        const bool lift = e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled;
        glm::vec2 p = e.position;
        if (down && win && playing && small_screen(height) && !map_shown)
            if (auto to = snapped(*win, display, covers, buttons, p)) f.snaps.emplace_back(id, *to - p);
        if (lift && f.main == id && f.window_role != NONE && f.window_held) out.lifted.write({p});
        if (auto it = std::ranges::find(f.snaps, id, &std::pair<std::uint64_t, glm::vec2>::first); it != f.snaps.end()) {
            p += it->second;
            if (lift) f.snaps.erase(it);
        }

        // The finger that aims a skill.
        if (aiming(shared) && shared.aiming.read().finger == id) {
            if (e.phase == TouchPhase::Moved) aim_moved(*shared.aiming, p);
            if (lift) {
                LiftIn in{foe(scene, f), spot, std::nullopt};
                if (shared.aiming.read().moved) in.aimed = resolved(shared.aiming.read(), fr, scenery, height);
                skills::Skills* sk = shared.skills ? &**shared.skills : nullptr;
                if (aim_lift(f, *shared.aiming, sk, book_of(scenery), e.phase, in) && in.target)
                    if (auto body = body_on_screen(scene, f.ctrl, in.target->id)) move_cursor(w, *body);
            }
            continue;
        }

        // The fingers that belong to a pad.
        if (f.target_finger == id) {
            target_pad(f, scene, e.phase, p);
            continue;
        }
        if (f.ping_finger == id) {
            if (e.phase == TouchPhase::Moved) f.ping_at = p;
            if (lift) ping_lift(f, out, fr, scenery, win, display, e.phase, p);
            continue;
        }
        // A slot's skill carried: its lift swaps, clears or programs the slot.
        if (f.carry_finger == id) {
            if (e.phase == TouchPhase::Moved) carry_move(f, p);
            if (lift) {
                const auto pad = pads ? pad_under(*pads, p) : std::nullopt;
                const std::optional<std::uint32_t> on_slot =
                    pad && pad->kind == Pad::Kind::Slot ? std::optional(pad->index) : std::nullopt;
                const bool keeps = (pad && pad->kind == Pad::Kind::Attack) || (win && on_list(shared, *win, display, p));
                carry_lift(f, shared.skills ? &**shared.skills : nullptr, e.phase, on_slot, keeps);
            }
            continue;
        }
        // While a slot is programmed a finger on a slot pad carries that slot; one beside the
        // skill list and the slot pads closes it.
        if (down && f.programming && shared.skills && win) {
            const bool listed = on_list(shared, *win, display, p);
            const auto pad = pads ? pad_under(*pads, p) : std::nullopt;
            if (!listed && pad && pad->kind == Pad::Kind::Slot) {
                carry_start(f, id, pad->index, p);
                continue;
            }
            if (!listed) {
                log::info("touch: skill list closed");
                f.programming.reset();
                if ((*shared.skills).read().list_open) (*shared.skills)->list_open = false;
            }
        }
        // Under the game menu a finger is a plain mouse.
        if (down && playing && win && covers.cover) {
            const bool under_view = display.upright && p.y >= height;
            if (under_view || menu::covers_touch(*covers.cover, hud::scale(*win, display), p)) {
                if (step(f, id, e.phase, false, p)) move_cursor(w, p);
                continue;
            }
        }
        // An open touch menu: a finger elsewhere closes it.
        if (down && playing && f.menu_for.tag != 0 && !f.menu_finger) {
            const bool inside = f.menu_rect && p.x >= f.menu_rect->first.x && p.y >= f.menu_rect->first.y &&
                                p.x <= f.menu_rect->second.x && p.y <= f.menu_rect->second.y;
            if (!inside) {
                log::info("touch: menu closed");
                f.menu_for = {};
            } else if (step(f, id, e.phase, false, p)) {
                move_cursor(w, p);
            }
            continue;
        }
        if (f.pick_finger == id) {
            if (lift) f.pick_finger.reset();
            continue;
        }
        if (f.slot_finger == id) {
            if (e.phase == TouchPhase::Moved && glm::distance(p, f.slot_start) > SLOT_SLACK) f.slot_moved = true;
            if (lift) slot_lift(f, shared, scenery, scene, spot, e.phase);
            continue;
        }

        // A finger coming down on the pointed item's verb pads clicks it.
        if (down && playing && (verbs[0] || verbs[1])) {
            bool clicked = false;
            for (std::size_t i = 0; i < 2 && !clicked; ++i) {
                if (!verbs[i] || glm::distance(p, *verbs[i]) > ITEM_PAD) continue;
                const MouseButton b = i == 0 ? MouseButton::Left : MouseButton::Right;
                log::info("touch: {} pad, {} click on the item", i == 0 ? *pointed->left : *pointed->right,
                          i == 0 ? "Left" : "Right");
                f.mouse_queue.emplace_back(b, ButtonState::Pressed);
                f.mouse_queue.emplace_back(b, ButtonState::Released);
                clicked = true;
            }
            if (clicked) continue;
        }

        // A finger coming down on a pad.
        if (down && playing && pads && win && !on_phone_key(scenery, p)) {
            const bool on_win = win && on_window(*win, display, covers, playing, p);
            const std::optional<Pad> pad = pad_under(*pads, p);
            bool taken = true;
            const Pad::Kind kind = pad ? pad->kind : Pad::Kind::Attack;
            if (pad && kind == Pad::Kind::Pick && !on_win) {
                log::info("touch: pick up");
                f.pick_finger = id;
                f.pick_frames = 0;
                tap_key(f, KeyCode::Space);
                if (auto hero = hero_on_screen(scene)) move_cursor(w, *hero);
            } else if (pad && kind == Pad::Kind::Target) {
                f.target_finger = id;
                f.target_start = f.target_at = p;
            } else if (pad && kind == Pad::Kind::Names) {
                log::info("touch: item names");
                tap_key(f, KeyCode::AltLeft);
            } else if (on_tab(*win, display, covers, p)) {
                // With the skill list open the tab is hidden: the finger is the list's.
                taken = !(shared.skills && (*shared.skills).read().list_open);
                if (taken) {
                    const bool bar_down = !display.bar_down;
                    shared.display->bar_down = bar_down;
                    log::info("touch: bar {}", bar_down ? "down" : "up");
                }
            } else if (pad && kind == Pad::Kind::Potion && !on_win) {
                const KeyCode k = pad->index == 0 ? KeyCode::KeyQ : KeyCode::KeyW;
                log::info("touch: potion button {}", engine::input::key_name(k));
                tap_key(f, k);
            } else if (pad && kind == Pad::Kind::Ping && !on_win) {
                f.ping_finger = id;
                f.ping_start = f.ping_at = p;
            } else if (pad && kind == Pad::Kind::Slot && !on_win) {
                slot_pad(f, shared, scenery, fr, id, spot_of(*pads, *pad), p);
            } else if (auto cell = (!scenery.lookup || !(*scenery.lookup)->armed) && win
                                       ? slot(hud::bar_scale(*win, display), p.x, p.y)
                                       : std::nullopt) {
                if (cell->kind == BarCell::Kind::Potion) {
                    log::info("touch: potion slot {}", engine::input::key_name(cell->key));
                    tap_key(f, cell->key);
                } else {
                    f.slot_finger = id;
                    f.slot_index = cell->index + 5 * (shared.skills ? (*shared.skills).read().page : 0);
                    f.slot_age = 0;
                    f.slot_start = p;
                    f.slot_moved = false;
                    f.slot_is_pad = false;
                }
            } else if (pad && (kind == Pad::Kind::Attack || kind == Pad::Kind::Skill) && !on_win && !f.attacking() &&
                       !aiming(shared)) {
                main_pad(f, shared, scenery, fr, spot_of(*pads, *pad), id, p);
            } else {
                taken = false;
            }
            if (taken) continue;
        }

        // The finger of an attack: its lift ends the attack, its moves do nothing.
        if (f.attacking() && f.attack_finger == id) {
            if (lift) attack_done(f);
            continue;
        }

        // A finger on a player: a tap selects him, a hold opens the menu, a drag is a finger.
        if (playing && f.menu_finger == id) {
            if (e.phase == TouchPhase::Ended && f.menu_state == 0) {
                log::info("touch: selected player {}", f.menu_actor);
                f.select = true;
                f.select_actor = f.menu_actor;
                f.select_age = 0;
                if (shared.skills) (*shared.skills)->last_buff = std::pair{f.menu_actor, engine::time::now_of(game.time)};
            }
            if (e.phase == TouchPhase::Moved && f.menu_state == 0 && glm::distance(p, f.menu_finger_at) > MENU_SLACK) {
                f.menu_finger.reset();
                f.menu_state = NONE;
                step(f, id, TouchPhase::Started, true, f.menu_finger_at);
                if (step(f, id, TouchPhase::Moved, true, p)) move_cursor(w, p);
                continue;
            }
            if (lift) {
                f.menu_finger.reset();
                f.menu_state = NONE;
            }
            continue;
        }

        // Beside the open map a finger may still be the stick.
        if (down && !f.main) {
            f.beside_map = playing && map_shown && win && free_point(*win, display, covers, p) && !buttons.at(p);
            if (f.beside_map) log::info("touch: finger beside the open map, the stick");
        }

        // A free finger picks the actor under it.
        if (down && playing && !f.main && !f.menu_finger && win && free_point(*win, display, covers, p)) {
            f.select = false;
            if (buttons.at(p)) {
                log::info("touch: finger on a button at {:.0f},{:.0f}, the interface's", p.x, p.y);
            } else if (const auto under = under_finger(scene, f.ctrl, p)) {
                move_cursor(w, under->body);
                const bool armed = scenery.armed && (*scenery.armed)->armed.has_value();
                if (under->player && !armed) {
                    log::info("touch: finger on player {}, tap selects, hold opens the menu", under->id);
                    f.menu_finger = id;
                    f.menu_finger_at = p;
                    f.menu_finger_age = 0;
                    f.menu_actor = under->id;
                    f.menu_state = 0;
                    continue;
                }
                if (under->player) log::info("touch: finger on player {} with a command armed, its press", under->id);
                else log::info("touch: finger picks monster {}", under->id);
                step(f, id, e.phase, true, under->body);
                continue;
            }
        }

        // Everything else is the gesture machine's.
        bool allow_stick = playing && !over_ui && !(down && buttons.at(p));
        if (playing && map_shown && !allow_stick) allow_stick = f.beside_map && (f.main == id || !f.main);
        if (!playing) f.beside_map = false;
        if (down) log::info("touch: finger {} at {:.0f},{:.0f}", id, p.x, p.y);
        if (step(f, id, e.phase, allow_stick, p)) move_cursor(w, p);
    }

    // After the events: the selected player, the aim preview, the attack's foe, or the stick
    // ahead of the hero.
    if (auto at = keep_selected(f, scene)) move_cursor(w, *at);
    if (aiming(shared) && shared.aiming.read().moved && shared.skills)
        preview(shared.aiming.read(), **shared.skills, resolved(shared.aiming.read(), fr, scenery, height));
    if (f.attacking()) {
        if (auto at = follow_attack(f, scene, true)) move_cursor(w, *at);
    } else if (!f.second && f.stick) {
        if (auto hero = hero_on_screen(scene)) move_cursor(w, stick_cursor(*hero, f.stick_pull, height));
    }
    if (shared.press) {
        const bool held = f.stick && !f.attacking();
        if ((*shared.press).read().claimed != held) (*shared.press)->claimed = held;
    }
    program(f, shared, *opened_by_touch);
}

}  // namespace touch
