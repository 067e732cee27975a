// The docs' lists written from the programs' own tables: docs/switches.md's table of the
// scripts' switches holds the rows of the scripts' header tables, every switch a script reads
// is in one of those tables or in the client's, and docs/tools.md's synopsis of the test server
// is its option table's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "dev/switches.hpp"
#include "support/paths/paths.hpp"
#include "tools/vorn-switches/lists.hpp"

namespace {

namespace fs = std::filesystem;
const fs::path SOURCE = support::source_dir();
const std::string WRITE = "build tools/vorn-switches and run vorn-switches --write docs/switches.md docs/tools.md";

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<doc_lists::ScriptSwitch> script_rows() {
    std::vector<doc_lists::ScriptSwitch> rows;
    for (const char* name : {"run.sh", "test.sh"})
        for (auto& r : doc_lists::script_switches(name, slurp(SOURCE / "scripts" / name))) rows.push_back(std::move(r));
    return rows;
}

TEST(Lists, TheReaderTakesTheRowsOfAHeaderTableOnly) {
    const std::string script =
        "#!/usr/bin/env bash\n"
        "# Does things. VORN_NOT=1 in a sentence is no row.\n"
        "#   VORN_ONE=dir      the first, on\n"
        "#                     two lines\n"
        "#   VORN_TWO=a|b  the second\n"
        "#   (a note ends the row)\n"
        "#                     and is not continued\n"
        "#   VORN_SQUEEZED=1 one blank is no row\n"
        "set -e\n"
        "#   VORN_LATE=1   after the header\n";
    const auto rows = doc_lists::script_switches("x.sh", script);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "VORN_ONE");
    EXPECT_EQ(rows[0].value, "dir");
    EXPECT_EQ(rows[0].does, "the first, on two lines");
    EXPECT_EQ(rows[1].name, "VORN_TWO");
    EXPECT_EQ(rows[1].script, "x.sh");
    EXPECT_EQ(rows[1].does, "the second");
    EXPECT_NE(doc_lists::scripts_block(rows).find("| `VORN_TWO` | x.sh | `a\\|b` | the second |"), std::string::npos);
}

TEST(Lists, SwitchesDocHoldsTheScriptsTableWrittenFromTheirHeaders) {
    const std::string doc = slurp(SOURCE / "docs" / "switches.md");
    const std::size_t from = doc.find(doc_lists::SCRIPTS_BEGIN);
    const std::size_t to = doc.find(doc_lists::SCRIPTS_END);
    ASSERT_NE(from, std::string::npos) << "docs/switches.md has no table of the scripts' switches";
    ASSERT_NE(to, std::string::npos);
    EXPECT_EQ(doc.substr(from, to + doc_lists::SCRIPTS_END.size() + 1 - from), doc_lists::scripts_block(script_rows()))
        << "stale: " << WRITE;
}

// A variable a script reads ($VORN_X or ${VORN_X) that is neither the client's nor in a
// script's header table is one the docs do not list.
TEST(Lists, EverySwitchAScriptReadsIsInATable) {
    std::set<std::string> listed;
    for (const auto& r : script_rows()) listed.insert(r.name);
    for (const dev::Switch& s : dev::SWITCHES) listed.insert(std::string(s.name));
    const std::regex read(R"(\$\{?(VORN_[A-Z0-9_]+))");
    for (const auto& e : fs::directory_iterator(SOURCE / "scripts")) {
        if (e.path().extension() != ".sh") continue;
        const std::string text = slurp(e.path());
        for (std::sregex_iterator m(text.begin(), text.end(), read), end; m != end; ++m)
            EXPECT_TRUE(listed.contains((*m)[1].str())) << e.path().filename() << " reads " << (*m)[1]
                                                         << ", which no table lists: add it to the script's header table";
    }
}

TEST(Lists, ToolsDocHoldsTheTestServerSynopsisOfItsOptionTable) {
    const std::string doc = slurp(SOURCE / "docs" / "tools.md");
    const std::size_t from = doc.find(doc_lists::SYNOPSIS_BEGIN);
    ASSERT_NE(from, std::string::npos) << "docs/tools.md has no synopsis of the test server";
    const std::size_t to = doc.find('`', from + 1);
    ASSERT_NE(to, std::string::npos);
    EXPECT_EQ(doc.substr(from, to + 1 - from), doc_lists::synopsis_span()) << "stale: " << WRITE;
}

}  // namespace
