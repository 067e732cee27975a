/*
 * Turns a request path into a plain file below the release folder and answers with its bytes, or
 * with 404 when release_file() gives none.
 */
#include "support/server/release_front.hpp"

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace testserver {

std::optional<fs::path> release_file(const fs::path& folder, std::string_view path) {
    // Normalised as text first, so "a/../b" is taken as "b", while a ".." that leads out remains
    // and is refused below.
    const fs::path rel = fs::path(std::string(path)).lexically_normal();
    if (rel.empty() || rel.is_absolute()) return std::nullopt;
    for (const fs::path& part : rel)
        if (part == ".." || part == ".") return std::nullopt;
    std::error_code ec;
    const fs::path file = folder / rel;
    // With the error code, a missing file gives no value instead of an exception.
    if (!fs::is_regular_file(fs::symlink_status(file, ec))) return std::nullopt;
    return file;
}

std::vector<testhttp::Route> release_routes(fs::path folder) {
    return {{"GET", std::string(RELEASES) + "/.+", [folder](const testhttp::Request& r) {
                 std::string_view path = r.path;
                 // The query goes first, then the prefix and its slash:
                 // "/releases/manifest.txt?x=1" leaves "manifest.txt".
                 path = path.substr(0, path.find('?')).substr(RELEASES.size() + 1);
                 const auto file = release_file(folder, path);
                 if (!file) return testhttp::Reply{404, ""};
                 std::ifstream in(*file, std::ios::binary);
                 return testhttp::Reply{.status = 200, .body = {std::istreambuf_iterator<char>(in), {}},
                                        .type = "application/octet-stream"};
             }}};
}

}  // namespace testserver
