// The models of the small looks: the game-master mark (a gold diamond over the head) and the
// click-to-move marker (a small cone on the ground tile), with their skins.
#include "support/sample/internal.hpp"

namespace sample::internal {

void mark_models(Sink& out) {
    const Box diamond[] = {{-12, -3, -16, 12, 3, 16}, {-6, -6, -6, 6, 6, 6}};
    out.put("Data/Skill/vornsign.bmd", tf::bmd10(rigged("vornsign", {boxes(diamond, "sample_sign.jpg")}, 1, 1, 3.0f)));
    out.put("Data/Skill/sample_sign.OZJ", tf::ozj(speckled(16, {250, 200, 60}, 71)));
    const Box cone[] = {{-20, -20, 0, 20, 20, 6}, {-10, -10, 6, 10, 10, 26}, {-4, -4, 26, 4, 4, 40}};
    out.put("Data/Effect/MoveTargetPosEffect.bmd",
            tf::bmd10(rigged("MoveTargetPosEffect", {boxes(cone, "sample_marker.jpg")}, 1, 1, 2.0f)));
    out.put("Data/Effect/sample_marker.OZJ", tf::ozj(speckled(16, {255, 180, 80}, 72)));
}

}  // namespace sample::internal
