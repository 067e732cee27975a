// Shine of item models: building a shine from an item's glow row, its passes in drawing
// order, the draw class of each mesh, blended-mesh brightness, and each pass's colour,
// texture coordinates, sampler and texture. Everything here is a pure function of its inputs.
//
// Index: [SECTION] Helpers, Texture scripts, Shine, Draws, Colour, Coordinates, Textures
#include "assets/shine.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>

#include "assets/mesh.hpp"
#include "assets/texture.hpp"
#include "engine/base/num.hpp"
#include "vorn/bmd.hpp"
#include "vorn/files.hpp"

namespace assets {

// [SECTION] Helpers ------------------------------------------------------------------------

namespace {

constexpr Rgb LEVEL_COLOUR_WITHOUT_GLOW{1.0f, 0.5f, 0.0f};
constexpr Rgb WHITE{1.0f, 1.0f, 1.0f};
// Static storage lets script_or_empty() hand out a reference to it. Its lists are empty and its
// tint is None, so callers need no null check.
constexpr ShineScript EMPTY_SCRIPT{};

// Folds ASCII letters only and leaves other bytes alone, so the result does not depend on the
// locale.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool starts_with_ci(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (lower(s[i]) != lower(prefix[i])) return false;
    return true;
}

bool ends_with_ci(std::string_view s, std::string_view suffix) {
    // The length test must come first: the subtraction is unsigned and would wrap for a name
    // shorter than the suffix.
    return s.size() >= suffix.size() && starts_with_ci(s.substr(s.size() - suffix.size()), suffix);
}

// -2 stands for every mesh.
bool matches(std::int8_t wanted, std::size_t mesh) {
    // Negative numbers other than -2 match no mesh. The sign is tested before the cast, which
    // would turn -1 into a huge index.
    return wanted == -2 || (wanted >= 0 && static_cast<std::size_t>(wanted) == mesh);
}

bool contains(std::span<const std::uint8_t> list, std::size_t mesh) {
    return std::any_of(list.begin(), list.end(), [&](std::uint8_t m) { return m == mesh; });
}

Rgb mul(Rgb a, Rgb b) { return {a[0] * b[0], a[1] * b[1], a[2] * b[2]}; }
Rgb mul(Rgb a, float k) { return {a[0] * k, a[1] * k, a[2] * k}; }

// As scripted passes, these kinds sit on the mesh's own coordinates. So Pass::uv applies their
// motion, and Pass::draws lets them through on no_shine and bare meshes.
bool own_coords_kind(Over::Kind k) {
    return k == Over::Kind::Added || k == Over::Kind::Opaque || k == Over::Kind::Color;
}

}  // namespace

// Levels 3-4 pulse reddish and 5-6 bluish, with v between 0.45 and 0.75 about every 1.6 s; 7-8 and
// 9-15 are steady greys. At s = 3, t = 0 the result is {0.6, 0.36, 0.36}.
Rgb level_tint(std::uint8_t s, float t) {
    if (s < 3 || s > 15) return WHITE;
    const float v = 0.6f + 0.15f * std::sin(0.004f * t);
    if (s <= 4) return {v, 0.6f * v, 0.6f * v};
    if (s <= 6) return {0.5f * v, 0.7f * v, v};
    if (s <= 8) return {0.8f, 0.8f, 0.8f};
    return {0.9f, 0.9f, 0.9f};
}

// [SECTION] Texture scripts ----------------------------------------------------------------

