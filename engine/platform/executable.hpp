// Where the running program's file is, so an install can find the folders it ships beside it.
// Depends on the standard library only.
#pragma once

#include <filesystem>
#include <optional>

namespace engine::platform {

// The absolute path of the running executable; none when the system does not say.
[[nodiscard]] std::optional<std::filesystem::path> executable_path();

}  // namespace engine::platform
