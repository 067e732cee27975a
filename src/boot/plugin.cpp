// boot::BootPlugin: the boot nodes, the hold on start-up (boot::startup, in the outermost
// schedule before the frame's schedules), what the renderer reports (boot::built) and the
// bar and fade (boot::lift).
#include "boot/plugin.hpp"

#include "boot/boot.hpp"

#include "engine/app/app.hpp"
#include "engine/base/env.hpp"
#include "engine/log/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/image.hpp"
#include "engine/render/plugin.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/plugin.hpp"
#include "engine/window/window.hpp"
#include "vocab/showcase/showcase.hpp"
#include "vorn/files.hpp"
#include "vorn/texture.hpp"
#include "vocab/windows/windows.hpp"

#include <algorithm>
#include <chrono>
#include <limits>
#include <utility>

namespace boot {

using namespace engine::ecs;
using engine::render::Color;
using engine::ui::Val;
using RealTime = engine::time::Time<engine::time::Real>;

namespace {
// Shows a loading picture and bar while start-up is held back, then fades them out. Building the
// plug-in spawns the nodes at once; finishing it moves the start-up schedules and the full frame
// order into Held and leaves a short order running. The startup system counts held frames, runs
// the stored schedules in one go and restores the order. Only then does Update run again, and with
// it lift, which carries the bar on from 70 % and removes the screen. Ready links the renderer's
// report to both waits.
struct LiftClock {
    float shown = 0;  // frame time since the first lift, each frame at most 0.05 s
    float real = 0;   // real time since the first lift
    float fade = 0;
    float late = 0;   // the picture's late fade (after the showcase)
};

void spawn_screen(World& w);
void startup(World& w);
void built(Res<engine::ui::UiPipelineStatus> status, ResMut<Ready> ready);
void lift(Commands commands, Res<RealTime> clock, std::optional<Res<Ready>> ready,
          std::optional<Res<showcase::Showcase>> show,
          Query<Entity, const Part, Opt<Mut<engine::ui::BackgroundColor>>, Opt<Mut<engine::ui::ImageNode>>,
                Opt<Mut<engine::ui::BorderColor>>, Mut<engine::ui::Node>>
              nodes,
          Local<LiftClock> c);
}  // namespace

// [SECTION] Plug-in

void BootPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    if (off()) return;
    if (!app.is_plugin_added<engine::ui::UiPlugin>()) app.add_plugins(engine::ui::UiPlugin{});
    app.insert_resource(engine::render::ClearColor{engine::render::BLACK});
    app.insert_resource(Ready{});
    spawn_screen(app.world());
    app.add_systems(Main, systems(&startup).before(sets::RunMain));
    app.add_systems(Update, &lift);
}

void BootPlugin::finish(engine::app::App& app) const {
    using namespace engine::app;
    // Must agree with the same test in build: without the startup system added there, nothing
    // would run the schedules taken out here.
    if (off()) return;
    auto& order = app.world().resource<ScheduleOrder>();
    Held held;
    held.startup = std::exchange(order.startup, {});
    // First stays so that built can report while start-up is held. Update is left out, so lift and
    // its clock do not start until the full order is back.
    held.order = std::exchange(order.frame, {First, PostUpdate, Last});
    if (auto* fonts = app.world().try_resource<engine::asset::Assets<engine::asset::Font>>())
        held.font = fonts->remove(engine::asset::Handle<engine::asset::Font>{});
    app.insert_resource(std::move(held));
    // Without a renderer nobody would report, so Ready is set as fulfilled and neither wait
    // depends on drawing.
    if (app.is_plugin_added<engine::render::RenderPlugin>())
        app.add_systems(First, &built);
    else
        app.insert_resource(Ready{true, true});
}


