// The touch HUD's pictures: the table, the built-in pictures loaded at their table sizes without
// any data, a broken picture left out, the built-in ones the sample writer's, unknown names answered by the default image, the round sheets'
// cells, each sheet read once (a missing one too), and the face's overhang.
#include <gtest/gtest.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <algorithm>
#include <fstream>
#include <iterator>

#include "logged.hpp"
#include "support/digest/digest.hpp"
#include "support/sample/sample.hpp"
#include "support/sandbox/log_capture.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "touch_hud/touch_hud.hpp"

namespace {

using namespace touch_hud;
namespace fs = std::filesystem;
namespace lg = logged::touch_hud;

TEST(TouchPictures, TableDigest) {
    support::TableDigest d;
    for (const Picture& p : PICTURES) d.row(p.name, int(p.width), int(p.height), int(p.group));
    EXPECT_EQ(d.rows(), 47u);
    EXPECT_TRUE(d.check("be0991c082f3d094"));
}

// A bundle folder for the reads of one test.
class Bundle : public ::testing::Test {
protected:
    void SetUp() override {
        old_ = std::getenv("VORN_BUNDLE_DATA") ? std::optional<std::string>(std::getenv("VORN_BUNDLE_DATA")) : std::nullopt;
        fs::create_directories(dir / "Data");
        setenv("VORN_BUNDLE_DATA", dir.path().c_str(), 1);
    }
    void TearDown() override {
        if (old_) setenv("VORN_BUNDLE_DATA", old_->c_str(), 1);
        else unsetenv("VORN_BUNDLE_DATA");
    }
    support::TempDir dir{"vorn-touch-hud"};
    Images images;
    Fonts fonts;

private:
    std::optional<std::string> old_;
};

// The data folder (the bundle's, empty here) has no touch pictures: they come from the program.
TEST_F(Bundle, TheBuiltInPicturesLoadAtTheirSizesWithoutDataAndABrokenOneIsLeftOut) {
    support::LogCapture log;
    const Icons all = load_icons(images, &fonts);
    EXPECT_EQ(all.pictures.size(), 47u);
    for (const Picture& p : PICTURES) {
        const auto& img = images.get(all.get(p.name));
        EXPECT_EQ(img.width, p.width) << p.name;
        EXPECT_EQ(img.height, p.height) << p.name;
    }
    EXPECT_EQ(fonts.get(all.font).bytes.size(), built_font().size()) << "the built-in font";
    EXPECT_FALSE(all.font.is_default());

    std::vector<Embedded> pictures = built_pictures();
    const std::uint8_t junk[] = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
    for (Embedded& e : pictures)
        if (e.name == "face_54") e.bytes = junk;
    const Icons icons = load_icons(images, &fonts, pictures);
    EXPECT_EQ(icons.pictures.size(), 46u);
    EXPECT_EQ(log.count(lg::BROKEN, "face_54"), 1);
    EXPECT_EQ(log.count(lg::PICTURES, 46), 1);
    EXPECT_TRUE(icons.get("face_54").is_default()) << "a left-out picture draws the default image";
    EXPECT_TRUE(icons.get("no such picture").is_default());
    EXPECT_FALSE(icons.get("face_50").is_default());
}

// The built-in pictures are the ones the sample writer draws: a change of the drawing that was
// not made anew in touch_pictures/ shows here.
TEST(TouchPictures, TheBuiltInPicturesAreTheWritersOwn) {
    support::TempDir dir{"vorn-touch-pictures"};
    ASSERT_TRUE(sample::write_touch_pictures(dir.path()));
    const std::vector<Embedded> built = built_pictures();
    EXPECT_EQ(built.size(), std::size(PICTURES));
    for (const Embedded& e : built) {
        std::ifstream in(dir / (std::string(e.name) + ".png"), std::ios::binary);
        const std::vector<std::uint8_t> drawn{std::istreambuf_iterator<char>(in), {}};
        EXPECT_TRUE(std::ranges::equal(drawn, e.bytes)) << e.name << ": make touch_pictures/ anew (vorn-sample --touch-pictures)";
    }
}

TEST(RoundRect, AnIconsCellInTheRoundSheet) {
    struct Case {
        glm::vec2 icon, min, max;
    };
    const Case cases[] = {
        {{120, 84}, {320, 160}, {480, 320}},
        {{0, 0}, {0, 0}, {160, 160}},
        {{29.9f, 41.9f}, {0, 0}, {160, 160}},     // under half a cell rounds down
        {{30, 42}, {160, 160}, {320, 320}},       // halves away from zero
    };
    for (const Case& c : cases) {
        const engine::ui::Rect r = round_rect({c.icon, c.icon + glm::vec2{60, 84}});
        EXPECT_EQ(r.min, c.min);
        EXPECT_EQ(r.max, c.max);
    }
    EXPECT_EQ(round_file("newui_skill.OZJ"), "round_newui_skill.png");
    EXPECT_EQ(round_file("a.b.c"), "round_a.png");
}

TEST_F(Bundle, ARoundSheetIsReadOnceAndAMissingOneIsNotLookedForAgain) {
    support::LogCapture log;
    RoundIcons round;
    EXPECT_FALSE(round.get(images, 1, false));
    ASSERT_TRUE(sample::write(dir.path()));  // the sheet appears after the first ask
    EXPECT_FALSE(round.get(images, 2, false)) << "the same sheet stays missing for the run";
    const auto grey = round.get(images, 10, true);
    ASSERT_TRUE(grey) << "the greyed sheet is a sheet of its own";
    EXPECT_EQ(grey->second.min, glm::vec2(160, 160)) << "skill 10: cell 9, column 1, row 1";
    const auto again = round.get(images, 11, true);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->first, grey->first);
    EXPECT_EQ(log.count(lg::ROUND_SHEET), 1) << "read once";
}

TEST(Face, OverhangsThePadBy16sOnEverySide) {
    const FaceNode f = face({}, 50, 1.5f);
    EXPECT_EQ(f.node.left, engine::ui::Val::px(-24));
    EXPECT_EQ(f.node.top, engine::ui::Val::px(-24));
    EXPECT_EQ(f.node.width, engine::ui::Val::px(98));
    EXPECT_EQ(f.node.height, engine::ui::Val::px(98));
    EXPECT_EQ(f.node.position_type, engine::ui::PositionType::Absolute);
}

}  // namespace

// The built-in bytes are a face FreeType reads (the fetched font is WOFF, not TTF), of the family
// the build chose, bold, with the characters the HUD draws.
TEST(TouchFont, TheBuiltInFaceIsTheChosenBoldFamilyWithItsCharacters) {
    FT_Library lib = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&lib), 0);
    const std::span<const std::uint8_t> bytes = built_font();
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Memory_Face(lib, bytes.data(), FT_Long(bytes.size()), 0, &face), 0);
    const std::string_view family = VORN_TOUCH_FONT_FAMILY;
    if (!family.empty()) {
        EXPECT_EQ(std::string_view(face->family_name), family);
    }
    EXPECT_TRUE(face->style_flags & FT_STYLE_FLAG_BOLD) << face->style_name;
    for (char32_t c : {U'0', U'9', U'A', U'z', U'%', U'/', U'\u00c4', U'\u00fc'})
        EXPECT_NE(FT_Get_Char_Index(face, FT_ULong(c)), 0u) << "U+" << std::hex << std::uint32_t(c);
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
}
