// A preload library for the allocation bench: counts the heap allocations of the program it is
// loaded into, frame by frame (a frame ends at each SDL_GL_SwapWindow), and splits them by who
// asked: the program's own code, or the libraries under it (the GL driver, SDL). An allocation
// is the program's when the first caller on its stack outside the C and C++ runtimes lies in
// the executable, so a std::string grown by our code counts as ours and a buffer the driver
// makes inside a draw call as the driver's. VORN_ALLOC_COUNTS names the file that gets one
// line a frame: "<all> <ours> <ours on the main thread>" (the thread that started the program,
// which draws the frames; the others are the client's background threads and the driver's).
// VORN_ALLOC_SITES names a file that gets the call sites of our allocations in the 300 frames
// after the file named like it with ".go" appears, most frequent first: a count, "m" for the
// main thread or "t" for another, and three return addresses in the executable, relative to
// its load address, for addr2line.
#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>
#include <string.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
}

namespace {

struct Range {
    uintptr_t lo = 0, hi = 0;
};

constexpr int MAX_RANGES = 32;
Range ours[MAX_RANGES], runtime[MAX_RANGES];
int n_ours = 0, n_runtime = 0;
uintptr_t exe_base = 0;
std::atomic<bool> mapped{false};
std::atomic_flag mapping = ATOMIC_FLAG_INIT;

// This thread is counting already (backtrace allocates once). Initial-exec: a malloc must not
// wait on the allocation of its own thread-local block.
__attribute__((tls_model("initial-exec"))) thread_local bool inside = false;
// Set on the thread that runs the program's start, before main.
__attribute__((tls_model("initial-exec"))) thread_local bool on_main = false;

std::atomic<bool> ready{false};  // set once the program's libraries are loaded
std::atomic<uint64_t> all_frame{0}, ours_frame{0}, main_frame{0};
constexpr int SITE_FRAMES = 300;
std::atomic<int> site_frames{-1};  // frames of call sites gathered; -1 before the go

bool runtime_name(const char* name) {
    for (const char* lib : {"libstdc++", "libc.so", "libgcc_s", "libm.so", "alloc_count"})
        if (strstr(name, lib)) return true;
    return false;
}

int add_ranges(dl_phdr_info* info, size_t, void*) {
    const bool exe = info->dlpi_name == nullptr || info->dlpi_name[0] == '\0';
    const bool rt = !exe && runtime_name(info->dlpi_name);
    if (!exe && !rt) return 0;
    if (exe && exe_base == 0) exe_base = info->dlpi_addr;
    else if (exe) return 0;  // the vDSO also comes without a name, after the executable
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD || !(ph.p_flags & PF_X)) continue;
        Range r{info->dlpi_addr + ph.p_vaddr, info->dlpi_addr + ph.p_vaddr + ph.p_memsz};
        if (exe && n_ours < MAX_RANGES) ours[n_ours++] = r;
        if (rt && n_runtime < MAX_RANGES) runtime[n_runtime++] = r;
    }
    return 0;
}

bool in(const Range* rs, int n, uintptr_t a) {
    for (int i = 0; i < n; ++i)
        if (a >= rs[i].lo && a < rs[i].hi) return true;
    return false;
}

// [SECTION] Call sites: an open-addressed table of fixed size, filled under a spin lock.

constexpr int SITES = 1 << 14;
constexpr int DEPTH = 3;
struct Site {
    uintptr_t at[DEPTH];
    uintptr_t main;  // 1 on the main thread: part of the key, so a site is counted per thread kind
    uint64_t count;
};
Site sites[SITES];
std::atomic_flag sites_lock = ATOMIC_FLAG_INIT;

void note_site(void* const* frames_, int n, int first) {
    Site key{};
    for (int i = first, k = 0; i < n && k < DEPTH; ++i) {
        const auto a = reinterpret_cast<uintptr_t>(frames_[i]);
        if (in(ours, n_ours, a)) key.at[k++] = a - exe_base;
    }
    uint64_t h = 1469598103934665603ull;
    key.main = on_main ? 1 : 0;
    for (uintptr_t a : key.at) h = (h ^ a) * 1099511628211ull;
    h = (h ^ key.main) * 1099511628211ull;
    while (sites_lock.test_and_set(std::memory_order_acquire)) {
    }
    for (int probe = 0; probe < SITES; ++probe) {
        Site& s = sites[(h + uint64_t(probe)) & (SITES - 1)];
        if (s.count == 0) {
            s = key;
            s.count = 1;
            break;
        }
        if (memcmp(s.at, key.at, sizeof key.at) == 0 && s.main == key.main) {
            ++s.count;
            break;
        }
    }
    sites_lock.clear(std::memory_order_release);
}

