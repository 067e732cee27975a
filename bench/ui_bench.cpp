// Layout cost of the UI: the pure layout function over 1,000 nodes (a column of 40 rows of 24
// cells with padding, gaps and grow), and the whole layout system re-laying out such a tree in
// an app after one node changed.
#include <benchmark/benchmark.h>

#include <deque>
#include <vector>

#include "engine/render/plugin.hpp"
#include "engine/ui/fonts.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/plugin.hpp"
#include "engine/window/window.hpp"

namespace {

using namespace engine;
using namespace engine::ui;

constexpr int ROWS = 40, CELLS = 24;  // 1 + 40 + 960 = 1,001 nodes

Node root_style() {
    Node n;
    n.width = Val::percent(100);
    n.height = Val::percent(100);
    n.flex_direction = FlexDirection::Column;
    n.padding = UiRect::all(Val::px(4));
    n.row_gap = Val::px(2);
    return n;
}
Node row_style() {
    Node n;
    n.flex_grow = 1;
    n.column_gap = Val::px(1);
    n.padding = UiRect::all(Val::px(1));
    return n;
}
Node cell_style(int i) {
    Node n;
    n.flex_grow = float(1 + i % 3);
    n.min_width = Val::px(2);
    n.border = UiRect::all(Val::px(1));
    n.margin.top = Val::px(float(i % 2));
    return n;
}

// A headless app with the UI plug-in, optionally with a 1280 x 720 primary window.
ecs::World& headless_ui(app::App& app, bool with_window) {
    app.add_plugins(render::HeadlessPlugins());
    app.add_plugins(UiPlugin{});
    ecs::World& w = app.world();
    if (with_window) {
        window::Window win;
        win.resolution = window::WindowResolution::logical(1280, 720);
        w.spawn(std::move(win), window::PrimaryWindow{});
    }
    return w;
}

void BM_ComputeLayout1000(benchmark::State& state) {
    std::deque<Node> styles;
    std::vector<std::vector<uint32_t>> kids(1);
    styles.push_back(root_style());
    for (int r = 0; r < ROWS; ++r) {
        uint32_t row = uint32_t(styles.size());
        styles.push_back(row_style());
        kids.emplace_back();
        kids[0].push_back(row);
        for (int c = 0; c < CELLS; ++c) {
            kids[row].push_back(uint32_t(styles.size()));
            styles.push_back(cell_style(c));
            kids.emplace_back();
        }
    }
    std::vector<LayoutNode> nodes;
    for (size_t i = 0; i < styles.size(); ++i) nodes.push_back({&styles[i], kids[i], {}});
    std::vector<LayoutBox> out(nodes.size());
    for (auto _ : state) {
        compute_layout(nodes, 0, {1280, 720}, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["nodes"] = double(nodes.size());
}
BENCHMARK(BM_ComputeLayout1000)->Unit(benchmark::kMicrosecond);

// Sixteen levels of auto-sized columns, two children each level: measuring must not repeat
// itself at every depth.
void BM_ComputeLayoutDeepAuto(benchmark::State& state) {
    std::deque<Node> styles;
    std::vector<std::vector<uint32_t>> kids;
    Node col;
    col.flex_direction = FlexDirection::Column;
    col.align_items = AlignItems::Center;
    col.padding = UiRect::all(Val::px(1));
    Node leaf;
    leaf.width = Val::px(10);
    leaf.height = Val::px(5);
    for (int d = 0; d < 16; ++d) {
        styles.push_back(col);
        styles.push_back(leaf);
        kids.push_back({});
        kids.push_back({});
    }
    for (uint32_t d = 0; d + 1 < 16; ++d) kids[2 * d] = {2 * d + 1, 2 * d + 2};
    std::vector<LayoutNode> nodes;
    for (size_t i = 0; i < styles.size(); ++i) nodes.push_back({&styles[i], kids[i], {}});
    std::vector<LayoutBox> out(nodes.size());
    for (auto _ : state) {
        compute_layout(nodes, 0, {1280, 720}, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_ComputeLayoutDeepAuto)->Unit(benchmark::kMicrosecond);

void BM_LayoutSystem1000(benchmark::State& state) {
    app::App app;
    ecs::World& w = headless_ui(app, true);
    ecs::Entity root = w.spawn(root_style());
    ecs::Entity first_cell;
    for (int r = 0; r < ROWS; ++r) {
        ecs::Entity row = w.spawn(row_style(), ecs::ChildOf{root});
        for (int c = 0; c < CELLS; ++c) {
            ecs::Entity cell = w.spawn(cell_style(c), ecs::ChildOf{row}, BackgroundColor{render::WHITE});
            if (first_cell.is_null()) first_cell = cell;
        }
    }
    app.update();
    float grow = 1;
    for (auto _ : state) {
        grow = grow == 1 ? 2 : 1;
        w.increment_change_tick();  // as the scheduler does between systems
        w.get_mut<Node>(first_cell)->flex_grow = grow;  // forces a full pass
        layout_system(w);
    }
}
BENCHMARK(BM_LayoutSystem1000)->Unit(benchmark::kMicrosecond);

void BM_LayoutSystemUnchanged(benchmark::State& state) {
    app::App app;
    ecs::World& w = headless_ui(app, false);
    ecs::Entity root = w.spawn(root_style());
    for (int i = 0; i < 1000; ++i) w.spawn(cell_style(i), ecs::ChildOf{root});
    app.update();
    for (auto _ : state) layout_system(w);
}
BENCHMARK(BM_LayoutSystemUnchanged)->Unit(benchmark::kMicrosecond);

// The toolkit's shape: 1,000 absolutely placed roots (pictures and quads of windows), one moved.
void BM_LayoutSystem1000Roots(benchmark::State& state) {
    app::App app;
    ecs::World& w = headless_ui(app, true);
    ecs::Entity first;
    for (int i = 0; i < 1000; ++i) {
        Node n;
        n.position_type = PositionType::Absolute;
        n.left = Val::px(float(i % 40) * 30);
        n.top = Val::px(float(i / 40) * 28);
        n.width = Val::px(29);
        n.height = Val::px(27);
        ecs::Entity e = w.spawn(n, BackgroundColor{render::WHITE}, GlobalZIndex{i % 7});
        if (first.is_null()) first = e;
    }
    app.update();
    float x = 0;
    for (auto _ : state) {
        w.increment_change_tick();
        x = x == 0 ? 1 : 0;
        w.get_mut<Node>(first)->left = Val::px(x);
        layout_system(w);
    }
}
BENCHMARK(BM_LayoutSystem1000Roots)->Unit(benchmark::kMicrosecond);

// 200 wrapped labels in a column, re-laid out after one label's text changed.
void BM_LayoutSystem200Texts(benchmark::State& state) {
    app::App app;
    ecs::World& w = headless_ui(app, false);
    if (auto path = engine::ui::system_font_file("Arial.ttf"))
        if (auto f = engine::ui::load_font(*path)) w.resource<asset::Assets<asset::Font>>().set_default(std::move(*f));
    window::Window win;
    win.resolution = window::WindowResolution::logical(1280, 720);
    w.spawn(std::move(win), window::PrimaryWindow{});
    Node col = root_style();
    col.width = Val::px(300);
    ecs::Entity root = w.spawn(col);
    ecs::Entity first;
    for (int i = 0; i < 200; ++i) {
        ecs::Entity t = w.spawn(Node{}, ecs::ChildOf{root}, Text{"Level 12 sword of the morning, +3 damage"},
                                TextFont{{}, 10, {}});
        if (first.is_null()) first = t;
    }
    app.update();
    int n = 0;
    for (auto _ : state) {
        w.increment_change_tick();
        w.get_mut<Text>(first)->text = (++n % 2) ? "changed" : "changed again";
        layout_system(w);
    }
}
BENCHMARK(BM_LayoutSystem200Texts)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
