// Open fire: braziers burn with rising, spinning flames over a steady glow; torches throw out
// sprites of a four-frame sheet along their object's turn; pyres send up blazes at their rate.
#include <cmath>

#include "fire/systems.hpp"

namespace fire {

namespace {

// The order matters: a picture's position here is its index in Look::fires, which Flame::list
// stores.
constexpr const char* FIRES[] = {"Effect/firehik01.OZJ", "Effect/firehik03.OZJ", "Effect/firehik02.OZJ"};
constexpr float TORCH_BRIGHTNESS[] = {0.6f, 0.7f, 0.8f, 0.9f, 1.0f, 1.1f};

// The torch's rotation: X first, then Y, then Z, about fixed axes.
glm::quat torch_turn(glm::vec3 degrees) {
    const glm::vec3 r = glm::radians(degrees);
    // In a quaternion product the rightmost factor acts first, so X has to stand last.
    return glm::normalize(glm::angleAxis(r.z, glm::vec3(0, 0, 1)) * glm::angleAxis(r.y, glm::vec3(0, 1, 0)) *
                          glm::angleAxis(r.x, glm::vec3(1, 0, 0)));
}

}  // namespace

void show_level(Mut<MeshMaterial3d>& mat, const Level& list, std::size_t i) {
    // An index past the end, or an empty list, leaves the sprite with the material it has.
    if (i >= list.size()) return;
    // Compares through read() first, so mutable access is taken only when the material really
    // differs.
    if (mat.read().material != list[i]) mat->material = list[i];
}

std::optional<glm::quat> billboard(const Camera& cams, const MapRes& map, const Globals& globals) {
    // Without a single camera there is no rotation. The animators that call this then return
    // early, so their sprites neither move nor age in that frame.
    const GlobalTransform* cam = cams.try_single();
    if (!cam) return std::nullopt;
    std::optional<glm::quat> root;
    if (map)
        if (const GlobalTransform* g = globals.try_get((*map)->root)) root = world::rotation_of(g->matrix);
    return shared_billboard(world::rotation_of(cam->matrix), root);
}

// [SECTION] Braziers

void burn(Commands commands, Res<Clock> time, assets::Loader loader,
          Query<Entity, const Brazier, Opt<const engine::ecs::Children>> braziers, ResMut<Look> look,
          Local<Emitter> state) {
    Look& l = *look;
    if (!l.ready) {
        l.quad = loader.meshes.add(engine::render::rectangle(1, 1));
        for (std::size_t i = 0; i < 3; ++i) l.fires[i] = levels(loader, FIRES[i], 0, 10);
        state->rng = BURN_SEED;
        l.ready = true;
    }
    for (auto [e, b, children] : braziers) {
        // Any child counts as proof that the glow exists. The glow is a default Flame with list
        // GLOW, which flames() never ages or despawns, so once spawned it keeps the child list
        // filled and is not added twice.
        if (children && !children->empty()) continue;
        const auto glow = additive(loader, "Effect/flare01.OZJ", {1.0f, 0.2f, 0.0f});
        if (!glow) continue;
        Transform t;
        t.scale = glm::vec3(b.size * 128);
        spawn_sprite(commands, e, l.quad, *glow, t, Flame{});
    }
    const int ticks = state->tick.take(time->delta_secs());
    // There is no distance test here, so braziers burn wherever the hero is, one flame per brazier
    // and tick.
    for (int n = 0; n < ticks; ++n)
        for (auto [e, b, children] : braziers) {
            std::uint32_t& x = state->rng;
            Flame f;
            f.list = std::size_t(std::floor(3 * draw(x))) % 3;
            f.life = std::floor(5 * draw(x)) + 27;
            f.scale = (0.72f * draw(x) + 0.72f) * b.size;
            f.shrink = std::floor(3 * draw(x)) * 0.01f + 0.05f;
            f.rise = 2.4f * draw(x) + 6.4f;
            f.angle = 360 * draw(x);
            // Starts dark to match level 0 below; flames() then adds 0.25 per tick, reaching full
            // brightness after four.
            f.alpha = 0;
            // Skipped only after all the draws, so a missing picture does not shift the random
            // sequence for the flames that follow.
            if (l.fires[f.list].empty()) continue;
            spawn_sprite(commands, e, l.quad, l.fires[f.list][0], Transform{}, f);
        }
}

void flames(Res<Clock> time, Camera cams, Query<const GlobalTransform, With<Brazier>> braziers,
            Query<Entity, Mut<Flame>, Mut<Transform>, Mut<MeshMaterial3d>, const ChildOf> sprites, Res<Look> look,
            Commands commands) {
    const GlobalTransform* cam = cams.try_single();
    if (!cam) return;
    // The frame's length in ticks, fractions included: 0.04 s is 1. Motion therefore runs smoothly
    // between the emitters' whole ticks.
    const float m = time->delta_secs() * 25;
    for (auto [e, flame, tf, mat, parent] : sprites) {
        if (flame.read().list != GLOW) {
            Flame& f = *flame;
            f.life -= m;
            // The last 15 ticks fade by 0.2 each. In whole ticks a full flame is at 0.8 with 14
            // left and at about 0 with 10 left, where it is removed. Shrinking can end it sooner:
            // scale 0.72 losing 0.06 per tick is gone after about 12 ticks, before any fade.
            if (f.life < 15) f.alpha -= 0.2f * m;
            else f.alpha = std::min(f.alpha + 0.25f * m, 1.0f);
            f.scale -= m * f.shrink;
            f.angle += 3 * m;
            // The life test protects newborn flames. They start at alpha 0, and a quarter-tick
            // frame lifts them only to 0.0625, so testing alpha alone would remove them at once.
            if ((f.alpha < 0.1f && f.life < 15) || f.scale <= 0) {
                commands.entity(e).despawn();
                continue;
            }
            tf->translation.z += m * f.rise;
            // The quad is 1 by 1, so the scale is the size itself: 64 units for a scale of 1.
            tf->scale = glm::vec3(64 * f.scale);
            show_level(mat, look->fires[f.list], level_of(f.alpha));
        }
        const GlobalTransform* home = braziers.try_get(parent.parent);
        if (!home) continue;
        // These sprites hang directly under their brazier and their rotation is local, so the
        // camera has to be carried into the brazier's frame before facing() can use it.
        const glm::vec3 eye = glm::vec3(glm::inverse(home->matrix) * glm::vec4(cam->translation(), 1));
        const glm::quat turn = facing(tf.read().translation, eye, flame.read().angle);
        if (tf.read().rotation != turn) tf->rotation = turn;
    }
}

// [SECTION] Torches

void kindle(Commands commands, Res<Clock> time, assets::Loader loader,
            Query<const Transform, const ChildOf, const Torch> torches, ResMut<Look> look, Hero hero,
            Local<Emitter> state) {
    Look& l = *look;
    if (!l.torches_made) {
        l.torches_made = true;
        l.sheet_size = texture_size(loader, "Effect/Fire01.OZJ").value_or(glm::vec2(112, 28));
        for (std::size_t b = 0; b < 6; ++b) {
            const float k = TORCH_BRIGHTNESS[b];
            for (int i = 0; i < 4; ++i) {
                // The cell offset lives in the material, so each frame needs one of its own, even
                // though all four share a picture.
                const auto m = additive(loader, "Effect/Fire01.OZJ", {k, 0.6f * k, 0.4f * k});
                if (!m) continue;
                auto& mat = loader.materials.get_mut(*m);
                mat.uv_transform = glm::mat3(1.0f);
                // Matrices are indexed by column: [0][0] narrows U to a quarter and [2][0] shifts
                // it. Frame 2 therefore covers U from 0.5 to 0.75.
                mat.uv_transform[0][0] = 0.25f;
                mat.uv_transform[2][0] = 0.25f * float(i);
                l.torch_frames[b].push_back(*m);
            }
        }
        if (l.quad.is_default()) l.quad = loader.meshes.add(engine::render::rectangle(1, 1));
        // The seed goes in with the one-time setup, ahead of the first draw below.
        state->rng = KINDLE_SEED;
    }
    const auto me = hero_at(hero);
    const int ticks = state->tick.take(time->delta_secs());
    for (int n = 0; n < ticks; ++n)
        for (auto [t, parent, torch] : torches) {
            if (!near(t.translation, me)) continue;
            std::uint32_t& x = state->rng;
            // Half of the ticks are dropped, so a near torch throws about 12 sprites a second.
            if (draw(x) < 0.5f) continue;
            // Braces: a call's arguments are evaluated in no fixed order, a list's left to right.
            const glm::vec3 offset{16 * draw(x) - 8, 16 * draw(x) - 8, 16 * draw(x) - 8};
            Ember em;
            em.list = std::min(std::size_t(std::floor(6 * draw(x))), std::size_t(5));
            em.kind = std::uint8_t(std::min(int(std::floor(4 * draw(x))), 3));
            float v = 0;
            // Kinds 0 and 1 go one way along the torch's turned Y axis at 3.2 to 4.8 units per
            // tick, while kinds 2 and 3 may go either way at up to 1.6.
            if (em.kind == 0) {
                em.scale = 0.64f * draw(x) + 1.28f;
                v = -(1.6f * draw(x) + 3.2f);
            } else if (em.kind == 1) {
                em.scale = std::floor(4 * draw(x)) * 0.01f + 0.1f;
                v = -(1.6f * draw(x) + 3.2f);
            } else {
                v = 3.2f * draw(x) - 1.6f;
                em.scale = 1.0f;
            }
            em.velocity = torch_turn(torch.angles) * glm::vec3(0, v, 0);
            const Level& frames = l.torch_frames[em.list];
            if (frames.empty()) continue;
            // The holder is a sibling of the torch with an identity transform, so the torch's own
            // translation can be used unchanged for the sprite.
            const Entity h = state->holder.under(commands, parent.parent);
            spawn_sprite(commands, h, l.quad, frames[0], Transform::from_translation(t.translation + offset), em);
        }
}

void embers(Res<Clock> time, Camera cams, Globals globals, MapRes map, Res<Look> look,
            Query<Entity, Mut<Ember>, Mut<Transform>, Mut<MeshMaterial3d>> sprites, Commands commands) {
    const auto turn = billboard(cams, map, globals);
    if (!turn) return;
    const float m = time->delta_secs() * 25;
    // Raising to the power of the tick count makes the slowdown independent of frame rate: two
    // half ticks damp as much as one whole tick.
    const float d = std::pow(0.98f, m);
    for (auto [e, ember, tf, mat] : sprites) {
        Ember& em = *ember;
        em.life -= m;
        em.lift += 0.004f * m;
        std::size_t frame = 0;
        if (em.kind == 0) {
            em.scale -= 0.04f * m;
            // Six ticks per frame: life 24 shows frame 0, life 17 frame 1, and from 6 downward
            // frame 3. The other kinds stay on frame 0.
            frame = std::size_t(std::clamp(std::floor((24 - em.life) / 6), 0.0f, 3.0f));
        } else {
            em.scale += m * em.lift;
            em.velocity *= d;
        }
        if (em.life <= 0 || em.scale <= 0) {
            commands.entity(e).despawn();
            continue;
        }
        Transform& t = *tf;
        t.translation += m * em.velocity + glm::vec3(0, 0, 10 * m * em.lift);
        t.rotation = *turn;
        const glm::vec2 sheet = look->sheet_size;
        // One frame is a quarter of the sheet's width, so a 112 by 28 sheet gives a square of 28
        // at scale 1.
        t.scale = glm::vec3(sheet.x * 0.25f * em.scale, sheet.y * em.scale, em.scale);
        if (em.list < look->torch_frames.size()) show_level(mat, look->torch_frames[em.list], frame);
    }
}

// [SECTION] Pyres

void pyre(Commands commands, Res<Clock> time, assets::Loader loader, Query<const Transform, const ChildOf, const Pyre> pyres,
          ResMut<Pyres> kit, Hero hero, Local<Emitter> state) {
    Pyres& k = *kit;
    if (!k.made) {
        k.made = true;
        k.width = texture_size(loader, "Effect/fantaF.OZJ").value_or(glm::vec2(64)).x;
        k.levels = levels(loader, "Effect/fantaF.OZJ", 0, 10);
        if (k.quad.is_default()) k.quad = loader.meshes.add(engine::render::rectangle(1, 1));
        state->rng = PYRE_SEED;
    }
    if (k.levels.empty()) return;
    const auto me = hero_at(hero);
    const int ticks = state->tick.take(time->delta_secs());
    for (int n = 0; n < ticks; ++n)
        for (auto [t, parent, p] : pyres) {
            if (!near(t.translation, me)) continue;
            std::uint32_t& x = state->rng;
            // The rate is a chance per tick: 0.2 yields about five blazes a second, and 1 or more
            // yields one every tick.
            if (draw(x) >= p.rate) continue;
            Blaze b;
            // Sideways drift runs from -2 to 1.6 in steps of 0.4, and the rise below from 1 to 2.8
            // in steps of 0.2.
            b.drift = {(std::floor(10 * draw(x)) - 5) * 0.4f, 0};
            b.rise = (std::floor(10 * draw(x)) + 5) * 0.2f;
            b.scale = p.scale;
            const Entity h = state->holder.under(commands, parent.parent);
            spawn_sprite(commands, h, k.quad, k.levels.back(), Transform::from_translation(t.translation), b);
        }
}

void flare(Res<Clock> time, Camera cams, Globals globals, MapRes map, Res<Pyres> kit,
           Query<Entity, Mut<Blaze>, Mut<Transform>, Mut<MeshMaterial3d>> sprites, Commands commands) {
    const auto turn = billboard(cams, map, globals);
    if (!turn) return;
    const float m = time->delta_secs() * 25;
    const float d = std::pow(0.95f, m);
    for (auto [e, blaze, tf, mat] : sprites) {
        Blaze& b = *blaze;
        b.life -= m;
        // A blaze that has shrunk to nothing stays at size 0 until its life runs out; only life
        // removes it.
        b.scale = std::max(b.scale - 0.02f * m, 0.0f);
        if (b.life <= 0) {
            commands.entity(e).despawn();
            continue;
        }
        Transform& t = *tf;
        t.translation += glm::vec3(m * b.drift, m * (b.rise + 1));
        b.drift *= d;
        t.rotation = *turn;
        t.scale = glm::vec3(kit->width * b.scale);
        // Brightness follows the remaining life: 12 of 25 gives 4.8 and so level 4. A blaze is
        // spawned on the brightest level and steps down from there.
        show_level(mat, kit->levels, std::size_t(std::max(std::floor(b.life / 25 * 10), 0.0f)));
    }
}

}  // namespace fire
