// The Voveved bow of the small world's fortress archer: a bow whose bones run along its limb,
// so the lights on its held bones 10, 16, 28 and 34 sit where they show.
#include "items/item.hpp"
#include "items/kinds.hpp"
#include "support/sample/internal.hpp"

namespace sample::internal {

void weapon_looks(Sink& out) {
    items::Item bow;
    bow.group = 4;
    bow.number = 22;
    const auto path = items::model(bow);
    if (!path) return;
    // The sample's skeleton keeps every bone at the feet, so the bow stands beside its bearer
    // (70 units out, from knee to head height) rather than in a hand inside the body.
    const Box limbs[] = {{67, -3, 40, 73, 3, 160}, {73, -3, 150, 88, 3, 158}, {73, -3, 42, 88, 3, 50}};
    const Box cord[] = {{87, -0.5f, 48, 88, 0.5f, 152}};
    constexpr std::int16_t BONES = 40;
    tf::Model m = rigged(std::string(*path), {boxes(limbs, "sample_wood.jpg"), boxes(cord, "sample_feather.jpg")},
                         BONES, 1, 0.0f);
    // Bone b stands a little further up the bow each, at the limbs' front.
    for (std::int16_t b = 1; b < BONES; ++b) stand_bone(m, std::size_t(b), {74, -4, 40 + 120 * float(b) / float(BONES)});
    out.put("Data/" + std::string(*path), tf::bmd10(m));
}

}  // namespace sample::internal
