// The client's system fonts by their file names. "Arial.ttf" and "Arial Bold.ttf" are served
// here by the metric-compatible Liberation Sans regular and bold (same advance widths), found
// through engine/platform; a macOS build would read the named files themselves. The touch
// HUD's "BarlowSemiCondensed-Bold.ttf" is built into the client (src/touch_hud); looked up by name
// here, it is served by Liberation Sans Narrow Bold, of similar metrics.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/asset/plugin.hpp"

namespace engine::ui {

// Where the system font of that file name lies here; none when it is not installed or the
// name is not one of the stand-ins.
[[nodiscard]] std::optional<std::filesystem::path> system_font_file(std::string_view name);

// The font file read into a font asset; none (with a log line) when it cannot be read.
[[nodiscard]] std::optional<asset::Font> load_font(const std::filesystem::path& path);

}  // namespace engine::ui
