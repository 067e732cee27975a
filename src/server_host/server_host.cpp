// Sources of the game-server address, first that yields a text wins.
#include "server_host/server_host.hpp"

#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "net/addr.hpp"
#include "vorn/files.hpp"

#include <fmt/core.h>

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

std::optional<std::string> from_file(const std::filesystem::path& path) {
    auto bytes = vorn::read(path, vorn::SETTINGS_LIMIT);
    if (!bytes) return std::nullopt;  // absent or unreadable: next source, nothing logged
    return server_host_internal::first_line(*bytes);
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
