// Cell and ground poses of item models, with the level overrides.
#include "items/look.hpp"

#include <gtest/gtest.h>

namespace {

using item_display::GroundPose;
using item_display::Pose;

items::Item kind(std::uint8_t group, std::uint16_t number, std::uint8_t level = 0) {
    items::Item it;
    it.group = group;
    it.number = number;
    it.level = level;
    return it;
}

TEST(Poses, KindsWithoutARowGetTheDefaults) {
    const Pose def{0.5f, 0.6f, 0.0025f, 0, 0, 0, 270, -10, 0, 0};
    EXPECT_EQ(item_display::display(0, 29), def);
    EXPECT_EQ(item_display::display(16, 0), def);
    EXPECT_EQ(item_display::ground(0, 29), (GroundPose{std::nullopt, 0, 0, -45, 0}));
    EXPECT_EQ(item_display::ground(200, 1), (GroundPose{std::nullopt, 0, 0, -45, 0}));
}

TEST(Poses, GroupPosesAndOverrides) {
    struct Case {
        std::uint8_t group;
        std::uint16_t number;
        Pose pose;
    };
    const Case cases[] = {
        {0, 1, {0.8f, 0.85f, 0.0025f, 0, 0, 0, 180, 270, 15, 0}},
        {0, 9, {0.8f, 0.85f, 0.0025f, 0, 0, 0, 180, 270, 25, 0}},
        {0, 33, {0.55f, 0.6f, 0.0035f, 0.002f, 0.02f, 0, 0, 0, 0, 0}},
        {2, 9, {0.8f, 0.7f, 0.003f, 0, 0, 0, 180, 270, 15, 0}},
        {4, 7, {0.5f, 0.6f, 0.0012f, 0, 0, 0, 0, 270, 15, 0}},
        {5, 22, {0.6f, 0.55f, 0.004f, 0, 0, 0, 0, 0, 0, 0}},
        {6, 14, {0.5f, 0.6f, 0.0025f, -0.025f, -0.055f, 0, 270, 270, 0, 0}},
        {6, 21, {0.55f, 0.5f, 0.0025f, 0, 0, 0, 270, 270, 0, 0}},
        {7, 40, {0.5f, 0.8f, 0.007f, 0, -0.05f, 0, -90, 25, 0, -160}},
        {8, 4, {0.5f, 1.05f, 0.0039f, 0, 0, 0, 270, -10, 0, -100}},
        {9, 11, {0.5f, 0.9f, 0.0033f, 0, -0.08f, 0, 270, 0, 0, -50}},
        {10, 38, {0.5f, 0.9f, 0.0032f, 0, 0, 0, 270, -10, 0, -70}},
        {12, 110, {0.5f, 0.6f, 0.0017f, 0, 0, 0, 0, 0, 0, 0}},
        {12, 4, {0.5f, 0.4f, 0.002f, 0, 0, 0, 270, -10, 0, 0}},
        {13, 22, {0.5f, 0.7f, 0.0025f, 0, 0, 0, 270, 160, 20, 0}},
        {14, 171, {0.5f, 0.95f, 0.0025f, 0, 0.08f, 0, 0, 0, 0, 0}},
        {15, 30, {0.5f, 0.6f, 0.0023f, 0.03f, 0.03f, 0, 270, 0, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(item_display::display(c.group, c.number), c.pose) << int(c.group) << "/" << c.number;
}

TEST(Poses, Ground) {
    EXPECT_EQ(item_display::ground(0, 19), (GroundPose{0.7f, 60, 0, -45, 0}));
    EXPECT_EQ(item_display::ground(0, 18), (GroundPose{std::nullopt, 60, 0, -45, 0}));
    EXPECT_EQ(item_display::ground(4, 18), (GroundPose{std::nullopt, 90, 0, -45, 0}));
    EXPECT_EQ(item_display::ground(7, 41), (GroundPose{1.5f, 0, 0, 45, -160}));
    EXPECT_EQ(item_display::ground(12, 33), (GroundPose{0.3f, 0, 0, 90, 0}));
    EXPECT_EQ(item_display::ground(14, 86), (GroundPose{0.7f, 0, 0, 90, 0}));
}

TEST(Look, LevelOverrides) {
    const Pose box = item_display::display(14, 11);
    EXPECT_EQ(items::look(kind(14, 11, 4)), box);
    EXPECT_EQ(items::look(kind(14, 11, 7)), box);
    EXPECT_EQ(items::look(kind(14, 11, 3)), (Pose{0.5f, 0.5f, 0.0039f, 0, 0, 0, 270, 90, 0, 0}));
    Pose small = box;
    small.scale = 0.001f;
    EXPECT_EQ(items::look(kind(14, 11, 10)), small);
    Pose arch = item_display::display(0, 19);
    arch.anchor_x = 0.7f;
    arch.anchor_y = 0.8f;
    arch.scale = 0.001f;
    EXPECT_EQ(items::look(kind(13, 19, 1)), arch);
    EXPECT_EQ(items::look(kind(0, 0, 9)), item_display::display(0, 0));
}

TEST(Look, GroundLevelOverrides) {
    EXPECT_EQ(items::ground_look(kind(13, 19, 1)), item_display::ground(0, 19));
    EXPECT_EQ(items::ground_look(kind(13, 19, 2)), item_display::ground(4, 18));
    EXPECT_EQ(items::ground_look(kind(13, 19, 5)), (GroundPose{std::nullopt, 0, 270, -45, 0}));
    EXPECT_EQ(items::ground_look(kind(14, 11, 9)), (GroundPose{0.2f, 0, 0, -45, 0}));
    EXPECT_EQ(items::ground_look(kind(14, 11, 4)), item_display::ground(14, 11));
}

}  // namespace
