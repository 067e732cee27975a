// Layout cost of the UI: the pure layout function over 1,000 nodes (a column of 40 rows of 24
// cells with padding, gaps and grow), the whole layout system re-laying out such a tree in an
// app after one node changed, and a game window of 300 painted pieces cleared and painted
// again every frame beside three windows that stay, through the toolkit's painter, the HUD
// layout and the engine's UI layout (and, where a GL context can be made, its drawing).
#include <benchmark/benchmark.h>

#include <array>
#include <deque>
#include <memory>
#include <vector>

#include "assets/cache.hpp"
#include "engine/app/app.hpp"
#include "engine/base/env.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/components.hpp"
#include "engine/render/plugin.hpp"
#include "engine/render/transform.hpp"
#include "engine/ui/fonts.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/plugin.hpp"
#include "engine/window/native.hpp"
#include "engine/window/window.hpp"
#include "hud/hud.hpp"
#include "vocab/login/screen.hpp"
#include "support/formats/formats.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "ui/ui.hpp"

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

// [SECTION] A painted window redrawn every frame

// The pictures the painted windows use, solid colours of their stored sizes.
void write_pictures(const std::filesystem::path& data) {
    struct P {
        const char* name;
        std::uint32_t w, h;
    };
    for (P p : {P{"newui_msgbox_back.OZJ", 16, 16}, P{"newui_item_back01.OZT", 190, 64}, P{"newui_item_back02-L.OZT", 21, 40},
                P{"newui_item_back02-R.OZT", 21, 40}, P{"newui_item_back03.OZT", 190, 45},
                P{"newui_btn_empty.OZT", 108, 87}, P{"newui_btn_empty_small.OZT", 64, 87}, P{"item_slot.OZT", 20, 20}}) {
        const auto pic = test_formats::Pic::solid(p.w, p.h, 90, 80, 70);
        const std::string name = p.name;
        test_formats::write(data / "Interface" / name,
                            name.ends_with(".OZJ") ? test_formats::ozj(pic) : test_formats::ozt(pic));
    }
}

// 300 pieces: a frame (11), 8 text buttons with their labels, 100 slot pictures, 100 quads and
// 73 text lines.
void paint_window(::ui::Paint& p, float x0, int frame) {
    p.frame_on({x0, 0, 300, 429}, "Inventory");
    for (int i = 0; i < 8; ++i) p.text_button("Sort", {x0 + 20 + float(i % 2) * 130, 330 + float(i / 2) * 20, 100}, 7);
    for (int i = 0; i < 100; ++i) {
        const float x = x0 + 20 + float(i % 10) * 26, y = 70 + float(i / 10) * 26;
        p.crop("item_slot.OZT", {x, y, 24, 24}, {0, 0, 20, 20}, 7);
        p.quad({x + 1, y + 1, 22, 4}, engine::render::Color::linear(0.2f, float(i % 7) / 7, 0.1f), 8);
    }
    for (int i = 0; i < 73; ++i)
        p.text(i % 2 ? "Sword of the morning" : std::to_string(frame % 100 + i), {x0 + 20 + float(i % 3) * 90, 60 + float(i / 3) * 11, 80},
               ::ui::WHITE, ::ui::LEFT, 9);
}

struct Redraw {
    int frame = 0;
    int others = 0;  // windows painted once that stay
    bool others_drawn = false;
};

void redraw(::ui::Canvas canvas, engine::ecs::ResMut<Redraw> r) {
    if (!r->others_drawn) {
        r->others_drawn = true;
        constexpr std::array<std::string_view, 3> IDS = {"character", "vault", "trade"};
        for (int i = 0; i < r->others; ++i) {
            ::ui::Paint p = canvas.paint(IDS[std::size_t(i)]);
            paint_window(p, float(i) * 320, 0);
        }
    }
    ::ui::Paint p = canvas.paint("inventory");
    p.z = 100;
    paint_window(p, 170, ++r->frame);
}

struct Watch {
    std::size_t others_moved = 0;    // nodes of the other windows whose layout result changed
    std::size_t others_shaped = 0;   // texts of the other windows shaped again
    std::size_t nodes = 0;
};

void watch(engine::ecs::Query<const ::ui::Part, engine::ecs::Changed<engine::ui::ComputedNode>> moved,
           engine::ecs::Query<const ::ui::Part, engine::ecs::Changed<engine::ui::TextLayoutInfo>> shaped,
           engine::ecs::Query<const ::ui::Part> all, engine::ecs::ResMut<Watch> w) {
    for (const ::ui::Part& part : moved)
        if (part.id != "inventory") ++w->others_moved;
    for (const ::ui::Part& part : shaped)
        if (part.id != "inventory") ++w->others_shaped;
    w->nodes = all.count();
}

struct PaintedWindow {
    app::App app;
    support::TempDir data{"ui-bench"};
    std::unique_ptr<env::Scoped> data_env;

    PaintedWindow(bool draw, int others) {
        write_pictures(data.path());
        data_env = std::make_unique<env::Scoped>("VORN_DATA", data.path().string());
        app.add_plugins(render::HeadlessPlugins());
        window::Window win;
        win.resolution = window::WindowResolution::logical(1280, 720);
        if (draw) {
            win.visible = false;
            app.add_plugins(window::WindowPlugin{win});
            app.add_plugins(render::RenderPlugin{});
        }
        app.add_plugins(UiPlugin{});
        app.insert_state(login::Screen::Playing);
        app.init_resource<assets::Cache>();
        app.add_plugins(hud::HudPlugin{});
        app.add_plugins(::ui::UiPlugin{});
        app.insert_resource(Redraw{0, others, false});
        app.init_resource<Watch>();
        app.add_systems(app::Update, redraw);
        app.add_systems(app::Last, watch);
        ecs::World& w = app.world();
        if (!draw) w.spawn(std::move(win), window::PrimaryWindow{});
        render::Camera cam;
        cam.msaa_samples = 1;
        w.spawn(std::move(cam), render::Transform{}, render::GlobalTransform{});
        for (int i = 0; i < 5; ++i) app.update();  // pictures loaded, fonts set, the others laid out
        w.resource<Watch>() = Watch{};
    }
};

void run_painted(benchmark::State& state, bool draw) {
    PaintedWindow s(draw, int(state.range(0)));
    if (draw && !window::gl_context_current()) {
        state.SkipWithError("no GL context can be created here");
        return;
    }
    for (auto _ : state) s.app.update();
    const Watch& w = s.app.world().resource<Watch>();
    state.counters["nodes"] = double(w.nodes);
    state.counters["others_moved"] = double(w.others_moved);
    state.counters["others_shaped"] = double(w.others_shaped);
}

// CPU work of a frame: painting (despawn and spawn), the HUD layout and the engine's UI layout;
// the argument is the number of other 300-piece windows that stay (their layout results must
// not change: others_moved and others_shaped stay 0).
void BM_PaintedWindow300(benchmark::State& state) { run_painted(state, false); }
BENCHMARK(BM_PaintedWindow300)->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);

// The same frame drawn by the engine into an offscreen window (the software rasteriser's time
// included).
void BM_PaintedWindow300Drawn(benchmark::State& state) { run_painted(state, true); }
BENCHMARK(BM_PaintedWindow300Drawn)->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
