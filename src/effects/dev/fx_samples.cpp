// The sample effect of each kind and the switch that keeps them around the hero.
#include "effects/dev/fx_samples.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

#include "effects/events/tanker_shots.hpp"
#include "effects/dev/joint_samples.hpp"
#include "effects/engine/fx.hpp"
#include "effects/engine/routines.hpp"
#include "effects/engine/shapes.hpp"
#include "engine/base/env.hpp"
#include "engine/log/log.hpp"

namespace effects {

using namespace engine::ecs;
using engine::render::Transform;

namespace {

// Keeps one live sample of each requested effect kind on a grid around the hero. fx_samples reads
// the list once, then on each run checks every slot and has sample_fx lay a new effect where the
// old one is gone. sample_fx tries the kinds with their own construction first, then fall_sample,
// and last the general path built from MAKE, fields_of, MODELS and life_of. A kind is the index of
// its alternative in FxKind, so the order of that variant decides which number means which effect.
constexpr std::size_t KINDS = std::variant_size_v<FxKind>;

template <std::size_t... I>
constexpr auto makers(std::index_sequence<I...>) {
    return std::array<FxKind (*)(), sizeof...(I)>{+[]() { return FxKind{std::in_place_index<I>}; }...};
}
constexpr auto MAKE = makers(std::make_index_sequence<KINDS>{});

// The model a kind drives, as its creator shows it.
struct SampleModel {
    // The kind the row belongs to, compared with the requested one in sample_fx.
    std::uint8_t kind;
    std::string_view path;
    // True makes the model through model_playing, false through still_with.
    bool playing;
};
// The rows are in no order and each kind has one at most. The search in sample_fx doesn't stop at
// a match, so a second row for a kind would create two models and hand just the last to the
// effect.
constexpr SampleModel MODELS[] = {
    {1, "Skill/Fire01.bmd", true},       {53, "Skill/Protect02.bmd", false}, {55, "Skill/Protect02.bmd", false},
    {56, "Skill/MagicCircle01.bmd", false}, {58, "Skill/combo.bmd", false}, {61, "Skill/Inferno01.bmd", false},
    {62, "Skill/flashing.bmd", false},   {63, "Skill/Protect02.bmd", false}, {67, "Skill/Ice01.bmd", true},
    {73, "Skill/Inferno01.bmd", false},  {74, "Skill/Circle01.bmd", false}, {79, "Skill/Inferno01.bmd", true},
    {80, "Skill/Protect02.bmd", false},  {82, "Skill/Saw01.bmd", false},
    {28, "Skill/EarthQuake08.bmd", false}, {43, "Skill/m_Piercing.bmd", false}, {44, "Skill/m_waves.bmd", false},
    {47, "Effect/lightning_type01.bmd", false}, {65, "Skill/RidingSpear01.bmd", false}, {66, "Skill/Magic02.bmd", false},
    {69, "Skill/Piercing.bmd", false}, {71, "Skill/GroundStone.bmd", false}, {75, "Object1/Butterfly01.bmd", true},
    {76, "Skill/Circle02.bmd", false}, {78, "Skill/seamanfx.bmd", false},
    {3, "Skill/Ice01.bmd", true},        {5, "Skill/Storm01.bmd", true},     {6, "Skill/Circle01.bmd", false},
    {7, "Skill/Circle02.bmd", false},    {8, "Skill/Inferno01.bmd", true},   {11, "Skill/Poison01.bmd", true},
    {12, "Skill/Magic02.bmd", false},    {15, "Skill/mayatonedo.bmd", true}, {16, "Skill/arrowsre05.bmd", false},
    {22, "Skill/Ball01.bmd", false},     {26, "Skill/arrowsre05.bmd", false},
};

// The plain fields of a kind, with the values that make a few of them show at all.
FxKind fields_of(std::uint8_t kind) {
    // The index isn't checked, so kind must be below KINDS, as fx_kinds ensures. Each get_if below
    // yields null unless the variant holds that very type, so at most one of the lines changes
    // anything.
    FxKind k = MAKE[kind]();
    if (auto* pop = std::get_if<kinds::FirecrackerPop>(&k)) pop->size = 0.8f;
    if (auto* swell = std::get_if<kinds::SwellingModel>(&k)) *swell = {0.04f, 20.0f};
    if (auto* over = std::get_if<kinds::OverheadModel>(&k)) over->growth = 0.05f;
    if (auto* crack = std::get_if<kinds::SinkingCrack>(&k)) *crack = {1, 1, 1.0f, 40, 30, 15};
    if (auto* glyph = std::get_if<kinds::GroundGlyph>(&k)) *glyph = {2.5f, 30.0f};
    if (auto* lane = std::get_if<kinds::LightLane>(&k)) lane->light_color = {0.5f, 0.7f, 1.0f};
    if (auto* burst = std::get_if<kinds::SpiritBurst>(&k)) burst->burst_ticks = 6;
    if (auto* flash = std::get_if<kinds::PiercingFlash>(&k)) flash->flash = 1.0f;
    if (auto* wave = std::get_if<kinds::SpreadingWave>(&k)) *wave = {0.3f, 0.01f, 0.01f, 1.5f, 1.0f, 1.2f, 10.0f};
    if (auto* decal = std::get_if<kinds::LightningDecal>(&k)) *decal = {{0.6f, 0.7f, 1.0f}, {0.5f, 0.5f, 0.2f}};
    if (auto* ring = std::get_if<kinds::ShockRing>(&k)) ring->radius = 20;
    if (auto* fire = std::get_if<kinds::FireRing>(&k)) fire->sub = 1;
    if (auto* ring = std::get_if<kinds::ShockwaveRing>(&k)) *ring = {2.5f, {0.6f, 0.8f, 1.0f}};
    if (auto* circle = std::get_if<kinds::SummonCircle>(&k)) circle->colour = {0.4f, 0.6f, 1.0f};
    if (auto* slash = std::get_if<kinds::TwistingSlash>(&k)) slash->radius = 150;
    return k;
}

// The life for the kinds that reach the general path of sample_fx. Since an ended sample is laid
// again, it also sets how often the sample starts over: kind 43 with 10 returns far sooner than
// kind 67 with 400.
std::int32_t life_of(std::uint8_t kind) {
    switch (kind) {
    case 0: return 20;
    case 59: return 26;
    case 67: return 400;
    case 74: return 250;
    case 28: return 40;
    case 43: return 10;
    case 48: return 20;
    case 49: return 31;
    case 52: return 15;  // its frames open over its first seven ticks
    case 72: return 30;
    case 75: return 250;
    case 76: return 250;
    default: return 50;
    }
}

}  // namespace

// "all" counts only as the whole text. Blanks aren't trimmed, so "3, 5,3,x" gives just 3: " 5" and
// x don't parse and the second 3 is a repeat.
std::vector<std::uint8_t> fx_kinds(std::string_view list) {
    std::vector<std::uint8_t> out;
    if (list == "all") {
        for (std::size_t k = 0; k < KINDS; ++k) out.push_back(std::uint8_t(k));
        return out;
    }
    while (true) {
        const auto comma = list.find(',');
        const std::string_view piece = list.substr(0, comma);
        unsigned v = 0;
        const auto [end, err] = std::from_chars(piece.data(), piece.data() + piece.size(), v);
        // The range test has to come before the casts to 8 bits; otherwise 259 would wrap to 3 and
        // pass for a real kind.
        if (!piece.empty() && err == std::errc{} && end == piece.data() + piece.size() && v < KINDS &&
            std::ranges::find(out, std::uint8_t(v)) == out.end())
            out.push_back(std::uint8_t(v));
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return out;
}

// The returned entity must carry Fx, because fx_samples looks it up among the Fx entities and lays
// the sample again when it isn't found. Anything else returned here would make a new sample appear
// run after run.
Entity sample_fx(Fxs& fxs, Roll& roll, std::uint8_t kind, glm::vec3 spot, Entity hero, glm::vec3 hero_at) {
    const glm::vec3 up = spot + glm::vec3(0, 0, 120);
    switch (kind) {
    case 2: {
        // The pillar returned below lives 40, and that life decides when the debris is thrown
        // again.
        debris_as(fxs, roll, "Skill/Stone01.bmd", spot, 0, std::nullopt, 1.0f);
        // debris_as keeps no entity; a pillar stands for the sample's life.
        return spawn_fx(fxs, kinds::SparkPillar{}, 40, spot, {0, -1, 0});
    }
    case 13: return meteor_at(fxs, roll, spot);
    case 17: {
        const auto [start, dir] = tanker_start(spot, 62);
        return spawn_fx(fxs, kinds::TankerShot{}, 60, start, dir);
    }
    // Starts 600 back along y and heads along +y, so the bolt flies towards the spot rather than
    // away from it.
    case 0: return spawn_fx(fxs, kinds::EnergyBolt{}, 20, up - glm::vec3(0, 600, 0), {0, 1, 0});
    case 14: return spawn_fx(fxs, kinds::FallingRock{}, 40, spot + glm::vec3(0, 0, 600), {0, -1, 0});
    // Placed from the hero's position instead of the grid spot: 300 away on x and heading back
    // along -x, towards him.
    case 84: return spawn_fx(fxs, kinds::CannonBall{}, 100, hero_at + glm::vec3(300, 0, 100), {-1, 0, 0}, hero);
    case 15: {
        const auto model = fxs.model_playing("Skill/mayatonedo.bmd", Transform::from_translation(spot), std::nullopt,
                                             glm::vec3(0.0f), true, 1.0f, 0.3f);
        return spawn_fx(fxs, kinds::ZodoTornado{spot, 1.0f}, 50, spot, {0, -1, 0}, std::nullopt, model);
    }
    case 27: {
        // A stand-in blade: the sample has no weapon on the hero to copy.
        const auto blade = fxs.still_with("Skill/arrowsre05.bmd", Transform::from_translation(spot));
        const Entity e = spawn_fx(fxs, kinds::FuryStrike{0}, 20, spot + glm::vec3(-25, -80, 0), {0, -1, 0}, std::nullopt, blade);
        fxs.commands.entity(e).insert(Fall{spot, 0});
        return e;
    }
    default: break;
    }
    // Has to run before the general path, which would lay these kinds too, but without their Fall
    // and with plain starting points.
    if (const auto e = fall_sample(fxs, roll, kind, spot, hero)) return *e;
    std::optional<Entity> model;
    for (const SampleModel& m : MODELS) {
        if (m.kind != kind) continue;
        const Transform t = Transform::from_translation(up);
        model = m.playing ? fxs.model_playing(m.path, t, std::nullopt, glm::vec3(0.0f), true, 1.0f, 0.3f)
                          : fxs.still_with(m.path, t);
    }
    // Kind 1 begins 600 behind the spot and flies along +y without a target; the others stand at
    // the raised spot and get the hero as target.
    const glm::vec3 at = kind == 1 ? up - glm::vec3(0, 600, 0) : up;
    const Entity e = spawn_fx(fxs, fields_of(kind), life_of(kind), at, kind == 1 ? glm::vec3(0, 1, 0) : glm::vec3(0, -1, 0),
                              kind == 1 ? std::nullopt : std::optional<Entity>(hero), model);
    if (kind == 82) fxs.commands.entity(e).insert(Fall{{4, 0, 0}, 0});
    return e;
}

void fx_samples(Fxs fxs, Query<const Fx> effects, Query<Entity, const Transform, With<player::Player>> hero,
                ResMut<Roll> roll, Local<FxSamples> state) {
    FxSamples& s = *state;
    // The variable is read on the first run only, so a later change has no effect. A text without
    // a valid kind leaves the list empty, and the system then returns early each time.
    if (!s.read) {
        s.read = true;
        if (const auto v = env::text("VORN_FX_KINDS")) {
            s.kinds = fx_kinds(*v);
            // kinds and live share one index and must keep the same length.
            s.live.assign(s.kinds.size(), std::nullopt);
            engine::log::info("effects: VORN_FX_KINDS shows {} effect kinds around the hero", s.kinds.size());
        }
    }
    if (s.kinds.empty()) return;
    auto h = hero.begin();
    // Without a hero nothing is laid, and the next run tries again with the list already read.
    if (h == hero.end()) return;
    const auto [me, at] = *h;
    for (std::size_t i = 0; i < s.kinds.size(); ++i) {
        if (s.live[i] && effects.try_get(*s.live[i])) continue;
        // The spot is worked out anew from where the hero stands now, so samples laid after he has
        // walked appear around his new place. Its z is the hero's, hence the terrain height set
        // next.
        glm::vec3 spot = sample_spot(i, s.kinds.size(), at.translation);
        spot.z = fxs.map.terrain.height_at(spot.x, spot.y);
        s.live[i] = sample_fx(fxs, *roll, s.kinds[i], spot, me, at.translation);
    }
}

}  // namespace effects
