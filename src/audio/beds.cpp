// The sound bed mixer and the beds of the one bed map: surf, meadow, desert and torches fade
// with the hero's place (distance fields to shore water and camps, a coarse zone map), each
// bed cross-fading through its recordings so it never ends audibly; gulls cry over the water.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "audio/internal.hpp"
#include "engine/log/log.hpp"
#include "worlds/worlds.hpp"

namespace audio {

using namespace engine::ecs;

namespace {

// Seconds a take spends fading at a seam. step() starts the fade this long before the take's end,
// so the same value has to serve as the trigger and as the fade time for the old take to reach
// zero just as its recording runs out.
constexpr float BED_FADE = 2.5f;
constexpr float SQRT2 = 1.4142135f;
constexpr std::uint32_t NONE = 0xFFFFFFFFu;
constexpr std::uint16_t BED_MAP = worlds::MAP_DIDEREDOREV;
// gull() draws its index with % 4 and % 3, so adding or removing a cry here means changing those
// numbers too.
constexpr std::array<std::string_view, 4> GULLS{"Sound/aGull1.wav", "Sound/aGull2.wav", "Sound/aGull3.wav",
                                                "Sound/aGull4.wav"};

float toward(float v, float target, float step) {
    return v < target ? std::min(v + step, target) : std::max(v - step, target);
}
float clamp01(float v) { return std::min(std::max(v, 0.0f), 1.0f); }
double fraction(std::uint32_t r) { return double(r) / 4294967296.0; }
// Dropping the low 8 bits leaves 24, which a float holds exactly, so the result stays below 1;
// converting all 32 bits could round up to 1.
float fraction24(std::uint32_t r) { return float(r >> 8) / 16777216.0f; }

// Cuts everything up to the last slash and from the first dot after it, so "Sound/aGull1.wav" is
// logged as "aGull1". A name with no slash or dot passes through whole.
std::string_view stem(std::string_view path) {
    std::size_t slash = path.rfind('/');
    if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
    return path.substr(0, path.find('.'));
}

}  // namespace

float bed_weight(std::string_view path) {
    if (path == "Sound/aPromiseSurf.wav") return 0.7f;
    if (path == "Sound/aPromiseTorch.wav") return 0.6f;
    return 0.8f;
}

// Quarter sine curve for equal-power fades: two takes crossing at level 0.5 each play at 0.707,
// and their squares still add up to 1, so the loudness does not dip in the middle of a seam.
float perceived(float v) { return std::sin(clamp01(v) * std::numbers::pi_v<float> / 2); }

// Moves the bed on by one frame and returns true only if a new take was put at the back of plays,
// which the caller must then start. Entities of finished takes are added to gone for the caller to
// despawn.
bool Bed::step(float target, float dt, Rng& rng, std::vector<Entity>& gone) {
    // A full swing of the gain takes three seconds.
    gain = toward(gain, target, dt / 3.0f);
    if (gain <= 0) {
        for (Play& t : plays)
            if (t.entity) gone.push_back(*t.entity);
        plays.clear();
        return false;
    }
    auto vs = variants(path);
    std::size_t n = vs.size();
    bool added = false;
    if (plays.empty() && n > 0) {
        // A pick that is already set is kept: when step_beds() removes a take that failed to
        // start, the next frame tries the same variant again.
        std::size_t k = pick ? *pick : rng.next() % std::max<std::size_t>(n, 1);
        pick = k;
        // The infinite length keeps the seam test false until a real length is stored. The take
        // starts at full level because the bed's own gain already fades it in.
        plays.push_back(Play{path, vs[k], std::nullopt, 0, std::numeric_limits<float>::infinity(), 1.0f, BED_FADE, false});
        added = true;
    }
    std::optional<std::string_view> seam;
    for (Play& t : plays) {
        t.elapsed += dt;
        // A 30 second take starts to end at 27.5 seconds. The ending flag makes this fire once per
        // take.
        if (!t.ending && t.elapsed >= t.length - BED_FADE) {
            t.ending = true;
            seam = t.file;
        }
        float goal = t.ending ? 0.0f : 1.0f;
        t.level = t.fade > 0 ? toward(t.level, goal, dt / t.fade) : goal;
    }
    if (seam && n > 0) {
        std::size_t cur = pick.value_or(0);
        std::size_t k = cur;
        // Two seams in three repeat the current variant. The third draws among the others by
        // skipping the current one: with n = 3 and cur = 1, a draw of 0 stays 0 and a draw of 1
        // becomes 2.
        if (rng.next() % 3 == 0) {
            if (n >= 2) {
                k = rng.next() % (n - 1);
                if (k >= cur) ++k;
            } else {
                k = 0;
            }
        }
        pick = k;
        engine::log::info("audio: mix bed {} seam: {} into {}", path, *seam, vs[k]);
        // Added after the loop above, so this take misses that loop's step; starting at dt /
        // BED_FADE gives it the same first step that the outgoing take has just made.
        plays.push_back(
            Play{path, vs[k], std::nullopt, 0, std::numeric_limits<float>::infinity(), dt / BED_FADE, BED_FADE, false});
        added = true;
    }
    std::erase_if(plays, [&](const Play& t) {
        if (!t.ending || t.level > 0) return false;
        if (t.entity) gone.push_back(*t.entity);
        return true;
    });
    return added;
}

// Gives each of the 256 x 256 tiles its approximate distance to the nearest source and that
// source's index, in two sweeps instead of a search per tile. Straight steps cost 1 and diagonal
// ones 1.414, so a tile 3 across and 1 down gets 3.414 rather than the true 3.16. With no sources
// every tile stays at infinity and NONE.
Field distance_field_of(const std::vector<bool>& sources) {
    Field f(65536, {std::numeric_limits<float>::infinity(), NONE});
    for (std::uint32_t i = 0; i < 65536; ++i)
        if (i < sources.size() && sources[i]) f[i] = {0.0f, i};
    auto relax = [&](std::uint32_t i, std::int32_t x, std::int32_t y, float step) {
        // Without this check, x = -1 would read the last tile of the row above.
        if (x < 0 || x > 255 || y < 0 || y > 255) return;
        const auto& nb = f[std::uint32_t(y) * 256 + std::uint32_t(x)];
        if (nb.first + step < f[i].first) f[i] = {nb.first + step, nb.second};
    };
    // Carries distances down and to the right, looking only at neighbours this sweep has already
    // settled; the second sweep runs backwards for the other half.
    for (std::int32_t y = 0; y < 256; ++y)
        for (std::int32_t x = 0; x < 256; ++x) {
            std::uint32_t i = std::uint32_t(y * 256 + x);
            relax(i, x - 1, y, 1.0f);
            relax(i, x, y - 1, 1.0f);
            relax(i, x - 1, y - 1, SQRT2);
            relax(i, x + 1, y - 1, SQRT2);
        }
    for (std::int32_t y = 255; y >= 0; --y)
        for (std::int32_t x = 255; x >= 0; --x) {
            std::uint32_t i = std::uint32_t(y * 256 + x);
            relax(i, x + 1, y, 1.0f);
            relax(i, x, y + 1, 1.0f);
            relax(i, x + 1, y + 1, SQRT2);
            relax(i, x - 1, y + 1, SQRT2);
        }
    return f;
}

Fields fields(const std::vector<std::uint8_t>& layer2, const std::vector<std::uint8_t>& alpha,
              const std::vector<std::uint8_t>& attr) {
    std::vector<bool> shore(65536), camp(65536);
    for (std::uint32_t i = 0; i < 65536; ++i) {
        std::uint32_t x = i % 256;
        // Index 16639 is the last tile of row 64, so these limits match area 0 of zone(). A layer
        // shorter than the map simply yields no sources there.
        shore[i] = i < layer2.size() && i < alpha.size() && layer2[i] == 5 && alpha[i] >= 128 && x <= 118 && i <= 16639;
        camp[i] = i < attr.size() && (attr[i] & 1) != 0;
    }
    return Fields{distance_field_of(shore), distance_field_of(camp), BED_MAP};
}

// The result indexes share in targets(), so it must stay within 0 to 2. Coordinates off the map
// get an answer too, which lets the sampling near an edge go unclamped.
int zone(std::int32_t x, std::int32_t y) {
    if (y <= 64) return x <= 118 ? 0 : 1;
    if (y <= 155) return 1;
    return (x >= 117 && x <= 198) || (x >= 218 && y >= 196) ? 2 : 1;
}

namespace {
// Clamps to the map's edge, so a hero outside it still reads a valid tile of the fields.
std::uint32_t cell(std::int32_t hx, std::int32_t hy) {
    return std::uint32_t(std::clamp(hy, 0, 255) * 256 + std::clamp(hx, 0, 255));
}
}  // namespace

std::array<float, 4> targets(const Fields& f, std::int32_t hx, std::int32_t hy) {
    std::array<float, 3> share{};
    // 25 samples of 0.04 add up to 1, which blends the areas near a border. At (118, 10) three of
    // the five columns lie in area 0 and two in area 1, giving shares of 0.6 and 0.4.
    for (std::int32_t i : {-6, -3, 0, 3, 6})
        for (std::int32_t j : {-6, -3, 0, 3, 6}) share[std::size_t(zone(hx + i, hy + j))] += 0.04f;
    std::uint32_t c = cell(hx, hy);
    // Full within 4 tiles of shore water and gone from 28 on; 16 tiles gives 0.5. An infinite
    // distance clamps to 0.
    float surf = clamp01((28.0f - f.surf[c].first) / 24.0f);
    // Area 0 counts half for the meadow, and full surf halves the result again: shares of 0.6 and
    // 0.4 with no surf give 0.7, with full surf 0.35.
    float meadow = clamp01((share[1] + 0.5f * share[0]) * (1.0f - 0.5f * surf));
    float desert = clamp01(share[2]);
    float torch = clamp01((12.0f - f.camp[c].first) / 10.0f);
    return {surf, meadow, desert, torch};
}

// Adds up the power of the beds and scales them down only when it passes 1. Two full beds of
// weight 0.8 make 1.28, so both are multiplied by about 0.88; a single one makes 0.64 and is left
// alone.
float bed_norm(std::span<const Bed> beds) {
    float e = 0;
    for (const Bed& b : beds) e += std::pow(bed_weight(b.path) * perceived(b.gain), 2.0f);
    return e > 1 ? 1 / std::sqrt(e) : 1;
}

float gull_pan(glm::vec3 right, float dx, float dy) {
    // Map y runs along world -z.
    float d = std::sqrt(dx * dx + dy * dy);
    // Closer than half a tile there is no useful direction, and the division could be by zero.
    // With right = (1, 0, 0), dx = 3 and dy = 4 the pan is 0.7 * 3 / 5 = 0.42.
    return d >= 0.5f ? std::clamp(0.7f * (right.x * dx - right.z * dy) / d, -0.7f, 0.7f) : 0.0f;
}

namespace {

void gull(BedParams& p, const Fields& f, float surf, float dt, std::int32_t hx, std::int32_t hy) {
    Rng& rng = *p.rng;
    // Scaling by dt keeps the rate independent of the frame rate: at full surf a cry comes every
    // 384 / 25, or about 15 seconds on average.
    if (!(fraction(rng.next()) < double(dt * 25.0f * surf / 384.0f))) return;
    Beds& beds = *p.beds;
    std::uint32_t r = rng.next();
    std::size_t v;
    if (!beds.last_gull) {
        v = r % 4;
    } else {
        // Draws among the three other cries: after cry 1, draws of 0, 1 and 2 become 0, 2 and 3,
        // so no cry plays twice running.
        v = r % 3;
        if (v >= *beds.last_gull) ++v;
    }
    beds.last_gull = v;
    std::uint32_t source = f.surf[cell(hx, hy)].second;
    std::uint32_t a = rng.next(), b = rng.next();
    float dx = 0, dy = 0;
    if (source != NONE) {
        // The cry comes from the nearest shore tile, shifted by up to 6 tiles each way. The signed
        // 64-bit type matters, as unsigned differences would wrap.
        dx = float(std::int64_t(source % 256) - hx + std::int64_t(a % 13) - 6);
        dy = float(std::int64_t(source / 256) - hy + std::int64_t(b % 13) - 6);
    }
    glm::vec3 right{1, 0, 0};
    if (auto cam = p.camera.try_single()) {
        glm::vec3 col(cam->matrix[0]);
        if (float len = std::sqrt(col.x * col.x + col.y * col.y + col.z * col.z); len > 0) right = col / len;
    }
    float pan = gull_pan(right, dx, dy);
    float d = std::sqrt(dx * dx + dy * dy);
    std::uint32_t s = rng.next(), g = rng.next();
    float speed = 0.94f + 0.12f * fraction24(s);
    // Varies the cry by up to 2 dB either way, then fades it with distance: half at 20 tiles, and
    // never below 0.3.
    float gain = std::pow(10.0f, (4.0f * fraction24(g) - 2.0f) / 20.0f) * std::min(std::max(1.0f - d / 40.0f, 0.3f), 1.0f);
    p.mixes.write(AreaMix{std::string(GULLS[v]), pan, speed, gain});
}

void mix_log(BedParams& p, float now, std::int32_t hx, std::int32_t hy, float duck, bool enabled) {
    Beds& beds = *p.beds;
    std::vector<std::int32_t> sig;
    for (const Play& t : p.track->plays) sig.push_back(std::int32_t(20 * perceived(t.level)));
    for (const Bed& b : beds.beds) {
        sig.push_back(std::int32_t(20 * perceived(b.gain)));
        for (const Play& t : b.plays) sig.push_back(std::int32_t(20 * perceived(t.level)));
    }
    // Levels are compared in twentieths, so tiny changes log nothing. A different number of beds
    // or takes is logged at once, other changes at most every half second; a change held back
    // leaves the old signature, so it is still noticed later.
    if (sig == beds.signature) return;
    if (sig.size() == beds.signature.size() && now - beds.logged_at <= 0.5f) return;
    std::string music, bed_text;
    for (const Play& t : p.track->plays)
        music += fmt::format("{}{} {:.2f}", music.empty() ? "" : ", ", stem(t.file), perceived(t.level));
    for (const Bed& b : beds.beds) {
        std::string takes;
        for (const Play& t : b.plays)
            takes += fmt::format("{}{} {:.2f}{}", takes.empty() ? "" : ", ", stem(t.file), perceived(t.level),
                                 t.ending ? " out" : "");
        bed_text += fmt::format("{}{} w={:.2f} [{}]", bed_text.empty() ? "" : "; ", stem(b.path), perceived(b.gain), takes);
    }
    engine::log::info("audio: mix t={:.1f} tile=({},{}) music [{}] beds [{}] duck={:.2f}{}", now, hx, hy, music, bed_text,
                      1 - duck, enabled ? "" : " (area muted)");
    beds.logged_at = now;
    beds.signature = std::move(sig);
}

// The bed map's wished beds and their targets at the hero's tile, in bed order; none off the
// map, where the fields go too.
std::vector<std::pair<std::string_view, float>> wished_beds(BedParams& p, std::int32_t hx, std::int32_t hy) {
    Beds& beds = *p.beds;
    std::vector<std::pair<std::string_view, float>> wanted;
    if (!p.map || (*p.map)->number != BED_MAP) {
        beds.fields.reset();
        return wanted;
    }
    if (!beds.fields || beds.fields->map != BED_MAP) {
        const auto& t = (*p.map)->terrain;
        beds.fields = fields(t.layer2, t.alpha, t.attr);
        auto zeros = [](const Field& f) { return std::ranges::count_if(f, [](auto& c) { return c.first == 0; }); };
        engine::log::info("audio: mix fields for map {}: {} shore water tiles, {} camp tiles", BED_MAP,
                          zeros(beds.fields->surf), zeros(beds.fields->camp));
    }
    auto t = targets(*beds.fields, hx, hy);
    // BED_PATHS has to keep the order in which targets() returns its values, and beds() reads
    // entry 0 as the surf.
    for (std::size_t i = 0; i < BED_PATHS.size(); ++i) wanted.emplace_back(BED_PATHS[i], t[i]);
    return wanted;
}

// A muted area ends every bed at once; else each wished bed has its record.
void add_or_clear_beds(BedParams& p, const std::vector<std::pair<std::string_view, float>>& wanted, bool enabled) {
    Beds& beds = *p.beds;
    if (!enabled) {
        for (Bed& b : beds.beds)
            for (Play& t : b.plays)
                if (t.entity) p.commands.entity(*t.entity).despawn();
        beds.beds.clear();
        return;
    }
    // A new bed starts at gain 0. If its target is 0 as well, step_beds() removes it again in the
    // same frame.
    for (auto& [path, w] : wanted)
        if (std::ranges::none_of(beds.beds, [&](const Bed& b) { return b.path == path; }))
            beds.beds.push_back(Bed{std::nullopt, {}, path, 0});
}

// Every bed steps towards its target and starts the take it added; silent, empty beds go.
void step_beds(BedParams& p, const std::vector<std::pair<std::string_view, float>>& wanted, float dt) {
    Beds& beds = *p.beds;
    std::vector<Entity> gone;
    for (Bed& b : beds.beds) {
        // Beds no longer wished for keep the target 0 and fade out, as happens when the hero
        // leaves the map.
        float target = 0;
        for (auto& [path, w] : wanted)
            if (path == b.path) target = w;
        if (b.step(target, dt, *p.rng, gone) && !spawn_take(p.commands, *p.sounds, *p.assets, b.plays.back()))
            b.plays.pop_back();
    }
    for (Entity e : gone) p.commands.entity(e).despawn();
    std::erase_if(beds.beds, [](const Bed& b) { return b.gain <= 0 && b.plays.empty(); });
}

// How far the music ducks the beds: a quarter of its loudest take, when it can be heard.
float music_duck(const Track& track, std::uint8_t master, std::uint8_t music) {
    if (master == 0 || music == 0 || track.plays.empty()) return 0;
    float top = 0;
    // The loudest take counts, not the sum, so a music cross-fade never ducks the beds by more
    // than a quarter.
    for (const Play& t : track.plays) top = std::max(top, perceived(t.level));
    return 0.25f * top;
}

void set_bed_volumes(BedParams& p, Sinks& sinks, float duck, std::uint8_t master, std::uint8_t area) {
    const Beds& beds = *p.beds;
    if (beds.beds.empty()) return;
    float base = volume_gain(master) * 0.3f * volume_gain(area);
    float norm = bed_norm(beds.beds);
    for (const Bed& b : beds.beds)
        for (const Play& t : b.plays) {
            if (!t.entity) continue;
            const engine::audio::AudioSink* sink = sinks.try_get(*t.entity);
            if (!sink) continue;
            float v = (1 - duck) * perceived(t.level) * perceived(b.gain) * bed_weight(b.path) * base * norm;
            // With no speakers the volume is set to 0 but the take stays, so its fades and seams
            // carry on.
            sink->set_volume(speakers() ? v : 0.0f);
        }
}

}  // namespace

void beds(BedParams p, HeroQuery hero, Sinks sinks) {
    std::int32_t hx = 0, hy = 0;
    if (auto h = hero.try_single()) {
        // 100 world units make a tile. Floor sends -50 to tile -1, where a plain cast would give
        // 0.
        hx = std::int32_t(std::floor(h->translation.x / 100.0f));
        hy = std::int32_t(std::floor(h->translation.y / 100.0f));
    }
    std::uint8_t master = p.menu ? (*p.menu)->master : 100, area = p.menu ? (*p.menu)->area : 100,
                 music = p.menu ? (*p.menu)->music : 100;
    const bool enabled = area != 0 && master != 0;
    const auto wanted = wished_beds(p, hx, hy);
    add_or_clear_beds(p, wanted, enabled);
    // Caps the step after a long frame, so a stall moves a bed's gain by at most 0.2 / 3.
    const float dt = std::min(p.time->delta_secs(), 0.2f);
    step_beds(p, wanted, dt);
    const float duck = music_duck(*p.track, master, music);
    set_bed_volumes(p, sinks, duck, master, area);
    const Beds& beds = *p.beds;
    // Must come after wished_beds(), which builds the fields. The threshold is passed about 27
    // tiles from the shore.
    if (enabled && beds.fields && !wanted.empty() && wanted[0].second > 0.05f)
        gull(p, *beds.fields, wanted[0].second, dt, hx, hy);
    mix_log(p, p.time->elapsed_secs(), hx, hy, duck, enabled);
}

}  // namespace audio
