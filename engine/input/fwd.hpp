// Forward declarations of the input types, for headers that only name them.
// Include engine/input/input.hpp for the plug-in, ButtonInput and the messages.
#pragma once

#include <cstdint>

namespace engine::input {

template <class T> class ButtonInput;
enum class KeyCode : uint16_t;
enum class MouseButton : uint8_t;
struct Key;
struct KeyboardInput;
struct KeyboardFocusLost;
struct ModifiersChanged;
struct MouseButtonInput;
struct MouseMotion;
struct MouseWheel;
struct TouchInput;
class Touches;

}  // namespace engine::input
