// The chaos tests' game data: the sample's wording of the machine's texts and a small recipe
// file (a weapon blessing at the goblin's first machine, a pet mix, a restore for Vozedidi;
// nothing for the goblin's third choice), both read once for the whole program.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "chaos/chaos.hpp"
#include "support/formats/mix.hpp"
#include "support/sample/internal.hpp"
#include "support/texts/data_env.hpp"

namespace chaos_test {

constexpr std::uint16_t code(std::uint16_t group, std::uint16_t index) { return std::uint16_t(group * 512 + index); }

inline test_formats::MixRecipe blessing() {
    test_formats::MixRecipe r;
    r.kind = 1;
    r.names = {3650, 0, 0};
    r.descriptions = {3652, 0, 0};
    r.advice = {3653, 0, 0};
    r.width = 1, r.height = 3;
    r.zen = 100'000;
    r.tokens = {{0, 40.0f}, {1, 0.0f}, {64, 0.0f}};
    r.max_rate = 80;
    r.level = 1;  // the small world's hero has just that
    r.sources = {{.code_lo = code(0, 0), .code_hi = code(5, 511), .level_lo = 4, .level_hi = 15, .count_lo = 1, .count_hi = 1},
                 {.code_lo = code(14, 13), .code_hi = code(14, 13), .count_lo = 1, .count_hi = 3}};
    return r;
}

inline std::vector<std::uint8_t> recipe_file() {
    test_formats::MixRecipe pet;
    pet.kind = 20;
    pet.names = {3651, 0, 0};
    pet.sources = {{.code_lo = code(13, 4), .code_hi = code(13, 5), .count_lo = 1, .count_hi = 1}};
    test_formats::MixRecipe restore;
    restore.kind = 33;
    restore.sources = {{.code_lo = code(14, 13), .code_hi = code(14, 13), .count_lo = 1, .count_hi = 1}};
    const std::vector<std::vector<test_formats::MixRecipe>> groups{{blessing()}, {}, {}, {}, {pet}, {}, {restore}};
    return test_formats::mix_groups(groups);
}

class Data : public test_texts::DataEnv {
public:
    Data() : DataEnv("chaos", texts()) {}
    static std::vector<test_texts::Record> texts() {
        auto out = sample::internal::chaos_texts();
        out.push_back({1623, "Tax: %d%%"});  // the sample words it with the game windows' texts
        return out;
    }
    void SetUp() override {
        DataEnv::SetUp();
        const std::filesystem::path file = std::filesystem::path(std::getenv("VORN_DATA")) / "Local" / "mix.bmd";
        std::filesystem::create_directories(file.parent_path());
        const auto bytes = recipe_file();
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        (void)tooltip::text_table();
        (void)chaos::recipes();
    }
};

}  // namespace chaos_test
