// The queue of reports that did not go: the folders this client made that still hold their
// body, and the check a queued body passes before it is posted again.
#include "bugreport/report.hpp"

#include "engine/base/text.hpp"

#include <algorithm>
#include <functional>

namespace bugreport {

namespace fs = std::filesystem;

namespace {

bool alnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

bool own_folder(std::string_view name) {
    constexpr std::string_view SHAPE = "0000-00-00_00-00-00-";
    if (name.size() <= SHAPE.size()) return false;
    for (std::size_t i = 0; i < SHAPE.size(); ++i)
        if (SHAPE[i] == '0' ? !(name[i] >= '0' && name[i] <= '9') : name[i] != SHAPE[i]) return false;
    return std::ranges::all_of(name.substr(SHAPE.size()), [](char c) { return alnum(c) || c == '_'; });
}

bool queued_report(std::string_view body) { return body.starts_with(REPORT_HEAD) && text::is_utf8(body); }

std::vector<fs::path> unsent_files(const fs::path& base, std::size_t most) {
    std::vector<std::pair<std::string, fs::path>> found;
    std::error_code ec;
    for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code e2;
        // Only folders this client made, and no links out of the folder.
        if (!own_folder(name) || !it->is_directory(e2) || it->is_symlink(e2)) continue;
        const fs::path file = it->path() / UNSENT;
        if (fs::is_regular_file(fs::symlink_status(file, e2))) found.emplace_back(name, file);
    }
    std::ranges::sort(found, std::greater<>{});
    if (found.size() > most) found.resize(most);
    std::vector<fs::path> out;
    for (auto& [n, p] : found) out.push_back(std::move(p));
    return out;
}

}  // namespace bugreport
