// Test fixtures of the world: a scratch data folder with synthetic world folders written by the
// test writers, and a headless app with the asset stores and the world plug-in.
#pragma once

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "assets/loader.hpp"
#include "assets/plugin.hpp"
#include "engine/app/app.hpp"
#include "engine/render/plugin.hpp"
#include "support/formats/formats.hpp"
#include "support/sandbox/sandbox.hpp"
#include "vocab/world/map.hpp"
#include "vocab/world/world.hpp"

namespace world_test {

namespace tf = test_formats;
using Bytes = std::vector<std::uint8_t>;

// The planes of one synthetic world folder, 256 x 256 cells, index x + 256 y.
struct Planes {
    std::vector<std::int32_t> heights = std::vector<std::int32_t>(65536, 0);
    tf::Pic light = tf::Pic::solid(256, 256, 255, 255, 255);
    Bytes layer1 = Bytes(65536, 0);
    Bytes layer2 = Bytes(65536, 255);
    Bytes alpha = Bytes(65536, 0);
    Bytes attr = Bytes(65536, 0);

    // Heights from f(x, y).
    Planes& heights_by(const std::function<std::int32_t(int, int)>& f) {
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) heights[std::size_t(x + 256 * y)] = f(x, y);
        return *this;
    }
    // Writes the four terrain files of "World{n}" under `data`.
    void write(const std::filesystem::path& data, std::uint32_t n) const {
        const auto folder = data / fmt::format("World{}", n);
        tf::write(folder / "TerrainHeight.OZB", tf::height24(heights));
        tf::write(folder / "TerrainLight.OZJ", tf::light(light));
        tf::write(folder / fmt::format("EncTerrain{}.map", n), tf::map_file(layer1, layer2, alpha));
        tf::write(folder / fmt::format("EncTerrain{}.att", n), tf::att_file(tf::att_wide_plain(attr)));
    }
};

// A tile texture of one colour, `w` pixels wide.
inline void write_tile(const std::filesystem::path& path, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                       std::uint32_t w = 64) {
    tf::write(path, tf::ozj(tf::Pic::solid(w, w, r, g, b)));
}

// A scratch folder with VORN_DATA, VORN_OVERLAY and the user folder inside it.
class DataFolder : public support::Sandbox {
protected:
    DataFolder()
        : Sandbox("vorn-world", {"VORN_DATA", "VORN_OVERLAY", "VORN_BUNDLE_DATA", "VORN_LOADING_HOLD", "VORN_NOFOG",
                                 "VORN_CONTENT", "XDG_DATA_HOME"}) {}
    void SetUp() override {
        Sandbox::SetUp();
        set("VORN_DATA", data().string());
        set("VORN_OVERLAY", (root / "Overlay").string());
        set("XDG_DATA_HOME", (root / "user").string());
        set("HOME", (root / "home").string());
        std::filesystem::create_directories(data());
    }
    std::filesystem::path data() const { return root / "Data"; }
};

// The loader over an app's stores.
inline assets::Loader loader_of(engine::app::App& app) {
    auto& w = app.world();
    return {w.resource<assets::Meshes>(), w.resource<assets::Materials>(), w.resource<assets::Images>(),
            w.resource<assets::Cache>()};
}

// A model of one bone (`keys` keys, one unit along x each) with one triangle per named mesh,
// each mesh with its texture name and id.
inline tf::Model model_of(std::vector<std::pair<std::string, std::uint16_t>> meshes, std::int16_t keys = 1) {
    tf::Model m = tf::tiny_model(keys);
    const tf::Mesh proto = m.meshes[0];
    m.meshes.clear();
    for (auto& [name, id] : meshes) {
        tf::Mesh mesh = proto;
        mesh.texture = name;
        mesh.texture_id = id;
        m.meshes.push_back(mesh);
    }
    return m;
}

// A level terrain at `height`, lit `light` everywhere, one tile layer, no attributes.
inline vorn::Terrain level_terrain(float light, float height = 0.0f) {
    vorn::Terrain t;
    t.height.assign(65536, height);
    t.light.assign(65536, glm::vec3(light));
    t.layer1.assign(65536, 0);
    t.layer2.assign(65536, 255);
    t.alpha.assign(65536, 0);
    t.attr.assign(65536, 0);
    t.attr_kept = t.attr;
    return t;
}

}  // namespace world_test
