// Linux: the kernel names the running executable in /proc/self/exe.
#include "engine/platform/executable.hpp"

#include <system_error>

namespace engine::platform {

std::optional<std::filesystem::path> executable_path() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return std::nullopt;
    return exe;
}

}  // namespace engine::platform
