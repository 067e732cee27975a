// The sample's twin bosses: Rirevo's Hunger (760) and Rirevo's Vigil (761), each a body of boxes
// on 69 bones with ten actions long enough for their hit frames, their hands, chest and the
// mist bones where the effects hang; and the sprites of their effects not drawn elsewhere.
#include <cmath>

#include <fmt/format.h>

#include "support/sample/internal.hpp"

namespace sample::internal {

namespace {

constexpr int BONES = 69, ACTIONS = 10, KEYS = 14;

struct Named {
    int bone;
    glm::vec3 at;
};

// Bone b of a twin: its named bones first, the rest spread over the body.
glm::vec3 twin_bone(int b, std::span<const Named> named) {
    for (const Named& n : named)
        if (n.bone == b) return n.at;
    const float a = 2.3999632f * float(b);
    return {30 * std::cos(a), 30 * std::sin(a), 30 + float(b % 7) * 15};
}

tf::Model twin(std::string name, std::string_view texture, std::span<const Named> named, float reach) {
    const Box body[] = {{-28, -20, 20, 28, 20, 120}, {-15, -15, 120, 15, 15, 150}, {-45, -10, 85, -28, 10, 110},
                        {28, -10, 85, 45, 10, 110}};
    tf::Model m = rigged(std::move(name), {boxes(body, std::string(texture))}, BONES, ACTIONS);
    for (auto& a : m.actions) a.keys = KEYS;
    for (int b = 0; b < BONES; ++b) {
        const glm::vec3 at = b == 0 ? glm::vec3(0.0f) : twin_bone(b, named);
        auto& per_action = m.bones[std::size_t(b)].keys;
        for (std::size_t act = 0; act < per_action.size(); ++act) {
            auto& keys = per_action[act];
            keys.clear();
            const bool swing = act == 3 || act == 4 || act == 8 || act == 9;
            for (int k = 0; k < KEYS; ++k) {
                // The hands reach forward through a swing; the root bobs.
                const float s = std::sin(float(k) / KEYS * 3.14159f);
                glm::vec3 p = at;
                if (b == 0) p.z += 4 * std::sin(float(k) * 0.5f);
                else if (swing && at.z > 80 && std::abs(at.x) > 40) p.y -= reach * s;
                keys.push_back({p, {0, 0, 0}});
            }
        }
    }
    return m;
}

}  // namespace

void twins(Sink& out) {
    static constexpr Named RED[] = {{11, {-55, -5, 100}}, {24, {55, -5, 100}}, {5, {0, 0, 95}}, {7, {0, -20, 110}},
                                    {35, {-20, 10, 140}}, {36, {20, 10, 140}}, {37, {0, 15, 60}}};
    static constexpr Named VIOLET[] = {{16, {-55, -5, 100}}, {44, {55, -5, 100}}, {4, {0, 0, 95}}, {7, {0, -20, 110}},
                                       {66, {-20, 10, 140}}, {67, {20, 10, 140}}, {68, {0, 15, 60}}};
    out.put("Data/Monster/sample_twin_red.OZJ", tf::ozj(speckled(16, {190, 50, 30}, 121)));
    out.put("Data/Monster/sample_twin_violet.OZJ", tf::ozj(speckled(16, {120, 60, 200}, 122)));
    out.put("Data/Monster/RirevoHunger.bmd", tf::bmd10(twin("RirevoHunger", "sample_twin_red.jpg", RED, 40)));
    out.put("Data/Monster/RirevoVigil.bmd", tf::bmd10(twin("RirevoVigil", "sample_twin_violet.jpg", VIOLET, 30)));
    for (std::string_view name : {"Effect/enemy_ring02.OZJ", "Effect/clud64.OZJ", "Effect/smokelines01.OZJ",
                                  "Effect/smokelines02.OZJ", "Effect/smokelines03.OZJ", "Effect/ghosteffect01.OZJ",
                                  "Effect/Ghosteffect02.OZJ"})
        out.put(fmt::format("Data/{}", name), tf::ozj(spot(32)));
}

}  // namespace sample::internal
