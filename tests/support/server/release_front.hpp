// The test web front's release folder: a folder on disk served below "/releases/", as the
// release server lays it out (see support/release: manifest.txt, manifest.txt.sig and
// files/<sha256>.gz below "linux-<processor>"). vorn-testserver --releases DIR adds it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/http/test_http.hpp"

namespace testserver {

inline constexpr std::string_view RELEASES = "/releases";

// The file below `folder` that `path` (after RELEASES) names: plain names only, no link out.
std::optional<std::filesystem::path> release_file(const std::filesystem::path& folder, std::string_view path);

// GET RELEASES/<path>: the file's bytes (HEAD and Range as HTTP says), 404 for anything else.
std::vector<testhttp::Route> release_routes(std::filesystem::path folder);

}  // namespace testserver
