// Folder rules, overlay-first reading, the read log, the Unix time and the pace text.
// Two process-wide values live here: the folders, fixed at start-up (before that made again
// when the environment changes), and the read log, decided on the first successful read,
// each line written under its lock.
#include "vorn/files.hpp"

#include "engine/base/env.hpp"
#include "engine/log/log.hpp"
#include "engine/platform/executable.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

namespace fs = std::filesystem;

namespace vorn {
namespace {

bool is_dir(const fs::path& p) {
    std::error_code ec;
    // An empty path means the working folder.
    return fs::is_directory(p.empty() ? fs::path(".") : p, ec);
}

std::optional<fs::path> env_path(std::string_view name) {
    auto v = env::raw(name);
    if (!v) return std::nullopt;
    return fs::path(*v);
}

// Components that matter for comparison: no empty ones (trailing or doubled separators)
// and no "." ones.
std::vector<fs::path> parts(const fs::path& p) {
    std::vector<fs::path> out;
    for (const auto& c : p)
        if (!c.empty() && c != ".") out.push_back(c);
    return out;
}

std::unexpected<std::string> cannot_read(const fs::path& path, std::string_view why) {
    return std::unexpected(fmt::format("cannot read {}: {}", path.string(), why));
}

// Refused for what it is rather than missing: said once here, since callers treat every failed
// read alike and most say nothing of a missing file.
std::unexpected<std::string> refused(const fs::path& path, std::string_view why) {
    engine::log::warn("vorn: {} is {}; read as missing", path.string(), why);
    return cannot_read(path, why);
}

// Non-blocking open: a pipe in place of a file must not wait for a writer.
std::expected<Bytes, std::string> read_plain(const fs::path& path, std::uint64_t limit) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return cannot_read(path, std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return refused(path, "not a regular file");
    }
    if (static_cast<std::uint64_t>(st.st_size) > limit) {
        ::close(fd);
        return refused(path, fmt::format("larger than {} bytes", limit));
    }
    Bytes out;
    out.reserve(static_cast<std::size_t>(st.st_size));
    std::uint8_t buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            return cannot_read(path, std::strerror(err));
        }
        if (n == 0) break;
        // A file that grows while it is read is bounded all the same.
        if (out.size() + static_cast<std::size_t>(n) > limit) {
            ::close(fd);
            return refused(path, fmt::format("larger than {} bytes", limit));
        }
        out.insert(out.end(), buf, buf + n);
    }
    ::close(fd);
    return out;
}

struct ReadLog {
    std::mutex lock;
    bool decided = false;
    std::FILE* file = nullptr;
};

ReadLog& read_log() {
    static ReadLog log;
    return log;
}

}  // namespace

namespace internal {

std::optional<fs::path> below(const fs::path& path, const fs::path& base) {
    if (path.is_absolute() != base.is_absolute()) return std::nullopt;
    auto p = parts(path), b = parts(base);
    if (b.size() > p.size()) return std::nullopt;
    for (std::size_t i = 0; i < b.size(); ++i)
        if (p[i] != b[i]) return std::nullopt;
    fs::path rest;
    for (std::size_t i = b.size(); i < p.size(); ++i) rest /= p[i];
    return rest;
}

std::optional<std::string> read_name(const fs::path& path) {
    if (auto rel = below(path, data_dir())) return (fs::path("Data") / *rel).string();
    if (auto rel = below(path, user_dir())) return rel->string();
    return std::nullopt;
}

void reset_read_log() {
    auto& log = read_log();
    std::lock_guard g(log.lock);
    if (log.file) std::fclose(log.file);
    log.file = nullptr;
    log.decided = false;
}

}  // namespace internal

std::optional<fs::path> internal::bundle_of(const fs::path& exe) {
    // <prefix>/bin/vorn-client -> <prefix>/share/vorn-client
    if (!exe.has_parent_path() || exe.parent_path() == exe) return std::nullopt;
    fs::path bin = exe.parent_path();
    if (!bin.has_parent_path() || bin.parent_path() == bin) return std::nullopt;
    fs::path candidate = bin.parent_path() / "share" / "vorn-client";
    if (is_dir(candidate / "Data")) return candidate;
    return std::nullopt;
}

namespace {

// The variables the folders are made of.
constexpr std::array<const char*, 5> FOLDER_VARS{"VORN_DATA", "VORN_OVERLAY", "VORN_BUNDLE_DATA", "XDG_DATA_HOME", "HOME"};
using Seen = std::array<std::optional<std::string>, FOLDER_VARS.size()>;

struct Kept {
    std::mutex lock;
    std::atomic<const Folders*> fixed{nullptr};
    const Folders* current = nullptr;
    Seen seen;
    // Every set of folders made stays: callers may hold references into any of them. Only a
    // test changes the environment, so this grows by a few entries at most.
    std::vector<std::unique_ptr<Folders>> made;
    bool program_asked = false;
    std::optional<fs::path> program;
};

Kept& kept() {
    static Kept k;
    return k;
}

bool unchanged(const Seen& seen) {
    for (std::size_t i = 0; i < FOLDER_VARS.size(); ++i) {
        const auto now = env::peek(FOLDER_VARS[i]);
        if (seen[i] ? (!now || *seen[i] != *now) : now.has_value()) return false;
    }
    return true;
}

fs::path user_folder() {
    // XDG says relative values are to be ignored.
    if (auto x = env_path("XDG_DATA_HOME"); x && x->is_absolute()) return *x / "vorn-client";
    fs::path home = env_path("HOME").value_or(fs::path());
    return home / ".local" / "share" / "vorn-client";
}

Folders resolve(const std::optional<fs::path>& program) {
    Folders f;
    f.program = program;
    if (program) f.bundled = internal::bundle_of(*program);
    if (auto b = env_path("VORN_BUNDLE_DATA"); b && is_dir(*b / "Data")) f.bundle = b;
    else f.bundle = f.bundled;
    f.user = user_folder();
    f.data = env_path("VORN_DATA").value_or(f.bundle ? *f.bundle / "Data" : f.user / "Data");
    f.originals = env_path("VORN_OVERLAY").value_or(f.bundle ? *f.bundle / "Overlay" : f.user / "data");
    f.hd = f.bundle ? *f.bundle / "hd" : f.user / "hd";
    return f;
}

// The folders for the environment as it is now (lock held).
const Folders& refreshed(Kept& k) {
    if (k.current && unchanged(k.seen)) return *k.current;
    // The program's place is asked once: after an update swapped the install folder the
    // system names a deleted file.
    if (!k.program_asked) {
        k.program = engine::platform::executable_path();
        k.program_asked = true;
    }
    for (std::size_t i = 0; i < FOLDER_VARS.size(); ++i) {
        k.seen[i] = env::raw(FOLDER_VARS[i]);
    }
    k.made.push_back(std::make_unique<Folders>(resolve(k.program)));
    k.current = k.made.back().get();
    return *k.current;
}

}  // namespace

