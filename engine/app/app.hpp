// App: the world, its plug-ins and the loop. A plug-in's build step registers resources,
// messages, states, observers and systems; finish steps run before the first frame.
// update() steps one frame (start-up schedules on the first call), so tests need no window;
// run() hands the app to the runner (by default: update until an AppExit message).
#pragma once

#include "engine/app/fwd.hpp"
#include "engine/app/labels.hpp"
#include "engine/app/plugin.hpp"
#include "engine/app/state.hpp"
#include "engine/ecs/ecs.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace engine::app {

// Ends run(): the runner returns `code` after the frame in which it was written.
struct AppExit {
    int code = 0;
};

// The frame as data: which schedules run at start-up (once) and every frame, in order.
// A system may change it (the boot screen holds start-up back and runs it on demand).
struct ScheduleOrder {
    std::vector<ScheduleLabel> startup{PreStartup, StateTransition, Startup, PostStartup};
    std::vector<ScheduleLabel> frame{First, PreUpdate, StateTransition, Update, PostUpdate, Last};
};

class App {
public:
    using Runner = std::function<int(App&)>;

    App();
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    ecs::World& world() { return *world_; }

    // Builds the plug-in now and keeps it for finish. Adding a plug-in type twice is ignored
    // with a warning. Precondition: the app has not finished its plug-in set-up.
    template <Plugin P>
    App& add_plugins(P plugin) {
        check_open(ecs::internal::type_name<P>());
        add_plugin_box(std::make_unique<internal::PluginBox<P>>(std::move(plugin)));
        return *this;
    }
    // Adds every enabled member of the group, in order.
    App& add_plugins(PluginGroup group);
    template <Plugin P>
    bool is_plugin_added() const {
        for (auto& p : plugins_)
            if (p->type() == ecs::internal::type_id<P>()) return true;
        return false;
    }

    // Adds each argument (a function, lambda or systems(...) group) to the schedule, in order.
    template <class... F>
    App& add_systems(const ScheduleLabel& label, F&&... f) {
        auto& s = schedule(label);
        (s.add(ecs::SystemConfigs(std::forward<F>(f))), ...);
        return *this;
    }
    App& configure_sets(const ScheduleLabel& label, ecs::SetConfig config) {
        schedule(label).configure(std::move(config));
        return *this;
    }
    // The schedule, made empty when missing.
    ecs::Schedule& schedule(const ScheduleLabel& label);

    // A global observer (see World::add_observer).
    template <class F>
    App& add_observer(F&& fn) {
        world_->add_observer(std::forward<F>(fn));
        return *this;
    }
    template <class R>
    App& init_resource() {
        world_->init_resource<R>();
        return *this;
    }
    template <class R>
    App& insert_resource(R value) {
        world_->insert_resource(std::move(value));
        return *this;
    }
    template <class M>
    App& add_message() {
        world_->add_message<M>();
        return *this;
    }
    // Registers state S starting at S{} (the first enumerator for a plain enum).
    template <class S>
    App& init_state() {
        return insert_state(S{});
    }
    // Registers state S starting at `initial`; a second call for the same S is ignored.
    template <class S>
    App& insert_state(S initial) {
        if (world_->has_resource<State<S>>()) return *this;
        world_->insert_resource(State<S>{initial});
        world_->insert_resource(NextState<S>{});
        world_->add_message<StateTransitionEvent<S>>();
        schedule(StateTransition)
            .add(ecs::systems(&internal::apply_state_transition<S>).in_set(sets::StateTransitions));
        return *this;
    }

    // Receives errors returned by systems and failed commands (default: logged at warn).
    App& set_error_handler(ecs::World::ErrorHandler handler) {
        world_->set_error_handler(std::move(handler));
        return *this;
    }
    // The loop that run() hands the app to; it returns the exit code.
    App& set_runner(Runner runner) {
        runner_ = std::move(runner);
        return *this;
    }

    // Runs every plug-in's finish step once, in order (update and run call it when needed).
    void finish();
    // One frame: the Main schedule (start-up schedules first on the first call).
    void update();
    // Finishes the plug-ins and hands the app to the runner, then runs Exiting; returns the
    // runner's exit code.
    int run();
    // Runs the Exiting schedule, once per app (later calls do nothing). For drivers that step
    // the app with update() themselves.
    void exiting();
    // The exit code once an AppExit has been written (the first non-zero one wins).
    [[nodiscard]] std::optional<int> should_exit();

private:
    void add_plugin_box(std::unique_ptr<internal::PluginBase> box);
    void check_open(std::string_view what) const;

    std::unique_ptr<ecs::World> world_;
    std::vector<std::unique_ptr<internal::PluginBase>> plugins_;
    Runner runner_;
    std::uint64_t exit_cursor_ = 0;
    bool finishing_ = false;
    bool finished_ = false;
    bool exited_ = false;
};

// The default runner: update() until an AppExit, then its code.
int run_until_exit(App& app);

}  // namespace engine::app
