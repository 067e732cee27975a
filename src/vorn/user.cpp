// Safe writes (temporary file in the same folder, flushed, then renamed over the target) and
// the setting aside of user files that cannot be read. Failures are logged at warn with the
// file's name and returned to the caller.
#include "vorn/files.hpp"

#include "engine/log/log.hpp"
#include "engine/platform/signals.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <fmt/core.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace fs = std::filesystem;

namespace vorn {
namespace {

// Logs the failure and builds the returned error in one step, so a failing path can end with
// `return failed(...)` and the log and the caller get the same reason.
std::expected<void, std::string> failed(const fs::path& path, const std::string& why) {
    engine::log::warn("vorn: cannot write {}: {}", path.string(), why);
    return std::unexpected(fmt::format("cannot write {}: {}", path.string(), why));
}

// Loops because one write() may take fewer bytes than it was given. An empty span makes no call
// and counts as success. On false, errno still holds the cause, which write_file reads.
bool write_all(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            // Interrupted by a signal before any byte was taken: `done` has not moved, so the same
            // range is tried again.
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::expected<void, std::string> write_file(const fs::path& path, std::span<const std::uint8_t> bytes) {
    if (path.filename().empty()) return failed(path, "no file name");
    std::error_code ec;
    if (path.has_parent_path()) {
        fs::create_directories(path.parent_path(), ec);
        if (ec) return failed(path, ec.message());
    }
    engine::platform::survive_file_size_limit();
    // A name of its own per write, so two writers of one file never share a temporary.
    static std::atomic<unsigned> serial{0};
    fs::path tmp = path;
    // The suffix is appended to the full path, so the temporary lies in the target's own folder
    // and the rename stays within one file system. The process id separates processes and the
    // serial separates writes within one: process 812's third write of "a.cfg" uses
    // "a.cfg.tmp-812-2".
    tmp += fmt::format(".tmp-{}-{}", ::getpid(), serial++);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return failed(path, std::strerror(errno));
    // The data must reach the disk before the rename; otherwise a crash could leave the target's
    // name on a file with missing contents. A failed write skips the fsync, so errno is still the
    // write's.
    bool ok = write_all(fd, bytes) && ::fsync(fd) == 0;
    // Saved at once, since the close and unlink below may overwrite errno.
    int err = errno;
    // close() runs whatever happened before and can itself report a late write error. That error
    // counts only if nothing failed earlier, so the first cause is the one reported.
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    // The rename replaces the target in one step: another reader sees the whole old file or the
    // whole new one. Up to here the target has not been touched.
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return failed(path, std::strerror(err));
    }
    return {};
}

std::expected<void, std::string> write_file(const fs::path& path, std::string_view text) {
    return write_file(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::expected<void, std::string> write_user_file(const fs::path& relative, std::span<const std::uint8_t> bytes) {
    // The check looks at the path's text only. "/x" fails as absolute, and a ".." component fails
    // anywhere, even in "a/../b", which would stay inside. A name such as "a..b" is one ordinary
    // component and passes.
    bool inside = !relative.empty() && relative.is_relative() && !relative.has_root_name();
    for (const auto& c : relative)
        if (c == "..") inside = false;
    if (!inside) return failed(relative, "not a path inside the user folder");
    return write_file(user_dir() / relative, bytes);
}

std::expected<void, std::string> write_user_file(const fs::path& relative, std::string_view text) {
    return write_user_file(relative, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// Because '-' is itself escaped, two different names cannot give the same result: "a b" becomes
// "a-20b" and "a-b" becomes "a-2db". Works byte by byte, so a two-byte UTF-8 letter turns into two
// escapes.
std::string escaped_name(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (plain) out += c;
        else out += fmt::format("-{:02x}", static_cast<unsigned char>(c));
    }
    return out;
}

// [SECTION] Files set aside

fs::path aside_name(const fs::path& file, const std::optional<Bytes>& same) {
    std::error_code ec;
    fs::path aside;
    for (unsigned n = 0; n < 1000; ++n) {
        aside = file;
        aside += n == 0 ? std::string(".broken") : fmt::format(".broken-{}", n);
        // exists() follows links and is false for a dangling one, so is_symlink() is asked as
        // well; otherwise such a name would pass as free.
        if (!fs::exists(aside, ec) && !fs::is_symlink(aside, ec)) break;
        if (!same) continue;
        // With `same` given, a taken name is also accepted when it already holds exactly those
        // bytes. The size of `same` is limit enough, since a longer file could not be equal.
        if (const auto held = read(aside, std::max<std::uint64_t>(same->size(), 1)); held && *held == *same) break;
    }
    return aside;
}

std::expected<fs::path, std::string> set_aside(const fs::path& file, Aside how) {
    std::error_code ec;
    fs::path aside;
    if (how == Aside::Move) {
        aside = aside_name(file);
        fs::rename(file, aside, ec);
    } else {
        auto bytes = read(file, HISTORY_LIMIT);
        if (!bytes) return std::unexpected(bytes.error());
        // Passing the bytes lets an earlier identical copy be found again, so setting aside the
        // same unchanged file repeatedly does not pile up copies. The exists() test below then
        // skips the copying.
        aside = aside_name(file, *bytes);
        if (!fs::exists(aside, ec)) fs::copy_file(file, aside, ec);
    }
    if (ec) return std::unexpected(ec.message());
    return aside;
}

// False means the file could not be kept aside. Nothing here blocks later writes: the caller has
// to act on the result to keep the "not written this run" promise of the log line.
bool keep_aside(std::string_view tag, const fs::path& relative, std::string_view why, Aside how) {
    const auto aside = set_aside(user_dir() / relative, how);
    if (!aside) {
        engine::log::warn("{}: {} {}, and cannot be kept aside ({}); it is not written this run", tag, relative.string(), why,
                          aside.error());
        return false;
    }
    engine::log::warn("{}: {} {}; kept as {}", tag, relative.string(), why, aside->filename().string());
    return true;
}

// None covers both a missing file and an unreadable one. Only something that is really there, a
// dangling link included, is moved aside, which frees the name for a new file.
std::optional<Bytes> read_user_or_aside(std::string_view tag, const fs::path& relative, std::uint64_t limit) {
    auto got = read_user_file(relative, limit);
    if (got) return std::move(*got);
    const fs::path path = user_dir() / relative;
    std::error_code ec;
    if (fs::exists(path, ec) || fs::is_symlink(path, ec))
        (void)keep_aside(tag, relative, "cannot be read (" + got.error() + ")", Aside::Move);
    return std::nullopt;
}

}  // namespace vorn