TextureScript TextureScript::of(std::string_view name) {
    // The folder is cut off before the dot is looked for, so a dot in a folder name is not taken
    // for the start of the extension.
    const auto slash = name.find_last_of("/\\");
    const auto file = slash == std::string_view::npos ? name : name.substr(slash + 1);
    const auto dot = file.rfind('.');
    const auto stem = dot == std::string_view::npos ? file : file.substr(0, dot);

    TextureScript ts;
    ts.skin = starts_with_ci(file, "ski") || starts_with_ci(file, "hair") || starts_with_ci(file, "level");
    // The prefix alone hides the mesh, and marks after an underscore are then not read.
    if (starts_with_ci(stem, "hid")) {
        ts.hidden = true;
        return ts;
    }
    const auto us = stem.find('_');
    if (us == std::string_view::npos) return ts;
    // Marks run from the first underscore to the end of the stem, so a second underscore among
    // them makes the list invalid.
    const auto marks = stem.substr(us + 1);
    if (marks.empty() || marks.size() > 4) return ts;
    // Marks are gathered in a copy, so one foreign letter drops them all: "blade_rn.jpg" gives
    // glow and no_shine, while "blade_red.jpg" meets 'e' and returns ts with only its skin flag.
    TextureScript flags = ts;
    for (char c : marks) {
        switch (lower(c)) {
        case 'r': flags.glow = true; break;
        case 'h': flags.hidden = true; break;
        case 'n': flags.no_shine = true; break;
        // Sets no flag, but must be accepted so that a list such as "_sr" still counts as marks.
        case 's': break;
        default: return ts;  // not a mark list: the name just has an underscore
        }
    }
    return flags;
}

// [SECTION] Shine --------------------------------------------------------------------------

Shine Shine::make(std::uint8_t group, std::uint16_t index, std::uint8_t item_level, bool excellent,
                  bool ancient) {
    const item_glow::Glow g = item_glow::glow(group, index);
    Shine shine;
    shine.glow = g;
    shine.kind = ItemKind{group, index};

    // This kind at this level has a look of its own, whatever its row says.
    if (group == 14 && index == 11 && item_level == 13) {
        // Leaving here with level 0 keeps out the level passes, and the excellent and ancient
        // arguments are not stored.
        shine.script = &special_script();
        shine.level = 0;
        return shine;
    }

    // The row turns the item level into a shine level. The steps below may replace it, and both
    // the script lookup and passes() work from the final s, not from item_level.
    std::uint8_t s = g.shine_level.of(item_level);
    // Any non-zero level becomes 7, the band in which passes() adds a single LevelChrome.
    if (g.alt_key == "potion" && s != 0) s = 7;
    // Item levels 1, 2 and 3 become shine levels 8, 9 and 10, in place of the row's value.
    if (group == 13 && index == 20 && item_level >= 1 && item_level <= 3)
        s = static_cast<std::uint8_t>(item_level + 7);
    if (group == 14 && index == 11) {
        static constexpr std::uint8_t BY_LEVEL[16] = {0, 0, 0, 9, 4, 0, 8, 7, 1, 3, 5, 7, 9, 13, 0, 0};
        // The levels do not rise in order: item level 3 gives 9, level 8 gives 1. The clamp keeps
        // the index inside the table, so levels above 15 read the last entry, 0. Level 13 has
        // already returned above.
        s = BY_LEVEL[std::min<std::uint8_t>(item_level, 15)];
    }

    std::optional<std::string_view> key = g.key;
    // Only these two alternative keys can select a script, and only when the row has no main key.
    if (!key && (g.alt_key == "fruits" || g.alt_key == "devilsEye")) key = g.alt_key;
    // Must follow the level overrides, since the script depends on s. A null result simply leaves
    // the shine without a script.
    if (key) shine.script = find_script(*key, s, ItemKind{group, index});

    shine.level = s;
    // Excellent also needs the row's consent; ancient is taken as given, and passes() drops it
    // when excellent is set.
    shine.excellent = excellent && g.excellent;
    shine.ancient = ancient;
    return shine;
}

const ShineScript& Shine::script_or_empty() const { return script ? *script : EMPTY_SCRIPT; }

