// The quieter sprites: smoke from chimneys and vents, sparks, bubbles, the glints that make
// map objects shine, pulse, flicker or blink, and the flame spots that ask for map flames.
#include <cmath>

#include <fmt/format.h>

#include "engine/log/log.hpp"
#include "fire/systems.hpp"
#include "vorn/files.hpp"

namespace fire {

namespace {

constexpr const char* SMOKE = "Effect/smoke01.OZJ";
constexpr const char* BUBBLE = "Object8/drop01.OZJ";

// Fills the caller's handle on first use and reuses it afterwards, so the quad in Look can be
// shared with whichever fire system made it first.
assets::MeshHandle quad_of(assets::Loader& loader, assets::MeshHandle& quad) {
    if (quad.is_default()) quad = loader.meshes.add(engine::render::rectangle(1, 1));
    return quad;
}

// Eleven multiplied materials of the inverted smoke, alpha 0 to 1 in tenths.
Level dark_smoke(assets::Loader& loader) {
    // A material is pushed with or without the picture, so the list has all eleven entries and the
    // index equals the alpha in tenths.
    const auto tex = loader.inverted(vorn::data_dir() / SMOKE);
    Level out;
    for (int i = 0; i <= 10; ++i) {
        engine::render::StandardMaterial m;
        m.base_color = engine::render::Color::linear(1, 1, 1, float(i) / 10);
        if (tex) m.base_color_texture = tex->image;
        m.alpha_mode = engine::render::AlphaMode::Multiply;
        m.unlit = true;
        m.cull_mode = std::nullopt;
        out.push_back(loader.materials.add(std::move(m)));
    }
    return out;
}

// The first two columns hold the scale and the third the offset, so a corner at (0, 0) lands on
// (tx, ty).
glm::mat3 cell_of(float sx, float sy, float tx, float ty) {
    glm::mat3 m(1.0f);
    m[0][0] = sx;
    m[1][1] = sy;
    m[2][0] = tx;
    m[2][1] = ty;
    return m;
}

}  // namespace

// [SECTION] Smoke

void puff(Commands commands, Res<Clock> time, assets::Loader loader, Query<const Transform, const ChildOf, const Puffer> puffers,
          ResMut<Look> look, Hero hero, Local<Emitter> state) {
    Look& l = *look;
    if (!l.smoke_made) {
        l.smoke_made = true;
        // Twenty-one levels, because light smoke starts at twice the picture's brightness; drift()
        // indexes up to 20.
        l.smoke_glow = levels(loader, SMOKE, 0, 20);
        l.smoke_dark = dark_smoke(loader);
        quad_of(loader, l.quad);
        state->rng = PUFF_SEED;
    }
    const auto me = hero_at(hero);
    const int ticks = state->tick.take(time->delta_secs());
    for (int n = 0; n < ticks; ++n)
        for (auto [t, parent, p] : puffers) {
            if (!near(t.translation, me)) continue;
            std::uint32_t& x = state->rng;
            if (draw(x) < 0.5f) continue;
            // Separate declarators are evaluated left to right, which fixes the order of the
            // draws; as arguments of a single call they could be drawn in any order.
            const float r1 = draw(x), r2 = draw(x), r3 = draw(x);
            // Maps each draw to -1 up to just below 1, so the puff starts inside a box reaching
            // `spread` to either side of the marker.
            const glm::vec3 offset((2 * r1 - 1) * p.spread.x, (2 * r2 - 1) * p.spread.y, (2 * r3 - 1) * p.spread.z);
            const float r4 = draw(x);
            Puff s;
            std::optional<assets::MaterialHandle> mat;
            if (p.dark) {
                const float r5 = draw(x), r6 = draw(x);
                // Dark smoke lives 50 ticks, or two seconds, at a scale of 0.64 to 1.27 and with a
                // starting rise between 6 and 9.1.
                s = {50, 0.63f * r4 + 0.64f, 3.1f * r5 + 6.0f, 360 * r6, true};
                if (!l.smoke_dark.empty()) mat = l.smoke_dark.back();
            } else {
                // Light smoke lives 16 ticks and starts with no rise. Its angle comes from the
                // clock in milliseconds, so 1234 ms gives 154 degrees and all light puffs of one
                // frame share an angle.
                s = {16, 0.32f * r4 + 0.48f, 0, float(std::fmod(time->elapsed_secs_f64() * 1000, 360.0)), false};
                if (!l.smoke_glow.empty()) mat = l.smoke_glow.back();
            }
            if (!mat) continue;
            const Entity h = state->holder.under(commands, parent.parent);
            spawn_sprite(commands, h, l.quad, *mat, Transform::from_translation(t.translation + offset), s);
        }
}

void drift(Res<Clock> time, Camera cams, Globals globals, MapRes map, Res<Look> look,
           Query<Entity, Mut<Puff>, Mut<Transform>, Mut<MeshMaterial3d>> sprites, Commands commands) {
    const auto turn = billboard(cams, map, globals);
    if (!turn) return;
    const float m = time->delta_secs() * 25;
    for (auto [e, puff, tf, mat] : sprites) {
        Puff& p = *puff;
        p.life -= m;
        if (p.life <= 0) {
            commands.entity(e).despawn();
            continue;
        }
        Transform& t = *tf;
        if (!p.dark) {
            // Light smoke speeds up and grows as it ages, while dark smoke below slows down and
            // shrinks.
            p.rise += 0.2f * m;
            p.scale += 0.05f * m;
            t.translation.z += m * p.rise;
            // Sixteen ticks of life map onto levels 20 to 0: 15 left gives 18.75 and so level 18,
            // and 8 left gives level 10.
            show_level(mat, look->smoke_glow, std::size_t(std::floor(p.life * 0.125f * 10)));
        } else {
            // Over 50 ticks this takes away 5 of a starting rise of at least 6, so dark smoke
            // keeps climbing to its end.
            p.rise -= 0.1f * m;
            p.scale -= 0.01f * m;
            // Sideways motion is a fifth of the climb, toward -X, so the column leans at a
            // constant slope.
            t.translation.x += -0.2f * m * p.rise;
            t.translation.z += m * p.rise;
            show_level(mat, look->smoke_dark, std::size_t(std::floor(p.life / 50 * 10)));
        }
        t.scale = glm::vec3(64 * std::max(p.scale, 0.0f));
        // The spin is the right-hand factor, so it turns the sprite in its own plane before the
        // billboard rotation faces it to the camera.
        t.rotation = *turn * glm::angleAxis(glm::radians(p.angle), glm::vec3(0, 0, 1));
    }
}

// [SECTION] Sparks

void sparkle(Commands commands, Res<Clock> time, assets::Loader loader,
             Query<const Transform, const ChildOf, With<Sparkler>> sparklers, ResMut<Sparks> kit, Hero hero,
             Local<Emitter> state) {
    Sparks& k = *kit;
    if (!k.made) {
        k.made = true;
        k.width = texture_size(loader, "Effect/flare01.OZJ").value_or(glm::vec2(64)).x;
        k.levels = levels(loader, "Effect/flare01.OZJ", 0, 10);
        quad_of(loader, k.quad);
        state->rng = SPARKLE_SEED;
    }
    if (k.levels.empty()) return;
    const auto me = hero_at(hero);
    const int ticks = state->tick.take(time->delta_secs());
    for (int n = 0; n < ticks; ++n)
        for (auto [t, parent] : sparklers) {
            // Distance is the only condition: a near marker gives off one spark on every tick, 25
            // a second.
            if (!near(t.translation, me)) continue;
            std::uint32_t& x = state->rng;
            const float r1 = draw(x), r2 = draw(x);
            const Entity h = state->holder.under(commands, parent.parent);
            spawn_sprite(commands, h, k.quad, k.levels.back(), Transform::from_translation(t.translation),
                         Spark{std::floor(10 * r1) + 10, 0.5f * r2 + 0.5f});
        }
}

void sparks(Res<Clock> time, Camera cams, Globals globals, MapRes map, Res<Sparks> kit,
            Query<Entity, Mut<Spark>, Mut<Transform>, Mut<MeshMaterial3d>> sprites, Commands commands,
            Local<std::uint32_t> rng) {
    // This system has a random state of its own, apart from the emitter's. Zero marks it as
    // unseeded and cannot come back later, since a non-zero state never steps to 0.
    if (*rng == 0) *rng = SPARKS_SEED;
    const auto turn = billboard(cams, map, globals);
    if (!turn) return;
    const float m = time->delta_secs() * 25;
    for (auto [e, spark, tf, mat] : sprites) {
        Spark& s = *spark;
        s.life -= m;
        s.scale -= 0.05f * m;
        if (s.scale <= 0 || s.life <= 0) {
            commands.entity(e).despawn();
            continue;
        }
        Transform& t = *tf;
        const float r1 = draw(*rng), r2 = draw(*rng);
        // Sideways jitter is at most 0.2 units per tick on each axis, against a steady climb of
        // 2.5.
        t.translation += glm::vec3((r1 - 0.5f) * 0.4f * m, (r2 - 0.5f) * 0.4f * m, 2.5f * m);
        t.rotation = *turn;
        t.scale = glm::vec3(kit->width * s.scale);
        // A spark dims as it shrinks: scale 0.75 shows level 7. The cap at 1 keeps the index
        // within the eleven levels.
        show_level(mat, kit->levels, std::size_t(std::floor(std::min(s.scale, 1.0f) * 10)));
    }
}

// [SECTION] Bubbles

void bubble(Commands commands, Res<Clock> time, assets::Loader loader,
            Query<const Transform, const ChildOf, With<Bubbler>> bubblers, ResMut<Bubbles> kit, Hero hero,
            Local<BubbleEmitter> state) {
    // Returns before the setup, so the picture is not loaded until a map has at least one bubble
    // marker.
    if (bubblers.empty()) return;
    Bubbles& k = *kit;
    Emitter& em = state->e;
    if (!k.made) {
        k.made = true;
        k.width = texture_size(loader, BUBBLE).value_or(glm::vec2(64)).x;
        for (int j = 0; j < 9; ++j) {
            const auto m = additive(loader, BUBBLE, glm::vec3(1));
            if (!m) continue;
            // The cells lie three by three at quarter steps, each 0.24 wide, slightly less than
            // the step. Cell 5 is column 2 of row 1 and starts at (0.5, 0.25).
            loader.materials.get_mut(*m).uv_transform = cell_of(0.24f, 0.24f, 0.25f * float(j % 3), 0.25f * float(j / 3));
            k.frames.push_back(*m);
        }
        quad_of(loader, k.quad);
        em.rng = BUBBLE_SEED;
    }
    if (k.frames.empty()) return;
    const auto me = hero_at(hero);
    std::size_t total = 0, close = 0;
    for (auto [t, parent] : bubblers) {
        ++total;
        close += near(t.translation, me);
    }
    // The count is remembered so that the log gets a line only when it changes, not on every
    // frame.
    if (close != state->near) {
        state->near = close;
        engine::log::info("fire: {} of {} bubble springs near us", close, total);
    }
    const bool second_half = std::fmod(time->elapsed_secs_f64(), 4.0) >= 2;
    // Ticks are taken before the test for the quiet half of the four-second cycle, so they are
    // spent and dropped. Left to pile up, two quiet seconds would release 50 bubbles per spring at
    // once.
    const int ticks = em.tick.take(time->delta_secs());
    if (!second_half) return;
    for (int n = 0; n < ticks; ++n)
        for (auto [t, parent] : bubblers) {
            if (!near(t.translation, me)) continue;
            const float r1 = draw(em.rng), r2 = draw(em.rng);
            const Bubble b{std::floor(10 * r1) + 30, 0.15f * r2 + 0.12f, 0};
            Transform at = Transform::from_translation(t.translation);
            // Size is set here once, because rise() changes position, picture and rotation but
            // never the scale.
            at.scale = glm::vec3(k.width * b.scale);
            const Entity h = em.holder.under(commands, parent.parent);
            spawn_sprite(commands, h, k.quad, k.frames.front(), at, b);
        }
}

void rise(Res<Clock> time, Camera cams, Globals globals, MapRes map, Res<Bubbles> kit,
          Query<Entity, Mut<Bubble>, Mut<Transform>, Mut<MeshMaterial3d>> sprites, Commands commands,
          Local<std::uint32_t> rng) {
    if (*rng == 0) *rng = RISE_SEED;
    const auto turn = billboard(cams, map, globals);
    if (!turn) return;
    const float m = time->delta_secs() * 25;
    for (auto [e, bubble, tf, mat] : sprites) {
        Bubble& b = *bubble;
        b.life -= m;
        if (b.life <= 0) {
            commands.entity(e).despawn();
            continue;
        }
        // Speed grows with size: at scale 0.2 one tick gives k = 0.5, so the bubble climbs 5 to 15
        // units and sways up to 5 either way.
        const float k = 2.5f * m * b.scale;
        const float r1 = draw(*rng), r2 = draw(*rng), r3 = draw(*rng);
        Transform& t = *tf;
        t.translation += glm::vec3((20 * r1 - 10) * k, (20 * r2 - 10) * k, (20 * r3 + 10) * k);
        b.frame += m;
        // The picture advances one cell per tick and starts over after nine.
        show_level(mat, kit->frames, std::size_t(std::floor(b.frame)) % 9);
        t.rotation = *turn;
    }
}

// [SECTION] Glints

float glint_intensity(const worlds::GlintRow& row, const Glint& g, float t) {
    // Turns a row into a brightness at time `t` in milliseconds. Kind 0 is constant, kind 1 a sine
    // wave, kind 2 a random value between the first two parameters, and any other kind blinks.
    const float a = row.p[0], b = row.p[1], c = row.p[2];
    float k = 0;
    if (row.kind == 0) {
        k = a;
    } else if (row.kind == 1) {
        k = c + b * std::sin(a * (t + g.phase * row.p[3]));
    } else {
        // The random value holds for 40 ms, then changes: every time from 1000 up to 1040 falls in
        // step 25. It depends only on seed and time, so no state is kept, and differing seeds keep
        // glints from flickering together.
        std::uint32_t s = g.seed ^ (std::uint32_t(std::int64_t(std::floor(t / 40))) * 0x9E3779B9u);
        s = xorshift(s);
        const float r = float(s % 10000) / 10000.0f;
        if (row.kind == 2) k = a + (b - a) * r;
        else k = a * r < 1 ? b + a * (c - b) * r : 0;
    }
    // Has to come before the max, which would pass a NaN in its first argument straight through.
    if (std::isnan(k)) return 0;
    return std::max(k, 0.0f);
}

void glints(Res<Clock> time, MapRes map, Camera cams, Hero hero, Globals globals, assets::Loader loader,
            Query<Mut<Transform>, Mut<MeshMaterial3d>, const Glint> glints, Local<GlintCache> cache) {
    const Transform* me = hero.try_single();
    const auto turn = billboard(cams, map, globals);
    if (!me || !turn) return;
    const float secs = float(time->elapsed_secs_f64());
    const float t = float(time->elapsed_secs_f64() * 1000);
    for (auto [tf, mat, g] : glints) {
        if (!g.spec) continue;
        // A glint that still has the default material is handled even when far away, so it gets
        // its picture and size once; after that, distant ones are left as they are.
        const bool fresh = mat.read().material.is_default();
        const glm::vec2 off = glm::vec2(tf.read().translation) - glm::vec2(me->translation);
        if (!fresh && glm::dot(off, off) > REACH * REACH) continue;  // at most 2400 away
        const worlds::GlintRow& row = *g.spec;
        const float k = glint_intensity(row, g, t);
        // With the flag set the brightness also scales the colour; without it only the size below
        // follows the brightness.
        const float follow = row.flag ? k : 1.0f;
        // Colours are rounded down to steps of 1/32 and capped at 255, just under 8. This bounds
        // the number of cached materials, as a pulsing glint would otherwise need a new one almost
        // every frame.
        std::array<std::uint8_t, 3> bytes{};
        for (int i = 0; i < 3; ++i)
            bytes[std::size_t(i)] = std::uint8_t(std::min(std::trunc(row.colour[std::size_t(i)] * follow * 32), 255.0f));
        const GlintKey key{row.texture, bytes[0], bytes[1], bytes[2]};
        auto it = cache->find(key);
        if (it == cache->end()) {
            // Built from the rounded bytes, not the raw colour, so that a key stands for exactly
            // one material: byte 16 gives 0.5.
            const auto made = additive(loader, fmt::format("Effect/{}.OZJ", row.texture),
                                       glm::vec3(bytes[0], bytes[1], bytes[2]) / 32.0f);
            // A failed load is cached as a default handle, so the same key is not loaded again on
            // later frames.
            it = cache->emplace(key, made.value_or(assets::MaterialHandle{})).first;
        }
        if (mat.read().material != it->second) mat->material = it->second;
        const glm::quat rot = *turn * glm::angleAxis(glm::radians(row.c * secs), glm::vec3(0, 0, 1));
        const glm::vec3 scale(g.scale * (k * row.a + row.b));
        // Writes only on a real difference, so a still glint seen by a still camera takes no
        // mutable access.
        if (tf.read().rotation != rot || tf.read().scale != scale) {
            tf->rotation = rot;
            tf->scale = scale;
        }
    }
}

// [SECTION] Flame spots

void flame_spots(Res<Clock> time, Hero hero, Query<const Transform, const FlameSpot> spots,
                 MessageWriter<effects::MapFlame> out, Local<Emitter> state) {
    const Transform* me = hero.try_single();
    // near() would accept every spot without a hero, so this return is what keeps the spots silent
    // then.
    if (!me) return;
    if (state->rng == 0) state->rng = SPOTS_SEED;
    const int ticks = state->tick.take(time->delta_secs());
    for (int n = 0; n < ticks; ++n)
        for (auto [t, spot] : spots) {
            if (!near(t.translation, me->translation)) continue;
            // At 25 ticks a second, a chance of 1 in 64 gives each near spot a flame about every
            // two and a half seconds.
            if (draw(state->rng) < 1.0f / 64) out.write({t.translation, spot.heading});
        }
}

}  // namespace fire
