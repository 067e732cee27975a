// touch::draw_stick and touch::draw_aim: the move stick's ring and knob, and the aim wheel's
// opening, following and spring-back.
#include "touch/stick.hpp"

#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "vocab/windows/on_top.hpp"

namespace touch {

namespace eui = engine::ui;
using engine::ecs::Entity;
using engine::render::Color;
using engine::render::Visibility;
using Kind = Pad::Kind;

namespace {

eui::Val px(float v) { return eui::Val::px(v); }

float scale_of(const engine::window::Window& w, const hud::Display& d) {
    return layout_scale(game_height(w.width(), w.height(), d));
}

// A vector held to `most` in length.
glm::vec2 held_to(glm::vec2 v, float most) {
    // A vector inside the limit comes back as it is, so a zero vector is not divided by its
    // length. With a limit of 46, a pull of (92, 0) becomes (46, 0).
    const float len = glm::length(v);
    return len > most ? v * (most / len) : v;
}

}  // namespace

// [SECTION] The move stick

glm::vec2 knob_offset(glm::vec2 pull, float s) { return held_to(pull, RING_RADIUS * s); }

void draw_stick(engine::ecs::Commands commands, engine::ecs::Res<Fingers> fingers, engine::ecs::Res<hud::Display> display,
                StickWindow window, StickParts parts) {
    // Once the stick is let go both parts are despawned, so the next stick finds the query empty
    // and spawns them anew at its own start.
    if (!fingers->stick) {
        for (auto [e, part, node] : parts) commands.entity(e).despawn();
        return;
    }
    const engine::window::Window* win = window.try_single();
    const float s = win ? scale_of(*win, *display) : 1;
    const glm::vec2 c = fingers->main_start, knob = c + knob_offset(fingers->stick_pull, s);
    // A node is placed by its top left corner, so each part's radius is taken off both coordinates
    // of its centre.
    const glm::vec2 ring_at = c - RING_RADIUS * s, knob_at = knob - KNOB_RADIUS * s;
    if (parts.empty()) {
        // Ring and knob share one z-index and differ in size, place and background alpha. The
        // sides are diameters: 92 and 36 at scale 1.
        for (const bool is_knob : {false, true}) {
            const float side = 2 * (is_knob ? KNOB_RADIUS : RING_RADIUS) * s;
            const glm::vec2 at = is_knob ? knob_at : ring_at;
            eui::Node n = eui::Node::absolute();
            n.left = px(at.x);
            n.top = px(at.y);
            n.width = n.height = px(side);
            n.border = eui::UiRect::all(px(2));
            commands.spawn(StickPart{is_knob}, n, windows::OnTop{}, eui::GlobalZIndex{60},
                           eui::BorderColor::all(Color::srgb(0.91f, 0.77f, 0.42f, 0.75f)), eui::BorderRadius::max(),
                           eui::BackgroundColor{Color::srgb(0.05f, 0.05f, 0.06f, is_knob ? 0.6f : 0.25f)});
        }
        return;
    }
    for (auto [e, part, node] : parts) {
        (void)e;
        // Size, border and colours stay as spawned; the corner is what follows the finger, and it
        // is written back when it differs.
        const glm::vec2 at = part.knob ? knob_at : ring_at;
        eui::Node n = node.read();
        n.left = px(at.x);
        n.top = px(at.y);
        node.set_if_neq(n);
    }
}

// [SECTION] The aim wheel

std::optional<AimMode> aim_mode(const Fingers& f, const aim_touch::Aiming& aiming, glm::vec2 target_pad) {
    // A moved skill aim is tested first, so it takes the wheel even while another finger drags
    // from the Target pad.
    if (aiming.shape.kind != aim_touch::Shape::None && aiming.moved) {
        AimMode m;
        // The slot index is part of the key, so going from one slot's aim to another's counts as a
        // new opening in aim_step. An aim without a slot belongs to the Attack pad.
        m.key = f.aim_slot ? AimKey{Kind::Slot, std::uint32_t(*f.aim_slot)} : AimKey{Kind::Attack, 0};
        m.centre = aiming.pad_at;
        m.target = aiming.at;
        m.reach = 92;
        m.colour = SKILL_AIM;
        return m;
    }
    if (f.target_finger && glm::distance(f.target_at, f.target_start) > 10) {
        AimMode m;
        m.key = {Kind::Target, 0};
        m.centre = target_pad;
        m.target = f.target_at;
        m.reach = 58;
        m.colour = TARGET_DRAG;
        return m;
    }
    return std::nullopt;
}

// The memory has three states. Open has key and drawn set, closing has key empty and drawn still
// set, and idle has both empty, which returns four hidden parts. The caller must pass the same
// memory each frame, with `now` on one running clock.
std::array<AimPartDraw, 4> aim_step(AimDrawn& m, const std::optional<AimMode>& mode, float dt, float now, float s,
                                    bool upright_phone) {
    std::array<AimPartDraw, 4> out{};
    float a = 0, knob_alpha = 0;
    glm::vec2 knob{0};
    if (mode) {
        // A new key restarts the opening with the knob at the new pad's centre, even in the middle
        // of a spring-back.
        if (m.key != mode->key) {
            m.key = mode->key;
            m.progress = 0;
            m.knob = mode->centre;
            m.closing = false;
        }
        // The knob's radius is taken off the reach so its rim, not its centre, stops at the
        // wheel's edge: at scale 1 the centre travels at most 92 - 18 = 74 for a skill and 58 - 18
        // = 40 for a Target drag.
        const glm::vec2 offset = held_to(mode->target - mode->centre, mode->reach * s - KNOB_RADIUS * s);
        // The exponential makes the smoothing independent of the frame rate. At 60 frames a second
        // the knob covers about 44% of the remaining gap each frame.
        m.knob += (mode->centre + offset - m.knob) * (1 - std::exp(-35 * dt));
        m.progress = std::min(m.progress + dt / 0.12f, 1.0f);
        // Cubic ease-out over the 0.12 s opening: halfway through, the weight is already 1 - 0.5^3
        // = 0.875.
        a = 1 - std::pow(1 - m.progress, 3.0f);
        knob_alpha = a;
        knob = m.knob;
        // Key, centre and colour are kept here because the closing frames have no mode to read
        // them from.
        m.drawn = mode->key;
        m.centre = mode->centre;
        m.colour = mode->colour;
    } else {
        // With the key cleared, a new aim from the same pad also opens from the start.
        m.key.reset();
        if (!m.drawn) return out;
        // Start time and knob place are taken once, on the first closing frame; taking them again
        // each frame would keep p at 0 and the wheel would not finish closing.
        if (!m.closing) {
            m.close_start = now;
            m.close_knob = m.knob;
            m.closing = true;
        }
        const float p = (now - m.close_start) / 0.22f;
        if (p >= 1) {
            m.closing = false;
            m.drawn.reset();
            return out;
        }
        // This curve runs from 0 at p = 0 to 1 at p = 1 but overshoots on the way: at p = 0.5 it
        // is about 1.09, so the knob swings 9% past the centre and settles back.
        const float f = p - 1, e = 1 + 2.70158f * f * f * f + 1.70158f * f * f;
        knob = m.close_knob + (m.centre - m.close_knob) * e;
        a = 1 - p;
        // The knob stays opaque for the first 60% of the closing, while the other parts fade from
        // its start.
        knob_alpha = p < 0.6f ? 1 : (1 - p) / 0.4f;
    }
    const bool target_drag = m.drawn->first == Kind::Target;
    const float r = Pad::radius(m.drawn->first, upright_phone);
    // Same order as AIM_PARTS. The wheel is twice the reach and grows from 90% to full size. The
    // Target drag's dead zone is 20 px across without the scale, as the 10 px threshold in
    // aim_mode has none either.
    const float diameters[4] = {
        s * (target_drag ? 116.0f : 184.0f) * (0.9f + 0.1f * a),
        s * 2 * (r + 3),
        target_drag ? 20.0f : 2 * std::max(0.45f * s * r, 14.0f),
        36 * s,
    };
    for (std::size_t i = 0; i < 4; ++i) {
        Color c = m.colour;
        c.a = i == 3 ? knob_alpha : AIM_PARTS[i].alpha * a;
        out[i] = {true, i == 3 ? knob : m.centre, diameters[i], c};
    }
    return out;
}

void draw_aim(engine::ecs::Commands commands, engine::ecs::Res<Fingers> fingers,
              engine::ecs::Res<aim_touch::Aiming> aiming, std::optional<engine::ecs::Res<touch_hud::Icons>> icons,
              engine::ecs::Res<hud::Display> display, std::optional<engine::ecs::Res<engine::time::Time<>>> time,
              StickWindow window, AimNodes parts, engine::ecs::Local<AimDrawn> memory) {
    if (!icons || !time) return;
    // The first run with icons and time only creates the parts, hidden; a later run finds them and
    // steps the animation.
    if (parts.empty()) {
        for (const AimPartRow& row : AIM_PARTS) {
            eui::ImageNode image;
            image.image = (*icons)->get(row.picture);
            image.image_mode = eui::NodeImageMode::stretch();
            commands.spawn(AimPart{row.kind}, eui::Node::absolute(), image, Visibility::Hidden, eui::GlobalZIndex{row.z});
        }
        return;
    }
    const engine::window::Window* win = window.try_single();
    if (!win) return;
    const hud::Display& d = *display;
    const float s = scale_of(*win, d);
    const std::optional<AimMode> mode = aim_mode(*fingers, *aiming, spot_in({Kind::Target}, *win, d));
    const std::array<AimPartDraw, 4> draw =
        aim_step(*memory, mode, (*time)->delta_secs(), (*time)->elapsed_secs(), s, upright_phone(d));
    for (auto [part, node, image, vis] : parts) {
        // The kind indexes both the draw array and AIM_PARTS, each with four entries.
        if (part.kind >= 4) continue;
        const AimPartDraw& p = draw[part.kind];
        if (!p.shown) {
            vis.set_if_neq(Visibility::Hidden);
            continue;
        }
        // The picture is larger than its disc by 16 px a side, so the node is enlarged in the same
        // ratio: a wheel disc of 184 px with base 120 needs a node of 184 * 152 / 120, about 233
        // px.
        const float base = AIM_PARTS[part.kind].base, side = p.diameter * (base + 32) / base;
        eui::Node n = node.read();
        n.left = px(p.at.x - side / 2);
        n.top = px(p.at.y - side / 2);
        n.width = n.height = px(side);
        node.set_if_neq(n);
        eui::ImageNode img = image.read();
        img.color = p.colour;
        image.set_if_neq(img);
        vis.set_if_neq(Visibility::Inherited);
    }
}

}  // namespace touch
