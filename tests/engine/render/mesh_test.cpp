// The mesh check that stands between a mesh and the GPU: every attribute one per vertex (or
// none), every index below the vertex count.
#include "engine/render/mesh.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace {

using engine::render::Mesh;

// A triangle of three vertices with every attribute.
Mesh triangle() {
    Mesh m;
    // These three positions set the vertex count that the other lengths and the indices are
    // measured against, which is why the expected messages speak of "3 vertices".
    m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m.normals.assign(3, {0, 0, 1});
    m.uv0.assign(3, {0, 0});
    m.uv1.assign(3, {0, 0});
    m.colors.assign(3, {1, 1, 1, 1});
    m.indices = std::vector<uint32_t>{0, 1, 2};
    return m;
}

// An edit is applied to a valid mesh and the text that check() returns is compared whole, so
// rewording a message there means changing it here too.
TEST(MeshCheck, AttributeLengthsAndIndexRange) {
    struct Case {
        const char* what;
        std::function<void(Mesh&)> edit;
        // The exact text expected from check(); an empty one means that the mesh passes.
        std::string why;
    };
    // The index bound is exclusive: with three vertices, index 2 passes and index 3 fails. An
    // optional attribute may be cleared, but one that is present must match the vertex count.
    // Messages number the levels from 1, so the bad index in the second list is reported as level
    // 2.
    const Case cases[] = {
        {"as built", [](Mesh&) {}, ""},
        {"no indices", [](Mesh& m) { m.indices.reset(); }, ""},
        {"no optional attributes", [](Mesh& m) { m.normals.clear(), m.uv0.clear(), m.uv1.clear(), m.colors.clear(); }, ""},
        {"the last vertex indexed", [](Mesh& m) { m.indices = std::vector<uint32_t>{2, 2, 2}; }, ""},
        {"an index equal to the vertex count", [](Mesh& m) { m.indices = std::vector<uint32_t>{0, 1, 3}; },
         "index 3 past 3 vertices"},
        {"an index far past the end", [](Mesh& m) { m.indices = std::vector<uint32_t>{0xFFFFFFFF, 0, 1}; },
         "index 4294967295 past 3 vertices"},
        {"indices into no vertices", [](Mesh& m) { m.positions.clear(), m.normals.clear(), m.uv0.clear(), m.uv1.clear(), m.colors.clear(); },
         "index 0 past 0 vertices"},
        {"a normal short", [](Mesh& m) { m.normals.pop_back(); }, "2 normals for 3 vertices"},
        {"a UV too many", [](Mesh& m) { m.uv0.emplace_back(0, 0); }, "4 UVs for 3 vertices"},
        {"a second UV short", [](Mesh& m) { m.uv1.pop_back(); }, "2 second UVs for 3 vertices"},
        {"a colour short", [](Mesh& m) { m.colors.pop_back(); }, "2 colours for 3 vertices"},
        {"a level", [](Mesh& m) { m.levels = {{0, 1, 2}}; }, ""},
        {"a level past the vertices", [](Mesh& m) { m.levels = {{0, 1, 2}, {0, 3, 1}}; },
         "level 2 index 3 past 3 vertices"},
        {"a level of broken triangles", [](Mesh& m) { m.levels = {{0, 1}}; },
         "level 1 has 2 indices, not whole triangles"},
        {"levels without indices", [](Mesh& m) { m.indices.reset(), m.levels = {{0, 1, 2}}; },
         "levels of a mesh without indexed triangles"},
    };
    for (const Case& c : cases) {
        // Built anew for each case, as the edit changes the mesh in place and would otherwise
        // carry over into the next row.
        Mesh m = triangle();
        c.edit(m);
        EXPECT_EQ(m.check(), c.why) << c.what;
    }
}

}  // namespace
