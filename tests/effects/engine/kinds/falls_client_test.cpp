// End to end: the client's plug-ins with an offscreen window enter the small world with
// VORN_FX_KINDS naming a snowball, a decay star, falling ice, a fire burst and a flame run,
// with the sample's models. The snowball shatters into its shards, the star bursts into its
// swelling ground model, the ice lands and leaves its remnant, the fire burst sheds its parts
// and the flame run crawls; the picture is kept in the build folder as
// effects-falls-<test>.png. Skipped when no GL context can be created.
#include "effects/engine/fx.hpp"
#include "engine/base/env.hpp"
#include "tests/effects/kinds_client.hpp"

namespace {

using namespace std::chrono_literals;

class FallsClient : public fx_client::KindsFolder<sample::internal::fall_models> {};

TEST_F(FallsClient, FallingAndSteeringKindsLandAndLeaveWhatTheyLeave) {
    env::Scoped kinds("VORN_FX_KINDS", "33,39,40,45,46");
    ENTERED_OR_SKIP(enter("falling kinds end to end"));

    bool shards = false, swell = false, remnant = false, parts = false, runs = false;
    ASSERT_TRUE(support::until(app, [&] {
        for (const effects::Fx& fx : app.world().query<const effects::Fx>()) {
            shards |= fx.number() == 4;
            swell |= fx.number() == 61;
            remnant |= fx.number() == 41 && fx.model.has_value();
            parts |= fx.number() == 73 && fx.model.has_value();
            runs |= fx.number() == 46 && fx.model.has_value();
        }
        return shards && swell && remnant && parts && runs;
    }, 20s)) << "shards " << shards << ", swell " << swell << ", remnant " << remnant << ", parts " << parts
             << ", runs " << runs;
    const auto im = support::capture_kept(app, "effects-falls");
    std::size_t bright = 0;
    for (std::size_t i = 0; i < im.rgba.size(); i += 4) bright += im.rgba[i] > 200 && im.rgba[i + 1] > 120;
    EXPECT_GT(bright, 30u) << "the fires and flares glow over the grass";
}

}  // namespace
