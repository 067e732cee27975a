// The app's schedule labels and the engine's own system sets.
// Start-up runs PreStartup, StateTransition (initial OnEnter), Startup, PostStartup once;
// each frame runs First, PreUpdate, StateTransition, Update, PostUpdate, Last (ScheduleOrder);
// Exiting runs once at the end of App::run.
#pragma once

#include "engine/ecs/schedule.hpp"

namespace engine::app {

using ecs::ScheduleLabel;
using ecs::SystemSet;

// The outermost schedule; App::update runs it once a frame. Its RunMain system runs the others.
inline constexpr ScheduleLabel Main{"Main"};
inline constexpr ScheduleLabel PreStartup{"PreStartup"};
inline constexpr ScheduleLabel Startup{"Startup"};
inline constexpr ScheduleLabel PostStartup{"PostStartup"};
inline constexpr ScheduleLabel First{"First"};
inline constexpr ScheduleLabel PreUpdate{"PreUpdate"};
inline constexpr ScheduleLabel StateTransition{"StateTransition"};
inline constexpr ScheduleLabel Update{"Update"};
inline constexpr ScheduleLabel PostUpdate{"PostUpdate"};
inline constexpr ScheduleLabel Last{"Last"};
// Runs once when App::run ends, however it ends (AppExit, the window closed, a quit signal,
// which the window turns into a close): last saves of what is still waiting.
inline constexpr ScheduleLabel Exiting{"Exiting"};

// Engine steps that game systems order against. Where the engine places them:
//   First:      TimeUpdate, MessageUpdate
//   PreUpdate:  InputRead, then UiFocus (UI focus and picking)
//   PostUpdate: Animation, UiLayout, TransformPropagate, CameraUpdate, AssetEvents, in that order
//   Main:       RunMain, the system that runs every other schedule
namespace sets {
inline constexpr SystemSet RunMain{"engine::RunMain"};
inline constexpr SystemSet TimeUpdate{"engine::TimeUpdate"};
inline constexpr SystemSet MessageUpdate{"engine::MessageUpdate"};
inline constexpr SystemSet InputRead{"engine::InputRead"};
inline constexpr SystemSet UiFocus{"engine::UiFocus"};
inline constexpr SystemSet Animation{"engine::Animation"};
inline constexpr SystemSet UiLayout{"engine::UiLayout"};
inline constexpr SystemSet TransformPropagate{"engine::TransformPropagate"};
inline constexpr SystemSet CameraUpdate{"engine::CameraUpdate"};
inline constexpr SystemSet AssetEvents{"engine::AssetEvents"};
inline constexpr SystemSet StateTransitions{"engine::StateTransitions"};
}  // namespace sets

}  // namespace engine::app
