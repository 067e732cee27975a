// Safe writes: temporary file in the same folder, flushed, then renamed over the target.
// Failures are logged at warn with the file's name and returned to the caller.
#include "vorn/files.hpp"

#include "engine/log/log.hpp"
#include "engine/platform/signals.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <fmt/core.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace fs = std::filesystem;

namespace vorn {
namespace {

std::expected<void, std::string> failed(const fs::path& path, const std::string& why) {
    engine::log::warn("vorn: cannot write {}: {}", path.string(), why);
    return std::unexpected(fmt::format("cannot write {}: {}", path.string(), why));
}

bool write_all(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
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
    tmp += fmt::format(".tmp-{}-{}", ::getpid(), serial++);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return failed(path, std::strerror(errno));
    bool ok = write_all(fd, bytes) && ::fsync(fd) == 0;
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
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
    bool inside = !relative.empty() && relative.is_relative() && !relative.has_root_name();
    for (const auto& c : relative)
        if (c == "..") inside = false;
    if (!inside) return failed(relative, "not a path inside the user folder");
    return write_file(user_dir() / relative, bytes);
}

std::expected<void, std::string> write_user_file(const fs::path& relative, std::string_view text) {
    return write_user_file(relative, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace vorn
