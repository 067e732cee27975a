// "options.txt" follows the record during play: nothing on the first frame, one write per
// changed frame (also back to an old value), none for runtime state or in a scripted run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/menu/fixture.hpp"
#include "vorn/files.hpp"

namespace menu {
namespace {

class Save : public menu_test::MenuApp {
protected:
    void SetUp() override {
        MenuApp::SetUp();
        std::filesystem::remove(file());
    }
    void TearDown() override {
        std::filesystem::remove(file());
        MenuApp::TearDown();
    }
    static std::optional<std::string> on_disk() {
        std::ifstream in(file(), std::ios::binary);
        if (!in) return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(Save, EveryChangedFrameWritesTheWholeLine) {
    start();
    frame(2);
    EXPECT_EQ(on_disk(), std::nullopt) << "the record as loaded counts as saved";
    m().music = 40;
    frame();
    EXPECT_EQ(on_disk(), "v4 1 0 40 0 1 1 0 1 100 0 1 60 100\n");
    m().fps = 120;
    frame();
    EXPECT_EQ(on_disk(), "v4 1 0 40 0 1 1 0 1 100 0 1 120 100\n");
    m().fps = 60;
    frame();
    EXPECT_EQ(on_disk(), "v4 1 0 40 0 1 1 0 1 100 0 1 60 100\n");
    std::filesystem::remove(file());
    m().move_open = true, m().warp_scroll = 3;
    frame();
    EXPECT_EQ(on_disk(), std::nullopt) << "runtime state is not saved";
}

TEST_F(Save, AChangeReplacesTheFileInsteadOfRewritingIt) {
    // A second name for the saved file sees the old line after the next save: the new line went
    // to a file of its own, renamed over the old one, so a crash mid-write leaves a whole file.
    const std::filesystem::path other = file().string() + ".link";
    std::filesystem::remove(other);
    start();
    frame(2);
    m().music = 40;
    frame();
    std::filesystem::create_hard_link(file(), other);
    m().music = 41;
    frame();
    EXPECT_EQ(on_disk(), "v4 1 0 41 0 1 1 0 1 100 0 1 60 100\n");
    std::ifstream in(other, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "v4 1 0 40 0 1 1 0 1 100 0 1 60 100\n");
    std::filesystem::remove(other);
}

TEST_F(Save, AScriptedRunWritesNothing) {
    record.no_save = true;
    start();
    m().master = 10;
    frame(2);
    EXPECT_EQ(on_disk(), std::nullopt);
}

TEST_F(Save, AFailedWriteIsTriedAgainAtTheNextChange) {
    start();
    std::filesystem::create_directories(file());  // a folder in the file's place: the rename fails
    m().music = 40;
    frame();
    std::filesystem::remove(file());
    m().music = 41;
    frame();
    EXPECT_EQ(on_disk(), "v4 1 0 41 0 1 1 0 1 100 0 1 60 100\n");
}

}  // namespace
}  // namespace menu
