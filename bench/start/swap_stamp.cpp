// A preload library for the start-up bench: every SDL_GL_SwapWindow of the program it is
// loaded into writes the wall time after the swap (seconds since the epoch), the CPU time the
// swapping thread has used so far and that of the whole process, its other threads' included
// (seconds), one line each, to the file VORN_SWAP_STAMPS names, so any build of the client can
// be timed to its frames from outside. The CPU stands when the machine is shared: the wall
// time then follows the other programs' load.
//
// With VORN_SWAP_THREADS set, the first swap also writes each thread of the process to that
// file: its id, name, time on a core, time runnable but waiting for one (ns) and
// the times it was put on a core (/proc/self/task/ID/schedstat), so a slow first frame can be told apart into work and waits.
#include <dirent.h>
#include <dlfcn.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

struct SDL_Window;

namespace {

void write_threads(const char* path) {
    FILE* out = std::fopen(path, "w");
    DIR* tasks = out ? opendir("/proc/self/task") : nullptr;
    if (!tasks) {
        if (out) std::fclose(out);
        return;
    }
    while (const dirent* e = readdir(tasks)) {
        if (e->d_name[0] == '.') continue;
        char file[320], name[64] = "?";
        unsigned long long run = 0, wait = 0, slices = 0;
        std::snprintf(file, sizeof file, "/proc/self/task/%s/comm", e->d_name);
        if (FILE* f = std::fopen(file, "r")) {
            if (std::fscanf(f, "%63s", name) != 1) name[0] = '?', name[1] = 0;
            std::fclose(f);
        }
        std::snprintf(file, sizeof file, "/proc/self/task/%s/schedstat", e->d_name);
        if (FILE* f = std::fopen(file, "r")) {
            if (std::fscanf(f, "%llu %llu %llu", &run, &wait, &slices) != 3) run = wait = slices = 0;
            std::fclose(f);
        }
        std::fprintf(out, "%s %s %llu %llu %llu\n", e->d_name, name, run, wait, slices);
    }
    closedir(tasks);
    std::fclose(out);
}

}  // namespace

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
    static bool first = true;
    if (const char* threads = std::getenv("VORN_SWAP_THREADS"); threads && first) write_threads(threads);
    first = false;
}
