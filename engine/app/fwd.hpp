// Forward declarations of the app layer, for headers that declare plug-ins or take App&.
#pragma once

namespace engine::app {

class App;
class PluginGroup;
struct AppExit;
struct ScheduleOrder;
template <class S> struct State;
template <class S> struct NextState;
template <class S> struct DespawnOnExit;

}  // namespace engine::app

namespace engine {
using app::App;
}  // namespace engine
