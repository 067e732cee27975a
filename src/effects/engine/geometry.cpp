// effects::scroll and effects::degenerate.
#include "effects/engine/geometry.hpp"

namespace effects {

using namespace engine::ecs;

namespace {

// Writes a texture shift into the materials of a model and resets meshes to a placeholder
// triangle. Scrolling visits the model entity and its direct children, not deeper descendants, and
// degenerate fills a new mesh through blank.
void slide(const Parts& parts, engine::asset::Assets<engine::render::StandardMaterial>& materials, Entity part,
           float offset) {
    const engine::render::MeshMaterial3d* m = parts.try_get(part);
    if (!m) return;
    if (engine::render::StandardMaterial* mat = materials.try_get_mut(m->material)) {
        glm::mat3 t(1.0f);
        // Column 2 holds the translation; the offset is absolute, so passing 0.25 twice still
        // leaves 0.25.
        t[2] = glm::vec3(offset, 0.0f, 1.0f);
        mat->uv_transform = t;
    }
}

}  // namespace

void scroll(const Parts& parts, const Kids& kids, engine::asset::Assets<engine::render::StandardMaterial>& materials,
            Entity model, float offset) {
    slide(parts, materials, model, offset);
    if (const Children* c = kids.try_get(model))
        for (Entity part : *c) slide(parts, materials, part, offset);
}

engine::render::Mesh degenerate() {
    engine::render::Mesh m;
    blank(m);
    return m;
}

void blank(engine::render::Mesh& m) {
    m.topology = engine::render::Topology::Triangles;
    m.positions.assign(3, glm::vec3(0.0f));
    m.normals.clear();
    m.uv1.clear();
    m.uv0.assign(3, glm::vec2(0.0f));
    m.colors.assign(3, glm::vec4(0.0f));
    // Emplacing over an existing list would throw away its storage.
    if (!m.indices) m.indices.emplace();
    m.indices->assign({0, 1, 2});
}

}  // namespace effects
