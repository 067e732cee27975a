// App: plug-in build and finish order, plug-in groups, start-up once, the frame order as data,
// taking start-up out and running it on demand, the runner and AppExit.
#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace engine;
using namespace engine::ecs;
using app::First;
using app::Last;
using app::PostStartup;
using app::PostUpdate;
using app::PreStartup;
using app::PreUpdate;
using app::Startup;
using app::Update;

// Tests about order let plug-ins and systems append lines to one Trace resource and compare the
// whole list, so a missing, repeated or misplaced run fails. Others count runs in captured
// variables or collect errors and log lines. Each test makes its own App, and the first update is
// the turning point: it finishes the plug-ins and runs start-up before the first frame.
struct Trace {
    std::vector<std::string> lines;
};

// init_resource hands back the existing Trace when there is one, so a plug-in may note its build
// before the test has set anything up, and later calls keep the earlier lines.
void note(App& a, std::string s) { a.world().init_resource<Trace>().lines.push_back(std::move(s)); }

struct PA {
    void build(App& a) { note(a, "build A"); }
    void finish(App& a) { note(a, "finish A"); }
};
// Has no finish step, which shows that a plug-in may leave it out. The id tells two values of the
// same type apart.
struct PB {
    int id = 0;
    void build(App& a) { note(a, "build B" + std::to_string(id)); }
};
struct PC {
    void build(App& a) { note(a, "build C"); }
    void finish(App& a) { note(a, "finish C"); }
};

// Needs a Trace in the world already; unlike note it does not create one.
std::vector<std::string>& trace(App& a) { return a.world().resource<Trace>().lines; }

TEST(App, PluginsBuildWhenAddedAndFinishInOrderBeforeFirstFrame) {
    App a;
    a.add_plugins(PA{});
    note(a, "between");
    a.add_plugins(PC{});
    a.add_plugins(PA{});  // twice: ignored
    a.add_systems(Update, [](ResMut<Trace> t) { t->lines.push_back("frame"); });
    a.update();
    // Adds only a second "frame" to the list: finish steps do not run again.
    a.update();
    EXPECT_EQ(trace(a), (std::vector<std::string>{"build A", "between", "build C", "finish A", "finish C", "frame",
                                                  "frame"}));
    EXPECT_TRUE(a.is_plugin_added<PC>());
    EXPECT_FALSE(a.is_plugin_added<PB>());
}

TEST(App, PluginGroupReplaceAndDisable) {
    auto group = [] {
        app::PluginGroup g;
        g.add(PA{});
        g.add(PB{1});
        g.add(PC{});
        return g;
    };
    App a;
    // set replaces the member of the same type in its place, so B2 builds where B1 stood and B1
    // never builds. The disabled PC neither builds nor finishes.
    a.add_plugins(group().set(PB{2}).disable<PC>());
    a.update();
    EXPECT_EQ(trace(a), (std::vector<std::string>{"build A", "build B2", "finish A"}));

    App b;  // the same through a named group
    auto g = group();
    g.set(PB{3});
    g.disable<PA>();
    b.add_plugins(std::move(g));
    b.update();
    EXPECT_EQ(trace(b), (std::vector<std::string>{"build B3", "build C", "finish C"}));
}

TEST(App, ScheduleOrderAtStartupAndEachFrame) {
    App a;
    a.init_resource<Trace>();
    // The labels are registered in a different order from the one expected below, where
    // StateTransition precedes Startup; the result thus comes from the schedule order, not from
    // registration.
    for (auto [label, name] : {std::pair{PreStartup, "PreStartup"}, {Startup, "Startup"}, {PostStartup, "PostStartup"},
                               {First, "First"}, {PreUpdate, "PreUpdate"}, {app::StateTransition, "StateTransition"},
                               {Update, "Update"}, {PostUpdate, "PostUpdate"}, {Last, "Last"}})
        a.add_systems(label, [name](ResMut<Trace> t) { t->lines.push_back(name); });
    a.update();
    a.update();
    // StateTransition runs twice in the first update: once within start-up, so that the initial
    // state is entered before Startup, and once in the frame itself. The second update has no
    // start-up part.
    EXPECT_EQ(trace(a), (std::vector<std::string>{"PreStartup", "StateTransition", "Startup", "PostStartup", "First",
                                                  "PreUpdate", "StateTransition", "Update", "PostUpdate", "Last",
                                                  "First", "PreUpdate", "StateTransition", "Update", "PostUpdate",
                                                  "Last"}));
}

