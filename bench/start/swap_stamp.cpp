// A preload library for the start-up bench: every SDL_GL_SwapWindow of the program it is
// loaded into writes the wall time after the swap (seconds since the epoch), the CPU time the
// swapping thread has used so far and that of the whole process, its other threads' included
// (seconds), one line each, to the file VORN_SWAP_STAMPS names, so any build of the client can
// be timed to its frames from outside. The CPU stands when the machine is shared: the wall
// time then follows the other programs' load.
#include <dlfcn.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

struct SDL_Window;

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
    using Swap = void (*)(SDL_Window*);
    static const Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    static FILE* out = [] {
        const char* path = std::getenv("VORN_SWAP_STAMPS");
        return path ? std::fopen(path, "w") : nullptr;
    }();
    if (real) real(window);
    if (!out) return;
    timespec t{}, cpu{}, all{};
    clock_gettime(CLOCK_REALTIME, &t);
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &all);
    std::fprintf(out, "%lld.%09ld %lld.%09ld %lld.%09ld\n", static_cast<long long>(t.tv_sec), t.tv_nsec,
                 static_cast<long long>(cpu.tv_sec), cpu.tv_nsec, static_cast<long long>(all.tv_sec), all.tv_nsec);
    std::fflush(out);
}
