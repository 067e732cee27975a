// The switch table against the code and docs/switches.md: every VORN_ variable the client's
// sources read is a row and every row is read; docs/switches.md holds the block written from
// the table; the switches of the scripts, benchmarks and tests themselves are named in docs/.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "dev/switches.hpp"
#include "support/paths/paths.hpp"

namespace dev {
namespace {

namespace fs = std::filesystem;
const fs::path SOURCE = support::source_dir();

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The first group of every match of `pattern` in the files below `dir` with one of `endings`;
// the table's own files are not the code that reads the switches.
std::set<std::string> names_in(const fs::path& dir, std::initializer_list<std::string_view> endings, const std::regex& pattern) {
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file() || (e.path().parent_path() == SOURCE / "src" / "dev" && e.path().stem() == "switches")) continue;
        const std::string name = e.path().filename().string();
        if (std::ranges::none_of(endings, [&](std::string_view end) { return name.ends_with(end); })) continue;
        const std::string text = slurp(e.path());
        for (std::sregex_iterator m(text.begin(), text.end(), pattern), end; m != end; ++m) out.insert((*m)[1].str());
    }
    return out;
}

std::string listed(const std::set<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += " " + n;
    return out;
}

TEST(Switches, EverySwitchTheClientReadsIsInTheTableAndNoOther) {
    const std::regex quoted(R"re("(VORN_[A-Z0-9_]+)")re");
    std::set<std::string> read = names_in(SOURCE / "src", {".cpp", ".hpp"}, quoted);
    read.merge(names_in(SOURCE / "engine", {".cpp", ".hpp"}, quoted));
    std::set<std::string> table;
    for (const Switch& s : SWITCHES) EXPECT_TRUE(table.insert(std::string(s.name)).second) << s.name << " twice";
    std::set<std::string> missing, stale;
    std::ranges::set_difference(read, table, std::inserter(missing, missing.end()));
    std::ranges::set_difference(table, read, std::inserter(stale, stale.end()));
    EXPECT_TRUE(missing.empty()) << "read by the code, not in src/dev/switches.hpp:" << listed(missing);
    EXPECT_TRUE(stale.empty()) << "in src/dev/switches.hpp, read by no code:" << listed(stale);
}

TEST(Switches, TheDocHoldsTheBlockWrittenFromTheTable) {
    const std::string doc = slurp(SOURCE / "docs" / "switches.md");
    const std::size_t from = doc.find(DOC_BEGIN);
    const std::size_t to = doc.find(DOC_END);
    ASSERT_NE(from, std::string::npos) << "docs/switches.md has no switch block";
    ASSERT_NE(to, std::string::npos) << "docs/switches.md's switch block has no end";
    const std::string held = doc.substr(from, to + DOC_END.size() + 1 - from);
    EXPECT_TRUE(held == doc_block()) << "docs/switches.md's switch block is stale: build vorn-switches and run "
                                        "build/tools/vorn-switches/vorn-switches --write docs/switches.md";
}

TEST(Switches, TheScriptsAndBenchmarksSwitchesAreInTheDocs) {
    std::set<std::string> own = names_in(SOURCE / "scripts", {".sh"}, std::regex(R"(\$\{?(VORN_[A-Z0-9_]+))"));
    own.merge(names_in(SOURCE / "bench", {".sh"}, std::regex(R"(\$\{?(VORN_[A-Z0-9_]+))")));
    own.merge(names_in(SOURCE / "bench", {".cpp"}, std::regex(R"re("(VORN_[A-Z0-9_]+)")re")));
    own.merge(names_in(SOURCE / "tests", {".cpp", ".hpp"}, std::regex(R"re(getenv\("(VORN_[A-Z0-9_]+)"\))re")));
    std::string docs = slurp(SOURCE / "README.md");
    for (const auto& e : fs::directory_iterator(SOURCE / "docs"))
        if (e.path().extension() == ".md") docs += slurp(e.path());
    std::set<std::string> unnamed;
    for (const std::string& n : own)
        if (docs.find("`" + n) == std::string::npos) unnamed.insert(n);
    EXPECT_TRUE(unnamed.empty()) << "read by a script, benchmark or test, not in README.md or docs/:" << listed(unnamed);
}

}  // namespace
}  // namespace dev
