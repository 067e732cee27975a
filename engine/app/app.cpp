// App: plug-in bookkeeping, the Main schedule that runs start-up once and then the frame
// order, and the default runner.
#include "engine/app/app.hpp"

#include "engine/log/log.hpp"

#include <cstdlib>

namespace engine::app {

namespace {

// Runs the start-up schedules on its first run, then the frame's schedules, as listed in
// ScheduleOrder at that moment.
void run_main(ecs::World& w, ecs::Local<bool> started) {
    // The flag is set before the start-up schedules run and lives in the system's Local, so later
    // frames skip this block.
    if (!*started) {
        *started = true;
        // Copied by value, so a start-up schedule may edit ScheduleOrder without upsetting this
        // loop. Edits to the startup list come too late to count, but the frame list is read
        // afterwards, so a change to it already holds for this first frame.
        auto startup = w.resource<ScheduleOrder>().startup;
        for (auto& l : startup) w.run_schedule(l);
    }
    // A copy, as a schedule may change the order; its room is kept, so a frame allocates nothing.
    thread_local std::vector<ecs::ScheduleLabel> frame;
    const auto& order = w.resource<ScheduleOrder>().frame;
    frame.assign(order.begin(), order.end());
    for (std::size_t i = 0; i < frame.size(); ++i) w.run_schedule(frame[i]);
}

void update_messages(ecs::World& w) { w.update_messages(); }

}  // namespace

App::App() : world_(std::make_unique<ecs::World>()), runner_(run_until_exit) {
    world_->init_resource<ecs::Schedules>();
    world_->init_resource<ScheduleOrder>();
    world_->add_message<AppExit>();
    add_systems(Main, ecs::systems(run_main).in_set(sets::RunMain));
    add_systems(First, ecs::systems(update_messages).in_set(sets::MessageUpdate));
    // Only the order of the sets is fixed here; the systems in TimeUpdate arrive later, when a
    // plug-in adds them.
    configure_sets(First, ecs::set(sets::TimeUpdate).before(sets::MessageUpdate));
    configure_sets(PreUpdate, ecs::set(sets::InputRead).before(sets::UiFocus));
    auto& post = schedule(PostUpdate);
    post.chain_sets({sets::Animation, sets::UiLayout, sets::TransformPropagate, sets::CameraUpdate,
                     sets::AssetEvents});
    for (auto& l : {PreStartup, Startup, PostStartup, First, PreUpdate, StateTransition, Update, PostUpdate, Last})
        schedule(l);
}

App::~App() = default;

ecs::Schedule& App::schedule(const ScheduleLabel& label) {
    return world_->resource<ecs::Schedules>().entry(label);
}

void App::check_open(std::string_view what) const {
    // Tests finished_ and not finishing_, so a plug-in's finish step can still add others.
    if (finished_) {
        log::error("app: plug-in {} added after the plug-ins finished; add it before run() or the first update()",
                   what);
        std::abort();
    }
}

void App::add_plugin_box(std::unique_ptr<internal::PluginBase> box) {
    for (auto& p : plugins_) {
        if (p->type() == box->type()) {
            log::warn("app: plug-in {} added twice; the second is ignored", box->name());
            return;
        }
    }
    // Stored before build runs, so a nested add of the same type from within build is caught as a
    // duplicate. The plug-in sits on the heap, so it stays put if build adds more plug-ins and the
    // vector grows.
    plugins_.push_back(std::move(box));
    plugins_.back()->build(*this);
}

App& App::add_plugins(PluginGroup group) {
    for (auto& e : group.list_) {
        if (!e.enabled) continue;
        check_open(e.plugin->name());
        add_plugin_box(std::move(e.plugin));
    }
    return *this;
}

void App::finish() {
    // finishing_ stops a finish step that calls finish() or update() from starting the loop again.
    if (finished_ || finishing_) return;
    finishing_ = true;
    // By index: a finish step may add plug-ins, whose finish then runs too.
    for (std::size_t i = 0; i < plugins_.size(); ++i) plugins_[i]->finish(*this);
    finishing_ = false;
    finished_ = true;
}

void App::update() {
    finish();
    world_->run_schedule(Main);
    world_->check_change_ticks();
}

int App::run() {
    finish();
    // A copy, so the running function survives a set_runner call made from inside it.
    Runner r = runner_;
    const int code = r(*this);
    exiting();
    return code;
}

void App::exiting() {
    if (exited_) return;
    exited_ = true;
    world_->run_schedule(Exiting);
}

std::optional<int> App::should_exit() {
    auto* q = world_->try_resource<ecs::Messages<AppExit>>();
    if (!q) return std::nullopt;
    std::optional<int> code;
    auto scan = [&](auto span) {
        for (auto& e : span) {
            // A message can still be in the buffers on a later call; ids below the cursor were
            // counted before.
            if (e.id < exit_cursor_) continue;
            // Codes 0, 3, 5 found in one call give 3: the first non-zero code replaces a zero and
            // then stays.
            if (!code || (*code == 0 && e.value.code != 0)) code = e.value.code;
        }
    };
    scan(q->older());
    scan(q->newer());
    exit_cursor_ = q->next_id();
    return code;
}

void PluginGroup::warn_missing(std::string_view name) {
    log::warn("app: plug-in group has no {} to replace", name);
}

int run_until_exit(App& app) {
    for (;;) {
        app.update();
        if (auto code = app.should_exit()) return *code;
    }
}

}  // namespace engine::app
