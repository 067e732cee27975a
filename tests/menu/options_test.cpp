// The volumes of the options record: versioned and older files, missing numbers, caps, and
// the sound and scripted-run switches.
#include <gtest/gtest.h>

#include "engine/base/env.hpp"
#include "menu/menu.hpp"

namespace menu {
namespace {

TEST(AudioFields, WholeNumbersUpTo255InFileOrder) {
    EXPECT_EQ(audio_fields("v4 1 +70 -3 256 x9 nomana 255\n0"), (std::vector<std::uint8_t>{1, 70, 255, 0}));
    EXPECT_TRUE(audio_fields("").empty());
}

TEST(Volumes, FromTheFileAndTheSwitches) {
    struct Case {
        const char* text;
        bool sound, scripted;
        std::uint8_t master, effects, music, area;
    } cases[] = {
        {"v4 1 70 40 0 1 1 1 0 80 30 1 0 50", false, false, 80, 70, 40, 30},
        {"v3 1 70 40 0 1 1 1 0 80 30 1 0 50", false, false, 80, 70, 40, 30},
        {"v4 1 170 40 0 1 1 1 0 180 30", false, false, 100, 100, 40, 30},
        {"v4 1 70", false, false, 100, 70, 0, 0},
        {"v4 1 70", true, false, 100, 50, 50, 50},
        {"3 7 4", false, false, 100, 70, 40, 70},
        {"3 12 4", false, false, 100, 100, 40, 100},
        {"", false, false, 100, 0, 0, 0},
        {"", true, false, 100, 50, 50, 50},
        {"v4 1 70 40 0 1 1 1 0 80 30", false, true, 80, 0, 0, 0},
        {"v4 1 70 40 0 1 1 1 0 80 30", true, true, 80, 50, 50, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << '"' << c.text << "\" sound " << c.sound << " scripted " << c.scripted);
        Menu m;
        m.read_volumes(c.text, c.sound, c.scripted);
        EXPECT_EQ(m.master, c.master);
        EXPECT_EQ(m.effects, c.effects);
        EXPECT_EQ(m.music, c.music);
        EXPECT_EQ(m.area, c.area);
    }
}

TEST(EnhancedEffects, OnUnlessTheVanillaSwitchIsSet) {
    env::Scoped folder("XDG_DATA_HOME", "/nonexistent/vorn-options-test");
    env::Scoped data("VORN_DATA", "/nonexistent/vorn-options-test");
    env::Scoped overlay("VORN_OVERLAY", "/nonexistent/vorn-options-test");
    {
        env::Scoped vanilla("VORN_VANILLA", std::nullopt);
        EXPECT_TRUE(menu::load().enhanced_effects);
    }
    env::Scoped vanilla("VORN_VANILLA", "");
    EXPECT_FALSE(menu::load().enhanced_effects) << "present, even empty, is enough";
}

}  // namespace
}  // namespace menu
