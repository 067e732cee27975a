// Reading the four item data files from a data folder written by the test writers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>


#include "items/item_info/sets.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/tables/tables.hpp"

namespace {

namespace fs = std::filesystem;

// The stream is a temporary, so the file is flushed and closed at the end of the statement and a
// loader called next sees all of it. Binary mode keeps the bytes unchanged.
void put(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// Points VORN_DATA at a fresh folder for each test. tmp must stay declared before dir, because
// members are initialised in that order and dir takes its path from it.
struct DataFolder : ::testing::Test {
    support::TempDir tmp{"items-data"};
    fs::path dir = tmp.path();
    std::string old;
    bool had = false;
    void SetUp() override {
        fs::create_directories(dir / "Local");
        if (const char* v = std::getenv("VORN_DATA")) {
            // A separate flag is needed because a variable that is set but empty differs from one
            // that is unset. The value is copied since setenv may invalidate the pointer from
            // getenv.
            had = true;
            old = v;
        }
        ::setenv("VORN_DATA", dir.c_str(), 1);
    }
    // Puts the variable back as it was, so later tests in the same process don't look in a deleted
    // folder.
    void TearDown() override {
        if (had)
            ::setenv("VORN_DATA", old.c_str(), 1);
        else
            ::unsetenv("VORN_DATA");
    }
};

TEST_F(DataFolder, ReadsEveryFileFromItsPlace) {
    const test_tables::SetType types[] = {{7, 1, 3, 0}};
    const test_tables::SetRecord sets[] = {{.number = 3, .name = "Warrior"}};
    const test_tables::HarmonyRow rows[] = {{.row = 2, .name = "Max Attack"}};
    const test_tables::AddOption adds[] = {{13, 5, 1, 25, 2, 30}};
    put(dir / "Local" / "ItemSetType.bmd", test_tables::set_types(types));
    put(dir / "Local" / "Eng" / "ItemSetOption_Eng.bmd", test_tables::set_options(sets));
    // The spelling of each path counts on a case-sensitive file system: this name ends in _eng,
    // the one above in _Eng.
    put(dir / "Local" / "Eng" / "JewelOfHarmonyOption_eng.bmd", test_tables::harmony(rows));
    put(dir / "Local" / "ItemAddOption.bmd", test_tables::add_options(adds));

    auto s = item_info::load_sets();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->sets[3].name, "Warrior");
    auto h = item_info::load_harmony();
    ASSERT_EQ(h.size(), 30u);
    ASSERT_TRUE(h[2]);
    EXPECT_EQ(h[2]->name, "Max Attack");
    auto a = item_info::load_add_options();
    auto rec = item_info::add_options_in(a, 13, 5);
    ASSERT_TRUE(rec);
    EXPECT_EQ((*rec)[0], (item_info::AddOption{1, 25}));
}

// The first three checks must run before anything is written, as they cover the empty folder.
// Afterwards the option file is present, so the failure comes from the short set-type file.
TEST_F(DataFolder, MissingOrShortFilesGiveNoData) {
    EXPECT_FALSE(item_info::load_sets());
    EXPECT_TRUE(item_info::load_harmony().empty());
    EXPECT_TRUE(item_info::load_add_options().empty());
    put(dir / "Local" / "ItemSetType.bmd", test_tables::set_types({}, 100));
    put(dir / "Local" / "Eng" / "ItemSetOption_Eng.bmd", test_tables::set_options({}));
    EXPECT_FALSE(item_info::load_sets()) << "a short set-type file disables both set tables";
}

}  // namespace