// How a boot screen holds start-up back: its finish step empties the start-up list and trims
// the frame; a system in Main, before RunMain, later runs the held schedules and restores it.
struct Held {
    // Copies of the two lists as they were before the trimming, from which release restores the
    // frame.
    std::vector<app::ScheduleLabel> startup, frame;
    int frames = 0;
};
void release(World& w) {
    // Null once the hold has ended, which turns this system into a no-op for all later frames.
    auto* held = w.try_resource<Held>();
    // Counts its own calls: the first two return here, the third goes on.
    if (!held || ++held->frames < 3) return;
    // Copied first, because removing the resource leaves the pointer invalid while the lists are
    // still needed.
    Held h = *held;
    w.remove_resource<Held>();
    for (auto& l : h.startup) w.run_schedule(l);
    // Takes effect in this very frame, since RunMain has yet to read the order.
    w.resource<app::ScheduleOrder>().frame = h.frame;
}
struct BootLike {
    void build(App& a) { a.add_systems(app::Main, systems(release).before(app::sets::RunMain)); }
    // Finish steps run in the first update ahead of start-up, so emptying the list here still
    // stops it.
    void finish(App& a) {
        auto& order = a.world().resource<app::ScheduleOrder>();
        // Must come before the clear, or the start-up schedules would be lost.
        Held h{order.startup, order.frame};
        order.startup.clear();
        // Update is left out, so its systems rest while PostUpdate keeps running.
        order.frame = {First, PostUpdate, Last};
        a.insert_resource(h);
    }
};

TEST(App, StartupHeldBackAndRunOnDemand) {
    App a;
    a.init_resource<Trace>();
    a.add_plugins(BootLike{});
    a.add_systems(Startup, [](ResMut<Trace> t) { t->lines.push_back("startup"); });
    a.add_systems(Update, [](ResMut<Trace> t) { t->lines.push_back("update"); });
    a.add_systems(PostUpdate, [](ResMut<Trace> t) { t->lines.push_back("post"); });
    for (int i = 0; i < 4; ++i) a.update();
    // Frames one and two give only "post". In the third, release runs start-up and restores the
    // frame, so "startup", "update" and "post" follow; the fourth is an ordinary frame.
    EXPECT_EQ(trace(a), (std::vector<std::string>{"post", "post", "startup", "update", "post", "update", "post"}));
}

TEST(App, RunReturnsAfterAppExitWithItsCode) {
    App a;
    a.add_systems(Update, [](Local<int> n, MessageWriter<app::AppExit> exit) {
        // The Local keeps its value between runs, so the message is written in the third frame.
        if (++*n == 3) exit.write(app::AppExit{4});
    });
    int frames = 0, exits = 0;
    // Counts the frame that asked for the exit too, which shows that it is completed.
    a.add_systems(Last, [&frames] { ++frames; });
    // Adds one only when three frames are done, so a run that came too early would leave the count
    // at 0.
    a.add_systems(app::Exiting, [&] { exits += frames == 3; });
    EXPECT_EQ(a.run(), 4);
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(exits, 1) << "Exiting runs once, after the last frame";
    // A second call by hand must not run the schedule again.
    a.exiting();
    EXPECT_EQ(exits, 1);
}