void count() {
    if (inside || !ready.load(std::memory_order_relaxed)) return;
    inside = true;
    if (!mapped.load(std::memory_order_acquire)) {
        while (mapping.test_and_set()) {
        }
        if (!mapped.load()) {
            dl_iterate_phdr(add_ranges, nullptr);
            mapped.store(true, std::memory_order_release);
        }
        mapping.clear();
    }
    all_frame.fetch_add(1, std::memory_order_relaxed);
    void* stack[24];
    const int n = backtrace(stack, 24);
    for (int i = 1; i < n; ++i) {
        const auto a = reinterpret_cast<uintptr_t>(stack[i]);
        if (in(runtime, n_runtime, a)) continue;
        if (in(ours, n_ours, a)) {
            ours_frame.fetch_add(1, std::memory_order_relaxed);
            if (on_main) main_frame.fetch_add(1, std::memory_order_relaxed);
            const int f = site_frames.load(std::memory_order_relaxed);
            if (f >= 0 && f < SITE_FRAMES) note_site(stack, n, i);
        }
        break;
    }
    inside = false;
}

void write_sites(const char* path) {
    FILE* out = fopen(path, "w");
    if (!out) return;
    // Selection of the largest, a few hundred at most: the table is not sorted in place.
    for (int shown = 0; shown < 200; ++shown) {
        Site* best = nullptr;
        for (Site& s : sites)
            if (s.count && (!best || s.count > best->count)) best = &s;
        if (!best) break;
        fprintf(out, "%llu %c", static_cast<unsigned long long>(best->count), best->main ? 'm' : 't');
        for (uintptr_t a : best->at) fprintf(out, " 0x%llx", static_cast<unsigned long long>(a));
        fprintf(out, "\n");
        best->count = 0;
    }
    fclose(out);
}

// Once a frame: starts gathering call sites on the go, writes them after SITE_FRAMES frames.
void step_sites() {
    static const char* path = getenv("VORN_ALLOC_SITES");
    if (!path) return;
    static char go[4096];
    if (!go[0]) snprintf(go, sizeof go, "%s.go", path);
    const int f = site_frames.load();
    if (f < 0 && access(go, F_OK) == 0) site_frames.store(0);
    if (f < 0 || f >= SITE_FRAMES) return;
    if (site_frames.fetch_add(1) + 1 == SITE_FRAMES) write_sites(path);
}

// Counting starts once the libraries are loaded; the first backtrace loads the unwinder.
__attribute__((constructor)) void start() {
    void* warm[2];
    backtrace(warm, 2);
    on_main = true;
    ready.store(true);
}

}  // namespace

extern "C" {

void* malloc(size_t n) {
    count();
    return __libc_malloc(n);
}

void* calloc(size_t k, size_t n) {
    count();
    return __libc_calloc(k, n);
}

void* realloc(void* p, size_t n) {
    count();
    return __libc_realloc(p, n);
}

void* aligned_alloc(size_t align, size_t n) {
    count();
    return __libc_memalign(align, n);
}

void* memalign(size_t align, size_t n) {
    count();
    return __libc_memalign(align, n);
}

int posix_memalign(void** p, size_t align, size_t n) {
    count();
    *p = __libc_memalign(align, n);
    return *p ? 0 : 12;  // ENOMEM
}

struct SDL_Window;

void SDL_GL_SwapWindow(SDL_Window* window) {
    using Swap = void (*)(SDL_Window*);
    static const Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    static FILE* out = [] {
        const char* path = getenv("VORN_ALLOC_COUNTS");
        return path ? fopen(path, "w") : nullptr;
    }();
    if (real) real(window);
    const uint64_t all = all_frame.exchange(0), mine = ours_frame.exchange(0), main = main_frame.exchange(0);
    const bool was = inside;
    inside = true;
    step_sites();
    if (out) {
        fprintf(out, "%llu %llu %llu\n", static_cast<unsigned long long>(all), static_cast<unsigned long long>(mine),
                static_cast<unsigned long long>(main));
        fflush(out);
    }
    inside = was;
}

}  // extern "C"
