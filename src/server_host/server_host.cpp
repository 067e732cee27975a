// Sources of the game-server address, first that yields a text wins. The address is asked for
// at every dial and by the web requests' threads; a bad "server.txt" is said once.
#include "server_host/server_host.hpp"

#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "net/addr.hpp"
#include "vorn/files.hpp"

#include <sys/stat.h>

#include <fmt/core.h>

#include <mutex>
#include <set>

namespace server_host_internal {

std::optional<std::string> first_line(std::span<const std::uint8_t> file) {
    if (!text::is_utf8(file)) return std::nullopt;
    std::string_view all(reinterpret_cast<const char*>(file.data()), file.size());
    std::string_view line = all.substr(0, all.find('\n'));
    if (line.ends_with('\r')) line.remove_suffix(1);
    line = text::trim(line);
    if (line.empty()) return std::nullopt;
    return std::string(line);
}

std::string shifted(const std::string& address, std::uint16_t world) {
    if (world == 0) return address;
    auto [host, port] = net::addr(address);
    return fmt::format("{}:{}", host, static_cast<std::uint16_t>(port + world));
}

}  // namespace server_host_internal

namespace {

// The bad files said so far (path and fault): the one piece of process state here, so that an
// unusable file is said once however often the address is asked for. Never freed: threads ask
// while the process exits.
struct Said {
    std::mutex lock;
    std::set<std::string> said;
};

void say_once(const std::filesystem::path& path, std::string_view fault) {
    static Said* s = new Said;
    {
        std::lock_guard g(s->lock);
        if (!s->said.insert(path.string() + '\n' + std::string(fault)).second) return;
    }
    engine::log::warn("server_host: {} {}; the next source of the address is used", path.string(), fault);
}

std::optional<std::string> from_file(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;  // absent: the next source
    if (!S_ISREG(st.st_mode)) {
        say_once(path, "is not a regular file");
        return std::nullopt;
    }
    auto bytes = vorn::read(path, vorn::SETTINGS_LIMIT);
    if (!bytes) {
        say_once(path, "cannot be read (" + bytes.error() + ")");
        return std::nullopt;
    }
    auto line = server_host_internal::first_line(*bytes);
    if (!line) say_once(path, "holds no address (its first line is empty or not UTF-8 text)");
    return line;
}

}  // namespace

std::string unshifted_server_host() {
    if (auto v = env::text("VORN_SERVER")) return *v;
    if (auto v = from_file(vorn::user_dir() / "server.txt")) return *v;
    if (auto b = vorn::bundled())
        if (auto v = from_file(*b / "server.txt")) return *v;
    return "127.0.0.1";
}

std::string server_host(std::uint16_t world) {
    return server_host_internal::shifted(unshifted_server_host(), world);
}