std::vector<Pass> Shine::passes() const {
    std::vector<Pass> out;
    // A solid rule discards layers, level passes and script passes alike. Under Off the one Solid
    // pass is still listed, but Pass::draws refuses it on each mesh.
    if (solid.kind != SolidRule::Kind::None) {
        out.push_back(Pass::Solid());
        return out;
    }
    // At most three level passes and one excellent or ancient pass join the layers and script
    // passes, so the list does not reallocate while it is filled.
    out.reserve(layers.size() + 5 + script_or_empty().passes.size());
    for (const auto& l : layers) out.push_back(Pass::Layered(l));
    if (glow) {
        // Levels below 7 or above 15 add no level pass. Higher bands put a stronger chrome pass
        // first and keep shiny and level chrome on top of it.
        if (level >= 7 && level <= 8) {
            out.push_back(Pass::LevelChrome());
        } else if (level >= 9 && level <= 10) {
            out.push_back(Pass::LevelChrome());
            out.push_back(Pass::LevelShiny());
        } else if (level >= 11 && level <= 12) {
            out.push_back(Pass::HighChrome());
            out.push_back(Pass::LevelShiny());
            out.push_back(Pass::LevelChrome());
        } else if (level >= 13 && level <= 15) {
            out.push_back(Pass::TopChrome());
            out.push_back(Pass::LevelShiny());
            out.push_back(Pass::LevelChrome());
        }
        // Depends on the glow row but not on the level, so a level 0 item can have this pass too.
        if (excellent)
            out.push_back(Pass::Excellent());
        else if (ancient)
            out.push_back(Pass::Ancient());
    }
    for (const auto& p : script_or_empty().passes) out.push_back(p);
    return out;
}

DrawClass Shine::base(std::size_t mesh, std::string_view texture) const {
    // The tests below run in order of precedence and the first that applies decides: hiding, then
    // the script's mapping and alphas, then the shine's glow mesh, then the item kind's blended
    // mesh.
    const auto ts = TextureScript::of(texture);
    if (ts.hidden) return DrawClass::Hidden;
    // A gated mesh stays hidden until mesh_colours holds an entry for it. That lookup needs the
    // exact mesh number; -2 works only in the gate.
    if (colour_gate && matches(*colour_gate, mesh) &&
        std::none_of(mesh_colours.begin(), mesh_colours.end(),
                     [&](const MeshColour& c) { return c.mesh == mesh; }))
        return DrawClass::Hidden;
    const auto& sc = script_or_empty();
    if (contains(sc.hidden, mesh)) return DrawClass::Hidden;
    if (contains(sc.mapped, mesh)) return DrawClass::Mapped;
    for (const auto& a : sc.alphas) {
        // Only the first matching entry counts. With {2, 1.0} before {-2, 0.5}, mesh 2 stops at
        // its own entry and goes on to the glow tests, while the other meshes become Plain.
        if (!matches(a.mesh, mesh)) continue;
        if (a.alpha < 1.0f) return DrawClass::Plain;
        break;
    }
    // A set glow_mesh ends the search here, so the blended mesh of the item kind is not consulted.
    if (glow_mesh) return (matches(*glow_mesh, mesh) || ts.glow) ? DrawClass::Glow : DrawClass::Plain;
    if (kind && !ts.glow) {
        const auto b = blend_mesh(kind->group, kind->index);
        const bool blended = b.kind == BlendMesh::Kind::All || (b.kind == BlendMesh::Kind::One && b.mesh == mesh);
        return blended ? DrawClass::Glow : DrawClass::Plain;
    }
    return ts.glow ? DrawClass::Glow : DrawClass::Plain;
}

namespace {

// The whole number of 40 ms steps in t, wrapped to 32 bits as the flicker hashes want it.
std::uint32_t steps_40ms(float t) {
    return static_cast<std::uint32_t>(num::saturate<std::int64_t>(t / 40.0f));
}

}  // namespace

