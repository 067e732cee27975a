// The plain GL program the start-up bench times the client against: the same set-up with
// nothing of the game. SDL's video, a 1024 x 768 window with a GL 3.3 core context asked for
// as the client asks (an sRGB framebuffer with depth and alpha first), GL loaded through
// libepoxy, a 1024 x 768 target with depth and its 4x multisampled twin, one small program
// compiled and linked, one triangle drawn, resolved and shown, then the first swap.
#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <initializer_list>

namespace {

// Compiles one stage from a single zero-terminated string, since the null length array makes GL
// read up to the terminator. The returned name goes straight to glAttachShader in main.
GLuint shader(GLenum kind, const char* src) {
    const GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    return s;
}

// Tries two framebuffer set-ups in turn and returns the first window that also yields a context,
// which it leaves in gl. The caller then owns both; null means neither set-up worked.
SDL_Window* open_window(SDL_GLContext& gl) {
    for (bool direct : {true, false}) {
        // Attributes stay set between windows, so the second attempt starts from SDL's defaults
        // rather than from the first one's requests.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        // The first attempt asks for 24 depth bits, 8 alpha bits and sRGB; the second asks for
        // none of them, as drawing goes to the program's own targets, which bring their own depth.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, direct ? 24 : 0);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, direct ? 8 : 0);
        SDL_GL_SetAttribute(SDL_GL_FRAMEBUFFER_SRGB_CAPABLE, direct ? 1 : 0);
        SDL_Window* w = SDL_CreateWindow("plain", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1024, 768,
                                         SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!w) continue;
        gl = SDL_GL_CreateContext(w);
        if (gl) return w;
        // A window without a context is dropped before the next attempt, because the pixel format
        // is chosen when the window is created.
        SDL_DestroyWindow(w);
    }
    return nullptr;
}

}  // namespace

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "plain_gl: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GLContext gl = nullptr;
    SDL_Window* w = open_window(gl);
    if (!w) {
        std::fprintf(stderr, "plain_gl: no GL 3.3 core context: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_MakeCurrent(w, gl);
    GLuint tex = 0, depth = 0, fbo = 0, ms_colour = 0, ms_depth = 0, ms = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1024, 768, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, 1024, 768);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    glGenRenderbuffers(1, &ms_colour);
    glBindRenderbuffer(GL_RENDERBUFFER, ms_colour);
    // Colour and depth must have the same sample count, here 4, for the framebuffer to be
    // complete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_RGBA8, 1024, 768);
    glGenRenderbuffers(1, &ms_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, ms_depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_DEPTH_COMPONENT24, 1024, 768);
    glGenFramebuffers(1, &ms);
    glBindFramebuffer(GL_FRAMEBUFFER, ms);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, ms_colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, ms_depth);

    const GLuint prog = glCreateProgram();
    // Positions come from gl_VertexID alone, so no vertex buffer is needed: 0, 1 and 2 give (-0.5,
    // -0.5), (0.5, -0.5) and (-0.5, 0.5).
    glAttachShader(prog, shader(GL_VERTEX_SHADER, "#version 330 core\n"
                                                  "void main() { gl_Position = vec4(vec2(gl_VertexID & 1, gl_VertexID >> 1) - 0.5, 0, 1); }\n"));
    glAttachShader(prog, shader(GL_FRAGMENT_SHADER, "#version 330 core\nout vec4 o; void main() { o = vec4(1, 0.5, 0, 1); }\n"));
    glLinkProgram(prog);
    GLuint vao = 0;
    // A core profile refuses to draw without a bound vertex array, even one with no attributes.
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glViewport(0, 0, 1024, 768);
    glClearColor(0.1f, 0.1f, 0.1f, 1);
    // The multisampled framebuffer is still bound from its set-up, so the clear and the draw land
    // there.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(prog);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Blitting from 4 samples to a single-sampled target resolves them; the source and destination
    // rectangles must match in size.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, ms);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
    glBlitFramebuffer(0, 0, 1024, 768, 0, 0, 1024, 768, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // The resolved image then goes to framebuffer 0, the window's back buffer, which the swap
    // shows.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, 1024, 768, 0, 0, 1024, 768, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    SDL_GL_SwapWindow(w);
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}
