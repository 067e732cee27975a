// Native: the OS window with its OpenGL 3.3 core context (SDL2), or SDL's offscreen EGL surface
// when SDL_VIDEODRIVER=offscreen. The ECS side (window::Window component, messages) sits on top
// in window.hpp; this class is usable alone, e.g. by render tests. SDL stays in the .cpp.
#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace engine::window {

struct NativeDesc {
    std::string title = "app";
    uint32_t width = 1280;   // logical points
    uint32_t height = 720;
    std::optional<std::string> name;  // the window system's application id
    bool resizable = true;
    bool visible = true;
};

class Native {
public:
    // Initialises SDL video on first use. Fails with SDL's reason when no window or no GL
    // 3.3 core context can be made.
    [[nodiscard]] static std::expected<std::unique_ptr<Native>, std::string> open(const NativeDesc& desc);
    ~Native();
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;

    uint32_t sdl_id() const;
    glm::uvec2 physical_size() const;  // drawable pixels
    glm::uvec2 logical_size() const;   // points
    float system_scale() const;        // physical per logical
    bool offscreen() const;
    bool turns() const;  // the display reports an orientation

    void make_current();
    void swap();
    void set_title(const std::string& title);
    void set_size(glm::uvec2 logical);
    void set_cursor_visible(bool visible);
    // RGBA pixels, top row first; false when SDL refuses the image.
    [[nodiscard]] bool set_cursor_image(uint32_t width, uint32_t height, std::span<const uint8_t> rgba, glm::uvec2 hot_spot);
    void set_default_cursor();

private:
    struct Impl;
    explicit Native(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// True when this thread has a current GL context (a Native window was opened).
bool gl_context_current();

// Clipboard text of the system (SDL video must be initialised, i.e. a Native open).
[[nodiscard]] std::optional<std::string> clipboard_text();
[[nodiscard]] bool set_clipboard_text(const std::string& text);

}  // namespace engine::window
