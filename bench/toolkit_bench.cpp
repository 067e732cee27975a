// The UI toolkit's per-frame and per-window costs: hud::layout over 500 laid-out nodes when
// nothing changed (the common frame) and after every rectangle moved, and measuring and
// wrapping a window's description.
#include <benchmark/benchmark.h>

#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/window/window.hpp"
#include "hud/hud.hpp"
#include "ui/text.hpp"

namespace {

namespace app = engine::app;
namespace ecs = engine::ecs;
namespace window = engine::window;

// The grid in Scene has 25 columns, so 500 nodes fill exactly 20 rows.
constexpr int NODES = 500;

struct Scene {
    app::App app;
    std::vector<ecs::Entity> nodes;
    Scene() {
        app.add_plugins(app::HeadlessPlugins());
        app.add_plugins(hud::HudPlugin{});
        window::Window w;
        w.resolution = window::WindowResolution::logical(1280, 720);
        app.world().spawn(std::move(w), window::PrimaryWindow{});
        for (int i = 0; i < NODES; ++i) {
            engine::ui::Node n;
            n.position_type = engine::ui::PositionType::Absolute;
            // The row comes from integer division: node 26 lands in column 1, row 1, at x 25, y
            // 24. Steps of 25 and 24 around 20-unit squares keep neighbours from overlapping.
            float x = float(i % 25) * 25, y = float(i / 25) * 24;
            nodes.push_back(app.world().spawn(std::move(n), hud::Virt{x, y, x + 20, y + 20}, engine::ui::TextFont{}));
        }
        // The first update, with its one-off set-up work, runs here so that the timed loops start
        // from a scene already updated once.
        app.update();
    }
};

void BM_LayoutUnchanged(benchmark::State& state) {
    Scene s;
    for (auto _ : state) s.app.update();
}
BENCHMARK(BM_LayoutUnchanged);

void BM_LayoutAllMoved(benchmark::State& state) {
    Scene s;
    float shift = 0;
    for (auto _ : state) {
        // Flipping between 1 and 0 gives each pass a value different from the last; a constant
        // would move nothing after the first pass. The other edges stay, so the rectangles change
        // width too.
        shift = shift == 0 ? 1 : 0;
        for (ecs::Entity e : s.nodes) s.app.world().get_mut<hud::Virt>(e)->left = shift;
        s.app.update();
    }
}
BENCHMARK(BM_LayoutAllMoved);

// Built once before main, so the text benchmarks don't time its construction.
const std::string DESCRIPTION =
    "A blade forged in the northern mountains, light in the hand and quick to strike. "
    "Its edge never dulls, and its wielder moves faster while it is drawn, says the smith "
    "who sold it, though nobody has seen him since.";

void BM_TextWidth(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ui::text_width(DESCRIPTION, false));
}
BENCHMARK(BM_TextWidth);

void BM_WrapPx(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ui::wrap_px(DESCRIPTION, 180, false));
}
BENCHMARK(BM_WrapPx);

void BM_Balanced(benchmark::State& state) {
    // Same text and same 180 limit as BM_WrapPx, so the two timings compare directly.
    for (auto _ : state) benchmark::DoNotOptimize(ui::balanced(DESCRIPTION, 180, false));
}
BENCHMARK(BM_Balanced);

}  // namespace

BENCHMARK_MAIN();
