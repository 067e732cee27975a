// The sample's Rirevo: his body (monster 275) with the 101 bones his glow and attacks hang on
// and seven actions long enough for his attack and die frames, the eight pieces he breaks into,
// his ghost, the phoenix and dragon-head models of his attacks, the sprites they draw with and
// his sounds. Boxes on bones, each in a colour of its own so the pieces tell apart.
#include <cmath>

#include <fmt/format.h>

#include "support/sample/internal.hpp"

namespace sample::internal {

namespace {

constexpr std::int16_t KEYS = 20;  // every action long enough for frame 15 of his death

// `model` with `actions` actions of KEYS keys, bone b (b > 0) standing at `where(b)` under
// the root, which bobs.
template <class Where>
tf::Model keyed(std::string name, std::vector<tf::Mesh> meshes, int bones, int actions, Where where) {
    tf::Model m = rigged(std::move(name), std::move(meshes), std::int16_t(bones), std::int16_t(actions));
    for (auto& a : m.actions) a.keys = KEYS;
    for (int b = 0; b < bones; ++b) {
        const glm::vec3 at = b == 0 ? glm::vec3(0.0f) : where(b);
        for (auto& keys : m.bones[std::size_t(b)].keys) {
            keys.clear();
            for (int k = 0; k < KEYS; ++k) {
                const float bob = b == 0 ? 4.0f * std::sin(float(k) * 0.6f) : 0.0f;
                keys.push_back({at + glm::vec3(0, 0, bob), {0, 0, 0}});
            }
        }
    }
    return m;
}

// Where his named bones stand (model units; he is drawn at twice this size): the body centre
// (4), the ember (6), the eyes (8, 9), the attack origin (49), the staff's tip (100); the
// others spread over the body.
glm::vec3 body_bone(int b) {
    switch (b) {
    case 4: return {0, 0, 90};
    case 6: return {0, -10, 120};
    case 8: return {-10, -22, 150};
    case 9: return {10, -22, 150};
    case 49: return {0, -30, 110};
    case 100: return {70, -10, 175};
    default: break;
    }
    const float a = 2.3999632f * float(b);
    return {35 * std::cos(a), 35 * std::sin(a), 20 + float(b % 9) * 15};
}

}  // namespace

void rirevo(Sink& out) {
    const Box body[] = {{-35, -25, 0, 35, 25, 130}, {-18, -18, 130, 18, 18, 165}, {-55, -12, 95, -35, 12, 125},
                        {35, -12, 95, 55, 12, 125}};
    const Box staff[] = {{66, -14, 0, 74, -6, 170}, {62, -18, 170, 78, -2, 182}};
    out.put("Data/Monster/sample_rirevo.OZJ", tf::ozj(speckled(16, {120, 60, 150}, 91)));
    out.put("Data/Monster/sample_rirevo_staff.OZJ", tf::ozj(speckled(16, {200, 180, 90}, 92)));
    out.put("Data/Monster/monster65.bmd",
            tf::bmd10(keyed("monster65", {boxes(body, "sample_rirevo.jpg"), boxes(staff, "sample_rirevo_staff.jpg")}, 101,
                            7, body_bone)));

    // The pieces: each a box of its own colour.
    constexpr std::string_view PIECES = "habcdefg";
    for (std::size_t i = 0; i < PIECES.size(); ++i) {
        const std::string texture = fmt::format("sample_piece_{}.jpg", PIECES[i]);
        const std::uint8_t c = std::uint8_t(90 + 20 * i);
        out.put(fmt::format("Data/Monster/sample_piece_{}.OZJ", PIECES[i]), tf::ozj(speckled(16, {c, 70, std::uint8_t(200 - c / 2)}, 93 + std::uint32_t(i))));
        const Box chunk[] = {{-20, -20, -20, 20, 20, 20}};
        out.put(fmt::format("Data/Monster/cd71{}.bmd", PIECES[i]),
                tf::bmd10(keyed(fmt::format("cd71{}", PIECES[i]), {boxes(chunk, texture)}, 1, 1, body_bone)));
    }

    // His ghost: the body again, pale, on the same bones.
    out.put("Data/Monster/sample_ghost.OZJ", tf::ozj(speckled(16, {200, 210, 235}, 101)));
    out.put("Data/Monster/cundun_gone.bmd",
            tf::bmd10(keyed("cundun_gone", {boxes(body, "sample_ghost.jpg")}, 12, 1, body_bone)));

    // A phoenix (his first attack plays its action 1) and a dragon head with its eyes on bones 3 and 4.
    const Box bird[] = {{-8, -30, -6, 8, 20, 6}, {-45, -5, -2, 45, 10, 2}};
    out.put("Data/Skill/sample_phoenix.OZJ", tf::ozj(speckled(16, {255, 140, 40}, 102)));
    out.put("Data/Skill/phoenix.bmd", tf::bmd10(keyed("phoenix", {boxes(bird, "sample_phoenix.jpg")}, 2, 2, body_bone)));
    const Box head[] = {{-15, -40, -12, 15, 20, 12}, {-10, -60, -8, 10, -40, 4}};
    out.put("Data/Skill/sample_dragon.OZJ", tf::ozj(speckled(16, {90, 200, 120}, 103)));
    out.put("Data/Skill/dragonhead.bmd",
            tf::bmd10(keyed("dragonhead", {boxes(head, "sample_dragon.jpg")}, 5, 1, [](int b) {
                return b == 3 ? glm::vec3(-8, -45, 8) : b == 4 ? glm::vec3(8, -45, 8) : glm::vec3(0, -10 * b, 0);
            })));

    // The sprites of his effects not drawn elsewhere in the sample.
    for (std::string_view name : {"Effect/JointSpirit02.OZJ", "Effect/waterFall3.OZJ", "Effect/waterFall4.OZJ",
                                  "Object8/drop01.OZJ"})
        out.put(fmt::format("Data/{}", name), tf::ozj(spot(32)));
}

}  // namespace sample::internal
