// Whether a game-data file is present in the data folder or the overlay folder.
// Internal to the monsters module; the two run-time looks use it.
#pragma once

#include <string_view>

namespace monsters::internal {

bool data_file_exists(std::string_view relative);

}  // namespace monsters::internal
