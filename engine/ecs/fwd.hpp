// Forward declarations of the entity-component-system, so headers that only name these types
// (components holding an Entity, functions taking World&) stay light.
#pragma once

#include <cstdint>

namespace engine::ecs {

struct Entity;
class World;
class Commands;
class EntityCommands;
template <class T> class Mut;
template <class T> class Ref;
template <class T> class Res;
template <class T> class ResMut;
template <class T> class Local;
template <class... Q> class Query;
template <class... Q> class Single;
template <class T> class Messages;
template <class T> class MessageReader;
template <class T> class MessageWriter;
template <class T> class MessageMutator;
template <class T> class RemovedComponents;
template <class E> class Trigger;
struct ChildOf;
struct Children;
class Schedule;
class Schedules;
struct ScheduleLabel;
struct SystemSet;
class SystemConfigs;
class Condition;

}  // namespace engine::ecs
