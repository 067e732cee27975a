// Presence of a game-data file under the data folder, else under the overlay folder.
#include "monsters/data_files.hpp"

#include <filesystem>

#include "vorn/files.hpp"

namespace monsters::internal {

bool data_file_exists(std::string_view relative) {
    const std::filesystem::path rel(relative);
    return vorn::exists(vorn::data_dir() / rel) || vorn::exists(vorn::originals_dir() / rel);
}

}  // namespace monsters::internal
