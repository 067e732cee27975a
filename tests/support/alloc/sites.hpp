// The call sites that the preload library alloc_count writes (VORN_ALLOC_SITES) as text: each
// site's count and its chain of callers in the executable, named by one run of addr2line over
// the executable's line tables. Header-only; used by the allocation bench and the client's
// steady-frame test.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace support {

namespace internal {

// Each call address's outermost function, by one run of addr2line.
inline std::map<std::string, std::string> where_of(const std::vector<std::string>& calls,
                                                   const std::filesystem::path& exe) {
    std::string cmd = fmt::format("addr2line -a -f -C -i -p -e '{}'", exe.string());
    for (const std::string& c : calls) cmd += " " + c;
    std::map<std::string, std::string> out;
    FILE* p = popen((cmd + " 2>/dev/null").c_str(), "r");
    if (!p) return out;
    std::string at;
    char buf[8192];
    while (std::fgets(buf, sizeof buf, p)) {
        std::string line(buf);
        while (!line.empty() && line.back() == '\n') line.pop_back();
        if (line.starts_with("0x")) {
            const auto colon = line.find(": ");
            at = line.substr(0, colon);
            line = colon == std::string::npos ? "" : line.substr(colon + 2);
        } else if (line.starts_with(" (inlined by) ")) {
            line = line.substr(14);
        }
        if (const auto slash = line.rfind('/'), in = line.rfind(" at "); slash != std::string::npos && in != std::string::npos)
            line = line.substr(0, in + 4) + line.substr(slash + 1);
        out[at] = line;
    }
    pclose(p);
    return out;
}

}  // namespace internal

// Which threads' sites to show.
enum class Threads { all, main };

// The sites file's lines ("count m|t address address address", most frequent first), at most
// `most` of them, as "count  function at file:line" with "<- caller" lines under it; a site of
// a thread other than the main one is marked so.
inline std::string alloc_sites(const std::filesystem::path& sites, const std::filesystem::path& exe,
                               Threads threads = Threads::all, std::size_t most = 80) {
    std::vector<std::pair<std::string, std::vector<std::string>>> shown;
    std::vector<std::string> calls;
    std::ifstream file(sites);
    for (std::string line; std::getline(file, line) && shown.size() < most;) {
        std::istringstream words(line);
        std::string count, thread, addr;
        words >> count >> thread;
        if (threads == Threads::main && thread != "m") continue;
        if (thread != "m") count += " (another thread)";
        std::vector<std::string> chain;
        // The call is the instruction before the return address.
        while (words >> addr && addr != "0x0") {
            chain.push_back(fmt::format("{:#018x}", std::strtoull(addr.c_str(), nullptr, 16) - 1));
            calls.push_back(chain.back());
        }
        shown.emplace_back(count, chain);
    }
    const auto where = internal::where_of(calls, exe);
    std::string out;
    for (const auto& [count, chain] : shown) {
        std::string text;
        for (const std::string& c : chain) {
            const auto w = where.find(c);
            text += (text.empty() ? "" : "\n           <- ") + (w == where.end() ? c : w->second);
        }
        out += fmt::format("{:>8}  {}\n", count, text);
    }
    return out;
}

}  // namespace support
