// SDL2 window and GL 3.3 core context creation, cursor images, clipboard; the one place
// that talks to SDL's window calls.
#include "engine/window/native.hpp"

#include <string>
#include <thread>
#include <utility>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>

#include "engine/log/log.hpp"

namespace engine::window {

namespace {

// Mesa's software rasteriser starts a thread per core unless told otherwise. On that path the
// thread that takes the GL calls shades every vertex and bins every triangle itself; with a
// rasteriser thread on every core it ran about a quarter slower in a crowd of figures, while
// half the cores shaded the pixels as fast. Read once, when the first context is made; a value
// already set stays.
void leave_cores_to_the_main_thread() {
    const unsigned cores = std::thread::hardware_concurrency();
    if (cores >= 4) setenv("LP_NUM_THREADS", std::to_string(cores / 2).c_str(), 0);
}

// Mesa's drivers can take the GL calls on a thread of their own: the driver's vertex work and
// binning, most of a crowd's frame on the software rasteriser, then run beside the next frame's
// systems instead of after them (the renderer asks GL nothing back in a steady frame). Read
// when the context is made; a value already set stays.
void hand_gl_calls_to_a_thread() { setenv("mesa_glthread", "true", 0); }

}  // namespace

struct Native::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    SDL_Cursor* cursor = nullptr;
    bool offscreen = false;
    bool said_no_cursor = false;  // an offscreen window told once that it shows no pointer
    ~Impl() {
        if (cursor) SDL_FreeCursor(cursor);
        if (gl) SDL_GL_DeleteContext(gl);
        if (window) SDL_DestroyWindow(window);
    }
};

std::expected<std::unique_ptr<Native>, std::string> Native::open(const NativeDesc& d) {
    if (d.name) {
        // The window system's class names the application (X11 WM_CLASS, Wayland app id).
        SDL_SetHint(SDL_HINT_APP_NAME, d.name->c_str());
        setenv("SDL_VIDEO_X11_WMCLASS", d.name->c_str(), 1);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", d.name->c_str(), 1);
    }
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return std::unexpected(std::string("window: SDL video: ") + SDL_GetError());
    leave_cores_to_the_main_thread();
    hand_gl_calls_to_a_thread();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (d.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (!d.visible) flags |= SDL_WINDOW_HIDDEN;
    auto impl = std::make_unique<Impl>();
    // The renderer draws straight into an sRGB window with depth and alpha; where the system
    // has no such framebuffer it draws into its own targets and encodes in a final pass.
    for (bool direct : {true, false}) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, direct ? 24 : 0);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, direct ? 8 : 0);
        SDL_GL_SetAttribute(SDL_GL_FRAMEBUFFER_SRGB_CAPABLE, direct ? 1 : 0);
        impl->window = SDL_CreateWindow(d.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        int(std::max(d.width, 1u)), int(std::max(d.height, 1u)), flags);
        if (!impl->window) {
            if (direct) continue;
            return std::unexpected(std::string("window: ") + SDL_GetError());
        }
        impl->gl = SDL_GL_CreateContext(impl->window);
        if (impl->gl) break;
        if (!direct) return std::unexpected(std::string("window: no GL 3.3 core context: ") + SDL_GetError());
        SDL_DestroyWindow(impl->window);
        impl->window = nullptr;
    }
    SDL_GL_MakeCurrent(impl->window, impl->gl);
    const char* driver = SDL_GetCurrentVideoDriver();
    impl->offscreen = driver && std::strcmp(driver, "offscreen") == 0;
    if (!impl->offscreen) SDL_GL_SetSwapInterval(1);
    return std::unique_ptr<Native>(new Native(std::move(impl)));
}

Native::Native(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Native::~Native() = default;

uint32_t Native::sdl_id() const { return SDL_GetWindowID(impl_->window); }

glm::uvec2 Native::physical_size() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return {uint32_t(std::max(w, 0)), uint32_t(std::max(h, 0))};
}

glm::uvec2 Native::logical_size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    return {uint32_t(std::max(w, 0)), uint32_t(std::max(h, 0))};
}

float Native::system_scale() const {
    glm::uvec2 p = physical_size(), l = logical_size();
    return l.x > 0 && p.x > 0 ? float(p.x) / float(l.x) : 1.0f;
}

bool Native::offscreen() const { return impl_->offscreen; }
bool Native::turns() const {
    const int display = SDL_GetWindowDisplayIndex(impl_->window);
    return display >= 0 && SDL_GetDisplayOrientation(display) != SDL_ORIENTATION_UNKNOWN;
}
void Native::make_current() { SDL_GL_MakeCurrent(impl_->window, impl_->gl); }
void Native::swap() { SDL_GL_SwapWindow(impl_->window); }
void Native::set_title(const std::string& t) { SDL_SetWindowTitle(impl_->window, t.c_str()); }
void Native::set_size(glm::uvec2 l) { SDL_SetWindowSize(impl_->window, int(std::max(l.x, 1u)), int(std::max(l.y, 1u))); }
void Native::set_cursor_visible(bool v) { SDL_ShowCursor(v ? SDL_ENABLE : SDL_DISABLE); }

bool Native::set_cursor_image(uint32_t w, uint32_t h, std::span<const uint8_t> rgba, glm::uvec2 hot) {
    if (w == 0 || h == 0 || w > 1024 || h > 1024 || uint64_t(w) * h * 4 != rgba.size()) {
        log::warn("window: cursor image {}x{} with {} bytes refused", w, h, rgba.size());
        return false;
    }
    // The offscreen driver has no pointer to dress; screenshots draw the picture themselves.
    if (impl_->offscreen) {
        if (!std::exchange(impl_->said_no_cursor, true))
            log::debug("window: offscreen, the cursor image is kept for screenshots only");
        return true;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), int(w), int(h), 32,
                                                        int(w * 4), SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        log::warn("window: cursor image refused: {}", SDL_GetError());
        return false;
    }
    SDL_Cursor* c = SDL_CreateColorCursor(s, int(std::min(hot.x, w - 1)), int(std::min(hot.y, h - 1)));
    SDL_FreeSurface(s);
    if (!c) {
        log::warn("window: cursor image refused: {}", SDL_GetError());
        return false;
    }
    SDL_SetCursor(c);
    if (impl_->cursor) SDL_FreeCursor(impl_->cursor);
    impl_->cursor = c;
    return true;
}

void Native::set_default_cursor() {
    SDL_SetCursor(SDL_GetDefaultCursor());
    if (impl_->cursor) SDL_FreeCursor(impl_->cursor);
    impl_->cursor = nullptr;
}

bool gl_context_current() { return SDL_GL_GetCurrentContext() != nullptr; }

std::optional<std::string> clipboard_text() {
    if (!SDL_HasClipboardText()) return std::nullopt;
    char* t = SDL_GetClipboardText();
    if (!t) return std::nullopt;
    std::string s(t);
    SDL_free(t);
    return s;
}

bool set_clipboard_text(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

}  // namespace engine::window