float Shine::blend_light(float t) const {
    // Sources in order of precedence: flicker, breath, fixed brightness, then the rule for the
    // item kind. Setting an earlier one silences the later ones.
    if (flicker) {
        // The product wraps in 32 bits, and three of its bits pick one of eight levels from 0.2 to
        // 0.9. Step 1 gives 489905 >> 16 = 7, so 0.9; step 2 gives 14 & 7 = 6, so 0.8.
        const std::uint32_t h = steps_40ms(t) * 489905u;
        return static_cast<float>(((h >> 16) & 7u) + 2u) * 0.1f;
    }
    // The clamp matters when depth is larger than base, where the sine would take the brightness
    // below zero.
    if (breath) return std::max(breath->base + breath->depth * std::sin(t * pulse_speed.value_or(0.001f)), 0.0f);
    if (brightness) return *brightness;
    if (!kind) return 1.0f;

    const auto [g, i] = std::pair{kind->group, kind->index};
    auto is = [&](std::uint8_t gg, std::initializer_list<std::uint16_t> l) {
        return g == gg && std::find(l.begin(), l.end(), i) != l.end();
    };
    const float s4 = std::sin(0.004f * t);
    if (is(0, {10, 14}) || is(2, {6}) || is(3, {0}) || is(4, {6, 13, 14}) || is(5, {6, 11}) ||
        is(6, {11, 12, 13}))
        return 0.7f + 0.3f * s4;
    if (is(2, {4})) return 0.8f + 0.2f * s4;
    // Swings between 0.7 and 1.1, so the result of this function is not limited to 1.
    if (is(4, {16}) || is(5, {8})) return 0.9f + 0.2f * s4;
    // Jumps between tenths from 0.0 to 0.9 and holds each value for one 40 ms step.
    if (is(5, {7})) return static_cast<float>((steps_40ms(t) * 0x9E3779B1u) % 10u) * 0.1f;
    if (is(7, {24}) || is(9, {24})) return 0.6f + 0.4f * std::sin(0.001f * t);
    // Stays at full brightness while the sine is above -0.1, then dips to 0.1 once per wave of
    // about 6.3 s.
    if (is(12, {4})) return std::min(std::sin(0.001f * t) + 1.1f, 1.0f);
    if (is(12, {5})) return 0.25f * (std::sin(0.001f * t) + 1.0f);
    if (is(13, {0}) && wing) return 0.1f;
    return 1.0f;
}

// [SECTION] Draws --------------------------------------------------------------------------

std::optional<Over> Pass::over() const {
    // Other kinds carry a default layer that means nothing, so it is not reported.
    if (kind == Kind::Scripted || kind == Kind::Layer) return layer.over;
    return std::nullopt;
}

bool Pass::draws(const Shine& shine, std::size_t mesh, std::string_view texture, bool alone) const {
    const auto ts = TextureScript::of(texture);
    if (kind == Kind::Layer) {
        const bool flat = (shine.glow_mesh && matches(*shine.glow_mesh, mesh)) || ends_with_ci(texture, ".tga");
        if (layer.mesh && *layer.mesh != mesh) return false;
        if (layer.over.env_mapped() && ts.no_shine) return false;
        // Only Flat layers are kept off blended meshes and ".tga" textures; other kinds that got
        // this far are drawn.
        return !(layer.over.kind == Over::Kind::Flat && flat);
    }
    if (kind == Kind::Solid && shine.solid.kind == SolidRule::Kind::Mesh) return mesh == shine.solid.mesh;

    // Excellent passes do not look at this flag, so neither no_shine nor the row's bare meshes
    // stop them.
    bool allowed = !ts.no_shine && !(shine.glow && contains(shine.glow->bare_meshes, mesh));
    if (kind == Kind::Scripted) {
        // Lifts only the no_shine and bare-mesh bars; the layer's own mesh and the hidden mark
        // still apply.
        if (own_coords_kind(layer.over.kind)) allowed = true;
        if (layer.mesh && *layer.mesh != mesh) return false;
        if (ts.hidden) return false;
        return allowed;
    }
    if (!shine.glow) return false;
    const auto& g = *shine.glow;
    switch (kind) {
    case Kind::HighChrome:
    case Kind::TopChrome:
    case Kind::Ancient:
        return allowed && g.chrome_meshes.has(mesh);
    case Kind::LevelChrome:
    case Kind::LevelShiny:
        return allowed && g.level_meshes.has(mesh);
    case Kind::Excellent: {
        auto one = g.excellent_mesh;
        // The alone value replaces the normal one only when the row has it. A named mesh gets the
        // pass whatever its texture marks say; without one, all meshes but the hidden ones get it.
        if (alone && g.alone_excellent_mesh) one = g.alone_excellent_mesh;
        if (one) return mesh == *one;
        return !ts.hidden;
    }
    default:
        return false;  // a Solid pass under Off
    }
}

