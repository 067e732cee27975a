// Forward declarations of the window types, for headers that only name them.
// Include engine/window/window.hpp for the component, messages and plug-in.
#pragma once

namespace engine::window {

struct Window;
struct WindowResolution;
struct PrimaryWindow;
struct WindowResized;
struct WindowScaleFactorChanged;
struct WindowFocused;
struct WindowCloseRequested;
struct CursorMoved;
struct Clipboard;
class Native;

}  // namespace engine::window
