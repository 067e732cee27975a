// The item help window's tests: the global texts its headers, title and class lines read,
// written into every data folder these tests use (the text table is read once per process).
#pragma once

#include <filesystem>
#include <vector>

#include "support/formats/formats.hpp"
#include "support/texts/texts.hpp"
#include "tooltip/texts.hpp"

namespace help_test {

// clang-format off
inline const std::vector<test_texts::Record> HELP_TEXTS = {
    {160, "Item Help"}, {161, "Level"}, {162, "Damage"}, {163, "Bonus"}, {1239, "Command"}, {164, "Defense"},
    {165, "Rate"}, {166, " Str "}, {167, "Agi"}, {168, "Ene"}, {169, "Vit"}, {1738, "Cmd"}, {1931, "Req"},
    {20, "Zori"}, {21, "Knight"}, {22, "Elf"}, {23, "Gladiator"}, {24, "Lord"},
};
// clang-format on

inline void write_help_texts(const std::filesystem::path& data) {
    test_formats::write(data / tooltip::TEXT_TABLE_FILE, test_texts::text_table(HELP_TEXTS));
}

}  // namespace help_test
