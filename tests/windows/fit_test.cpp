// Fitting an item model into a rectangle: the scale that makes its turned extent fill the
// rectangle's tighter side, its centre, and the models that cannot be fitted.
#include <gtest/gtest.h>

#include "windows/fit.hpp"

namespace {

// One triangle with corners at the given points, on bone 0.
vorn::BmdMesh triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    vorn::BmdMesh m;
    m.vertices = {{0, a}, {0, b}, {0, c}};
    m.corners = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    return m;
}

TEST(FitIn, TheTighterSideOfTheRectangleDecides) {
    const std::vector<vorn::BmdMesh> meshes{triangle({0, 0, 0}, {2, 0, 0}, {0, 1, 4})};
    const glm::mat4 bone{1.0f};
    const auto fit = windows::fit_in(meshes, std::span(&bone, 1), {0, 0, 550, 137.5f}, glm::quat{1, 0, 0, 0}, 1);
    ASSERT_TRUE(fit);
    // Extent 2 x 1 units at 137.5 pixels each: 275 x 137.5; the height allows 1.
    EXPECT_FLOAT_EQ(fit->first, 1.0f);
    EXPECT_EQ(fit->second, glm::vec3(1, 0.5f, 2));
    const auto half = windows::fit_in(meshes, std::span(&bone, 1), {0, 0, 550, 137.5f}, glm::quat{1, 0, 0, 0}, 2);
    EXPECT_FLOAT_EQ(half->first, 0.5f) << "a model twice as big";
    EXPECT_EQ(half->second, glm::vec3(2, 1, 4));
}

TEST(FitIn, NothingToFit) {
    const glm::mat4 bone{1.0f};
    EXPECT_FALSE(windows::fit_in({}, std::span(&bone, 1), {0, 0, 10, 10}, glm::quat{1, 0, 0, 0}, 1)) << "no meshes";
    const std::vector<vorn::BmdMesh> flat{triangle({0, 0, 0}, {0, 1, 0}, {0, 2, 5})};
    EXPECT_FALSE(windows::fit_in(flat, std::span(&bone, 1), {0, 0, 10, 10}, glm::quat{1, 0, 0, 0}, 1)) << "no width seen";
}

}  // namespace