TEST(App, CustomRunner) {
    App a;
    int updates = 0;
    a.add_systems(Update, [&updates] { ++updates; });
    // The runner owns the loop: run makes no frames beyond these two and returns the runner's
    // value.
    a.set_runner([](App& app) {
        app.update();
        app.update();
        return 7;
    });
    EXPECT_EQ(a.run(), 7);
    EXPECT_EQ(updates, 2);
}

TEST(App, ErrorHandlerSeesSystemErrors) {
    App a;
    std::vector<std::string> errors;
    // Receives the text as the system returned it, without the prefix the logging handler puts
    // before it.
    a.set_error_handler([&](const SystemError& e) { errors.push_back(e.message); });
    a.add_systems(Update, []() -> std::expected<void, std::string> { return std::unexpected("boot: no picture"); });
    a.update();
    EXPECT_EQ(errors, std::vector<std::string>{"boot: no picture"});
}

TEST(App, EngineSetsOrderGameSystems) {
    App a;
    a.init_resource<Trace>();
    auto mark = [](const char* s) { return [s](ResMut<Trace> t) { t->lines.push_back(s); }; };
    // Added as camera, propagate, animate, yet expected as animate, propagate, camera: the sets
    // decide the order, not the order of adding.
    a.add_systems(PostUpdate, systems(mark("camera")).in_set(app::sets::CameraUpdate));
    a.add_systems(PostUpdate, systems(mark("propagate")).in_set(app::sets::TransformPropagate));
    a.add_systems(PostUpdate, systems(mark("animate")).in_set(app::sets::Animation));
    a.add_systems(PostUpdate, systems(mark("mine")).before(app::sets::AssetEvents).after(app::sets::CameraUpdate));
    a.update();
    EXPECT_EQ(trace(a), (std::vector<std::string>{"animate", "propagate", "camera", "mine"}));
}

TEST(App, HeadlessGroupStepsTime) {
    App a;
    a.add_plugins(app::HeadlessPlugins());
    // A fixed step for each update keeps the result independent of how fast the test runs.
    a.insert_resource(time::TimeUpdateStrategy::manual(std::chrono::milliseconds(40)));
    a.update();
    a.update();
    a.update();
    auto& t = a.world().resource<time::Time<>>();
    EXPECT_FLOAT_EQ(t.delta_secs(), 0.04f);
    // Three updates make two steps of 40 ms, because the first contributes nothing.
    EXPECT_DOUBLE_EQ(t.elapsed_secs_f64(), 0.08) << "the first frame starts the clock";
}

}  // namespace

namespace {

// The body runs in a child process, which has to die with this text in its error output. An update
// finishes the plug-in phase even when none was added.
TEST(AppDeathTest, AddingAPluginAfterTheFirstFrameStops) {
    EXPECT_DEATH(
        {
            App a;
            a.update();
            a.add_plugins(PA{});
        },
        "added after the plug-ins finished");
}

}  // namespace

namespace {

TEST(App, DefaultErrorHandlerLogsAWarningAndCarriesOn) {
    std::vector<std::pair<log::Level, std::string>> lines;
    // The hook writes to a local vector, so it must not outlive this test.
    int hook = log::add_hook([&](log::Level l, std::string_view s) { lines.emplace_back(l, std::string(s)); });
    App a;
    a.set_error_handler(ecs::error_handler::warn);
    int later = 0;
    // The name given here is what identifies the failing system in the log line.
    a.add_systems(Update, systems([]() -> ecs::Result { return std::unexpected("login: no such state"); }).named("login::on_net"),
                  [&later] { ++later; });
    a.update();
    // Removed before the assertions: a failed ASSERT leaves the function at once and would
    // otherwise keep a hook pointing at a destroyed vector.
    log::remove_hook(hook);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, log::Level::warn);
    EXPECT_EQ(lines[0].second, "ecs: login::on_net failed: login: no such state");
    // The second system still ran although the first returned an error.
    EXPECT_EQ(later, 1);
}

}  // namespace
