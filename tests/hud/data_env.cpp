// The HUD tests' global texts: the ammunition lines, the orb tips, the raven's commands and
// the buff tooltip's time, in a temporary data folder (tests that draw point VORN_DATA at
// their own folder and write the table there too).
#include "support/texts/data_env.hpp"

#include "hud_texts.hpp"

namespace {

const auto* const DATA = ::testing::AddGlobalTestEnvironment(new test_texts::DataEnv("hud-texts", hud_test::TEXTS));

}  // namespace
