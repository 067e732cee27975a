// Asset plug-in: the font store and its default font, read from the system's sans-serif
// (engine/platform); a missing font leaves the default slot empty with a warning.
#include "engine/asset/plugin.hpp"

#include <fstream>
#include <iterator>

#include "engine/log/log.hpp"
#include "engine/platform/platform.hpp"

namespace engine::asset {

namespace {

Font system_default_font() {
    auto path = platform::system_font(false);
    if (!path) return {};
    std::ifstream f(*path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (bytes.empty()) {
        log::warn("asset: default font {} unreadable", path->string());
        return {};
    }
    return {path->filename().string(), std::move(bytes)};
}

}  // namespace

void AssetPlugin::build(app::App& app) const {
    register_asset<Font>(app);
    app.world().resource<Assets<Font>>().set_default(system_default_font());
}

}  // namespace engine::asset
