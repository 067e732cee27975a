// The showcase figure: a new one of a random class in random gear on the next spot every 10 s,
// turned by a drag or slowly by itself, casting what its gear allows or swinging plain
// attacks with their sounds, effects, arrows and the put-away weapon of the spin.
#include <cmath>

#include "actors/outfit.hpp"
#include "assets/shadow.hpp"
#include "combat/arrows.hpp"
#include "effects/engine/routines.hpp"
#include "engine/log/log.hpp"
#include "showcase/gear.hpp"
#include "showcase/systems.hpp"
#include "skills/cast.hpp"
#include "vocab/player/stance.hpp"

namespace showcase {

namespace {

constexpr float LIFE = 10.0f;        // seconds a figure stands
constexpr float FIRST_MOVE = 1.0f;   // its first cast or attack after it appears
constexpr float BOOT_LENGTH = 5.0f;  // a boot showcase ends this long after its first figure
constexpr float POSE = 1.8f;         // a move's pose before the idle action comes back
constexpr float DRAG_TURN = 0.012f;  // radians per logical pixel of a drag
constexpr float AUTO_TURN = 0.6f;    // radians per second once the drag is 1.5 s past
constexpr float AUTO_AFTER = 1.5f;

glm::quat turned(float yaw) { return glm::angleAxis(yaw, glm::vec3(0, 0, 1)); }

// Plays `action` from frame 0 blending from where the figure stood, even when it is the same.
void restart(assets::Animated& a, std::size_t action, float speed, bool loop) {
    // Taken before the action and frame are overwritten, as the blend starts from this pose.
    a.previous = assets::ActionFrame{a.action, a.frame};
    a.action = action;
    a.frame = 0;
    a.speed = speed;
    a.looping = loop;
}

// One whole attempt at a class and its gear.
std::pair<std::uint32_t, net::WornSet> attempt(std::uint32_t& rng, std::optional<std::uint32_t> forced) {
    // Drawn even when the class is forced, so the random sequence advances by this step either
    // way.
    const std::uint32_t drawn = 1 + std::uint32_t(pick(rng, 4));
    const std::uint32_t class_ = forced.value_or(drawn);
    return {class_, gear(class_, rng)};
}

}  // namespace

// [SECTION] Change of figure

void swap(Commands commands, assets::Loader loader, ResMut<Showcase> show, Res<Clock> time, Res<world::Map> map) {
    const float now = time->elapsed_secs();
    // These checks go through read(); the resource is opened for writing only once a change of
    // figure is certain.
    if (due(show.read(), now)) return;
    if (show.read().figure && now < show.read().next_swap) return;
    Showcase& s = *show;
    // Set at the first figure only; later changes find end_at filled and leave it alone.
    if (s.boot && !s.end_at) s.end_at = now + BOOT_LENGTH;
    if (s.figure) commands.entity(*s.figure).despawn();
    s.figure.reset();

    const auto only = only_skill();
    auto [class_, worn] = attempt(s.rng, class_override());
    // Dereferences `only`, so it may be called only when a single skill was asked for; the loop
    // below tests that first.
    const auto fits = [&] {
        const auto c = castable(class_, worn);
        return std::ranges::find(c, *only) != c.end();
    };
    // Up to 199 further draws after the first. If none can cast the skill, the last gear is kept;
    // the filter below then empties the cast list and the figure swings plain attacks.
    for (int tries = 1; only && tries < 200 && !fits(); ++tries) std::tie(class_, worn) = attempt(s.rng, class_override());

    // Goes through the spots in order and wraps round; the scene must have at least one.
    const glm::ivec2 spot = s.scene.spots[s.spot_no % s.scene.spots.size()];
    s.spot_no += 1;
    engine::log::info("showcase: on Dodiduze's {},{}", spot.x, spot.y);
    // A tile is 100 units wide and the half puts the figure in its middle: tile 120 gives 12050.
    const float x = (float(spot.x) + 0.5f) * 100.0f, y = (float(spot.y) + 0.5f) * 100.0f;
    const glm::vec3 at(x, y, map->terrain.height_at(x, y));

    // Spawned at most once and kept across figures, unlike the figure itself.
    if (!s.veil_node && !env_bare()) s.veil_node = spawn_veil(commands);

    Transform place = Transform::from_translation(at);
    // The yaw lives in Showcase, so a new figure takes over the direction of the one before.
    place.rotation = turned(s.yaw);
    const Entity e = commands
                         .spawn(Figure{}, actors::WeaponHide{}, place, engine::render::Visibility::Inherited,
                                assets::GroundLight{glm::vec3(1.2f)}, assets::Shadow{},
                                engine::ecs::ChildOf{map->root})
                         .id();
    const player::Stance stance = player::stance_at(class_, worn, false, false);
    // The figure is spawned and recorded even when no outfit comes back; it then gets no animation
    // here.
    if (auto anim = actors::outfit(commands, loader, e, class_, 1, worn, false)) {
        anim->change_action(stance.idle.action, stance.idle.speed, true);
        commands.entity(e).insert(std::move(*anim));
    }
    engine::log::info("showcase: {} in {}", class_name(class_), labels(worn));

    s.figure = e;
    s.class_ = class_;
    s.worn = worn;
    s.idle = stance.idle.action;
    s.idle_speed = stance.idle.speed;
    s.casts = castable(class_, worn);
    if (only) std::erase_if(s.casts, [&](std::uint16_t k) { return k != *only; });
    // The arrow and the return to idle belonged to the old figure. Left set, they would make the
    // new one shoot or change its action without a move of its own.
    s.arrow = false;
    s.next_swap = now + LIFE;
    s.next_cast = now + FIRST_MOVE;
    s.back_at = 0;
}

// [SECTION] Turning

void turn(ResMut<Showcase> show, Res<Clock> time, Res<engine::input::ButtonInput<engine::input::MouseButton>> buttons,
          PrimaryWindow windows, FigureTurn figures) {
    const float now = time->elapsed_secs();
    Showcase& s = *show;
    const engine::window::Window* w = windows.try_single();
    std::optional<glm::vec2> cursor = w ? w->physical_cursor_position() : std::nullopt;
    // The cursor and the window's size are both in physical pixels here; the position is divided
    // by the scale factor only afterwards, so a drag turns the figure equally on any display
    // density.
    const bool inside = w && cursor && cursor->x >= 0 && cursor->y >= 0 && cursor->x < float(w->physical_width()) &&
                        cursor->y < float(w->physical_height());
    if (inside && buttons->pressed(engine::input::MouseButton::Left)) {
        const float x = cursor->x / w->scale_factor();
        // The first frame of a press only records the position. After that, 100 logical pixels
        // turn the figure by 1.2 radians.
        if (s.drag_from) s.yaw += (x - *s.drag_from) * DRAG_TURN;
        s.drag_from = x;
        s.dragged_at = now;
    } else {
        // Forgotten on release and when the cursor leaves the window, so the next drag starts
        // without a jump.
        s.drag_from.reset();
        // back_at is 0 only while no move is under way, so the figure does not turn by itself in
        // the middle of an attack or a cast.
        if (now - s.dragged_at > AUTO_AFTER && s.back_at == 0) s.yaw += time->delta_secs() * AUTO_TURN;
    }
    if (!s.figure) return;
    if (auto t = figures.try_get(*s.figure))
        if (t->read().rotation != turned(s.yaw)) (*t)->rotation = turned(s.yaw);
}

// [SECTION] Casting

namespace {

// The put-away rule of the spin; shows or hides the main-hand weapon as it changes.
void weapon_hiding(const assets::Animated& a, Mut<actors::WeaponHide>& hide, actors::MeshVisibility& meshes,
                   std::uint32_t ticks) {
    // Steps a copy and writes it back only if a field differs, so quiet frames do not touch the
    // component.
    actors::WeaponHide w = hide.read();
    const bool changed = actors::stow_step(w, ticks, a.action, a.frame);
    if (changed)
        engine::log::info("showcase: weapon[0] {} (action {} frame {:.1f})", w.hidden ? "hidden" : "shown", a.action,
                          a.frame);
    const actors::WeaponHide& was = hide.read();
    if (was.put_away != w.put_away || was.pending != w.pending || was.hidden != w.hidden) *hide = w;
    // Hiding is applied again on every call while it lasts; showing is done once, at the change.
    if (w.hidden || changed) actors::show_main_hand(a, meshes, !w.hidden);
}

// At yaw 0 the figure looks along -Y; the height is dropped to give a direction on the ground.
glm::vec2 facing(const Transform& t) {
    const glm::vec3 d = t.rotation * glm::vec3(0, -1, 0);
    return combat::unit_or_south(glm::vec2(d.x, d.y));
}

void sound(engine::ecs::MessageWriter<audio::SfxAt>& sounds, std::optional<std::string_view> file, glm::vec3 at) {
    if (file) sounds.write(audio::SfxAt{std::string(*file), at});
}

}  // namespace

// The order matters: the weapon rule, then a waiting arrow, then the return to idle, and only then
// a new move. An arrow released after the return to idle would be lost, since that step clears the
// flag.
void cast(ResMut<Showcase> show, Res<Clock> time, std::optional<Res<effects::Clock>> ticks, FigureOf figures,
          actors::MeshVisibility meshes, engine::ecs::MessageWriter<audio::SfxAt> sounds, effects::Fxs fxs,
          ResMut<effects::Roll> roll) {
    if (!show.read().figure) return;
    auto got = figures.try_get(*show.read().figure);
    if (!got) return;
    auto& [me, anim, hide, at] = *got;
    Showcase& s = *show;
    const float now = time->elapsed_secs();
    const std::uint32_t n = ticks ? (*ticks)->ticks : 0;
    weapon_hiding(anim.read(), hide, meshes, n);

    const assets::Animated& a = anim.read();
    // Leaves at frame 5 of the attack, or at its end if the animation finishes first.
    if (s.arrow && (a.frame >= 5.0f || a.finished())) {
        combat::fly(fxs.commands, fxs.map, s.worn, at.translation, me, std::nullopt, combat::OurShot{}, facing(at), now);
        s.arrow = false;
        engine::log::info("showcase: its arrow goes at frame {:.1f}", a.frame);
    }
    if (s.back_at > 0 && (now >= s.back_at || a.finished())) {
        // When the move used the idle action itself, only its speed and looping are put back, with
        // no change of action.
        if (a.action == s.idle) {
            anim->speed = s.idle_speed;
            anim->looping = true;
        } else {
            anim->change_action(s.idle, s.idle_speed, true);
        }
        s.back_at = 0;
        s.arrow = false;
    }
    if (now < s.next_cast) return;

    const auto only = only_skill();
    // A figure without skills always swings. One limited to a single skill that it can cast never
    // does; otherwise a draw below 0.25 chooses the attack. The draw is skipped in the first two
    // cases.
    const bool plain = s.casts.empty() || (!only && draw(s.rng) < 0.25f);
    if (plain) {
        const std::uint64_t action = player::attack(s.class_, s.worn, false, s.swings);
        const float speed = player::stance_at(s.class_, s.worn, false, false).attack.speed;
        restart(*anim, action, speed, false);
        // Clears the part frame that an earlier cast of skill 52 may have left.
        anim->part_frame.reset();
        sound(sounds, attack_sound(s.worn, draw(s.rng)), at.translation);
        s.swings += 1;
        const auto bow = [&](std::size_t k) { return s.worn[k] && s.worn[k]->group == 4; };
        // Only marks the arrow as waiting; it flies in a later run, once the attack has reached
        // its frame. Either of the first two worn places may hold the bow.
        s.arrow = bow(0) || bow(1);
        engine::log::info("showcase: a plain attack, action {}", action);
    } else {
        const std::uint16_t skill = s.casts[pick(s.rng, s.casts.size())];
        const auto [action, speed] = skills::action_on(skill, s.class_, s.worn, false, 40, 40, fxs.map.number, *roll);
        restart(*anim, action, speed, false);
        if (skill == 52) anim->part_frame = 3.2f;
        else anim->part_frame.reset();
        sound(sounds, cast_sound(skill, s.worn, skills::sound(skill)), at.translation);
        (void)effects::practice(fxs, skill, me, at, std::nullopt, s.worn);
        // Marks the weapon rule as pending, for weapon_hiding to take up on the next run.
        if (skill == 41) {
            if (!hide.read().pending) hide->pending = true;
        }
        engine::log::info("showcase: casts {}", skill);
    }
    // The wait is at least 2 seconds for a draw of 0 or more, longer than the pose of 1.8, so the
    // idle action returns before the next move. A move at 10 s with a draw of 0.5 goes idle by
    // 11.8 s and is followed at 12.5 s.
    s.next_cast = now + 2.0f + draw(s.rng);
    s.back_at = now + POSE;
}

}  // namespace showcase
