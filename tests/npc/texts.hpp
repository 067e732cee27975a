// The global texts the NPC tests show. The game's text table is read once per process, so
// every test of this binary writes the same one.
#pragma once

#include <filesystem>
#include <vector>

#include "support/formats/formats.hpp"
#include "support/texts/texts.hpp"

inline const std::vector<test_texts::Record> NPC_TEXTS = {
    {388, "Close"}, {1800, "Disband"}, {1801, "Combine"}, {1802, "Pick one"}, {1803, "Lahap bundles jewels"},
    {1811, "Not enough zen"}, {1123, "Come back at level %d"}, {663, "Level %d first"},
};

inline void write_texts(const std::filesystem::path& data) {
    test_formats::write(data / "Local" / "Eng" / "text_eng.bmd", test_texts::text_table(NPC_TEXTS));
}
