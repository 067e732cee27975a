// vorn-switches: prints docs/switches.md's block of switches and input verbs, written from the
// client's switch table; with --write FILE... it puts every list FILE holds in place afresh:
// that block, the scripts' switches (from the tables in the headers of scripts/run.sh and
// scripts/test.sh, found beside FILE's folder) and the test server's synopsis (from its option
// table).
// Usage: vorn-switches [--write docs/switches.md docs/tools.md]
#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "dev/switches.hpp"
#include "tools/vorn-switches/lists.hpp"

namespace {

namespace fs = std::filesystem;

std::optional<std::string> slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The scripts' switch rows; the scripts lie in the scripts/ folder beside the docs' folder.
std::optional<std::string> scripts_block(const fs::path& doc) {
    const fs::path scripts = fs::absolute(doc).parent_path().parent_path() / "scripts";
    std::vector<doc_lists::ScriptSwitch> rows;
    for (std::string_view name : {"run.sh", "test.sh"}) {
        const auto text = slurp(scripts / name);
        if (!text) return std::nullopt;
        for (auto& r : doc_lists::script_switches(name, *text)) rows.push_back(std::move(r));
    }
    return doc_lists::scripts_block(rows);
}

// FILE with each list it holds written afresh; false when it holds none or cannot be read.
bool write_into(const fs::path& file) {
    auto text = slurp(file);
    if (!text) return false;
    bool any = false;
    const auto put = [&](std::string_view begin, std::string_view end, const std::string& block) {
        if (auto t = doc_lists::replaced(*text, begin, end, block)) *text = std::move(*t), any = true;
    };
    put(dev::DOC_BEGIN, dev::DOC_END, dev::doc_block());
    if (text->find(doc_lists::SCRIPTS_BEGIN) != std::string::npos) {
        const auto block = scripts_block(file);
        if (!block) return false;
        put(doc_lists::SCRIPTS_BEGIN, doc_lists::SCRIPTS_END, *block);
    }
    put(doc_lists::SYNOPSIS_BEGIN, "`", doc_lists::synopsis_span());
    if (!any) return false;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << *text;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 1) {
        fmt::print("{}", dev::doc_block());
        return 0;
    }
    if (argc >= 3 && std::string_view(argv[1]) == "--write") {
        int code = 0;
        for (int i = 2; i < argc; ++i)
            if (!write_into(argv[i])) {
                fmt::print(stderr, "vorn-switches: {} holds no list to write (or a script it lists is missing)\n", argv[i]);
                code = 1;
            }
        return code;
    }
    fmt::print(stderr, "usage: vorn-switches [--write docs/switches.md docs/tools.md]\n");
    return 2;
}
