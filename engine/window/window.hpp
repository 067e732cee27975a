// The window as the ECS sees it: the Window component (title, resolution in physical pixels
// with the system scale factor and an optional override, focus, cursor), the PrimaryWindow
// marker, window messages (resize, scale factor, focus, close request, cursor moved, entered,
// left), the clipboard resource and the window plug-in with the windowed runner.
#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/fwd.hpp"
#include "engine/ecs/entity.hpp"
#include "engine/ecs/fwd.hpp"

namespace engine::window {

struct WindowResolution {
    uint32_t physical_width = 1280;
    uint32_t physical_height = 720;
    float base_scale = 1;                 // the display's scale factor
    std::optional<float> scale_override;  // replaces base_scale when set

    // A window `w` x `h` logical points large at scale factor `scale`.
    static WindowResolution logical(float w, float h, float scale = 1);
    float scale_factor() const { return scale_override.value_or(base_scale); }
    float width() const { return float(physical_width) / scale_factor(); }   // logical
    float height() const { return float(physical_height) / scale_factor(); }
    glm::vec2 size() const { return {width(), height()}; }
    glm::uvec2 physical_size() const { return {physical_width, physical_height}; }
    // Changes the logical size (the OS window follows).
    void set(float w, float h);
    void set_scale_factor_override(std::optional<float> s);
    friend bool operator==(const WindowResolution&, const WindowResolution&) = default;
};

struct CursorImage {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgba;  // top row first
    glm::uvec2 hot_spot{0};
    friend bool operator==(const CursorImage&, const CursorImage&) = default;
};

// Component of each window entity. Systems change title, size, scale override and cursor here;
// the window plug-in carries the changes to the OS window.
struct Window {
    std::string title = "app";
    WindowResolution resolution;
    std::optional<std::string> name;  // the window system's application id
    bool resizable = true;
    bool visible = true;
    bool focused = false;           // kept by the plug-in
    bool turns = false;             // the display reports which way it is held (a handset's sensor); desktops do not
    bool cursor_visible = true;
    std::optional<CursorImage> cursor_image;  // none: the system arrow
    std::optional<glm::vec2> physical_cursor;  // none while the pointer is outside; kept by the plug-in

    float width() const { return resolution.width(); }
    float height() const { return resolution.height(); }
    float scale_factor() const { return resolution.scale_factor(); }
    uint32_t physical_width() const { return resolution.physical_width; }
    uint32_t physical_height() const { return resolution.physical_height; }
    [[nodiscard]] std::optional<glm::vec2> cursor_position() const;  // logical
    [[nodiscard]] std::optional<glm::vec2> physical_cursor_position() const { return physical_cursor; }
    bool cursor_inside() const { return physical_cursor.has_value(); }
};

// Marker of the primary window entity.
struct PrimaryWindow {};

// Messages. Sizes and positions are logical unless named physical.
struct WindowResized {
    ecs::Entity window;
    float width = 0;
    float height = 0;
};
struct WindowScaleFactorChanged {
    ecs::Entity window;
    float scale_factor = 1;
};
struct WindowFocused {
    ecs::Entity window;
    bool focused = false;
};
struct WindowCloseRequested {
    ecs::Entity window;
};
struct CursorMoved {
    ecs::Entity window;
    glm::vec2 position{0};
    std::optional<glm::vec2> delta;
};
struct CursorEntered {
    ecs::Entity window;
};
struct CursorLeft {
    ecs::Entity window;
};

// Resource: the system clipboard. On this platform a read answers at once; the read object
// keeps the shape of an asynchronous answer so callers poll it.
class ClipboardRead {
public:
    explicit ClipboardRead(std::expected<std::string, std::string> r) : result_(std::move(r)) {}
    // The answer once it is there (always, here); none while pending.
    [[nodiscard]] std::optional<std::expected<std::string, std::string>> poll() { return result_; }

private:
    std::optional<std::expected<std::string, std::string>> result_;
};

struct Clipboard {
    ClipboardRead fetch_text() const;
    [[nodiscard]] bool set_text(const std::string& text) const;
};

// Turns the window system's pending events into window and input messages (the windowed loop
// calls it before each frame; custom loops and tests may call it themselves).
void pump_events(ecs::World& world);

// Makes the primary window's GL context current on this thread; false when there is none.
[[nodiscard]] bool make_primary_current(ecs::World& world);
// Whether the primary window draws into SDL's offscreen surface, which keeps the size it was
// made with when the window is resized.
bool primary_offscreen(ecs::World& world);

// How the app ends when the primary window is asked to close.
enum class ExitCondition : uint8_t { OnPrimaryClosed, DontExit };

struct WindowPlugin {
    std::optional<Window> primary_window = Window{};  // none: no window is opened
    ExitCondition exit_condition = ExitCondition::OnPrimaryClosed;
    bool close_when_requested = true;

    void build(app::App& app) const;
};

}  // namespace engine::window
