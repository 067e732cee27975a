// End to end: the client's plug-ins with an offscreen window enter the small world with
// VORN_FX_KINDS naming the ribbon, decal, bolt and flier kinds. They show beside the hero and
// make what they make: the launcher its rockets, the flash its waves, the volley its spears,
// the sky bolt its strike and the glyph its ground mark. The picture is kept in the build
// folder as effects-glow-kinds-<test>.png. Skipped when no GL context can be created.
#include "effects/engine/fx.hpp"
#include "effects/engine/scene.hpp"
#include "engine/base/env.hpp"
#include "tests/effects/kinds_client.hpp"

namespace {

using namespace std::chrono_literals;

class GlowKindsClient : public fx_client::KindsFolder<sample::internal::glow_kinds> {};

TEST_F(GlowKindsClient, TheRibbonDecalBoltAndFlierKindsShowAndMakeTheirParts) {
    env::Scoped kinds("VORN_FX_KINDS", "28,29,30,31,32,42,43,48,49,54,64,66,68,72,76,77,78,81");
    ENTERED_OR_SKIP(enter("glow kinds end to end"));

    bool rocket = false, wave = false, spear = false, strike = false, glyph = false;
    ASSERT_TRUE(support::until(app, [&] {
        for (const effects::Fx& fx : app.world().query<const effects::Fx>()) {
            rocket |= fx.number() == 50;
            wave |= fx.number() == 44;
            spear |= fx.number() == 65 && fx.model.has_value();
        }
        const effects::Scene& scene = app.world().resource<effects::Scene>();
        for (const effects::Joint& j : scene.joints) strike |= std::holds_alternative<effects::jk::Strike>(j.kind);
        for (const effects::GroundMark& m : scene.marks) glyph |= m.texture == "Effect/Magic_Ground2.OZJ";
        return rocket && wave && spear && strike && glyph;
    }, 20s)) << "rocket " << rocket << ", wave " << wave << ", spear " << spear << ", strike " << strike
             << ", glyph " << glyph;
    const auto im = support::capture_kept(app, "effects-glow-kinds");
    std::size_t lit = 0;
    for (std::size_t i = 0; i < im.rgba.size(); i += 4) lit += im.rgba[i + 2] > 200;
    EXPECT_GT(lit, 30u) << "the blue lightning, comets and rain glow over the grass";
}

}  // namespace