const Folders& folders() {
    Kept& k = kept();
    if (const Folders* f = k.fixed.load(std::memory_order_acquire)) return *f;
    std::lock_guard g(k.lock);
    return refreshed(k);
}

void keep_folders() {
    Kept& k = kept();
    std::lock_guard g(k.lock);
    const Folders& f = refreshed(k);
    k.fixed.store(&f, std::memory_order_release);
}

void internal::forget_folders() {
    Kept& k = kept();
    std::lock_guard g(k.lock);
    k.fixed.store(nullptr, std::memory_order_release);
    k.current = nullptr;
}

namespace {

bool joins_bare(std::string_view folder, std::string_view relative) { return folder.empty() || relative.starts_with('/'); }

std::size_t joined_size(std::string_view folder, std::string_view relative) {
    if (joins_bare(folder, relative)) return relative.size();
    return folder.size() + (folder.ends_with('/') ? 0 : 1) + relative.size();
}

}  // namespace

std::optional<std::string_view> join_below(std::span<char> room, std::string_view folder, std::string_view relative) {
    const std::size_t size = joined_size(folder, relative);
    if (size >= room.size()) return std::nullopt;
    char* at = room.data();
    if (!joins_bare(folder, relative)) {
        at = std::copy(folder.begin(), folder.end(), at);
        if (!folder.ends_with('/')) *at++ = '/';
    }
    at = std::copy(relative.begin(), relative.end(), at);
    *at = '\0';
    return std::string_view(room.data(), size);
}

void join_below(std::string& out, std::string_view folder, std::string_view relative) {
    out.resize(joined_size(folder, relative));
    // A string's room always holds its terminating NUL, which may be written as NUL.
    join_below(std::span<char>(out.data(), out.size() + 1), folder, relative);
}

bool exists(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::expected<Bytes, std::string> read(const fs::path& path, std::uint64_t limit) {
    if (auto rel = internal::below(path, data_dir()); rel && !rel->empty()) {
        if (auto over = read_plain(originals_dir() / *rel, limit)) {
            record(path);
            return over;
        }
    }
    auto bytes = read_plain(path, limit);
    if (bytes) record(path);
    return bytes;
}

fs::path source_of(const fs::path& path) {
    if (auto rel = internal::below(path, data_dir()); rel && !rel->empty()) {
        std::error_code ec;
        const fs::path over = originals_dir() / *rel;
        if (fs::is_regular_file(over, ec)) return over;
    }
    return path;
}

std::expected<Bytes, std::string> read_user_file(const fs::path& relative, std::uint64_t limit) {
    return read(user_dir() / relative, limit);
}

void record(const fs::path& path) {
    auto& log = read_log();
    {
        std::lock_guard g(log.lock);
        if (!log.decided) {
            log.decided = true;
            if (auto p = env_path("VORN_READS")) log.file = std::fopen(p->c_str(), "ae");
        }
        if (!log.file) return;
    }
    auto name = internal::read_name(path);
    if (!name) return;
    std::lock_guard g(log.lock);
    if (!log.file) return;
    *name += '\n';
    std::fwrite(name->data(), 1, name->size(), log.file);
    std::fflush(log.file);
}

UnixTime unix_now() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    if (since.count() < 0) return {};
    auto secs = std::chrono::duration_cast<std::chrono::seconds>(since);
    auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(since - secs);
    return {static_cast<std::uint64_t>(secs.count()), static_cast<std::uint32_t>(nanos.count())};
}

// Rounded halves away from zero (formatting alone would round halves to even).
std::string speed_text(double rate) {
    return rate < 1'000'000.0 ? fmt::format("{:.0f} KB/s", std::round(rate / 1000.0))
                              : fmt::format("{:.1f} MB/s", std::round(rate / 100'000.0) / 10.0);
}

std::string time_text(double t) {
    return t < 90.0 ? fmt::format("{:.0f} s", std::max(t, 1.0)) : fmt::format("{:.0f} min", std::round(t / 60.0));
}

std::string pace(std::uint64_t left, double rate) {
    if (!(rate > 1000.0)) return "";
    return " \u00B7 " + speed_text(rate) + " \u00B7 " + time_text(std::ceil(static_cast<double>(left) / rate));
}

}  // namespace vorn