// [SECTION] Colour -------------------------------------------------------------------------

Rgb Pass::color(const Shine& shine, Rgb b, float t) const {
    const auto& glow = shine.glow;
    switch (kind) {
    case Kind::LevelChrome:
    case Kind::LevelShiny:
        return glow ? glow->level_colour : LEVEL_COLOUR_WITHOUT_GLOW;
    case Kind::HighChrome:
    case Kind::TopChrome:
        // White chrome ignores the base colour. Otherwise row colour {1, 0.5, 0} over base {0.8,
        // 0.8, 0.8} gives {0.72, 0.36, 0}.
        if (glow && glow->white_chrome) return WHITE;
        return mul(glow ? mul(glow->chrome_colour, b) : b, 0.9f);
    case Kind::Excellent: {
        // s runs from 0 to 1 and back in about 3.1 s, moving the colour from pure blue {0, 0, 1}
        // to orange-red {1, 0.3, 0}.
        const float s = 0.5f + 0.5f * std::sin(0.002f * t);
        return {s, 0.3f * s, 1.0f - s};
    }
    case Kind::Ancient: {
        const Rgb c = glow ? glow->ancient_colour : Rgb{0.1f, 0.6f, 1.0f};
        // The wave reaches -0.1 at its lowest, so the clamp holds the pass at black there instead
        // of giving a negative colour.
        return mul(c, std::max(0.4f + 0.5f * std::sin(0.001f * t), 0.0f));
    }
    case Kind::Solid:
        return shine.solid.kind == SolidRule::Kind::Mesh ? shine.solid.colour : WHITE;
    case Kind::Layer: {
        const Rgb c = layer.colour;
        switch (layer.over.kind) {
        case Over::Kind::Added:
        case Over::Kind::LitChrome:
        case Over::Kind::Opaque:
        case Over::Kind::Color:
            return mul(c, b);
        case Over::Kind::Breathe:
            return mul(mul(c, b), 0.5f + 0.3f * std::sin(0.002f * t));
        case Over::Kind::Shell:
            return mul(mul(c, b), 0.45f + 0.15f * std::sin(-0.001f * std::fmod(t, 10000.0f)));
        case Over::Kind::Pulse:
            // Swings between 0.3 and 1.0 and, unlike Breathe and Shell, leaves out the base
            // colour.
            return mul(c, 0.3f + 0.35f * (std::sin(0.001f * std::fmod(t, 10000.0f)) + 1.0f));
        default:
            // The remaining kinds ignore the base colour too; the shine's own brightness and tint
            // scale them instead.
            return mul(mul(c, shine.layer_brightness.value_or(1.0f)), shine.layer_tint.value_or(WHITE));
        }
    }
    case Kind::Scripted: {
        Rgb toned = WHITE;
        if (tone != Tone::White) {
            // The level tint needs a glow row and is skipped for a script with a Fixed tint, which
            // leaves the base colour as it came in.
            const bool tinted = glow && shine.script_or_empty().tint.kind != ScriptTint::Kind::Fixed;
            toned = tinted ? mul(b, level_tint(shine.level, t)) : b;
            if (tone == Tone::Normalised) {
                // Scales the brightest channel to 1 and keeps the hue: {0.2, 0.4, 0.1} becomes
                // {0.5, 1, 0.25}. Black has no hue and would divide by zero, so it becomes white.
                const float top = std::max({toned[0], toned[1], toned[2]});
                // A true division: times the reciprocal can land one bit off.
                toned = top > 0.0f ? Rgb{toned[0] / top, toned[1] / top, toned[2] / top} : WHITE;
            }
        }
        float w = std::sin(t * pulse_speed);
        // Folding the sine before depth is applied makes the pulse run only to one side of
        // pulse_base, at twice the rate.
        if (pulse_abs) w = std::fabs(w);
        return mul(mul(layer.colour, toned), std::max(pulse_base + pulse_depth * w, 0.0f));
    }
    }
    return WHITE;
}

