// States: initial OnEnter at start-up, transitions in order, state-scoped entities, conditions.
#include "engine/app/app.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace engine;
using namespace engine::ecs;
using app::NextState;
using app::OnEnter;
using app::OnExit;
using app::OnTransition;
using app::State;

// The fixture registers a tracing system for each step of the change from Login to Select, and the
// tests compare the lines after a number of updates. A change is requested through NextState and
// takes effect when StateTransition next runs, so the State resource lags behind the request.
// Login is the first enumerator and thus the default value an App starts in.
enum class Screen { Login, Select, Playing };

struct Trace {
    std::vector<std::string> lines;
};

// Keeps only the pointer, so pass string literals, which live as long as the program.
auto mark(const char* s) {
    return [s](ResMut<Trace> t) { t->lines.push_back(s); };
}

struct Fixture {
    App a;
    // Registered before any update, because the initial enter runs within the first one.
    Fixture() {
        a.init_resource<Trace>();
        a.init_state<Screen>();
        a.add_systems(OnEnter(Screen::Login), mark("enter login"));
        a.add_systems(OnExit(Screen::Login), mark("exit login"));
        a.add_systems(OnTransition(Screen::Login, Screen::Select), mark("login->select"));
        a.add_systems(OnEnter(Screen::Select), mark("enter select"));
        a.add_systems(app::Startup, mark("startup"));
    }
    std::vector<std::string>& lines() { return a.world().resource<Trace>().lines; }
};

// The second update must add no line: the initial enter happens once.
TEST(State, InitialEnterRunsAtStartupBeforeStartup) {
    Fixture f;
    f.a.update();
    f.a.update();
    EXPECT_EQ(f.lines(), (std::vector<std::string>{"enter login", "startup"}));
}

TEST(State, LeavingRunsExitTransitionEnterAndDespawnsScopedEntities) {
    Fixture f;
    // Gets the initial enter out of the way before the entities are made.
    f.a.update();
    auto& w = f.a.world();
    Entity scoped = w.spawn(app::DespawnOnExit<Screen>{Screen::Login});
    // Parent and child are both scoped to Login, so the clean-up meets two entities of one
    // hierarchy.
    Entity scoped_child = w.spawn(ChildOf{scoped}, app::DespawnOnExit<Screen>{Screen::Login});
    Entity other = w.spawn(app::DespawnOnExit<Screen>{Screen::Select});
    f.lines().clear();
    // OnExit still sees the scoped entities.
    f.a.add_systems(OnExit(Screen::Login), [](Query<Entity, With<app::DespawnOnExit<Screen>>> q, ResMut<Trace> t) {
        // The count is 3, not 2: the filter looks for the component whatever its value, so the
        // entity scoped to Select is included. It also shows that despawning waits until the exit
        // systems have run.
        t->lines.push_back("scoped " + std::to_string(q.count()));
    });
    w.resource<NextState<Screen>>().set(Screen::Select);
    f.a.update();
    EXPECT_EQ(f.lines(), (std::vector<std::string>{"exit login", "scoped 3", "login->select", "enter select"}));
    EXPECT_FALSE(w.alive(scoped));
    EXPECT_FALSE(w.alive(scoped_child));
    EXPECT_TRUE(w.alive(other));
    EXPECT_EQ(w.resource<State<Screen>>().current, Screen::Select);
}

TEST(State, InStateAndStateChangedConditions) {
    Fixture f;
    f.a.add_systems(app::Update, systems(mark("in select")).run_if(app::in_state(Screen::Select)));
    f.a.add_systems(app::Update, systems(mark("changed")).run_if(app::state_changed<Screen>()));
    f.a.update();
    f.a.update();
    f.a.world().resource<NextState<Screen>>().set(Screen::Select);
    f.a.update();
    f.a.update();
    // The first frame counts as a change although nothing was requested, the second adds nothing,
    // the third brings the transition with both conditions true, and the fourth only "in select".
    EXPECT_EQ(f.lines(), (std::vector<std::string>{"enter login", "startup", "changed", "exit login", "login->select",
                                                   "enter select", "in select", "changed", "in select"}));
}

TEST(State, ChangeRequestedInUpdateAppliesNextFrame) {
    Fixture f;
    f.a.add_systems(app::Update, [](Res<State<Screen>> s, ResMut<NextState<Screen>> next) {
        // Update comes after StateTransition in a frame, so the request waits for the next one; by
        // then the state is Select and nothing more is requested.
        if (s->current == Screen::Login) next->set(Screen::Select);
    });
    f.a.update();
    EXPECT_EQ(f.a.world().resource<State<Screen>>().current, Screen::Login);
    f.a.update();
    EXPECT_EQ(f.a.world().resource<State<Screen>>().current, Screen::Select);
}

}  // namespace
