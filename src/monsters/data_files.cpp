// Presence of a game-data file under the data folder, else under the overlay folder.
#include "monsters/data_files.hpp"

#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string_view>

#include "vorn/files.hpp"

namespace monsters::internal {

namespace {

// `relative` under `folder`, tested through a buffer on the stack: the clerk's look asks on
// every call, so a new file is seen while the client runs, and must not allocate for it.
bool exists_below(const std::filesystem::path& folder, std::string_view relative) {
    std::array<char, 4096> room;
    const std::optional<std::string_view> full = vorn::join_below(room, folder.native(), relative);
    if (!full) return vorn::exists(folder / std::filesystem::path(relative));
    struct stat st {};
    return ::stat(full->data(), &st) == 0;
}

}  // namespace

bool data_file_exists(std::string_view relative) {
    return exists_below(vorn::data_dir(), relative) || exists_below(vorn::originals_dir(), relative);
}

}  // namespace monsters::internal