// [SECTION] Coordinates --------------------------------------------------------------------

namespace {

// Runs from 0 to just under 1 every 10 s. Users add whole multiples of it, so a repeating texture
// has moved by whole tiles when it restarts and shows no jump.
float t1(float t) { return std::fmod(t, 10000.0f) * 0.0001f; }

Uv sweep(Vec3 n, float t) { return {n[2] * 0.5f + t1(t), n[1] * 0.5f + 2.0f * t1(t)}; }
// Has no clock: the highlight moves only as the normal turns. For unit normals u stays in -0.3 to
// 0.7 and v in 0 to 1.
Uv shiny(Vec3 n) { return {n[2] * 0.5f + 0.2f, n[1] * 0.5f + 0.5f}; }

Uv drift(Vec3 n, float t) {
    // d climbs from -0.4 to 0.8 over 5 s and then starts again.
    const float d = std::fmod(t, 5000.0f) * 0.00024f - 0.4f;
    return {2.0f * d + 0.8f * (n[0] + n[2]), 3.0f * d + (n[0] + n[1])};
}

Uv swirl(Vec3 n, float t) {
    // The two waves turn the x and y parts of the normal in and out of w. At t = 0, c is 1 and s
    // is 0, so w is n[2] + n[0].
    const float c = std::cos(0.001f * t);
    const float s = std::sin(0.002f * t);
    const float w = n[2] + c * n[0] + s * n[1];
    return {3.0f * s + 0.5f * n[1] + w, 1.0f - w - 0.5f * n[2] - 3.0f * t1(t)};
}

Uv ancient(Vec3 n) {
    // Since v is 1 - u, all samples lie on one diagonal of the texture; normal {0, 0, 1} gives
    // {-0.8, 1.8}.
    const float f = -0.1f * n[1] - 0.8f * n[2];
    return {f, 1.0f - f};
}

// Keeps the sign: 2.25 gives 0.25 and -2.25 gives -0.25. Dropping whole tiles looks the same on a
// repeating texture and keeps the coordinates small as t grows.
float fr(float x) { return x - std::trunc(x); }

Uv layer_uv(Over over, Vec3 n, Uv own, float t) {
    switch (over.kind) {
    case Over::Kind::Chrome:
    case Over::Kind::Pulse:
    case Over::Kind::Gild:
    case Over::Kind::LitChrome:
        return sweep(n, t);
    case Over::Kind::Metal:
    case Over::Kind::Shiny02:
        return shiny(n);
    case Over::Kind::Chrome2:
        return drift(n, t);
    case Over::Kind::Chrome4:
        return swirl(n, t);
    case Over::Kind::Shell:
        return {own[0], own[1] + t1(t)};
    default:
        return own;
    }
}

Uv moved(const UvMotion& m, Uv uv, float t) {
    switch (m.kind) {
    case UvMotion::Kind::Still:
        return uv;
    case UvMotion::Kind::Scroll:
        return {uv[0] + fr(m.speed_u * t), uv[1] + fr(m.speed_v * t)};
    case UvMotion::Kind::Sweep: {
        // Each period starts again from the offset: period 1000, speed 0.001 and offset -0.5 move
        // u from -0.5 towards 0.5. The period must not be 0, as fmod would give NaN.
        const float q = std::fmod(t, m.period);
        return {uv[0] + m.offset_u + m.speed_u * q, uv[1] + m.offset_v + m.speed_v * q};
    }
    case UvMotion::Kind::Frames: {
        const auto k = num::saturate<std::int64_t>(t / m.period);
        // The shift holds each quarter of the texture for four periods, so the cycle takes 16. At
        // k = 9, 9 >> 2 is 2 and the step is 0.5.
        const float step = static_cast<float>((k >> 2) & 3) / 4.0f;
        if (m.axis == 0) return {uv[0] + step, uv[1]};
        return {uv[0], uv[1] + step};
    }
    case UvMotion::Kind::Jitter: {
        const std::uint32_t h = static_cast<std::uint32_t>(num::saturate<std::int64_t>(t / 40.0f)) * 0x9E3779B1u;
        const std::uint32_t a = h >> 16;
        // Adding a constant before the shift draws v separately from u out of the same hash, so
        // the two do not move in lockstep.
        const std::uint32_t b = (h + 0x538453D7u) >> 16;
        return {uv[0] + static_cast<float>(a % 10u) * 0.1f, uv[1] + static_cast<float>(b % 10u) * 0.1f};
    }
    case UvMotion::Kind::Wave:
        return {uv[0] + std::fabs(std::sin(t * m.rate)), uv[1]};
    }
    return uv;
}

}  // namespace

