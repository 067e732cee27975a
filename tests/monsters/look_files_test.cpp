// The two looks chosen from the data folders, run in a fresh child process each so the
// once-per-run choices start unset there.
#include "monsters/look.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/env.hpp"
#include "support/sandbox/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

// A data folder and an overlay folder under a fresh temporary folder.
struct Folders {
    // Members are initialised in the order they are declared, so root has to stay above the two
    // paths built from it.
    support::TempDir root{"monsters"};
    fs::path data = root / "data";
    fs::path overlay = root / "overlay";

    // Both folders exist but start empty, so a test sees just the files it touches itself.
    Folders() {
        fs::create_directories(data);
        fs::create_directories(overlay);
    }
    // An ofstream does not create missing folders and fails silently, so "Monster" or "NPC" has to
    // be made before the file is opened.
    static void touch(const fs::path& file) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "x";
    }
};

class MonsterLookFiles : public ::testing::Test {
protected:
    // The threadsafe style runs the test binary again for the child instead of only forking. A
    // forked child would inherit choices already made by earlier tests in this process. GoogleTest
    // restores the flag after each test, so it is set again here.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// The child reports through its exit code alone, 0 when both checks held. The first look finds the
// overlay file and settles the choice; glacier_model must repeat it after the file is gone.
TEST_F(MonsterLookFiles, GlacierGiantOnlyInTheOverlayIsUsed) {
    EXPECT_EXIT(
        {
            Folders f;
            Folders::touch(f.overlay / "Monster/GlacierGiant.bmd");
            env::Scoped data("VORN_DATA", f.data.string());
            env::Scoped overlay("VORN_OVERLAY", f.overlay.string());
            const bool giant = monsters::look(706)->model == "Monster/GlacierGiant.bmd";
            // Decided once: removing the file later changes nothing.
            fs::remove(f.overlay / "Monster/GlacierGiant.bmd");
            std::exit(giant && monsters::glacier_model() == "Monster/GlacierGiant.bmd" ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Both variables point at empty folders, so files installed on the machine cannot change the
// answer from the colossus.
TEST_F(MonsterLookFiles, GlacierWithoutTheGiantFile) {
    EXPECT_EXIT(
        {
            Folders f;
            env::Scoped data("VORN_DATA", f.data.string());
            env::Scoped overlay("VORN_OVERLAY", f.overlay.string());
            std::exit(monsters::look(706)->model == "Monster/GlacierColossus.bmd" ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(MonsterLookFiles, ClerkFileIsTestedOnEveryCall) {
    EXPECT_EXIT(
        {
            Folders f;
            env::Scoped pick("VORN_CLERK_LOOK", std::nullopt);
            env::Scoped data("VORN_DATA", f.data.string());
            env::Scoped overlay("VORN_OVERLAY", f.overlay.string());
            const bool senior = monsters::look(708)->model == "NPC/NpcSenatus.bmd";
            Folders::touch(f.data / "NPC/MarketClerk.bmd");
            const auto clerk = monsters::look(708);
            std::exit(senior && clerk->model == "NPC/MarketClerk.bmd" && clerk->scale == 1.0f ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// The first clerk_look call fixes "trader". Changing the variable to "senior" afterwards in the
// same process must not alter the answer, unlike the file test above, which is repeated.
TEST_F(MonsterLookFiles, ClerkChoiceFromTheEnvironmentIsReadOnce) {
    EXPECT_EXIT(
        {
            Folders f;
            env::Scoped data("VORN_DATA", f.data.string());
            env::Scoped overlay("VORN_OVERLAY", f.overlay.string());
            env::Scoped pick("VORN_CLERK_LOOK", "trader");
            const bool trader = monsters::clerk_look().model == "NPC/DeviasTrader01.bmd";
            env::Scoped later("VORN_CLERK_LOOK", "senior");
            std::exit(trader && monsters::clerk_look().model == "NPC/DeviasTrader01.bmd" ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
