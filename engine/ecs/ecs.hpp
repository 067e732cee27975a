// The whole entity-component-system in one include, for .cpp files that define systems.
// Headers that only name ECS types include engine/ecs/fwd.hpp instead.
#pragma once

#include "engine/ecs/commands.hpp"
#include "engine/ecs/entity.hpp"
#include "engine/ecs/hierarchy.hpp"
#include "engine/ecs/messages.hpp"
#include "engine/ecs/mut.hpp"
#include "engine/ecs/observer.hpp"
#include "engine/ecs/query.hpp"
#include "engine/ecs/schedule.hpp"
#include "engine/ecs/system.hpp"
#include "engine/ecs/world.hpp"