Uv Pass::uv(Vec3 n, Uv own, float t) const {
    switch (kind) {
    case Kind::LevelChrome:
    case Kind::Solid:
        return sweep(n, t);
    case Kind::LevelShiny:
        return shiny(n);
    case Kind::HighChrome:
        return drift(n, t);
    case Kind::TopChrome:
        return swirl(n, t);
    case Kind::Excellent:
        return own;
    case Kind::Ancient:
        return ancient(n);
    case Kind::Layer:
        return layer_uv(layer.over, n, own, t);
    case Kind::Scripted:
        // Motion works only here. Environment-mapped scripted kinds and plain layers ignore it.
        if (own_coords_kind(layer.over.kind)) return moved(motion, own, t);
        return layer_uv(layer.over, n, own, t);
    }
    return own;
}

// [SECTION] Textures -----------------------------------------------------------------------

namespace {

// The sampler of a layer kind, without and with a texture of its own.
Sampling layer_sampler(const Layer& l) {
    switch (l.over.kind) {
    case Over::Kind::Metal:
    case Over::Kind::Shiny02:
        return Sampling::LinearClamp;
    case Over::Kind::Chrome2:
    case Over::Kind::Chrome4:
        return Sampling::NearestClamp;
    case Over::Kind::Added:
    case Over::Kind::Breathe:
    case Over::Kind::Opaque:
        // Without a texture of its own the layer draws the mesh's texture, so it keeps that
        // texture's sampler as well.
        return l.texture ? Sampling::LinearRepeat : Sampling::Own;
    case Over::Kind::Shell:
        return Sampling::Own;
    default:
        return Sampling::LinearRepeat;
    }
}

// The texture of a layer kind without a texture of its own; empty: the model's own texture.
std::string_view layer_effect(Over::Kind k) {
    switch (k) {
    case Over::Kind::Chrome:
    case Over::Kind::Pulse:
    case Over::Kind::Gild:
    case Over::Kind::LitChrome:
        return "Chrome01.OZJ";
    case Over::Kind::Metal: return "Shiny01.OZJ";
    case Over::Kind::Shiny02: return "Shiny02.OZJ";
    case Over::Kind::Chrome2:
    case Over::Kind::Chrome4:
        return "Chrome02.OZJ";
    case Over::Kind::Flat:
    case Over::Kind::Color:
        return UNTEXTURED;
    default:
        return {};
    }
}

std::string join(std::string_view a, std::string_view b) {
    // An absolute second path would replace the first, so b has to be relative for the result to
    // stay under a.
    return (std::filesystem::path(a) / std::filesystem::path(b)).string();
}

}  // namespace

