// Start-up decisions taken before the engine runs, kept apart from main so tests can
// check them.
#include "startup/plugin.hpp"

#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "net/addr.hpp"
#include "server_host/server_host.hpp"
#include "vorn/files.hpp"

#include <fmt/core.h>

#include <array>
#include <filesystem>

namespace startup {

// Turns environment variables and the server host into plain values, so most of the decisions are
// functions of their arguments alone. window_desc() and world() read the environment and pass it
// to window_size() and world_offset(); missing_data() looks at the disk instead.
bool is_local(std::string_view host) {
    constexpr std::array<std::string_view, 3> local = {"10.0.2.2", "127.0.0.1", "localhost"};
    for (auto l : local)
        if (host == l) return true;
    return false;
}

std::uint16_t world_offset(std::string_view host, const std::optional<std::string>& vorn_world) {
    if (vorn_world)
        if (auto w = text::parse_uint<std::uint16_t>(*vorn_world)) return *w;
    return is_local(host) ? 0 : 1000;
}

Size window_size(const std::optional<std::string>& vorn_size) {
    if (!vorn_size) return {};
    std::string_view s = *vorn_size;
    auto x = s.find('x');
    if (x == std::string_view::npos) return {};
    auto w = text::parse_uint<std::uint32_t>(s.substr(0, x));
    auto h = text::parse_uint<std::uint32_t>(s.substr(x + 1));
    // One bad half discards both: "800xabc" gives 1024 x 768, not 800 x 768.
    if (!w || !h) return {};
    return {*w, *h};
}

WindowDesc window_desc() {
    WindowDesc d;
    d.size = window_size(env::text("VORN_SIZE"));
    if (env::present("VORN_USER") || env::present("VORN_OFFSCREEN")) d.name = std::string(TEST_NAME);
    return d;
}

net::World world() {
    auto [host, port] = net::addr(unshifted_server_host());
    return net::World{world_offset(host, env::text("VORN_WORLD"))};
}

std::optional<std::string> missing_data() {
    auto dir = vorn::data_dir();
    std::error_code ec;
    // An empty path stands for the working directory. With the error_code overload a failed lookup
    // counts as a missing folder instead of throwing.
    if (std::filesystem::is_directory(dir.empty() ? std::filesystem::path(".") : dir, ec)) return std::nullopt;
    return fmt::format("VORN data not found at {} (set VORN_DATA)", dir.string());
}

}  // namespace startup
