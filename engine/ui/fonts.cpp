// System font stand-ins and font file reading.
#include "engine/ui/fonts.hpp"

#include <fstream>
#include <iterator>

#include "engine/log/log.hpp"
#include "engine/platform/platform.hpp"

namespace engine::ui {

// Maps three exact, case-sensitive font names to platform paths and, independently, reads a whole
// file into a font asset without checking its format.
std::optional<std::filesystem::path> system_font_file(std::string_view name) {
    if (name == "Arial.ttf") return platform::system_font(false);
    if (name == "Arial Bold.ttf") return platform::system_font(true);
    if (name == "BarlowSemiCondensed-Bold.ttf") return platform::touch_font();
    return std::nullopt;
}

std::optional<asset::Font> load_font(const std::filesystem::path& path) {
    std::ifstream f(path, std::ios::binary);
    // The extra parentheses keep this from parsing as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // A stream that failed to open yields no bytes, so this covers missing and zero-length files
    // alike.
    if (bytes.empty()) {
        log::info("ui: font {} cannot be read", path.string());
        return std::nullopt;
    }
    // Only the last path component becomes the name: "/a/b.ttf" gives "b.ttf".
    return asset::Font{path.filename().string(), std::move(bytes)};
}

}  // namespace engine::ui