Sampling Pass::sampler() const {
    switch (kind) {
    case Kind::LevelChrome:
    case Kind::Solid:
        return Sampling::LinearRepeat;
    case Kind::LevelShiny:
        return Sampling::LinearClamp;
    case Kind::HighChrome:
    case Kind::TopChrome:
    case Kind::Ancient:
        return Sampling::NearestClamp;
    case Kind::Excellent:
        return Sampling::Own;
    case Kind::Layer:
        return layer_sampler(layer);
    case Kind::Scripted:
        if (layer.texture) {
            const auto tex = *layer.texture;
            // Matches case-sensitively anywhere in the path and overrides the sampler of the layer
            // kind, for scripted passes only.
            if (tex.find("Chrome06") != tex.npos || tex.find("Chrome07") != tex.npos ||
                tex.find("energy01") != tex.npos)
                return Sampling::NearestClamp;
            if (tex.find("soketmagic") != tex.npos) return Sampling::LinearClamp;
        }
        return layer_sampler(layer);
    }
    return Sampling::Own;
}

std::string Pass::texture_in(std::string_view data_dir, std::string_view folder,
                             std::string_view texture_name) const {
    std::string_view effect;
    switch (kind) {
    case Kind::LevelChrome:
    case Kind::Solid:
        effect = "Chrome01.OZJ";
        break;
    case Kind::LevelShiny: effect = "Shiny01.OZJ"; break;
    case Kind::HighChrome:
    case Kind::TopChrome:
    case Kind::Ancient:
        effect = "Chrome02.OZJ";
        break;
    case Kind::Excellent: break;
    case Kind::Layer:
    case Kind::Scripted:
        // A layer's own texture wins over the default of its kind, and its path starts at the data
        // folder, not at "Effect".
        if (layer.texture) return join(data_dir, *layer.texture);
        effect = layer_effect(layer.over.kind);
        break;
    }
    // Must come before the joins: the marker is no file name and has to reach the material maker
    // unchanged.
    if (effect == UNTEXTURED) return std::string(UNTEXTURED);
    // Excellent passes and layer kinds without a default effect end up here and reuse the mesh's
    // own texture.
    if (effect.empty()) return texture_path(folder, texture_name).string();
    return join(join(data_dir, "Effect"), effect);
}

std::string Pass::texture(std::string_view folder, std::string_view texture_name) const {
    return texture_in(vorn::data_dir().string(), folder, texture_name);
}

bool Pass::takes_cards(std::string_view texture_name, bool masked) const {
    // Masked drawing turns this off for any texture. Past this test, only the level, chrome and
    // ancient passes qualify.
    if (masked || !ends_with_ci(texture_name, ".tga")) return false;
    switch (kind) {
    case Kind::LevelChrome:
    case Kind::LevelShiny:
    case Kind::HighChrome:
    case Kind::TopChrome:
    case Kind::Ancient:
        return true;
    default:
        return false;
    }
}

std::vector<bool> Pass::cards(const vorn::BmdMesh& mesh, bool masked) const {
    if (!takes_cards(mesh.texture, masked)) return {};
    auto flags = mesh.cards();
    // An all-false list is returned as empty, so callers can take empty to mean that no triangle
    // is drawn black.
    if (std::none_of(flags.begin(), flags.end(), [](bool b) { return b; })) return {};
    return flags;
}

}  // namespace assets
