// Presence of a game-data file under the data folder, else under the overlay folder.
#include "monsters/data_files.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <filesystem>

#include "vorn/files.hpp"

namespace monsters::internal {

namespace {

// `relative` under `folder`, tested through a buffer on the stack: the clerk's look asks on
// every call, so a new file is seen while the client runs, and must not allocate for it.
bool exists_below(const std::filesystem::path& folder, std::string_view relative) {
    const std::string& dir = folder.native();
    std::array<char, 4096> full;
    if (dir.size() + 1 + relative.size() >= full.size()) return vorn::exists(folder / std::filesystem::path(relative));
    char* at = std::copy(dir.begin(), dir.end(), full.begin());
    if (!dir.empty() && dir.back() != '/') *at++ = '/';
    at = std::copy(relative.begin(), relative.end(), at);
    *at = '\0';
    struct stat st {};
    return ::stat(full.data(), &st) == 0;
}

}  // namespace

bool data_file_exists(std::string_view relative) {
    return exists_below(vorn::data_dir(), relative) || exists_below(vorn::originals_dir(), relative);
}

}  // namespace monsters::internal