namespace {

constexpr Color GOLD = Color::srgb(0.91f, 0.77f, 0.42f);
constexpr float FRAME_ALPHA = 0.4f;
constexpr const char* PICTURE = "Logo/kessa-letters.png";

constexpr float HOLD_AT_LEAST = 0.15f;  // s the screen stands before start-up may run
constexpr float HOLD_AT_MOST = 3.0f;    // s, when the UI never reports that it drew
constexpr std::uint32_t HOLD_FRAMES = 4;
constexpr float FADE = 0.3f;            // s of each fade

Color with_alpha(Color c, float a) {
    c.a = a;
    return c;
}

// The picture as an image asset; none when it is missing or does not decode.
std::optional<engine::asset::Handle<engine::render::Image>> load_picture(World& w) {
    auto bytes = vorn::read(vorn::hd_dir() / PICTURE);
    if (!bytes) return std::nullopt;
    auto pic = vorn::decode_picture(*bytes);
    if (!pic) return std::nullopt;
    auto im = engine::render::Image::from_rgba(pic->width, pic->height, pic->rgba);
    if (!im) return std::nullopt;
    return w.resource<engine::asset::Assets<engine::render::Image>>().add(std::move(*im));
}

void spawn_screen(World& w) {
    const bool showcase = showcase::start();
    const auto picture = load_picture(w);

    engine::ui::Node root = engine::ui::Node::absolute();
    root.width = Val::percent(100);
    root.height = Val::percent(100);
    root.flex_direction = engine::ui::FlexDirection::Column;
    root.align_items = engine::ui::AlignItems::Center;
    root.row_gap = Val::px(22);
    Color back = engine::render::BLACK;
    if (showcase) {
        root.justify_content = engine::ui::JustifyContent::Start;
        root.padding.top = Val::vh(7);
        back = Color::srgb8(11, 12, 14);
    } else {
        root.justify_content = engine::ui::JustifyContent::Center;
    }
    Entity backdrop = w.spawn(Part::Backdrop, std::move(root), engine::ui::BackgroundColor{back},
                              engine::ui::GlobalZIndex{std::numeric_limits<std::int32_t>::max()});
    w.insert(backdrop, windows::OnTop{});

    if (picture) {
        const float wide = showcase ? 30.0f : 40.0f;
        engine::ui::Node n;
        n.width = Val::percent(wide);
        // Caps the width at its share of a 4:3 window, so wide windows do not enlarge the picture.
        // At 1920 x 1080, 40 % would be 768 px, but 53.3 vh limits it to 576 px.
        n.max_width = Val::vh(wide * 4 / 3);
        engine::ui::ImageNode img;
        img.image = *picture;
        w.spawn(Part::Picture, std::move(n), std::move(img), ChildOf{backdrop});
    }

    engine::ui::Node frame;
    frame.height = Val::px(8);
    frame.padding = engine::ui::UiRect::all(Val::px(1));
    frame.border = engine::ui::UiRect::all(Val::px(1));
    if (showcase) {
        frame.position_type = engine::ui::PositionType::Absolute;
        // 27 % on the left and a width of 46 % leave 27 % on the right, which centres the bar
        // without the column's layout.
        frame.left = Val::percent(27);
        frame.top = Val::percent(90);
        frame.width = Val::percent(46);
    } else {
        frame.width = Val::percent(26);
    }
    Entity bar = w.spawn(Part::Frame, std::move(frame),
                         engine::ui::BorderColor::all(with_alpha(GOLD, FRAME_ALPHA)), ChildOf{backdrop});

    engine::ui::Node fill_node;
    fill_node.width = Val::percent(0);
    fill_node.height = Val::percent(100);
    w.spawn(Part::Fill, std::move(fill_node), engine::ui::BackgroundColor{GOLD}, ChildOf{bar});
}

bool window_up(World& w) {
    for (auto [e, primary] : w.query<Entity, Has<engine::window::PrimaryWindow>>())
        if (primary) return true;
    return false;
}

// [SECTION] Systems

// Outermost schedule, before the frame's: holds start-up back until the screen has stood a
// few frames, then runs it in one go and gives the frame its full order back.
void startup(World& w) {
    Held* held = w.try_resource<Held>();
    // Held is tested first, so once start-up has run the window query is no longer made.
    if (!held || !window_up(w)) return;
    // This engine's asset store has no load events of its own to process meanwhile.
    const RealTime* clock = w.try_resource<RealTime>();
    const float t = engine::time::now_of(clock);
    const Ready* ready = w.try_resource<Ready>();
    const bool drawn = !ready || ready->drawn;
    ++held->frames;
    if (!held->since) held->since = t;
    const float stood = t - *held->since;
    // Without a clock there is nothing to time the screen by: start-up runs at once.
    const bool hold = clock && (stood < HOLD_AT_LEAST || (stood < HOLD_AT_MOST && !(held->frames > HOLD_FRAMES && drawn)));
    if (hold) {
        // The held part of the bar goes from 3.75 % on the first frame to 15 % on the fourth and
        // stays there.
        fill(w, std::min(float(held->frames) * 0.25f, 1.0f) * 0.15f);
        return;
    }
    // Moved to a local because `held` points into the resource removed next; from here on only `h`
    // may be used.
    Held h = std::move(*held);
    w.remove_resource<Held>();
    const auto began = std::chrono::steady_clock::now();
    for (const auto& label : h.startup) (void)w.run_schedule(label);  // a missing one is skipped
    // Replaces the whole list, so a change the start-up schedules made to the frame order is lost
    // here.
    w.resource<engine::app::ScheduleOrder>().frame = std::move(h.order);
    if (h.font) {
        // A default font that start-up has stored itself is kept, and the one set aside is
        // dropped.
        if (auto* fonts = w.try_resource<engine::asset::Assets<engine::asset::Font>>();
            fonts && !fonts->contains(engine::asset::Handle<engine::asset::Font>{}))
            (void)fonts->insert(engine::asset::Handle<engine::asset::Font>{}, std::move(*h.font));
    }
    fill(w, 0.7f);
    const float took = std::chrono::duration<float>(std::chrono::steady_clock::now() - began).count();
    engine::log::info(
        "boot: the loading picture stood {} frames ({:.2f} s, {}) from the window's surface at {:.2f} s, startup took "
        "{:.1f} s",
        h.frames, stood, drawn ? "drawn" : "not drawn yet", *h.since, took);
}

// The UI reports that it drew; GL builds a program when it is first drawn, so nothing is ever
// left building in the background.
void built(Res<engine::ui::UiPipelineStatus> status, ResMut<Ready> ready) {
    ready.set_if_neq(Ready{status->compiled, true});
}

void lift(Commands commands, Res<RealTime> clock, std::optional<Res<Ready>> ready,
          std::optional<Res<showcase::Showcase>> show,
          Query<Entity, const Part, Opt<Mut<engine::ui::BackgroundColor>>, Opt<Mut<engine::ui::ImageNode>>,
                Opt<Mut<engine::ui::BorderColor>>, Mut<engine::ui::Node>>
              nodes,
          Local<LiftClock> c) {
    if (nodes.empty()) return;
    const float dt = clock->delta_secs();
    // The first frame is left out of `real` and capped in `shown`, so a long one hardly moves the
    // bar: 2 s counts as 0 and 0.05 s.
    if (c->shown > 0) c->real += dt;
    c->shown += std::min(dt, 0.05f);
    const bool done = !ready || (*ready)->built;
    // The fade needs 0.5 s of capped time, hence at least ten frames, or 4 s of real time. It also
    // waits for the programs, but for 12 s at most, and for the clock to reach 1 s.
    if ((c->shown >= 0.5f || c->real >= 4.0f) && (done || c->real >= 12.0f) && clock->elapsed_secs() >= 1.0f)
        c->fade += dt;
    const float alpha = 1 - std::clamp(c->fade / FADE, 0.0f, 1.0f);
    // With the showcase layout the picture outlasts the bar and backdrop: its own fade starts once
    // they are gone and no showcase is running. Otherwise it shares their alpha.
    if (alpha <= 0 && (!show || !(*show)->running)) c->late += dt;
    const float picture_alpha = showcase::start() ? 1 - std::clamp(c->late / FADE, 0.0f, 1.0f) : alpha;
    const bool gone = picture_alpha <= 0 && alpha <= 0;
    // Reaches 1 at the same 0.5 s or 4 s that the fade waits for, so the bar is full before it
    // fades if the programs are built.
    const float progress = std::min(std::max(2 * c->shown, c->real * 0.25f), 1.0f);

    for (auto [e, part, bg, img, border, node] : nodes) {
        if (part == Part::Fill) {
            // Starts from the 70 % that startup left: a progress of 0.5 gives 85 % when built and
            // 83.5 % before.
            const float to = done ? progress * 0.3f + 0.7f : progress * 0.27f + 0.7f;  // 97 % until built
            if (node.read().width != Val::percent(to * 100)) node->width = Val::percent(to * 100);
        }
        if (part == Part::Backdrop && gone) {
            commands.entity(e).despawn();
            commands.remove_resource<Ready>();
            engine::log::info("boot: the loading picture is gone {:.1f} s after startup, its shaders {}", c->real,
                              done ? "built" : "still building");
        }
        if (bg) bg.set_if_neq({with_alpha(bg.read().color, alpha)});
        if (img) img.set_if_neq([&] {
            auto next = img.read();
            next.color = with_alpha(next.color, picture_alpha);
            return next;
        }());
        // The alpha is set outright, not multiplied into the old one, so the outline's own 0.4 has
        // to be applied again: halfway through the fade it is 0.2.
        if (border) border.set_if_neq(engine::ui::BorderColor::all(with_alpha(GOLD, alpha * FRAME_ALPHA)));
    }
}

}  // namespace

bool off() { return env::present("VORN_OFFSCREEN") && !env::present("VORN_BOOT"); }

// Works on the world directly because startup needs it while Update, and so lift, is not running.
// The fraction is not clamped, so callers keep it within 0 to 1.
void fill(World& w, float fraction) {
    for (auto [part, node] : w.query<const Part, Mut<engine::ui::Node>>()) {
        if (part != Part::Fill) continue;
        if (node.read().width != Val::percent(fraction * 100)) node->width = Val::percent(fraction * 100);
    }
}

}  // namespace boot
