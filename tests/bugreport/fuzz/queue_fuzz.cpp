// libFuzzer target for the queue of unsent problem reports as a start finds it in "reports":
// folders of any name, some holding an "unsent.txt" of any bytes, some links to a folder. The
// queue is read (the newest `most` of the client's own folders) and every queued body checked
// as the retry checks it. Built only with clang (target queue_fuzz).
// Input: [most][entry]... with entries ended by a zero byte: "name" (a folder), "name\tbody"
// (a folder holding unsent.txt) or "@name" (a link to a folder). A crash, a sanitizer report or a broken promise
// (a trap) is a finding.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>

#include "bugreport/report.hpp"

namespace {

namespace fs = std::filesystem;

void check(bool promise) {
    if (!promise) __builtin_trap();
}

bool usable(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

// Lays the entries out under `base`; the names of the real folders that hold an unsent.txt.
std::set<std::string> lay_out(const fs::path& base, std::string_view lines) {
    std::set<std::string> holding;
    std::error_code ec;
    const fs::path outside = base.parent_path() / (base.filename().string() + "-outside");
    fs::create_directories(outside, ec);
    std::ofstream(outside / bugreport::UNSENT) << bugreport::REPORT_HEAD << "outside\n";
    while (!lines.empty()) {
        const std::size_t end = std::min(lines.find('\0'), lines.size());
        std::string_view line = lines.substr(0, end);
        lines.remove_prefix(std::min(end + 1, lines.size()));
        const bool link = line.starts_with('@');
        if (link) line.remove_prefix(1);
        const std::size_t tab = line.find('\t');
        const std::string name(line.substr(0, tab));
        if (!usable(name) || fs::exists(fs::symlink_status(base / name, ec))) continue;
        if (link) {
            fs::create_directory_symlink(outside, base / name, ec);
            continue;
        }
        if (!fs::create_directory(base / name, ec)) continue;
        if (tab == std::string_view::npos) continue;
        std::ofstream(base / name / bugreport::UNSENT, std::ios::binary) << line.substr(tab + 1);
        holding.insert(name);
    }
    return holding;
}

std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // One folder a process, gone when it ends.
    static const struct Base {
        fs::path path = fs::temp_directory_path() / ("queue_fuzz." + std::to_string(::getpid()));
        ~Base() {
            std::error_code ec;
            fs::remove_all(path, ec);
            fs::remove_all(path.string() + "-outside", ec);
        }
    } folder;
    const fs::path& base = folder.path;
    std::error_code ec;
    fs::remove_all(base, ec);
    fs::create_directories(base, ec);
    const std::size_t most = data[0] & 15;
    const std::set<std::string> holding = lay_out(base, {reinterpret_cast<const char*>(data + 1), size - 1});

    const auto files = bugreport::unsent_files(base, most);
    std::size_t own = 0;
    for (const std::string& name : holding) own += bugreport::own_folder(name);
    check(files.size() == std::min(most, own));
    std::string last;
    for (const fs::path& f : files) {
        const std::string folder = f.parent_path().filename().string();
        check(f.filename() == bugreport::UNSENT && f.parent_path().parent_path() == base);
        check(holding.contains(folder) && bugreport::own_folder(folder));
        check(last.empty() || folder < last);  // newest first
        last = folder;
        const std::string body = slurp(f);
        if (bugreport::queued_report(body)) check(body.starts_with(bugreport::REPORT_HEAD));
    }
    return 0;
}
