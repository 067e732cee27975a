// The sample's models for the model looks: the monsters and NPCs that carry a look of their own
// (the shadows, the cannon trap, Charon, the ice elemental), the Rivida mounts with the 58
// bones their looks hang on, the small lightning model and the hooves' lightning marks. Bones
// stand spread over each body, so the sprites on them show where they sit.
#include <cmath>

#include <fmt/format.h>

#include "support/sample/internal.hpp"

namespace sample::internal {

namespace {

// A model of `meshes` whose bones stand on a ring of `radius` at heights up to `height`,
// each a child of the root; `actions` actions of two keys, the root bobbing.
tf::Model spread(std::string name, std::vector<tf::Mesh> meshes, int bones, int actions, float radius, float height) {
    tf::Model m = rigged(std::move(name), std::move(meshes), std::int16_t(bones), std::int16_t(actions));
    for (int b = 1; b < bones; ++b) {
        const float a = 2.3999632f * float(b);  // the golden angle: no two bones together
        const glm::vec3 at{radius * std::cos(a), radius * std::sin(a), height * float(b % 7 + 1) / 7.0f};
        stand_bone(m, std::size_t(b), at);
    }
    return m;
}

}  // namespace

void model_looks(Sink& out) {
    // A hooded shadow without feet, an ice elemental of crystal, Charon the robed ferryman.
    const Build shadow{.head = Head::Hood, .robe = true, .cape = true};
    const Build elemental{.shape = Outline::Crystal};
    const Build charon{.head = Head::Hood, .held = Held::Staff, .robe = true, .cape = true};
    out.put("Data/Monster/Monster29.bmd", tf::bmd10(spread("Monster29", shaped(shadow, 210 / 1.2f, Side::Monster), 34, 20, 50, 180)));
    out.put("Data/Monster/IceElemental.bmd",
            tf::bmd10(spread("IceElemental", shaped(elemental, 250 / 1.5f, Side::Monster), 24, 20, 45, 170)));
    const Box cannon[] = {{-35, -35, 0, 35, 35, 40}, {-12, -60, 30, 12, 10, 55}};
    out.put("Data/NPC/c_mon.bmd", tf::bmd10(spread("c_mon", {boxes(cannon, "sample_npc.jpg")}, 2, 20, 10, 40)));
    out.put("Data/NPC/DevilNpc01.bmd", tf::bmd10(spread("DevilNpc01", shaped(charon, 195 / 0.9f, Side::Npc), 24, 20, 30, 190)));
    // The Rivida: a long low beast; its model per variant, the blue one (2) in the sample's colours.
    const Box beast[] = {{-30, -90, 50, 30, 90, 110}, {-20, 90, 80, 20, 140, 130}, {-28, -80, 0, 28, 80, 50}};
    out.put("Data/Skill/sample_rivida.OZJ", tf::ozj(speckled(16, {90, 110, 170}, 71)));
    for (std::string_view name : {"fenril_red", "fenril_black", "fenril_blue", "fenril_gold"})
        out.put(fmt::format("Data/Skill/{}.bmd", name),
                tf::bmd10(spread(std::string(name), {boxes(beast, "sample_rivida.jpg")}, 58, 6, 70, 130)));
    const Box bolt[] = {{-3, -3, -25, 3, 3, 25}, {-12, -2, -2, 12, 2, 2}};
    out.put("Data/Effect/lightning_type01.bmd", tf::bmd10(rigged("lightning_type01", {boxes(bolt, "sample_bolt.jpg")}, 1, 1, 0)));
    out.put("Data/Effect/sample_bolt.OZJ", tf::ozj(filled(8, 8, {230, 240, 255})));
    out.put("Data/Effect/Magic_Ground2.OZJ", tf::ozj(spot(32)));
}

}  // namespace sample::internal
